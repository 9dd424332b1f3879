// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();
    ApplicationForms forms;
    forms.SubnetForm.show();
    return QApplication::exec();
}
