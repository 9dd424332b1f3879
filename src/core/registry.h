// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The IANA IPv4 and IPv6 Special-Purpose Address Registries: what kind of address or prefix a
// block is, and what the registries say of it.
//
// The entries are both registries whole, as IANA lists them (both last updated 2025-10-09, current
// in 2026), with each entry's name, RFC and the registries' five columns, and beside them the
// blocks of the address-space registries that the registries leave out but a reader expects named:
// IPv4 multicast 224.0.0.0/4 (RFC 5771), IPv6 multicast ff00::/8 (RFC 4291) and the deprecated
// IPv6 site-local fec0::/10 (RFC 3879).
//
// Entries nest: 192.0.0.9/32 (Port Control Protocol Anycast, globally reachable) lies inside
// 192.0.0.0/24 (IETF Protocol Assignments, not globally reachable). An address belongs to the most
// specific entry that holds it, as the registries' footnotes ask ("unless allowed by a more
// specific allocation"). A prefix may hold addresses of several entries; prefixType() then says so
// (Flag::Mixed, AddressType::within) instead of giving one entry's answer for all of them.

#include "address.h"

#include <cstdint>
#include <span>

namespace veradine {

// A value of one of the registries' columns.
enum class Flag : std::uint8_t {
    No, // "False"
    Yes, // "True"
    // "N/A": the registry gives no value. Teredo (2001::/32) and 6to4 (2002::/16), whose reach is
    // that of the IPv4 address they carry; the two entries whose allocation has ended
    // (192.88.99.0/24, 2001:10::/28), whose cells are empty; and the blocks the special-purpose
    // registries do not list (multicast, site-local).
    NotApplicable,
    // Only of a prefix, never of an entry or an address: its addresses do not all have the same
    // value (192.0.0.0/24 holds 192.0.0.9, globally reachable, and 192.0.0.11, not).
    Mixed,
};

// The flag as the outputs write it: "yes", "no", "n/a", "mixed" (marked for translation, context
// "veradine": the window shows them through tr(), JSON and CSV as they are).
const char *flagName(Flag flag);

// The registries' five columns (RFC 6890, section 2.2.2; RFC 8190).
struct RegistryFlags
{
    Flag source = Flag::Yes; // valid as the source address of a datagram that transits two devices
    Flag destination = Flag::Yes; // valid as its destination address
    Flag forwardable = Flag::Yes; // a router may forward it between external interfaces
    Flag globallyReachable = Flag::Yes; // forwardable beyond an administrative domain
    Flag reservedByProtocol = Flag::No; // IP itself treats it specially

    friend constexpr bool operator==(const RegistryFlags &, const RegistryFlags &) = default;
};

// An entry of the registries, or one of the three blocks named beside them.
struct RegistryEntry
{
    // The address block, its host bits clear. The registry writes NAT64/DNS64 Discovery as
    // "192.0.0.170/32, 192.0.0.171/32" in one entry; here it is the /31 those two make.
    Prefix block;
    // A short kind, for machines and filters: "private-use", "loopback", "documentation", ...,
    // "global" for the reachable anycast and service blocks inside unreachable ones (192.0.0.9/32).
    const char *type = "";
    const char *name = ""; // the registry's name: "Private-Use", "IPv4-IPv6 Translat."
    const char *rfc = ""; // the RFC that requested it: "RFC 1918" (the registry may cite more)
    RegistryFlags flags;
    bool specialPurpose = true; // false for the three blocks of the address-space registries
    const char *terminated = ""; // the termination date of an allocation that has ended, "2015-03"
    const char *note = ""; // the registry's footnote to the entry, or why its flags are N/A
};

// Every entry, IPv4 before IPv6, each family by address and a block before the blocks inside it
// (the order of Prefix).
std::span<const RegistryEntry> registryEntries();

// The entries whose blocks lie inside the prefix, not counting an entry whose block is the prefix
// itself, in the order above (an entry inside another follows it). Empty for a single address.
std::span<const RegistryEntry> blocksWithin(const Prefix &prefix);

// What the registries say of an address or a prefix.
//
// - In one entry only (every address of it belongs to the same entry): that entry's type, name,
//   RFC and flags; `entry` points at it, `within` is empty.
// - In no entry: "global", "Global unicast", no RFC, the flags of ordinary unicast (source,
//   destination, forwardable and globally reachable yes, reserved-by-protocol no); `entry` is null.
// - Its addresses fall under different entries (`within` is not empty): type, name and RFC are
//   those of the most specific entry holding the whole prefix (`entry`), or "mixed", "Holds blocks
//   of several types" and no RFC when none holds it (`entry` null). Each flag is the flag of all its
//   addresses when they agree, else Flag::Mixed; `within` names the entries inside it.
//
// What the editions show:
//   type        name, and " (RFC)" when there is one: "IETF Protocol Assignments (RFC 6890)".
//   reachable   flagName(flags.globallyReachable): "yes", "no", "n/a", "mixed". When `within` is
//               not empty, follow it with the entries inside, each as its block, name, RFC and its
//               own reachability: "mixed: 192.0.0.0/29 IPv4 Service Continuity Prefix (RFC 7335)
//               no; 192.0.0.9/32 Port Control Protocol Anycast (RFC 7723) yes; ..." (JSON: an array
//               of objects with block, name, rfc, globally_reachable); a window may shorten a long
//               list in the box and give it whole in a tooltip and in Copy all.
//   the other four flags, where an output shows more than reachability, the same way.
// A prefix holding many entries (::/0 holds every IPv6 one) lists them all.
struct AddressType
{
    const char *type = "global";
    const char *name = "Global unicast";
    const char *rfc = "";
    RegistryFlags flags;
    const RegistryEntry *entry = nullptr;
    std::span<const RegistryEntry> within;

    // Whether the addresses of the prefix fall under different entries (or entries and global space).
    bool isMixed() const { return !within.empty(); }
};

// The entry of the address: the most specific one that holds it. (No address, the default, is
// answered as "global".)
AddressType addressType(const Address &address);
// What the prefix holds, as above (host bits of the prefix's address are ignored).
AddressType prefixType(const Prefix &prefix);

} // namespace veradine
