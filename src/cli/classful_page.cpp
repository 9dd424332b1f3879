// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// --classful: the main window's classful page, figure for figure and row for row.

#include "command.h"

#include "classful.h"
#include "core_text.h"

#include <array>

namespace veradine::cli {

namespace {

// The binary address line of the main window: eight binary digits per octet, each group followed
// by one blank ("11000111 00000000 00000000 00000001 ", 36 characters).
std::string binaryAddressLine(std::uint32_t address)
{
    std::string line;
    line.reserve(36);
    for (int bit = 31; bit >= 0; --bit) {
        line += (address >> bit) & 1U ? '1' : '0';
        if (bit % 8 == 0)
            line += ' ';
    }
    return line;
}

// The padded dotted decimal of the 32 bit positions in a binary text: blanks are dropped, "1" is a
// set bit and any other character a clear one; missing positions count as clear.
std::string paddedFromBinary(std::string_view binary)
{
    std::uint32_t value = 0;
    int position = 0;
    for (const char ch : binary) {
        if (ch == ' ')
            continue;
        if (position == 32)
            break;
        if (ch == '1')
            value |= 1U << (31 - position);
        ++position;
    }
    return paddedText(Ipv4Address{value});
}

// The host address as the main window binds it to the network: the octets the class fixes are
// the network's; each following octet up to the third that is not greater than the network's is
// raised to it, and the walk stops at the first that is greater; the fourth is kept as entered.
Ipv4Address bindHost(Ipv4Address network, Ipv4Address host, char networkClass)
{
    std::array<std::uint32_t, 4> n{}, h{};
    for (int i = 0; i < 4; ++i) {
        n[static_cast<std::size_t>(i)] = network.octet(i);
        h[static_cast<std::size_t>(i)] = host.octet(i);
    }
    const std::size_t fixed = networkClass == 'A' ? 1 : networkClass == 'B' ? 2 : 3;
    for (std::size_t i = 0; i < fixed; ++i)
        h[i] = n[i];
    for (std::size_t i = fixed; i < 3; ++i) {
        if (h[i] > n[i])
            break;
        h[i] = n[i];
    }
    return Ipv4Address{(h[0] << 24) | (h[1] << 16) | (h[2] << 8) | h[3]};
}

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

void Runner::classfulPage()
{
    const Input networkInput{std::string(trimmed(m_options.classfulNetwork)), 0};
    const Result<Ipv4Address> network = parseIpv4(networkInput.text);
    if (!network) {
        report(networkInput, network.error());
        return;
    }
    const char networkClass = classful::networkClass(network->octet(0));
    const int available = classful::bitsAvailable(networkClass);
    const std::int64_t bits = m_options.bits.value_or(0);
    if (bits > available) {
        report(networkInput,
               Sentence("--bits %1: a class %2 network has %3 bits available for subnets")
                   .arg(bits)
                   .arg(std::string(1, networkClass))
                   .arg(available)
                   .str());
        return;
    }
    Ipv4Address host = *network;
    if (m_options.host) {
        const Input hostInput{std::string(trimmed(*m_options.host)), 0};
        const Result<Ipv4Address> parsedHost = parseIpv4(hostInput.text);
        if (!parsedHost) {
            report(hostInput, parsedHost.error());
            return;
        }
        host = bindHost(*network, *parsedHost, networkClass);
    }
    const classful::Figures figures = classful::figures(available, bits);
    const std::string hostsPerSubnet = classful::countText(figures.hostsPerSubnet);
    const int subnetBound = classful::subnetChoiceBound(figures.totalSubnets);
    if (m_options.subnet && (*m_options.subnet < 1 || *m_options.subnet > subnetBound)) {
        report(networkInput,
               subnetBound == 0 ? std::string("--subnet: with 0 subnet bits there are no subnets to list")
                                : Sentence("--subnet %1: the subnets are numbered 1 to %2")
                                      .arg(*m_options.subnet)
                                      .arg(subnetBound)
                                      .str());
        return;
    }
    const std::string maskBinary = classful::maskBinaryText(networkClass, available, bits);
    const std::string hostBinary = binaryAddressLine(host.value);
    const classful::Portions portions = classful::splitUnderMask(maskBinary, hostBinary,
                                                                 classful::networkBits(networkClass) + bits);

    struct Line
    {
        const char *key;
        const char *caption;
        std::string value;
    };
    const std::vector<Line> lines = {
        {"network", "Network IP in Decimal", toString(Address(*network))},
        {"network_class", "Network Class", std::string(1, networkClass)},
        {"network_binary", "Network IP in Binary", binaryAddressLine(network->value)},
        {"bits_available", "Bits available for Subnet Mask", std::to_string(available)},
        {"subnet_bits", "Use this many bits", std::to_string(bits)},
        {"total_subnets", "Total Subnets", classful::countText(figures.totalSubnets)},
        {"hosts_per_subnet", "Hosts per Subnet", hostsPerSubnet},
        {"useable_subnets", "Useable Subnets", classful::countText(figures.useableSubnets)},
        {"useable_hosts", "Useable Hosts", classful::countText(figures.useableHosts)},
        {"subnet_mask_binary", "Subnet Mask in Binary", maskBinary},
        {"subnet_mask", "Subnet Mask", paddedFromBinary(maskBinary)},
        {"host", "Host IP Address to process", toString(Address(host))},
        {"host_binary", "Host IP in Binary", hostBinary},
        {"network_portion_binary", "Network Portion in Binary", portions.network},
        {"host_portion_binary", "Host Portion in Binary", portions.host},
        {"network_portion", "Network Portion", paddedFromBinary(portions.network)},
        {"host_portion", "Host Portion", paddedFromBinary(portions.host)},
    };

    struct Row
    {
        std::string number, address, binary, details;
    };
    std::vector<Row> rows;
    if (m_options.subnet) {
        const classful::Listing listing = classful::listing(network->value, *m_options.subnet, subnetBound,
                                                            classful::blockSize(hostsPerSubnet));
        for (int row = 1; row <= listing.rows; ++row) {
            const std::uint32_t address = listing.address(row);
            rows.push_back(Row{std::to_string(row), paddedText(Ipv4Address{address}), binaryAddressLine(address),
                               classful::roleText(listing.role(row))});
        }
    }

    const TextStyle wide{32, m_style.colour};
    switch (m_options.format) {
    case Format::Text:
        for (const Line &line : lines)
            writeTextLine(m_out, line.caption, trimmed(line.value), wide);
        if (m_options.subnet) {
            m_out.put('\n');
            writeTextLine(m_out, "Subnet", Sentence("%1 of %2").arg(*m_options.subnet).arg(subnetBound).str(), wide);
            m_out.put("Host  IP Address       Binary Address                       Details\n");
            for (const Row &row : rows) {
                const std::string text = padded(row.number, 6) + padded(row.address, 17) + padded(row.binary, 37)
                    + row.details;
                m_out.put(trimmed(text));
                m_out.put('\n');
            }
        }
        break;
    case Format::Json: {
        m_document.element();
        JsonObject object(m_out);
        for (const Line &line : lines)
            object.string(line.key, line.value);
        if (m_options.subnet) {
            object.string("subnet", std::to_string(*m_options.subnet));
            object.key("rows");
            m_out.put('[');
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (i > 0)
                    m_out.put(',');
                JsonObject cells(m_out);
                cells.string("host", rows[i].number);
                cells.string("ip_address", rows[i].address);
                cells.string("binary_address", rows[i].binary);
                cells.string("details", rows[i].details);
            }
            m_out.put(']');
        }
        break;
    }
    case Format::Csv:
        // The figures as field,value lines; the rows follow as host,ip_address,... lines.
        m_out.put("field,value\n");
        for (const Line &line : lines) {
            m_out.put(line.key);
            m_out.put(',');
            putCsvField(m_out, line.value);
            m_out.put('\n');
        }
        if (m_options.subnet) {
            m_out.put("\nhost,ip_address,binary_address,details\n");
            for (const Row &row : rows) {
                m_out.put(row.number + ',' + row.address + ',' + row.binary + ',');
                putCsvField(m_out, row.details);
                m_out.put('\n');
            }
        }
        break;
    }
}

} // namespace veradine::cli
