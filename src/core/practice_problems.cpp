// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The kinds of problem: each from its numbers, with its answers and its working from the core.

#include "classful.h"
#include "classless.h"
#include "core_text.h"
#include "planning.h"
#include "practice_internal.h"

#include <algorithm>
#include <array>

namespace veradine::practice::make {

namespace {

std::string number(Uint128 value)
{
    return groupedText(decimalText(value));
}

std::string joined(const std::vector<std::string> &items, std::string_view separator)
{
    std::string text;
    for (const std::string &item : items) {
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

std::vector<std::string> labelsOf(std::string_view zone)
{
    std::vector<std::string> labels;
    std::size_t start = 0;
    for (std::size_t dot = zone.find('.'); dot != std::string_view::npos; dot = zone.find('.', start)) {
        labels.emplace_back(zone.substr(start, dot - start));
        start = dot + 1;
    }
    labels.emplace_back(zone.substr(start));
    return labels;
}

// Counts with their nouns, singular for one (in the installed language's own way).
std::string bitsText(Uint128 n)
{
    return trn("%n bit", "%n bits", n);
}

std::string hostsText(Uint128 n)
{
    return trn("%n host", "%n hosts", n);
}

std::string subnetsText(Uint128 n)
{
    return trn("%n subnet", "%n subnets", n);
}

std::string addressesText(Uint128 n)
{
    return trn("%n address", "%n addresses", n);
}

// An IPv4 address in binary, octet by octet: "11000000.10101000.00000001.00000000".
std::string binaryText(std::uint32_t value)
{
    std::string text;
    for (int bit = 31; bit >= 0; --bit) {
        text += (value >> bit & 1u) != 0 ? '1' : '0';
        if (bit % 8 == 0 && bit > 0)
            text += '.';
    }
    return text;
}

// The binary AND of an address and a mask, bit under bit, as the working shows it: the address,
// the mask, and what is left where both have a one.
std::vector<std::string> andSteps(std::uint32_t address, std::uint32_t mask, bool padded)
{
    const auto dotted = [padded](std::uint32_t value) {
        return padded ? paddedText(Ipv4Address{value}) : toString(Address(Ipv4Address{value}));
    };
    return {
        tr("Address %1 in binary: %2.").arg(dotted(address), binaryText(address)),
        tr("Mask %1 in binary: %2.").arg(dotted(mask), binaryText(mask)),
        tr("Address AND mask (1 only where both have a 1): %1 = %2.")
            .arg(binaryText(address & mask), dotted(address & mask)),
    };
}

// A count of addresses as a step in octets: 606,208 is "9 × 65,536 + 64 × 256 + 0", and 0.9.64.0
// is what adding it does to an address. A count below 256 has no sum: it is the last octet alone.
struct OctetSteps
{
    std::string sum;
    std::string dotted;
};

OctetSteps octetSteps(std::uint32_t count)
{
    static constexpr std::array<const char *, 3> Weights = {"16,777,216", "65,536", "256"};
    OctetSteps steps;
    steps.dotted = toString(Address(Ipv4Address{count}));
    if (count < 256)
        return steps;
    for (int octet = 0; octet < 4; ++octet) {
        const std::uint32_t value = count >> (8 * (3 - octet)) & 0xFFu;
        if (steps.sum.empty() && value == 0)
            continue;
        if (!steps.sum.empty())
            steps.sum += " + ";
        steps.sum += std::to_string(value);
        if (octet < 3)
            steps.sum += std::string(" × ") + Weights[static_cast<std::size_t>(octet)];
    }
    return steps;
}

// A figure of the classful page, which the problems only ask for within 64 bits.
Uint128 figure(classful::Figure value)
{
    return static_cast<Uint128>(value.value_or(0));
}

Value countValue(Uint128 value)
{
    return Value{value, {}, {}};
}

Value addressValue(std::uint32_t value)
{
    return Value{0, Prefix{Address(Ipv4Address{value}), 32}, {}};
}

Value lengthValue(Family family, int length)
{
    return Value{0, Prefix{netmask(family, length), length}, {}};
}

Value prefixValue(const Prefix &prefix)
{
    return Value{0, prefix, {}};
}

Part countPart(std::string label, Uint128 value, std::function<std::string(const Value &)> hint = {})
{
    return Part{std::move(label), AnswerKind::Count, countValue(value), false, std::move(hint)};
}

Part addressPart(std::string label, std::uint32_t value, bool padded,
                 std::function<std::string(const Value &)> hint = {})
{
    return Part{std::move(label), AnswerKind::Ipv4Address, addressValue(value), padded, std::move(hint)};
}

// Where an address lies beside a subnet of the same length: in the subnet itself (0), the one
// after it (1), the one before it (-1), or further off (2); and its role in the subnet it lies in.
enum class Role : std::uint8_t { First, Last, Other };

struct Beside
{
    int step = 2;
    Role role = Role::Other;
};

Beside besideOf(const Address &address, const Prefix &subnet)
{
    if (address.family() != subnet.family())
        return {};
    const int hostBits = subnet.address().bits() - subnet.length();
    const Uint128 size = hostBits >= 128 ? 0 : Uint128{1} << hostBits; // 0: the whole space
    const Uint128 start = subnet.address().value();
    const Uint128 value = address.value();
    Beside beside;
    if (size == 0 || (value >= start && value - start < size))
        beside.step = 0;
    else if (value > start && (value - start) / 2 < size) // below 2 × size, which may not fit 128 bits
        beside.step = 1;
    else if (value < start && start - value <= size)
        beside.step = -1;
    else
        return {};
    const Uint128 within = size == 0 ? value : (value - start) & (size - 1);
    beside.role = within == 0 ? Role::First : size != 0 && within == size - 1 ? Role::Last : Role::Other;
    return beside;
}

std::string classlessRoleName(Role role, bool v4)
{
    switch (role) {
    case Role::First:
        return v4 ? tr("the network address") : tr("the first address");
    case Role::Last:
        return v4 ? tr("the broadcast address") : tr("the last address");
    case Role::Other:
        break;
    }
    return tr("an address");
}

// A hint for an address of a subnet's neighbour given where an address of the subnet that holds
// held is asked for: "that is the network address of the next /26, not the broadcast address of the
// /26 that holds 10.1.2.77". Empty when the address lies in no neighbour.
std::string neighbourHint(const Address &given, const Prefix &subnet, Role wanted, const Address &held)
{
    const Beside beside = besideOf(given, subnet);
    if (beside.step != 1 && beside.step != -1)
        return std::string();
    const bool v4 = subnet.isV4();
    const std::string neighbour = beside.step == 1 ? tr("the next /%1").arg(subnet.length()).str()
                                                   : tr("the previous /%1").arg(subnet.length()).str();
    return tr("that is %1 of %2, not %3 of the /%4 that holds %5")
        .arg(classlessRoleName(beside.role, v4), neighbour, classlessRoleName(wanted, v4))
        .arg(subnet.length())
        .arg(toString(held));
}

// The subnet that holds an address, asked for as address/length; a subnet of another length gets
// that said, a neighbour of the right one that it is one.
Part subnetPart(const Prefix &subnet, const Address &held)
{
    return Part{
        tr("Subnet"), AnswerKind::Prefix, prefixValue(subnet), false,
        [subnet, held](const Value &value) -> std::string {
            if (value.prefix.length() != subnet.length())
                return tr("the subnet asked for is a /%1").arg(subnet.length());
            if (network(value.prefix) == value.prefix.address()) {
                const Beside beside = besideOf(value.prefix.address(), subnet);
                if (beside.step == 1)
                    return tr("that is the /%1 after the one that holds %2").arg(subnet.length()).arg(toString(held));
                if (beside.step == -1)
                    return tr("that is the /%1 before the one that holds %2").arg(subnet.length()).arg(toString(held));
            }
            return std::string();
        }};
}

// The classful network of an address: its class, the bits of the class, and the network itself.
struct Network
{
    std::uint32_t address = 0;
    char letter = 'C';
    int networkBits = 24;
    int available = 6; // bits available for subnets
    int classHostBits() const { return 32 - networkBits; }
    Prefix prefix() const { return Prefix{Address(Ipv4Address{address}), networkBits}; }
    std::string text() const { return paddedText(Ipv4Address{address}); }
};

Network classfulNetwork(Ipv4Address address)
{
    Network net;
    net.letter = classful::networkClass(address.octet(0));
    net.networkBits = classful::networkBits(net.letter);
    net.available = classful::bitsAvailable(net.letter);
    net.address = network(Prefix{Address(address), net.networkBits}).v4().value;
    return net;
}

std::string classRange(char letter)
{
    switch (letter) {
    case 'A':
        return "0–127";
    case 'B':
        return "128–191";
    case 'C':
        return "192–223";
    case 'D':
        return "224–239";
    default:
        return "240–255";
    }
}

std::string subnettedText(const Network &net, int subnetBits)
{
    return trn("Network %1 (class %2) is subnetted by borrowing %n bit.",
               "Network %1 (class %2) is subnetted by borrowing %n bits.", static_cast<Uint128>(subnetBits))
        .arg(net.text(), std::string(1, net.letter));
}

std::string maskStep(const Network &net, int subnetBits)
{
    const int length = net.networkBits + subnetBits;
    return tr("The mask has the class's %1 network bits and %2 as ones: %1 + %3 = %4 ones, %5 in binary, that "
              "is %6, prefix length /%4.")
        .arg(net.networkBits)
        .arg(trn("the %n subnet bit", "the %n subnet bits", static_cast<Uint128>(subnetBits)))
        .arg(subnetBits)
        .arg(length)
        .arg(classful::maskBinaryText(net.letter, net.available, subnetBits),
             paddedText(netmask(Family::V4, length).v4()));
}

// Where an address lies in a subnetted classful network: its subnet (from 1) and its role there
// (0 subnet address, 1 first host, 2 last host, 3 broadcast address, -1 another host or outside).
struct Place
{
    std::uint64_t subnet = 0;
    int role = -1;
};

Place placeOf(std::uint32_t address, const Network &net, std::int64_t block)
{
    const std::uint64_t offset = address - net.address; // wraps for an address below the network
    if (address < net.address || offset >> net.classHostBits() != 0)
        return {};
    const std::uint64_t size = static_cast<std::uint64_t>(block);
    const std::uint64_t within = offset % size;
    const int role = within == 0 ? 0 : within == 1 ? 1 : within == size - 2 ? 2 : within == size - 1 ? 3 : -1;
    return {offset / size + 1, role};
}

std::string roleName(int role)
{
    switch (role) {
    case 0:
        return tr("the subnet address");
    case 1:
        return tr("the first host");
    case 2:
        return tr("the last host");
    default:
        return tr("the broadcast address");
    }
}

} // namespace

Problem classAndBits(Ipv4Address address)
{
    const Network net = classfulNetwork(address);
    const std::string text = tr("What is the class of network %1, and how many bits are available for subnets (the "
                                "host bits of the class, less the 2 that every subnet keeps)?")
                                 .arg(net.text());
    std::vector<Part> parts;
    parts.push_back(Part{tr("Class"), AnswerKind::ClassLetter, countValue(static_cast<Uint128>(net.letter)), false,
                         [](const Value &given) -> std::string {
                             return tr("class %1 is for first octets %2")
                                 .arg(std::string(1, static_cast<char>(given.number)))
                                 .arg(classRange(static_cast<char>(given.number)));
                         }});
    parts.push_back(
        countPart(tr("Bits available"), static_cast<Uint128>(net.available), [net](const Value &given) -> std::string {
            if (given.number == static_cast<Uint128>(net.classHostBits()))
                return tr("that is all the host bits of the class; every subnet keeps 2 of them");
            return std::string();
        }));
    auto working = [net] {
        return std::vector<std::string>{
            tr("The first octet decides the class: A %1, B %2, C %3, D %4, E %5.")
                .arg(classRange('A'), classRange('B'), classRange('C'), classRange('D'), classRange('E')),
            tr("%1 lies in %2: class %3.")
                .arg(net.address >> 24)
                .arg(classRange(net.letter), std::string(1, net.letter)),
            tr("Bits available = host bits of the class − 2 = %1 − 2 = %2.")
                .arg(net.classHostBits())
                .arg(net.available),
        };
    };
    return Problem(Kind::ClassAndBits, text, std::move(parts), working);
}

Problem subnets(Ipv4Address address, int subnetBits)
{
    const Network net = classfulNetwork(address);
    const classful::Figures figures = classful::figures(net.available, subnetBits);
    const Uint128 total = figure(figures.totalSubnets);
    const Uint128 useable = figure(figures.useableSubnets);
    const std::string text = subnettedText(net, subnetBits) + ' '
        + tr("How many subnets are there in total, and how many are useable (the first and the last subnet are "
             "reserved)?")
              .str();
    std::vector<Part> parts;
    parts.push_back(countPart(tr("Total subnets"), total, [=](const Value &given) -> std::string {
        if (given.number == useable)
            return tr("that leaves out the reserved subnets; the total counts every subnet");
        if (given.number == static_cast<Uint128>(2 * subnetBits))
            return tr("that is 2 times the bits; the subnets double with each bit borrowed");
        return std::string();
    }));
    parts.push_back(countPart(tr("Useable subnets"), useable, [=](const Value &given) -> std::string {
        if (given.number == total)
            return tr("that is the total; the first and the last subnet are reserved");
        return std::string();
    }));
    auto working = [net, subnetBits] {
        const classful::Figures f = classful::figures(net.available, subnetBits);
        return std::vector<std::string>{
            tr("Total subnets = 2^(subnet bits) = 2^%1 = %2.").arg(subnetBits).arg(classful::countText(f.totalSubnets)),
            tr("Useable subnets = total subnets − 2 = %1 − 2 = %2 (the first and the last subnet are reserved).")
                .arg(classful::countText(f.totalSubnets), classful::countText(f.useableSubnets)),
        };
    };
    return Problem(Kind::Subnets, text, std::move(parts), working);
}

Problem hosts(Ipv4Address address, int subnetBits)
{
    const Network net = classfulNetwork(address);
    const classful::Figures figures = classful::figures(net.available, subnetBits);
    const int hostBits = net.classHostBits() - subnetBits;
    const Uint128 perSubnet = figure(figures.hostsPerSubnet);
    const Uint128 useableHosts = figure(figures.useableHosts);
    const Uint128 total = figure(figures.totalSubnets);
    const std::string text = subnettedText(net, subnetBits) + ' '
        + tr("How many hosts does each subnet have (Hosts per Subnet), and how many hosts do the useable subnets "
             "have together (Useable Hosts)?")
              .str();
    std::vector<Part> parts;
    parts.push_back(countPart(tr("Hosts per subnet"), perSubnet, [=](const Value &given) -> std::string {
        if (given.number == perSubnet + 2)
            return tr("that counts the subnet address and the broadcast address too");
        return std::string();
    }));
    parts.push_back(countPart(tr("Useable hosts"), useableHosts, [=](const Value &given) -> std::string {
        if (given.number == total * perSubnet)
            return tr("that counts the hosts of every subnet; only the useable subnets count");
        return std::string();
    }));
    auto working = [net, subnetBits, hostBits] {
        const classful::Figures f = classful::figures(net.available, subnetBits);
        return std::vector<std::string>{
            tr("A class %1 network has %2 host bits; with %3 borrowed, %2 − %4 = %5 are left.")
                .arg(std::string(1, net.letter))
                .arg(net.classHostBits())
                .arg(bitsText(static_cast<Uint128>(subnetBits)))
                .arg(subnetBits)
                .arg(trn("%n host bit", "%n host bits", static_cast<Uint128>(hostBits))),
            tr("Hosts per subnet = 2^(host bits) − 2 = 2^%1 − 2 = %2 − 2 = %3 (the subnet address and the broadcast "
               "address do not count).")
                .arg(hostBits)
                .arg(number(Uint128{1} << hostBits), classful::countText(f.hostsPerSubnet)),
            tr("Useable subnets = 2^%1 − 2 = %2.").arg(subnetBits).arg(classful::countText(f.useableSubnets)),
            tr("Useable hosts = useable subnets × hosts per subnet = %1 × %2 = %3.")
                .arg(classful::countText(f.useableSubnets), classful::countText(f.hostsPerSubnet),
                     classful::countText(f.useableHosts)),
        };
    };
    return Problem(Kind::Hosts, text, std::move(parts), working);
}

Problem mask(Ipv4Address address, int subnetBits)
{
    const Network net = classfulNetwork(address);
    const int length = net.networkBits + subnetBits;
    const std::string text = subnettedText(net, subnetBits) + ' '
        + tr("What is the subnet mask, in dotted decimal, and its prefix length?").str();
    auto hint = [net, subnetBits](const Value &given) -> std::string {
        if (given.prefix.length() == net.networkBits)
            return tr("that is the class's own mask, without the subnet bits");
        if (given.prefix.length() == subnetBits)
            return tr("that counts the subnet bits alone; the class's network bits are ones too");
        return std::string();
    };
    std::vector<Part> parts;
    parts.push_back(Part{tr("Subnet mask"), AnswerKind::Mask, lengthValue(Family::V4, length), true, hint});
    parts.push_back(Part{tr("Prefix length"), AnswerKind::PrefixLength, lengthValue(Family::V4, length), false, hint});
    auto working = [net, subnetBits] { return std::vector<std::string>{maskStep(net, subnetBits)}; };
    return Problem(Kind::Mask, text, std::move(parts), working);
}

Problem subnetAddresses(Ipv4Address address, int subnetBits, std::int64_t subnet)
{
    const Network net = classfulNetwork(address);
    const classful::Figures figures = classful::figures(net.available, subnetBits);
    const std::int64_t total = figures.totalSubnets.value_or(0);
    const std::int64_t block = classful::blockSize(classful::countText(figures.hostsPerSubnet));
    const classful::Listing listing = classful::listing(net.address, subnet, total, block);
    const std::uint32_t first = listing.first;
    const std::uint32_t broadcastAddress = first + static_cast<std::uint32_t>(block - 1);
    const std::string text = subnettedText(net, subnetBits) + ' '
        + tr("The subnets are numbered from 1; subnet 1 is the reserved all-zeros subnet. Give the subnet address, "
             "the first host, the last host and the broadcast address of subnet %1 (useable subnet %2 of %3).")
              .arg(subnet)
              .arg(subnet - 1)
              .arg(classful::countText(figures.useableSubnets))
              .str();
    auto hintFor = [net, block](std::uint32_t expected) {
        return [net, block, expected](const Value &given) -> std::string {
            const Place wanted = placeOf(expected, net, block);
            const Place place = placeOf(given.prefix.address().v4().value, net, block);
            if (place.role >= 0 && place.role == wanted.role && place.subnet != wanted.subnet)
                return tr("that is %1 of subnet %2, not of subnet %3")
                    .arg(roleName(place.role))
                    .arg(place.subnet)
                    .arg(wanted.subnet);
            if (place.role >= 0 && place.subnet == wanted.subnet && place.role != wanted.role)
                return tr("that is %1 of subnet %2, not %3")
                    .arg(roleName(place.role))
                    .arg(place.subnet)
                    .arg(roleName(wanted.role));
            if (place.role >= 0 && place.subnet != wanted.subnet)
                return tr("that is %1 of subnet %2, not %3 of subnet %4")
                    .arg(roleName(place.role))
                    .arg(place.subnet)
                    .arg(roleName(wanted.role))
                    .arg(wanted.subnet);
            return addressHint(given.prefix.address(), Address(Ipv4Address{expected}));
        };
    };
    std::vector<Part> parts;
    parts.push_back(addressPart(tr("Subnet address"), first, true, hintFor(first)));
    parts.push_back(addressPart(tr("First host"), first + 1, true, hintFor(first + 1)));
    parts.push_back(addressPart(tr("Last host"), broadcastAddress - 1, true, hintFor(broadcastAddress - 1)));
    parts.push_back(addressPart(tr("Broadcast address"), broadcastAddress, true, hintFor(broadcastAddress)));
    auto working = [net, subnetBits, subnet] {
        const classful::Figures f = classful::figures(net.available, subnetBits);
        const std::int64_t b = classful::blockSize(classful::countText(f.hostsPerSubnet));
        const classful::Listing l = classful::listing(net.address, subnet, f.totalSubnets.value_or(0), b);
        const int hostBits = net.classHostBits() - subnetBits;
        const OctetSteps start = octetSteps(static_cast<std::uint32_t>((subnet - 1) * b));
        const OctetSteps span = octetSteps(static_cast<std::uint32_t>(b - 1));
        const std::string broadcastText = paddedText(Ipv4Address{l.first + static_cast<std::uint32_t>(b - 1)});
        std::vector<std::string> steps{
            tr("Each subnet spans 2^(host bits) = 2^%1 = %2.")
                .arg(hostBits)
                .arg(addressesText(static_cast<Uint128>(b))),
            tr("Subnet n starts (n − 1) × %1 addresses after %2: subnet %3 starts %4 × %1 = %5 addresses in.")
                .arg(classful::countText(b), net.text())
                .arg(subnet)
                .arg(subnet - 1)
                .arg(classful::countText((subnet - 1) * b)),
        };
        // The step people find hardest: a count of addresses into the octets it adds to.
        if (!start.sum.empty())
            steps.push_back(tr("In octets: %1 = %2, that is %3.")
                                .arg(classful::countText((subnet - 1) * b), start.sum, start.dotted));
        steps.push_back(
            tr("Subnet address: %1 + %2 = %3.").arg(net.text(), start.dotted, paddedText(Ipv4Address{l.first})));
        steps.push_back(tr("First host: the subnet address + 1 = %1.").arg(paddedText(Ipv4Address{l.first + 1})));
        if (span.sum.empty())
            steps.push_back(
                tr("Broadcast address: the subnet address + %1 = %2.").arg(classful::countText(b - 1), broadcastText));
        else
            steps.push_back(tr("Broadcast address: the subnet address + %1 (%2, that is %3) = %4.")
                                .arg(classful::countText(b - 1), span.sum, span.dotted, broadcastText));
        steps.push_back(tr("Last host: the broadcast address − 1 = %1.")
                            .arg(paddedText(Ipv4Address{l.first + static_cast<std::uint32_t>(b - 2)})));
        return steps;
    };
    return Problem(Kind::SubnetAddresses, text, std::move(parts), working);
}

Problem bitsForSubnets(Ipv4Address address, std::int64_t needed)
{
    const Network net = classfulNetwork(address);
    // The fewest subnet bits whose useable subnets number at least needed.
    int bits = 1;
    while (bits < net.available && classful::figures(net.available, bits).useableSubnets.value_or(0) < needed)
        ++bits;
    const std::string text =
        tr("Network %1 (class %2) needs at least %3 (the first and the last subnet are reserved). How many "
           "bits must be borrowed, at the fewest, and what is the subnet mask, in dotted decimal?")
            .arg(net.text(), std::string(1, net.letter),
                 trn("%n useable subnet", "%n useable subnets", static_cast<Uint128>(needed)));
    std::vector<Part> parts;
    parts.push_back(
        countPart(tr("Subnet bits"), static_cast<Uint128>(bits), [net, needed](const Value &given) -> std::string {
            if (given.number > static_cast<Uint128>(net.available))
                return tr("that is more bits than a class %1 network has available").arg(std::string(1, net.letter));
            const classful::Figure useable = classful::figures(net.available, static_cast<int>(given.number))
                                                 .useableSubnets;
            if (useable.value_or(0) < needed)
                return trn("with that many bits only %n subnet is useable",
                           "with that many bits only %n subnets are useable", figure(useable));
            return tr("that is enough, but fewer bits will do");
        }));
    parts.push_back(
        Part{tr("Subnet mask"), AnswerKind::Mask, lengthValue(Family::V4, net.networkBits + bits), true, {}});
    auto working = [net, needed, bits] {
        std::vector<std::string> steps{
            tr("Useable subnets = 2^(subnet bits) − 2 must be at least %1.").arg(number(static_cast<Uint128>(needed)))};
        if (bits > 1) {
            steps.push_back(trn("With %n bit: 2^%n − 2 = %1, too few.", "With %n bits: 2^%n − 2 = %1, too few.",
                                static_cast<Uint128>(bits - 1))
                                .arg(classful::countText(classful::figures(net.available, bits - 1).useableSubnets)));
        }
        steps.push_back(trn("With %n bit: 2^%n − 2 = %1, enough.", "With %n bits: 2^%n − 2 = %1, enough.",
                            static_cast<Uint128>(bits))
                            .arg(classful::countText(classful::figures(net.available, bits).useableSubnets)));
        steps.push_back(tr("Subnet bits, the fewest that are enough: %1.").arg(bits));
        steps.push_back(maskStep(net, bits));
        return steps;
    };
    return Problem(Kind::BitsForSubnets, text, std::move(parts), working);
}

Problem bitsForHosts(Ipv4Address address, std::int64_t needed)
{
    const Network net = classfulNetwork(address);
    // The most subnet bits whose subnets still hold needed hosts each.
    int bits = net.available;
    while (bits > 0 && classful::figures(net.available, bits).hostsPerSubnet.value_or(0) < needed)
        --bits;
    const std::string text = tr("Each subnet of network %1 (class %2) must hold at least %3. Borrowing as many bits "
                                "as that allows, how many subnet bits are borrowed, what is the subnet mask, in dotted "
                                "decimal, and how many subnets are useable (the first and the last are reserved)?")
                                 .arg(net.text(), std::string(1, net.letter), hostsText(static_cast<Uint128>(needed)));
    std::vector<Part> parts;
    parts.push_back(
        countPart(tr("Subnet bits"), static_cast<Uint128>(bits), [net, needed](const Value &given) -> std::string {
            if (given.number > static_cast<Uint128>(net.available))
                return tr("that is more bits than a class %1 network has available").arg(std::string(1, net.letter));
            if (given.number == 0)
                return tr("with no bits borrowed the network is not subnetted");
            const classful::Figure perSubnet = classful::figures(net.available, static_cast<int>(given.number))
                                                   .hostsPerSubnet;
            if (perSubnet.value_or(0) < needed)
                return tr("then each subnet holds only %1").arg(hostsText(figure(perSubnet)));
            return tr("that works, but more bits can be borrowed");
        }));
    parts.push_back(
        Part{tr("Subnet mask"), AnswerKind::Mask, lengthValue(Family::V4, net.networkBits + bits), true, {}});
    parts.push_back(countPart(tr("Useable subnets"), figure(classful::figures(net.available, bits).useableSubnets)));
    auto working = [net, needed, bits] {
        const int hostBits = net.classHostBits() - bits;
        std::vector<std::string> steps{
            tr("Hosts per subnet = 2^(host bits) − 2 must be at least %1.").arg(number(static_cast<Uint128>(needed)))};
        if (hostBits > 2) {
            steps.push_back(trn("With %n host bit: 2^%n − 2 = %1, too few.",
                                "With %n host bits: 2^%n − 2 = %1, too few.", static_cast<Uint128>(hostBits - 1))
                                .arg(number((Uint128{1} << (hostBits - 1)) - 2)));
        }
        steps.push_back(trn("With %n host bit: 2^%n − 2 = %1, enough.", "With %n host bits: 2^%n − 2 = %1, enough.",
                            static_cast<Uint128>(hostBits))
                            .arg(number((Uint128{1} << hostBits) - 2)));
        steps.push_back(tr("Subnet bits = host bits of the class − host bits = %1 − %2 = %3.")
                            .arg(net.classHostBits())
                            .arg(hostBits)
                            .arg(bits));
        steps.push_back(maskStep(net, bits));
        steps.push_back(tr("Useable subnets = 2^%1 − 2 = %2.")
                            .arg(bits)
                            .arg(classful::countText(classful::figures(net.available, bits).useableSubnets)));
        return steps;
    };
    return Problem(Kind::BitsForHosts, text, std::move(parts), working);
}

Problem hostSubnet(Ipv4Address address, int subnetBits, Ipv4Address host)
{
    const Network net = classfulNetwork(address);
    const int length = net.networkBits + subnetBits;
    const std::uint32_t maskBits = netmask(Family::V4, length).v4().value;
    const Result<Split> split = Split::make(net.prefix(), length);
    const std::optional<Uint128> index = split ? split->indexOf(Address(host)) : std::nullopt;
    const Uint128 subnet = index.value_or(0) + 1;
    const std::string text = subnettedText(net, subnetBits) + ' '
        + tr("The subnets are numbered from 1; subnet 1 is the reserved all-zeros subnet. Which subnet holds host "
             "%1, and what are the host's network portion and host portion, in dotted decimal?")
              .arg(paddedText(host))
              .str();
    const std::uint32_t networkPortion = host.value & maskBits;
    const std::uint32_t hostPortion = host.value & ~maskBits;
    std::vector<Part> parts;
    parts.push_back(countPart(tr("Subnet"), subnet, [subnet](const Value &given) -> std::string {
        if (given.number + 1 == subnet)
            return tr("the subnets are counted from 1: the all-zeros subnet is subnet 1");
        return std::string();
    }));
    parts.push_back(
        addressPart(tr("Network portion"), networkPortion, true, [hostPortion](const Value &given) -> std::string {
            if (given.prefix.address().v4().value == hostPortion)
                return tr("that is the host portion");
            return std::string();
        }));
    parts.push_back(
        addressPart(tr("Host portion"), hostPortion, true, [networkPortion](const Value &given) -> std::string {
            if (given.prefix.address().v4().value == networkPortion)
                return tr("that is the network portion");
            return std::string();
        }));
    auto working = [net, subnetBits, host] {
        const int len = net.networkBits + subnetBits;
        const std::uint32_t m = netmask(Family::V4, len).v4().value;
        const classful::Figures f = classful::figures(net.available, subnetBits);
        const std::int64_t b = classful::blockSize(classful::countText(f.hostsPerSubnet));
        const std::int64_t offset = static_cast<std::int64_t>(host.value - net.address);
        const Uint128 in = *Split::make(net.prefix(), len)->indexOf(Address(host));
        const OctetSteps lies = octetSteps(static_cast<std::uint32_t>(offset));
        std::vector<std::string> steps{maskStep(net, subnetBits)};
        for (std::string &step : andSteps(host.value, m, true))
            steps.push_back(std::move(step));
        steps.push_back(
            tr("Network portion: the host AND the mask = %1.").arg(paddedText(Ipv4Address{host.value & m})));
        steps.push_back(tr("Host portion: the bits the mask leaves out, the host AND (NOT mask) = %1 = %2.")
                            .arg(binaryText(host.value & ~m), paddedText(Ipv4Address{host.value & ~m})));
        if (lies.sum.empty())
            steps.push_back(
                tr("The host lies %1 after %2.").arg(addressesText(static_cast<Uint128>(offset)), net.text()));
        else
            steps.push_back(tr("The host lies %1 after %2: %3 in octets, %4 = %5.")
                                .arg(addressesText(static_cast<Uint128>(offset)), net.text(), lies.dotted, lies.sum,
                                     classful::countText(offset)));
        steps.push_back(tr("The subnets are %1 apart: %2 ÷ %3 = %4 (rounded down), so the host lies in subnet %4 + "
                           "1 = %5.")
                            .arg(addressesText(static_cast<Uint128>(b)), classful::countText(offset),
                                 classful::countText(b), number(in), number(in + 1)));
        return steps;
    };
    return Problem(Kind::HostSubnet, text, std::move(parts), working);
}

Problem prefixForSubnets(const Prefix &given, Uint128 needed)
{
    const Prefix parent = networkPrefix(given);
    const Result<Split> split = Split::intoAtLeast(parent, needed);
    const int length = split ? split->length() : parent.length();
    const std::string text = tr("%1 is to be split into equal subnets, at least %2 of them and as few as that allows. "
                                "What prefix length do the subnets have, what is their mask, in dotted decimal, and "
                                "how many subnets are there?")
                                 .arg(toString(parent), number(needed));
    auto lengthHint = [parent, needed](const Value &value) -> std::string {
        if (value.prefix.length() < parent.length())
            return tr("that is shorter than %1 itself").arg(toString(parent));
        const int bits = value.prefix.length() - parent.length();
        if (bits < 127 && (Uint128{1} << bits) < needed)
            return tr("that gives only %1").arg(subnetsText(Uint128{1} << bits));
        return tr("that gives enough subnets, but more than needed: a shorter length will do");
    };
    std::vector<Part> parts;
    parts.push_back(
        Part{tr("Prefix length"), AnswerKind::PrefixLength, lengthValue(Family::V4, length), false, lengthHint});
    parts.push_back(Part{tr("Subnet mask"), AnswerKind::Mask, lengthValue(Family::V4, length), false, lengthHint});
    parts.push_back(
        countPart(tr("Subnets"), Uint128{1} << (length - parent.length()), [needed](const Value &value) -> std::string {
            if (value.number == needed)
                return tr("subnets of one size come in powers of 2");
            return std::string();
        }));
    auto working = [parent, needed] {
        const Result<Split> s = Split::intoAtLeast(parent, needed);
        if (!s)
            return std::vector<std::string>{errorText(s.error())};
        const int bits = s->exponent();
        std::vector<std::string> steps{
            tr("Each bit taken from the host part doubles the subnets: b bits give 2^b subnets, and "
               "b is the fewest with 2^b ≥ %1.")
                .arg(number(needed))};
        if (bits > 0)
            steps.push_back(tr("2^%1 = %2 is too few; 2^%3 = %4 is enough: b = %3.")
                                .arg(bits - 1)
                                .arg(powerOfTwoText(bits - 1))
                                .arg(bits)
                                .arg(s->countText()));
        steps.push_back(tr("Prefix length = %1 + %2 = /%3; mask %4; %5.")
                            .arg(parent.length())
                            .arg(bits)
                            .arg(s->length())
                            .arg(toString(netmask(Family::V4, s->length())), subnetsText(Uint128{1} << bits)));
        return steps;
    };
    return Problem(Kind::PrefixForSubnets, text, std::move(parts), working);
}

Problem prefixForHosts(Uint128 needed)
{
    // Classic subnetting, as the text says: the subnet and broadcast addresses beside the hosts,
    // in a /31 or a /32 too.
    const int length = lengthForHosts(Family::V4, needed, HostRule::Classic).value_or(0);
    const Prefix sized{Address(Ipv4Address{}), length};
    const std::string text = tr("Each subnet must hold at least %1, besides its subnet address and broadcast "
                                "address. What is the longest prefix length (the smallest subnet) that does, its mask, "
                                "in dotted decimal, and how many hosts does such a subnet hold?")
                                 .arg(hostsText(needed));
    auto lengthHint = [needed](const Value &value) -> std::string {
        const Uint128 room = hostCount(Prefix{Address(Ipv4Address{}), value.prefix.length()}, HostRule::Classic);
        if (value.prefix.length() <= 30 && room < needed)
            return tr("a /%1 holds only %2").arg(value.prefix.length()).arg(hostsText(room));
        if (value.prefix.length() <= 30)
            return tr("a /%1 holds them, but a smaller subnet will do").arg(value.prefix.length());
        return tr("a /%1 is for a point-to-point link or a single host").arg(value.prefix.length());
    };
    std::vector<Part> parts;
    parts.push_back(
        Part{tr("Prefix length"), AnswerKind::PrefixLength, lengthValue(Family::V4, length), false, lengthHint});
    parts.push_back(Part{tr("Subnet mask"), AnswerKind::Mask, lengthValue(Family::V4, length), false, lengthHint});
    parts.push_back(countPart(tr("Hosts per subnet"), hostCount(sized, HostRule::Classic),
                              [sized](const Value &value) -> std::string {
                                  if (value.number == hostCount(sized, HostRule::Classic) + 2)
                                      return tr("that counts the subnet address and the broadcast address too");
                                  return std::string();
                              }));
    auto working = [needed, length] {
        const int hostBits = 32 - length;
        std::vector<std::string> steps{
            tr("A subnet with h host bits holds 2^h − 2 hosts (the subnet address and the broadcast "
               "address do not count); h is the fewest with 2^h − 2 ≥ %1.")
                .arg(number(needed))};
        if (hostBits > 2)
            steps.push_back(trn("With %n host bit: 2^%n − 2 = %1, too few.",
                                "With %n host bits: 2^%n − 2 = %1, too few.", static_cast<Uint128>(hostBits - 1))
                                .arg(number(hostCount(Prefix{Address(Ipv4Address{}), length + 1}, HostRule::Classic))));
        steps.push_back(trn("With %n host bit: 2^%n − 2 = %1, enough.", "With %n host bits: 2^%n − 2 = %1, enough.",
                            static_cast<Uint128>(hostBits))
                            .arg(number(hostCount(Prefix{Address(Ipv4Address{}), length}, HostRule::Classic))));
        steps.push_back(tr("Prefix length = 32 − %1 = /%2; mask %3.")
                            .arg(hostBits)
                            .arg(length)
                            .arg(toString(netmask(Family::V4, length))));
        return steps;
    };
    return Problem(Kind::PrefixForHosts, text, std::move(parts), working);
}

Problem pointToPoint(const Prefix &given)
{
    const Prefix prefix = networkPrefix(given);
    const std::string text = prefix.length() == 31
        ? tr("%1 numbers a point-to-point link between two routers. How many usable host addresses does it "
             "have, and which are the first and the last?")
              .arg(toString(prefix))
              .str()
        : tr("How many usable host addresses does %1 have, and which are the first and the last?")
              .arg(toString(prefix))
              .str();
    const Uint128 count = hostCount(prefix);
    std::vector<Part> parts;
    parts.push_back(countPart(tr("Usable addresses"), count, [prefix](const Value &value) -> std::string {
        if (prefix.length() == 31 && value.number == 0)
            return tr("RFC 3021 lets a point-to-point /31 use both its addresses");
        if (prefix.length() == 30 && value.number == 4)
            return tr("the network and the broadcast address are not usable");
        return std::string();
    }));
    const std::uint32_t networkAddress = prefix.address().v4().value;
    const std::uint32_t broadcastAddress = lastAddress(prefix).v4().value;
    parts.push_back(addressPart(tr("First usable"), firstHost(prefix).v4().value, false,
                                [prefix, networkAddress](const Value &value) -> std::string {
                                    const std::uint32_t typed = value.prefix.address().v4().value;
                                    if (prefix.length() == 30 && typed == networkAddress)
                                        return tr("that is the network address, which no host may use");
                                    if (prefix.length() == 31 && typed == networkAddress + 1)
                                        return tr("that is the second address; on a point-to-point /31 (RFC 3021) "
                                                  "the first is usable too");
                                    return std::string();
                                }));
    parts.push_back(addressPart(tr("Last usable"), lastHost(prefix).v4().value, false,
                                [prefix, broadcastAddress](const Value &value) -> std::string {
                                    const std::uint32_t typed = value.prefix.address().v4().value;
                                    if (prefix.length() == 30 && typed == broadcastAddress)
                                        return tr("that is the broadcast address, which no host may use");
                                    if (prefix.length() == 31 && typed == broadcastAddress - 1)
                                        return tr("that is the first address; on a point-to-point /31 (RFC 3021) "
                                                  "the last is usable too");
                                    return std::string();
                                }));
    auto working = [prefix] {
        std::vector<std::string> steps{tr("A /%1 has 2^(32 − %1) = %2.")
                                           .arg(prefix.length())
                                           .arg(addressesText(Uint128{1} << (32 - prefix.length())))};
        if (prefix.length() == 32)
            steps.push_back(
                tr("A /32 is one address, a single host (a loopback address or a host route): it is the first "
                   "and the last usable address."));
        else if (prefix.length() == 31)
            steps.push_back(
                tr("RFC 3021: a /31 on a point-to-point link has no network or broadcast address; both of its "
                   "addresses are usable."));
        else
            steps.push_back(
                tr("The first is the network address and the last the broadcast address; the %1 between them "
                   "are usable.")
                    .arg(number(hostCount(prefix))));
        steps.push_back(tr("Usable: %1, from %2 to %3.")
                            .arg(number(hostCount(prefix)), toString(firstHost(prefix)), toString(lastHost(prefix))));
        return steps;
    };
    return Problem(Kind::PointToPoint, text, std::move(parts), working);
}

Problem containingSubnet(const Address &address, int length)
{
    const Prefix subnet = networkPrefix(Prefix{address, length});
    const std::uint32_t last = lastAddress(subnet).v4().value;
    const std::string text = tr("Which /%1 subnet holds %2? Give it as address/length, with its broadcast address and "
                                "its number of usable hosts.")
                                 .arg(length)
                                 .arg(toString(address));
    std::vector<Part> parts;
    parts.push_back(subnetPart(subnet, address));
    parts.push_back(
        addressPart(tr("Broadcast address"), last, false, [subnet, address](const Value &value) -> std::string {
            if (value.prefix.address() == subnet.address())
                return tr("that is the subnet's first address; the broadcast address is its last");
            return neighbourHint(value.prefix.address(), subnet, Role::Last, address);
        }));
    parts.push_back(countPart(tr("Usable hosts"), hostCount(subnet), [subnet](const Value &value) -> std::string {
        if (value.number == hostCount(subnet) + 2)
            return tr("that counts the subnet address and the broadcast address too");
        return std::string();
    }));
    auto working = [address, length] {
        const Prefix s = networkPrefix(Prefix{address, length});
        const std::uint32_t maskValue = netmask(Family::V4, length).v4().value;
        std::vector<std::string> steps{
            trn("A /%1 has mask %2; the subnet is the address with its %n host bit cleared.",
                "A /%1 has mask %2; the subnet is the address with its %n host bits cleared.",
                static_cast<Uint128>(32 - length))
                .arg(length)
                .arg(toString(netmask(Family::V4, length)))};
        if (length % 8 == 0) {
            steps.push_back(trn("The prefix ends on an octet boundary: the first %n octet stays as it is and the "
                                "others become 0.",
                                "The prefix ends on an octet boundary: the first %n octets stay as they are and the "
                                "others become 0.",
                                static_cast<Uint128>(length / 8)));
        } else {
            const int octet = length / 8; // the octet in which the prefix ends, from 0
            const int hostBitsThere = 8 * (octet + 1) - length;
            const int block = 1 << hostBitsThere;
            const int value = address.v4().octet(octet);
            steps.push_back(tr("The prefix ends in octet %1, where the subnets are 2^%2 = %3 apart: %4 ÷ %3 = %5 "
                               "(rounded down), and %5 × %3 = %6.")
                                .arg(octet + 1)
                                .arg(hostBitsThere)
                                .arg(block)
                                .arg(value)
                                .arg(value / block)
                                .arg(value / block * block));
        }
        for (std::string &step : andSteps(address.v4().value, maskValue, false))
            steps.push_back(std::move(step));
        steps.push_back(tr("Subnet: %1.").arg(toString(s)));
        steps.push_back(tr("Broadcast address: its last address, %1 + 2^%2 − 1 = %3.")
                            .arg(toString(s.address()))
                            .arg(32 - length)
                            .arg(toString(lastAddress(s))));
        if (length == 32)
            steps.push_back(tr("Usable hosts: a /32 is a single host: 1."));
        else if (length == 31)
            steps.push_back(tr("Usable hosts: a /31 numbers a point-to-point link, and RFC 3021 lets both of its "
                               "addresses be used: 2."));
        else
            steps.push_back(tr("Usable hosts: 2^%1 − 2 = %2.").arg(32 - length).arg(number(hostCount(s))));
        return steps;
    };
    return Problem(Kind::ContainingSubnet, text, std::move(parts), working);
}

Problem ipv6Count(const Prefix &given)
{
    const Prefix parent = networkPrefix(given);
    const std::string text = tr("How many /64 subnets does %1 hold, and how many /56 subnets?").arg(toString(parent));
    auto countOf = [parent](int length) -> Uint128 {
        const Result<Split> split = Split::make(parent, length);
        return split ? split->lastIndex() + 1 : 0;
    };
    auto hintFor = [parent](int length) {
        return [parent, length](const Value &value) -> std::string {
            if (value.number == static_cast<Uint128>(length - parent.length()))
                return tr("that is the number of bits between the lengths; each bit doubles the subnets");
            return std::string();
        };
    };
    std::vector<Part> parts;
    parts.push_back(countPart(tr("/64 subnets"), countOf(64), hintFor(64)));
    parts.push_back(countPart(tr("/56 subnets"), countOf(56), hintFor(56)));
    auto working = [parent] {
        std::vector<std::string> steps{tr("A /%1 holds 2^(n − %1) subnets of length n.").arg(parent.length())};
        for (int length : {64, 56}) {
            const Result<Split> split = Split::make(parent, length);
            if (split)
                steps.push_back(tr("/%1: 2^(%1 − %2) = 2^%3 = %4.")
                                    .arg(length)
                                    .arg(parent.length())
                                    .arg(split->exponent())
                                    .arg(groupedText(split->countText())));
        }
        return steps;
    };
    return Problem(Kind::Ipv6Count, text, std::move(parts), working);
}

Problem ipv6Subnet(const Address &address, int length)
{
    const Prefix subnet = networkPrefix(Prefix{address, length});
    const std::string text =
        tr("Which /%1 holds %2? Give it as address/length (any IPv6 form will do), and say how many "
           "/64 subnets it holds.")
            .arg(length)
            .arg(toString(address));
    std::vector<Part> parts;
    parts.push_back(subnetPart(subnet, address));
    parts.push_back(countPart(tr("/64 subnets"), Uint128{1} << (64 - length)));
    auto working = [address, length] {
        const Prefix s = networkPrefix(Prefix{address, length});
        return std::vector<std::string>{
            tr("Written in full: %1.").arg(fullText(address.v6())),
            tr("A /%1 keeps the first %1 bits, that is %2 hex digits, and clears the rest: %3.")
                .arg(length)
                .arg(length / 4)
                .arg(fullText(s.address().v6())),
            tr("Shortened (RFC 5952): %1.").arg(toString(s)),
            trn("It holds 2^(64 − %1) = %n /64 subnet.", "It holds 2^(64 − %1) = %n /64 subnets.",
                Uint128{1} << (64 - length))
                .arg(length),
        };
    };
    return Problem(Kind::Ipv6Subnet, text, std::move(parts), working);
}

Problem nibbleZones(const Prefix &given)
{
    const Prefix prefix = networkPrefix(given);
    const std::vector<std::string> zones = reverseZones(prefix);
    const int zoneLength = (prefix.length() + 3) / 4 * 4;
    const std::string text =
        tr("Reverse-DNS zones under ip6.arpa are delegated on nibble boundaries (lengths that are "
           "multiples of 4). Which prefix length do the zones that cover %1 have, how many of them "
           "are there, and what is the name of the first?")
            .arg(toString(prefix));
    std::vector<Part> parts;
    parts.push_back(Part{tr("Zone length"), AnswerKind::PrefixLength, lengthValue(Family::V6, zoneLength), false,
                         [prefix](const Value &value) -> std::string {
                             if (value.prefix.length() % 4 != 0)
                                 return tr("that is not a multiple of 4");
                             if (value.prefix.length() < prefix.length())
                                 return tr("a zone that short would hold more than %1").arg(toString(prefix));
                             return std::string();
                         }});
    parts.push_back(countPart(tr("Zones"), static_cast<Uint128>(zones.size())));
    const std::string first = zones.empty() ? std::string() : zones.front();
    parts.push_back(Part{tr("First zone"), AnswerKind::ReverseZone, Value{0, {}, first}, false,
                         [first](const Value &value) -> std::string {
                             std::vector<std::string> labels = labelsOf(value.text);
                             const std::vector<std::string> expected = labelsOf(first);
                             if (labels.size() == expected.size() && labels.size() > 2) {
                                 std::reverse(labels.begin(), labels.end() - 2);
                                 if (labels == expected)
                                     return tr("the nibbles of a zone are written last first");
                             }
                             return std::string();
                         }});
    auto working = [prefix] {
        const std::vector<std::string> z = reverseZones(prefix);
        const int zl = (prefix.length() + 3) / 4 * 4;
        const Prefix firstZone = Prefix{prefix.address(), zl};
        std::string digits = fullText(firstZone.address().v6());
        std::erase(digits, ':');
        digits.resize(static_cast<std::size_t>(zl / 4));
        return std::vector<std::string>{
            tr("/%1 rounded up to a multiple of 4 is /%2.").arg(prefix.length()).arg(zl),
            trn("%1 holds 2^(%2 − %3) = %n /%2 prefix, one zone.",
                "%1 holds 2^(%2 − %3) = %n of the /%2 prefixes, "
                "one zone each.",
                static_cast<Uint128>(z.size()))
                .arg(toString(prefix))
                .arg(zl)
                .arg(prefix.length()),
            tr("The first is %1: its first %2 hex digits, %3, written last first with a dot after each, then "
               "ip6.arpa: %4.")
                .arg(toString(firstZone))
                .arg(zl / 4)
                .arg(digits, z.empty() ? std::string() : z.front()),
        };
    };
    return Problem(Kind::NibbleZones, text, std::move(parts), working);
}

Problem vlsm(const Prefix &given, const std::vector<std::pair<std::string, Uint128>> &requests)
{
    const Prefix parent = networkPrefix(given);
    std::vector<HostRequest> asked;
    for (const auto &[name, hostsWanted] : requests)
        asked.push_back(HostRequest{name, hostsWanted});
    const Result<VlsmPlan> plan = planVlsm(parent, asked, HostRule::Classic);
    std::vector<std::string> listed;
    for (const HostRequest &request : asked)
        listed.push_back(tr("%1 (%2)").arg(request.name, hostsText(request.hosts)));
    const std::string text =
        tr("Place these subnets in %1, each the smallest that holds its hosts (with its subnet and "
           "broadcast addresses), the largest first, each at the lowest free address: %2. Give each "
           "as address/length.")
            .arg(toString(parent), joined(listed, ", "));
    if (!plan)
        return Problem(Kind::Vlsm, text + ' ' + errorText(plan.error()), {}, {});
    std::vector<Part> parts;
    for (const HostRequest &request : asked) {
        const auto placed = std::find_if(plan->subnets.begin(), plan->subnets.end(),
                                         [&](const Placement &p) { return p.name == request.name; });
        const Prefix subnet = placed->subnet;
        const Uint128 wanted = request.hosts;
        parts.push_back(Part{tr("%1 (%2)").arg(request.name, hostsText(request.hosts)), AnswerKind::Prefix,
                             prefixValue(subnet), false, [subnet, wanted](const Value &value) -> std::string {
                                 if (value.prefix.length() > subnet.length())
                                     return tr("too small for %1").arg(hostsText(wanted));
                                 if (value.prefix.length() < subnet.length())
                                     return trn("larger than %n host needs", "larger than %n hosts need", wanted);
                                 if (network(value.prefix) != value.prefix.address())
                                     return tr("host bits are set: give the subnet's first address");
                                 return tr("the size is right, but the largest-first placement puts it elsewhere");
                             }});
    }
    auto working = [parent, asked] {
        const Result<VlsmPlan> p = planVlsm(parent, asked, HostRule::Classic);
        if (!p)
            return std::vector<std::string>{errorText(p.error())};
        std::vector<std::string> steps{
            tr("Each subnet needs its hosts + 2 addresses (the subnet and broadcast addresses), "
               "rounded up to a power of 2; the largest go first.")};
        std::vector<Placement> bySize = p->subnets; // in address order, which is largest first here
        std::stable_sort(bySize.begin(), bySize.end(),
                         [](const Placement &a, const Placement &b) { return a.subnet.length() < b.subnet.length(); });
        for (const Placement &placed : bySize) {
            steps.push_back(tr("%1: %2 + 2 = %3 addresses fit in 2^%4 = %5, a /%6: %7.")
                                .arg(placed.name, number(placed.hosts), number(placed.hosts + 2))
                                .arg(32 - placed.subnet.length())
                                .arg(addressCountText(placed.subnet))
                                .arg(placed.subnet.length())
                                .arg(toString(placed.subnet)));
        }
        std::vector<std::string> free;
        for (const Prefix &left : p->free)
            free.push_back(toString(left));
        steps.push_back(tr("Left free: %1.").arg(free.empty() ? tr("nothing").str() : joined(free, ", ")));
        return steps;
    };
    return Problem(Kind::Vlsm, text, std::move(parts), working);
}

} // namespace veradine::practice::make
