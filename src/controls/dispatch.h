// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>

class QMessageBox;
class QWidget;

// Runs the program's handlers for the notifications of the controls.
//
// Handlers nest: a handler that writes a control runs that control's handler inside the write.
// An error that escapes a handler ends it and every handler around it, up to the user action (or
// show notification) that started the outermost one; there it is reported in a modal error box
// captioned with the application title (QGuiApplication::applicationDisplayName()), and the
// program goes on with whatever was written before.
//
// No exception may travel through Qt's own code, so each run catches what escapes it and parks
// it; the control that called into Qt (a text write, a focus move) takes it back with
// rethrowPending() once Qt has returned, and unwinding continues in the program's code.
class Dispatch
{
public:
    using Tracer = std::function<void(const QString &handler, int depth)>;
    using BoxAnswerer = std::function<void(const QMessageBox &box)>;

    // Binds a control's notification to the program's handler named name: every emission of
    // signal runs handler (with the signal's arguments) through runHandler(). context is the
    // window that owns the handler; the binding ends with it.
    template <typename Sender, typename Signal, typename Handler>
    static QMetaObject::Connection bind(Sender *sender, Signal signal, QWidget *context, const QString &name,
                                        Handler handler);

    // Runs handler as the notification handler named name; context parents the error box.
    static void runHandler(QWidget *context, const QString &name, const std::function<void()> &handler);

    // Runs the work of a control that Qt called for a user action (a key, a click, a focus move),
    // so that nothing the work sets off can throw back into Qt.
    static void runUserAction(QWidget *context, const std::function<void()> &work);

    // Throws the error that a nested run parked, if any.
    static void rethrowPending();

    // How many handler runs are in progress (0 when idle).
    static int depth();

    // Called at the start of every handler run, with its name and nesting depth (1 = outermost).
    // For tests and diagnostics; an empty tracer turns tracing off.
    static void setTracer(Tracer tracer);

    // Answers the error box in place of its user, for tests: while an answerer is set, each error
    // box is built as it would be shown (caption, text, icon, buttons, parent) and handed to the
    // answerer instead of being shown; when the answerer returns, the box counts as closed with OK,
    // its only button. An empty answerer shows the boxes again.
    static void setBoxAnswerer(BoxAnswerer answerer);

private:
    static void run(QWidget *context, const QString *name, const std::function<void()> &work);
    static void report(QWidget *context, const std::exception_ptr &error);
};

template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection Dispatch::bind(Sender *sender, Signal signal, QWidget *context, const QString &name,
                                       Handler handler)
{
    if constexpr (std::is_invocable_v<Handler>) {
        // A handler that ignores the signal's arguments (a button's "checked", say).
        return QObject::connect(sender, signal, context,
                                [context, name, handler] { runHandler(context, name, handler); });
    } else {
        return QObject::connect(sender, signal, context, [context, name, handler](auto... arguments) {
            runHandler(context, name, [&] { handler(arguments...); });
        });
    }
}
