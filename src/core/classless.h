// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What a prefix of either family holds: network and last address, broadcast, usable hosts, masks,
// counts, the address type from the IANA special-purpose registries, reverse-DNS zones.

#include "address.h"

#include <QStringList>

#include <optional>

namespace veradine {

// The netmask and the wildcard mask of a prefix length, as addresses of the family.
Address netmask(Family family, int length);
Address wildcard(Family family, int length);

// The prefix's first address (its host bits cleared) and its last (host bits set).
Address network(const Prefix &prefix);
Address lastAddress(const Prefix &prefix);
// The prefix with its host bits cleared.
Prefix networkPrefix(const Prefix &prefix);

// Whether the address, or the whole of the inner prefix, lies in the prefix (same family only).
bool contains(const Prefix &prefix, const Address &address);
bool contains(const Prefix &outer, const Prefix &inner);

// The IPv4 broadcast address: the last address, for lengths up to /30. A /31 (RFC 3021) and a /32
// have none, and neither has IPv6.
std::optional<Address> broadcast(const Prefix &prefix);

// The usable hosts. IPv4: all but the network and broadcast addresses up to /30; both addresses of
// a /31 (RFC 3021, point-to-point); the one address of a /32. IPv6: all but the first address,
// the Subnet-Router anycast address (RFC 4291, 2.6.1), up to /126; both addresses of a /127
// (RFC 6164); the one address of a /128.
Address firstHost(const Prefix &prefix);
Address lastHost(const Prefix &prefix);
Uint128 hostCount(const Prefix &prefix); // fits: at most 2^128 - 1, for ::/0
// The number of addresses, 2^(host bits), in decimal: "340282366920938463463374607431768211456" for ::/0.
QString addressCountText(const Prefix &prefix);

// The class of an IPv4 address from its first octet (A 0-127, B 128-191, C 192-223, D 224-239,
// E 240-255), and the prefix length a classful network of it has: /8, /16, or /24 (C, D and E).
char addressClass(Ipv4Address address);
int classfulLength(Ipv4Address address);

// An entry of the IANA IPv4 or IPv6 Special-Purpose Address Registry (and the multicast blocks
// of the address-space registries), or "global" for an address in none of them.
struct AddressType
{
    const char *type = "global"; // a short kind: "private-use", "loopback", "documentation", ...
    const char *name = "Global unicast"; // the registry's name of the block
    const char *rfc = ""; // where it is defined, "RFC 1918"
    bool globallyReachable = true; // the registry's "Globally Reachable" column
};

// The most specific entry that holds the address.
AddressType addressType(const Address &address);
// The most specific entry that holds the whole prefix; a prefix that holds no entry's block in
// full and lies in none is "global"; one that lies in none but holds a block is "mixed".
AddressType prefixType(const Prefix &prefix);

// The reverse-DNS zones that cover the prefix: in-addr.arpa zones on octet boundaries, ip6.arpa
// zones on nibble boundaries. A prefix between two boundaries is covered by every zone of the next
// boundary down within it (a /22 by four /24 zones), at most 128 of them.
QStringList reverseZones(const Prefix &prefix);

} // namespace veradine
