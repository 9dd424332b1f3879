// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The rows the Planner's tree shows, beside the rows the core's plan calls for: the comparison the
// editor's tests and the random user test make after every change.

#include "plan_tree_model.h"

#include "plan.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace planrows {

// The rows the core's plan calls for, from its own queries (roots, children and free space), one
// line a row: depth, prefix, "free" or the name.
inline void expectedRows(const veradine::Plan &plan, const veradine::Prefix &parent, int depth, QStringList &out)
{
    std::vector<std::pair<veradine::Prefix, bool>> rows;
    if (!parent.isValid()) {
        for (const veradine::Prefix &root : plan.roots())
            rows.push_back({root, false});
    } else {
        const veradine::BlockFields *fields = plan.find(parent);
        if (fields->splitLength == 0 && !plan.hasChildren(parent))
            return;
        for (const veradine::Prefix &child : plan.children(parent))
            rows.push_back({child, false});
        for (const veradine::Prefix &free : plan.freeSpace(parent))
            rows.push_back({free, true});
        std::sort(rows.begin(), rows.end());
    }
    for (const auto &[row, free] : rows) {
        out << QStringLiteral("%1 %2 %3")
                   .arg(depth)
                   .arg(QString::fromStdString(veradine::toString(row)),
                        free ? QStringLiteral("free") : QString::fromStdString(plan.find(row)->name));
        if (!free)
            expectedRows(plan, row, depth + 1, out);
    }
}

inline QStringList expectedRows(const veradine::Plan &plan)
{
    QStringList out;
    expectedRows(plan, veradine::Prefix(), 0, out);
    return out;
}

// The rows the model shows, walking every one of them (which lists them all).
inline void modelRows(const QAbstractItemModel &model, const QModelIndex &parent, int depth, QStringList &out)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const bool free = index.data(PlanTreeModel::FreeRole).toBool();
        out << QStringLiteral("%1 %2 %3")
                   .arg(depth)
                   .arg(index.data(PlanTreeModel::PrefixTextRole).toString(),
                        free ? QStringLiteral("free")
                             : model.index(row, PlanTreeModel::NameColumn, parent).data(Qt::EditRole).toString());
        modelRows(model, index, depth + 1, out);
    }
}

inline QStringList modelRows(const QAbstractItemModel &model)
{
    QStringList out;
    modelRows(model, {}, 0, out);
    return out;
}

} // namespace planrows
