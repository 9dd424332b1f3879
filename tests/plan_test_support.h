// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What the plan tests share: prefixes and addresses from the tests' own literals (a typo in a test
// ends it at once rather than testing an invalid value), and a seeded source of choices for the
// random plans.

#include "address.h"
#include "error.h"

#include <QtGlobal>

#include <cstdint>
#include <random>
#include <vector>

namespace plan_test {

inline veradine::Prefix prefixOf(const char *text)
{
    const veradine::Result<veradine::ParsedPrefix> parsed = veradine::parsePrefix(text);
    if (!parsed)
        qFatal("bad prefix in the test: %s", text);
    return parsed->prefix;
}

inline veradine::Address addressOf(const char *text)
{
    const veradine::Result<veradine::Address> parsed = veradine::parseAddress(text);
    if (!parsed)
        qFatal("bad address in the test: %s", text);
    return *parsed;
}

class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_engine(seed)
    {
    }
    int below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T>
    const T &pick(const std::vector<T> &items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace plan_test
