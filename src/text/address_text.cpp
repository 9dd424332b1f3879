// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "address_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::array<quint8, 8> OctetBitWeights = {128, 64, 32, 16, 8, 4, 2, 1};

QString paddedOctet(unsigned value)
{
    return QString::number(value).rightJustified(3, u'0');
}

// The eight binary digits and the three padded decimal digits of every octet, worked out once
// when the program is compiled, so an address text is four copies of each.
constexpr auto BinaryOctets = [] {
    std::array<std::array<char16_t, 8>, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        for (std::size_t bit = 0; bit < 8; ++bit)
            table[value][bit] = (value & OctetBitWeights[bit]) != 0 ? u'1' : u'0';
    }
    return table;
}();

constexpr auto PaddedOctets = [] {
    std::array<std::array<char16_t, 3>, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        table[value] = {static_cast<char16_t>(u'0' + value / 100), static_cast<char16_t>(u'0' + value / 10 % 10),
                        static_cast<char16_t>(u'0' + value % 10)};
    }
    return table;
}();

// Writes the eight binary digits of the low eight bits of the value at text; returns the position
// after them.
QChar *putBinaryOctet(QChar *text, std::uint32_t value)
{
    std::memcpy(static_cast<void *>(text), BinaryOctets[value & 0xFFu].data(), 8 * sizeof(char16_t));
    return text + 8;
}

// Writes the octet in decimal with at least three digits at text; returns the position after them.
QChar *putPaddedOctet(QChar *text, quint8 octet)
{
    std::memcpy(static_cast<void *>(text), PaddedOctets[octet].data(), 3 * sizeof(char16_t));
    return text + 3;
}

// Makes the text exactly length characters long, to be written over in place: an unshared text
// of that length keeps its buffer, any other gets a new one without copying the old characters.
QChar *overwrite(QString &text, qsizetype length)
{
    if (text.size() != length || !text.isDetached())
        text = QString(length, Qt::Uninitialized);
    return text.data();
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
    QChar *text = overwrite(line, 36);
    for (int octet : {Octet1, Octet2, Octet3, Octet4}) {
        text = putBinaryOctet(text, static_cast<std::uint32_t>(octet));
        *text++ = u' ';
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
    // Written in place, character by character: no piece is built as a text of its own.
    QChar *dotted = overwrite(Dotted, 15);
    QChar *binary = overwrite(Binary, 36);
    bool first = true;
    for (quint8 octet : {Octet1, Octet2, Octet3, Octet4}) {
        if (!first)
            *dotted++ = u'.';
        first = false;
        dotted = putPaddedOctet(dotted, octet);
        binary = putBinaryOctet(binary, octet);
        *binary++ = u' ';
    }
}
