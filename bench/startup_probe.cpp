// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The program's start-up, its look for a plan to open or an autosave to offer included, ending as
// soon as the main window has been shown: the event loop runs once, the timer quits it.

#include "application.h"
#include "plan_start.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();
    ApplicationForms forms;
    forms.SubnetForm.show();
    openPlansAtStart(forms.SubnetForm, QApplication::arguments());
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
