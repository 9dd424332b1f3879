// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plain_copy.h"

#include "address.h"

#include <QRegularExpression>

QString plainCopyText(const QString &shown)
{
    QString text = shown;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (const veradine::Result<veradine::Ipv4Address> address = veradine::parseIpv4(text.toStdString()))
        return QString::fromStdString(veradine::toString(veradine::Address(*address)));
    static const QRegularExpression figure(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+$"));
    if (figure.match(text).hasMatch())
        text.remove(u',');
    return text;
}
