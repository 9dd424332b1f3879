// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Reading answers as a person writes them, and telling what is wrong with one.

#include "practice.h"

#include "classless.h"
#include "core_text.h"
#include "practice_internal.h"

#include <algorithm>

namespace veradine::practice {

namespace {

bool isDigit(char32_t ch)
{
    return ch >= U'0' && ch <= U'9';
}

// The characters that may group the digits of a number: the comma, a blank, a no-break space
// (U+00A0), a thin space (U+2009) and a narrow no-break space (U+202F).
bool isGroupSeparator(char32_t ch)
{
    return ch == U',' || ch == U' ' || ch == 0x00A0 || ch == 0x2009 || ch == 0x202F;
}

char asciiUpper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

char asciiLower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               return asciiLower(a) == asciiLower(b);
           });
}

// The character, quoted for a message: "x".
std::string quoted(std::string_view text, const Character &ch)
{
    return quotedCharacterAt(text, ch.offset);
}

// Digits only, at most the 39 of 2^128 - 1; base is the characters in front of them.
Result<Uint128> readDigits(std::string_view digits, std::size_t base)
{
    Uint128 value = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char ch = digits[i];
        if (ch < '0' || ch > '9') {
            return Error(ErrorCode::CharacterNotInNumber, base + characterCount(digits.substr(0, i)) + 1,
                         {quotedCharacterAt(digits, i)});
        }
        const Uint128 next = value * 10 + static_cast<unsigned>(ch - '0');
        if (value > (~Uint128{0} - 9) / 10 || next < value)
            return Error(ErrorCode::NumberTooLarge, base + 1);
        value = next;
    }
    return value;
}

// A minus as people type it: "-", or the minus sign (U+2212) that the working writes.
std::size_t minusAt(std::string_view text, std::size_t from, std::size_t &length)
{
    const std::size_t hyphen = text.find('-', from);
    const std::size_t sign = text.find("\u2212", from);
    length = sign < hyphen ? 3 : 1;
    return std::min(hyphen, sign);
}

Result<Value> readCount(Trimmed answer)
{
    const std::string_view text = answer.text;
    const std::size_t base = answer.offset;
    if (text.starts_with('-') || text.starts_with("\u2212"))
        return Error(ErrorCode::NegativeCount, base + 1);
    // 2^n, for counts that are powers of two, and 2^n - k, as the working writes the counts of
    // hosts and of useable subnets (2^9 - 2).
    const std::size_t caret = text.find('^');
    if (caret != std::string_view::npos) {
        if (trim(text.substr(0, caret)).text != "2")
            return Error(ErrorCode::PowerOnlyOfTwo, base + 1);
        const std::size_t caretPosition = base + characterCount(text.substr(0, caret)) + 1;
        std::size_t minusLength = 0;
        const std::size_t minus = minusAt(text, caret + 1, minusLength);
        const Trimmed exponent = trim(
            text.substr(caret + 1, minus == std::string_view::npos ? minus : minus - caret - 1));
        if (exponent.text.empty())
            return Error(ErrorCode::ExponentMissing, caretPosition + 1);
        const Result<Uint128> n = readDigits(exponent.text, caretPosition + exponent.offset);
        if (!n)
            return n.error();
        if (*n > 127)
            return Error(ErrorCode::NumberTooLarge, caretPosition + 1);
        const Uint128 power = Uint128{1} << static_cast<int>(*n);
        if (minus == std::string_view::npos)
            return Value{power, {}, {}};
        const std::size_t minusPosition = base + characterCount(text.substr(0, minus)) + 1;
        const Trimmed taken = trim(text.substr(minus + minusLength));
        if (taken.text.empty())
            return Error(ErrorCode::SubtrahendMissing, minusPosition);
        const Result<Uint128> k = readDigits(taken.text, minusPosition + taken.offset);
        if (!k)
            return k.error();
        if (*k > power)
            return Error(ErrorCode::NegativeCount, base + 1);
        return Value{power - *k, {}, {}};
    }
    // Digits, grouped in threes by one kind of separator or not at all.
    const std::vector<Character> chars = characters(text);
    std::string digits;
    digits.reserve(chars.size());
    std::size_t groupStart = 0;
    char32_t separator = 0; // none yet
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && !isGroupSeparator(chars[i].value)) {
            if (!isDigit(chars[i].value))
                return Error(ErrorCode::CharacterNotInNumber, base + i + 1, {quoted(text, chars[i])});
            digits += static_cast<char>(chars[i].value);
            continue;
        }
        const std::size_t groupLength = i - groupStart;
        const bool first = groupStart == 0;
        if (i < chars.size()) {
            if (separator != 0 && chars[i].value != separator)
                return Error(ErrorCode::MixedSeparators, base + i + 1);
            separator = chars[i].value;
        }
        if (separator != 0 && (first ? groupLength < 1 || groupLength > 3 : groupLength != 3))
            return Error(ErrorCode::BadGrouping, base + groupStart + 1);
        groupStart = i + 1;
    }
    const Result<Uint128> value = readDigits(digits, base);
    if (!value) {
        Error error = value.error();
        error.position = base + 1;
        return error;
    }
    return Value{*value, {}, {}};
}

Result<Value> readClassLetter(Trimmed answer)
{
    std::string_view text = answer.text;
    if (startsWithIgnoringCase(text, "class"))
        text = trim(text.substr(5)).text;
    if (text.size() != 1 || std::string_view("ABCDE").find(asciiUpper(text[0])) == std::string_view::npos)
        return Error(ErrorCode::BadClass, answer.offset + 1);
    return Value{static_cast<Uint128>(asciiUpper(text[0])), {}, {}};
}

Result<Value> readIpv4(Trimmed answer)
{
    const std::size_t slash = answer.text.find('/');
    if (slash != std::string_view::npos && parseIpv4(trim(answer.text.substr(0, slash)).text))
        return Error(ErrorCode::AddressAlone, answer.offset + characterCount(answer.text.substr(0, slash)) + 1);
    const Result<Ipv4Address> address = parseIpv4(answer.text);
    if (!address)
        return shifted(address.error(), answer.offset);
    return Value{0, Prefix{Address(*address), 32}, {}};
}

// A mask in dotted decimal (mask), or a length with or without "/" (not mask), through the core's
// reader of prefixes so that the reasons are the same as everywhere else. Each box takes only the
// form its problem asks for: a mask box that took "/21" would never ask for the mask.
Result<Value> readLength(Trimmed answer, Family family, bool mask)
{
    std::string_view text = answer.text;
    std::size_t base = answer.offset;
    const bool dotted = text.find('.') != std::string_view::npos;
    if (mask && (!dotted || text.starts_with('/')))
        return Error(ErrorCode::MaskForm, answer.offset + 1);
    if (!mask && dotted)
        return Error(ErrorCode::LengthForm, answer.offset + 1);
    if (!mask && text.starts_with('/')) {
        text.remove_prefix(1);
        ++base;
        if (text.empty())
            return Error(ErrorCode::LengthMissing, base + 1);
    }
    const std::string_view stem = family == Family::V4 ? "0.0.0.0/" : "::/";
    const Result<ParsedPrefix> parsed = parsePrefix(std::string(stem) + std::string(text));
    if (!parsed) {
        Error error = parsed.error();
        error.position = error.position > stem.size() ? base + (error.position - stem.size()) : 0;
        return error;
    }
    const int length = parsed->prefix.length();
    return Value{0, Prefix{netmask(family, length), length}, {}};
}

Result<Value> readPrefix(Trimmed answer, Family family)
{
    const Result<ParsedPrefix> parsed = parsePrefix(answer.text);
    if (!parsed)
        return shifted(parsed.error(), answer.offset);
    if (parsed->source == LengthSource::Classful || parsed->source == LengthSource::Host)
        return Error(ErrorCode::PrefixLengthNeeded, answer.offset + characterCount(answer.text) + 1);
    // The problems ask for address/length: a mask in its place would leave out the length.
    if (parsed->source != LengthSource::Length)
        return Error(ErrorCode::PrefixWithLength, answer.offset + 1);
    if (parsed->prefix.family() != family)
        return Error(family == Family::V4 ? ErrorCode::Ipv4PrefixAsked : ErrorCode::Ipv6PrefixAsked, answer.offset + 1);
    return Value{0, parsed->prefix, {}};
}

Result<Value> readZone(Trimmed answer)
{
    std::string zone(answer.text);
    std::transform(zone.begin(), zone.end(), zone.begin(), asciiLower);
    if (zone.ends_with('.'))
        zone.pop_back();
    if (!zone.ends_with("ip6.arpa") && !zone.ends_with("in-addr.arpa"))
        return Error(ErrorCode::ZoneSuffix, answer.offset + 1);
    std::size_t label = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= zone.size(); ++i) {
        if (i < zone.size() && zone[i] != '.')
            continue;
        if (i == start)
            return Error(ErrorCode::EmptyLabel, answer.offset + 1, {std::to_string(label)});
        ++label;
        start = i + 1;
    }
    return Value{0, {}, zone};
}

std::string octetName(int index)
{
    switch (index) {
    case 0:
        return tr("the first octet is wrong");
    case 1:
        return tr("the second octet is wrong");
    case 2:
        return tr("the third octet is wrong");
    default:
        return tr("the fourth octet is wrong");
    }
}

} // namespace

Result<Value> readAnswer(AnswerKind kind, std::string_view answer, Family family)
{
    const Trimmed trimmed = trim(answer);
    if (trimmed.text.empty())
        return Error(ErrorCode::NoAnswer, 0);
    switch (kind) {
    case AnswerKind::Count:
        return readCount(trimmed);
    case AnswerKind::ClassLetter:
        return readClassLetter(trimmed);
    case AnswerKind::Ipv4Address:
        return readIpv4(trimmed);
    case AnswerKind::Mask:
        return readLength(trimmed, Family::V4, true);
    case AnswerKind::PrefixLength:
        return readLength(trimmed, family, false);
    case AnswerKind::Prefix:
        return readPrefix(trimmed, family);
    case AnswerKind::ReverseZone:
        return readZone(trimmed);
    }
    return Error(ErrorCode::NoAnswer, 0);
}

std::string addressHint(const Address &given, const Address &expected)
{
    if (given.family() != expected.family())
        return tr("the address is of the other family");
    if (given.isV4()) {
        for (int i = 0; i < 4; ++i) {
            if (given.v4().octet(i) != expected.v4().octet(i))
                return octetName(i);
        }
    } else {
        for (int i = 0; i < 8; ++i) {
            if (given.v6().group(i) != expected.v6().group(i))
                return tr("group %1 is wrong").arg(i + 1);
        }
    }
    return {};
}

namespace {

std::string defaultHint(const Part &part, const Value &given)
{
    const Value &expected = part.expected;
    switch (part.kind) {
    case AnswerKind::Count:
        return given.number > expected.number ? tr("the number is too large") : tr("the number is too small");
    case AnswerKind::ClassLetter:
        return tr("that is not the class");
    case AnswerKind::Ipv4Address:
        return addressHint(given.prefix.address(), expected.prefix.address());
    case AnswerKind::Mask:
    case AnswerKind::PrefixLength:
        if (part.kind == AnswerKind::Mask && expected.prefix.isV4())
            return given.prefix.length() < expected.prefix.length()
                ? tr("%1; the mask has too few ones")
                      .arg(addressHint(given.prefix.address(), expected.prefix.address()))
                : tr("%1; the mask has too many ones")
                      .arg(addressHint(given.prefix.address(), expected.prefix.address()));
        return given.prefix.length() < expected.prefix.length() ? tr("the prefix length is too short")
                                                                : tr("the prefix length is too long");
    case AnswerKind::Prefix: {
        if (given.prefix.length() != expected.prefix.length())
            return tr("the prefix length is wrong");
        if (network(given.prefix) != given.prefix.address())
            return tr("host bits are set: give the subnet's first address");
        return tr("the address is wrong: %1").arg(addressHint(given.prefix.address(), expected.prefix.address()));
    }
    case AnswerKind::ReverseZone: {
        const auto givenLabels = std::count(given.text.begin(), given.text.end(), '.');
        const auto expectedLabels = std::count(expected.text.begin(), expected.text.end(), '.');
        if (givenLabels != expectedLabels)
            return givenLabels < expectedLabels ? tr("the zone has too few labels")
                                                : tr("the zone has too many labels");
        return tr("a label of the zone is wrong");
    }
    }
    return {};
}

bool sameValue(AnswerKind kind, const Value &given, const Value &expected)
{
    switch (kind) {
    case AnswerKind::Count:
    case AnswerKind::ClassLetter:
        return given.number == expected.number;
    case AnswerKind::Ipv4Address:
        return given.prefix.address() == expected.prefix.address();
    case AnswerKind::Mask:
    case AnswerKind::PrefixLength:
        return given.prefix.length() == expected.prefix.length();
    case AnswerKind::Prefix:
        return given.prefix == expected.prefix;
    case AnswerKind::ReverseZone:
        return given.text == expected.text;
    }
    return false;
}

} // namespace

// ---- Problem ----

Problem::Problem(Kind kind, std::string text, std::vector<Part> parts,
                 std::function<std::vector<std::string>()> working)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_parts(std::move(parts))
    , m_working(std::move(working))
{
}

std::string Problem::answerText(int index) const
{
    const Part &p = part(index);
    const Value &value = p.expected;
    switch (p.kind) {
    case AnswerKind::Count:
        return groupedText(decimalText(value.number));
    case AnswerKind::ClassLetter:
        return std::string(1, static_cast<char>(value.number));
    case AnswerKind::Ipv4Address:
    case AnswerKind::Mask:
        return p.padded ? paddedText(value.prefix.address().v4()) : toString(value.prefix.address());
    case AnswerKind::PrefixLength:
        return "/" + std::to_string(value.prefix.length());
    case AnswerKind::Prefix:
        return toString(value.prefix);
    case AnswerKind::ReverseZone:
        return value.text;
    }
    return {};
}

PartCheck Problem::checkPart(int index, std::string_view answer) const
{
    if (index < 0 || index >= partCount())
        return {Verdict::Malformed, errorText(Error(ErrorCode::NoSuchPart, 0)), 0};
    const Part &p = part(index);
    const Result<Value> given = readAnswer(p.kind, answer, p.expected.prefix.family());
    if (!given)
        return {Verdict::Malformed, errorText(given.error()), given.error().position};
    if (sameValue(p.kind, *given, p.expected))
        return {};
    std::string message = p.hint ? p.hint(*given) : std::string();
    if (message.empty())
        message = defaultHint(p, *given);
    return {Verdict::Wrong, message, 0};
}

Check Problem::check(const std::vector<std::string> &answers) const
{
    Check result;
    for (int i = 0; i < partCount(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        result.parts.push_back(checkPart(i, at < answers.size() ? std::string_view(answers[at]) : std::string_view()));
        const Verdict verdict = result.parts.back().verdict;
        if (verdict == Verdict::Malformed && result.verdict != Verdict::Malformed) {
            result.verdict = Verdict::Malformed;
            result.part = i;
        } else if (verdict == Verdict::Wrong && result.verdict == Verdict::Right) {
            result.verdict = Verdict::Wrong;
            result.part = i;
        }
    }
    if (result.part >= 0)
        result.message = tr("%1: %2").arg(label(result.part),
                                          result.parts[static_cast<std::size_t>(result.part)].message);
    return result;
}

std::vector<std::string> Problem::working() const
{
    return m_working ? m_working() : std::vector<std::string>();
}

// ---- Text ----

std::vector<Character> characters(std::string_view text)
{
    std::vector<Character> result;
    result.reserve(text.size());
    const auto byte = [text](std::size_t at) -> unsigned {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned lead = byte(i);
        // The sequence's length and the range its second byte must lie in (RFC 3629): no overlong
        // forms, no surrogates, nothing above U+10FFFF.
        std::size_t size = 1;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        char32_t value = lead;
        if (lead >= 0xC2 && lead <= 0xDF) {
            size = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            size = 3;
            value = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            size = 4;
            value = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else if (lead >= 0x80) {
            value = NotACharacter;
        }
        for (std::size_t k = 1; k < size; ++k) {
            const unsigned next = byte(i + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                size = 1;
                value = NotACharacter;
                break;
            }
            value = value << 6 | (next & 0x3F);
        }
        result.push_back({value, i});
        i += size;
    }
    return result;
}

bool isBlank(char32_t ch)
{
    return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0x85 || ch == 0xA0 || ch == 0x1680
        || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F
        || ch == 0x3000;
}

Trimmed trim(std::string_view text)
{
    const std::vector<Character> chars = characters(text);
    std::size_t begin = 0;
    std::size_t end = chars.size();
    while (begin < end && isBlank(chars[begin].value))
        ++begin;
    while (end > begin && isBlank(chars[end - 1].value))
        --end;
    const std::size_t from = begin < chars.size() ? chars[begin].offset : text.size();
    const std::size_t to = end < chars.size() ? chars[end].offset : text.size();
    return {text.substr(from, to - from), begin};
}

Error shifted(Error error, std::size_t characters)
{
    if (error.position > 0)
        error.position += characters;
    return error;
}

std::string errorText(const Error &error)
{
    return fillTemplate(tr(errorTemplate(error.code)).str(), error.values);
}

} // namespace veradine::practice
