// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What a prefix of either family holds: network and last address, broadcast, usable hosts under a
// stated host rule, masks, counts, reverse-DNS zones. (What kind of block it is, from the IANA
// special-purpose registries, is in registry.h.)

#include "address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veradine {

// The netmask and the wildcard mask of a prefix length, as addresses of the family.
Address netmask(Family family, int length);
Address wildcard(Family family, int length);

// The prefix's first address (its host bits cleared) and its last (host bits set).
Address network(const Prefix &prefix);
Address lastAddress(const Prefix &prefix);
// The prefix with its host bits cleared.
Prefix networkPrefix(const Prefix &prefix);

// The IPv4 broadcast address: the last address, for lengths up to /30. A /31 (RFC 3021) and a /32
// have none, and neither has IPv6.
std::optional<Address> broadcast(const Prefix &prefix);

// Which addresses of a subnet count as usable hosts: a stated choice, never a hidden one.
enum class HostRule : std::uint8_t {
    // IPv4: all but the network and broadcast addresses up to /30; both addresses of a /31
    // (RFC 3021, point-to-point); the one address of a /32. IPv6: all but the first address, the
    // Subnet-Router anycast address (RFC 4291, 2.6.1), up to /126; both addresses of a /127
    // (RFC 6164); the one address of a /128.
    Standard,
    // No /31 and /32 (nor /127 and /128) for hosts: IPv4 2^h - 2 (none in a /31 or /32), IPv6
    // 2^h - 1 (the Subnet-Router anycast address left out of every prefix), as classic subnetting
    // counts them.
    Classic,
};
// The rule's name, as outputs say which applies: "standard (RFC 3021 /31, /32)",
// "no /31 and /32 for hosts".
const char *hostRuleName(HostRule rule);

// The usable hosts under the rule. A prefix with no usable host under it (a /31 under Classic) has
// a host count of 0; its first and last host are then its network and last address.
Address firstHost(const Prefix &prefix, HostRule rule = HostRule::Standard);
Address lastHost(const Prefix &prefix, HostRule rule = HostRule::Standard);
Uint128 hostCount(const Prefix &prefix, HostRule rule = HostRule::Standard); // at most 2^128 - 1, for ::/0
// The number of addresses, 2^(host bits), in decimal: "340282366920938463463374607431768211456" for ::/0.
std::string addressCountText(const Prefix &prefix);

// The class of an IPv4 address from its first octet (A 0-127, B 128-191, C 192-223, D 224-239,
// E 240-255), and the prefix length a classful network of it has: /8, /16, or /24 (C, D and E).
char addressClass(Ipv4Address address);
int classfulLength(Ipv4Address address);

// The reverse-DNS zones that cover the prefix: in-addr.arpa zones on octet boundaries, ip6.arpa
// zones on nibble boundaries. A prefix between two boundaries is covered by every zone of the next
// boundary down within it (a /22 by four /24 zones), at most 128 of them.
std::vector<std::string> reverseZones(const Prefix &prefix);

} // namespace veradine
