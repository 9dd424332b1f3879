// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "planning.h"

#include "classless.h"
#include "core_text.h"

#include <algorithm>
#include <bit>

namespace veradine {

namespace {

// The number of bits needed to write the value: 0 for 0, 128 for 2^127 and above.
int bitWidth(Uint128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 64 + std::bit_width(high);
    return std::bit_width(static_cast<std::uint64_t>(value));
}

int trailingZeros(Uint128 value, int width)
{
    const auto low = static_cast<std::uint64_t>(value);
    if (low != 0)
        return std::countr_zero(low);
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::countr_zero(high) : width;
}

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

Result<Split> Split::make(const Prefix &parent, int length)
{
    const int bits = parent.bits();
    if (length > bits)
        return Error(ErrorCode::LengthTooLarge, 0, {std::to_string(length), std::to_string(bits)});
    if (length < parent.length())
        return Error(ErrorCode::SplitTooShort, 0,
                     {toString(networkPrefix(parent)), std::to_string(length), std::to_string(parent.length())});
    return Split(networkPrefix(parent), length);
}

Result<Split> Split::intoAtLeast(const Prefix &parent, Uint128 count)
{
    if (count == 0)
        return Error(ErrorCode::NoSubnets, 0);
    const int extra = bitWidth(count - 1); // ceil(log2 count)
    const int hostBits = parent.hostBits();
    if (extra > hostBits)
        return Error(ErrorCode::TooManySubnets, 0,
                     {toString(networkPrefix(parent)), powerOfTwoText(hostBits), decimalText(count)});
    return Split(networkPrefix(parent), parent.length() + extra);
}

Uint128 Split::lastIndex() const
{
    return lowBits(exponent());
}

std::string Split::countText() const
{
    return powerOfTwoText(exponent());
}

Prefix Split::at(Uint128 index) const
{
    const int shift = m_parent.bits() - m_length;
    // The index has at most exponent() bits, so the shifted value stays inside the parent.
    const Uint128 offset = shift >= 128 ? 0 : index << shift;
    return Prefix{Address::fromBits(m_parent.family(), m_parent.address().value() + offset), m_length};
}

std::optional<Uint128> Split::indexOf(const Address &address) const
{
    if (!contains(m_parent, address))
        return std::nullopt;
    const int shift = m_parent.bits() - m_length;
    const Uint128 offset = address.value() - m_parent.address().value();
    return shift >= 128 ? 0 : offset >> shift;
}

std::optional<int> lengthForHosts(Family family, Uint128 hosts, HostRule rule)
{
    if (hosts == 0)
        return std::nullopt;
    const int bits = addressBits(family);
    if (rule == HostRule::Standard && hosts <= 2)
        return bits + 1 - static_cast<int>(hosts); // one host in a /32 or /128, two in a /31 or /127
    // The addresses a subnet needs: the hosts, and the addresses they may not use.
    const Uint128 reserved = family == Family::V4 ? 2 : 1;
    if (hosts > lowBits(bits) - reserved + 1)
        return std::nullopt;
    // hosts + reserved - 1 does not wrap: for IPv6 it is hosts, for IPv4 at most 2^32 - 1.
    const int hostBits = bitWidth(hosts + reserved - 1);
    return bits - hostBits;
}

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
