// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_model.h"

#include "core_edge.h"

#include "classless.h"
#include "core_text.h"

#include <QCoreApplication>

using namespace veradine;

PlanModel::PlanModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void PlanModel::clear()
{
    if (isEmpty() && m_shown == 0)
        return;
    beginResetModel();
    m_split.reset();
    m_rows.clear();
    m_plan = VlsmPlan{};
    m_first = 0;
    m_shown = 0;
    endResetModel();
}

void PlanModel::setSplit(const Split &split)
{
    beginResetModel();
    m_rows.clear();
    m_plan = VlsmPlan{};
    m_split = split;
    m_first = 0;
    m_shown = split.exponent() >= 24 ? MaxRows : 1 << split.exponent();
    endResetModel();
}

void PlanModel::setPlan(VlsmPlan plan)
{
    beginResetModel();
    m_split.reset();
    m_rows.clear();
    m_plan = std::move(plan);
    m_rows = veradine::planRows(m_plan);
    m_first = 0;
    m_shown = static_cast<int>(qMin<std::size_t>(m_rows.size(), MaxRows));
    endResetModel();
}

Uint128 PlanModel::lastPlanIndex() const
{
    if (m_split)
        return m_split->lastIndex();
    return m_rows.empty() ? 0 : m_rows.size() - 1;
}

Uint128 PlanModel::planRows() const
{
    if (m_split)
        return m_split->exponent() >= 128 ? ~Uint128(0) : Uint128(1) << m_split->exponent();
    return m_rows.size();
}

QString PlanModel::planRowsText() const
{
    return m_split ? qText(m_split->countText()) : QString::number(m_rows.size());
}

int PlanModel::showSubnet(Uint128 index)
{
    if (isEmpty() || index > lastPlanIndex())
        return -1;
    if (index >= m_first && index - m_first < Uint128(m_shown))
        return static_cast<int>(index - m_first);
    // A new window: the one of MaxRows rows that ends with the plan's last row, or starts at index.
    const Uint128 last = lastPlanIndex();
    Uint128 first = index;
    if (last - index < Uint128(MaxRows))
        first = last - (MaxRows - 1);
    beginResetModel();
    m_first = first;
    endResetModel();
    return static_cast<int>(index - m_first);
}

PlanRow PlanModel::planRow(Uint128 index) const
{
    if (m_split)
        return splitRow(*m_split, index);
    return index < m_rows.size() ? m_rows[static_cast<std::size_t>(index)] : PlanRow{};
}

int PlanModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int PlanModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString PlanModel::cellText(const PlanRow &row, int column) const
{
    if (column < 0 || column >= ColumnCount)
        return {};
    return qText(planCellText(row, static_cast<PlanColumn>(column), m_rule));
}

QVariant PlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown || index.column() >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return cellText(planRow(m_first + static_cast<Uint128>(index.row())), index.column());
    if (role == Qt::TextAlignmentRole
        && (index.column() == Hosts || index.column() == Requested || index.column() == Unused))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < m_shown ? qText(decimalText(m_first + static_cast<Uint128>(section) + 1))
                                                 : QVariant();
    // The core's column labels, through the translation the core's own words take.
    if (section < 0 || section >= ColumnCount)
        return {};
    return QCoreApplication::translate("veradine", PlanColumnLabels[static_cast<std::size_t>(section)]);
}
