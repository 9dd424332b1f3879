// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "jump_keys.h"

#include "dispatch.h"
#include "help_window.h"
#include "main_window.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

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
    // With two pages both keys go to the other one, as Ctrl+Tab on the notebook does.
    const auto turn = [&form](int step) {
        const int count = form.TabbedNotebook1->count();
        form.TabbedNotebook1->setPageIndex((form.TabbedNotebook1->pageIndex() + step + count) % count);
    };
    addKey(form, QKeySequence(Qt::CTRL | Qt::Key_PageUp), QStringLiteral("PreviousPage"), [turn] { turn(-1); });
    addKey(form, QKeySequence(Qt::CTRL | Qt::Key_PageDown), QStringLiteral("NextPage"), [turn] { turn(1); });
    addKey(form, QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("Quit"), [&form] { form.ExitButton->click(); });
    addKey(form, QKeySequence(Qt::Key_F1), QStringLiteral("Help"), [&form] { HelpWindow::showFor(&form); });
}
