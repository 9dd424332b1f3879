// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What the practice files share among themselves (not for the pages).

#include "practice.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veradine::practice {

// A text without the blanks around it, and how many characters were dropped in front.
struct Trimmed
{
    std::string_view text;
    std::size_t offset = 0;
};
Trimmed trim(std::string_view text);

// One character of UTF-8 text: its code point and where its bytes start. A byte that starts no
// valid sequence is a character of its own, with the value NotACharacter.
struct Character
{
    char32_t value = 0;
    std::size_t offset = 0;
};
constexpr char32_t NotACharacter = 0xFFFFFFFF;
std::vector<Character> characters(std::string_view text);

// Blanks as a person types them: the ASCII ones, the no-break and thin spaces and the other
// Unicode spaces, line and paragraph separators.
bool isBlank(char32_t ch);

// An error of a reader that was given part of a text: its position moved on by the characters in
// front of that part (a position of 0, the whole text, stays).
Error shifted(Error error, std::size_t characters);

// An error's sentence, in the installed translation.
std::string errorText(const Error &error);

// Which octet (IPv4) or group (IPv6) of an address differs first, in words; empty when none does.
std::string addressHint(const Address &given, const Address &expected);

// SplitMix64 (Steele, Lea and Flood, 2014): a fixed sequence for a fixed state, in integer
// arithmetic only, so that a code gives the same problems everywhere and always.
class Rng
{
public:
    explicit Rng(std::uint64_t state)
        : m_state(state)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // Uniform in 0 to n - 1 (n at least 1), by rejecting the few draws that would bias it.
    std::uint64_t below(std::uint64_t n)
    {
        const std::uint64_t reject = (0 - n) % n; // 2^64 mod n
        std::uint64_t x = next();
        while (x < reject)
            x = next();
        return x % n;
    }
    // Uniform in low to high, both included.
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low) + 1));
    }

private:
    std::uint64_t m_state = 0;
};

} // namespace veradine::practice
