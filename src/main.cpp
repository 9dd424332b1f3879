// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "application.h"
#include "plan_start.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();
    ApplicationForms forms;
    forms.SubnetForm.show();
    openPlansAtStart(forms.SubnetForm, QApplication::arguments());
    return QApplication::exec();
}
