// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_printing.h"

QString printPlan(QWidget *, const veradine::Plan &, const QString &, bool)
{
    return QStringLiteral("not built yet");
}
