// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "jump_keys.h"

#include "dispatch.h"
#include "help_window.h"
#include "main_window.h"
#include "planner_page.h"
#include "practice_page.h"
#include "prefix_page.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include <functional>

namespace {

void addKey(TSubnetForm &form, const QKeySequence &key, const QString &name, std::function<void()> action)
{
    auto *shortcut = new QShortcut(key, &form);
    shortcut->setObjectName(name);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &form,
                     [&form, action = std::move(action)] { Dispatch::runUserAction(&form, action); });
}

// Shows the page, through the notebook's page change, then puts the focus into the spin edit with
// its whole text selected.
void jump(TSubnetForm &form, int page, SpinEdit *spin)
{
    form.TabbedNotebook1->setPageIndex(page);
    if (form.TabbedNotebook1->pageIndex() != page)
        return;
    spin->lineEdit()->setFocus(Qt::ShortcutFocusReason);
    Dispatch::rethrowPending(); // the focus-loss correction of the control left behind
    spin->lineEdit()->selectAll();
}

// Shows one of the later pages (built as it is first shown), then puts the focus into the control
// that control() names on it, its whole text selected where it has text.
void jumpLater(TSubnetForm &form, int page, const std::function<QWidget *()> &control)
{
    form.TabbedNotebook1->setPageIndex(page);
    if (form.TabbedNotebook1->pageIndex() != page)
        return;
    QWidget *target = control();
    target->setFocus(Qt::ShortcutFocusReason);
    Dispatch::rethrowPending();
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->selectAll();
}

} // namespace

void installJumpKeys(TSubnetForm &form)
{
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_N), QStringLiteral("JumpToNetwork"),
           [&form] { jump(form, 0, form.IPSpinEdit1); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_B), QStringLiteral("JumpToSubnetBits"),
           [&form] { jump(form, 0, form.SubnetBitsSpinEdit); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_H), QStringLiteral("JumpToHost"),
           [&form] { jump(form, 0, form.HostSpinEdit1); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_S), QStringLiteral("JumpToSubnetChoice"),
           [&form] { jump(form, 1, form.SelectASubnetSpinEdit); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_A), QStringLiteral("JumpToAnyPrefix"),
           [&form] { jumpLater(form, 2, [&form] { return form.AnyPrefix->entry(); }); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_P), QStringLiteral("JumpToPlanner"),
           [&form] { jumpLater(form, 3, [&form] { return form.Planner->networkEdit(); }); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_T), QStringLiteral("JumpToPlanTable"),
           [&form] { jumpLater(form, 3, [&form] { return form.Planner->table(); }); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_G), QStringLiteral("JumpToSubnetNumber"),
           [&form] { jumpLater(form, 3, [&form] { return form.Planner->goToEdit(); }); });
    addKey(form, QKeySequence(Qt::ALT | Qt::Key_R), QStringLiteral("JumpToPracticeCode"),
           [&form] { jumpLater(form, 4, [&form] { return form.Practice->codeEntry(); }); });
    // Both keys turn the pages in a ring, as Ctrl+Tab and Ctrl+Shift+Tab on the notebook do.
    const auto turn = [&form](int step) {
        const int count = form.TabbedNotebook1->count();
        form.TabbedNotebook1->setPageIndex((form.TabbedNotebook1->pageIndex() + step + count) % count);
    };
    addKey(form, QKeySequence(Qt::CTRL | Qt::Key_PageUp), QStringLiteral("PreviousPage"), [turn] { turn(-1); });
    addKey(form, QKeySequence(Qt::CTRL | Qt::Key_PageDown), QStringLiteral("NextPage"), [turn] { turn(1); });
    addKey(form, QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("Quit"), [&form] { form.ExitButton->click(); });
    addKey(form, QKeySequence(Qt::Key_F1), QStringLiteral("Help"), [&form] { HelpWindow::showFor(&form); });
}
