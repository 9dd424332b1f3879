// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "window/application.h"

#include "window/app_title.h"

#include <QGuiApplication>

void nameApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("veradine"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veradine.Veradine"));
    setApplicationTitle(QStringLiteral("Veradine"));
}
