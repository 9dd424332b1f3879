// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What the print module (src/print, loaded by plan_printing.cpp when printing is first asked for)
// offers: one function with C linkage, found by its name. The module holds no layout of its own: it
// opens Qt Print Support's dialogs and paints the pages through the function it is handed, the
// program's paintPlanPages(), so that the module links nothing of the program's libraries.

class QPagedPaintDevice;
class QString;
class QWidget;

namespace veradine {
class Plan;
}

// The program's paintPlanPages().
using PlanPagesPainter = int (*)(QPagedPaintDevice &device, const veradine::Plan &plan, const QString &title);

// The module's entry: opens the print preview (preview = true) or the print dialog and prints the
// plan through paint; *error is set when printing failed, left empty when it was done or cancelled.
using PrintPlanEntry = void (*)(QWidget *parent, const veradine::Plan &plan, const QString &title, bool preview,
                                PlanPagesPainter paint, QString *error);

// The entry's name in the module, and the module's file name without its suffix.
inline constexpr const char PrintPlanEntryName[] = "veradinePrintPlan";
inline constexpr const char PrintModuleName[] = "veradine-print";
