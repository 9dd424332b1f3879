// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "classless.h"

#include "classful.h"
#include "core_text.h"

#include <array>

namespace veradine {

namespace {

int hostBits(const Prefix &prefix)
{
    return prefix.address.bits() - prefix.length;
}

Uint128 familyBits(Family family)
{
    return lowBits(addressBits(family));
}

} // namespace

Address netmask(Family family, int length)
{
    return Address::fromBits(family, familyBits(family) & ~lowBits(addressBits(family) - length));
}

Address wildcard(Family family, int length)
{
    return Address::fromBits(family, lowBits(addressBits(family) - length));
}

Address network(const Prefix &prefix)
{
    return Address::fromBits(prefix.address.family(), prefix.address.value() & ~lowBits(hostBits(prefix)));
}

Address lastAddress(const Prefix &prefix)
{
    return Address::fromBits(prefix.address.family(), prefix.address.value() | lowBits(hostBits(prefix)));
}

Prefix networkPrefix(const Prefix &prefix)
{
    return Prefix{network(prefix), prefix.length};
}

bool contains(const Prefix &prefix, const Address &address)
{
    return prefix.address.family() == address.family()
        && ((prefix.address.value() ^ address.value()) & ~lowBits(hostBits(prefix))) == 0;
}

bool contains(const Prefix &outer, const Prefix &inner)
{
    return outer.length <= inner.length && contains(outer, inner.address);
}

std::optional<Address> broadcast(const Prefix &prefix)
{
    if (!prefix.address.isV4() || prefix.length > 30)
        return std::nullopt;
    return lastAddress(prefix);
}

Address firstHost(const Prefix &prefix)
{
    const int host = hostBits(prefix);
    if (host <= 1)
        return network(prefix);
    return Address::fromBits(prefix.address.family(), network(prefix).value() + 1);
}

Address lastHost(const Prefix &prefix)
{
    const int host = hostBits(prefix);
    if (host <= 1 || !prefix.address.isV4())
        return lastAddress(prefix);
    return Address::fromBits(prefix.address.family(), lastAddress(prefix).value() - 1);
}

Uint128 hostCount(const Prefix &prefix)
{
    const int host = hostBits(prefix);
    if (host == 0)
        return 1;
    if (host == 1)
        return 2;
    // 2^host less the network address, and for IPv4 the broadcast address too.
    return lowBits(host) + 1 - (prefix.address.isV4() ? 2 : 1);
}

QString addressCountText(const Prefix &prefix)
{
    return powerOfTwoText(hostBits(prefix));
}

char addressClass(Ipv4Address address)
{
    return classful::networkClass(address.octet(0));
}

int classfulLength(Ipv4Address address)
{
    return classful::networkBits(addressClass(address));
}

// ---- Reverse DNS ----

QStringList reverseZones(const Prefix &prefix)
{
    const bool v4 = prefix.address.isV4();
    const int step = v4 ? 8 : 4; // an octet or a nibble a label
    const int boundary = (prefix.length + step - 1) / step * step;
    const int labels = boundary / step;
    const int width = prefix.address.bits();
    const Uint128 first = network(prefix).value();
    const int zones = 1 << (boundary - prefix.length); // at most 2^7
    QStringList result;
    result.reserve(zones);
    for (int k = 0; k < zones; ++k) {
        // Only a prefix below its boundary has more than one zone, so the shift stays below the width.
        const Uint128 value = k == 0 ? first : first + (Uint128(static_cast<unsigned>(k)) << (width - boundary));
        QString zone;
        for (int label = labels - 1; label >= 0; --label) {
            const auto part = static_cast<unsigned>((value >> (width - step * (label + 1))) & ((1u << step) - 1));
            zone += v4 ? QString::number(part) : QString::number(part, 16);
            zone += u'.';
        }
        zone += v4 ? QStringLiteral("in-addr.arpa") : QStringLiteral("ip6.arpa");
        result << zone;
    }
    return result;
}

} // namespace veradine
