// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "address.h"
#include "plan_exchange.h"

#include <QWidget>

class PlanDocument;
class PlanTreeModel;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

// The plan editor: the plan as a tree table (PlanTreeModel) with its names, descriptions, VLANs,
// statuses and colours edited in place, the operations of plan_operations.h on the selected row,
// undo and redo, the plan's files, and the host rule.
//
// Every operation is an action with a key on the selected row, in the row's context menu (the
// Menu key or Shift+F10) and in the page's buttons:
//   Ctrl+D  split in two          Ctrl+Shift+D  split into 2^k …    Ctrl+L  split to a length …
//   Ctrl+Shift+N  split by nibble  Ctrl+J  join                     Ctrl+Shift+V  VLSM …
//   Ctrl+Shift+A  allocate next free /N …   Ctrl+R  reserve a range …   Ctrl+Shift+R  add a root …
//   Delete  remove                 Ctrl+E  show as equal split / VLSM   F2  edit the cell
//   Ctrl+Z  undo    Ctrl+Shift+Z, Ctrl+Y  redo
//   Ctrl+N  new    Ctrl+O  open …    Ctrl+S  save    Ctrl+Shift+S  save as …
//   Ctrl+I  import and check …    Ctrl+Shift+E  export …    Ctrl+Shift+C  copy the share code
//   Ctrl+Shift+O  open a share code …    Ctrl+P  print …    Ctrl+Shift+P  print preview
// The keys act while the focus is in the editor. A join or a removal that would drop names or notes
// asks first; an operation the plan refuses says why in the status line and changes nothing.
class PlanEditor : public QWidget
{
    Q_OBJECT
public:
    explicit PlanEditor(QWidget *parent = nullptr);

    PlanDocument *document() const { return m_document; }
    PlanTreeModel *model() const;
    QTreeView *tree() const { return m_tree; }
    QComboBox *hostRuleBox() const { return m_rule; }
    QLabel *statusLabel() const { return m_status; }
    QAction *action(const char *objectName) const;

    // The prefix of the selected row (a block or free space); invalid when none is selected.
    veradine::Prefix selectedPrefix() const;
    bool selectedIsFree() const;
    // Selects the row of the prefix (opening its parents); false when no row shows it.
    bool select(const veradine::Prefix &prefix);

    // The file opened into the editor, asking first when the plan has unsaved changes; a file that
    // cannot be read is named with its line, column and reason, and the plan stays as it was.
    bool openFile(const QString &path);
    // Asks whether to save unsaved changes; false when the user cancels (the caller then stays).
    bool maybeSave();
    bool save();
    bool saveAs();

    // A table read, checked against the plan and shown with its findings, with the offer to merge.
    bool importFile(const QString &path);
    // The plan exported to path (in a worker, through runExport); a failure shows in the status line.
    bool exportTo(const QString &path, veradine::ExportFormat format);
    // The plan of a share code or link opened (asking first about unsaved changes).
    bool openShareCodeText(const QString &text);

    // The last message of the status line that was a refusal (empty after a success).
    QString lastError() const { return m_lastError; }

signals:
    // "Show as equal split / VLSM" on a block: the block and the length of its split.
    void showSplitRequested(const veradine::Prefix &block, int length);

private:
    void buildActions();
    void buildControls();
    QAction *makeAction(const char *objectName, const QString &text, const QString &tip,
                        const QList<QKeySequence> &keys, void (PlanEditor::*slot)());
    void updateActions();
    void updateStatus();
    void showError(const QString &message);
    void showDone(const QString &message);
    void contextMenu(const QPoint &position);
    void fillRecentMenu();
    bool confirmDrop(const veradine::Prefix &block, bool removing);
    // Pushes the operation's change as one undoable step, then selects the row; a refusal shows why.
    template <class MakeChange>
    bool run(const QString &name, MakeChange make, const veradine::Prefix &select = {});

    void splitInTwo();
    void splitIntoN();
    void splitToLength();
    void splitByNibble();
    void join();
    void vlsm();
    void allocate();
    void reserveRange();
    void addRoot();
    void removeBlock();
    void showAsSplit();
    void newPlan();
    void openWithDialog();
    void saveAction();
    void saveAsAction();
    void hostRuleChosen(int index);
    void editSettings();
    QString printTitle() const;
    void importTable();
    void exportPlan();
    void copyShareCode();
    void openShareCode();
    void printPlan();
    void printPreview();
    void writePdf();

    PlanDocument *m_document = nullptr;
    QTreeView *m_tree = nullptr;
    QComboBox *m_rule = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_ruleCaption = nullptr;
    QMenu *m_recent = nullptr;
    QList<QPushButton *> m_buttons;
    QString m_lastError;
};
