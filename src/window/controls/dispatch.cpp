// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "window/controls/dispatch.h"

#include "window/app_title.h"

#include <QMessageBox>
#include <QPointer>

#include <stdexcept>
#include <utility>

namespace {

int runDepth = 0; // every run, named or not
int handlerDepth = 0; // named handler runs
std::exception_ptr pending;
Dispatch::Tracer tracer;

} // namespace

void Dispatch::run(QWidget *context, const QString &name, const std::function<void()> &handler)
{
    const QPointer<QWidget> guardedContext(context);
    const bool named = !name.isEmpty();
    ++runDepth;
    handlerDepth += named ? 1 : 0;
    try {
        if (named && tracer)
            tracer(name, handlerDepth);
        handler();
    } catch (...) {
        if (!pending)
            pending = std::current_exception();
    }
    handlerDepth -= named ? 1 : 0;
    --runDepth;
    if (runDepth == 0 && pending)
        report(guardedContext.data(), std::exchange(pending, nullptr));
}

void Dispatch::rethrowPending()
{
    if (pending && runDepth > 0)
        std::rethrow_exception(std::exchange(pending, nullptr));
}

int Dispatch::depth()
{
    return handlerDepth;
}

void Dispatch::setTracer(Tracer newTracer)
{
    tracer = std::move(newTracer);
}

void Dispatch::report(QWidget *context, const std::exception_ptr &error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error.");
    }
    QMessageBox::critical(context ? context->window() : nullptr, applicationTitle(), message);
}
