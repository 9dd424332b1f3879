// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_model.h"

#include "core_edge.h"

#include "classless.h"
#include "core_text.h"

#include <QCoreApplication>

#include <algorithm>

using namespace veradine;

namespace {

// 2^128, the number of the last subnet of ::/0 into /128, one past what a Uint128 holds.
constexpr const char *TwoTo128 = "340282366920938463463374607431768211456";

// The number of the plan row index, from 1, in decimal.
std::string numberText(Uint128 index)
{
    return index == ~Uint128(0) ? std::string(TwoTo128) : decimalText(index + 1);
}

} // namespace

PlanModel::PlanModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int PlanModel::shownFor(Uint128 rows) const
{
    return rows < Uint128(m_pageRows) ? static_cast<int>(rows) : m_pageRows;
}

void PlanModel::resetTo(std::optional<Split> split, VlsmPlan plan)
{
    beginResetModel();
    m_split = std::move(split);
    m_plan = std::move(plan);
    // Given back, not only cleared: a long VLSM plan's rows must not outlive it.
    std::vector<PlanRow>().swap(m_rows);
    if (!m_split && !m_plan.subnets.empty())
        m_rows = veradine::planRows(m_plan);
    m_first = 0;
    m_shown = shownFor(planRows());
    endResetModel();
}

void PlanModel::clear()
{
    if (isEmpty() && m_shown == 0)
        return;
    resetTo(std::nullopt, VlsmPlan{});
}

void PlanModel::setSplit(const Split &split)
{
    resetTo(split, VlsmPlan{});
}

void PlanModel::setPlan(VlsmPlan plan)
{
    resetTo(std::nullopt, std::move(plan));
}

void PlanModel::setHostRule(HostRule rule)
{
    if (rule == m_rule)
        return;
    m_rule = rule;
    if (m_shown > 0)
        emit dataChanged(index(0, 0), index(m_shown - 1, ColumnCount - 1), {Qt::DisplayRole});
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

void PlanModel::setPageRows(int rows)
{
    rows = std::max(rows, 1);
    if (rows == m_pageRows)
        return;
    m_pageRows = rows;
    const int shown = shownFor(planRows());
    if (shown > m_shown) {
        // Rows added at the end; at the plan's end the window starts earlier instead.
        beginInsertRows({}, m_shown, shown - 1);
        m_shown = shown;
        endInsertRows();
        if (!isEmpty() && m_first > lastFirstShown())
            setFirstShown(lastFirstShown());
    } else if (shown < m_shown) {
        beginRemoveRows({}, shown, m_shown - 1);
        m_shown = shown;
        endRemoveRows();
    }
}

Uint128 PlanModel::lastFirstShown() const
{
    if (isEmpty())
        return 0;
    return lastPlanIndex() - static_cast<Uint128>(m_shown - 1);
}

void PlanModel::setFirstShown(Uint128 first)
{
    first = std::min(first, lastFirstShown());
    if (first == m_first)
        return;
    m_first = first;
    if (m_shown > 0) {
        emit dataChanged(index(0, 0), index(m_shown - 1, ColumnCount - 1), {Qt::DisplayRole});
        emit headerDataChanged(Qt::Vertical, 0, m_shown - 1);
    }
    emit windowMoved();
}

int PlanModel::showSubnet(Uint128 index)
{
    if (isEmpty() || index > lastPlanIndex())
        return -1;
    if (index < m_first || index - m_first >= Uint128(m_shown))
        setFirstShown(index); // at the top of the window, or as near as the plan's end allows
    return static_cast<int>(index - m_first);
}

std::optional<Uint128> PlanModel::rowHolding(const Address &address) const
{
    if (m_split)
        return m_split->indexOf(address);
    // The rows tile the network in address order: the last one starting at or before the address.
    const auto after = std::upper_bound(
        m_rows.begin(), m_rows.end(), address,
        [](const Address &a, const PlanRow &row) { return a < networkPrefix(row.subnet).address(); });
    if (after == m_rows.begin())
        return std::nullopt;
    const auto holding = std::prev(after);
    if (!veradine::contains(holding->subnet, address))
        return std::nullopt;
    return static_cast<Uint128>(holding - m_rows.begin());
}

QString PlanModel::subnetNumber(Uint128 index)
{
    return qText(numberText(index));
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
    // A split's subnets are numbered from 1: the core's number of the last of 2^128 wraps to 0.
    if (column == Name && m_split && row.kind == PlanRowKind::Subnet && row.number == 0)
        return qText(groupedText(TwoTo128));
    return qText(planCellText(row, static_cast<PlanColumn>(column), m_rule));
}

QVariant PlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown || index.column() >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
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
        return section >= 0 && section < m_shown ? subnetNumber(m_first + static_cast<Uint128>(section)) : QVariant();
    // The core's column labels, through the translation the core's own words take.
    if (section < 0 || section >= ColumnCount)
        return {};
    return QCoreApplication::translate("veradine", PlanColumnLabels[static_cast<std::size_t>(section)]);
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_plan_model.cpp"
