// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "export_job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <exception>
#include <thread>

using namespace veradine;

namespace {

// What the worker and the window's thread share while an export runs.
struct Shared
{
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> failed{false}; // the file refused bytes
    std::atomic<bool> finished{false};
};

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportJob", text);
}

} // namespace

bool runExport(QWidget *parent, const QString &path, const QString &label,
               std::function<void(OutputBuffer &out, const Progress &progress)> write, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());

    Shared shared;
    QString failure; // written by the worker only, read after it has ended
    std::thread worker([&] {
        try {
            OutputBuffer out([&](std::string_view bytes) {
                if (shared.cancelled.load(std::memory_order_relaxed))
                    return false;
                if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
                    shared.failed = true;
                    return false;
                }
                return true;
            });
            const Progress progress = [&shared](std::uint64_t done, std::uint64_t total) {
                shared.done.store(done, std::memory_order_relaxed);
                shared.total.store(total, std::memory_order_relaxed);
                return !shared.cancelled.load(std::memory_order_relaxed);
            };
            write(out, progress);
            out.flush();
        } catch (const std::exception &problem) {
            failure = QString::fromLocal8Bit(problem.what());
            shared.failed = true;
        } catch (...) {
            failure = tr("the export stopped on an unexpected error");
            shared.failed = true;
        }
        shared.finished = true;
    });

    // The window's thread keeps painting while the worker writes; user input waits until the
    // dialog is up (then the dialog's modality keeps it from the window).
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    QPointer<QProgressDialog> dialog;
    bool userInput = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (shared.finished) {
            loop.quit();
            return;
        }
        if (!dialog && !userInput && clock.elapsed() >= exportjob::DialogDelayMs) {
            dialog = new QProgressDialog(label, tr("Cancel"), 0, 1000, parent);
            dialog->setObjectName(QString::fromLatin1(exportjob::DialogName));
            dialog->setWindowTitle(tr("Export"));
            dialog->setAccessibleName(tr("Export progress"));
            dialog->setAccessibleDescription(label);
            dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            dialog->setMinimumDuration(0);
            QObject::connect(dialog, &QProgressDialog::canceled, &loop, [&shared] { shared.cancelled = true; });
            dialog->show();
            userInput = true;
            loop.quit(); // again, with user input
            return;
        }
        if (dialog) {
            const std::uint64_t total = shared.total.load(std::memory_order_relaxed);
            const std::uint64_t done = shared.done.load(std::memory_order_relaxed);
            if (total > 0)
                dialog->setValue(
                    static_cast<int>(1000.0 * static_cast<double>(qMin(done, total)) / static_cast<double>(total)));
        }
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!shared.finished)
        loop.exec();
    poll.stop();
    worker.join();
    delete dialog;

    if (shared.cancelled) {
        file.cancelWriting();
        return fail(QString());
    }
    if (shared.failed) {
        const QString why = failure.isEmpty() ? file.errorString() : failure;
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    if (error)
        error->clear();
    return true;
}
