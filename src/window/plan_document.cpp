// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_document.h"

#include "plan_tree_model.h"

#include "core_edge.h"

#include "plan_file.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QUuid>

#include <atomic>
#include <utility>

using namespace veradine;

namespace {

// One change on the undo stack: it keeps one Change and applies it back and forth, each apply
// leaving the inverse in its place. It is applied as it is made (so that a refusal pushes nothing);
// the redo that QUndoStack::push() runs then has nothing left to do.
class ChangeCommand : public QUndoCommand
{
public:
    ChangeCommand(PlanTreeModel *model, Change change, const QString &text)
        : QUndoCommand(text)
        , m_model(model)
        , m_change(std::move(change))
    {
        flip();
    }

    void redo() override
    {
        if (!std::exchange(m_pushing, false))
            flip();
    }
    void undo() override { flip(); }
    bool applied() const { return m_applied; }

private:
    void flip()
    {
        Result<Change> inverse = m_model->apply(std::move(m_change));
        m_applied = inverse.ok();
        if (m_applied)
            m_change = std::move(inverse.value());
        else
            setObsolete(true);
    }

    PlanTreeModel *m_model;
    Change m_change;
    bool m_applied = false;
    bool m_pushing = true;
};

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString autosaveFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/autosave");
}

QString sibling(const QString &autosave, const char *suffix)
{
    QString base = autosave;
    base.chop(int(sizeof(".veradine") - 1));
    return base + QLatin1String(suffix);
}

} // namespace

void runWithProgress(QWidget *parent, const QString &label, const std::function<void(const Progress &)> &work)
{
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> cancelled{false};
    const Progress progress = [&](std::uint64_t workDone, std::uint64_t whole) {
        done = workDone;
        total = whole;
        return !cancelled.load();
    };
    QThread *worker = QThread::create([&] { work(progress); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();

    // Until the dialog shows, the window takes no input at all; then the dialog is modal.
    QTimer delay;
    delay.setSingleShot(true);
    delay.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(PlanDocument::ProgressDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!worker->isFinished() && parent) {
        QProgressDialog dialog(label, QApplication::translate("PlanDocument", "Cancel"), 0, 1000, parent);
        dialog.setObjectName(QStringLiteral("PlanProgressDialog"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setAccessibleName(label);
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &dialog, [&] {
            const std::uint64_t whole = total.load();
            if (whole > 0)
                dialog.setValue(int(std::min<std::uint64_t>(1000, done.load() * 1000 / whole)));
        });
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { cancelled = true; });
        tick.start(50);
        dialog.show();
        if (!worker->isFinished())
            loop.exec();
    } else if (!worker->isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    worker->wait();
    delete worker;
}

PlanDocument::PlanDocument(QObject *parent)
    : QObject(parent)
    , m_model(new PlanTreeModel(this))
    , m_undo(new QUndoStack(this))
    , m_autosaveTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("PlanDocument"));
    m_model->setChangeHandler([this](Change change) {
        const QString text = change.edits.size() == 1 ? tr("Edit %1").arg(qText(toString(change.edits[0].prefix)))
                                                      : tr("Edit");
        return perform(std::move(change), text);
    });
    connect(m_undo, &QUndoStack::cleanChanged, this, &PlanDocument::stateChanged);
    connect(m_undo, &QUndoStack::indexChanged, this, &PlanDocument::changeMade);
    m_autosaveTimer->setInterval(AutosaveIntervalMs);
    connect(m_autosaveTimer, &QTimer::timeout, this, &PlanDocument::autosaveNow);
}

PlanDocument::~PlanDocument()
{
    // A program that ends in order keeps no autosave: its question before closing has been asked.
    removeAutosave();
}

const Plan &PlanDocument::plan() const
{
    return m_model->plan();
}

QString PlanDocument::displayName() const
{
    return m_path.isEmpty() ? tr("Untitled plan") : QFileInfo(m_path).fileName();
}

bool PlanDocument::isModified() const
{
    return m_replacedUnsaved || !m_undo->isClean();
}

bool PlanDocument::perform(Change change, const QString &text)
{
    if (change.empty())
        return true;
    auto *command = new ChangeCommand(m_model, std::move(change), text);
    if (!command->applied()) {
        delete command;
        return false;
    }
    m_undo->push(command);
    return true;
}

void PlanDocument::changeMade()
{
    m_autosaveStale = true;
    if (isModified() && !m_autosaveTimer->isActive())
        m_autosaveTimer->start();
    emit stateChanged();
}

void PlanDocument::newPlan()
{
    replacePlan(Plan(), QString(), false);
}

void PlanDocument::replacePlan(Plan plan, const QString &path, bool modified)
{
    m_undo->clear();
    m_model->setPlan(std::move(plan));
    m_path = path;
    m_replacedUnsaved = modified;
    m_autosaveStale = modified;
    if (modified)
        m_autosaveTimer->start();
    else
        removeAutosave();
    emit planReplaced();
    emit stateChanged();
}

std::optional<Error> PlanDocument::open(const QString &path, QWidget *progressParent)
{
    std::optional<Result<Plan>> read;
    runWithProgress(progressParent, tr("Opening %1 …").arg(QFileInfo(path).fileName()),
                    [&](const Progress &progress) { read.emplace(readPlanFile(localPath(path), progress)); });
    if (!read->ok())
        return read->error();
    replacePlan(std::move(read->value()), QFileInfo(path).absoluteFilePath(), false);
    noteRecent(m_path);
    return std::nullopt;
}

std::optional<Error> PlanDocument::saveAs(const QString &path, QWidget *progressParent)
{
    const Plan copy = plan(); // the worker writes this one while the window waits
    std::optional<Error> failed;
    std::atomic<bool> cancelled{false};
    runWithProgress(progressParent, tr("Saving %1 …").arg(QFileInfo(path).fileName()), [&](const Progress &progress) {
        const std::string text = writePlanText(copy);
        if (!progress(1, 2)) {
            cancelled = true;
            return;
        }
        failed = writeFileAtomically(localPath(path), text);
    });
    if (cancelled)
        return Error(ErrorCode::Cancelled, 0);
    if (failed)
        return failed;
    m_path = QFileInfo(path).absoluteFilePath();
    m_replacedUnsaved = false;
    m_undo->setClean();
    removeAutosave();
    noteRecent(m_path);
    emit stateChanged();
    return std::nullopt;
}

QString PlanDocument::describe(const Error &error)
{
    const QString reason = errorText(error);
    if (error.item > 0 && error.position > 0)
        return tr("Line %1, column %2: %3").arg(error.item).arg(error.position).arg(reason);
    if (error.item > 0)
        return tr("Line %1: %2").arg(error.item).arg(reason);
    return reason;
}

// ---- Recent files ----

QStringList PlanDocument::recentFiles()
{
    return QSettings().value(QStringLiteral("plans/recentFiles")).toStringList();
}

void PlanDocument::clearRecentFiles()
{
    QSettings().remove(QStringLiteral("plans/recentFiles"));
}

void PlanDocument::noteRecent(const QString &path)
{
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    QSettings settings;
    settings.setValue(QStringLiteral("plans/recentFiles"), files);
    settings.setValue(QStringLiteral("plans/lastFolder"), QFileInfo(path).absolutePath());
}

// ---- Autosave ----

void PlanDocument::setAutosaveInterval(int milliseconds)
{
    m_autosaveTimer->setInterval(milliseconds);
}

void PlanDocument::ensureSession()
{
    if (!m_session.isEmpty())
        return;
    m_session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(autosaveFolder());
    m_lock = std::make_unique<QLockFile>(autosaveFolder() + u'/' + m_session + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    m_lock->tryLock(0);
}

QString PlanDocument::autosavePath() const
{
    return m_session.isEmpty() ? QString() : autosaveFolder() + u'/' + m_session + QStringLiteral(".veradine");
}

bool PlanDocument::autosaveNow()
{
    if (!isModified()) {
        m_autosaveTimer->stop();
        return false;
    }
    if (!m_autosaveStale)
        return false;
    ensureSession();
    const std::string text = writePlanText(plan());
    if (writeFileAtomically(localPath(autosavePath()), text))
        return false;
    QSaveFile origin(sibling(autosavePath(), ".origin"));
    if (origin.open(QIODevice::WriteOnly)) {
        origin.write(m_path.toUtf8());
        origin.commit();
    }
    m_autosaveStale = false;
    return true;
}

void PlanDocument::removeAutosave()
{
    m_autosaveTimer->stop();
    if (m_session.isEmpty())
        return;
    QFile::remove(autosavePath());
    QFile::remove(sibling(autosavePath(), ".origin"));
}

QStringList PlanDocument::orphanedAutosaves()
{
    const QDir folder(autosaveFolder());
    if (!folder.exists())
        return {};
    QStringList orphans;
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.veradine")}, QDir::Files, QDir::Time)) {
        QLockFile lock(sibling(file.absoluteFilePath(), ".lock"));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0)) {
            lock.unlock();
            orphans << file.absoluteFilePath();
        }
    }
    return orphans;
}

QString PlanDocument::autosaveOrigin(const QString &autosave)
{
    QFile origin(sibling(autosave, ".origin"));
    if (!origin.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(origin.readAll());
}

void PlanDocument::discardAutosave(const QString &autosave)
{
    QFile::remove(autosave);
    QFile::remove(sibling(autosave, ".origin"));
    QFile::remove(sibling(autosave, ".lock"));
}

std::optional<Error> PlanDocument::restoreAutosave(const QString &autosave, QWidget *progressParent)
{
    std::optional<Result<Plan>> read;
    runWithProgress(progressParent, tr("Restoring the autosaved plan …"),
                    [&](const Progress &progress) { read.emplace(readPlanFile(localPath(autosave), progress)); });
    if (!read->ok())
        return read->error();
    const QString origin = autosaveOrigin(autosave);
    replacePlan(std::move(read->value()), origin, true);
    discardAutosave(autosave);
    autosaveNow(); // this session's own copy, at once
    return std::nullopt;
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_plan_document.cpp"
