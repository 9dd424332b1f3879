// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_pages.h"

#include <QPagedPaintDevice>

int paintPlanPages(QPagedPaintDevice &, const veradine::Plan &, const QString &)
{
    return 0;
}

QString writePlanPdf(const QString &, const veradine::Plan &, const QString &, const QPageSize &)
{
    return QStringLiteral("not built yet");
}
