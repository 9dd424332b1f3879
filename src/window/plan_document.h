// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "plan.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PlanTreeModel;
class QLockFile;
class QTimer;
class QUndoStack;
class QWidget;

// The plan the Planner edits, as a document: the plan (in its tree model), the undo stack of its
// changes, the .veradine file it came from, whether it has changes not saved, the recent files and
// the autosave.
//
// Every change is one command on the undo stack that keeps the core's Change and applies it back and
// forth (the inverse apply() returns). The stack's clean state is the file as saved.
//
// Autosave: while there are changes not saved, the plan is written every 30 seconds (QSaveFile's
// way: aside, then renamed) to the application's data folder, as autosave/<session>.veradine beside a
// lock file the running program holds and the name of the file it belongs to. Saving, a new plan and
// closing the program remove them; a program that was killed leaves them, with a lock whose process
// is gone, and the next start offers them (orphanedAutosaves()).
//
// Opening and saving run in a worker thread; past 250 ms a progress dialog with Cancel shows, and
// the window takes no input but the dialog's until the work is done. A file that cannot be read
// leaves the plan open as it was; the error names the line, the column and the reason.
class PlanDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int AutosaveIntervalMs = 30'000;
    static constexpr int ProgressDelayMs = 250;
    static constexpr int MaxRecentFiles = 8;

    explicit PlanDocument(QObject *parent = nullptr);
    ~PlanDocument() override;

    PlanTreeModel *model() const { return m_model; }
    QUndoStack *undoStack() const { return m_undo; }
    const veradine::Plan &plan() const;

    // The file, empty for a plan never saved; its name as the title shows it ("campus.veradine" or
    // "Untitled plan").
    QString filePath() const { return m_path; }
    QString displayName() const;
    bool isModified() const;

    // Pushes the change as one undoable command named text (applying it); false when the plan
    // refuses it (it then stays as it was).
    bool perform(veradine::Change change, const QString &text);

    // An empty plan, no file.
    void newPlan();
    // The plan replaced as a whole (opened, restored, from a share code or an import), with the undo
    // history cleared; modified marks it as not saved.
    void replacePlan(veradine::Plan plan, const QString &path, bool modified);

    // The file read into the document, or the error (the plan open stays as it was; Cancelled when
    // the user cancelled). progressParent is where the progress dialog shows (none without it).
    std::optional<veradine::Error> open(const QString &path, QWidget *progressParent = nullptr);
    // The plan written to path, which becomes the document's file.
    std::optional<veradine::Error> saveAs(const QString &path, QWidget *progressParent = nullptr);

    // The files opened and saved last, newest first (QSettings, "plans/recentFiles").
    static QStringList recentFiles();
    static void clearRecentFiles();

    // Autosave (see above); the interval may be shortened for tests.
    void setAutosaveInterval(int milliseconds);
    QString autosavePath() const;
    // Writes the autosave now when there is something not saved; true when it wrote.
    bool autosaveNow();
    // The autosaves of programs that were killed (their lock's process is gone), newest first.
    static QStringList orphanedAutosaves();
    // The file the autosave belonged to (empty for a plan never saved).
    static QString autosaveOrigin(const QString &autosave);
    // Opens the autosave as a plan not saved (with the name of its file), then deletes it.
    std::optional<veradine::Error> restoreAutosave(const QString &autosave, QWidget *progressParent = nullptr);
    // Deletes an autosave that is not wanted.
    static void discardAutosave(const QString &autosave);

    // The error as one sentence for a message box: "line 3, column 14: ..." for faults in a file.
    static QString describe(const veradine::Error &error);

signals:
    // The file, its name or the unsaved mark changed.
    void stateChanged();
    // The plan was replaced as a whole.
    void planReplaced();

private:
    void noteRecent(const QString &path);
    void removeAutosave();
    void ensureSession();
    void changeMade();

    PlanTreeModel *m_model = nullptr;
    QUndoStack *m_undo = nullptr;
    QTimer *m_autosaveTimer = nullptr;
    QString m_path;
    bool m_replacedUnsaved = false; // replaced by a plan not saved yet (restored, imported)
    bool m_autosaveStale = false; // changes since the last autosave
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
};

// Runs work in a worker thread; when it takes longer than PlanDocument::ProgressDelayMs, a progress
// dialog named label shows over parent (none without a parent) with Cancel, which work sees through
// its Progress. The window takes no input but the dialog's meanwhile.
void runWithProgress(QWidget *parent, const QString &label,
                     const std::function<void(const veradine::Progress &progress)> &work);
