// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>

// The cells of a string grid: texts addressed by (column, row), stored apart from the counts, so a
// cell beyond the current size stays stored and shows again when the grid grows. The model holds
// cell (column c, row r) at index(r, c); row 0 is an ordinary model row, drawn as the fixed header
// while the grid has a fixed row.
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
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }

    QHash<quint64, QString> m_cells;
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
};

// A table of text cells: not editable, selectable (also a range by dragging), scrolling. Columns
// are 64 pixels wide until set, rows 24 high. Ctrl+C copies the selected cells as tab-separated
// lines.
class StringGrid : public QTableView
{
    Q_OBJECT
public:
    explicit StringGrid(QWidget *parent = nullptr);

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

    // The selected cells as lines of tab-separated texts, one line per row of the selection.
    QString selectedText() const;
    void copySelection() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    StringGridModel *m_model;
};
