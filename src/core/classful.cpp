// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "classful.h"

#include "general_subroutines.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace veradine::classful {

namespace {

Figure minus(Figure a, qint64 b)
{
    qint64 result = 0;
    if (!a || qSubOverflow(*a, b, &result))
        return std::nullopt;
    return result;
}

Figure times(Figure a, Figure b)
{
    qint64 result = 0;
    if (!a || !b || qMulOverflow(*a, *b, &result))
        return std::nullopt;
    return result;
}

} // namespace

char networkClass(qint64 firstOctet)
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

Figure powerOfTwo(qint64 exponent)
{
    if (exponent < 0)
        return 0;
    if (exponent > 62)
        return std::nullopt;
    return qint64{1} << exponent;
}

Figures figures(qint64 bitsAvailable, qint64 subnetBits)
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

QString countText(Figure figure)
{
    if (!figure)
        return QStringLiteral("overflow");
    QString text = QString::number(*figure);
    TGeneralSubroutines::AddCommasToNumberString(text);
    return text;
}

int subnetChoiceBound(Figure totalSubnets)
{
    constexpr qint64 most = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(totalSubnets.value_or(most), most));
}

QString maskBinaryText(char networkClass, qint64 bitsAvailable, qint64 subnetBits)
{
    // Built from the right: positions 1 and 2 are always clear, then positions 3 to M + 2 (M the
    // bits available) hold the v subnet bits at their top, then the class's blocks of ones. The
    // characters are gathered right to left and turned round once at the end.
    QString mask;
    mask.reserve(35);
    mask += QStringLiteral("00");
    for (qint64 position = 3; position <= bitsAvailable + 2; ++position) {
        if (position % 8 == 1)
            mask += u' ';
        mask += position < bitsAvailable + 3 - subnetBits ? u'0' : u'1';
    }
    const int blocks = networkClass == 'A' ? 1 : networkClass == 'B' ? 2 : 3;
    for (int block = 0; block < blocks; ++block)
        mask += QStringLiteral(" 11111111");
    std::reverse(mask.begin(), mask.end());
    return mask;
}

Portions splitUnderMask(QStringView maskBinary, QStringView hostLine, qint64 boundary)
{
    Portions portions;
    portions.network.reserve(maskBinary.size());
    portions.host.reserve(maskBinary.size());
    qint64 digits = 0;
    for (qsizetype i = 0; i < maskBinary.size(); ++i) {
        const QChar symbol = maskBinary[i];
        if (symbol == u' ') {
            portions.network += u' ';
            portions.host += u' ';
            continue;
        }
        if (symbol != u'0' && symbol != u'1')
            continue;
        ++digits;
        const bool within = digits <= boundary;
        const QChar hostBit = i < hostLine.size() ? hostLine[i] : QChar(u'0');
        if (symbol == u'1') {
            portions.network += within ? hostBit : QChar(u'-');
            portions.host += within ? QChar(u'-') : QChar(u'0');
        } else {
            portions.network += within ? QChar(u'0') : QChar(u'-');
            portions.host += within ? QChar(u'-') : hostBit;
        }
    }
    return portions;
}

QString roleText(Role role)
{
    switch (role) {
    case Role::SubnetAddress:
        return QStringLiteral("Subnet Address");
    case Role::Host:
        return QStringLiteral("Host");
    case Role::Broadcast:
        return QStringLiteral("Broadcast Address");
    case Role::Reserved:
        return QStringLiteral("Reserved Subnet. DO NOT USE");
    case Role::None:
        break;
    }
    return {};
}

qint64 blockSize(QString hostsPerSubnetText)
{
    hostsPerSubnetText.remove(u',');
    bool isNumber = false;
    const qint64 hosts = hostsPerSubnetText.toLongLong(&isNumber);
    return isNumber ? std::min(hosts, std::numeric_limits<qint64>::max() - 2) + 2 : 0;
}

Listing listing(std::uint32_t network, qint64 subnet, qint64 totalSubnets, qint64 block)
{
    Listing result;
    result.block = block;
    result.rows = static_cast<int>(std::clamp<qint64>(block, 0, MaxListedAddresses));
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
