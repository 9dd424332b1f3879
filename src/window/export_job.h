// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "plan.h"
#include "writers.h"

#include <QString>

#include <functional>

class QWidget;

// Writes an export to path in a worker thread through a QSaveFile, with a progress dialog (shown
// past 250 ms) and Cancel; the window stays responsive; a cancelled or failed export leaves any
// existing file as it was. write() gets the buffer and a Progress to call now and then (returning
// false = cancelled). Returns true when the file was written; on failure or cancel shows nothing
// itself and returns false with *error set (empty when cancelled).
//
// write() runs on the worker thread: it must use only what it owns or what nothing changes while
// the export runs (capture the plan by value). Until the dialog shows, the window repaints but
// holds back the user's input; from then on the dialog is modal to parent's window, so nothing in
// it changes under the export, and the user can only cancel. The buffer is closed (and write()
// should stop) once Cancel is pressed or the file cannot take more.
bool runExport(QWidget *parent, const QString &path, const QString &label,
               std::function<void(veradine::OutputBuffer &out, const veradine::Progress &progress)> write,
               QString *error = nullptr);

namespace exportjob {
// The object name of the progress dialog (for tests and accessibility tools).
inline constexpr const char *DialogName = "ExportProgressDialog";
// How long an export runs before its progress dialog shows.
inline constexpr int DialogDelayMs = 250;
} // namespace exportjob
