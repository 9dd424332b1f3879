// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "core_edge.h"

#include "core_text.h"

#include <QCoreApplication>
#include <QLocale>

QStringList qTexts(const std::vector<std::string> &texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string &text : texts)
        list << QString::fromStdString(text);
    return list;
}

QString errorText(const veradine::Error &error)
{
    // The core's own filler puts the values in, so that a value that itself holds "%2" (a request's
    // name, say) is never taken for a marker, as the command line's English has it.
    const QString sentence = QCoreApplication::translate("veradine", veradine::errorTemplate(error.code));
    return QString::fromStdString(veradine::fillTemplate(sentence.toStdString(), error.values));
}

void installCoreTranslation()
{
    veradine::setTranslation(
        [](const char *english) { return QCoreApplication::translate("veradine", english).toStdString(); });
    // A sentence of a count: Qt's plural forms, with the English plural as the source and the
    // singular as its disambiguation. With no translation installed Qt would put the count into the
    // plural ("1 hosts"): English keeps its own rule then. In a translated form Qt writes the count
    // for %n (and for %Ln in the locale's way); a count above 999,999,999 comes as a stand-in with
    // the same last digits (Qt counts in an int), whose digits go back to %n for the core to write
    // the count itself.
    veradine::setPluralTranslation([](const char *singular, const char *plural, std::uint64_t count) {
        const QString untranslated = QCoreApplication::translate("veradine", plural, singular);
        if (untranslated == QString::fromUtf8(plural))
            return std::string(count == 1 ? singular : plural);
        const int n = static_cast<int>(count);
        QString form = QCoreApplication::translate("veradine", plural, singular, n);
        if (count >= 1'000'000'000u) {
            form.replace(QLocale().toString(n), QStringLiteral("%n"));
            form.replace(QLocale::system().toString(n), QStringLiteral("%n"));
            form.replace(QString::number(n), QStringLiteral("%n"));
        }
        return form.toStdString();
    });
}
