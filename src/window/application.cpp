// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "application.h"

#include "version.h"

#include <QGuiApplication>

void nameApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("veradine"));
    QGuiApplication::setDesktopFileName(QStringLiteral("veradine"));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
}
