// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Shared helpers for tests that drive the real main window on the offscreen platform.

#include "application.h"
#include "dispatch.h"
#include "main_window.h"
#include "planner_page.h"
#include "planner_tab.h"
#include "practice_page.h"
#include "prefix_page.h"
#include "text_entry.h"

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
#include <unordered_map>
#include <utility>

namespace fixture {

inline void initApplication()
{
    QLocale::setDefault(QLocale::C);
    nameApplication();
}

// The control of the main window with that object name (the About box, a window of its own inside
// it, has names of its own); nullptr when there is none.
template <typename Control>
Control *controlNamed(const TSubnetForm &form, const char *name)
{
    for (Control *control : form.findChildren<Control *>(QString::fromLatin1(name)))
        if (control->window() == &form)
            return control;
    return nullptr;
}

// The main window's named controls, found by their object names as a user-level test finds them
// (the window keeps its members to itself). The later pages are nullptr until first shown.
struct Controls
{
    explicit Controls(const TSubnetForm &window)
        : form(&window)
    {
    }

    const TSubnetForm *form;
    Panel *Panel1 = controlNamed<Panel>(*form, "Panel1");
    QPushButton *ExitButton = controlNamed<QPushButton>(*form, "ExitButton");
    QPushButton *AboutButton = controlNamed<QPushButton>(*form, "AboutButton");
    QWidget *Splitter2 = controlNamed<QWidget>(*form, "Splitter2");
    Notebook *TabbedNotebook1 = controlNamed<Notebook>(*form, "TabbedNotebook1");
    Panel *Panel2 = controlNamed<Panel>(*form, "Panel2");
    ReadOnlyEdit *NetworkClassEdit = controlNamed<ReadOnlyEdit>(*form, "NetworkClassEdit");
    ReadOnlyEdit *NetworkIPInBinaryEdit = controlNamed<ReadOnlyEdit>(*form, "NetworkIPInBinaryEdit");
    ReadOnlyEdit *SubnetBitsAvailableEdit = controlNamed<ReadOnlyEdit>(*form, "SubnetBitsAvailableEdit");
    SpinEdit *SubnetBitsSpinEdit = controlNamed<SpinEdit>(*form, "SubnetBitsSpinEdit");
    ReadOnlyEdit *SubnetMaskEdit = controlNamed<ReadOnlyEdit>(*form, "SubnetMaskEdit");
    ReadOnlyEdit *SubnetMaskInBinaryEdit = controlNamed<ReadOnlyEdit>(*form, "SubnetMaskInBinaryEdit");
    ReadOnlyEdit *NumberOfHostsPerSubnetEdit = controlNamed<ReadOnlyEdit>(*form, "NumberOfHostsPerSubnetEdit");
    ReadOnlyEdit *NumberOfSubnetsEdit = controlNamed<ReadOnlyEdit>(*form, "NumberOfSubnetsEdit");
    ReadOnlyEdit *UseableSubnetsEdit = controlNamed<ReadOnlyEdit>(*form, "UseableSubnetsEdit");
    ReadOnlyEdit *UseableHostsEdit = controlNamed<ReadOnlyEdit>(*form, "UseableHostsEdit");
    SpinEdit *IPSpinEdit1 = controlNamed<SpinEdit>(*form, "IPSpinEdit1");
    SpinEdit *IPSpinEdit2 = controlNamed<SpinEdit>(*form, "IPSpinEdit2");
    SpinEdit *IPSpinEdit3 = controlNamed<SpinEdit>(*form, "IPSpinEdit3");
    SpinEdit *IPSpinEdit4 = controlNamed<SpinEdit>(*form, "IPSpinEdit4");
    SpinEdit *HostSpinEdit1 = controlNamed<SpinEdit>(*form, "HostSpinEdit1");
    SpinEdit *HostSpinEdit2 = controlNamed<SpinEdit>(*form, "HostSpinEdit2");
    SpinEdit *HostSpinEdit3 = controlNamed<SpinEdit>(*form, "HostSpinEdit3");
    SpinEdit *HostSpinEdit4 = controlNamed<SpinEdit>(*form, "HostSpinEdit4");
    ReadOnlyEdit *HostIPinBinaryEdit = controlNamed<ReadOnlyEdit>(*form, "HostIPinBinaryEdit");
    ReadOnlyEdit *HostNetworkPortionInBinaryEdit = controlNamed<ReadOnlyEdit>(*form, "HostNetworkPortionInBinaryEdit");
    ReadOnlyEdit *HostHostPortionInBinaryEdit = controlNamed<ReadOnlyEdit>(*form, "HostHostPortionInBinaryEdit");
    ReadOnlyEdit *HostNetworkPortionInDecimalEdit = controlNamed<ReadOnlyEdit>(*form,
                                                                               "HostNetworkPortionInDecimalEdit");
    ReadOnlyEdit *HostHostPortionInDecimalEdit = controlNamed<ReadOnlyEdit>(*form, "HostHostPortionInDecimalEdit");
    QLabel *SubnetDetailsTopLabel = controlNamed<QLabel>(*form, "SubnetDetailsTopLabel");
    StringGrid *SubnetStringGrid = controlNamed<StringGrid>(*form, "SubnetStringGrid");
    Panel *Panel3 = controlNamed<Panel>(*form, "Panel3");
    QLabel *Label25 = controlNamed<QLabel>(*form, "Label25");
    SpinEdit *SelectASubnetSpinEdit = controlNamed<SpinEdit>(*form, "SelectASubnetSpinEdit");
    QLabel *Label26 = controlNamed<QLabel>(*form, "Label26");
    PrefixPage *AnyPrefix = nullptr;
    PlannerPage *Planner = nullptr;
    PracticePage *Practice = nullptr;
};

// A later page once built: the one child of its holder, the notebook page at index.
template <typename Page>
Page *builtPage(const Notebook *pages, int index, const char *name)
{
    const QWidget *holder = pages->widget(index);
    return holder ? holder->findChild<Page *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr;
}

// The controls of the window, looked up once per window; the later pages are looked up again
// until they are built.
inline const Controls &ui(const TSubnetForm &form)
{
    static std::unordered_map<const TSubnetForm *, Controls> found;
    auto entry = found.find(&form);
    if (entry == found.end()) {
        entry = found.emplace(&form, Controls(form)).first;
        QObject::connect(&form, &QObject::destroyed, [key = &form] { found.erase(key); });
    }
    Controls &controls = entry->second;
    if (!controls.AnyPrefix)
        controls.AnyPrefix = builtPage<PrefixPage>(controls.TabbedNotebook1, 2, "AnyPrefixPage");
    if (!controls.Planner) {
        // The page "Planner" holds the plan editor and the equal-split view; the tests written for the
        // split view see it shown.
        if (auto *tab = builtPage<PlannerTab>(controls.TabbedNotebook1, 3, "PlannerTab")) {
            tab->showSplitView();
            controls.Planner = tab->splitView();
        }
    }
    if (!controls.Practice)
        controls.Practice = builtPage<PracticePage>(controls.TabbedNotebook1, 4, "PracticePage");
    return controls;
}

inline const Controls &ui(const std::unique_ptr<TSubnetForm> &form)
{
    return ui(*form);
}

// A main window, shown (so FormShow has run Initialize) and active. A window that does not
// become active fails the test that asked for it: keys and focus moves would go nowhere, and the
// checks after them would prove nothing. The wait is long for a loaded machine; an active window
// ends it at once.
inline std::unique_ptr<TSubnetForm> shownWindow()
{
    auto form = std::make_unique<TSubnetForm>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get(), 30000))
        QTest::qFail("main window did not become active", __FILE__, __LINE__);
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
    if (focused == ui(form).TabbedNotebook1->tabStrip())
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
    const Controls &controls = ui(form);
    return address(controls.IPSpinEdit1, controls.IPSpinEdit2, controls.IPSpinEdit3, controls.IPSpinEdit4);
}

inline QString hostAddress(const TSubnetForm &form)
{
    const Controls &controls = ui(form);
    return address(controls.HostSpinEdit1, controls.HostSpinEdit2, controls.HostSpinEdit3, controls.HostSpinEdit4);
}

// Sets the network address and subnet bits as a user would, octet by octet.
inline void setNetwork(TSubnetForm &form, int o1, int o2, int o3, int o4, int subnetBits)
{
    const Controls &controls = ui(form);
    controls.IPSpinEdit1->setValue(o1);
    controls.IPSpinEdit2->setValue(o2);
    controls.IPSpinEdit3->setValue(o3);
    controls.IPSpinEdit4->setValue(o4);
    controls.SubnetBitsSpinEdit->setValue(subnetBits);
}

} // namespace fixture
