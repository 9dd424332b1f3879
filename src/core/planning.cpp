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

QString requestName(const HostRequest &request, std::size_t index)
{
    return request.name.isEmpty() ? tr("subnet %1").arg(index + 1) : QLatin1Char('"') + request.name + QLatin1Char('"');
}

} // namespace

Result<Split> Split::make(const Prefix &parent, int length)
{
    const int bits = parent.address.bits();
    if (length > bits)
        return Error{0, tr("prefix length %1 is more than %2").arg(length).arg(bits)};
    if (length < parent.length)
        return Error{0,
                     tr("%1 cannot be split into /%2 subnets: they must be at least /%3")
                         .arg(toString(networkPrefix(parent)))
                         .arg(length)
                         .arg(parent.length)};
    return Split(networkPrefix(parent), length);
}

Result<Split> Split::intoAtLeast(const Prefix &parent, Uint128 count)
{
    if (count == 0)
        return Error{0, tr("the number of subnets must be at least 1")};
    const int extra = bitWidth(count - 1); // ceil(log2 count)
    const int hostBits = parent.address.bits() - parent.length;
    if (extra > hostBits)
        return Error{0,
                     tr("%1 holds at most %2 subnets, not %3")
                         .arg(toString(networkPrefix(parent)), powerOfTwoText(hostBits), decimalText(count))};
    return Split(networkPrefix(parent), parent.length + extra);
}

Uint128 Split::lastIndex() const
{
    return lowBits(exponent());
}

QString Split::countText() const
{
    return powerOfTwoText(exponent());
}

Prefix Split::at(Uint128 index) const
{
    const int shift = m_parent.address.bits() - m_length;
    // The index has at most exponent() bits, so the shifted value stays inside the parent.
    const Uint128 offset = shift >= 128 ? 0 : index << shift;
    return Prefix{Address::fromBits(m_parent.address.family(), m_parent.address.value() + offset), m_length};
}

std::optional<Uint128> Split::indexOf(const Address &address) const
{
    if (!contains(m_parent, address))
        return std::nullopt;
    const int shift = m_parent.address.bits() - m_length;
    const Uint128 offset = address.value() - m_parent.address.value();
    return shift >= 128 ? 0 : offset >> shift;
}

std::optional<int> lengthForHosts(Family family, Uint128 hosts)
{
    if (hosts == 0)
        return std::nullopt;
    const int bits = addressBits(family);
    // The addresses a subnet needs: the hosts, and the addresses they may not use.
    const Uint128 reserved = family == Family::V4 ? 2 : 1;
    if (hosts > lowBits(bits) - reserved + 1)
        return std::nullopt;
    const Uint128 needed = hosts + reserved; // does not wrap: checked just above (2^128 - 1 + 1 is the only wrap)
    const int hostBits = needed == 0 ? 128 : bitWidth(needed - 1);
    return bits - hostBits;
}

Result<VlsmPlan> planVlsm(const Prefix &parent, std::span<const HostRequest> requests)
{
    const Prefix whole = networkPrefix(parent);
    const Family family = whole.address.family();
    const int bits = whole.address.bits();
    const int parentHostBits = bits - whole.length;

    struct Sized
    {
        std::size_t index;
        int length;
    };
    std::vector<Sized> order;
    order.reserve(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const HostRequest &request = requests[i];
        const std::optional<int> length = lengthForHosts(family, request.hosts);
        const auto position = static_cast<qsizetype>(i + 1);
        if (request.hosts == 0)
            return Error{position, tr("%1 asks for no hosts").arg(requestName(request, i))};
        if (!length || *length < whole.length)
            return Error{position,
                         tr("%1 (%2 hosts) does not fit: %3 has room for %4 hosts at most")
                             .arg(requestName(request, i), groupedText(decimalText(request.hosts)), toString(whole),
                                  groupedText(decimalText(hostCount(whole))))};
        order.push_back({i, *length});
    }
    // Largest first; equal sizes keep the order they were asked in.
    std::stable_sort(order.begin(), order.end(), [](const Sized &a, const Sized &b) { return a.length < b.length; });

    VlsmPlan plan;
    Uint128 offset = 0; // from the parent's network address to the next free address
    bool full = false;
    for (const Sized &item : order) {
        const HostRequest &request = requests[item.index];
        const Uint128 sizeLessOne = lowBits(bits - item.length);
        // Largest first, so the next free address is aligned for every later, smaller block.
        if (full || sizeLessOne > lowBits(parentHostBits) - offset) {
            const QString left = full ? QStringLiteral("0") : decimalText(lowBits(parentHostBits) - offset + 1);
            return Error{static_cast<qsizetype>(item.index + 1),
                         tr("%1 (%2 hosts, a /%3) does not fit: only %4 addresses of %5 are left after the larger "
                            "subnets")
                             .arg(requestName(request, item.index), groupedText(decimalText(request.hosts)))
                             .arg(item.length)
                             .arg(groupedText(left), toString(whole))};
        }
        plan.subnets.push_back({request.name, request.hosts,
                                Prefix{Address::fromBits(family, whole.address.value() + offset), item.length}});
        if (sizeLessOne == lowBits(parentHostBits) - offset)
            full = true;
        else
            offset += sizeLessOne + 1;
    }
    if (!full) {
        const Result<std::vector<Prefix>> rest = rangeToPrefixes(
            Address::fromBits(family, whole.address.value() + offset), lastAddress(whole));
        plan.free = rest.value();
    }
    return plan;
}

Result<std::vector<Prefix>> rangeToPrefixes(const Address &first, const Address &last)
{
    if (first.family() != last.family())
        return Error{0, tr("the first and the last address must be of one family")};
    if (last < first)
        return Error{0, tr("the first address %1 comes after the last %2").arg(toString(first), toString(last))};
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
    // Address order, and a shorter prefix before the longer ones that start where it does.
    std::sort(prefixes.begin(), prefixes.end(), [](const Prefix &a, const Prefix &b) {
        return a.address == b.address ? a.length < b.length : a.address < b.address;
    });
    std::vector<Prefix> result;
    for (const Prefix &prefix : prefixes) {
        if (!result.empty() && contains(result.back(), prefix))
            continue;
        result.push_back(prefix);
        // Two halves of one prefix become that prefix, as often as that goes.
        while (result.size() >= 2) {
            const Prefix &low = result[result.size() - 2];
            const Prefix &high = result.back();
            if (low.length != high.length || low.length == 0 || low.address.family() != high.address.family())
                break;
            const int width = low.address.bits();
            const Uint128 half = Uint128{1} << (width - low.length);
            if ((low.address.value() & half) != 0 || low.address.value() + half != high.address.value())
                break;
            const Prefix merged{low.address, low.length - 1};
            result.pop_back();
            result.back() = merged;
        }
    }
    return result;
}

} // namespace veradine
