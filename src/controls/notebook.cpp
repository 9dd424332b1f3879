// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "notebook.h"

#include "dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

Notebook::Notebook(QWidget *parent)
    : QTabWidget(parent)
{
    // The tab strip is the notebook's one stop in the Tab order. QTabWidget makes itself a second
    // stop, standing for the strip through its focus proxy, at its own place in the focus chain
    // (after the last control of the window); without it, Tab from the last control wraps to the first.
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::NoFocus);
    tabBar()->installEventFilter(this);
    tabBar()->setFocusPolicy(Qt::TabFocus);
}

void Notebook::addPage(QWidget *page, const QString &caption)
{
    addTab(page, caption);
    page->setEnabled(indexOf(page) == currentIndex());
}

void Notebook::setDesignPageIndex(int index)
{
    switchTo(index);
}

void Notebook::setPageIndex(int index)
{
    if (index == pageIndex() || index < 0 || index >= count())
        return;

    bool allow = true;
    emit pageChanging(index, &allow);
    Dispatch::rethrowPending();
    if (!allow)
        return;

    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != tabBar() && isAncestorOf(focused)) {
        tabBar()->setFocus(Qt::OtherFocusReason);
        Dispatch::rethrowPending();
    }
    switchTo(index);
}

void Notebook::switchTo(int index)
{
    QWidget *leaving = currentWidget();
    if (QWidget *entering = widget(index))
        entering->setEnabled(true);
    setCurrentIndex(index);
    if (leaving && leaving != currentWidget())
        leaving->setEnabled(false);
}

bool Notebook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != tabBar())
        return QTabWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        const int index = tabBar()->tabAt(mouse->position().toPoint());
        Dispatch::runUserAction(this, [this, index] {
            tabBar()->setFocus(Qt::MouseFocusReason);
            Dispatch::rethrowPending();
            if (index >= 0)
                setPageIndex(index);
        });
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        int index = -1;
        if (key == Qt::Key_Left || key == Qt::Key_Up)
            index = pageIndex() - 1;
        else if (key == Qt::Key_Right || key == Qt::Key_Down)
            index = pageIndex() + 1;
        else if (key == Qt::Key_Home)
            index = 0;
        else if (key == Qt::Key_End)
            index = count() - 1;
        else
            return false;
        Dispatch::runUserAction(this, [this, index] { setPageIndex(index); });
        return true;
    }
    case QEvent::Wheel:
        return true; // the wheel scrolls nothing here and must not switch pages behind the handler's back
    default:
        return false;
    }
}

void Notebook::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool back = event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp
        || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    const bool forward = !back && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown);
    if (ctrl && count() > 1 && (forward || back)) {
        const int index = (pageIndex() + (forward ? 1 : count() - 1)) % count();
        Dispatch::runUserAction(this, [this, index] { setPageIndex(index); });
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}
