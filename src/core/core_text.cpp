// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "core_text.h"

#include "general_subroutines.h"

#include <QCoreApplication>

#include <array>

namespace veradine {

QString tr(const char *text)
{
    return QCoreApplication::translate("veradine", text);
}

QString decimalText(Uint128 value)
{
    std::array<char, 40> digits{}; // 2^128 - 1 has 39 digits
    std::size_t start = digits.size();
    do {
        digits[--start] = static_cast<char>('0' + static_cast<int>(value % 10));
        value /= 10;
    } while (value != 0);
    return QString::fromLatin1(digits.data() + start, static_cast<qsizetype>(digits.size() - start));
}

QString powerOfTwoText(int exponent)
{
    if (exponent < 128)
        return decimalText(Uint128{1} << exponent);
    return QStringLiteral("340282366920938463463374607431768211456");
}

QString groupedText(const QString &digits)
{
    QString text = digits;
    TGeneralSubroutines::AddCommasToNumberString(text);
    return text;
}

} // namespace veradine
