// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_editor.h"

#include "explanations.h"
#include "export_job.h"
#include "plan_document.h"
#include "plan_pages.h"
#include "plan_printing.h"
#include "plan_tree_model.h"

#include "core_edge.h"

#include "core_text.h"
#include "plan_exchange.h"
#include "plan_operations.h"
#include "plan_share.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <limits>
#include <tuple>

using namespace veradine;

namespace {

// A control's name for assistive technology, its tooltip, What's This and accessible description.
template <class Control>
Control *described(Control *control, const char *objectName, const QString &name, const QString &text)
{
    control->setObjectName(QString::fromLatin1(objectName));
    control->setAccessibleName(name);
    control->setAccessibleDescription(text);
    control->setToolTip(wrappedTip(text));
    control->setWhatsThis(wrappedTip(text));
    return control;
}

QString keyText(const QList<QKeySequence> &keys)
{
    QStringList texts;
    for (const QKeySequence &key : keys)
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

// A count typed in decimal digits (blanks and a grouping comma or blank allowed); nullopt for
// anything else.
std::optional<Uint128> readHosts(QString text)
{
    text.remove(u',').remove(u' ').remove(u'_');
    if (text.isEmpty() || text.size() > 38)
        return std::nullopt;
    Uint128 value = 0;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(ch.unicode() - u'0');
    }
    return value;
}

// A small dialog of labelled fields, each a named and explained control.
class FormDialog : public QDialog
{
public:
    FormDialog(QWidget *parent, const char *objectName, const QString &title, const QString &intro)
        : QDialog(parent)
    {
        setObjectName(QString::fromLatin1(objectName));
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        if (!intro.isEmpty()) {
            auto *label = new QLabel(intro, this);
            label->setObjectName(QStringLiteral("PlanDialogIntro"));
            label->setWordWrap(true);
            layout->addWidget(label);
        }
        m_form = new QFormLayout;
        layout->addLayout(m_form);
        m_extra = new QVBoxLayout;
        layout->addLayout(m_extra);
        m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        m_buttons->setObjectName(QStringLiteral("PlanDialogButtons"));
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(m_buttons);
    }

    QLineEdit *addLine(const char *objectName, const QString &label, const QString &tip, const QString &text = {})
    {
        auto *edit = described(new QLineEdit(text, this), objectName, QString(label).remove(u'&'), tip);
        edit->setMaxLength(1000);
        addRow(label, edit);
        return edit;
    }

    QSpinBox *addSpin(const char *objectName, const QString &label, const QString &tip, int min, int max, int value)
    {
        auto *spin = described(new QSpinBox(this), objectName, QString(label).remove(u'&'), tip);
        spin->setRange(min, max);
        spin->setValue(value);
        addRow(label, spin);
        return spin;
    }

    void addRow(const QString &label, QWidget *control)
    {
        auto *caption = new QLabel(label, this);
        caption->setObjectName(control->objectName() + QStringLiteral("Label"));
        caption->setBuddy(control);
        m_form->addRow(caption, control);
        if (!m_first)
            m_first = control;
    }
    void addWidget(QWidget *widget) { m_extra->addWidget(widget); }

protected:
    // The first field has the focus, its text selected, so that typing replaces it.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (!m_first)
            return;
        m_first->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(m_first))
            edit->selectAll();
        else if (auto *spin = qobject_cast<QSpinBox *>(m_first))
            spin->selectAll();
    }

private:
    QWidget *m_first = nullptr;
    QFormLayout *m_form = nullptr;
    QVBoxLayout *m_extra = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

QIcon swatchIcon(const QColor &colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(colour);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

// The editors of the cells: VLAN a spin box from 1 to 4094 (or none), status and colour lists; the
// texts and the tags (separated by commas) a line edit. An edit the model refuses says why in a tooltip.
class FieldDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        switch (index.column()) {
        case PlanTreeModel::VlanColumn: {
            auto *spin = described(new QSpinBox(parent), "PlanVlanEditor", PlanTreeModel::tr("VLAN"),
                                   PlanTreeModel::tr("The block's VLAN, 1 to 4094; 0 for none."));
            spin->setRange(0, MaxVlan);
            spin->setSpecialValueText(PlanTreeModel::tr("none"));
            return spin;
        }
        case PlanTreeModel::StatusColumn: {
            auto *box = described(new QComboBox(parent), "PlanStatusEditor", PlanTreeModel::tr("Status"),
                                  PlanTreeModel::tr("The block's status, in NetBox's words."));
            for (BlockStatus status :
                 {BlockStatus::Container, BlockStatus::Active, BlockStatus::Reserved, BlockStatus::Deprecated})
                box->addItem(PlanTreeModel::statusText(status), QString::fromLatin1(statusKey(status)));
            return box;
        }
        case PlanTreeModel::ColourColumn: {
            auto *box = described(new QComboBox(parent), "PlanColourEditor", PlanTreeModel::tr("Colour"),
                                  PlanTreeModel::tr("The block's colour: the table shows its name beside it."));
            box->addItem(PlanTreeModel::tr("none"), QString());
            for (const char *name : colourNames()) {
                const QString key = QString::fromLatin1(name);
                box->addItem(swatchIcon(PlanTreeModel::swatchColour(key)), PlanTreeModel::colourText(key), key);
            }
            return box;
        }
        default: {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
                described(edit, "PlanTextEditor", PlanTreeModel::tr("Field"),
                          index.column() == PlanTreeModel::TagsColumn
                              ? PlanTreeModel::tr("The block's tags, separated by commas; each tag once.")
                              : PlanTreeModel::tr("The block's name or description."));
                edit->setMaxLength(1000);
            }
            return editor;
        }
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            spin->setValue(value.toInt());
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            int at = box->findData(value.toString());
            if (at < 0) {
                box->addItem(swatchIcon(QColor(value.toString())), value.toString(), value.toString());
                at = box->count() - 1;
            }
            box->setCurrentIndex(at);
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *spin = qobject_cast<QSpinBox *>(editor))
            model->setData(index, spin->value() == 0 ? QString() : QString::number(spin->value()));
        else if (auto *box = qobject_cast<QComboBox *>(editor))
            model->setData(index, box->currentData().toString());
        else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            if (!model->setData(index, edit->text()))
                refused(editor, model);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }

private:
    // A refused edit says why, over the cell, rather than vanish without a word.
    static void refused(QWidget *editor, QAbstractItemModel *model)
    {
        const auto *plan = qobject_cast<PlanTreeModel *>(model);
        if (plan && !plan->lastEditError().isEmpty() && editor->parentWidget())
            QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), plan->lastEditError(),
                               editor->parentWidget());
    }
};

// The tree: a key that starts an edit on the block column edits the name instead, and Tab in an
// editor goes on to the next field of the same row (Shift+Tab to the one before), as in a form.
class PlanTreeView : public QTreeView
{
public:
    using QTreeView::QTreeView;

    // The context menu, at a point of the viewport: under the mouse, or (from the Menu key or
    // Shift+F10) at the current row, which stays the row the menu acts on.
    std::function<void(const QPoint &position)> openMenu;

    // The width the column's texts ask, from the rows shown (Qt measures at most a thousand).
    int contentWidth(int column) const { return sizeHintForColumn(column); }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!openMenu)
            return;
        if (event->reason() == QContextMenuEvent::Mouse) {
            const QModelIndex under = indexAt(viewport()->mapFrom(this, event->pos()));
            if (under.isValid())
                setCurrentIndex(under);
        }
        const QModelIndex current = currentIndex();
        openMenu(current.isValid() ? visualRect(current).center() : QPoint(0, 0));
        event->accept();
    }

    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (index.isValid() && index.column() == PlanTreeModel::BlockColumn
            && (trigger == EditKeyPressed || trigger == AnyKeyPressed)) {
            const QModelIndex name = index.siblingAtColumn(PlanTreeModel::NameColumn);
            if (!(name.flags() & Qt::ItemIsEditable))
                return false;
            setCurrentIndex(name);
            return QTreeView::edit(name, trigger, event);
        }
        return QTreeView::edit(index, trigger, event);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const QModelIndex at = currentIndex();
        if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
            QTreeView::closeEditor(editor, hint);
            return;
        }
        QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        const int column = at.column() + (hint == QAbstractItemDelegate::EditNextItem ? 1 : -1);
        if (column < PlanTreeModel::NameColumn || column > PlanTreeModel::TagsColumn)
            return;
        const QModelIndex next = at.siblingAtColumn(column);
        setCurrentIndex(next);
        QTreeView::edit(next, EditKeyPressed, nullptr);
    }
};

// The rows of a pasted list: "name<Tab>hosts", "name;hosts", "name,hosts" or "name hosts" a line.
QList<QPair<QString, QString>> parseRequestList(const QString &text)
{
    QList<QPair<QString, QString>> rows;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        qsizetype cut = line.lastIndexOf(u'\t');
        if (cut < 0)
            cut = line.lastIndexOf(u';');
        if (cut < 0)
            cut = line.lastIndexOf(u',');
        if (cut < 0)
            cut = line.lastIndexOf(u' ');
        if (cut < 0)
            rows.append({QString(), line});
        else
            rows.append({line.left(cut).trimmed(), line.mid(cut + 1).trimmed()});
    }
    return rows;
}

} // namespace

PlanEditor::PlanEditor(QWidget *parent)
    : QWidget(parent)
    , m_document(new PlanDocument(this))
{
    setObjectName(QStringLiteral("PlanEditor"));
    buildActions();
    buildControls();
    connect(m_document, &PlanDocument::stateChanged, this, [this] {
        updateActions();
        updateStatus();
    });
    // The block column widens (never narrows) to the prefixes of the rows shown, deep IPv6 ones
    // included, up to a width that leaves room for the names; a column narrower than a prefix
    // elides it, with the whole in the row's tooltip.
    const auto widenBlockColumn = [this] {
        constexpr int MostWidth = 300;
        const auto *view = static_cast<const PlanTreeView *>(m_tree);
        const int wanted = std::min(view->contentWidth(PlanTreeModel::BlockColumn), MostWidth);
        if (wanted > m_tree->columnWidth(PlanTreeModel::BlockColumn))
            m_tree->setColumnWidth(PlanTreeModel::BlockColumn, wanted);
    };
    connect(m_document, &PlanDocument::planReplaced, this, [this, widenBlockColumn] {
        m_tree->expandToDepth(0);
        if (model()->rowCount() > 0)
            m_tree->setCurrentIndex(model()->index(0, 0));
        widenBlockColumn();
    });
    connect(m_tree, &QTreeView::expanded, this, widenBlockColumn);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        updateActions();
        updateStatus();
    });
    connect(model(), &QAbstractItemModel::rowsInserted, this, &PlanEditor::updateStatus);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &PlanEditor::updateStatus);
    updateActions();
    updateStatus();
}

PlanTreeModel *PlanEditor::model() const
{
    return m_document->model();
}

QAction *PlanEditor::action(const char *objectName) const
{
    return findChild<QAction *>(QString::fromLatin1(objectName));
}

QAction *PlanEditor::makeAction(const char *objectName, const QString &text, const QString &tip,
                                const QList<QKeySequence> &keys, void (PlanEditor::*slot)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    const QString withKeys = keys.isEmpty() ? tip : tip + QStringLiteral(" (") + keyText(keys) + u')';
    action->setToolTip(withKeys);
    action->setStatusTip(tip);
    action->setWhatsThis(wrappedTip(withKeys));
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
}

void PlanEditor::buildActions()
{
    using K = QKeySequence;
    makeAction("PlanSplitInTwo", tr("Split in &two"), tr("Splits the selected block into its two halves."),
               {K(Qt::CTRL | Qt::Key_D)}, &PlanEditor::splitInTwo);
    makeAction("PlanSplitIntoN", tr("Split &into 2^k …"),
               tr("Splits the selected block into 2, 4, 8, … equal subnets."), {K(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
               &PlanEditor::splitIntoN);
    makeAction("PlanSplitToLength", tr("Split to a &length …"),
               tr("Splits the selected block into the equal subnets of a prefix length you choose (any bit)."),
               {K(Qt::CTRL | Qt::Key_L)}, &PlanEditor::splitToLength);
    makeAction("PlanSplitByNibble", tr("Split by &nibble"),
               tr("Splits the selected block at the next multiple of 4 bits: sixteen subnets, on the boundaries "
                  "IPv6 plans and reverse zones use."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}, &PlanEditor::splitByNibble);
    makeAction("PlanJoin", tr("&Join"),
               tr("Joins the blocks in the selected block back into it; asks first when names or notes would "
                  "be lost."),
               {K(Qt::CTRL | Qt::Key_J)}, &PlanEditor::join);
    makeAction("PlanVlsm", tr("&VLSM into free space …"),
               tr("Places subnets for named host counts in the selected free block (variable-length subnets), "
                  "under the plan's host rule."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}, &PlanEditor::vlsm);
    makeAction("PlanAllocate", tr("&Allocate next free /N …"),
               tr("Makes the lowest free prefix of a length inside the selected block a block of its own."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, &PlanEditor::allocate);
    makeAction("PlanReserve", tr("&Reserve a range …"),
               tr("Marks a range of addresses as reserved, with a reason: it becomes the fewest blocks."),
               {K(Qt::CTRL | Qt::Key_R)}, &PlanEditor::reserveRange);
    makeAction("PlanAddRoot", tr("Add a r&oot …"), tr("Adds a network of either family to the plan."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}, &PlanEditor::addRoot);
    makeAction("PlanRemove", tr("Re&move"),
               tr("Removes the selected block and every block in it; asks first when names or notes would be lost."),
               {K(Qt::Key_Delete)}, &PlanEditor::removeBlock);
    makeAction("PlanShowSplit", tr("&Show as equal split / VLSM"),
               tr("Shows the selected block in the equal-split and VLSM view, any number of subnets."),
               {K(Qt::CTRL | Qt::Key_E)}, &PlanEditor::showAsSplit);

    makeAction("PlanNew", tr("&New plan"), tr("Starts an empty plan."), {K(QKeySequence::New)}, &PlanEditor::newPlan);
    makeAction("PlanOpen", tr("&Open …"), tr("Opens a .veradine plan."), {K(QKeySequence::Open)},
               &PlanEditor::openWithDialog);
    makeAction("PlanSave", tr("&Save"), tr("Saves the plan to its file."), {K(QKeySequence::Save)},
               &PlanEditor::saveAction);
    makeAction("PlanSaveAs", tr("Save &as …"), tr("Saves the plan to a file you choose."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &PlanEditor::saveAsAction);
    makeAction("PlanSettings", tr("Plan &name and description …"),
               tr("Names the plan and says what it is for; the name heads the printed pages."), {},
               &PlanEditor::editSettings);
    makeAction("PlanImport", tr("&Import and check …"),
               tr("Reads a NetBox, phpIPAM or plain list of prefixes, checks it against the plan and merges it."),
               {K(Qt::CTRL | Qt::Key_I)}, &PlanEditor::importTable);
    makeAction("PlanExport", tr("&Export …"),
               tr("Writes the plan for NetBox, phpIPAM, as CSV, JSON, Markdown or HTML."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, &PlanEditor::exportPlan);
    makeAction("PlanCopyShareCode", tr("&Copy share code"),
               tr("Copies the whole plan as one line that Veradine opens again."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, &PlanEditor::copyShareCode);
    makeAction("PlanOpenShareCode", tr("Open a share &code …"), tr("Opens a plan from a pasted share code or link."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, &PlanEditor::openShareCode);
    makeAction("PlanPrint", tr("&Print …"), tr("Prints the plan."), {K(QKeySequence::Print)}, &PlanEditor::printPlan);
    makeAction("PlanPrintPreview", tr("Print pre&view …"), tr("Shows the printed pages of the plan."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, &PlanEditor::printPreview);
    makeAction("PlanPdf", tr("Save as P&DF …"), tr("Writes the plan's pages as a PDF file."), {},
               &PlanEditor::writePdf);

    QAction *undo = m_document->undoStack()->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("PlanUndo"));
    undo->setShortcuts({K(QKeySequence::Undo)});
    QAction *redo = m_document->undoStack()->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("PlanRedo"));
    redo->setShortcuts({K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), K(Qt::CTRL | Qt::Key_Y)});
    for (QAction *step : {undo, redo}) {
        step->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        step->setToolTip(step->text().remove(u'&') + QStringLiteral(" (") + keyText(step->shortcuts()) + u')');
        addAction(step);
    }
}

void PlanEditor::buildControls()
{
    const auto button = [this](const char *objectName, const QString &text, const QString &tip) {
        auto *push = described(new QPushButton(text, this), objectName, QString(text).remove(u'&'), tip);
        push->setAutoDefault(false);
        m_buttons << push;
        return push;
    };
    const auto menuButton = [this, &button](const char *objectName, const QString &text, const QString &tip,
                                            const QList<const char *> &actions) {
        QPushButton *push = button(objectName, text, tip);
        auto *menu = new QMenu(push);
        menu->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Menu"));
        for (const char *name : actions) {
            if (!name)
                menu->addSeparator();
            else
                menu->addAction(action(name));
        }
        push->setMenu(menu);
        return menu;
    };
    QMenu *file = menuButton("PlanFileButton", tr("&File"), tr("New, open, save, import, export, print and share."),
                             {"PlanNew", "PlanOpen", "PlanSave", "PlanSaveAs", nullptr, "PlanSettings", nullptr,
                              "PlanImport", "PlanExport", nullptr, "PlanCopyShareCode", "PlanOpenShareCode", nullptr,
                              "PlanPrint", "PlanPrintPreview", "PlanPdf"});
    m_recent = new QMenu(tr("Open &recent"), file);
    m_recent->setObjectName(QStringLiteral("PlanRecentMenu"));
    file->insertMenu(action("PlanSave"), m_recent);
    connect(m_recent, &QMenu::aboutToShow, this, &PlanEditor::fillRecentMenu);
    auto *undo = button("PlanUndoButton", tr("&Undo"), tr("Undoes the last change (Ctrl+Z)."));
    connect(undo, &QPushButton::clicked, action("PlanUndo"), &QAction::trigger);
    auto *redo = button("PlanRedoButton", tr("Red&o"), tr("Does the undone change again (Ctrl+Shift+Z, Ctrl+Y)."));
    connect(redo, &QPushButton::clicked, action("PlanRedo"), &QAction::trigger);
    menuButton("PlanSplitButton", tr("Spl&it"),
               tr("Splits the selected block: in two, into 2^k, to a length, by nibble."),
               {"PlanSplitInTwo", "PlanSplitIntoN", "PlanSplitToLength", "PlanSplitByNibble"});
    // Short captions, so that the buttons fit the window's width in two rows; the tooltip names the
    // action in full, with its key. Their Alt letters keep clear of the window's jump keys (Alt+N,
    // B, H, S, A, P, T, G and R).
    const QList<std::tuple<const char *, const char *, QString>> direct = {
        {"PlanJoinButton", "PlanJoin", tr("&Join")},
        {"PlanRemoveButton", "PlanRemove", tr("Re&move")},
        {"PlanVlsmButton", "PlanVlsm", tr("&VLSM …")},
        {"PlanAllocateButton", "PlanAllocate", tr("Allo&cate …")},
        {"PlanReserveButton", "PlanReserve", tr("R&eserve …")},
        {"PlanAddRootButton", "PlanAddRoot", tr("A&dd root …")},
        {"PlanShowSplitButton", "PlanShowSplit", tr("E&qual split")},
    };
    for (const auto &[name, actionName, caption] : direct) {
        QAction *act = action(actionName);
        auto *push = button(name, caption, act->toolTip());
        push->setAccessibleName(act->text().remove(u'&').remove(QStringLiteral(" …")));
        connect(push, &QPushButton::clicked, act, &QAction::trigger);
    }

    m_tree = described(new PlanTreeView(this), "PlanTree", tr("Plan"),
                       tr("The plan as a tree: each root network, the blocks in it and its free space. Edit a "
                          "name, description, VLAN, status, colour or tags (separated by commas) in place (F2, or "
                          "type); the Menu key opens "
                          "the operations of the selected row."));
    m_tree->setModel(model());
    m_tree->setItemDelegate(new FieldDelegate(m_tree));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::AnyKeyPressed);
    m_tree->setUniformRowHeights(true);
    m_tree->setAllColumnsShowFocus(true);
    static_cast<PlanTreeView *>(m_tree)->openMenu = [this](const QPoint &position) { contextMenu(position); };
    m_tree->header()->setStretchLastSection(false);
    // Widths for the design's 630-pixel window; the rest scrolls into view.
    for (const auto &[column, width] : {std::pair{PlanTreeModel::BlockColumn, 170},
                                        {PlanTreeModel::NameColumn, 110},
                                        {PlanTreeModel::DescriptionColumn, 130},
                                        {PlanTreeModel::VlanColumn, 45},
                                        {PlanTreeModel::StatusColumn, 75},
                                        {PlanTreeModel::ColourColumn, 80},
                                        {PlanTreeModel::TagsColumn, 110}})
        m_tree->header()->resizeSection(column, width);

    m_rule = described(new QComboBox(this), "PlanHostRuleBox", tr("Host rule"),
                       tr("Which addresses of each subnet count as usable hosts: the standard rule, the classic one "
                          "(no /31 or /32), or a cloud's (AWS, Azure, Google Cloud, Oracle Cloud), which keeps a "
                          "few addresses of every subnet."));
    for (const auto &[rule, name] : {std::pair{PlanRule::Standard, tr("Standard")},
                                     {PlanRule::Classic, tr("Classic")},
                                     {PlanRule::Aws, tr("AWS")},
                                     {PlanRule::Azure, tr("Azure")},
                                     {PlanRule::GoogleCloud, tr("Google Cloud")},
                                     {PlanRule::OracleCloud, tr("Oracle Cloud")}})
        m_rule->addItem(name, int(rule));
    connect(m_rule, &QComboBox::activated, this, &PlanEditor::hostRuleChosen);
    m_ruleCaption = new QLabel(tr("Host ru&le:"), this);
    m_ruleCaption->setObjectName(QStringLiteral("PlanHostRuleLabel"));
    m_ruleCaption->setBuddy(m_rule);

    m_status = described(new QLabel(this), "PlanStatusLabel", tr("Plan status"),
                         tr("The host rule that applies, the size of the plan and the selected row, or why an "
                            "operation was refused."));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Two rows: the file, undo and the tree's shape; then what fills free space.
    auto *firstRow = new QHBoxLayout;
    auto *secondRow = new QHBoxLayout;
    for (QPushButton *push : m_buttons)
        (m_buttons.indexOf(push) < 6 ? firstRow : secondRow)->addWidget(push);
    firstRow->addStretch(1);
    secondRow->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    buttons->addLayout(firstRow);
    buttons->addLayout(secondRow);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_ruleCaption);
    bottom->addWidget(m_rule);
    bottom->addWidget(m_status, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(m_tree, 1);
    layout->addLayout(bottom);

    // The order of the keyboard: buttons, the tree, the host rule.
    QList<QWidget *> order(m_buttons.begin(), m_buttons.end());
    order << m_tree << m_rule;
    QWidget *previous = nullptr;
    for (QWidget *control : order) {
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    setFocusProxy(m_tree);
}

// ---- Selection and state ----

Prefix PlanEditor::selectedPrefix() const
{
    return model()->prefixAt(m_tree->currentIndex().siblingAtColumn(0));
}

bool PlanEditor::selectedIsFree() const
{
    return model()->isFree(m_tree->currentIndex().siblingAtColumn(0));
}

bool PlanEditor::select(const Prefix &prefix)
{
    const QModelIndex index = model()->indexOf(prefix);
    if (!index.isValid())
        return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        m_tree->expand(up);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    return true;
}

void PlanEditor::updateActions()
{
    const Prefix prefix = selectedPrefix();
    const bool free = selectedIsFree();
    const BlockFields *fields = free ? nullptr : model()->plan().find(prefix);
    const bool block = fields != nullptr;
    const bool leaf = block && fields->splitLength == 0 && !model()->plan().hasChildren(prefix);
    const bool canSplit = leaf && prefix.hostBits() > 0;
    for (const char *name : {"PlanSplitInTwo", "PlanSplitIntoN", "PlanSplitToLength", "PlanSplitByNibble"})
        action(name)->setEnabled(canSplit);
    action("PlanJoin")->setEnabled(block && !leaf);
    action("PlanVlsm")->setEnabled(free || leaf);
    action("PlanAllocate")->setEnabled(block || free);
    action("PlanRemove")->setEnabled(block);
    action("PlanShowSplit")->setEnabled(block || free);
    action("PlanSave")->setEnabled(true);
    for (QPushButton *push : m_buttons)
        if (!push->menu()) {
            // A button stands for the action of the same name without "Button".
            QString name = push->objectName();
            name.chop(int(sizeof("Button") - 1));
            if (QAction *act = findChild<QAction *>(name))
                push->setEnabled(act->isEnabled());
        }
    if (QPushButton *undo = findChild<QPushButton *>(QStringLiteral("PlanUndoButton")))
        undo->setEnabled(m_document->undoStack()->canUndo());
    if (QPushButton *redo = findChild<QPushButton *>(QStringLiteral("PlanRedoButton")))
        redo->setEnabled(m_document->undoStack()->canRedo());
}

void PlanEditor::updateStatus()
{
    const Plan &plan = model()->plan();
    const int at = m_rule->findData(int(plan.hostRule()));
    if (at != m_rule->currentIndex())
        m_rule->setCurrentIndex(at);
    const QString blocks = plan.size() == 1 ? tr("1 block")
                                            : tr("%1 blocks").arg(QLocale().toString(qulonglong(plan.size())));
    QString text = tr("Host rule: %1. %2.").arg(QString::fromUtf8(planRuleName(plan.hostRule())), blocks);
    if (!plan.settings().name.empty())
        text = qText(plan.settings().name) + QStringLiteral(". ") + text;
    if (!m_lastError.isEmpty())
        text = tr("Refused: %1").arg(m_lastError) + u' ' + text;
    m_status->setText(text);
    m_status->setAccessibleDescription(text);
}

void PlanEditor::showError(const QString &message)
{
    m_lastError = message;
    updateStatus();
    QApplication::beep();
}

void PlanEditor::showDone(const QString &)
{
    m_lastError.clear();
    updateStatus();
}

void PlanEditor::contextMenu(const QPoint &position)
{
    updateActions();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PlanContextMenu"));
    for (const char *name : {"PlanSplitInTwo", "PlanSplitIntoN", "PlanSplitToLength", "PlanSplitByNibble", "PlanJoin",
                             "", "PlanVlsm", "PlanAllocate", "PlanReserve", "", "PlanAddRoot", "PlanRemove", "",
                             "PlanShowSplit", "", "PlanUndo", "PlanRedo"}) {
        if (!*name)
            menu.addSeparator();
        else
            menu.addAction(action(name));
    }
    menu.exec(m_tree->viewport()->mapToGlobal(position));
}

template <class MakeChange>
bool PlanEditor::run(const QString &name, MakeChange make, const Prefix &selectAfter)
{
    Result<Change> change = make();
    if (!change) {
        showError(errorText(change.error()));
        return false;
    }
    if (!m_document->perform(std::move(change.value()), name)) {
        showError(tr("the plan has changed and cannot take this change"));
        return false;
    }
    showDone(name);
    if (selectAfter.isValid())
        select(selectAfter);
    return true;
}

// ---- Operations ----

void PlanEditor::splitInTwo()
{
    const Prefix block = selectedPrefix();
    if (run(
            tr("Split %1 in two").arg(qText(toString(block))),
            [&] { return veradine::splitInTwo(model()->plan(), block); }, block))
        m_tree->expand(m_tree->currentIndex());
}

void PlanEditor::splitIntoN()
{
    const Prefix block = selectedPrefix();
    if (!block.isValid() || block.hostBits() == 0)
        return;
    FormDialog dialog(this, "PlanSplitIntoDialog", tr("Split into 2^k"),
                      tr("Split %1 into equal subnets.").arg(qText(toString(block))));
    QSpinBox *bits = dialog.addSpin("PlanSplitBitsSpin", tr("&Bits (2^k subnets):"),
                                    tr("k: the block becomes 2^k equal subnets, each k bits longer."), 1,
                                    block.hostBits(), std::min(2, block.hostBits()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int exponent = bits->value();
    if (run(
            tr("Split %1 into %2")
                .arg(qText(toString(block)))
                .arg(qText(groupedText(decimalText(Uint128{1} << exponent)))),
            [&] { return veradine::splitInto(model()->plan(), block, exponent); }, block))
        m_tree->expand(m_tree->currentIndex());
}

void PlanEditor::splitToLength()
{
    const Prefix block = selectedPrefix();
    if (!block.isValid() || block.hostBits() == 0)
        return;
    FormDialog dialog(this, "PlanSplitLengthDialog", tr("Split to a length"),
                      tr("Split %1 into the equal subnets of a prefix length.").arg(qText(toString(block))));
    QSpinBox *length = dialog.addSpin("PlanSplitLengthSpin", tr("&Length:"),
                                      tr("The prefix length of the subnets, longer than the block's."),
                                      block.length() + 1, block.bits(), defaultSplitLength(block));
    length->setPrefix(QStringLiteral("/"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int to = length->value();
    if (run(
            tr("Split %1 into /%2").arg(qText(toString(block))).arg(to),
            [&] { return veradine::split(model()->plan(), block, to, SplitStep::AnyBit); }, block))
        m_tree->expand(m_tree->currentIndex());
}

void PlanEditor::splitByNibble()
{
    const Prefix block = selectedPrefix();
    if (!block.isValid())
        return;
    const int to = std::min(block.bits(), (block.length() / 4 + 1) * 4);
    if (run(
            tr("Split %1 into /%2").arg(qText(toString(block))).arg(to),
            [&] { return veradine::split(model()->plan(), block, to, SplitStep::Nibble); }, block))
        m_tree->expand(m_tree->currentIndex());
}

bool PlanEditor::confirmDrop(const Prefix &block, bool removing)
{
    std::vector<Block> lost = fieldsLostByJoin(model()->plan(), block);
    if (removing) {
        const BlockFields *own = model()->plan().find(block);
        if (own && hasNotes(*own))
            lost.insert(lost.begin(), Block{block, *own});
    }
    if (lost.empty())
        return true;
    QStringList names;
    for (std::size_t i = 0; i < lost.size() && i < 5; ++i)
        names << qText(blockLabel(lost[i].prefix, &lost[i].fields));
    if (lost.size() > 5)
        names << tr("and %1 more").arg(lost.size() - 5);
    QMessageBox box(QMessageBox::Question,
                    removing ? tr("Remove %1").arg(qText(toString(block))) : tr("Join %1").arg(qText(toString(block))),
                    lost.size() == 1 ? tr("1 block with names or notes would be lost:")
                                     : tr("%1 blocks with names or notes would be lost:").arg(lost.size()),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("PlanDropQuestion"));
    box.setInformativeText(names.join(u'\n'));
    QPushButton *go = box.addButton(removing ? tr("&Remove them") : tr("&Join and drop them"),
                                    QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == go;
}

void PlanEditor::join()
{
    const Prefix block = selectedPrefix();
    if (!model()->plan().contains(block))
        return;
    if (!confirmDrop(block, false))
        return;
    if (run(
            tr("Join %1").arg(qText(toString(block))), [&] { return veradine::join(model()->plan(), block, true); },
            block))
        m_tree->collapse(m_tree->currentIndex());
}

void PlanEditor::removeBlock()
{
    const Prefix block = selectedPrefix();
    if (!model()->plan().contains(block))
        return;
    if (!confirmDrop(block, true))
        return;
    const std::optional<Prefix> parent = model()->plan().parentOf(block);
    run(
        tr("Remove %1").arg(qText(toString(block))),
        [&] { return veradine::removeBlock(model()->plan(), block, true); }, parent.value_or(Prefix()));
}

void PlanEditor::vlsm()
{
    const Prefix space = selectedPrefix();
    if (!space.isValid())
        return;
    FormDialog dialog(this, "PlanVlsmDialog", tr("VLSM into %1").arg(qText(toString(space))),
                      tr("One row a subnet: its name and the hosts it needs, under the plan's host rule (%1). "
                         "Paste a list of lines \"name, hosts\" with Ctrl+V or the button.")
                          .arg(QString::fromUtf8(planRuleName(model()->plan().hostRule()))));
    auto *table = described(new QTableWidget(0, 2, &dialog), "PlanVlsmTable", tr("Subnets"),
                            tr("The subnets to place: a name and a host count a row. Ctrl+V pastes a list."));
    table->setHorizontalHeaderLabels({tr("Name"), tr("Hosts")});
    table->horizontalHeader()->setStretchLastSection(true);
    const auto addRows = [table](const QList<QPair<QString, QString>> &rows) {
        // An empty last row is filled first.
        int row = table->rowCount();
        if (row > 0 && (!table->item(row - 1, 0) || table->item(row - 1, 0)->text().isEmpty())
            && (!table->item(row - 1, 1) || table->item(row - 1, 1)->text().isEmpty()))
            --row;
        for (const auto &[name, hosts] : rows) {
            if (row >= table->rowCount())
                table->insertRow(row);
            table->setItem(row, 0, new QTableWidgetItem(name));
            table->setItem(row, 1, new QTableWidgetItem(hosts));
            ++row;
        }
    };
    addRows({{QString(), QString()}});
    auto *add = described(new QPushButton(tr("&Add row"), &dialog), "PlanVlsmAddRow", tr("Add row"),
                          tr("Adds an empty row."));
    auto *remove = described(new QPushButton(tr("Re&move row"), &dialog), "PlanVlsmRemoveRow", tr("Remove row"),
                             tr("Removes the selected row."));
    auto *paste = described(new QPushButton(tr("&Paste list"), &dialog), "PlanVlsmPaste", tr("Paste list"),
                            tr("Adds the rows of the list on the clipboard: \"name, hosts\" a line."));
    for (QPushButton *push : {add, remove, paste})
        push->setAutoDefault(false);
    connect(add, &QPushButton::clicked, table, [table] { table->insertRow(table->rowCount()); });
    connect(remove, &QPushButton::clicked, table, [table] {
        if (table->currentRow() >= 0)
            table->removeRow(table->currentRow());
    });
    connect(paste, &QPushButton::clicked, table,
            [addRows] { addRows(parseRequestList(QApplication::clipboard()->text())); });
    auto *pasteKey = new QAction(table);
    pasteKey->setShortcut(QKeySequence::Paste);
    pasteKey->setShortcutContext(Qt::WidgetShortcut);
    connect(pasteKey, &QAction::triggered, table,
            [addRows] { addRows(parseRequestList(QApplication::clipboard()->text())); });
    table->addAction(pasteKey);
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addWidget(paste);
    rowButtons->addStretch(1);
    dialog.addWidget(table);
    auto *holder = new QWidget(&dialog);
    holder->setLayout(rowButtons);
    dialog.addWidget(holder);
    dialog.resize(420, 320);
    table->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<HostRequest> requests;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString name = table->item(row, 0) ? table->item(row, 0)->text().trimmed() : QString();
        const QString hosts = table->item(row, 1) ? table->item(row, 1)->text().trimmed() : QString();
        if (name.isEmpty() && hosts.isEmpty())
            continue;
        const std::optional<Uint128> count = readHosts(hosts);
        if (!count) {
            showError(tr("row %1: \"%2\" is not a host count").arg(row + 1).arg(hosts));
            return;
        }
        requests.push_back({coreText(name), *count});
    }
    if (requests.empty()) {
        showError(tr("no subnets were asked for"));
        return;
    }
    run(
        tr("VLSM into %1").arg(qText(toString(space))),
        [&]() -> Result<Change> {
            Result<VlsmChange> placed = veradine::vlsm(model()->plan(), space, requests);
            if (!placed)
                return placed.error();
            return std::move(placed.value().change);
        },
        space);
    m_tree->expand(m_tree->currentIndex());
}

void PlanEditor::allocate()
{
    Prefix block = selectedPrefix();
    if (selectedIsFree())
        block = model()->plan().parentOf(block).value_or(Prefix());
    if (!model()->plan().contains(block))
        return;
    FormDialog dialog(
        this, "PlanAllocateDialog", tr("Allocate next free"),
        tr("The lowest free prefix of the length inside %1 becomes a block.").arg(qText(toString(block))));
    QSpinBox *length = dialog.addSpin("PlanAllocateLengthSpin", tr("&Length:"), tr("The prefix length to allocate."),
                                      block.length() + 1, block.bits(), std::min(block.bits(), block.length() + 8));
    length->setPrefix(QStringLiteral("/"));
    QLineEdit *name = dialog.addLine("PlanAllocateNameEdit", tr("&Name:"), tr("The new block's name (may be empty)."));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Result<Prefix> where = nextFree(model()->plan(), block, length->value());
    BlockFields fields;
    fields.name = coreText(name->text().simplified());
    run(
        tr("Allocate a /%1 in %2").arg(length->value()).arg(qText(toString(block))),
        [&] { return veradine::allocate(model()->plan(), block, length->value(), fields); },
        where ? where.value() : Prefix());
}

void PlanEditor::reserveRange()
{
    const Prefix selected = selectedPrefix();
    const QString first = selected.isValid() ? qText(toString(selected.address())) : QString();
    const QString last = selected.isValid() ? qText(toString(lastOf(selected))) : QString();
    FormDialog dialog(this, "PlanReserveDialog", tr("Reserve a range"),
                      tr("The range becomes the fewest blocks marked reserved, with the reason as their description."));
    QLineEdit *from = dialog.addLine("PlanReserveFirstEdit", tr("&First address:"),
                                     tr("The first address of the range."), first);
    QLineEdit *to = dialog.addLine("PlanReserveLastEdit", tr("&Last address:"), tr("The last address of the range."),
                                   last);
    QLineEdit *reason = dialog.addLine("PlanReserveReasonEdit", tr("&Reason:"), tr("Why the range is reserved."),
                                       tr("excluded"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Result<Address> a = parseAddress(coreText(from->text().trimmed()));
    const Result<Address> b = parseAddress(coreText(to->text().trimmed()));
    if (!a || !b) {
        showError(errorText(!a ? a.error() : b.error()));
        return;
    }
    const std::string why = coreText(reason->text().simplified());
    run(
        tr("Reserve %1 – %2").arg(from->text().trimmed(), to->text().trimmed()),
        [&] { return veradine::reserveRange(model()->plan(), a.value(), b.value(), why); },
        Prefix(a.value(), a.value().bits()));
}

void PlanEditor::addRoot()
{
    FormDialog dialog(this, "PlanAddRootDialog", tr("Add a root"),
                      tr("A network of either family, as address/length."));
    QLineEdit *prefix = dialog.addLine("PlanAddRootPrefixEdit", tr("&Network:"),
                                       tr("The network, as 10.0.0.0/8 or 2001:db8::/32."));
    QLineEdit *name = dialog.addLine("PlanAddRootNameEdit", tr("&Name:"), tr("The network's name (may be empty)."));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Result<ParsedPrefix> parsed = parsePrefix(coreText(prefix->text()));
    if (!parsed) {
        showError(errorText(parsed.error()));
        return;
    }
    BlockFields fields;
    fields.name = coreText(name->text().simplified());
    fields.status = BlockStatus::Container;
    const Prefix network = blockOf(parsed.value().prefix);
    run(
        tr("Add %1").arg(qText(toString(network))), [&] { return addBlock(model()->plan(), network, fields); },
        network);
}

void PlanEditor::showAsSplit()
{
    const Prefix block = selectedPrefix();
    if (!block.isValid())
        return;
    const BlockFields *fields = model()->plan().find(block);
    const int length = fields && fields->splitLength != 0 ? fields->splitLength : defaultSplitLength(block);
    emit showSplitRequested(block, length);
}

void PlanEditor::editSettings()
{
    const PlanSettings &current = model()->plan().settings();
    FormDialog dialog(this, "PlanSettingsDialog", tr("Plan name and description"), QString());
    QLineEdit *name = dialog.addLine("PlanNameEdit", tr("&Name:"), tr("The plan's name."), qText(current.name));
    QLineEdit *description = dialog.addLine("PlanDescriptionEdit", tr("&Description:"), tr("What the plan is for."),
                                            qText(current.description));
    if (dialog.exec() != QDialog::Accepted)
        return;
    PlanSettings settings = current;
    settings.name = coreText(name->text().simplified());
    settings.description = coreText(description->text().trimmed());
    run(tr("Name the plan"), [&] { return setSettings(model()->plan(), settings); });
}

void PlanEditor::hostRuleChosen(int index)
{
    PlanSettings settings = model()->plan().settings();
    settings.hostRule = static_cast<PlanRule>(m_rule->itemData(index).toInt());
    run(tr("Host rule %1").arg(m_rule->itemText(index)), [&] { return setSettings(model()->plan(), settings); });
}

// ---- Files ----

bool PlanEditor::maybeSave()
{
    if (!m_document->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Unsaved changes"),
                    tr("The plan %1 has changes that are not saved.").arg(m_document->displayName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("PlanSaveQuestion"));
    box.setInformativeText(tr("Save them before going on?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool PlanEditor::openFile(const QString &path)
{
    if (!maybeSave())
        return false;
    const std::optional<Error> failed = m_document->open(path, this);
    if (failed) {
        if (failed->code != ErrorCode::Cancelled) {
            QMessageBox box(QMessageBox::Warning, tr("Cannot open the plan"),
                            tr("%1 cannot be opened.").arg(QFileInfo(path).fileName()), QMessageBox::Ok, this);
            box.setObjectName(QStringLiteral("PlanOpenError"));
            box.setInformativeText(PlanDocument::describe(*failed));
            box.exec();
        }
        showError(PlanDocument::describe(*failed));
        return false;
    }
    showDone(QString());
    return true;
}

bool PlanEditor::save()
{
    if (m_document->filePath().isEmpty())
        return saveAs();
    const std::optional<Error> failed = m_document->saveAs(m_document->filePath(), this);
    if (failed) {
        showError(PlanDocument::describe(*failed));
        return false;
    }
    showDone(QString());
    return true;
}

bool PlanEditor::saveAs()
{
    const QString folder = QSettings().value(QStringLiteral("plans/lastFolder")).toString();
    QString path = QFileDialog::getSaveFileName(this, tr("Save the plan"),
                                                m_document->filePath().isEmpty() ? folder : m_document->filePath(),
                                                tr("Veradine plans (*.veradine);;All files (*)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".veradine");
    const std::optional<Error> failed = m_document->saveAs(path, this);
    if (failed) {
        showError(PlanDocument::describe(*failed));
        return false;
    }
    showDone(QString());
    return true;
}

void PlanEditor::newPlan()
{
    if (maybeSave())
        m_document->newPlan();
}

void PlanEditor::openWithDialog()
{
    const QString folder = QSettings().value(QStringLiteral("plans/lastFolder")).toString();
    const QString path = QFileDialog::getOpenFileName(this, tr("Open a plan"), folder,
                                                      tr("Veradine plans (*.veradine);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

void PlanEditor::saveAction()
{
    save();
}

void PlanEditor::saveAsAction()
{
    saveAs();
}

void PlanEditor::fillRecentMenu()
{
    m_recent->clear();
    const QStringList files = PlanDocument::recentFiles();
    for (const QString &file : files) {
        QAction *entry = m_recent->addAction(QFileInfo(file).fileName(), this, [this, file] { openFile(file); });
        entry->setToolTip(file);
    }
    if (files.isEmpty())
        m_recent->addAction(tr("(none)"))->setEnabled(false);
}

// ---- Import and check, export, share and print ----

void PlanEditor::importTable()
{
    const QString folder = QSettings().value(QStringLiteral("plans/lastFolder")).toString();
    const QString path = QFileDialog::getOpenFileName(this, tr("Import and check a table"), folder,
                                                      tr("Tables (*.csv *.txt *.list);;All files (*)"));
    if (!path.isEmpty())
        importFile(path);
}

bool PlanEditor::importFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showError(tr("cannot read %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Read and checked in the worker (the plan changes no more than the window takes input meanwhile).
    std::optional<Result<ImportedTable>> read;
    std::optional<Result<std::vector<Finding>>> checked;
    const Plan &plan = model()->plan();
    runWithProgress(this, tr("Reading and checking %1 …").arg(QFileInfo(path).fileName()),
                    [&](const Progress &progress) {
                        read.emplace(readTable(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                               TableFormat::Auto, progress));
                        if (read->ok())
                            checked.emplace(checkTable(plan, read->value(), progress));
                    });
    if (!read->ok()) {
        showError(QFileInfo(path).fileName() + QStringLiteral(": ") + PlanDocument::describe(read->error()));
        return false;
    }
    const ImportedTable &table = read->value();
    const Result<std::vector<Finding>> &findings = *checked;
    if (!findings) {
        showError(PlanDocument::describe(findings.error()));
        return false;
    }
    showDone(QString());

    FormDialog dialog(this, "PlanImportDialog", tr("Import and check %1").arg(QFileInfo(path).fileName()),
                      tr("%1 prefixes read (%2). What the check found: choose a row to select the block "
                         "it concerns.")
                          .arg(table.blocks.size())
                          .arg(QString::fromLatin1(tableFormatKey(table.format))));
    auto *list = described(new QListWidget(&dialog), "PlanImportFindings", tr("Findings"),
                           tr("Overlaps, duplicates, prefixes outside every root and the free space left. Each row "
                              "selects the block it concerns in the plan."));
    for (const Finding &finding : findings.value()) {
        QString text = errorText(finding.what);
        if (finding.line > 0)
            text = tr("Line %1: %2").arg(finding.line).arg(text);
        auto *row = new QListWidgetItem(text, list);
        // The plan's own block the row is about, or the one that holds the prefix.
        Prefix concerned = finding.otherLine == 0 && finding.other.isValid() && finding.kind != FindingKind::Free
            ? finding.other
            : finding.block;
        if (!model()->plan().contains(concerned))
            concerned = model()->plan().deepestHolding(concerned).value_or(concerned);
        row->setData(Qt::UserRole, qText(toString(concerned)));
    }
    if (findings.value().empty())
        new QListWidgetItem(tr("Nothing to report: no overlap, no duplicate, nothing outside the plan."), list);
    connect(list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (!item)
            return;
        const Result<ParsedPrefix> concerned = parsePrefix(coreText(item->data(Qt::UserRole).toString()));
        if (concerned)
            select(concerned.value().prefix);
    });
    dialog.addWidget(list);
    auto *active = described(new QPushButton(tr("Merge as &active"), &dialog), "PlanImportMergeActive",
                             tr("Merge as active"), tr("Adds the imported prefixes that fit to the plan as active."));
    auto *reserved = described(new QPushButton(tr("Merge as &reserved"), &dialog), "PlanImportMergeReserved",
                               tr("Merge as reserved"),
                               tr("Adds the imported prefixes that fit to the plan as reserved."));
    auto *merges = new QWidget(&dialog);
    auto *row = new QHBoxLayout(merges);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(active);
    row->addWidget(reserved);
    row->addStretch(1);
    dialog.addWidget(merges);
    BlockStatus as = BlockStatus::Active;
    bool merge = false;
    for (auto [button, status] : {std::pair{active, BlockStatus::Active}, {reserved, BlockStatus::Reserved}}) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, &dialog, [&dialog, &as, &merge, status = status] {
            as = status;
            merge = true;
            dialog.accept();
        });
    }
    dialog.resize(560, 360);
    list->setFocus();
    dialog.exec();
    if (!merge)
        return true;
    return run(tr("Merge %1").arg(QFileInfo(path).fileName()), [&] { return mergeTable(model()->plan(), table, as); });
}

void PlanEditor::exportPlan()
{
    const QList<std::pair<ExportFormat, QString>> formats = {
        {ExportFormat::NetBox, tr("NetBox prefixes (*.csv)")}, {ExportFormat::PhpIpam, tr("phpIPAM subnets (*.csv)")},
        {ExportFormat::Csv, tr("Plan CSV (*.csv)")},           {ExportFormat::Json, tr("JSON (*.json)")},
        {ExportFormat::Markdown, tr("Markdown (*.md)")},       {ExportFormat::Html, tr("HTML (*.html)")},
    };
    QStringList filters;
    for (const auto &format : formats)
        filters << format.second;
    QString chosen;
    const QString folder = QSettings().value(QStringLiteral("plans/lastFolder")).toString();
    QString path = QFileDialog::getSaveFileName(this, tr("Export the plan"), folder, filters.join(QStringLiteral(";;")),
                                                &chosen);
    if (path.isEmpty())
        return;
    ExportFormat format = ExportFormat::Csv;
    for (const auto &[key, filter] : formats)
        if (filter == chosen)
            format = key;
    if (QFileInfo(path).suffix().isEmpty())
        path += QString::fromLatin1(exportFormatSuffix(format));
    exportTo(path, format);
}

bool PlanEditor::exportTo(const QString &path, ExportFormat format)
{
    QString error;
    const bool written = runExport(
        this, path, tr("Exporting %1 …").arg(QFileInfo(path).fileName()),
        [plan = model()->plan(), format](OutputBuffer &out, const Progress &progress) {
            writePlanExport(plan, format, out, progress);
        },
        &error);
    if (!written) {
        if (!error.isEmpty())
            showError(error);
        return false;
    }
    showDone(QString());
    return true;
}

void PlanEditor::copyShareCode()
{
    const QString code = qText(planShareCode(model()->plan()));
    QApplication::clipboard()->setText(code);
    m_lastError.clear();
    updateStatus();
    m_status->setText(tr("The share code (%1 characters) is on the clipboard.").arg(code.size()) + u' '
                      + m_status->text());
}

void PlanEditor::openShareCode()
{
    FormDialog dialog(this, "PlanShareCodeDialog", tr("Open a share code"),
                      tr("Paste a share code, or a link with #plan= and the code."));
    QLineEdit *code = dialog.addLine("PlanShareCodeEdit", tr("&Code:"), tr("The share code or the link."),
                                     QApplication::clipboard()->text().trimmed());
    code->setMaxLength(std::numeric_limits<int>::max());
    if (dialog.exec() == QDialog::Accepted)
        openShareCodeText(code->text());
}

bool PlanEditor::openShareCodeText(const QString &text)
{
    Result<Plan> plan = planFromShareCode(coreText(text));
    if (!plan) {
        showError(PlanDocument::describe(plan.error()));
        return false;
    }
    if (!maybeSave())
        return false;
    m_document->replacePlan(std::move(plan.value()), QString(), true);
    showDone(QString());
    return true;
}

QString PlanEditor::printTitle() const
{
    const std::string &name = model()->plan().settings().name;
    return name.empty() ? m_document->displayName() : qText(name);
}

void PlanEditor::printPlan()
{
    const QString error = ::printPlan(this, model()->plan(), printTitle(), false);
    if (!error.isEmpty())
        showError(error);
}

void PlanEditor::printPreview()
{
    const QString error = ::printPlan(this, model()->plan(), printTitle(), true);
    if (!error.isEmpty())
        showError(error);
}

void PlanEditor::writePdf()
{
    const QString folder = QSettings().value(QStringLiteral("plans/lastFolder")).toString();
    QString path = QFileDialog::getSaveFileName(this, tr("Save the plan as PDF"), folder, tr("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // Letter where the locale measures in inches, A4 elsewhere.
    const QPageSize size(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                    : QPageSize::A4);
    // In the worker, with a progress dialog and Cancel: a long plan takes many pages (10,000 blocks
    // about a second). The window takes no input meanwhile, so the plan stays as it is.
    QString error;
    const Plan &plan = model()->plan();
    const QString title = printTitle();
    runWithProgress(this, tr("Writing %1 …").arg(QFileInfo(path).fileName()),
                    [&](const Progress &progress) { error = writePlanPdf(path, plan, title, size, progress); });
    if (!error.isEmpty())
        showError(error);
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_plan_editor.cpp"
