// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Addresses and prefixes of both families as plain values, and their text forms.
//
// Every function here is a function of its arguments: nothing keeps state, nothing throws, and bad
// text comes back as an Error that says where and why. Text is UTF-8; positions in errors count
// characters (code points), not bytes.

#include "error.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veradine {

// A 128-bit unsigned integer (a GCC and Clang extension on every 64-bit target Debian builds Qt for).
__extension__ typedef unsigned __int128 Uint128;

// The value with its low bits bits set (every bit for 128).
constexpr Uint128 lowBits(int bits)
{
    return bits >= 128 ? ~Uint128{0} : (Uint128{1} << bits) - 1;
}

enum class Family : std::uint8_t { V4, V6 };

// The number of bits of an address of the family: 32 or 128.
constexpr int addressBits(Family family)
{
    return family == Family::V4 ? 32 : 128;
}

// An IPv4 address, octet 1 in the highest eight bits.
struct Ipv4Address
{
    std::uint32_t value = 0;

    constexpr std::uint8_t octet(int index) const // index 0 to 3, left to right
    {
        return static_cast<std::uint8_t>(value >> (24 - 8 * index));
    }
    friend constexpr bool operator==(Ipv4Address, Ipv4Address) = default;
    friend constexpr auto operator<=>(Ipv4Address, Ipv4Address) = default;
};

// An IPv6 address, the first group in the highest sixteen bits.
struct Ipv6Address
{
    Uint128 value = 0;

    constexpr std::uint16_t group(int index) const // index 0 to 7, left to right
    {
        return static_cast<std::uint16_t>(value >> (112 - 16 * index));
    }
    friend constexpr bool operator==(Ipv6Address a, Ipv6Address b) { return a.value == b.value; }
};

// An address of either family. The bits of an IPv4 address are the low 32 of the value. The default
// address is no address at all (isValid() is false), so that "none" cannot pass for 0.0.0.0.
class Address
{
public:
    constexpr Address() = default;
    constexpr Address(Ipv4Address v4)
        : m_family(Family::V4)
        , m_valid(true)
        , m_value(v4.value)
    {
    }
    constexpr Address(Ipv6Address v6)
        : m_family(Family::V6)
        , m_valid(true)
        , m_value(v6.value)
    {
    }
    // The address of the family whose bits are the low bits of value (the rest are dropped).
    static constexpr Address fromBits(Family family, Uint128 value)
    {
        return family == Family::V4 ? Address(Ipv4Address{static_cast<std::uint32_t>(value)})
                                    : Address(Ipv6Address{value});
    }

    constexpr bool isValid() const { return m_valid; }
    constexpr Family family() const { return m_family; }
    constexpr bool isV4() const { return m_family == Family::V4; }
    constexpr int bits() const { return addressBits(m_family); }
    constexpr Uint128 value() const { return m_value; }
    constexpr Ipv4Address v4() const { return {static_cast<std::uint32_t>(m_value)}; }
    constexpr Ipv6Address v6() const { return {m_value}; }

    friend constexpr bool operator==(const Address &a, const Address &b)
    {
        return a.m_valid == b.m_valid && a.m_family == b.m_family && a.m_value == b.m_value;
    }
    // No address first, then IPv4 addresses before IPv6 ones, each by value.
    friend constexpr std::strong_ordering operator<=>(const Address &a, const Address &b)
    {
        if (a.m_valid != b.m_valid)
            return a.m_valid <=> b.m_valid;
        if (a.m_family != b.m_family)
            return a.m_family <=> b.m_family;
        if (a.m_value == b.m_value)
            return std::strong_ordering::equal;
        return a.m_value < b.m_value ? std::strong_ordering::less : std::strong_ordering::greater;
    }

private:
    Family m_family = Family::V4;
    bool m_valid = false;
    Uint128 m_value = 0;
};

// An address and a prefix length. The length always lies within the family's, 0 to 32 or 0 to
// 128: the constructor clamps one outside it (make() refuses it instead). The address is kept as
// given, host bits and all; network() clears them. The default prefix holds no address.
class Prefix
{
public:
    constexpr Prefix() = default;
    constexpr Prefix(const Address &address, int length)
        : m_address(address)
        , m_length(length < 0 ? 0 : (length > address.bits() ? address.bits() : length))
    {
    }
    // The prefix, or nullopt when the length lies outside the family's.
    static constexpr std::optional<Prefix> make(const Address &address, int length)
    {
        if (length < 0 || length > address.bits())
            return std::nullopt;
        return Prefix(address, length);
    }

    constexpr const Address &address() const { return m_address; }
    constexpr int length() const { return m_length; }
    constexpr bool isValid() const { return m_address.isValid(); }
    constexpr Family family() const { return m_address.family(); }
    constexpr bool isV4() const { return m_address.isV4(); }
    constexpr int bits() const { return m_address.bits(); }
    constexpr int hostBits() const { return m_address.bits() - m_length; }

    friend constexpr bool operator==(const Prefix &, const Prefix &) = default;
    // By address (family first), then the shorter prefix first: the order of a listing in which a
    // block comes before the blocks it holds.
    friend constexpr std::strong_ordering operator<=>(const Prefix &a, const Prefix &b)
    {
        if (const std::strong_ordering byAddress = a.m_address <=> b.m_address; byAddress != 0)
            return byAddress;
        return a.m_length <=> b.m_length;
    }

private:
    Address m_address;
    int m_length = 0;
};

// ---- Reading ----

// Dotted decimal "a.b.c.d": four decimal numbers of one to three digits, each at most 255. A
// leading zero is decimal, never octal: "172.016.000.000" is 172.16.0.0.
Result<Ipv4Address> parseIpv4(std::string_view text);

// Any form RFC 4291 allows: eight groups of one to four hexadecimal digits, "::" once for a run of
// zero groups, the last 32 bits as a dotted quad ("::ffff:192.0.2.1"). A zone ("%eth0") is refused.
Result<Ipv6Address> parseIpv6(std::string_view text);

// Either family: text with a ":" is read as IPv6, any other as IPv4.
Result<Address> parseAddress(std::string_view text);

// How a prefix's length was given.
enum class LengthSource : std::uint8_t {
    Length, // "/n"
    Netmask, // "/255.255.240.0" or " 255.255.240.0"
    Wildcard, // "/0.0.15.255" or " 0.0.15.255", where asked for
    Classful, // a bare IPv4 address: the length of its class (A /8, B /16, C, D and E /24)
    Host, // a bare address where whole addresses are asked for: /32 or /128
};

// The source's key in the command line's and the web page's JSON: "length", "netmask",
// "wildcard", "classful" or "host".
const char *lengthSourceKey(LengthSource source);

struct ParsedPrefix
{
    Prefix prefix;
    LengthSource source = LengthSource::Length;
};

struct PrefixOptions
{
    bool acceptWildcard = false; // take a contiguous wildcard mask (0.0.15.255) as well as a netmask
    bool bareIsHost = false; // a bare address is a /32 or /128 (else an IPv4 one takes its class's length)
};

// "address/length", "IPv4/netmask", "IPv4 netmask" (one or more blanks), or a bare address. Leading
// and trailing blanks are ignored. A non-contiguous mask is refused, with the reason.
Result<ParsedPrefix> parsePrefix(std::string_view text, PrefixOptions options = {});

// A netmask or wildcard mask in dotted decimal, as its prefix length; nullopt when the bits are
// not contiguous.
std::optional<int> lengthOfNetmask(Ipv4Address mask);
std::optional<int> lengthOfWildcard(Ipv4Address mask);

// ---- Order and overlap ----

// Whether the address, or the whole of the inner prefix, lies in the prefix (same family only; host
// bits of the outer prefix ignored). No address lies in any prefix, and the default prefix holds
// none.
bool contains(const Prefix &prefix, const Address &address);
bool contains(const Prefix &outer, const Prefix &inner);
// Whether the two prefixes share an address: one holds the other.
bool overlaps(const Prefix &a, const Prefix &b);

// ---- Writing ----

// The longest text the writers below produce, for buffers.
constexpr int MaxAddressText = 39; // "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"
constexpr int MaxPrefixText = MaxAddressText + 4; // and "/128"

// Each writes at out (which must have room for MaxAddressText characters) and returns the end. They
// allocate nothing. No address (and a prefix of none) writes as nothing at all.
char *writeIpv4(char *out, Ipv4Address address); // "10.45.192.0"
char *writePaddedIpv4(char *out, Ipv4Address address); // "010.045.192.000"
// RFC 5952: lower case, no leading zeros, the longest run of two or more zero groups (the first of
// equal runs) as "::", and an IPv4-mapped address with its last 32 bits dotted: "::ffff:192.0.2.1".
char *writeIpv6(char *out, Ipv6Address address);
char *writeIpv6Hex(char *out, Ipv6Address address); // the same without the dotted quad
char *writeAddress(char *out, const Address &address);
char *writePrefix(char *out, const Prefix &prefix); // "10.45.192.0/20"

std::string toString(const Address &address);
// A mask in the family's text: IPv6 masks always in hexadecimal groups, never with the dotted quad
// of an IPv4-mapped address ("::ffff:ffff:ffff", not "::ffff:255.255.255.255").
std::string maskText(const Address &mask);
std::string toString(const Prefix &prefix);
std::string paddedText(Ipv4Address address);
// An IPv6 address with every group written in full: "2001:0db8:0000:...".
std::string fullText(Ipv6Address address);
// The address in binary, most significant bit first: groups of 8 bits (IPv4) or 16 bits (IPv6)
// separated by the separator character.
std::string binaryText(const Address &address, char separator);

} // namespace veradine
