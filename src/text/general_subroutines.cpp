// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "general_subroutines.h"

void TGeneralSubroutines::ConvertToCharacter(const QString &Text, QChar &Character)
{
    Character = Text.isEmpty() ? QChar() : Text.front();
}

void TGeneralSubroutines::ConvertToUpperCase(QString &Text)
{
    for (QChar &ch : Text) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 32);
    }
}

void TGeneralSubroutines::AddCharacterRHSToLengthenString(QString &Text, int Length, QChar Character)
{
    if (Text.size() < Length)
        Text.append(QString(Length - Text.size(), Character));
}

void TGeneralSubroutines::AddCharacterLHSToLengthenString(QString &Text, int Length, QChar Character)
{
    if (Text.size() < Length)
        Text.prepend(QString(Length - Text.size(), Character));
}

void TGeneralSubroutines::AddCommasToNumberString(QString &Text)
{
    const qsizetype first = (Text.startsWith(u'-') || Text.startsWith(u'+')) ? 1 : 0;
    // Walk from the right end, so an insertion never moves the positions still to be visited.
    for (qsizetype p = Text.size() - 3; p > first; p -= 3)
        Text.insert(p, u',');
}
