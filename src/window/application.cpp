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
    // Where the settings (recent plans, the last folders) and the autosaves live:
    // ~/.config/Veradine/veradine.conf and ~/.local/share/Veradine/veradine/ on Linux.
    QGuiApplication::setOrganizationName(QStringLiteral("Veradine"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("veradine.org"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veradine.Veradine"));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    FocusStyle::install();
    installCoreTranslation();
}
