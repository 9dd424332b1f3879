// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Shared helpers for tests that drive the real main window on the offscreen platform.

#include "application.h"
#include "dispatch.h"
#include "main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

#include <memory>
#include <utility>

namespace fixture {

inline void initApplication()
{
    QLocale::setDefault(QLocale::C);
    nameApplication();
}

// A main window, shown (so FormShow has run Initialize) and active.
inline std::unique_ptr<TSubnetForm> shownWindow()
{
    auto form = std::make_unique<TSubnetForm>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("main window did not become active");
    return form;
}

// Replaces the whole text as a paste over a full selection does: one change, one notification.
inline void paste(SpinEdit *spin, const QString &text)
{
    spin->lineEdit()->selectAll();
    spin->lineEdit()->insert(text);
}

// Types text into the spin edit after selecting all of it, one key at a time.
inline void type(SpinEdit *spin, const QString &text)
{
    spin->lineEdit()->setFocus(Qt::TabFocusReason);
    spin->lineEdit()->selectAll();
    QTest::keyClicks(spin->lineEdit(), text);
}

// Records the names of the handler runs at the given nesting depth (0 = every depth, each name
// prefixed by its depth as "2:HostSpinEdit1Change").
class HandlerTrace
{
public:
    explicit HandlerTrace(int depth = 1)
    {
        Dispatch::setTracer([this, depth](const QString &name, int runDepth) {
            if (depth == 0)
                names << QString::number(runDepth) + u':' + name;
            else if (runDepth == depth)
                names << name;
        });
    }
    ~HandlerTrace() { Dispatch::setTracer({}); }
    HandlerTrace(const HandlerTrace &) = delete;
    HandlerTrace &operator=(const HandlerTrace &) = delete;

    QStringList names;
};

// Answers the error boxes in place of the user while one is alive, and notes what each showed:
// "caption | text | icon | buttons | over window", e.g.
// "Veradine | Octet store failed. | error icon | OK | over SubnetForm".
class ErrorBoxes
{
public:
    ErrorBoxes()
    {
        Dispatch::setBoxAnswerer([this](const QMessageBox &box) {
            const QWidget *over = box.parentWidget();
            seen << QStringList{box.windowTitle(), box.text(),
                                box.icon() == QMessageBox::Critical ? QStringLiteral("error icon")
                                                                    : QStringLiteral("other icon"),
                                box.standardButtons() == QMessageBox::Ok
                                        && box.defaultButton() == box.button(QMessageBox::Ok)
                                    ? QStringLiteral("OK")
                                    : QStringLiteral("other buttons"),
                                QStringLiteral("over ") + (over ? over->objectName() : QStringLiteral("nothing"))}
                        .join(QStringLiteral(" | "));
        });
    }
    ~ErrorBoxes() { Dispatch::setBoxAnswerer({}); }
    ErrorBoxes(const ErrorBoxes &) = delete;
    ErrorBoxes &operator=(const ErrorBoxes &) = delete;

    QStringList seen;
};

// Waits (inside whatever modal loop opens next) for a visible top-level widget of type Modal,
// hands it to inspect and closes it. Inspect must not fail early: record, then compare after.
// Gives up after five seconds so that a missing dialog fails the test instead of hanging it.
template <typename Modal>
void whenModalShown(const std::function<void(Modal *)> &inspect)
{
    auto *poll = new QTimer;
    auto *elapsed = new int(0);
    QObject::connect(poll, &QTimer::timeout, [poll, elapsed, inspect] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *modal = qobject_cast<Modal *>(top);
            if (modal && modal->isVisible()) {
                poll->stop();
                inspect(modal);
                modal->close();
                poll->deleteLater();
                delete elapsed;
                return;
            }
        }
        if ((*elapsed += poll->interval()) > 5000) {
            poll->stop();
            poll->deleteLater();
            delete elapsed;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    poll->start(10);
}

// Accessibility events raised while one is alive.
struct AccessibleEvents
{
    AccessibleEvents()
    {
        s_events.clear();
        QAccessible::installUpdateHandler(
            [](QAccessibleEvent *event) { s_events << std::make_pair(event->object(), event->type()); });
        QAccessible::setActive(true);
    }
    ~AccessibleEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
    }
    bool saw(QObject *object, QAccessible::Event type) const { return s_events.contains(std::make_pair(object, type)); }
    static inline QList<std::pair<QObject *, QAccessible::Event>> s_events;
};

// The name of the control that has the focus, as a user would name it: a spin edit's entry box
// answers for the spin edit, the tab strip for the notebook.
inline QString focusedControl(const TSubnetForm &form)
{
    const QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return QStringLiteral("(nothing)");
    if (focused == form.TabbedNotebook1->tabStrip())
        return QStringLiteral("TabbedNotebook1");
    if (const auto *spin = qobject_cast<const SpinEdit *>(focused->parentWidget()))
        return spin->objectName();
    return focused->objectName();
}

inline QString address(SpinEdit *o1, SpinEdit *o2, SpinEdit *o3, SpinEdit *o4)
{
    return QStringList{o1->text(), o2->text(), o3->text(), o4->text()}.join(u'.');
}

inline QString networkAddress(const TSubnetForm &form)
{
    return address(form.IPSpinEdit1, form.IPSpinEdit2, form.IPSpinEdit3, form.IPSpinEdit4);
}

inline QString hostAddress(const TSubnetForm &form)
{
    return address(form.HostSpinEdit1, form.HostSpinEdit2, form.HostSpinEdit3, form.HostSpinEdit4);
}

// Sets the network address and subnet bits as a user would, octet by octet.
inline void setNetwork(TSubnetForm &form, int o1, int o2, int o3, int o4, int subnetBits)
{
    form.IPSpinEdit1->setValue(o1);
    form.IPSpinEdit2->setValue(o2);
    form.IPSpinEdit3->setValue(o3);
    form.IPSpinEdit4->setValue(o4);
    form.SubnetBitsSpinEdit->setValue(subnetBits);
}

} // namespace fixture
