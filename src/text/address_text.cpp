// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "address_text.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<quint8, 8> OctetBitWeights = {128, 64, 32, 16, 8, 4, 2, 1};

QString paddedOctet(unsigned value)
{
    return QString::number(value).rightJustified(3, u'0');
}

} // namespace

QString OctetToBinaryString(int Octet)
{
    const auto bits = static_cast<std::uint8_t>(static_cast<std::uint32_t>(Octet) & 0xFFu);
    QString text(8, u'0');
    for (int i = 0; i < 8; ++i) {
        if (bits & OctetBitWeights[static_cast<std::size_t>(i)])
            text[i] = u'1';
    }
    return text;
}

QString BinaryAddressLine(int Octet1, int Octet2, int Octet3, int Octet4)
{
    QString line;
    line.reserve(36);
    for (int octet : {Octet1, Octet2, Octet3, Octet4}) {
        line += OctetToBinaryString(octet);
        line += u' ';
    }
    return line;
}

QString BinaryToPaddedDottedDecimal(const QString &Binary)
{
    std::array<unsigned, 4> groups{};
    int position = 0;
    for (QChar ch : Binary) {
        if (ch == u' ')
            continue;
        if (position == 32)
            break;
        if (ch == u'1')
            groups[static_cast<std::size_t>(position / 8)] |= OctetBitWeights[static_cast<std::size_t>(position % 8)];
        ++position;
    }
    return paddedOctet(groups[0]) + u'.' + paddedOctet(groups[1]) + u'.' + paddedOctet(groups[2]) + u'.'
        + paddedOctet(groups[3]);
}

void MakeIPAddressStrings(quint8 Octet1, quint8 Octet2, quint8 Octet3, quint8 Octet4, QString &Dotted, QString &Binary)
{
    Dotted = paddedOctet(Octet1) + u'.' + paddedOctet(Octet2) + u'.' + paddedOctet(Octet3) + u'.' + paddedOctet(Octet4);
    Binary = BinaryAddressLine(Octet1, Octet2, Octet3, Octet4);
}
