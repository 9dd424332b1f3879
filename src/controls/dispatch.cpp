// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "dispatch.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

#include <utility>

namespace {

int runDepth = 0; // every run, handler or user action
int handlerDepth = 0; // handler runs
std::exception_ptr pending;
Dispatch::Tracer tracer;
Dispatch::BoxAnswerer boxAnswerer;

} // namespace

void Dispatch::runHandler(QWidget *context, const QString &name, const std::function<void()> &handler)
{
    run(context, &name, handler);
}

void Dispatch::runUserAction(QWidget *context, const std::function<void()> &work)
{
    run(context, nullptr, work);
}

void Dispatch::run(QWidget *context, const QString *name, const std::function<void()> &work)
{
    const QPointer<QWidget> guardedContext(context);
    const int handlerStep = name ? 1 : 0;
    ++runDepth;
    handlerDepth += handlerStep;
    try {
        if (name && tracer)
            tracer(*name, handlerDepth);
        work();
    } catch (...) {
        if (!pending)
            pending = std::current_exception();
    }
    handlerDepth -= handlerStep;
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

void Dispatch::setBoxAnswerer(BoxAnswerer answerer)
{
    boxAnswerer = std::move(answerer);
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
    // What QMessageBox::critical shows, built here so that a test can answer it.
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok,
                    context ? context->window() : nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    if (boxAnswerer)
        boxAnswerer(box);
    else
        box.exec();
}
