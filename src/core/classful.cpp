// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "classful.h"

#include "core_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace veradine::classful {

namespace {

Figure minus(Figure a, std::int64_t b)
{
    std::int64_t result = 0;
    if (!a || __builtin_sub_overflow(*a, b, &result))
        return std::nullopt;
    return result;
}

Figure times(Figure a, Figure b)
{
    std::int64_t result = 0;
    if (!a || !b || __builtin_mul_overflow(*a, *b, &result))
        return std::nullopt;
    return result;
}

bool isSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// A decimal integer of 64 bits with an optional sign, blanks around it allowed; nullopt for
// anything else, a number out of range included.
std::optional<std::int64_t> integerOf(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

char networkClass(std::int64_t firstOctet)
{
    if (firstOctet >= 0 && firstOctet <= 127)
        return 'A';
    if (firstOctet >= 128 && firstOctet <= 191)
        return 'B';
    if (firstOctet >= 192 && firstOctet <= 223)
        return 'C';
    if (firstOctet >= 224 && firstOctet <= 239)
        return 'D';
    return 'E';
}

int bitsAvailable(char networkClass)
{
    return networkClass == 'A' ? 22 : networkClass == 'B' ? 14 : 6;
}

int networkBits(char networkClass)
{
    return networkClass == 'A' ? 8 : networkClass == 'B' ? 16 : 24;
}

Figure powerOfTwo(std::int64_t exponent)
{
    if (exponent < 0)
        return 0;
    if (exponent > 62)
        return std::nullopt;
    return std::int64_t{1} << exponent;
}

Figures figures(std::int64_t bitsAvailable, std::int64_t subnetBits)
{
    Figures result;
    if (subnetBits != 0) {
        result.totalSubnets = powerOfTwo(subnetBits);
        // M + 2 - v (host bits of the class less the subnet bits) cannot wrap: M and v are int values
        // read from the window.
        result.hostsPerSubnet = minus(powerOfTwo(bitsAvailable + 2 - subnetBits), 2);
        result.useableSubnets = minus(result.totalSubnets, 2);
        result.useableHosts = times(result.useableSubnets, result.hostsPerSubnet);
    } else {
        result.useableHosts = powerOfTwo(bitsAvailable + 2);
    }
    return result;
}

std::string countText(Figure figure)
{
    if (!figure)
        return "overflow";
    return groupedText(std::to_string(*figure));
}

int subnetChoiceBound(Figure totalSubnets)
{
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(totalSubnets.value_or(most), most));
}

std::string maskBinaryText(char networkClass, std::int64_t bitsAvailable, std::int64_t subnetBits)
{
    // Built from the right: positions 1 and 2 are always clear, then positions 3 to M + 2 (M the
    // bits available) hold the v subnet bits at their top, then the class's blocks of ones. The
    // characters are gathered right to left and turned round once at the end.
    std::string mask;
    mask.reserve(35);
    mask += "00";
    for (std::int64_t position = 3; position <= bitsAvailable + 2; ++position) {
        if (position % 8 == 1)
            mask += ' ';
        mask += position < bitsAvailable + 3 - subnetBits ? '0' : '1';
    }
    const int blocks = networkClass == 'A' ? 1 : networkClass == 'B' ? 2 : 3;
    for (int block = 0; block < blocks; ++block)
        mask += " 11111111";
    std::reverse(mask.begin(), mask.end());
    return mask;
}

Portions splitUnderMask(std::string_view maskBinary, std::string_view hostLine, std::int64_t boundary)
{
    Portions portions;
    portions.network.reserve(maskBinary.size());
    portions.host.reserve(maskBinary.size());
    std::int64_t digits = 0;
    for (std::size_t i = 0; i < maskBinary.size(); ++i) {
        const char symbol = maskBinary[i];
        if (symbol == ' ') {
            portions.network += ' ';
            portions.host += ' ';
            continue;
        }
        if (symbol != '0' && symbol != '1')
            continue;
        ++digits;
        const bool within = digits <= boundary;
        const char hostBit = i < hostLine.size() ? hostLine[i] : '0';
        if (symbol == '1') {
            portions.network += within ? hostBit : '-';
            portions.host += within ? '-' : '0';
        } else {
            portions.network += within ? '0' : '-';
            portions.host += within ? '-' : hostBit;
        }
    }
    return portions;
}

std::string roleText(Role role)
{
    switch (role) {
    case Role::SubnetAddress:
        return "Subnet Address";
    case Role::Host:
        return "Host";
    case Role::Broadcast:
        return "Broadcast Address";
    case Role::Reserved:
        return "Reserved Subnet. DO NOT USE";
    case Role::None:
        break;
    }
    return {};
}

std::int64_t blockSize(std::string_view hostsPerSubnetText)
{
    std::string digits(hostsPerSubnetText);
    std::erase(digits, ',');
    const std::optional<std::int64_t> hosts = integerOf(digits);
    return hosts ? std::min(*hosts, std::numeric_limits<std::int64_t>::max() - 2) + 2 : 0;
}

Listing listing(std::uint32_t network, std::int64_t subnet, std::int64_t totalSubnets, std::int64_t block)
{
    Listing result;
    result.block = block;
    result.rows = static_cast<int>(std::clamp<std::int64_t>(block, 0, MaxListedAddresses));
    // (s - 1) x b, the subnets before subnet s times the block size, in unsigned arithmetic: the
    // same result modulo 2^32 however large.
    const std::uint64_t before = static_cast<std::uint64_t>(subnet) - 1u;
    result.first = network + static_cast<std::uint32_t>(before * static_cast<std::uint64_t>(block));
    result.reserved = subnet == 1 || subnet == totalSubnets;
    return result;
}

Role Listing::role(int row) const
{
    if (reserved)
        return Role::Reserved;
    // Tested in this order, the last that holds wins: with a block (b) of 1 address, row 1 is the
    // broadcast address.
    Role result = Role::None;
    if (row == 1)
        result = Role::SubnetAddress;
    if (row > 1 && row < block)
        result = Role::Host;
    if (row == block)
        result = Role::Broadcast;
    return result;
}

} // namespace veradine::classful
