// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "window/app_title.h"

#include <QGuiApplication>

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

void setApplicationTitle(const QString &title)
{
    QGuiApplication::setApplicationDisplayName(title);
}
