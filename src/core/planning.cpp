// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "planning.h"

#include "classless.h"
#include "core_text.h"
#include "planning_internal.h"

#include <algorithm>

namespace veradine {

using planning::bitWidth;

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

} // namespace veradine
