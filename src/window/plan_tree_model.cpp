// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_tree_model.h"

#include "core_edge.h"

#include "core_text.h"
#include "plan_operations.h"
#include "planning.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <algorithm>
#include <map>

using namespace veradine;

namespace {

Address nextAddress(const Address &address)
{
    return Address::fromBits(address.family(), address.value() + 1);
}

Address previousAddress(const Address &address)
{
    return Address::fromBits(address.family(), address.value() - 1);
}

bool isLastOfFamily(const Address &address)
{
    return address.value() == lowBits(address.bits());
}

// The colours of the palette, chosen to stay apart for the common kinds of colour blindness
// (Okabe and Ito's set, with Tol's teal and purple); the table always writes the name beside the
// swatch, so the colour is never the only sign.
struct PaletteColour
{
    const char *name;
    QRgb rgb;
};
constexpr PaletteColour Palette[] = {
    {"red", 0xD55E00},  {"orange", 0xE69F00}, {"yellow", 0xF0E442}, {"green", 0x009E73}, {"teal", 0x44AA99},
    {"blue", 0x0072B2}, {"purple", 0xAA4499}, {"pink", 0xCC79A7},   {"brown", 0x8B5A2B}, {"grey", 0x999999},
};

} // namespace

PlanTreeModel::PlanTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

PlanTreeModel::~PlanTreeModel() = default;

void PlanTreeModel::setPlan(Plan plan)
{
    beginResetModel();
    m_plan = std::move(plan);
    m_root.children.clear();
    m_root.listed = false;
    endResetModel();
}

QString PlanTreeModel::statusText(BlockStatus status)
{
    switch (status) {
    case BlockStatus::Container:
        return tr("container");
    case BlockStatus::Active:
        return tr("active");
    case BlockStatus::Reserved:
        return tr("reserved");
    case BlockStatus::Deprecated:
        return tr("deprecated");
    }
    return {};
}

QColor PlanTreeModel::swatchColour(const QString &colour)
{
    for (const PaletteColour &entry : Palette)
        if (colour == QLatin1String(entry.name))
            return QColor(entry.rgb);
    if (colour.startsWith(u'#') && colour.size() == 7)
        return QColor(colour);
    return {};
}

QString PlanTreeModel::colourText(const QString &colour)
{
    static const char *const names[] = {
        QT_TR_NOOP("red"),  QT_TR_NOOP("orange"), QT_TR_NOOP("yellow"), QT_TR_NOOP("green"), QT_TR_NOOP("teal"),
        QT_TR_NOOP("blue"), QT_TR_NOOP("purple"), QT_TR_NOOP("pink"),   QT_TR_NOOP("brown"), QT_TR_NOOP("grey"),
    };
    for (const char *name : names)
        if (colour == QLatin1String(name))
            return tr(name);
    return colour; // "#rrggbb" or none
}

// ---- The lists of rows ----

// The rows of the parent (the invisible root when invalid) from first to last: its child blocks and,
// under a block, the free space between them as the fewest prefixes. first and last lie on the
// boundaries of the parent or of its children.
std::vector<PlanTreeModel::Entry> PlanTreeModel::entriesIn(const Prefix &parent, const Address &first,
                                                           const Address &last) const
{
    std::vector<Entry> entries;
    const Plan::Blocks &blocks = m_plan.blocks();
    const bool root = !parent.isValid();
    auto at = blocks.lower_bound(Prefix(first, root ? 0 : parent.length() + 1));
    Address cursor = first;
    bool cursorPastEnd = false;
    const auto addFree = [&entries](const Address &from, const Address &to) {
        const Result<std::vector<Prefix>> gap = rangeToPrefixes(from, to);
        if (gap)
            for (const Prefix &prefix : gap.value())
                entries.push_back({prefix, true, nullptr});
    };
    while (at != blocks.end() && at->first.address() <= last) {
        const Prefix child = at->first;
        if (!root && !contains(parent, child))
            break;
        if (!root && cursor < child.address())
            addFree(cursor, previousAddress(child.address()));
        entries.push_back({child, false, nullptr});
        const Address end = lastOf(child);
        if (isLastOfFamily(end))
            cursorPastEnd = true;
        else
            cursor = nextAddress(end);
        at = blocks.upper_bound(Prefix(end, end.bits()));
        if (cursorPastEnd)
            break;
    }
    if (!root && !cursorPastEnd && cursor <= last)
        addFree(cursor, last);
    return entries;
}

void PlanTreeModel::list(Node *node) const
{
    if (node->listed)
        return;
    node->listed = true;
    if (!node->prefix.isValid()) {
        node->children = entriesIn(Prefix(), Address(Ipv4Address{0}), Address(Ipv6Address{~Uint128{0}}));
        return;
    }
    const BlockFields *fields = m_plan.find(node->prefix);
    if (fields && (fields->splitLength != 0 || m_plan.hasChildren(node->prefix)))
        node->children = entriesIn(node->prefix, node->prefix.address(), lastOf(node->prefix));
}

int PlanTreeModel::rowOf(const Node *node) const
{
    const std::vector<Entry> &siblings = node->parent->children;
    const auto at = std::lower_bound(siblings.begin(), siblings.end(), node->prefix,
                                     [](const Entry &entry, const Prefix &prefix) { return entry.prefix < prefix; });
    return static_cast<int>(at - siblings.begin());
}

QModelIndex PlanTreeModel::indexOfNode(const Node *node) const
{
    if (node == &m_root)
        return {};
    return createIndex(rowOf(node), 0, node->parent);
}

const PlanTreeModel::Entry *PlanTreeModel::entryOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const auto *holder = static_cast<const Node *>(index.internalPointer());
    if (index.row() < 0 || static_cast<std::size_t>(index.row()) >= holder->children.size())
        return nullptr;
    return &holder->children[static_cast<std::size_t>(index.row())];
}

PlanTreeModel::Node *PlanTreeModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return &m_root;
    auto *holder = static_cast<Node *>(index.internalPointer());
    Entry &entry = holder->children[static_cast<std::size_t>(index.row())];
    if (!entry.node) {
        entry.node = std::make_unique<Node>();
        entry.node->parent = holder;
        entry.node->prefix = entry.prefix;
        if (entry.free)
            entry.node->listed = true; // free space has no rows under it
    }
    return entry.node.get();
}

// The listed node whose list holds the prefix as a row, and the row; nullptr when none is listed.
PlanTreeModel::Node *PlanTreeModel::listedNode(const Prefix &block) const
{
    Node *node = &m_root;
    while (node && node->listed) {
        std::vector<Entry> &rows = node->children;
        const auto at = std::partition_point(
            rows.begin(), rows.end(), [&block](const Entry &entry) { return lastOf(entry.prefix) < block.address(); });
        if (at == rows.end() || at->free || !contains(at->prefix, block))
            return nullptr;
        if (at->prefix == block)
            return at->node.get();
        node = at->node.get();
    }
    return nullptr;
}

QModelIndex PlanTreeModel::indexOf(const Prefix &prefix) const
{
    Node *node = &m_root;
    for (;;) {
        list(node);
        std::vector<Entry> &rows = node->children;
        const auto at = std::partition_point(rows.begin(), rows.end(), [&prefix](const Entry &entry) {
            return lastOf(entry.prefix) < prefix.address();
        });
        if (at == rows.end() || !contains(at->prefix, prefix))
            return {};
        const QModelIndex here = createIndex(static_cast<int>(at - rows.begin()), 0, node);
        if (at->prefix == prefix)
            return here;
        if (at->free)
            return {};
        node = nodeOf(here);
    }
}

// ---- Changes ----

Result<Change> PlanTreeModel::apply(Change &&change)
{
    // Which lists change: those of the parents of the topmost blocks removed (as the plan is before)
    // and added (after), each over the addresses those blocks span, and the whole list of a block
    // whose split mark changes.
    struct Affected
    {
        Address low, high;
        bool whole = false;
    };
    std::map<Prefix, Affected> affected;
    const auto note = [&affected](const Prefix &parent, const Prefix &block) {
        const auto [at, inserted] = affected.try_emplace(parent, Affected{block.address(), lastOf(block)});
        if (!inserted) {
            at->second.low = std::min(at->second.low, block.address());
            at->second.high = std::max(at->second.high, lastOf(block));
        }
    };
    const auto tops = [](const std::vector<Block> &blocks, const auto &each) {
        const Prefix *top = nullptr;
        for (const Block &block : blocks) {
            if (top && contains(*top, block.prefix))
                continue;
            top = &block.prefix;
            each(block.prefix);
        }
    };
    tops(change.removed, [&](const Prefix &block) { note(m_plan.parentOf(block).value_or(Prefix()), block); });
    std::vector<Prefix> marksChanged;
    for (const FieldEdit &edit : change.edits)
        if (edit.before.splitLength != edit.after.splitLength)
            marksChanged.push_back(edit.prefix);
    const PlanRule ruleBefore = m_plan.hostRule();

    Result<Change> inverse = veradine::apply(m_plan, std::move(change));
    if (!inverse)
        return inverse;
    const Change &undo = inverse.value();

    tops(undo.removed, [&](const Prefix &block) { note(m_plan.parentOf(block).value_or(Prefix()), block); });
    for (const Prefix &block : marksChanged)
        affected[block].whole = true;

    for (const auto &[parent, span] : affected) {
        Node *node = parent.isValid() ? listedNode(parent) : &m_root;
        if (node && node->listed)
            relist(node, span.low, span.high, span.whole);
        if (parent.isValid())
            rowChanged(parent);
    }
    for (const FieldEdit &edit : undo.edits)
        rowChanged(edit.prefix);
    if (m_plan.hostRule() != ruleBefore)
        allRowsChanged(&m_root, HostsColumn, LastAddressColumn);
    return inverse;
}

// Brings the node's list up to date over low to high (the whole list when whole): the rows there
// are listed afresh, and only those that differ are removed and inserted.
void PlanTreeModel::relist(Node *node, Address low, Address high, bool whole)
{
    std::vector<Entry> &rows = node->children;
    const bool root = node == &m_root;
    std::size_t first = 0;
    std::size_t end = rows.size();
    Address from, to;
    const BlockFields *fields = root ? nullptr : m_plan.find(node->prefix);
    const bool holdsRows = root || (fields && (fields->splitLength != 0 || m_plan.hasChildren(node->prefix)));
    if (!holdsRows) {
        // A leaf now: every row under it goes.
    } else if (root && whole) {
        from = Address(Ipv4Address{0});
        to = Address(Ipv6Address{~Uint128{0}});
    } else if (!root && (whole || rows.empty())) {
        from = node->prefix.address();
        to = lastOf(node->prefix);
    } else {
        first = static_cast<std::size_t>(
            std::partition_point(rows.begin(), rows.end(),
                                 [&low](const Entry &entry) { return lastOf(entry.prefix) < low; })
            - rows.begin());
        end = static_cast<std::size_t>(
            std::partition_point(rows.begin(), rows.end(),
                                 [&high](const Entry &entry) { return entry.prefix.address() <= high; })
            - rows.begin());
        // Free rows beside the span merge with what frees up inside it.
        if (!root) {
            while (first > 0 && rows[first - 1].free)
                --first;
            while (end < rows.size() && rows[end].free)
                ++end;
        }
        from = low;
        to = high;
        if (first < end) {
            from = std::min(from, rows[first].prefix.address());
            to = std::max(to, lastOf(rows[end - 1].prefix));
        }
    }

    std::vector<Entry> fresh;
    if (holdsRows)
        fresh = entriesIn(root ? Prefix() : node->prefix, from, to);

    // The rows alike at both ends stay (and keep what was listed under them).
    std::size_t head = 0;
    const auto same = [](const Entry &a, const Entry &b) { return a.prefix == b.prefix && a.free == b.free; };
    while (head < fresh.size() && first + head < end && same(rows[first + head], fresh[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < fresh.size() - head && first + head + tail < end
           && same(rows[end - 1 - tail], fresh[fresh.size() - 1 - tail]))
        ++tail;

    const QModelIndex parentIndex = indexOfNode(node);
    const std::size_t at = first + head;
    const std::size_t removed = end - first - head - tail;
    const std::size_t inserted = fresh.size() - head - tail;
    if (removed > 0) {
        beginRemoveRows(parentIndex, static_cast<int>(at), static_cast<int>(at + removed - 1));
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at),
                   rows.begin() + static_cast<std::ptrdiff_t>(at + removed));
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows(parentIndex, static_cast<int>(at), static_cast<int>(at + inserted - 1));
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at),
                    std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(head)),
                    std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(head + inserted)));
        for (std::size_t i = at; i < at + inserted; ++i)
            if (rows[i].node)
                rows[i].node->parent = node;
        endInsertRows();
    }
}

void PlanTreeModel::rowChanged(const Prefix &prefix)
{
    Node *holder = &m_root;
    while (holder && holder->listed) {
        std::vector<Entry> &rows = holder->children;
        const auto at = std::partition_point(rows.begin(), rows.end(), [&prefix](const Entry &entry) {
            return lastOf(entry.prefix) < prefix.address();
        });
        if (at == rows.end() || !contains(at->prefix, prefix))
            return;
        if (at->prefix == prefix) {
            const int row = static_cast<int>(at - rows.begin());
            emit dataChanged(createIndex(row, 0, holder), createIndex(row, ColumnCount - 1, holder));
            return;
        }
        if (at->free)
            return;
        holder = at->node.get();
    }
}

void PlanTreeModel::allRowsChanged(Node *node, int firstColumn, int lastColumn)
{
    if (!node->listed || node->children.empty())
        return;
    emit dataChanged(createIndex(0, firstColumn, node),
                     createIndex(static_cast<int>(node->children.size()) - 1, lastColumn, node));
    for (Entry &entry : node->children)
        if (entry.node)
            allRowsChanged(entry.node.get(), firstColumn, lastColumn);
}

// ---- The model's interface ----

QModelIndex PlanTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount || (parent.isValid() && parent.column() != 0))
        return {};
    if (parent.isValid() && !entryOf(parent))
        return {};
    Node *node = nodeOf(parent);
    list(node);
    if (static_cast<std::size_t>(row) >= node->children.size())
        return {};
    return createIndex(row, column, node);
}

QModelIndex PlanTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(static_cast<const Node *>(child.internalPointer()));
}

int PlanTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && (parent.column() != 0 || !entryOf(parent)))
        return 0;
    Node *node = nodeOf(parent);
    list(node);
    return static_cast<int>(node->children.size());
}

int PlanTreeModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() && parent.column() != 0 ? 0 : ColumnCount;
}

bool PlanTreeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_root.listed ? !m_root.children.empty() : !m_plan.empty();
    if (parent.column() != 0)
        return false;
    const Entry *entry = entryOf(parent);
    if (!entry || entry->free)
        return false;
    if (entry->node && entry->node->listed)
        return !entry->node->children.empty();
    const BlockFields *fields = m_plan.find(entry->prefix);
    return fields && (fields->splitLength != 0 || m_plan.hasChildren(entry->prefix));
}

Prefix PlanTreeModel::prefixAt(const QModelIndex &index) const
{
    const Entry *entry = entryOf(index);
    return entry ? entry->prefix : Prefix();
}

bool PlanTreeModel::isFree(const QModelIndex &index) const
{
    const Entry *entry = entryOf(index);
    return entry && entry->free;
}

QVariant PlanTreeModel::data(const QModelIndex &index, int role) const
{
    const Entry *entry = entryOf(index);
    if (!entry)
        return {};
    const Prefix &prefix = entry->prefix;
    const BlockFields *fields = entry->free ? nullptr : m_plan.find(prefix);
    if (!entry->free && !fields)
        return {};
    const int column = index.column();
    if (role == PrefixTextRole)
        return qText(toString(prefix));
    if (role == FreeRole)
        return entry->free;
    if (role == Qt::FontRole && entry->free) {
        QFont font;
        font.setItalic(true);
        return font;
    }
    if (role == Qt::TextAlignmentRole && column == HostsColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role == Qt::DecorationRole && column == ColourColumn && fields && !fields->colour.empty())
        return swatchColour(qText(fields->colour));
    if (role == Qt::ToolTipRole && column == BlockColumn)
        return entry->free ? tr("%1: free space").arg(qText(toString(prefix)))
                           : qText(blockLabel(prefix, fields)) + QStringLiteral(": ") + statusText(fields->status);
    if (role == Qt::ToolTipRole) {
        // The whole text, for a column narrower than its longest cell (the view elides it).
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole)
        return {};
    const bool edit = role == Qt::EditRole;
    switch (column) {
    case BlockColumn:
        if (fields && fields->splitLength != 0 && !edit)
            return tr("%1 (split into /%2)").arg(qText(toString(prefix))).arg(fields->splitLength);
        return qText(toString(prefix));
    case NameColumn:
        return fields ? qText(fields->name) : (edit ? QString() : tr("free"));
    case DescriptionColumn:
        return fields ? qText(fields->description) : QString();
    case VlanColumn:
        if (!fields || fields->vlan == NoVlan)
            return edit ? QVariant(0) : QVariant(QString());
        return edit ? QVariant(int(fields->vlan)) : QVariant(QString::number(fields->vlan));
    case StatusColumn:
        if (!fields)
            return edit ? QVariant() : QVariant(tr("free"));
        return edit ? QVariant(QString::fromLatin1(statusKey(fields->status))) : QVariant(statusText(fields->status));
    case ColourColumn:
        if (!fields)
            return {};
        return edit ? qText(fields->colour) : colourText(qText(fields->colour));
    case TagsColumn: {
        if (!fields)
            return {};
        QStringList tags;
        for (const std::string &tag : fields->tags)
            tags << qText(tag);
        return tags.join(QStringLiteral(", "));
    }
    default:
        break;
    }
    const HostFacts facts = hostFacts(prefix, m_plan.hostRule());
    switch (column) {
    case HostsColumn:
        return qText(groupedText(decimalText(facts.count)));
    case FirstHostColumn:
        return facts.count == 0 ? QString() : qText(toString(facts.first));
    case LastHostColumn:
        return facts.count == 0 ? QString() : qText(toString(facts.last));
    case LastAddressColumn:
        return qText(toString(lastOf(prefix)));
    default:
        return {};
    }
}

Qt::ItemFlags PlanTreeModel::flags(const QModelIndex &index) const
{
    const Entry *entry = entryOf(index);
    if (!entry)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!entry->free && index.column() >= NameColumn && index.column() <= TagsColumn)
        flags |= Qt::ItemIsEditable;
    if (entry->free)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool PlanTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return edit(index, value);
}

bool PlanTreeModel::edit(const QModelIndex &index, const QVariant &value)
{
    const Prefix prefix = prefixAt(index);
    const BlockFields *current = m_plan.find(prefix);
    if (!current)
        return false;
    BlockFields fields = *current;
    const QString text = value.toString().trimmed();
    switch (index.column()) {
    case NameColumn:
        fields.name = coreText(value.toString().simplified());
        break;
    case DescriptionColumn:
        fields.description = coreText(value.toString().trimmed());
        break;
    case VlanColumn: {
        bool number = false;
        const int vlan = text.isEmpty() ? 0 : text.toInt(&number);
        if (!text.isEmpty() && (!number || vlan < 1 || vlan > MaxVlan)) {
            m_lastEditError = tr("VLAN %1 is not from 1 to 4094").arg(text);
            return false;
        }
        fields.vlan = static_cast<std::uint16_t>(vlan);
        break;
    }
    case StatusColumn: {
        const std::optional<BlockStatus> status = statusFromKey(coreText(text));
        if (!status)
            return false;
        fields.status = *status;
        break;
    }
    case ColourColumn:
        if (!isColour(coreText(text))) {
            m_lastEditError = tr("%1 is not a colour").arg(text);
            return false;
        }
        fields.colour = coreText(text);
        break;
    case TagsColumn:
        // A comma-separated list; the pieces trimmed, empty ones (a trailing comma) dropped. The core
        // refuses a tag given twice.
        fields.tags.clear();
        for (const QString &piece : text.split(u','))
            if (const QString tag = piece.trimmed(); !tag.isEmpty())
                fields.tags.push_back(coreText(tag));
        break;
    default:
        return false;
    }
    Result<Change> change = setFields(m_plan, prefix, std::move(fields));
    if (!change) {
        m_lastEditError = errorText(change.error());
        return false;
    }
    m_lastEditError.clear();
    if (change.value().empty())
        return true;
    if (m_changeHandler)
        return m_changeHandler(std::move(change.value()));
    return apply(std::move(change.value())).ok();
}

QVariant PlanTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case BlockColumn:
        return tr("Block");
    case NameColumn:
        return tr("Name");
    case DescriptionColumn:
        return tr("Description");
    case VlanColumn:
        return tr("VLAN");
    case StatusColumn:
        return tr("Status");
    case ColourColumn:
        return tr("Colour");
    case TagsColumn:
        return tr("Tags");
    case HostsColumn:
        return tr("Usable hosts");
    case FirstHostColumn:
        return tr("First host");
    case LastHostColumn:
        return tr("Last host");
    case LastAddressColumn:
        return tr("Broadcast / last");
    default:
        return {};
    }
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_plan_tree_model.cpp"
