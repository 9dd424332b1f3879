// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "application.h"

#include "core_edge.h"
#include "focus_style.h"
#include "version.h"

#include <QGuiApplication>

void nameApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("veradine"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veradine.Veradine"));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    FocusStyle::install();
    installCoreTranslation();
}
