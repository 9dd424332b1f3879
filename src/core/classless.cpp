// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "classless.h"

#include "classful.h"
#include "core_text.h"

namespace veradine {

namespace {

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
    if (!prefix.isValid())
        return {};
    return Address::fromBits(prefix.family(), prefix.address().value() & ~lowBits(prefix.hostBits()));
}

Address lastAddress(const Prefix &prefix)
{
    if (!prefix.isValid())
        return {};
    return Address::fromBits(prefix.family(), prefix.address().value() | lowBits(prefix.hostBits()));
}

Prefix networkPrefix(const Prefix &prefix)
{
    return Prefix{network(prefix), prefix.length()};
}

std::optional<Address> broadcast(const Prefix &prefix)
{
    if (!prefix.isValid() || !prefix.isV4() || prefix.length() > 30)
        return std::nullopt;
    return lastAddress(prefix);
}

const char *hostRuleName(HostRule rule)
{
    return rule == HostRule::Classic ? "no /31 and /32 for hosts" : "standard (RFC 3021 /31, /32)";
}

Address firstHost(const Prefix &prefix, HostRule rule)
{
    // The network address is a host only in a prefix of one or two addresses under the standard
    // rule; otherwise the first host is the one after it, when there is one.
    const int host = prefix.hostBits();
    const bool networkIsHost = rule == HostRule::Standard && host <= 1;
    if (networkIsHost || hostCount(prefix, rule) == 0)
        return network(prefix);
    return Address::fromBits(prefix.family(), network(prefix).value() + 1);
}

Address lastHost(const Prefix &prefix, HostRule rule)
{
    // Only an IPv4 prefix of four addresses or more keeps its last address (the broadcast address)
    // from its hosts.
    if (!prefix.isV4() || prefix.hostBits() <= 1 || hostCount(prefix, rule) == 0)
        return lastAddress(prefix);
    return Address::fromBits(prefix.family(), lastAddress(prefix).value() - 1);
}

Uint128 hostCount(const Prefix &prefix, HostRule rule)
{
    if (!prefix.isValid())
        return 0;
    const int host = prefix.hostBits();
    const bool v4 = prefix.isV4();
    if (rule == HostRule::Standard) {
        if (host == 0)
            return 1;
        if (host == 1)
            return 2;
    } else if (host <= (v4 ? 1 : 0)) {
        return 0;
    }
    // 2^host less the network address, and for IPv4 the broadcast address too.
    return lowBits(host) + 1 - (v4 ? 2 : 1);
}

std::string addressCountText(const Prefix &prefix)
{
    return powerOfTwoText(prefix.hostBits());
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

std::vector<std::string> reverseZones(const Prefix &prefix)
{
    static constexpr char HexDigits[] = "0123456789abcdef";
    const bool v4 = prefix.isV4();
    const int step = v4 ? 8 : 4; // an octet or a nibble a label
    const int boundary = (prefix.length() + step - 1) / step * step;
    const int labels = boundary / step;
    const int width = prefix.bits();
    const Uint128 first = network(prefix).value();
    const int zones = 1 << (boundary - prefix.length()); // at most 2^7
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(zones));
    for (int k = 0; k < zones; ++k) {
        // Only a prefix below its boundary has more than one zone, so the shift stays below the width.
        const Uint128 value = k == 0 ? first : first + (Uint128(static_cast<unsigned>(k)) << (width - boundary));
        std::string zone;
        for (int label = labels - 1; label >= 0; --label) {
            const auto part = static_cast<unsigned>((value >> (width - step * (label + 1))) & ((1u << step) - 1));
            if (v4)
                zone += std::to_string(part);
            else
                zone += HexDigits[part];
            zone += '.';
        }
        zone += v4 ? "in-addr.arpa" : "ip6.arpa";
        result.push_back(std::move(zone));
    }
    return result;
}

} // namespace veradine
