// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The arithmetic of the classful page: the class of a first octet, the subnet figures, the mask,
// the host address split under it, and the rows of one subnet's listing.
//
// The functions take the values as the window reads them, which need not be tidy: an octet the
// user is still typing may be negative or above 255, and the subnet bits may lie outside their
// bounds until the box is left. Each says what it gives for such values.
//
// The letters in the comments:
//   M  the bits available for subnets in the class (bitsAvailable): 22 for A, 14 for B, 6 for C,
//      D and E; M + 2 are the class's host bits, the M that may be borrowed and the 2 that every
//      subnet keeps;
//   v  the subnet bits, how many of the M the user borrows (subnetBits);
//   s  the subnet chosen for the listing, counted from 1 (subnet);
//   b  the block, the addresses one subnet spans: hosts per subnet + 2 (block).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veradine::classful {

// Letters are 'A' to 'E': 0-127 A, 128-191 B, 192-223 C, 224-239 D, anything else (a negative
// value included) E.
char networkClass(std::int64_t firstOctet);
// The bits that may be borrowed for subnets: 22 (A), 14 (B), 6 (C, D, E).
int bitsAvailable(char networkClass);
// The bits of the class's network part: 8 (A), 16 (B), 24 (C, D, E).
int networkBits(char networkClass);

// A figure is an exact integer, or empty when it does not fit 64 bits ("overflow"), which happens
// only for subnet bits typed far outside their bounds.
using Figure = std::optional<std::int64_t>;

// 2^exponent: 0 for a negative exponent, empty above 62.
Figure powerOfTwo(std::int64_t exponent);

struct Figures
{
    Figure totalSubnets = 0; // 2^v
    Figure hostsPerSubnet = 0; // 2^(M + 2 - v) - 2
    Figure useableSubnets = 0; // the total less the first and the last subnet
    Figure useableHosts = 0; // useable subnets x hosts per subnet
};

// The figures for v subnet bits out of M available. With v = 0 the network is not subnetted: every
// figure is 0 but the useable hosts, 2^(M + 2), every address of the network.
Figures figures(std::int64_t bitsAvailable, std::int64_t subnetBits);

// A figure as the window shows it: "2,046", "-2", "overflow".
std::string countText(Figure figure);

// The most a subnet choice can be: the total subnets, within int.
int subnetChoiceBound(Figure totalSubnets);

// The mask in binary, 32 digits in groups of 8 with a blank between groups: the class's blocks of
// ones, then of the M + 2 - 2 positions below them the v highest as ones. A v above M makes all of
// them ones, a negative v none.
std::string maskBinaryText(char networkClass, std::int64_t bitsAvailable, std::int64_t subnetBits);

// The host address split under the mask: the network portion keeps the host line's bits within
// the split boundary (counted from the left) that the mask has as ones, the host portion those
// beyond it that the mask has as zeros; "-" stands for a bit outside the portion, and the blanks
// stay where the mask has them. A host line shorter than the mask counts as clear bits.
struct Portions
{
    std::string network;
    std::string host;
};
Portions splitUnderMask(std::string_view maskBinary, std::string_view hostLine, std::int64_t boundary);

// The listing of one subnet.
constexpr int MaxListedAddresses = 256;

enum class Role : std::uint8_t { SubnetAddress, Host, Broadcast, Reserved, None };
std::string roleText(Role role); // "Subnet Address", "Host", "Broadcast Address", "Reserved Subnet. DO NOT USE", ""

// The addresses a subnet spans, b: the hosts-per-subnet figure as shown ("," removed) plus its
// subnet and broadcast addresses; 0 when the text is not a number.
std::int64_t blockSize(std::string_view hostsPerSubnetText);

struct Listing
{
    std::int64_t block = 0; // b, the addresses a subnet spans
    int rows = 0; // the addresses listed: b, at most 256, none for b <= 0
    std::uint32_t first = 0; // the address of row 1
    bool reserved = false; // subnet 1 or the last: every row is reserved

    // Row 1 to rows: its address (the next after the row before, wrapping past 255.255.255.255),
    // and its role.
    std::uint32_t address(int row) const { return first + static_cast<std::uint32_t>(row - 1); }
    Role role(int row) const;
};

// Subnet s of total (counted from 1): the network address as entered (host bits and all)
// advanced by (s - 1) x b addresses, modulo 2^32.
Listing listing(std::uint32_t network, std::int64_t subnet, std::int64_t totalSubnets, std::int64_t block);

} // namespace veradine::classful
