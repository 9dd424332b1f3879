// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Reads the text of an integer entry box: optional leading blanks, then an optional sign and
// decimal digits within 32 bits, or an unsigned hexadecimal number of at most 32 bits after "$",
// "x", "X", "0x" or "0X" (taken as the 32-bit two's complement: "$FFFFFFFF" reads -1). Returns
// false, leaving value alone, for any other text: empty, a lone sign, a blank or any other
// character after the number, a decimal number out of range.
bool parseIntegerText(const QString &text, int &value);

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
int hexDigitValue(QChar ch);
