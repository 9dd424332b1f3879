// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "registry.h"

#include "classless.h"

#include <array>

namespace veradine {

// ---- The special-purpose registries ----

namespace {

struct RegistryEntry
{
    Family family;
    Uint128 value; // the block's first address
    int length;
    AddressType type;
};

constexpr Uint128 v6(std::uint64_t high, std::uint64_t low = 0)
{
    return (Uint128{high} << 64) | low;
}

constexpr std::uint32_t v4(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// The IANA IPv4 Special-Purpose Address Registry, the IPv4 multicast block (RFC 5771), the IANA
// IPv6 Special-Purpose Address Registry and the IPv6 multicast and deprecated site-local blocks
// (RFC 4291, RFC 3879), as of 2025. A block inside another is a more specific entry.
constexpr std::array Registry = {
    RegistryEntry{Family::V4, v4(0, 0, 0, 0), 8, {"this network", "\"This network\"", "RFC 791", false}},
    RegistryEntry{Family::V4, v4(0, 0, 0, 0), 32, {"this host", "\"This host on this network\"", "RFC 1122", false}},
    RegistryEntry{Family::V4, v4(10, 0, 0, 0), 8, {"private-use", "Private-Use", "RFC 1918", false}},
    RegistryEntry{
        Family::V4, v4(100, 64, 0, 0), 10, {"shared address space", "Shared Address Space", "RFC 6598", false}},
    RegistryEntry{Family::V4, v4(127, 0, 0, 0), 8, {"loopback", "Loopback", "RFC 1122", false}},
    RegistryEntry{Family::V4, v4(169, 254, 0, 0), 16, {"link-local", "Link Local", "RFC 3927", false}},
    RegistryEntry{Family::V4, v4(172, 16, 0, 0), 12, {"private-use", "Private-Use", "RFC 1918", false}},
    RegistryEntry{Family::V4,
                  v4(192, 0, 0, 0),
                  24,
                  {"IETF protocol assignments", "IETF Protocol Assignments", "RFC 6890", false}},
    RegistryEntry{Family::V4,
                  v4(192, 0, 0, 0),
                  29,
                  {"IETF protocol assignments", "IPv4 Service Continuity Prefix", "RFC 7335", false}},
    RegistryEntry{
        Family::V4, v4(192, 0, 0, 8), 32, {"IETF protocol assignments", "IPv4 dummy address", "RFC 7600", false}},
    RegistryEntry{Family::V4, v4(192, 0, 0, 9), 32, {"global", "Port Control Protocol Anycast", "RFC 7723", true}},
    RegistryEntry{
        Family::V4, v4(192, 0, 0, 10), 32, {"global", "Traversal Using Relays around NAT Anycast", "RFC 8155", true}},
    RegistryEntry{
        Family::V4, v4(192, 0, 0, 170), 31, {"IETF protocol assignments", "NAT64/DNS64 Discovery", "RFC 8880", false}},
    RegistryEntry{Family::V4, v4(192, 0, 2, 0), 24, {"documentation", "Documentation (TEST-NET-1)", "RFC 5737", false}},
    RegistryEntry{Family::V4, v4(192, 31, 196, 0), 24, {"global", "AS112-v4", "RFC 7535", true}},
    RegistryEntry{Family::V4, v4(192, 52, 193, 0), 24, {"global", "AMT", "RFC 7450", true}},
    RegistryEntry{
        Family::V4, v4(192, 88, 99, 0), 24, {"deprecated", "Deprecated (6to4 Relay Anycast)", "RFC 7526", false}},
    RegistryEntry{Family::V4, v4(192, 168, 0, 0), 16, {"private-use", "Private-Use", "RFC 1918", false}},
    RegistryEntry{Family::V4, v4(192, 175, 48, 0), 24, {"global", "Direct Delegation AS112 Service", "RFC 7534", true}},
    RegistryEntry{Family::V4, v4(198, 18, 0, 0), 15, {"benchmarking", "Benchmarking", "RFC 2544", false}},
    RegistryEntry{
        Family::V4, v4(198, 51, 100, 0), 24, {"documentation", "Documentation (TEST-NET-2)", "RFC 5737", false}},
    RegistryEntry{
        Family::V4, v4(203, 0, 113, 0), 24, {"documentation", "Documentation (TEST-NET-3)", "RFC 5737", false}},
    RegistryEntry{Family::V4, v4(224, 0, 0, 0), 4, {"multicast", "Multicast", "RFC 5771", false}},
    RegistryEntry{Family::V4, v4(240, 0, 0, 0), 4, {"reserved", "Reserved", "RFC 1112", false}},
    RegistryEntry{Family::V4, v4(255, 255, 255, 255), 32, {"limited broadcast", "Limited Broadcast", "RFC 919", false}},

    RegistryEntry{Family::V6, v6(0, 0), 128, {"unspecified", "Unspecified Address", "RFC 4291", false}},
    RegistryEntry{Family::V6, v6(0, 1), 128, {"loopback", "Loopback Address", "RFC 4291", false}},
    RegistryEntry{Family::V6, v6(0, 0xFFFF00000000ull), 96, {"IPv4-mapped", "IPv4-mapped Address", "RFC 4291", false}},
    RegistryEntry{
        Family::V6, v6(0x0064FF9B00000000ull, 0), 96, {"translation", "IPv4-IPv6 Translat.", "RFC 6052", true}},
    RegistryEntry{
        Family::V6, v6(0x0064FF9B00010000ull, 0), 48, {"translation", "IPv4-IPv6 Translat.", "RFC 8215", false}},
    RegistryEntry{Family::V6,
                  v6(0x0100000000000000ull, 0),
                  64,
                  {"discard-only", "Discard-Only Address Block", "RFC 6666", false}},
    RegistryEntry{Family::V6,
                  v6(0x2001000000000000ull, 0),
                  23,
                  {"IETF protocol assignments", "IETF Protocol Assignments", "RFC 2928", false}},
    RegistryEntry{Family::V6, v6(0x2001000000000000ull, 0), 32, {"Teredo", "TEREDO", "RFC 4380", false}},
    RegistryEntry{
        Family::V6, v6(0x2001000100000000ull, 1), 128, {"global", "Port Control Protocol Anycast", "RFC 7723", true}},
    RegistryEntry{Family::V6,
                  v6(0x2001000100000000ull, 2),
                  128,
                  {"global", "Traversal Using Relays around NAT Anycast", "RFC 8155", true}},
    RegistryEntry{Family::V6, v6(0x2001000200000000ull, 0), 48, {"benchmarking", "Benchmarking", "RFC 5180", false}},
    RegistryEntry{Family::V6, v6(0x2001000300000000ull, 0), 32, {"global", "AMT", "RFC 7450", true}},
    RegistryEntry{Family::V6, v6(0x2001000401120000ull, 0), 48, {"global", "AS112-v6", "RFC 7535", true}},
    RegistryEntry{Family::V6,
                  v6(0x2001001000000000ull, 0),
                  28,
                  {"deprecated", "Deprecated (previously ORCHID)", "RFC 4843", false}},
    RegistryEntry{Family::V6, v6(0x2001002000000000ull, 0), 28, {"ORCHID", "ORCHIDv2", "RFC 7343", true}},
    RegistryEntry{Family::V6, v6(0x20010DB800000000ull, 0), 32, {"documentation", "Documentation", "RFC 3849", false}},
    RegistryEntry{Family::V6, v6(0x2002000000000000ull, 0), 16, {"6to4", "6to4", "RFC 3056", false}},
    RegistryEntry{
        Family::V6, v6(0x2620004F80000000ull, 0), 48, {"global", "Direct Delegation AS112 Service", "RFC 7534", true}},
    RegistryEntry{Family::V6, v6(0x3FFF000000000000ull, 0), 20, {"documentation", "Documentation", "RFC 9637", false}},
    RegistryEntry{Family::V6,
                  v6(0x5F00000000000000ull, 0),
                  16,
                  {"segment routing", "Segment Routing (SRv6) SIDs", "RFC 9602", false}},
    RegistryEntry{Family::V6, v6(0xFC00000000000000ull, 0), 7, {"unique local", "Unique-Local", "RFC 4193", false}},
    RegistryEntry{
        Family::V6, v6(0xFE80000000000000ull, 0), 10, {"link-local", "Link-Local Unicast", "RFC 4291", false}},
    RegistryEntry{
        Family::V6, v6(0xFEC0000000000000ull, 0), 10, {"site-local", "Site-Local (deprecated)", "RFC 3879", false}},
    RegistryEntry{Family::V6, v6(0xFF00000000000000ull, 0), 8, {"multicast", "Multicast", "RFC 4291", false}},
};

Prefix blockOf(const RegistryEntry &entry)
{
    return Prefix{Address::fromBits(entry.family, entry.value), entry.length};
}

constexpr AddressType Mixed{"mixed", "Holds blocks of several types", "", false};

} // namespace

AddressType addressType(const Address &address)
{
    return prefixType(Prefix{address, address.bits()});
}

AddressType prefixType(const Prefix &prefix)
{
    const RegistryEntry *best = nullptr;
    bool holdsBlock = false;
    for (const RegistryEntry &entry : Registry) {
        if (entry.family != prefix.address.family())
            continue;
        const Prefix block = blockOf(entry);
        if (contains(block, prefix)) {
            if (best == nullptr || entry.length > best->length)
                best = &entry;
        } else if (contains(prefix, block)) {
            holdsBlock = true;
        }
    }
    if (best != nullptr)
        return best->type;
    return holdsBlock ? Mixed : AddressType{};
}

} // namespace veradine
