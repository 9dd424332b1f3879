// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Planning with prefixes: equal splits, VLSM, ranges to prefixes, summaries.

#include "address.h"
#include "classless.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veradine {

// A prefix cut into the 2^(length - parent length) subnets of one length. Any subnet, and the
// subnet that holds an address, are found in constant time, so a split of any size can be walked
// or shown a page at a time without being held.
class Split
{
public:
    // The split of parent (host bits cleared) into subnets of length; an error when the length is
    // shorter than the parent's or longer than the family's.
    static Result<Split> make(const Prefix &parent, int length);
    // The fewest equal subnets that number at least count: the length is the parent's plus
    // ceil(log2 count). An error when count is 0 or the parent cannot be cut so often.
    static Result<Split> intoAtLeast(const Prefix &parent, Uint128 count);

    const Prefix &parent() const { return m_parent; }
    int length() const { return m_length; }
    // There are 2^exponent() subnets; lastIndex() is one less (2^128 - 1 for ::/0 into /128).
    int exponent() const { return m_length - m_parent.length(); }
    Uint128 lastIndex() const;
    std::string countText() const; // 2^exponent() in decimal

    // Subnet index (0 to lastIndex()), counted from the parent's network address.
    Prefix at(Uint128 index) const;
    // The index of the subnet that holds the address; nullopt when the parent does not hold it.
    std::optional<Uint128> indexOf(const Address &address) const;

    // Calls visit(const Prefix &) for each subnet in order, until it returns false.
    template <class Visit>
    void forEach(Visit visit) const
    {
        const Uint128 last = lastIndex();
        for (Uint128 index = 0;; ++index) {
            if (!visit(at(index)) || index == last)
                return;
        }
    }

private:
    Split(const Prefix &parent, int length)
        : m_parent(parent)
        , m_length(length)
    {
    }
    Prefix m_parent;
    int m_length = 0;
};

// The longest prefix length of the family whose subnets hold hosts usable hosts under the rule;
// nullopt when even the whole family is too small or hosts is 0.
std::optional<int> lengthForHosts(Family family, Uint128 hosts, HostRule rule = HostRule::Standard);

struct HostRequest
{
    std::string name;
    Uint128 hosts = 0;
};

struct Placement
{
    std::string name;
    Uint128 hosts = 0; // as asked for
    Prefix subnet;
};

struct VlsmPlan
{
    std::vector<Placement> subnets; // in address order
    std::vector<Prefix> free; // what is left of the parent, as the fewest prefixes, in address order
};

// Variable-length subnets: each request gets the smallest prefix that holds its hosts; the largest
// are placed first, each at the lowest free aligned address of the parent. When a request does
// not fit, the error names it (item: its place in the list, from 1) and says why. Host counts follow
// the rule.
Result<VlsmPlan> planVlsm(const Prefix &parent, std::span<const HostRequest> requests,
                          HostRule rule = HostRule::Standard);

// The fewest prefixes that cover first to last exactly, in address order (at most 2 x 128).
Result<std::vector<Prefix>> rangeToPrefixes(const Address &first, const Address &last);

// The fewest prefixes that cover exactly what the given ones cover (host bits cleared first):
// IPv4 ones first, each family in address order.
std::vector<Prefix> summarize(std::vector<Prefix> prefixes);

} // namespace veradine
