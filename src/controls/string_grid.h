// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>

#include <vector>

class StringGrid;

// The cells of a string grid: texts addressed by (column, row), stored apart from the counts, so a
// cell beyond the current size stays stored and shows again when the grid grows. The model holds
// cell (column c, row r) at index(r, c); row 0 stays a model row while it is the fixed header row
// (the grid shows it in its header then), so row numbers mean the same to every caller.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StringGridModel(QObject *parent = nullptr);

    int cols() const { return m_colCount; }
    int rows() const { return m_rowCount; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }

    // A count below 1 becomes 1; fixed rows (columns) are lowered below the new count.
    void setColCount(int count);
    void setRowCount(int count);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Holds back the announcements of changed cells while it lives: the cells written meanwhile
    // are announced once, as one changed range, when the outermost batch ends. Each write still
    // keeps every rule of the grid; only the announcing waits.
    class Batch
    {
    public:
        explicit Batch(StringGrid &grid);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        StringGridModel &m_model;
    };

signals:
    // The number of fixed rows or columns changed.
    void fixedChanged();

private:
    bool inFlat(int col, int row) const { return col < m_stride && row < m_storedRows; }
    QString &flatCell(int col, int row)
    {
        return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_stride)
                       + static_cast<std::size_t>(col)];
    }
    const QString &flatCell(int col, int row) const
    {
        return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_stride)
                       + static_cast<std::size_t>(col)];
    }
    // Makes room in the flat store for (col, row), unless that would take it past its limit.
    bool growFlat(int col, int row);
    void announce(int col, int row)
    {
        // Within a batch a cell inside the range already held back needs nothing more.
        if (m_batchDepth > 0 && row >= m_heldTop && row <= m_heldBottom && col >= m_heldLeft && col <= m_heldRight)
            return;
        announceCell(col, row);
    }
    void announceCell(int col, int row);
    void announceHeld();
    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }

    // Cells row after row, m_stride to a row, for the first m_storedRows rows: the store grows to
    // take any cell written with a text and never shrinks. A cell so far out that the flat store
    // would pass its limit lives in m_farCells instead; as the store only grows, it never comes to
    // cover such a cell later.
    std::vector<QString> m_cells;
    int m_stride = 0;
    int m_storedRows = 0;
    QHash<quint64, QString> m_farCells;

    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedRows = 1;
    int m_fixedCols = 0;

    // Announcements held back by batches: their depth and the range of cells written meanwhile.
    int m_batchDepth = 0;
    int m_heldTop = 0, m_heldLeft = 0, m_heldBottom = -1, m_heldRight = -1;
};

// A table of text cells: not editable, selectable (also a range by dragging), scrolling. Columns
// are 64 pixels wide until set, rows 24 high. While the grid has a fixed row, row 0 stands in the
// header above the scrolling rows, so it stays in view. Ctrl+C copies the selected cells as
// tab-separated lines; a right-click offers Copy, Copy with Headers, their plain forms (addresses
// unpadded, figures without separators, see plainCopyText) and Select All.
class StringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);

    using Batch = StringGridModel::Batch;

    int colCount() const { return m_model->cols(); }
    int rowCount() const { return m_model->rows(); }
    void setColCount(int count) { m_model->setColCount(count); }
    void setRowCount(int count) { m_model->setRowCount(count); }
    int fixedRows() const { return m_model->fixedRows(); }
    int fixedCols() const { return m_model->fixedCols(); }

    QString cell(int col, int row) const { return m_model->cell(col, row); }
    void setCell(int col, int row, const QString &text) { m_model->setCell(col, row, text); }

    int colWidth(int col) const { return columnWidth(col); }
    void setColWidth(int col, int width) { setColumnWidth(col, width); }

    // The selected cells as lines of tab-separated texts, one line per row of the selection; with
    // headers, the texts of the fixed row over the selected columns come first. Plain, each cell
    // is copied in its plain form (plainCopyText).
    QString selectedText(bool withHeaders = false, bool plain = false) const;
    void copySelection(bool withHeaders = false, bool plain = false) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class StringGridHeader;
    void showContextMenu(const QPoint &globalPos);
    void followFixedRows();

    StringGridModel *m_model;
};
