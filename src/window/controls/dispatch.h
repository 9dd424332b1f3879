// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// Runs the program's handlers for the notifications of the controls.
//
// Handlers nest: a handler that writes a control runs that control's handler inside the write.
// An error that escapes a handler ends it and every handler around it, up to the user action (or
// show notification) that started the outermost one; there it is reported in a modal error box
// captioned with the application title, and the program goes on with whatever was written before.
//
// No exception may travel through Qt's own code, so each handler run catches what escapes it and
// parks it; the control that called into Qt (a text write, a focus move) takes it back with
// rethrowPending() once Qt has returned, and unwinding continues in the program's code.
class Dispatch
{
public:
    using Tracer = std::function<void(const QString &handler, int depth)>;

    // Runs handler as the notification handler named name; context parents the error box. Control
    // code that Qt calls (an event filter, a key or focus event) runs its work through here with an
    // empty name, so that nothing it sets off can throw back into Qt.
    static void run(QWidget *context, const QString &name, const std::function<void()> &handler);

    // Throws the error that a nested handler run parked, if any.
    static void rethrowPending();

    // How many named handler runs are in progress (0 when idle).
    static int depth();

    // Called at the start of every named handler run, with its name and nesting depth (1 = outermost).
    // For tests and diagnostics; an empty tracer turns tracing off.
    static void setTracer(Tracer tracer);

private:
    static void report(QWidget *context, const std::exception_ptr &error);
};
