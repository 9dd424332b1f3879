// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "facts.h"
#include "planning.h"

#include <QAbstractTableModel>

#include <optional>
#include <vector>

// The rows of a plan, for the table on the page "Planner": an equal split answered row by row from
// the split's constant-time lookup (nothing is held per row), or a VLSM plan's subnets and free
// blocks in address order. Its columns and cells are the core's plan rows (facts.h), the same the
// command line and the export write: the table shows the texts for people, the export the values.
//
// The model holds as many rows as the table shows at once (pageRows(), which the table sets from
// its height), a window onto the plan starting at plan row firstShown(): a view's header keeps a
// record per row (8 bytes each in Qt's QHeaderView), so a model of every row would cost memory in
// proportion to the plan (128 MB for 16,777,216 rows) and time on every change. Moving the window
// (setFirstShown(), showSubnet()) changes the rows' contents, not their number: no reset. The row
// headers give each row's subnet number, counted from 1.
class PlanModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The core's plan columns (veradine::PlanColumn), in their order.
    enum Column { Name, Subnet, FirstHost, LastHost, Broadcast, Hosts, Requested, Unused, ColumnCount };
    static_assert(ColumnCount == veradine::PlanColumnCount);
    static constexpr int DefaultPageRows = 64; // until a table says how many it shows

    explicit PlanModel(QObject *parent = nullptr);

    void clear();
    void setSplit(const veradine::Split &split);
    void setPlan(veradine::VlsmPlan plan);

    bool isEmpty() const { return planRows() == 0; }
    bool isSplit() const { return m_split.has_value(); }
    // The equal split shown, if it is one; the VLSM plan shown otherwise (empty when none).
    const std::optional<veradine::Split> &split() const { return m_split; }
    const veradine::VlsmPlan &vlsmPlan() const { return m_plan; }
    // Which addresses count as usable hosts in the plan's figures. Changing it rewrites the cells
    // (a VLSM plan is made anew for it by the page, since its subnets may change).
    veradine::HostRule hostRule() const { return m_rule; }
    void setHostRule(veradine::HostRule rule);
    // The rows of the whole plan (2^128 for ::/0 into /128 does not fit: that is lastPlanIndex() + 1).
    veradine::Uint128 lastPlanIndex() const;
    veradine::Uint128 planRows() const; // saturates at the largest Uint128
    QString planRowsText() const; // exact, in decimal

    // How many rows the model holds at most (the rows a table shows whole), from 1.
    int pageRows() const { return m_pageRows; }
    void setPageRows(int rows);
    // The plan index of the first row the model shows; moving it keeps the window inside the plan.
    veradine::Uint128 firstShown() const { return m_first; }
    void setFirstShown(veradine::Uint128 first);
    // The first row of the last window (the plan's end shown at the bottom).
    veradine::Uint128 lastFirstShown() const;
    // Moves the window of shown rows, when needed, so that the plan row index is shown; returns its
    // row in the model, or -1 when the plan has no such row.
    int showSubnet(veradine::Uint128 index);
    // The plan index of the row that holds address; nullopt when no row does (another family, or
    // outside the network).
    std::optional<veradine::Uint128> rowHolding(const veradine::Address &address) const;

    // Row index of the whole plan, as exported. A VLSM row's name points into the model's plan:
    // use the row before the plan changes.
    veradine::PlanRow planRow(veradine::Uint128 index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The number of the plan row index, counted from 1, in decimal digits (2^128 for the last
    // subnet of ::/0 into /128).
    static QString subnetNumber(veradine::Uint128 index);

    // The text of one cell of a plan row, as the table shows it.
    QString cellText(const veradine::PlanRow &row, int column) const;

signals:
    // The window moved (firstShown() changed) without a reset.
    void windowMoved();

private:
    int shownFor(veradine::Uint128 rows) const;
    void resetTo(std::optional<veradine::Split> split, veradine::VlsmPlan plan);

    std::optional<veradine::Split> m_split;
    veradine::VlsmPlan m_plan; // a VLSM plan, which its rows' names point into
    std::vector<veradine::PlanRow> m_rows; // its rows, placed and free, in address order
    veradine::HostRule m_rule = veradine::HostRule::Standard;
    veradine::Uint128 m_first = 0;
    int m_shown = 0;
    int m_pageRows = DefaultPageRows;
};
