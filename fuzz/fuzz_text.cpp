// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: the spin edit's value read and the text routines, each checked against a plain
// reference written here (so the fuzzer finds wrong results, not only crashes).
//
// Input: byte 0 chooses the routine (low 3 bits) and how the rest becomes a text (Latin-1, UTF-8,
// or raw UTF-16 code units, lone surrogates included); the rest is the argument.

#include "address_text.h"
#include "general_subroutines.h"
#include "integer_text.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

[[noreturn]] void fail(const char *routine, const QString &input, const QString &got, const QString &expected)
{
    std::fprintf(stderr, "%s(\"%s\"): got \"%s\", expected \"%s\"\n", routine, qPrintable(input), qPrintable(got),
                 qPrintable(expected));
    std::abort();
}

QString textFrom(const std::uint8_t *data, std::size_t size, int mode)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const auto length = static_cast<qsizetype>(size);
    switch (mode) {
    case 0:
        return QString::fromLatin1(bytes, length);
    case 1:
        return QString::fromUtf8(bytes, length);
    default: {
        QString text;
        for (std::size_t i = 0; i + 1 < size; i += 2)
            text += QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
        return text;
    }
    }
}

std::int32_t int32From(const std::uint8_t *data, std::size_t size, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{at + i < size ? data[at + i] : std::uint8_t{0}} << (8 * i);
    return static_cast<std::int32_t>(value);
}

// The value read of a spin edit text: leading blanks, then a signed decimal within 32 bits, or an
// unsigned hexadecimal of at most 32 bits after "$", "x", "X", "0x" or "0X"; nothing else.
std::optional<std::int32_t> referenceValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QString rest = text.mid(i);
    const auto hexBody = [](const QString &body) -> std::optional<std::int32_t> {
        if (body.isEmpty())
            return std::nullopt;
        std::uint64_t value = 0;
        for (QChar ch : body) {
            const char16_t c = ch.unicode();
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit < 0)
                return std::nullopt;
            value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(digit), std::uint64_t{1} << 40);
        }
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    };
    if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        return hexBody(rest.mid(2));
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        return hexBody(rest.mid(1));

    const bool negative = rest.startsWith(u'-');
    const QString digits = (negative || rest.startsWith(u'+')) ? rest.mid(1) : rest;
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (QChar ch : digits) {
        if (ch.unicode() < u'0' || ch.unicode() > u'9')
            return std::nullopt;
        magnitude = std::min<std::int64_t>(magnitude * 10 + (ch.unicode() - u'0'), std::int64_t{1} << 40);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void checkParseValue(const QString &text, std::int32_t number)
{
    int value = 12345;
    const bool ok = parseIntegerText(text, value);
    const std::optional<std::int32_t> expected = referenceValue(text);
    if (ok != expected.has_value() || (ok && value != *expected))
        fail("parseIntegerText", text, ok ? QString::number(value) : QStringLiteral("(no number)"),
             expected ? QString::number(*expected) : QStringLiteral("(no number)"));

    // Every value written as decimal reads back as itself.
    const QString written = QString::number(number);
    if (!parseIntegerText(written, value) || value != number)
        fail("parseIntegerText", written, QString::number(value), written);
}

QString referenceCommas(const QString &text)
{
    QString result = text;
    for (qsizetype p = result.size() - 3; p > 0; p -= 3)
        result.insert(p, u',');
    return result;
}

void checkGeneral(const QString &text, const std::uint8_t *data, std::size_t size)
{
    QChar first(u'?');
    TGeneralSubroutines::ConvertToCharacter(text, first);
    if (first != (text.isEmpty() ? QChar() : text[0]))
        fail("ConvertToCharacter", text, QString(first), text.left(1));

    QString upper = text;
    TGeneralSubroutines::ConvertToUpperCase(upper);
    QString expected = text;
    for (QChar &ch : expected) {
        if (ch.unicode() >= u'a' && ch.unicode() <= u'z')
            ch = QChar(static_cast<char16_t>(ch.unicode() - 32));
    }
    if (upper != expected)
        fail("ConvertToUpperCase", text, upper, expected);

    // A length within a few thousand: the routines build the whole text.
    const std::int32_t length = int32From(data, size, 0) % 5000;
    const QChar fill(static_cast<char16_t>(size > 4 ? data[4] : 0));
    QString right = text;
    QString left = text;
    TGeneralSubroutines::AddCharacterRHSToLengthenString(right, length, fill);
    TGeneralSubroutines::AddCharacterLHSToLengthenString(left, length, fill);
    const qsizetype missing = length > text.size() ? length - text.size() : 0;
    if (right != text + QString(missing, fill))
        fail("AddCharacterRHSToLengthenString", text, right, text + QString(missing, fill));
    if (left != QString(missing, fill) + text)
        fail("AddCharacterLHSToLengthenString", text, left, QString(missing, fill) + text);
}

void checkCommas(const QString &text)
{
    QString grouped = text;
    TGeneralSubroutines::AddCommasToNumberString(grouped);
    if (text.contains(u','))
        return; // a text that has its own commas: only that nothing breaks
    if (QString(grouped).remove(u',') != text)
        fail("AddCommasToNumberString (commas removed)", text, grouped, text);
    const bool signed_ = text.startsWith(u'-') || text.startsWith(u'+');
    if (!signed_ && grouped != referenceCommas(text))
        fail("AddCommasToNumberString", text, grouped, referenceCommas(text));
}

QString referenceBits(std::int32_t octet)
{
    QString bits;
    for (int weight = 128; weight > 0; weight /= 2)
        bits += (static_cast<std::uint32_t>(octet) & static_cast<std::uint32_t>(weight)) ? u'1' : u'0';
    return bits;
}

QString referenceDotted(const QString &binary)
{
    QString digits = binary;
    digits.remove(u' ');
    QString dotted;
    for (int group = 0; group < 4; ++group) {
        int value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const qsizetype at = group * 8 + bit;
            value = value * 2 + (at < digits.size() && digits[at] == u'1' ? 1 : 0);
        }
        dotted += QString::number(value).rightJustified(3, u'0');
        if (group < 3)
            dotted += u'.';
    }
    return dotted;
}

void checkAddressText(const QString &text, const std::uint8_t *data, std::size_t size)
{
    const std::int32_t octets[4] = {int32From(data, size, 0), int32From(data, size, 4), int32From(data, size, 8),
                                    int32From(data, size, 12)};
    QString expectedLine;
    for (std::int32_t octet : octets) {
        const QString bits = OctetToBinaryString(octet);
        if (bits != referenceBits(octet))
            fail("OctetToBinaryString", QString::number(octet), bits, referenceBits(octet));
        expectedLine += bits + u' ';
    }
    const QString line = BinaryAddressLine(octets[0], octets[1], octets[2], octets[3]);
    if (line != expectedLine)
        fail("BinaryAddressLine", QString::number(octets[0]), line, expectedLine);

    const QString dotted = BinaryToPaddedDottedDecimal(text);
    if (dotted != referenceDotted(text))
        fail("BinaryToPaddedDottedDecimal", text, dotted, referenceDotted(text));

    const auto byte = [&](std::size_t at) { return static_cast<quint8>(at < size ? data[at] : 0); };
    QString padded;
    QString binary;
    MakeIPAddressStrings(byte(0), byte(1), byte(2), byte(3), padded, binary);
    const QString expectedBinary = referenceBits(byte(0)) + u' ' + referenceBits(byte(1)) + u' '
        + referenceBits(byte(2)) + u' ' + referenceBits(byte(3)) + u' ';
    if (binary != expectedBinary)
        fail("MakeIPAddressStrings (binary)", padded, binary, expectedBinary);
    if (padded != referenceDotted(binary) || BinaryToPaddedDottedDecimal(binary) != padded)
        fail("MakeIPAddressStrings (dotted)", binary, padded, referenceDotted(binary));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int routine = data[0] & 7;
    const int mode = (data[0] >> 3) % 3;
    const std::uint8_t *payload = data + 1;
    const std::size_t payloadSize = size - 1;
    const QString text = textFrom(payload, payloadSize, mode);

    switch (routine) {
    case 0:
    case 1:
        checkParseValue(text, int32From(payload, payloadSize, 0));
        break;
    case 2:
        checkGeneral(text, payload, payloadSize);
        break;
    case 3:
    case 4:
        checkCommas(text);
        break;
    default:
        checkAddressText(text, payload, payloadSize);
        break;
    }
    return 0;
}
