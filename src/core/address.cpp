// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "address.h"

#include "classless.h"
#include "core_text.h"
#include "integer_text.h"

#include <array>
#include <bit>
#include <cstring>

namespace veradine {

namespace {

bool isBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t';
}

Error errorAt(qsizetype position, const QString &reason)
{
    return Error{position, reason};
}

// A character as the user typed it, quoted, for messages.
QString quoted(QChar ch)
{
    return QLatin1Char('"') + QString(ch) + QLatin1Char('"');
}

// Dotted decimal within a larger text: base is the number of characters before it.
Result<Ipv4Address> parseIpv4At(QStringView text, qsizetype base)
{
    if (text.isEmpty())
        return errorAt(base + 1, tr("the address is empty"));
    std::uint32_t value = 0;
    int octet = 0; // the octet being read, 0 to 3
    qsizetype start = 0; // where it starts
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'.') {
            const QChar ch = text[i];
            if (ch < u'0' || ch > u'9')
                return errorAt(base + i + 1, tr("%1 is not allowed in an IPv4 address").arg(quoted(ch)));
            continue;
        }
        // The end of an octet: a "." or the end of the text.
        const QStringView digits = text.sliced(start, i - start);
        if (digits.isEmpty())
            return errorAt(base + i + 1, tr("octet %1 is empty").arg(octet + 1));
        if (digits.size() > 3)
            return errorAt(base + start + 1, tr("octet %1 has more than 3 digits").arg(octet + 1));
        const int number = digits.toInt();
        if (number > 255)
            return errorAt(base + start + 1, tr("octet %1 is %2, at most 255").arg(octet + 1).arg(number));
        if (octet == 3 && i < text.size())
            return errorAt(base + i + 1, tr("more than 4 octets"));
        value = (value << 8) | static_cast<std::uint32_t>(number);
        ++octet;
        start = i + 1;
    }
    if (octet < 4)
        return errorAt(base + text.size() + 1, tr("only %1 of 4 octets").arg(octet));
    return Ipv4Address{value};
}

// The groups of one side of "::" (or of the whole address without one), appended to groups.
// lastPiece tells whether the part ends the address, where a dotted quad may stand.
std::optional<Error> parseGroups(QStringView part, qsizetype base, bool lastPiece, std::array<std::uint16_t, 8> &groups,
                                 int &count, int groupsBefore)
{
    if (part.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= part.size(); ++i) {
        if (i < part.size() && part[i] != u':')
            continue;
        const QStringView piece = part.sliced(start, i - start);
        const int number = groupsBefore + count + 1;
        if (piece.isEmpty())
            return errorAt(base + start + 1, tr("group %1 is empty (\"::\" may stand only once)").arg(number));
        if (piece.contains(u'.')) {
            if (!lastPiece || i < part.size())
                return errorAt(base + start + 1, tr("a dotted IPv4 part may only end an IPv6 address"));
            if (count + groupsBefore > 6)
                return errorAt(base + start + 1, tr("too many groups before the dotted IPv4 part"));
            const Result<Ipv4Address> v4 = parseIpv4At(piece, base + start);
            if (!v4)
                return v4.error();
            groups[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(v4->value >> 16);
            groups[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(v4->value);
        } else {
            int value = 0;
            for (qsizetype k = 0; k < piece.size(); ++k) {
                const int digit = hexDigitValue(piece[k]);
                if (digit < 0)
                    return errorAt(base + start + k + 1,
                                   tr("%1 is not allowed in an IPv6 address").arg(quoted(piece[k])));
                if (k == 4)
                    return errorAt(base + start + 1, tr("group %1 has more than 4 hex digits").arg(number));
                value = value * 16 + digit;
            }
            if (count + groupsBefore >= 8)
                return errorAt(base + start + 1, tr("more than 8 groups"));
            groups[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(value);
        }
        start = i + 1;
    }
    return std::nullopt;
}

Result<Ipv6Address> parseIpv6At(QStringView text, qsizetype base)
{
    if (text.isEmpty())
        return errorAt(base + 1, tr("the address is empty"));
    if (const qsizetype zone = text.indexOf(u'%'); zone >= 0)
        return errorAt(base + zone + 1, tr("zone identifiers (\"%1\") are not supported").arg(text.sliced(zone)));
    const qsizetype gap = text.indexOf(u"::");
    if (gap >= 0) {
        if (const qsizetype again = text.indexOf(u"::", gap + 1); again >= 0)
            return errorAt(base + again + 1, tr("\"::\" may stand only once"));
    }
    std::array<std::uint16_t, 8> head{};
    std::array<std::uint16_t, 8> tail{};
    int headCount = 0;
    int tailCount = 0;
    if (gap < 0) {
        if (auto error = parseGroups(text, base, true, head, headCount, 0))
            return *error;
        if (headCount < 8)
            return errorAt(base + text.size() + 1, tr("only %1 of 8 groups, and no \"::\"").arg(headCount));
    } else {
        if (auto error = parseGroups(text.first(gap), base, false, head, headCount, 0))
            return *error;
        if (auto error = parseGroups(text.sliced(gap + 2), base + gap + 2, true, tail, tailCount, headCount))
            return *error;
        if (headCount + tailCount > 7)
            return errorAt(base + gap + 1, tr("\"::\" stands for no group: there are 8 already"));
    }
    // The groups before "::" at the top, those after it at the bottom, zeros between.
    Uint128 value = 0;
    for (int i = 0; i < 8; ++i) {
        value <<= 16;
        if (i < headCount)
            value |= head[static_cast<std::size_t>(i)];
        else if (i >= 8 - tailCount)
            value |= tail[static_cast<std::size_t>(i - (8 - tailCount))];
    }
    return Ipv6Address{value};
}

Result<Address> parseAddressAt(QStringView text, qsizetype base)
{
    if (text.contains(u':')) {
        const Result<Ipv6Address> v6 = parseIpv6At(text, base);
        if (!v6)
            return v6.error();
        return Address(*v6);
    }
    const Result<Ipv4Address> v4 = parseIpv4At(text, base);
    if (!v4)
        return v4.error();
    return Address(*v4);
}

// A mask in dotted decimal after "/" or a blank, at base.
Result<ParsedPrefix> maskedPrefix(Ipv4Address address, QStringView maskText, qsizetype base, PrefixOptions options)
{
    const Result<Ipv4Address> mask = parseIpv4At(maskText, base);
    if (!mask)
        return mask.error();
    if (const std::optional<int> length = lengthOfNetmask(*mask))
        return ParsedPrefix{Prefix{address, *length}, LengthSource::Netmask};
    if (const std::optional<int> length = lengthOfWildcard(*mask)) {
        if (options.acceptWildcard)
            return ParsedPrefix{Prefix{address, *length}, LengthSource::Wildcard};
        return errorAt(base + 1,
                       tr("%1 is a wildcard mask, not a netmask (the netmask is /%2)").arg(maskText).arg(*length));
    }
    return errorAt(base + 1, tr("mask %1 is not contiguous: all its 1 bits must come before its 0 bits").arg(maskText));
}

} // namespace

Result<Ipv4Address> parseIpv4(QStringView text)
{
    return parseIpv4At(text, 0);
}

Result<Ipv6Address> parseIpv6(QStringView text)
{
    return parseIpv6At(text, 0);
}

Result<Address> parseAddress(QStringView text)
{
    return parseAddressAt(text, 0);
}

std::optional<int> lengthOfNetmask(Ipv4Address mask)
{
    const int length = std::countl_one(mask.value);
    if (length < 32 && (mask.value << length) != 0)
        return std::nullopt;
    return length;
}

std::optional<int> lengthOfWildcard(Ipv4Address mask)
{
    return lengthOfNetmask(Ipv4Address{~mask.value});
}

Result<ParsedPrefix> parsePrefix(QStringView text, PrefixOptions options)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return errorAt(0, tr("the text is empty"));
    const QStringView body = text.sliced(begin, end - begin);

    qsizetype split = body.indexOf(u'/');
    const bool slash = split >= 0;
    if (!slash) {
        split = 0;
        while (split < body.size() && !isBlank(body[split]))
            ++split;
        if (split == body.size())
            split = -1;
    }
    const QStringView addressText = split < 0 ? body : body.first(split);
    const Result<Address> address = parseAddressAt(addressText, begin);
    if (!address)
        return address.error();

    if (split < 0) {
        if (address->isV4() && !options.bareIsHost)
            return ParsedPrefix{Prefix{*address, classfulLength(address->v4())}, LengthSource::Classful};
        return ParsedPrefix{Prefix{*address, address->bits()}, LengthSource::Host};
    }

    qsizetype rest = split + 1;
    if (!slash) {
        while (rest < body.size() && isBlank(body[rest]))
            ++rest;
    }
    const QStringView lengthText = body.sliced(rest);
    const qsizetype lengthBase = begin + rest;
    if (lengthText.isEmpty())
        return errorAt(lengthBase + 1, tr("the prefix length is missing after \"/\""));
    if (!slash && !address->isV4())
        return errorAt(begin + split + 1, tr("an IPv6 prefix is written address/length"));
    if (lengthText.contains(u'.') || !slash) {
        if (!address->isV4())
            return errorAt(lengthBase + 1, tr("an IPv6 prefix takes a length, not a mask"));
        return maskedPrefix(address->v4(), lengthText, lengthBase, options);
    }
    for (qsizetype i = 0; i < lengthText.size(); ++i) {
        if (lengthText[i] < u'0' || lengthText[i] > u'9')
            return errorAt(lengthBase + i + 1, tr("%1 is not allowed in a prefix length").arg(quoted(lengthText[i])));
    }
    const int bits = address->bits();
    if (lengthText.size() > 3 || lengthText.toInt() > bits)
        return errorAt(lengthBase + 1, tr("prefix length %1 is more than %2").arg(lengthText).arg(bits));
    return ParsedPrefix{Prefix{*address, lengthText.toInt()}, LengthSource::Length};
}

// ---- Writing ----

namespace {

constexpr auto DecimalOctets = [] {
    // Each octet's decimal digits, and how many there are, in the fourth byte.
    std::array<std::array<char, 4>, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        auto &entry = table[value];
        if (value >= 100) {
            entry = {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
                     static_cast<char>('0' + value % 10), 3};
        } else if (value >= 10) {
            entry = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10), 0, 2};
        } else {
            entry = {static_cast<char>('0' + value), 0, 0, 1};
        }
    }
    return table;
}();

char *writeHexGroup(char *out, unsigned group)
{
    static constexpr char Digits[] = "0123456789abcdef";
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const unsigned digit = (group >> shift) & 0xFu;
        if (digit != 0 || started || shift == 0) {
            *out++ = Digits[digit];
            started = true;
        }
    }
    return out;
}

} // namespace

char *writeIpv4(char *out, Ipv4Address address)
{
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            *out++ = '.';
        const auto &digits = DecimalOctets[address.octet(i)];
        // Four bytes copied at once (hence the room the buffer needs beyond the text); the end
        // moves on by the count of digits.
        std::memcpy(out, digits.data(), 4);
        out += digits[3];
    }
    return out;
}

char *writePaddedIpv4(char *out, Ipv4Address address)
{
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            *out++ = '.';
        const unsigned octet = address.octet(i);
        *out++ = static_cast<char>('0' + octet / 100);
        *out++ = static_cast<char>('0' + octet / 10 % 10);
        *out++ = static_cast<char>('0' + octet % 10);
    }
    return out;
}

char *writeIpv6(char *out, Ipv6Address address)
{
    // IPv4-mapped addresses, ::ffff:0:0/96, end in dotted decimal (RFC 5952, section 5).
    if ((address.value >> 32) == 0xFFFFu) {
        std::memcpy(out, "::ffff:", 7);
        return writeIpv4(out + 7, Ipv4Address{static_cast<std::uint32_t>(address.value)});
    }
    return writeIpv6Hex(out, address);
}

char *writeIpv6Hex(char *out, Ipv6Address address)
{
    // The longest run of two or more zero groups, the first of equal runs, becomes "::".
    int bestStart = -1;
    int bestLength = 1;
    for (int i = 0; i < 8;) {
        if (address.group(i) != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && address.group(j) == 0)
            ++j;
        if (j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }
    for (int i = 0; i < 8; ++i) {
        if (i == bestStart) {
            *out++ = ':';
            *out++ = ':';
            i += bestLength - 1;
            continue;
        }
        if (i > 0 && i != bestStart + bestLength)
            *out++ = ':';
        out = writeHexGroup(out, address.group(i));
    }
    return out;
}

char *writeAddress(char *out, const Address &address)
{
    return address.isV4() ? writeIpv4(out, address.v4()) : writeIpv6(out, address.v6());
}

char *writePrefix(char *out, const Prefix &prefix)
{
    out = writeAddress(out, prefix.address);
    *out++ = '/';
    if (prefix.length >= 100)
        *out++ = static_cast<char>('0' + prefix.length / 100);
    if (prefix.length >= 10)
        *out++ = static_cast<char>('0' + prefix.length / 10 % 10);
    *out++ = static_cast<char>('0' + prefix.length % 10);
    return out;
}

QString toString(const Address &address)
{
    std::array<char, MaxAddressText> buffer{};
    return QString::fromLatin1(buffer.data(), writeAddress(buffer.data(), address) - buffer.data());
}

QString toString(const Prefix &prefix)
{
    std::array<char, MaxPrefixText> buffer{};
    return QString::fromLatin1(buffer.data(), writePrefix(buffer.data(), prefix) - buffer.data());
}

QString maskText(const Address &mask)
{
    if (mask.isV4())
        return toString(mask);
    std::array<char, MaxAddressText> buffer{};
    return QString::fromLatin1(buffer.data(), writeIpv6Hex(buffer.data(), mask.v6()) - buffer.data());
}

QString paddedText(Ipv4Address address)
{
    std::array<char, 15> buffer{};
    return QString::fromLatin1(buffer.data(), writePaddedIpv4(buffer.data(), address) - buffer.data());
}

QString fullText(Ipv6Address address)
{
    QString text;
    for (int i = 0; i < 8; ++i) {
        if (i > 0)
            text += u':';
        text += QStringLiteral("%1").arg(address.group(i), 4, 16, QLatin1Char('0'));
    }
    return text;
}

QString binaryText(const Address &address, QChar separator)
{
    const int bits = address.bits();
    const int group = address.isV4() ? 8 : 16;
    QString text;
    text.reserve(bits + bits / group);
    for (int i = bits - 1; i >= 0; --i) {
        text += ((address.value() >> i) & 1u) != 0 ? u'1' : u'0';
        if (i > 0 && i % group == 0)
            text += separator;
    }
    return text;
}

} // namespace veradine
