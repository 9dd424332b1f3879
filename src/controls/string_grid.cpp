// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "string_grid.h"

#include "plain_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>

#include <cstring>
#include <map>

namespace {

constexpr int DefaultColumnWidth = 64;
constexpr int DefaultRowHeight = 24;
// The flat store grows to at most this many cells; cells written farther out are kept one by one.
constexpr qint64 MaxFlatCells = qint64{1} << 20;

// Draws a cell's text 2 pixels in from the cell's left and top edges, clipped to the cell. The
// painter's pen and font are the text's.
void drawCellText(QPainter *painter, const QRect &cell, const QString &text)
{
    if (text.isEmpty() || cell.width() <= 2 || cell.height() <= 2)
        return;
    painter->save();
    painter->setClipRect(cell, Qt::IntersectClip);
    painter->drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                      text);
    painter->restore();
}

// Puts the text into a stored cell. A cell that owns a buffer large enough takes the characters
// into it, so rewriting a grid of cells allocates nothing; any other cell shares the text.
void store(QString &stored, const QString &text)
{
    if (stored.isDetached() && stored.capacity() >= text.size() && stored.capacity() > 0) {
        if (stored.size() != text.size())
            stored.resize(text.size());
        if (!text.isEmpty())
            std::memcpy(static_cast<void *>(stored.data()), text.constData(),
                        static_cast<std::size_t>(text.size()) * sizeof(QChar));
    } else {
        stored = text;
    }
}

QColor gridLineColor(const QWidget *grid)
{
    QStyleOption option;
    option.initFrom(grid);
    return QColor::fromRgba(static_cast<QRgb>(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid)));
}

// Draws the cells of the grid's body: the item view's background and selection, then the text.
class StringGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget *view = cell.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, view);

        const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (cell.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        const bool selected = cell.state & QStyle::State_Selected;
        painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(cell.font);
        drawCellText(painter, cell.rect, cell.text);

        if (cell.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Marked when the focus came by the keyboard; a click marks the cell by its selection.
            focus.QStyleOption::operator=(cell);
            focus.backgroundColor = cell.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
    }
};

} // namespace

// The header above the scrolling rows: it shows the grid's fixed row, cell by cell in the columns'
// widths, drawn as the grid draws a fixed cell (button face, grid lines, text 2 pixels in). It
// takes no clicks, sorts nothing and resizes nothing.
class StringGridHeader : public QHeaderView
{
public:
    explicit StringGridHeader(StringGrid *grid)
        : QHeaderView(Qt::Horizontal, grid)
        , m_grid(grid)
    {
        setSectionsClickable(false);
        setSectionsMovable(false);
        setHighlightSections(false);
        setSortIndicatorShown(false);
        setMinimumSectionSize(0);
        setDefaultSectionSize(DefaultColumnWidth);
        setSectionResizeMode(QHeaderView::Fixed);
        setFocusPolicy(Qt::NoFocus);
    }

    // As high as a row of the grid.
    QSize sizeHint() const override { return {length(), m_grid->verticalHeader()->defaultSectionSize()}; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), palette().base());
        for (int section = 0; section < count(); ++section) {
            if (isSectionHidden(section))
                continue;
            const QRect rect(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
            if (rect.intersects(event->rect()))
                paintSection(&painter, rect, section);
        }
    }

    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!model())
            return;
        // The last column and row of pixels are the grid lines, as in the body.
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        painter->fillRect(cell, model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole).value<QBrush>());
        painter->setPen(gridLineColor(m_grid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->setPen(palette().color(QPalette::Text));
        painter->setFont(m_grid->font());
        drawCellText(painter, cell, model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        m_grid->showContextMenu(event->globalPos());
        event->accept();
    }

private:
    StringGrid *m_grid;
};

StringGridModel::StringGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void StringGridModel::setColCount(int count)
{
    count = qMax(1, count);
    if (count == m_colCount)
        return;
    if (count > m_colCount) {
        beginInsertColumns({}, m_colCount, count - 1);
        m_colCount = count;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, m_colCount - 1);
        m_colCount = count;
        endRemoveColumns();
    }
    if (m_fixedCols >= count) {
        m_fixedCols = count - 1;
        emit dataChanged(index(0, 0), index(m_rowCount - 1, 0));
        emit fixedChanged();
    }
}

void StringGridModel::setRowCount(int count)
{
    count = qMax(1, count);
    if (count == m_rowCount)
        return;
    if (count > m_rowCount) {
        beginInsertRows({}, m_rowCount, count - 1);
        m_rowCount = count;
        endInsertRows();
    } else {
        beginRemoveRows({}, count, m_rowCount - 1);
        m_rowCount = count;
        endRemoveRows();
    }
    if (m_fixedRows >= count) {
        m_fixedRows = count - 1;
        emit dataChanged(index(0, 0), index(0, m_colCount - 1));
        emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
        emit fixedChanged();
    }
}

QString StringGridModel::cell(int col, int row) const
{
    if (col < 0 || row < 0)
        return {};
    if (inFlat(col, row))
        return flatCell(col, row);
    return m_farCells.value(key(col, row));
}

void StringGridModel::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0)
        return;
    if (inFlat(col, row)) {
        QString &stored = flatCell(col, row);
        if (stored == text)
            return;
        store(stored, text);
    } else if (text.isEmpty()) {
        if (m_farCells.remove(key(col, row)) == 0)
            return;
    } else if (growFlat(col, row)) {
        flatCell(col, row) = text;
    } else {
        QString &stored = m_farCells[key(col, row)];
        if (stored == text)
            return;
        stored = text;
    }
    announce(col, row);
}

bool StringGridModel::growFlat(int col, int row)
{
    const qint64 wantedStride = qMax<qint64>(m_stride, qint64{col} + 1);
    const qint64 wantedRows = qMax<qint64>(m_storedRows, qint64{row} + 1);
    if (wantedStride * wantedRows > MaxFlatCells)
        return false;
    const auto stride = static_cast<int>(wantedStride);
    const auto storedRows = static_cast<int>(wantedRows);
    if (stride == m_stride) {
        m_cells.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(storedRows));
    } else {
        std::vector<QString> cells(static_cast<std::size_t>(stride) * static_cast<std::size_t>(storedRows));
        for (int r = 0; r < m_storedRows; ++r) {
            for (int c = 0; c < m_stride; ++c)
                cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(c)] =
                    std::move(flatCell(c, r));
        }
        m_cells = std::move(cells);
        m_stride = stride;
    }
    m_storedRows = storedRows;
    return true;
}

void StringGridModel::announceCell(int col, int row)
{
    if (col >= m_colCount || row >= m_rowCount)
        return; // unseen until the grid grows, which announces the new rows and columns
    if (m_batchDepth > 0) {
        if (m_heldBottom < 0) {
            m_heldTop = m_heldBottom = row;
            m_heldLeft = m_heldRight = col;
        } else {
            m_heldTop = qMin(m_heldTop, row);
            m_heldBottom = qMax(m_heldBottom, row);
            m_heldLeft = qMin(m_heldLeft, col);
            m_heldRight = qMax(m_heldRight, col);
        }
        return;
    }
    const QModelIndex changed = index(row, col);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    if (row < m_fixedRows)
        emit headerDataChanged(Qt::Horizontal, col, col);
}

void StringGridModel::announceHeld()
{
    // The counts may have shrunk since the cells were written.
    const int bottom = qMin(m_heldBottom, m_rowCount - 1);
    const int right = qMin(m_heldRight, m_colCount - 1);
    if (m_heldTop <= bottom && m_heldLeft <= right) {
        emit dataChanged(index(m_heldTop, m_heldLeft), index(bottom, right), {Qt::DisplayRole});
        if (m_heldTop < m_fixedRows)
            emit headerDataChanged(Qt::Horizontal, m_heldLeft, right);
    }
    m_heldBottom = m_heldRight = -1;
}

StringGridModel::Batch::Batch(StringGrid &grid)
    : m_model(*static_cast<StringGridModel *>(grid.model()))
{
    ++m_model.m_batchDepth;
}

StringGridModel::Batch::~Batch()
{
    if (--m_model.m_batchDepth == 0 && m_model.m_heldBottom >= 0)
        m_model.announceHeld();
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const bool fixed = index.row() < m_fixedRows || index.column() < m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cell(index.column(), index.row());
    case Qt::BackgroundRole:
        if (fixed)
            return QApplication::palette().button();
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The horizontal header shows the fixed row.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (m_fixedRows == 0 || section < 0 || section >= m_colCount)
        return {};
    return data(index(0, section), role);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.row() < m_fixedRows || index.column() < m_fixedCols)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

StringGrid::StringGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new StringGridModel(this))
{
    setHorizontalHeader(new StringGridHeader(this));
    setModel(m_model);
    setItemDelegate(new StringGridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab and Shift+Tab move to the next control, not the next cell
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    connect(m_model, &StringGridModel::fixedChanged, this, &StringGrid::followFixedRows);
    followFixedRows();
}

void StringGrid::followFixedRows()
{
    // While row 0 is fixed it stands in the header, out of the scrolling rows; once it turns
    // ordinary it scrolls with the others.
    const bool fixed = m_model->fixedRows() > 0;
    setRowHidden(0, fixed);
    horizontalHeader()->setVisible(fixed);
}

QString StringGrid::selectedText(bool withHeaders, bool plain) const
{
    // (row, column) in order, so the lines come top to bottom and the cells left to right.
    std::map<int, std::map<int, QString>> rows;
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList{};
    int firstCol = m_model->cols();
    int lastCol = -1;
    for (const QModelIndex &index : selected) {
        const QString text = cell(index.column(), index.row());
        rows[index.row()][index.column()] = plain ? plainCopyText(text) : text;
        firstCol = qMin(firstCol, index.column());
        lastCol = qMax(lastCol, index.column());
    }
    QStringList lines;
    if (withHeaders && !rows.empty() && fixedRows() > 0) {
        QStringList headers;
        for (int col = firstCol; col <= lastCol; ++col)
            headers << (plain ? plainCopyText(cell(col, 0)) : cell(col, 0));
        lines << headers.join(u'\t');
    }
    for (const auto &[row, cells] : rows) {
        QStringList texts;
        for (int col = firstCol; col <= lastCol; ++col) {
            const auto it = cells.find(col);
            texts << (it == cells.end() ? QString() : it->second);
        }
        lines << texts.join(u'\t');
    }
    return lines.join(u'\n');
}

void StringGrid::copySelection(bool withHeaders, bool plain) const
{
    const QString text = selectedText(withHeaders, plain);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->globalPos());
    event->accept();
}

void StringGrid::showContextMenu(const QPoint &globalPos)
{
    const bool anySelected = selectionModel() && selectionModel()->hasSelection();
    QMenu menu(this);
    QAction *copy = menu.addAction(tr("Copy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(anySelected);
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    // Headers exist only while the grid has a fixed row.
    QAction *copyWithHeaders = menu.addAction(tr("Copy with Headers"));
    copyWithHeaders->setEnabled(anySelected && fixedRows() > 0);
    connect(copyWithHeaders, &QAction::triggered, this, [this] { copySelection(true); });
    QAction *copyPlain = menu.addAction(tr("Copy Plain"));
    copyPlain->setEnabled(anySelected);
    connect(copyPlain, &QAction::triggered, this, [this] { copySelection(false, true); });
    QAction *copyPlainWithHeaders = menu.addAction(tr("Copy Plain with Headers"));
    copyPlainWithHeaders->setEnabled(anySelected && fixedRows() > 0);
    connect(copyPlainWithHeaders, &QAction::triggered, this, [this] { copySelection(true, true); });
    menu.addSeparator();
    QAction *selectAllCells = menu.addAction(tr("Select All"));
    selectAllCells->setShortcut(QKeySequence::SelectAll);
    connect(selectAllCells, &QAction::triggered, this, &StringGrid::selectAll);
    menu.exec(globalPos);
}
