// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QChar>
#include <QString>

// The general string routines. They keep no state. The set of five is complete by design, each
// kept with its tests whether the program calls it or not. Only one is called: the count text,
// AddCommasToNumberString, which puts the figures' digits in groups of three (countText and
// groupedText in the core).
class TGeneralSubroutines
{
public:
    // Character := the first character of Text; the NUL character for the empty text.
    static void ConvertToCharacter(const QString &Text, QChar &Character);

    // Letters "a" to "z" become "A" to "Z"; every other character, accented letters included, stays.
    static void ConvertToUpperCase(QString &Text);

    // Appends (RHS) or prepends (LHS) Character until Text is Length long. Never shortens Text;
    // a Length of 0 or less leaves it unchanged.
    static void AddCharacterRHSToLengthenString(QString &Text, int Length, QChar Character);
    static void AddCharacterLHSToLengthenString(QString &Text, int Length, QChar Character);

    // Puts a "," in front of every third character counted from the right, never in front of the
    // first character: 4194304 becomes 4,194,304. A leading sign is not counted, so -123456
    // becomes -123,456 and -100 stays -100. Removing every "," gives back the input.
    static void AddCommasToNumberString(QString &Text);
};
