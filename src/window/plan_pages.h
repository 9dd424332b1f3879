// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// A plan laid out as printed pages: the tree of blocks with their fields, one row a block (indented
// by its depth) and one row for each run of free space, under a header row repeated on every page,
// with the plan's name, its host rule and "page n of m" in every page's footer. QtGui alone, so that
// the PDF needs nothing of Qt Print Support; the print dialogs (plan_printing.h) paint through it.

#include "plan.h"

#include <QPageSize>
#include <QString>

class QPagedPaintDevice;

// Lays the plan out as pages (tree with its fields, header repeated on every page) on any
// QPagedPaintDevice; returns the number of pages, 0 when the device refused them. progress is told
// the pages painted before each page; when it says no, painting stops there and the result is -1.
int paintPlanPages(QPagedPaintDevice &device, const veradine::Plan &plan, const QString &title,
                   const veradine::Progress &progress = {});

// A PDF of the plan (QPdfWriter), A4 or Letter, written aside and put in place whole; an error text,
// empty on success and when progress stopped it (then any earlier file is left as it was). QtGui
// alone, so it may run in a worker thread.
QString writePlanPdf(const QString &path, const veradine::Plan &plan, const QString &title, const QPageSize &size,
                     const veradine::Progress &progress = {});
