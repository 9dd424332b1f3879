// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "plan.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

// The plan as a tree table: the roots of both families, the blocks under them, and the free space of
// every block that holds blocks as rows of their own (free rows have no children). Columns: the
// block, its name, description, VLAN, status, colour and tags (a comma-separated list), and its usable hosts, first and
// last host and last address under the plan's host rule.
//
// The model owns the plan, and every change goes through apply(), which performs the core's Change
// and tells the views what moved: only the rows of the blocks whose children changed are removed and
// inserted (a one-block edit is a dataChanged, a split an insert under the block), never a reset.
//
// The rows are held lazily, one small entry a row and no object per row: a block's children are
// listed the first time a view asks for them (rowCount, index), and only the lists that were listed
// are kept up to date. A model index points at the list that holds its row.
class PlanTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column {
        BlockColumn,
        NameColumn,
        DescriptionColumn,
        VlanColumn,
        StatusColumn,
        ColourColumn,
        TagsColumn,
        HostsColumn,
        FirstHostColumn,
        LastHostColumn,
        LastAddressColumn,
        ColumnCount
    };
    enum Role {
        // The row's prefix as text ("10.0.0.0/24"), and whether it is free space.
        PrefixTextRole = Qt::UserRole + 1,
        FreeRole,
    };

    explicit PlanTreeModel(QObject *parent = nullptr);
    ~PlanTreeModel() override;

    const veradine::Plan &plan() const { return m_plan; }
    // Replaces the whole plan (a file opened, a new plan): the one change that resets the model.
    void setPlan(veradine::Plan plan);
    // Performs the change and returns its inverse (plan.h's apply), with the views told.
    veradine::Result<veradine::Change> apply(veradine::Change &&change);

    // Where in-place edits go: setData() makes the change and hands it here (the editor pushes it on
    // its undo stack, which applies it). Without one, setData() applies the change itself.
    void setChangeHandler(std::function<bool(veradine::Change)> handler) { m_changeHandler = std::move(handler); }

    // The prefix of the row, and whether it is free space; an invalid prefix for the invisible root.
    veradine::Prefix prefixAt(const QModelIndex &index) const;
    bool isFree(const QModelIndex &index) const;
    bool isBlock(const QModelIndex &index) const { return index.isValid() && !isFree(index); }
    // The row of the block or free prefix (column 0), listing the children along its way; an invalid
    // index when no row shows it.
    QModelIndex indexOf(const veradine::Prefix &prefix) const;
    // The error text of the last refused in-place edit (empty after one that went through).
    QString lastEditError() const { return m_lastEditError; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The words the table shows for a status and for free space, and a colour's swatch.
    static QString statusText(veradine::BlockStatus status);
    static QColor swatchColour(const QString &colour);
    static QString colourText(const QString &colour);

private:
    struct Node;
    struct Entry
    {
        veradine::Prefix prefix;
        bool free = false;
        std::unique_ptr<Node> node; // made when its children are first asked for
    };
    struct Node
    {
        Node *parent = nullptr;
        veradine::Prefix prefix; // invalid for the invisible root
        bool listed = false;
        std::vector<Entry> children;
    };

    Node *nodeOf(const QModelIndex &index) const; // the node of the row's entry (made on demand)
    const Entry *entryOf(const QModelIndex &index) const;
    void list(Node *node) const;
    int rowOf(const Node *node) const;
    QModelIndex indexOfNode(const Node *node) const;
    Node *listedNode(const veradine::Prefix &block) const; // nullptr unless listed
    std::vector<Entry> entriesIn(const veradine::Prefix &parent, const veradine::Address &first,
                                 const veradine::Address &last) const;
    void relist(Node *node, veradine::Address low, veradine::Address high, bool whole);
    void rowChanged(const veradine::Prefix &prefix);
    void allRowsChanged(Node *node, int firstColumn, int lastColumn);
    bool edit(const QModelIndex &index, const QVariant &value);

    veradine::Plan m_plan;
    mutable Node m_root;
    std::function<bool(veradine::Change)> m_changeHandler;
    QString m_lastEditError;
};
