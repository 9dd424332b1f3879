// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Numbers as text, exactly, for every count the core gives (2^128 included), and the core's words.

#include "address.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace veradine {

// ---- The core's words ----
//
// The core's sentences (problem texts, hints, names) are English templates with %1, %2, ... for
// their values, filled in as Qt fills its own: Sentence(tr("octet %1 is %2")).arg(3).arg(256). An
// edition that shows another language installs its translation of the templates once, at start-up
// (the window passes them through Qt's translation, context "veradine"); without one they stay
// English. Errors are not sentences: they are values (error.h), rendered by each edition.

using Translation = std::string (*)(const char *english);
void setTranslation(Translation translation);

// A sentence whose words depend on a count ("1 host", "2 hosts") has an English singular and
// plural; a translation picks its language's form for the count (the window through Qt's plural
// forms). The count it is given is what every language's rule looks at: the count itself up to
// 999,999,999, above that 1,000,000,000 plus its last six digits.
using PluralTranslation = std::string (*)(const char *singular, const char *plural, std::uint64_t count);
void setPluralTranslation(PluralTranslation translation);

// A number a sentence takes as a value, in decimal: any integer type but a character or a bool.
template <class T>
concept SentenceNumber = std::integral<T> && !std::same_as<T, char> && !std::same_as<T, bool>;

class Sentence
{
public:
    Sentence() = default;
    explicit Sentence(std::string text)
        : m_text(std::move(text))
    {
    }

    // The template with its lowest-numbered %n (every place it stands) replaced by value.
    Sentence arg(std::string_view value) const;
    Sentence arg(const std::string &value) const { return arg(std::string_view(value)); }
    Sentence arg(const char *value) const { return arg(std::string_view(value)); }
    Sentence arg(const Sentence &value) const { return arg(std::string_view(value.m_text)); }
    template <SentenceNumber T>
    Sentence arg(T value) const
    {
        return arg(std::to_string(value));
    }
    // Several values at once: arg(a, b) is arg(a).arg(b).
    template <class First, class Second, class... Rest>
    Sentence arg(const First &first, const Second &second, const Rest &...rest) const
    {
        return arg(first).arg(second, rest...);
    }

    const std::string &str() const & { return m_text; }
    std::string str() && { return std::move(m_text); }
    operator std::string() const & { return m_text; }
    operator std::string() && { return std::move(m_text); }

private:
    std::string m_text;
};

// A template through the installed translation, ready for its values.
Sentence tr(const char *english);

// The form of a count's sentence for count, through the installed translation, with each %n in it
// replaced by the count as grouped digits: trn("%n host", "%n hosts", 2046) is "2,046 hosts". The
// %1, %2, ... markers stay for arg(). Without a translation, English: the singular for 1 alone.
Sentence trn(const char *singular, const char *plural, Uint128 count);

// ---- Numbers ----

// The decimal digits of value.
std::string decimalText(Uint128 value);

// The decimal digits of 2^exponent, for an exponent from 0 to 128.
std::string powerOfTwoText(int exponent);

// digits with a "," in front of every third digit from the right: "4,294,967,296". A leading "-"
// stays in front.
std::string groupedText(std::string_view digits);

// ---- UTF-8 ----

// The number of characters (code points) in valid UTF-8 text; each byte that starts no valid
// sequence counts as one.
std::size_t characterCount(std::string_view text);
// The byte offset of character index (from 0) in the text; the text's size past its end.
std::size_t byteOffsetOfCharacter(std::string_view text, std::size_t index);
// The character that starts at byte offset in the text, quoted for a message: "x".
std::string quotedCharacterAt(std::string_view text, std::size_t offset);

} // namespace veradine
