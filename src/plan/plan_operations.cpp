// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_operations.h"

#include "plan_internal.h"

#include "classless.h"
#include "core_text.h"

#include <algorithm>
#include <charconv>

namespace veradine {

namespace {

std::string prefixText(const Prefix &prefix)
{
    return toString(prefix);
}

std::string label(const Plan &plan, const Prefix &prefix)
{
    return blockLabel(prefix, plan.find(prefix));
}

// The fields of a block new under parent (see plan_operations.h).
BlockFields freshChild(const BlockFields *parent)
{
    BlockFields fields;
    if (parent != nullptr) {
        fields.colour = parent->colour;
        if (parent->status == BlockStatus::Reserved || parent->status == BlockStatus::Deprecated)
            fields.status = parent->status;
    }
    return fields;
}

// Why subnets of the length cannot lie inside the block, if they cannot: longer than the family's
// addresses, or not longer than the block itself.
std::optional<Error> checkSubnetLength(const Prefix &block, int length)
{
    if (length > block.bits())
        return Error(ErrorCode::LengthTooLarge, 0, {std::to_string(length), std::to_string(block.bits())});
    if (length <= block.length())
        return Error(ErrorCode::SplitTooShort, 0,
                     {prefixText(block), std::to_string(length), std::to_string(block.length() + 1)});
    return std::nullopt;
}

Error notABlock(const Prefix &prefix)
{
    return Error(ErrorCode::BlockNotFound, 0, {prefixText(prefix)});
}

std::optional<Error> checkPrefix(const Prefix &prefix)
{
    if (!prefix.isValid())
        return Error(ErrorCode::EmptyText, 0);
    if (!(blockOf(prefix) == prefix))
        return Error(ErrorCode::HostBitsSet, 0, {prefixText(prefix), prefixText(blockOf(prefix))});
    return std::nullopt;
}

// The blocks a new block at prefix brings with it under a parent split equally (the subnet of the
// split that holds it), or the error when it is no part of that split. holder is the deepest block
// that holds the prefix.
std::optional<Error> placeUnder(const Plan &plan, const Prefix &holder, const Prefix &prefix, std::vector<Block> &added)
{
    const BlockFields *fields = plan.find(holder);
    if (fields == nullptr || fields->splitLength == 0)
        return std::nullopt;
    const int length = fields->splitLength;
    if (prefix.length() < length)
        return Error(ErrorCode::NotInEqualSplit, 0, {prefixText(prefix), std::to_string(length), label(plan, holder)});
    if (prefix.length() > length)
        added.push_back({blockOf(Prefix(prefix.address(), length)), freshChild(fields)});
    return std::nullopt;
}

// A new block in free space: inside a block, not a block, holding none.
std::optional<Error> checkFree(const Plan &plan, const Prefix &prefix, std::optional<Prefix> &holder)
{
    if (plan.contains(prefix))
        return Error(ErrorCode::NotFree, 0, {prefixText(prefix), label(plan, prefix)});
    holder = plan.parentOf(prefix);
    if (!holder)
        return Error(ErrorCode::BlockOutsideRoots, 0, {prefixText(prefix)});
    if (const std::optional<Prefix> inside = plan.firstBlockWithin(prefix))
        return Error(ErrorCode::NotFree, 0, {prefixText(prefix), label(plan, *inside)});
    return std::nullopt;
}

void sortBlocks(std::vector<Block> &blocks)
{
    std::sort(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.prefix < b.prefix; });
    blocks.erase(
        std::unique(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.prefix == b.prefix; }),
        blocks.end());
}

std::optional<Error> dropsFields(const std::vector<Block> &lost)
{
    if (lost.empty())
        return std::nullopt;
    return Error(ErrorCode::DropsFields, 0,
                 {groupedText(std::to_string(lost.size())), blockLabel(lost.front().prefix, &lost.front().fields)});
}

std::string requestName(const HostRequest &request, std::size_t index)
{
    return request.name.empty() ? tr("subnet %1").arg(index + 1).str() : '"' + request.name + '"';
}

HostRule coreRuleOf(PlanRule rule)
{
    return rule == PlanRule::Classic ? HostRule::Classic : HostRule::Standard;
}

std::string hostsText(Uint128 hosts)
{
    return groupedText(decimalText(hosts));
}

// The host count under the core's classic rule that asks for exactly the subnet length: IPv4
// 2^h - 2, IPv6 2^h - 1 (h, the host bits, at least 2 for the lengths a cloud allows).
Uint128 classicHostsFor(Family family, int length)
{
    return lowBits(addressBits(family) - length) - (family == Family::V4 ? 1 : 0);
}

} // namespace

// ---- Split and join ----

int defaultSplitLength(const Prefix &block)
{
    if (block.isV4())
        return block.length() + 1;
    return std::min(128, (block.length() / 4 + 1) * 4);
}

Result<Change> split(const Plan &plan, const Prefix &block, int length, SplitStep step)
{
    const BlockFields *fields = plan.find(block);
    if (fields == nullptr)
        return notABlock(block);
    if (const std::optional<Error> refused = checkSubnetLength(block, length))
        return *refused;
    if (!block.isV4() && step == SplitStep::Nibble && length % 4 != 0)
        return Error(ErrorCode::NotOnNibble, 0, {std::to_string(length)});
    if (fields->splitLength != 0 || plan.hasChildren(block))
        return Error(ErrorCode::AlreadySplit, 0, {label(plan, block)});

    Change change;
    const int exponent = length - block.length();
    if ((std::size_t{1} << std::min(exponent, 62)) > MaxSplitBlocks) {
        BlockFields marked = *fields;
        marked.splitLength = static_cast<std::uint8_t>(length);
        change.edits.push_back({block, *fields, marked});
        return change;
    }
    const std::size_t count = std::size_t{1} << exponent;
    const BlockFields child = freshChild(fields);
    change.added.reserve(count);
    const Uint128 size = Uint128{1} << (block.bits() - length);
    Uint128 value = block.address().value();
    for (std::size_t i = 0; i < count; ++i, value += size)
        change.added.push_back({Prefix(Address::fromBits(block.family(), value), length), child});
    return change;
}

Result<Change> splitInTwo(const Plan &plan, const Prefix &block)
{
    return split(plan, block, block.length() + 1, SplitStep::AnyBit);
}

Result<Change> splitInto(const Plan &plan, const Prefix &block, int exponent)
{
    return split(plan, block, block.length() + std::max(exponent, 0), SplitStep::AnyBit);
}

std::vector<Block> fieldsLostByJoin(const Plan &plan, const Prefix &block)
{
    std::vector<Block> lost;
    for (Block &held : plan.descendants(block)) {
        if (hasNotes(held.fields))
            lost.push_back(std::move(held));
    }
    return lost;
}

Result<Change> join(const Plan &plan, const Prefix &block, bool dropFields)
{
    const BlockFields *fields = plan.find(block);
    if (fields == nullptr)
        return notABlock(block);
    if (fields->splitLength == 0 && !plan.hasChildren(block))
        return Error(ErrorCode::NotSplit, 0, {label(plan, block)});
    Change change;
    change.removed = plan.descendants(block);
    if (!dropFields) {
        std::vector<Block> lost;
        std::copy_if(change.removed.begin(), change.removed.end(), std::back_inserter(lost),
                     [](const Block &held) { return hasNotes(held.fields); });
        if (std::optional<Error> error = dropsFields(lost))
            return *error;
    }
    if (fields->splitLength != 0) {
        BlockFields whole = *fields;
        whole.splitLength = 0;
        change.edits.push_back({block, *fields, whole});
    }
    return change;
}

// ---- Blocks ----

Result<Change> addBlock(const Plan &plan, const Prefix &prefix, BlockFields fields)
{
    if (std::optional<Error> error = checkPrefix(prefix))
        return *error;
    if (plan.contains(prefix))
        return Error(ErrorCode::BlockTwice, 0, {label(plan, prefix)});
    fields.splitLength = 0;
    if (std::optional<Error> error = checkFields(fields))
        return *error;
    Change change;
    if (const std::optional<Prefix> holder = plan.parentOf(prefix)) {
        if (std::optional<Error> error = placeUnder(plan, *holder, prefix, change.added))
            return *error;
    }
    change.added.push_back({prefix, std::move(fields)});
    sortBlocks(change.added);
    return change;
}

Result<Change> removeBlock(const Plan &plan, const Prefix &block, bool dropFields)
{
    const BlockFields *fields = plan.find(block);
    if (fields == nullptr)
        return notABlock(block);
    Change change;
    change.removed.push_back({block, *fields});
    std::vector<Block> held = plan.descendants(block);
    change.removed.insert(change.removed.end(), std::make_move_iterator(held.begin()),
                          std::make_move_iterator(held.end()));
    if (!dropFields) {
        std::vector<Block> lost;
        std::copy_if(change.removed.begin(), change.removed.end(), std::back_inserter(lost),
                     [](const Block &gone) { return hasNotes(gone.fields); });
        if (std::optional<Error> error = dropsFields(lost))
            return *error;
    }
    return change;
}

Result<Change> setFields(const Plan &plan, const Prefix &block, BlockFields fields)
{
    const BlockFields *current = plan.find(block);
    if (current == nullptr)
        return notABlock(block);
    fields.splitLength = current->splitLength;
    if (std::optional<Error> error = checkFields(fields))
        return *error;
    Change change;
    if (!(fields == *current))
        change.edits.push_back({block, *current, std::move(fields)});
    return change;
}

Result<Change> setSettings(const Plan &plan, PlanSettings settings)
{
    for (const std::string *text : {&settings.name, &settings.description}) {
        if (const std::size_t bad = firstNonUtf8(*text); bad != std::string_view::npos)
            return Error(ErrorCode::NotUtf8, 0, {byteText(static_cast<unsigned char>((*text)[bad]))});
    }
    Change change;
    if (!(settings == plan.settings()))
        change.settings = SettingsEdit{plan.settings(), std::move(settings)};
    return change;
}

// ---- Allocation ----

Result<Prefix> nextFree(const Plan &plan, const Prefix &block, int length)
{
    const BlockFields *fields = plan.find(block);
    if (fields == nullptr)
        return notABlock(block);
    if (const std::optional<Error> refused = checkSubnetLength(block, length))
        return *refused;
    if (fields->splitLength != 0 && length < fields->splitLength)
        return Error(ErrorCode::NotInEqualSplit, 0,
                     {"/" + std::to_string(length), std::to_string(fields->splitLength), label(plan, block)});
    for (const Prefix &gap : plan.freeSpace(block)) {
        // The gaps are prefixes, so a long enough one starts on a boundary of the length.
        if (gap.length() <= length)
            return Prefix(gap.address(), length);
    }
    return Error(ErrorCode::NoFreeBlock, 0, {label(plan, block), std::to_string(length)});
}

Result<Change> allocate(const Plan &plan, const Prefix &block, int length, BlockFields fields)
{
    const Result<Prefix> free = nextFree(plan, block, length);
    if (!free)
        return free.error();
    fields.splitLength = 0;
    if (std::optional<Error> error = checkFields(fields))
        return *error;
    Change change;
    if (std::optional<Error> error = placeUnder(plan, block, *free, change.added))
        return *error;
    change.added.push_back({*free, std::move(fields)});
    sortBlocks(change.added);
    return change;
}

Result<VlsmChange> vlsm(const Plan &plan, const Prefix &space, std::span<const HostRequest> requests)
{
    if (std::optional<Error> error = checkPrefix(space))
        return *error;
    // The block the subnets go under: the space itself when it is a block with none in it, else
    // the block that holds the free prefix.
    Prefix holder = space;
    if (const BlockFields *fields = plan.find(space)) {
        if (fields->splitLength != 0 || plan.hasChildren(space))
            return Error(ErrorCode::AlreadySplit, 0, {label(plan, space)});
    } else {
        std::optional<Prefix> parent;
        if (std::optional<Error> error = checkFree(plan, space, parent))
            return *error;
        holder = *parent;
    }

    const PlanRule rule = plan.hostRule();
    const Family family = space.family();
    const bool cloud = rule != PlanRule::Standard && rule != PlanRule::Classic;
    // The requests go to the core by their place in the list (its errors are then named here), and
    // a cloud's rule becomes the core's classic one: each request asks for the host count that gives
    // exactly the subnet the cloud needs for it.
    std::vector<HostRequest> asked(requests.begin(), requests.end());
    const SubnetLengths allowed = subnetLengths(rule, family);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        asked[i].name = std::to_string(i);
        if (!cloud || asked[i].hosts == 0)
            continue;
        if (const std::optional<int> length = subnetLengthForHosts(family, asked[i].hosts, rule)) {
            asked[i].hosts = classicHostsFor(family, *length);
            continue;
        }
        // Too many hosts for the largest subnet the cloud allows: say which length they need.
        int needed = allowed.shortest - 1;
        while (needed > 0 && hostFacts(Prefix(Address::fromBits(family, 0), needed), rule).count < asked[i].hosts)
            --needed;
        return Error::atItem(ErrorCode::LargerThanRule, i + 1,
                             {requestName(requests[i], i), hostsText(requests[i].hosts), std::to_string(needed),
                              planRuleName(rule), std::to_string(allowed.shortest)});
    }
    Result<VlsmPlan> placed = planVlsm(space, asked, cloud ? HostRule::Classic : coreRuleOf(rule));
    if (!placed) {
        Error error = placed.error();
        // The error speaks of the request by its name, of the hosts asked for and of the room under
        // the plan's rule.
        if (error.item >= 1 && error.item <= requests.size() && !error.values.empty()) {
            const HostRequest &request = requests[error.item - 1];
            error.values[0] = requestName(request, error.item - 1);
            if (error.code == ErrorCode::RequestTooLarge || error.code == ErrorCode::RequestNoRoom)
                error.values.at(1) = hostsText(request.hosts);
            if (error.code == ErrorCode::RequestTooLarge)
                error.values.at(3) = hostsText(hostFacts(space, rule).count);
        }
        return error;
    }
    VlsmChange result;
    result.placed = std::move(placed.value());
    const BlockFields *holderFields = plan.find(holder);
    for (Placement &subnet : result.placed.subnets) {
        std::size_t index = 0;
        std::from_chars(subnet.name.data(), subnet.name.data() + subnet.name.size(), index);
        const HostRequest &request = requests[index];
        subnet.name = request.name;
        subnet.hosts = request.hosts;
        if (std::optional<Error> error = placeUnder(plan, holder, subnet.subnet, result.change.added))
            return *error;
        BlockFields fields = freshChild(holderFields);
        fields.name = subnet.name;
        if (std::optional<Error> error = checkFields(fields))
            return *error;
        result.change.added.push_back({subnet.subnet, std::move(fields)});
    }
    sortBlocks(result.change.added);
    return result;
}

Result<Change> reserveRange(const Plan &plan, const Address &first, const Address &last, const std::string &reason)
{
    const Result<std::vector<Prefix>> pieces = rangeToPrefixes(first, last);
    if (!pieces)
        return pieces.error();
    BlockFields reserved;
    reserved.description = reason;
    reserved.status = BlockStatus::Reserved;
    if (std::optional<Error> error = checkFields(reserved))
        return *error;
    Change change;
    for (const Prefix &piece : *pieces) {
        std::optional<Prefix> holder;
        if (std::optional<Error> error = checkFree(plan, piece, holder))
            return *error;
        if (std::optional<Error> error = placeUnder(plan, *holder, piece, change.added))
            return *error;
        BlockFields fields = reserved;
        fields.colour = plan.find(*holder)->colour;
        change.added.push_back({piece, std::move(fields)});
    }
    sortBlocks(change.added);
    return change;
}

} // namespace veradine
