// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Numbers as text, exactly, for every count the core gives (2^128 included), and the core's words.

#include "address.h"

#include <QString>

namespace veradine {

// The core's messages, through Qt's translation lookup (context "veradine").
QString tr(const char *text);

// The decimal digits of value.
QString decimalText(Uint128 value);

// The decimal digits of 2^exponent, for an exponent from 0 to 128.
QString powerOfTwoText(int exponent);

// digits with a "," in front of every third digit from the right: "4,294,967,296".
QString groupedText(const QString &digits);

} // namespace veradine
