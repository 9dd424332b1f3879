// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Where the windows meet the core. The core speaks standard C++, its text UTF-8 std::string; the
// windows speak QString. Texts cross here, and the core's errors and sentences become the
// window's language through Qt's translation (context "veradine").

#include "error.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

// A text of the core as the window shows it, and back.
inline QString qText(const std::string &text)
{
    return QString::fromStdString(text);
}
inline QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
// The handlers pass short ASCII texts (binary lines, figures) on every keystroke: those are copied
// straight, anything else goes through UTF-8.
inline std::string coreText(const QString &text)
{
    std::string copy(static_cast<std::size_t>(text.size()), '\0');
    std::size_t at = 0;
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return text.toStdString();
        copy[at++] = static_cast<char>(ch.unicode());
    }
    return copy;
}
QStringList qTexts(const std::vector<std::string> &texts);

// An error of the core as a sentence: its catalogue template through Qt's translation, with %1 ...
// %n filled from its values. Untranslated, it reads exactly as Error::message().
QString errorText(const veradine::Error &error);

// Hands the core Qt's translation for its sentences (problem texts, hints, names): called once at
// start-up, it keeps no more than a pointer to a function.
void installCoreTranslation();
