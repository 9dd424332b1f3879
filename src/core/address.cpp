// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "address.h"

#include "classless.h"
#include "core_text.h"

#include <array>
#include <bit>
#include <cstring>

namespace veradine {

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
int hexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The value of up to 9 decimal digits.
int decimalValue(std::string_view digits)
{
    int value = 0;
    for (const char ch : digits)
        value = value * 10 + (ch - '0');
    return value;
}

// The whole text being read, so that an error found at a byte of any part of it can say which
// character that is. The parts below take byte offsets into the whole text.
class Reader
{
public:
    explicit Reader(std::string_view whole)
        : m_whole(whole)
    {
    }

    std::string_view whole() const { return m_whole; }
    std::string_view part(std::size_t begin, std::size_t end) const { return m_whole.substr(begin, end - begin); }

    // An error at the character that starts at byte offset (the end of the text included).
    Error at(std::size_t offset, ErrorCode code, std::initializer_list<std::string> values = {}) const
    {
        return Error(code, characterCount(m_whole.substr(0, offset)) + 1, values);
    }
    // The character at byte offset, quoted, for a message.
    std::string quoted(std::size_t offset) const { return quotedCharacterAt(m_whole, offset); }

private:
    std::string_view m_whole;
};

// Dotted decimal in the bytes begin to end of the text.
Result<Ipv4Address> parseIpv4At(const Reader &reader, std::size_t begin, std::size_t end)
{
    const std::string_view text = reader.whole();
    if (begin == end)
        return reader.at(begin, ErrorCode::EmptyAddress);
    std::uint32_t value = 0;
    int octet = 0; // the octet being read, 0 to 3
    std::size_t start = begin; // where it starts
    for (std::size_t i = begin; i <= end; ++i) {
        if (i < end && text[i] != '.') {
            if (!isDigit(text[i]))
                return reader.at(i, ErrorCode::CharacterNotInIpv4, {reader.quoted(i)});
            continue;
        }
        // The end of an octet: a "." or the end of the text. Every character before it is a digit.
        const std::string_view digits = reader.part(start, i);
        if (digits.empty())
            return reader.at(i, ErrorCode::EmptyOctet, {std::to_string(octet + 1)});
        if (digits.size() > 3)
            return reader.at(start, ErrorCode::OctetTooLong, {std::to_string(octet + 1)});
        const int number = decimalValue(digits);
        if (number > 255)
            return reader.at(start, ErrorCode::OctetTooLarge, {std::to_string(octet + 1), std::to_string(number)});
        if (octet == 3 && i < end)
            return reader.at(i, ErrorCode::TooManyOctets);
        value = (value << 8) | static_cast<std::uint32_t>(number);
        ++octet;
        start = i + 1;
    }
    if (octet < 4)
        return reader.at(end, ErrorCode::TooFewOctets, {std::to_string(octet)});
    return Ipv4Address{value};
}

// The groups of one side of "::" (or of the whole address without one), bytes begin to end,
// appended to groups. lastPiece tells whether the part ends the address, where a dotted quad may
// stand.
std::optional<Error> parseGroups(const Reader &reader, std::size_t begin, std::size_t end, bool lastPiece,
                                 std::array<std::uint16_t, 8> &groups, int &count, int groupsBefore)
{
    const std::string_view text = reader.whole();
    if (begin == end)
        return std::nullopt;
    std::size_t start = begin;
    for (std::size_t i = begin; i <= end; ++i) {
        if (i < end && text[i] != ':')
            continue;
        const std::string_view piece = reader.part(start, i);
        const int number = groupsBefore + count + 1;
        if (piece.empty())
            return reader.at(start, ErrorCode::EmptyGroup, {std::to_string(number)});
        if (piece.find('.') != std::string_view::npos) {
            if (!lastPiece || i < end)
                return reader.at(start, ErrorCode::DottedPartNotLast);
            if (count + groupsBefore > 6)
                return reader.at(start, ErrorCode::TooManyGroupsBeforeDotted);
            const Result<Ipv4Address> v4 = parseIpv4At(reader, start, i);
            if (!v4)
                return v4.error();
            groups[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(v4->value >> 16);
            groups[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(v4->value);
        } else {
            int value = 0;
            for (std::size_t k = 0; k < piece.size(); ++k) {
                const int digit = hexDigitValue(piece[k]);
                if (digit < 0)
                    return reader.at(start + k, ErrorCode::CharacterNotInIpv6, {reader.quoted(start + k)});
                if (k == 4)
                    return reader.at(start, ErrorCode::GroupTooLong, {std::to_string(number)});
                value = value * 16 + digit;
            }
            if (count + groupsBefore >= 8)
                return reader.at(start, ErrorCode::TooManyGroups);
            groups[static_cast<std::size_t>(count++)] = static_cast<std::uint16_t>(value);
        }
        start = i + 1;
    }
    return std::nullopt;
}

Result<Ipv6Address> parseIpv6At(const Reader &reader, std::size_t begin, std::size_t end)
{
    const std::string_view text = reader.part(begin, end);
    if (text.empty())
        return reader.at(begin, ErrorCode::EmptyAddress);
    if (const std::size_t zone = text.find('%'); zone != std::string_view::npos)
        return reader.at(begin + zone, ErrorCode::ZoneNotSupported, {std::string(text.substr(zone))});
    const std::size_t gap = text.find("::");
    if (gap != std::string_view::npos) {
        if (const std::size_t again = text.find("::", gap + 1); again != std::string_view::npos)
            return reader.at(begin + again, ErrorCode::DoubleColonTwice);
    }
    std::array<std::uint16_t, 8> head{};
    std::array<std::uint16_t, 8> tail{};
    int headCount = 0;
    int tailCount = 0;
    if (gap == std::string_view::npos) {
        if (auto error = parseGroups(reader, begin, end, true, head, headCount, 0))
            return *error;
        if (headCount < 8)
            return reader.at(end, ErrorCode::TooFewGroups, {std::to_string(headCount)});
    } else {
        if (auto error = parseGroups(reader, begin, begin + gap, false, head, headCount, 0))
            return *error;
        if (auto error = parseGroups(reader, begin + gap + 2, end, true, tail, tailCount, headCount))
            return *error;
        if (headCount + tailCount > 7)
            return reader.at(begin + gap, ErrorCode::DoubleColonForNothing);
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

Result<Address> parseAddressAt(const Reader &reader, std::size_t begin, std::size_t end)
{
    if (reader.part(begin, end).find(':') != std::string_view::npos) {
        const Result<Ipv6Address> v6 = parseIpv6At(reader, begin, end);
        if (!v6)
            return v6.error();
        return Address(*v6);
    }
    const Result<Ipv4Address> v4 = parseIpv4At(reader, begin, end);
    if (!v4)
        return v4.error();
    return Address(*v4);
}

// A mask in dotted decimal after "/" or a blank, in the bytes begin to end.
Result<ParsedPrefix> maskedPrefix(const Reader &reader, Ipv4Address address, std::size_t begin, std::size_t end,
                                  PrefixOptions options)
{
    const Result<Ipv4Address> mask = parseIpv4At(reader, begin, end);
    if (!mask)
        return mask.error();
    if (const std::optional<int> length = lengthOfNetmask(*mask))
        return ParsedPrefix{Prefix{address, *length}, LengthSource::Netmask};
    const std::string maskText(reader.part(begin, end));
    if (const std::optional<int> length = lengthOfWildcard(*mask)) {
        if (options.acceptWildcard)
            return ParsedPrefix{Prefix{address, *length}, LengthSource::Wildcard};
        return reader.at(begin, ErrorCode::WildcardNotNetmask, {maskText, std::to_string(*length)});
    }
    return reader.at(begin, ErrorCode::MaskNotContiguous, {maskText});
}

} // namespace

Result<Ipv4Address> parseIpv4(std::string_view text)
{
    return parseIpv4At(Reader(text), 0, text.size());
}

Result<Ipv6Address> parseIpv6(std::string_view text)
{
    return parseIpv6At(Reader(text), 0, text.size());
}

Result<Address> parseAddress(std::string_view text)
{
    return parseAddressAt(Reader(text), 0, text.size());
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

Result<ParsedPrefix> parsePrefix(std::string_view text, PrefixOptions options)
{
    const Reader reader(text);
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    if (begin == end)
        return Error(ErrorCode::EmptyText, 0);

    // The address ends at the "/", or else at the first blank, or else with the text.
    std::size_t split = text.find('/', begin);
    const bool slash = split < end;
    if (!slash) {
        split = begin;
        while (split < end && !isBlank(text[split]))
            ++split;
    }
    const Result<Address> address = parseAddressAt(reader, begin, split);
    if (!address)
        return address.error();

    if (split == end) {
        // (One return for both: GCC 12 at -O3 crashes on this function with a return each.)
        const bool classful = address->isV4() && !options.bareIsHost;
        const int length = classful ? classfulLength(address->v4()) : address->bits();
        return ParsedPrefix{Prefix{*address, length}, classful ? LengthSource::Classful : LengthSource::Host};
    }

    std::size_t rest = split + 1;
    if (!slash) {
        while (rest < end && isBlank(text[rest]))
            ++rest;
    }
    const std::string_view lengthText = reader.part(rest, end);
    if (lengthText.empty())
        return reader.at(rest, ErrorCode::LengthMissing);
    if (!slash && !address->isV4())
        return reader.at(split, ErrorCode::Ipv6NeedsSlash);
    if (lengthText.find('.') != std::string_view::npos || !slash) {
        if (!address->isV4())
            return reader.at(rest, ErrorCode::Ipv6TakesLength);
        return maskedPrefix(reader, address->v4(), rest, end, options);
    }
    for (std::size_t i = 0; i < lengthText.size(); ++i) {
        if (!isDigit(lengthText[i]))
            return reader.at(rest + i, ErrorCode::CharacterNotInLength, {reader.quoted(rest + i)});
    }
    const int bits = address->bits();
    const int length = lengthText.size() > 3 ? bits + 1 : decimalValue(lengthText);
    if (length > bits)
        return reader.at(rest, ErrorCode::LengthTooLarge, {std::string(lengthText), std::to_string(bits)});
    return ParsedPrefix{Prefix{*address, length}, LengthSource::Length};
}

// ---- Order and overlap ----

bool contains(const Prefix &prefix, const Address &address)
{
    return prefix.isValid() && address.isValid() && prefix.family() == address.family()
        && ((prefix.address().value() ^ address.value()) & ~lowBits(prefix.hostBits())) == 0;
}

bool contains(const Prefix &outer, const Prefix &inner)
{
    return outer.length() <= inner.length() && contains(outer, inner.address());
}

bool overlaps(const Prefix &a, const Prefix &b)
{
    return contains(a, b) || contains(b, a);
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
    if (!address.isValid())
        return out;
    return address.isV4() ? writeIpv4(out, address.v4()) : writeIpv6(out, address.v6());
}

char *writePrefix(char *out, const Prefix &prefix)
{
    if (!prefix.isValid())
        return out;
    out = writeAddress(out, prefix.address());
    const int length = prefix.length();
    *out++ = '/';
    if (length >= 100)
        *out++ = static_cast<char>('0' + length / 100);
    if (length >= 10)
        *out++ = static_cast<char>('0' + length / 10 % 10);
    *out++ = static_cast<char>('0' + length % 10);
    return out;
}

std::string toString(const Address &address)
{
    std::array<char, MaxAddressText> buffer{};
    return std::string(buffer.data(), writeAddress(buffer.data(), address));
}

const char *lengthSourceKey(LengthSource source)
{
    switch (source) {
    case LengthSource::Length:
        return "length";
    case LengthSource::Netmask:
        return "netmask";
    case LengthSource::Wildcard:
        return "wildcard";
    case LengthSource::Classful:
        return "classful";
    case LengthSource::Host:
        return "host";
    }
    return "length";
}

std::string toString(const Prefix &prefix)
{
    std::array<char, MaxPrefixText> buffer{};
    return std::string(buffer.data(), writePrefix(buffer.data(), prefix));
}

std::string maskText(const Address &mask)
{
    if (mask.isV4() || !mask.isValid())
        return toString(mask);
    std::array<char, MaxAddressText> buffer{};
    return std::string(buffer.data(), writeIpv6Hex(buffer.data(), mask.v6()));
}

std::string paddedText(Ipv4Address address)
{
    std::array<char, 15> buffer{};
    return std::string(buffer.data(), writePaddedIpv4(buffer.data(), address));
}

std::string fullText(Ipv6Address address)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(39);
    for (int i = 0; i < 8; ++i) {
        if (i > 0)
            text += ':';
        const unsigned group = address.group(i);
        for (int shift = 12; shift >= 0; shift -= 4)
            text += Digits[(group >> shift) & 0xFu];
    }
    return text;
}

std::string binaryText(const Address &address, char separator)
{
    const int bits = address.bits();
    const int group = address.isV4() ? 8 : 16;
    std::string text;
    text.reserve(static_cast<std::size_t>(bits + bits / group));
    for (int i = bits - 1; i >= 0; --i) {
        text += ((address.value() >> i) & 1u) != 0 ? '1' : '0';
        if (i > 0 && i % group == 0)
            text += separator;
    }
    return text;
}

} // namespace veradine
