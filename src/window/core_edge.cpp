// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "core_edge.h"

#include "core_text.h"

#include <QCoreApplication>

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
}
