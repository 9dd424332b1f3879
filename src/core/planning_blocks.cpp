// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The planning that makes blocks: VLSM, a range as prefixes, summaries. The equal split (Split, in
// planning.cpp) is what the main window runs from its first keystroke; these run only once a later
// page or the command line asks, so they are a file of their own, which the program's linker script
// keeps out of start-up's pages.

#include "planning.h"

#include "classless.h"
#include "core_text.h"
#include "planning_internal.h"

#include <algorithm>

namespace veradine {

using planning::bitWidth;
using planning::trailingZeros;

namespace {

// A request as its error names it: "Lab" in quotes, or "subnet 3" when it has no name.
std::string requestName(const HostRequest &request, std::size_t index)
{
    return request.name.empty() ? tr("subnet %1").arg(index + 1).str() : '"' + request.name + '"';
}

std::string hostsText(Uint128 hosts)
{
    return groupedText(decimalText(hosts));
}

} // namespace

Result<VlsmPlan> planVlsm(const Prefix &parent, std::span<const HostRequest> requests, HostRule rule)
{
    const Prefix whole = networkPrefix(parent);
    const Family family = whole.family();
    const int bits = whole.bits();
    const int parentHostBits = whole.hostBits();

    struct Sized
    {
        std::size_t index;
        int length;
    };
    std::vector<Sized> order;
    order.reserve(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const HostRequest &request = requests[i];
        const std::optional<int> length = lengthForHosts(family, request.hosts, rule);
        if (request.hosts == 0)
            return Error::atItem(ErrorCode::NoHosts, i + 1, {requestName(request, i)});
        if (!length || *length < whole.length())
            return Error::atItem(ErrorCode::RequestTooLarge, i + 1,
                                 {requestName(request, i), hostsText(request.hosts), toString(whole),
                                  hostsText(hostCount(whole, rule))});
        order.push_back({i, *length});
    }
    // Largest first; equal sizes keep the order they were asked in.
    std::stable_sort(order.begin(), order.end(), [](const Sized &a, const Sized &b) { return a.length < b.length; });

    VlsmPlan plan;
    plan.subnets.reserve(order.size());
    Uint128 offset = 0; // from the parent's network address to the next free address
    bool full = false;
    for (const Sized &item : order) {
        const HostRequest &request = requests[item.index];
        const Uint128 sizeLessOne = lowBits(bits - item.length);
        // Largest first, so the next free address is aligned for every later, smaller block.
        if (full || sizeLessOne > lowBits(parentHostBits) - offset) {
            const std::string left = full ? std::string("0") : decimalText(lowBits(parentHostBits) - offset + 1);
            return Error::atItem(ErrorCode::RequestNoRoom, item.index + 1,
                                 {requestName(request, item.index), hostsText(request.hosts),
                                  std::to_string(item.length), groupedText(left), toString(whole)});
        }
        plan.subnets.push_back({request.name, request.hosts,
                                Prefix{Address::fromBits(family, whole.address().value() + offset), item.length}});
        if (sizeLessOne == lowBits(parentHostBits) - offset)
            full = true;
        else
            offset += sizeLessOne + 1;
    }
    if (!full) {
        const Result<std::vector<Prefix>> rest = rangeToPrefixes(
            Address::fromBits(family, whole.address().value() + offset), lastAddress(whole));
        plan.free = rest.value();
    }
    return plan;
}

Result<std::vector<Prefix>> rangeToPrefixes(const Address &first, const Address &last)
{
    if (first.family() != last.family())
        return Error(ErrorCode::FamiliesDiffer, 0);
    if (last < first)
        return Error(ErrorCode::RangeReversed, 0, {toString(first), toString(last)});
    const int width = first.bits();
    std::vector<Prefix> prefixes;
    Uint128 start = first.value();
    const Uint128 end = last.value();
    for (;;) {
        const Uint128 span = end - start; // addresses left, less one
        const int fits = span == lowBits(width) ? width : bitWidth(span + 1) - 1;
        const int block = std::min(trailingZeros(start, width), fits);
        prefixes.push_back(Prefix{Address::fromBits(first.family(), start), width - block});
        const Uint128 blockLessOne = lowBits(block);
        if (blockLessOne == span)
            break;
        start += blockLessOne + 1;
    }
    return prefixes;
}

std::vector<Prefix> summarize(std::vector<Prefix> prefixes)
{
    for (Prefix &prefix : prefixes)
        prefix = networkPrefix(prefix);
    // Address order, and a shorter prefix before the longer ones that start where it does: the
    // prefixes' own order.
    std::sort(prefixes.begin(), prefixes.end());
    std::vector<Prefix> result;
    for (const Prefix &prefix : prefixes) {
        if (!result.empty() && contains(result.back(), prefix))
            continue;
        result.push_back(prefix);
        // Two halves of one prefix become that prefix, as often as that goes.
        while (result.size() >= 2) {
            const Prefix &low = result[result.size() - 2];
            const Prefix &high = result.back();
            if (low.length() != high.length() || low.length() == 0 || low.family() != high.family())
                break;
            const Uint128 half = Uint128{1} << low.hostBits();
            if ((low.address().value() & half) != 0 || low.address().value() + half != high.address().value())
                break;
            const Prefix merged{low.address(), low.length() - 1};
            result.pop_back();
            result.back() = merged;
        }
    }
    return result;
}

} // namespace veradine
