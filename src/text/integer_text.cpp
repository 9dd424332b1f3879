// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "integer_text.h"

#include <cstdint>
#include <limits>

bool parseIntegerText(const QString &text, int &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i == n)
        return false;

    const QChar first = text[i];
    bool hex = false;
    if (first == u'$' || first == u'x' || first == u'X') {
        hex = true;
        ++i;
    } else if (first == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    if (hex) {
        if (i == n)
            return false;
        std::uint64_t result = 0;
        for (; i < n; ++i) {
            const int digit = hexDigitValue(text[i]);
            if (digit < 0)
                return false;
            result = result * 16 + static_cast<std::uint64_t>(digit);
            if (result > 0xFFFFFFFFu)
                return false;
        }
        value = static_cast<int>(static_cast<std::uint32_t>(result)); // 32 bits, two's complement
        return true;
    }

    bool negative = false;
    if (first == u'+' || first == u'-') {
        negative = first == u'-';
        ++i;
    }
    if (i == n)
        return false;
    std::int64_t result = 0;
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<int>::min()}
                                        : std::int64_t{std::numeric_limits<int>::max()};
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > limit)
            return false;
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

int hexDigitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}
