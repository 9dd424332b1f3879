// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The stock-widget floor of start-up: the main window and About box rebuilt from Qt's stock
// widgets (stock_window.h), the main window shown, then the event loop runs once and the timer
// quits it, as startup_probe does with Veradine's own window.

#include "stock_window.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("veradine"));
    QGuiApplication::setDesktopFileName(QStringLiteral("veradine"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Veradine"));
    StockForms forms;
    forms.SubnetForm->show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
