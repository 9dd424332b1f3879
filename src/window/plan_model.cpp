// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_model.h"

#include "classless.h"
#include "core_text.h"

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
    m_first = 0;
    m_shown = 0;
    endResetModel();
}

void PlanModel::setSplit(const Split &split)
{
    beginResetModel();
    m_rows.clear();
    m_split = split;
    m_first = 0;
    m_shown = split.exponent() >= 24 ? MaxRows : 1 << split.exponent();
    endResetModel();
}

void PlanModel::setPlan(const VlsmPlan &plan)
{
    beginResetModel();
    m_split.reset();
    m_rows.clear();
    m_rows.reserve(plan.subnets.size() + plan.free.size());
    auto free = plan.free.begin();
    for (const Placement &placement : plan.subnets) {
        for (; free != plan.free.end() && free->address.value() < placement.subnet.address.value(); ++free)
            m_rows.push_back(PlanRow{QString(), *free, std::nullopt, true});
        m_rows.push_back(PlanRow{placement.name, placement.subnet, placement.hosts, false});
    }
    for (; free != plan.free.end(); ++free)
        m_rows.push_back(PlanRow{QString(), *free, std::nullopt, true});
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
    return m_split ? m_split->countText() : QString::number(m_rows.size());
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
        return PlanRow{decimalText(index + 1), m_split->at(index), std::nullopt, false};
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

QString PlanModel::cellText(const PlanRow &row, int column)
{
    const Prefix subnet = networkPrefix(row.subnet);
    switch (column) {
    case Name:
        return row.free ? tr("(free)") : row.name;
    case Subnet:
        return toString(subnet);
    case FirstHost:
        return row.free ? QString() : toString(firstHost(subnet));
    case LastHost:
        return row.free ? QString() : toString(lastHost(subnet));
    case Broadcast: {
        const std::optional<Address> last = broadcast(subnet);
        return row.free || !last ? QString() : toString(*last);
    }
    case Hosts:
        return row.free ? QString() : groupedText(decimalText(hostCount(subnet)));
    case Unused:
        if (row.free)
            return groupedText(addressCountText(subnet));
        if (row.requested) {
            const Uint128 hosts = hostCount(subnet);
            return groupedText(decimalText(*row.requested <= hosts ? hosts - *row.requested : 0));
        }
        return QString();
    default:
        return QString();
    }
}

QVariant PlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown || index.column() >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return cellText(planRow(m_first + static_cast<Uint128>(index.row())), index.column());
    if (role == Qt::TextAlignmentRole && (index.column() == Hosts || index.column() == Unused))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant PlanModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < m_shown ? decimalText(m_first + static_cast<Uint128>(section) + 1)
                                                 : QVariant();
    switch (section) {
    case Name:
        return tr("Name");
    case Subnet:
        return tr("Subnet");
    case FirstHost:
        return tr("First host");
    case LastHost:
        return tr("Last host");
    case Broadcast:
        return tr("Broadcast");
    case Hosts:
        return tr("Usable hosts");
    case Unused:
        return tr("Unused");
    default:
        return {};
    }
}
