// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "string_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>

#include <map>

namespace {

constexpr int DefaultColumnWidth = 64;
constexpr int DefaultRowHeight = 24;

} // namespace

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
    }
}

QString StringGridModel::cell(int col, int row) const
{
    return m_cells.value(key(col, row));
}

void StringGridModel::setCell(int col, int row, const QString &text)
{
    if (col < 0 || row < 0)
        return;
    const quint64 k = key(col, row);
    if (text.isEmpty()) {
        if (m_cells.remove(k) == 0)
            return;
    } else {
        auto it = m_cells.find(k);
        if (it != m_cells.end() && *it == text)
            return;
        m_cells.insert(k, text);
    }
    if (col < m_colCount && row < m_rowCount) {
        const QModelIndex changed = index(row, col);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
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
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
}

QString StringGrid::selectedText() const
{
    // (row, column) in order, so the lines come top to bottom and the cells left to right.
    std::map<int, std::map<int, QString>> rows;
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList{};
    int firstCol = m_model->cols();
    int lastCol = -1;
    for (const QModelIndex &index : selected) {
        rows[index.row()][index.column()] = cell(index.column(), index.row());
        firstCol = qMin(firstCol, index.column());
        lastCol = qMax(lastCol, index.column());
    }
    QStringList lines;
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

void StringGrid::copySelection() const
{
    const QString text = selectedText();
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
