// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "registry.h"

#include <algorithm>
#include <array>

// Marks an English text for the translators' tools (lupdate reads the name); the window translates
// it where it shows it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace veradine {

namespace {

constexpr Flag N = Flag::No;
constexpr Flag Y = Flag::Yes;
constexpr Flag NA = Flag::NotApplicable;

// The registries' five columns in their order: Source, Destination, Forwardable, Globally
// Reachable, Reserved-by-Protocol.
constexpr RegistryFlags flags(Flag source, Flag destination, Flag forwardable, Flag reachable, Flag reserved)
{
    return {source, destination, forwardable, reachable, reserved};
}
constexpr RegistryFlags NoFlags = flags(NA, NA, NA, NA, NA);

constexpr Prefix v4(unsigned a, unsigned b, unsigned c, unsigned d, int length)
{
    return Prefix(Ipv4Address{(a << 24) | (b << 16) | (c << 8) | d}, length);
}

// An IPv6 block from its first four groups (the rest zero) or, with low, its first and last 64 bits.
constexpr Prefix v6(std::uint64_t high, int length, std::uint64_t low = 0)
{
    return Prefix(Ipv6Address{(Uint128{high} << 64) | low}, length);
}

// The IANA IPv4 and IPv6 Special-Purpose Address Registries, last updated 2025-10-09, row by row
// as their CSV files give them (iana-ipv4-special-registry-1.csv, iana-ipv6-special-registry-1.csv),
// in the order of Prefix; between them, the blocks of the address-space registries named beside
// them. To update: compare the CSV files with these rows, and the table in
// tests/test_registry.cpp with the CSV files, not with this table.
constexpr std::array Registry = {
    // IPv4
    RegistryEntry{v4(0, 0, 0, 0, 8), "this network", "\"This network\"", "RFC 791", flags(Y, N, N, N, Y)},
    RegistryEntry{v4(0, 0, 0, 0, 32), "this host", "\"This host on this network\"", "RFC 1122", flags(Y, N, N, N, Y)},
    RegistryEntry{v4(10, 0, 0, 0, 8), "private-use", "Private-Use", "RFC 1918", flags(Y, Y, Y, N, N)},
    RegistryEntry{v4(100, 64, 0, 0, 10), "shared address space", "Shared Address Space", "RFC 6598",
                  flags(Y, Y, Y, N, N)},
    RegistryEntry{.block = v4(127, 0, 0, 0, 8),
                  .type = "loopback",
                  .name = "Loopback",
                  .rfc = "RFC 1122",
                  .flags = flags(N, N, N, N, Y),
                  .note = "Several protocols have been granted exceptions to this rule. For examples, see RFC 8029 and "
                          "RFC 5884."},
    RegistryEntry{v4(169, 254, 0, 0, 16), "link-local", "Link Local", "RFC 3927", flags(Y, Y, N, N, Y)},
    RegistryEntry{v4(172, 16, 0, 0, 12), "private-use", "Private-Use", "RFC 1918", flags(Y, Y, Y, N, N)},
    RegistryEntry{.block = v4(192, 0, 0, 0, 24),
                  .type = "IETF protocol assignments",
                  .name = "IETF Protocol Assignments",
                  .rfc = "RFC 6890",
                  .flags = flags(N, N, N, N, N),
                  .note = "Not useable unless by virtue of a more specific reservation."},
    RegistryEntry{v4(192, 0, 0, 0, 29), "IETF protocol assignments", "IPv4 Service Continuity Prefix", "RFC 7335",
                  flags(Y, Y, Y, N, N)},
    RegistryEntry{v4(192, 0, 0, 8, 32), "IETF protocol assignments", "IPv4 dummy address", "RFC 7600",
                  flags(Y, N, N, N, N)},
    RegistryEntry{v4(192, 0, 0, 9, 32), "global", "Port Control Protocol Anycast", "RFC 7723", flags(Y, Y, Y, Y, N)},
    RegistryEntry{v4(192, 0, 0, 10, 32), "global", "Traversal Using Relays around NAT Anycast", "RFC 8155",
                  flags(Y, Y, Y, Y, N)},
    RegistryEntry{.block = v4(192, 0, 0, 170, 31),
                  .type = "IETF protocol assignments",
                  .name = "NAT64/DNS64 Discovery",
                  .rfc = "RFC 8880",
                  .flags = flags(N, N, N, N, Y),
                  .note = "Listed as 192.0.0.170/32 and 192.0.0.171/32."},
    RegistryEntry{v4(192, 0, 2, 0, 24), "documentation", "Documentation (TEST-NET-1)", "RFC 5737",
                  flags(N, N, N, N, N)},
    RegistryEntry{v4(192, 31, 196, 0, 24), "global", "AS112-v4", "RFC 7535", flags(Y, Y, Y, Y, N)},
    RegistryEntry{v4(192, 52, 193, 0, 24), "global", "AMT", "RFC 7450", flags(Y, Y, Y, Y, N)},
    RegistryEntry{.block = v4(192, 88, 99, 0, 24),
                  .type = "deprecated",
                  .name = "Deprecated (6to4 Relay Anycast)",
                  .rfc = "RFC 7526",
                  .flags = NoFlags,
                  .terminated = "2015-03",
                  .note = "The allocation has ended: the registry gives no flags."},
    RegistryEntry{v4(192, 88, 99, 2, 32), "6a44", "6a44-relay anycast address", "RFC 6751", flags(Y, Y, Y, N, N)},
    RegistryEntry{v4(192, 168, 0, 0, 16), "private-use", "Private-Use", "RFC 1918", flags(Y, Y, Y, N, N)},
    RegistryEntry{v4(192, 175, 48, 0, 24), "global", "Direct Delegation AS112 Service", "RFC 7534",
                  flags(Y, Y, Y, Y, N)},
    RegistryEntry{v4(198, 18, 0, 0, 15), "benchmarking", "Benchmarking", "RFC 2544", flags(Y, Y, Y, N, N)},
    RegistryEntry{v4(198, 51, 100, 0, 24), "documentation", "Documentation (TEST-NET-2)", "RFC 5737",
                  flags(N, N, N, N, N)},
    RegistryEntry{v4(203, 0, 113, 0, 24), "documentation", "Documentation (TEST-NET-3)", "RFC 5737",
                  flags(N, N, N, N, N)},
    // The IPv4 Multicast Address Space registry's whole block.
    RegistryEntry{.block = v4(224, 0, 0, 0, 4),
                  .type = "multicast",
                  .name = "Multicast",
                  .rfc = "RFC 5771",
                  .flags = NoFlags,
                  .specialPurpose = false,
                  .note = "Not in the special-purpose registries: how far a group reaches depends on its scope."},
    RegistryEntry{v4(240, 0, 0, 0, 4), "reserved", "Reserved", "RFC 1112", flags(N, N, N, N, Y)},
    RegistryEntry{v4(255, 255, 255, 255, 32), "limited broadcast", "Limited Broadcast", "RFC 919",
                  flags(N, Y, N, N, Y)},

    // IPv6
    RegistryEntry{v6(0, 128), "unspecified", "Unspecified Address", "RFC 4291", flags(Y, N, N, N, Y)},
    RegistryEntry{v6(0, 128, 1), "loopback", "Loopback Address", "RFC 4291", flags(N, N, N, N, Y)},
    RegistryEntry{v6(0, 96, 0x0000'FFFF'0000'0000), "IPv4-mapped", "IPv4-mapped Address", "RFC 4291",
                  flags(N, N, N, N, Y)},
    RegistryEntry{v6(0x0064'FF9B'0000'0000, 96), "translation", "IPv4-IPv6 Translat.", "RFC 6052",
                  flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x0064'FF9B'0001'0000, 48), "translation", "IPv4-IPv6 Translat.", "RFC 8215",
                  flags(Y, Y, Y, N, N)},
    RegistryEntry{v6(0x0100'0000'0000'0000, 64), "discard-only", "Discard-Only Address Block", "RFC 6666",
                  flags(Y, Y, Y, N, N)},
    RegistryEntry{v6(0x0100'0000'0000'0001, 64), "dummy", "Dummy IPv6 Prefix", "RFC 9780", flags(Y, N, N, N, N)},
    RegistryEntry{.block = v6(0x2001'0000'0000'0000, 23),
                  .type = "IETF protocol assignments",
                  .name = "IETF Protocol Assignments",
                  .rfc = "RFC 2928",
                  .flags = flags(N, N, N, N, N),
                  .note = "Source, destination, forwardable and globally reachable: unless allowed by a more specific "
                          "allocation."},
    RegistryEntry{.block = v6(0x2001'0000'0000'0000, 32),
                  .type = "Teredo",
                  .name = "TEREDO",
                  .rfc = "RFC 4380",
                  .flags = flags(Y, Y, Y, NA, N),
                  .note = "Globally reachable: see section 5 of RFC 4380."},
    RegistryEntry{v6(0x2001'0001'0000'0000, 128, 1), "global", "Port Control Protocol Anycast", "RFC 7723",
                  flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x2001'0001'0000'0000, 128, 2), "global", "Traversal Using Relays around NAT Anycast", "RFC 8155",
                  flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x2001'0001'0000'0000, 128, 3), "global", "DNS-SD Service Registration Protocol Anycast",
                  "RFC 9665", flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x2001'0002'0000'0000, 48), "benchmarking", "Benchmarking", "RFC 5180", flags(Y, Y, Y, N, N)},
    RegistryEntry{v6(0x2001'0003'0000'0000, 32), "global", "AMT", "RFC 7450", flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x2001'0004'0112'0000, 48), "global", "AS112-v6", "RFC 7535", flags(Y, Y, Y, Y, N)},
    RegistryEntry{.block = v6(0x2001'0010'0000'0000, 28),
                  .type = "deprecated",
                  .name = "Deprecated (previously ORCHID)",
                  .rfc = "RFC 4843",
                  .flags = NoFlags,
                  .terminated = "2014-03",
                  .note = "The allocation has ended: the registry gives no flags."},
    RegistryEntry{v6(0x2001'0020'0000'0000, 28), "ORCHID", "ORCHIDv2", "RFC 7343", flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x2001'0030'0000'0000, 28), "drone remote ID",
                  "Drone Remote ID Protocol Entity Tags (DETs) Prefix", "RFC 9374", flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x2001'0DB8'0000'0000, 32), "documentation", "Documentation", "RFC 3849", flags(N, N, N, N, N)},
    RegistryEntry{.block = v6(0x2002'0000'0000'0000, 16),
                  .type = "6to4",
                  .name = "6to4",
                  .rfc = "RFC 3056",
                  .flags = flags(Y, Y, Y, NA, N),
                  .note = "Globally reachable: see RFC 3056."},
    RegistryEntry{v6(0x2620'004F'8000'0000, 48), "global", "Direct Delegation AS112 Service", "RFC 7534",
                  flags(Y, Y, Y, Y, N)},
    RegistryEntry{v6(0x3FFF'0000'0000'0000, 20), "documentation", "Documentation", "RFC 9637", flags(N, N, N, N, N)},
    RegistryEntry{v6(0x5F00'0000'0000'0000, 16), "segment routing", "Segment Routing (SRv6) SIDs", "RFC 9602",
                  flags(Y, Y, Y, N, N)},
    RegistryEntry{.block = v6(0xFC00'0000'0000'0000, 7),
                  .type = "unique local",
                  .name = "Unique-Local",
                  .rfc = "RFC 4193",
                  .flags = flags(Y, Y, Y, N, N),
                  .note = "Drawn from the global unicast range, but specified as not globally routed (RFC 4193)."},
    RegistryEntry{v6(0xFE80'0000'0000'0000, 10), "link-local", "Link-Local Unicast", "RFC 4291", flags(Y, Y, N, N, Y)},
    // The IPv6 Address Space registry's deprecated site-local block and its multicast block.
    RegistryEntry{.block = v6(0xFEC0'0000'0000'0000, 10),
                  .type = "site-local",
                  .name = "Site-Local (deprecated)",
                  .rfc = "RFC 3879",
                  .flags = NoFlags,
                  .specialPurpose = false,
                  .note = "Not in the special-purpose registries: deprecated, and not routed by default (RFC 3879)."},
    RegistryEntry{.block = v6(0xFF00'0000'0000'0000, 8),
                  .type = "multicast",
                  .name = "Multicast",
                  .rfc = "RFC 4291",
                  .flags = NoFlags,
                  .specialPurpose = false,
                  .note = "Not in the special-purpose registries: how far a group reaches depends on its scope."},
};

// The table is in the order of Prefix (blocksWithin() depends on it), each block once with its host
// bits clear.
constexpr bool wellFormed()
{
    for (std::size_t i = 0; i < Registry.size(); ++i) {
        const Prefix &block = Registry[i].block;
        if (block.address().value() & lowBits(block.hostBits()))
            return false;
        if (i > 0 && !(Registry[i - 1].block < block))
            return false;
    }
    return true;
}
static_assert(wellFormed());

constexpr RegistryFlags GlobalFlags{};
constexpr AddressType Mixed{
    "mixed", QT_TRANSLATE_NOOP("veradine", "Holds blocks of several types"), "", GlobalFlags, nullptr, {}};

// The first address of the prefix and its last, as values of its family.
Uint128 firstValue(const Prefix &prefix)
{
    return prefix.address().value() & ~lowBits(prefix.hostBits());
}
Uint128 lastValue(const Prefix &prefix)
{
    return prefix.address().value() | lowBits(prefix.hostBits());
}

// The number of addresses of a block with fewer than 128 host bits.
Uint128 sizeOf(const Prefix &block)
{
    return Uint128{1} << block.hostBits();
}

// Whether the entries (all inside the prefix, in table order) cover every address of it.
bool covers(std::span<const RegistryEntry> entries, const Prefix &prefix)
{
    if (entries.empty())
        return false;
    // The outermost entries are disjoint; those inside one follow it in the table.
    Uint128 covered = 0;
    Uint128 end = 0; // the last address of the latest outermost entry
    bool first = true;
    for (const RegistryEntry &entry : entries) {
        if (!first && firstValue(entry.block) <= end)
            continue;
        first = false;
        covered += sizeOf(entry.block);
        end = lastValue(entry.block);
    }
    // Entries lie strictly inside, so each is smaller than the prefix and their sum at most its
    // size: for ::/0 that size, 2^128, and a whole cover both wrap to 0.
    return covered == (prefix.hostBits() >= 128 ? Uint128{0} : sizeOf(prefix));
}

// Folds the flags of one more part of a prefix into the flags of the parts before it.
void fold(RegistryFlags &into, const RegistryFlags &part, bool first)
{
    if (first) {
        into = part;
        return;
    }
    const auto one = [](Flag &a, Flag b) {
        if (a != b)
            a = Flag::Mixed;
    };
    one(into.source, part.source);
    one(into.destination, part.destination);
    one(into.forwardable, part.forwardable);
    one(into.globallyReachable, part.globallyReachable);
    one(into.reservedByProtocol, part.reservedByProtocol);
}

AddressType typeOf(const RegistryEntry &entry)
{
    return {entry.type, entry.name, entry.rfc, entry.flags, &entry, {}};
}

} // namespace

const char *flagName(Flag flag)
{
    switch (flag) {
    case Flag::No:
        return QT_TRANSLATE_NOOP("veradine", "no");
    case Flag::Yes:
        return QT_TRANSLATE_NOOP("veradine", "yes");
    case Flag::NotApplicable:
        return QT_TRANSLATE_NOOP("veradine", "n/a");
    case Flag::Mixed:
        return QT_TRANSLATE_NOOP("veradine", "mixed");
    }
    return "n/a";
}

std::span<const RegistryEntry> registryEntries()
{
    return Registry;
}

std::span<const RegistryEntry> blocksWithin(const Prefix &prefix)
{
    if (!prefix.isValid())
        return {};
    // In the order of Prefix, the entries inside the prefix come right after the place of the prefix
    // itself (its network and length), and end before the first entry past its last address.
    const Prefix start(Address::fromBits(prefix.family(), firstValue(prefix)), prefix.length());
    auto begin = std::lower_bound(Registry.begin(), Registry.end(), start,
                                  [](const RegistryEntry &e, const Prefix &p) { return e.block < p; });
    if (begin != Registry.end() && begin->block == start)
        ++begin; // the prefix's own entry
    const Address last = Address::fromBits(prefix.family(), lastValue(prefix));
    const auto end = std::find_if(begin, Registry.end(),
                                  [&](const RegistryEntry &e) { return !(e.block.address() <= last); });
    return {begin, end};
}

AddressType addressType(const Address &address)
{
    return prefixType(Prefix(address, address.bits()));
}

AddressType prefixType(const Prefix &prefix)
{
    if (!prefix.isValid())
        return {};
    // The most specific entry that holds the whole prefix.
    const RegistryEntry *holder = nullptr;
    for (const RegistryEntry &entry : Registry) {
        if (contains(entry.block, prefix) && (holder == nullptr || entry.block.length() > holder->block.length()))
            holder = &entry;
    }
    const std::span<const RegistryEntry> within = blocksWithin(prefix);
    if (within.empty())
        return holder != nullptr ? typeOf(*holder) : AddressType{};

    AddressType type = holder != nullptr ? typeOf(*holder) : Mixed;
    type.within = within;
    // The flags of every part: the holder's (or global space) where no entry inside covers it, and
    // each entry inside where no entry inside it covers it.
    bool first = true;
    if (!covers(within, prefix)) {
        fold(type.flags, holder != nullptr ? holder->flags : GlobalFlags, first);
        first = false;
    }
    for (std::size_t i = 0; i < within.size(); ++i) {
        const Prefix &block = within[i].block;
        std::size_t inner = i + 1;
        while (inner < within.size() && contains(block, within[inner].block))
            ++inner;
        if (!covers(within.subspan(i + 1, inner - i - 1), block)) {
            fold(type.flags, within[i].flags, first);
            first = false;
        }
    }
    return type;
}

} // namespace veradine
