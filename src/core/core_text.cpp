// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "core_text.h"

#include <array>
#include <atomic>

namespace veradine {

// ---- The core's words ----

namespace {

std::atomic<Translation> installedTranslation{nullptr};
std::atomic<PluralTranslation> installedPluralTranslation{nullptr};

// The number of a "%n" marker (n from 1 to 99) that starts at text[at], and its length; 0 for none.
struct Marker
{
    int number = 0;
    std::size_t length = 0;
};

Marker markerAt(std::string_view text, std::size_t at)
{
    if (text[at] != '%' || at + 1 >= text.size() || text[at + 1] < '0' || text[at + 1] > '9')
        return {};
    int number = text[at + 1] - '0';
    std::size_t length = 2;
    if (at + 2 < text.size() && text[at + 2] >= '0' && text[at + 2] <= '9') {
        number = number * 10 + (text[at + 2] - '0');
        length = 3;
    }
    if (number == 0)
        return {};
    return {number, length};
}

} // namespace

void setTranslation(Translation translation)
{
    installedTranslation.store(translation, std::memory_order_relaxed);
}

Sentence tr(const char *english)
{
    const Translation translation = installedTranslation.load(std::memory_order_relaxed);
    return Sentence(translation != nullptr ? translation(english) : std::string(english));
}

void setPluralTranslation(PluralTranslation translation)
{
    installedPluralTranslation.store(translation, std::memory_order_relaxed);
}

Sentence trn(const char *singular, const char *plural, Uint128 count)
{
    const PluralTranslation translation = installedPluralTranslation.load(std::memory_order_relaxed);
    const std::uint64_t forRule = count <= 999'999'999u
        ? static_cast<std::uint64_t>(count)
        : 1'000'000'000u + static_cast<std::uint64_t>(count % 1'000'000u);
    const std::string chosen = translation != nullptr ? translation(singular, plural, forRule)
                                                      : std::string(count == 1 ? singular : plural);
    const std::string digits = groupedText(decimalText(count));
    std::string text;
    text.reserve(chosen.size() + digits.size());
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i] == '%' && i + 1 < chosen.size() && chosen[i + 1] == 'n') {
            text += digits;
            ++i;
        } else {
            text += chosen[i];
        }
    }
    return Sentence(std::move(text));
}

Sentence Sentence::arg(std::string_view value) const
{
    const std::string_view text = m_text;
    int lowest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Marker marker = markerAt(text, i);
        if (marker.number != 0 && (lowest == 0 || marker.number < lowest))
            lowest = marker.number;
    }
    if (lowest == 0)
        return *this;
    std::string result;
    result.reserve(text.size() + value.size());
    for (std::size_t i = 0; i < text.size();) {
        const Marker marker = markerAt(text, i);
        if (marker.number == lowest) {
            result += value;
            i += marker.length;
        } else {
            result += text[i];
            ++i;
        }
    }
    return Sentence(std::move(result));
}

// ---- Numbers ----

std::string decimalText(Uint128 value)
{
    std::array<char, 40> digits{}; // 2^128 - 1 has 39 digits
    std::size_t start = digits.size();
    do {
        digits[--start] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return std::string(digits.data() + start, digits.size() - start);
}

std::string powerOfTwoText(int exponent)
{
    if (exponent < 128)
        return decimalText(Uint128{1} << exponent);
    return "340282366920938463463374607431768211456";
}

std::string groupedText(std::string_view digits)
{
    // A leading sign is not counted: -123456 becomes -123,456, and -100 stays -100.
    const std::size_t first = !digits.empty() && (digits.front() == '-' || digits.front() == '+') ? 1 : 0;
    const std::size_t count = digits.size() - first;
    std::string text;
    text.reserve(digits.size() + count / 3);
    text.append(digits.substr(0, first));
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            text += ',';
        text += digits[first + i];
    }
    return text;
}

// ---- UTF-8 ----

namespace {

// The length of the valid UTF-8 sequence that starts at text[offset] (1 to 4), or 0 when none does:
// a stray continuation byte, a sequence cut short, an overlong form, a surrogate, or a value past
// U+10FFFF.
std::size_t sequenceLength(std::string_view text, std::size_t offset)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned low = 0x80; // the range of the second byte, narrowed where the lead needs it
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong form
        else if (lead == 0xED)
            high = 0x9F; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // no overlong form
        else if (lead == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (offset + length > text.size())
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

// The bytes of the character at offset: a whole sequence, or one byte that starts none.
std::size_t characterLength(std::string_view text, std::size_t offset)
{
    const std::size_t length = sequenceLength(text, offset);
    return length == 0 ? 1 : length;
}

} // namespace

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += characterLength(text, offset))
        ++count;
    return count;
}

std::size_t byteOffsetOfCharacter(std::string_view text, std::size_t index)
{
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index && offset < text.size(); ++i)
        offset += characterLength(text, offset);
    return offset;
}

std::string quotedCharacterAt(std::string_view text, std::size_t offset)
{
    std::string quoted = "\"";
    if (offset < text.size()) {
        const std::size_t length = sequenceLength(text, offset);
        // A byte that starts no character is shown as the replacement character, U+FFFD, so that
        // the message stays valid UTF-8.
        quoted += length == 0 ? std::string_view("\xEF\xBF\xBD") : text.substr(offset, length);
    }
    quoted += '"';
    return quoted;
}

} // namespace veradine
