// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Printing a plan. Qt Print Support (the dialogs and the printer) is not linked into the program: it
// is in a module library of its own (src/print), loaded at the first call, so that start-up never
// maps it.

#include "plan.h"

#include <QString>

class QWidget;

// Opens the print preview (preview = true) or the print dialog for the plan. Qt Print Support is
// loaded at this first call (a module library beside the program), so start-up never maps it.
// Returns an error text, empty on success or when the user cancelled.
QString printPlan(QWidget *parent, const veradine::Plan &plan, const QString &title, bool preview);
