// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What a person does to a plan. Each operation looks at the plan and returns the Change that does
// it, or the error that keeps it from being done; nothing changes until the caller applies the
// change (apply() in plan.h, which returns the inverse: the window keeps those on its undo stack,
// the command line applies and saves). So every operation is undoable, and an operation that
// fails has changed nothing.
//
// New blocks get the fields of a fresh child: the parent's colour, the status "active" (or the
// parent's, when that is "reserved" or "deprecated"), nothing else. In a block split equally
// (splitLength set), a new block must be one of the split's subnets or lie inside one; the subnet
// that holds it then becomes a block too.

#include "plan.h"
#include "planning.h"

#include <span>

namespace veradine {

// ---- Split and join ----

// How far a split goes when the length is a choice: IPv6 blocks on nibble boundaries (a /32 into
// /36s, a /33 into /36s), any bit when asked.
enum class SplitStep : std::uint8_t { Nibble, AnyBit };

// The length a split of the block goes to by default: one bit more for IPv4 (two halves), the next
// nibble boundary for IPv6 (sixteen, or fewer from a length between boundaries).
int defaultSplitLength(const Prefix &block);

// The block cut into the equal subnets of the length (longer than the block's, at most the
// family's; for IPv6 a multiple of 4 unless the step is AnyBit). The block must be a leaf: not split
// already. Up to MaxSplitBlocks subnets become blocks; a split into more marks the block instead
// (splitLength), and its subnets are shown, not held.
Result<Change> split(const Plan &plan, const Prefix &block, int length, SplitStep step = SplitStep::Nibble);
// Two halves; 2^exponent subnets.
Result<Change> splitInTwo(const Plan &plan, const Prefix &block);
Result<Change> splitInto(const Plan &plan, const Prefix &block, int exponent);

// The blocks a join (or a removal) would drop with something a person wrote on them (a name, a
// description, a VLAN, tags), in address order: what the window shows before asking.
std::vector<Block> fieldsLostByJoin(const Plan &plan, const Prefix &block);

// Every block the block holds taken out again (and its split mark cleared); the block keeps its own
// fields. When blocks with names or notes would go, the error says how many and names the first
// (ErrorCode::DropsFields) unless dropFields is true: the caller asks first.
Result<Change> join(const Plan &plan, const Prefix &block, bool dropFields = false);

// ---- Blocks ----

// A new block at the prefix (host bits cleared, not a block already) with the fields: inside a
// block, as a new root, or between a block and the blocks it holds, which become its children.
Result<Change> addBlock(const Plan &plan, const Prefix &prefix, BlockFields fields);
// The block and every block it holds taken out; like join() it asks before dropping notes (the
// block's own included).
Result<Change> removeBlock(const Plan &plan, const Prefix &block, bool dropFields = false);
// New fields for a block (its split mark stays as it is). No change when they are the same.
Result<Change> setFields(const Plan &plan, const Prefix &block, BlockFields fields);
Result<Change> setSettings(const Plan &plan, PlanSettings settings);

// ---- Allocation ----

// The lowest free prefix of the length inside the block (what an IPAM's "available prefixes" gives
// first): an error when the block is not one, the length is not longer than the block's, or no
// such prefix is free.
Result<Prefix> nextFree(const Plan &plan, const Prefix &block, int length);
// That prefix made a block with the fields.
Result<Change> allocate(const Plan &plan, const Prefix &block, int length, BlockFields fields);

struct VlsmChange
{
    Change change;
    VlsmPlan placed; // the subnets with the hosts asked for, and what is left of the space
};

// Variable-length subnets for named host counts inside free space: either a block with no blocks in
// it (the subnets become its children) or a free prefix inside a block. Host counts follow the
// plan's host rule, a cloud's smallest and largest subnet included; the subnets are named after the
// requests. Errors name the request (item: its place in the list, from 1).
Result<VlsmChange> vlsm(const Plan &plan, const Prefix &space, std::span<const HostRequest> requests);

// The range first to last as the fewest prefixes, each a new block with the status "reserved" and
// the reason as its description. The range may cross blocks (each prefix goes under the block that
// holds it) but must lie in the roots and overlap no block: the error names the first it meets.
Result<Change> reserveRange(const Plan &plan, const Address &first, const Address &last, const std::string &reason);

} // namespace veradine
