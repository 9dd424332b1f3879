// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// An address plan: one or more root networks of either family, each a tree of blocks. A block is a
// prefix with a name, a description, a VLAN, a status, a colour and tags.
//
// The tree is held as the blocks alone, in one ordered map keyed by prefix. Two prefixes either
// nest or do not meet, so any set of distinct prefixes is a tree: a block's parent is the longest
// block that holds it, a root is a block no other block holds, and the order of the map (Prefix's
// <=>: by address, the shorter first) lists a block before the blocks it holds, which is the tree's
// preorder. Lookups, inserts and removals cost O(log n); the children of a block are found by
// skipping over each child's own blocks (O(children x log n)). Free space, the parts of a block no
// child covers, is computed and never stored.
//
// A split into more subnets than a plan should hold (MaxSplitBlocks) is kept as one block marked
// with the split's length (BlockFields::splitLength): it is shown as the equal split (the core's
// Split, any subnet in O(1)), and only the subnets given fields of their own are held as blocks, all
// of that length.
//
// The plan changes only through a Change (blocks removed, blocks added, fields before and after)
// that apply() performs; apply() returns the inverse change, so undo and redo are applying inverses.
// The operations that make changes (split, join, VLSM, allocate, reserve, ...) are in
// plan_operations.h; the .veradine file in plan_file.h.

#include "address.h"
#include "error.h"
#include "host_rules.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veradine {

// NetBox's words for the state of a prefix.
enum class BlockStatus : std::uint8_t { Container, Active, Reserved, Deprecated };
const char *statusKey(BlockStatus status); // "container", "active", "reserved", "deprecated"
std::optional<BlockStatus> statusFromKey(std::string_view key);

// The named colours a block may carry (besides "#rrggbb"): red, orange, yellow, green, teal, blue,
// purple, pink, brown, grey.
std::span<const char *const> colourNames();
// Whether the text is a colour: empty (none), one of the names, or "#" and six hexadecimal digits.
bool isColour(std::string_view text);

// A VLAN id is 1 to 4094; 0 stands for none.
constexpr std::uint16_t NoVlan = 0;
constexpr std::uint16_t MaxVlan = 4094;

struct BlockFields
{
    std::string name;
    std::string description;
    std::string colour; // empty, a name of colourNames(), or "#rrggbb"
    std::vector<std::string> tags; // in the order given, each once
    std::uint16_t vlan = NoVlan;
    BlockStatus status = BlockStatus::Active;
    // 0, or the length of the equal split the block is shown as (see above). Set by the operations
    // that split and join; setFields() keeps it.
    std::uint8_t splitLength = 0;

    friend bool operator==(const BlockFields &, const BlockFields &) = default;
};

// Whether the fields hold anything a person wrote (a name, a description, a VLAN or tags), so
// that dropping them needs the caller's word.
bool hasNotes(const BlockFields &fields);

// An error in the fields themselves (a VLAN out of range, a colour that is none, a tag that is
// empty or given twice, text that is not UTF-8); nullopt when they are sound.
std::optional<Error> checkFields(const BlockFields &fields);

struct Block
{
    Prefix prefix;
    BlockFields fields;

    friend bool operator==(const Block &, const Block &) = default;
};

struct PlanSettings
{
    std::string name;
    std::string description;
    PlanRule hostRule = PlanRule::Standard;

    friend bool operator==(const PlanSettings &, const PlanSettings &) = default;
};

// The most subnets one split makes into blocks of their own: a /36 into 4,096 /48s is one step
// of 4,096 blocks, and a split into more is kept as one block marked as split (shown as the equal
// split, any number of subnets). 4,096 blocks are inserted, and taken out again by undo, well
// within a millisecond.
constexpr std::size_t MaxSplitBlocks = 4096;

// For long work (reading, importing): called now and then with the work done and the whole;
// returning false cancels the work (its result is then ErrorCode::Cancelled).
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct Change;

class Plan
{
public:
    using Blocks = std::map<Prefix, BlockFields>;

    const PlanSettings &settings() const { return m_settings; }
    PlanRule hostRule() const { return m_settings.hostRule; }

    // Every block in address order (the tree's preorder).
    const Blocks &blocks() const { return m_blocks; }
    std::size_t size() const { return m_blocks.size(); }
    bool empty() const { return m_blocks.empty(); }
    const BlockFields *find(const Prefix &prefix) const;
    bool contains(const Prefix &prefix) const { return m_blocks.count(prefix) != 0; }

    // The longest block that holds the prefix and is not the prefix itself; nullopt for a root (or
    // a prefix no block holds).
    std::optional<Prefix> parentOf(const Prefix &prefix) const;
    // The longest block that holds the prefix, the prefix itself when it is a block.
    std::optional<Prefix> deepestHolding(const Prefix &prefix) const;
    std::vector<Prefix> roots() const;
    // The blocks whose parent the block is, in address order; the roots for an invalid prefix.
    std::vector<Prefix> children(const Prefix &block) const;
    bool hasChildren(const Prefix &block) const;
    // Every block the block holds (children, their children, ...), in address order.
    std::vector<Block> descendants(const Prefix &block) const;
    std::size_t descendantCount(const Prefix &block) const;
    // The parts of the block no child covers, as the fewest prefixes, in address order. In a block
    // split equally (splitLength set) these are its subnets that are not held as blocks, merged.
    std::vector<Prefix> freeSpace(const Prefix &block) const;
    // The first block that lies inside the prefix or is the prefix (address order); nullopt when the
    // prefix holds none.
    std::optional<Prefix> firstBlockWithin(const Prefix &prefix) const;

    friend bool operator==(const Plan &, const Plan &) = default;

private:
    friend Result<Change> apply(Plan &plan, const Change &change);
    friend Result<Change> apply(Plan &plan, Change &&change);
    friend class PlanBuilder;

    Blocks::const_iterator afterSubtree(const Prefix &block) const;
    std::optional<Error> perform(const Change &change);

    PlanSettings m_settings;
    Blocks m_blocks;
};

// ---- Changes ----

struct FieldEdit
{
    Prefix prefix;
    BlockFields before;
    BlockFields after;

    friend bool operator==(const FieldEdit &, const FieldEdit &) = default;
};

struct SettingsEdit
{
    PlanSettings before;
    PlanSettings after;

    friend bool operator==(const SettingsEdit &, const SettingsEdit &) = default;
};

// One undoable step: the blocks taken out (with their fields, so that the inverse puts them back),
// the blocks put in, the fields changed on blocks that stay. Blocks are in address order; a block
// is in at most one of the three lists.
struct Change
{
    std::vector<Block> removed;
    std::vector<Block> added;
    std::vector<FieldEdit> edits;
    std::optional<SettingsEdit> settings;

    bool empty() const { return removed.empty() && added.empty() && edits.empty() && !settings; }
    // The change that undoes this one.
    Change inverse() const;

    friend bool operator==(const Change &, const Change &) = default;
};

// Performs the change and returns its inverse. The change must fit the plan as it is (each block to
// remove there with the fields given, each block to add not there, each edit's "before" the
// block's fields); when it does not, the plan stays as it was and the error names the first
// block that does not fit (ErrorCode::ChangeNotApplicable). The second form makes the inverse of
// the change itself, without copying its blocks: an undo command can keep one change and apply it
// back and forth (change = apply(plan, std::move(change)).value()).
Result<Change> apply(Plan &plan, const Change &change);
Result<Change> apply(Plan &plan, Change &&change);

// ---- Small helpers the operations, the file and the editions share ----

// The prefix with its host bits cleared, its last address, and whether it has host bits set.
Prefix blockOf(const Prefix &prefix);
Address lastOf(const Prefix &prefix);
// "10.20.0.0/24" or "10.20.0.0/24 (Library)": a block as messages name it.
std::string blockLabel(const Prefix &prefix, const BlockFields *fields);

// Whether the text is valid UTF-8; the byte offset of the first byte that is not, or npos.
std::size_t firstNonUtf8(std::string_view text);

} // namespace veradine
