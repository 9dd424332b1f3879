// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "jump_keys.h"

#include "dispatch.h"
#include "help_window.h"
#include "notebook.h"
#include "planner_page.h"
#include "practice_page.h"
#include "prefix_page.h"
#include "spin_edit.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <functional>

namespace {

void addKey(QWidget &window, const QKeySequence &key, const QString &name, std::function<void()> action)
{
    auto *shortcut = new QShortcut(key, &window);
    shortcut->setObjectName(name);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &window,
                     [&window, action = std::move(action)] { Dispatch::runUserAction(&window, action); });
}

// Shows the page, through the notebook's page change, then puts the focus into the spin edit with
// its whole text selected.
void jump(Notebook *pages, int page, SpinEdit *spin)
{
    pages->setPageIndex(page);
    if (pages->pageIndex() != page)
        return;
    spin->lineEdit()->setFocus(Qt::ShortcutFocusReason);
    Dispatch::rethrowPending(); // the focus-loss correction of the control left behind
    spin->lineEdit()->selectAll();
}

// Shows one of the later pages (built as it is first shown), then puts the focus into the control
// that control() names on it, its whole text selected where it has text.
void jumpLater(Notebook *pages, int page, const std::function<QWidget *()> &control)
{
    pages->setPageIndex(page);
    if (pages->pageIndex() != page)
        return;
    QWidget *target = control();
    target->setFocus(Qt::ShortcutFocusReason);
    Dispatch::rethrowPending();
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->selectAll();
}

} // namespace

void installJumpKeys(QWidget &window, const JumpTargets &targets)
{
    Notebook *pages = targets.pages;
    const auto key = [&window](QKeyCombination combination, const char *name, std::function<void()> action) {
        addKey(window, QKeySequence(combination), QString::fromLatin1(name), std::move(action));
    };
    key(Qt::ALT | Qt::Key_N, "JumpToNetwork", [pages, spin = targets.networkOctet1] { jump(pages, 0, spin); });
    key(Qt::ALT | Qt::Key_B, "JumpToSubnetBits", [pages, spin = targets.subnetBits] { jump(pages, 0, spin); });
    key(Qt::ALT | Qt::Key_H, "JumpToHost", [pages, spin = targets.hostOctet1] { jump(pages, 0, spin); });
    key(Qt::ALT | Qt::Key_S, "JumpToSubnetChoice", [pages, spin = targets.subnetChoice] { jump(pages, 1, spin); });
    key(Qt::ALT | Qt::Key_A, "JumpToAnyPrefix",
        [pages, page = targets.anyPrefix] { jumpLater(pages, 2, [&page] { return page()->entry(); }); });
    key(Qt::ALT | Qt::Key_P, "JumpToPlanner",
        [pages, page = targets.planner] { jumpLater(pages, 3, [&page] { return page()->networkEdit(); }); });
    key(Qt::ALT | Qt::Key_T, "JumpToPlanTable",
        [pages, page = targets.planner] { jumpLater(pages, 3, [&page] { return page()->table(); }); });
    key(Qt::ALT | Qt::Key_G, "JumpToSubnetNumber",
        [pages, page = targets.planner] { jumpLater(pages, 3, [&page] { return page()->goToEdit(); }); });
    key(Qt::ALT | Qt::Key_R, "JumpToPracticeCode",
        [pages, page = targets.practice] { jumpLater(pages, 4, [&page] { return page()->codeEntry(); }); });
    // Ctrl+PageDown and Ctrl+Tab turn the pages forward in a ring, Ctrl+PageUp and Ctrl+Shift+Tab
    // back, wherever the focus is in the window (the notebook answers the Tab keys itself only while
    // it holds the focus).
    const auto turn = [pages](int step) {
        const int count = pages->count();
        pages->setPageIndex((pages->pageIndex() + step + count) % count);
    };
    key(Qt::CTRL | Qt::Key_PageUp, "PreviousPage", [turn] { turn(-1); });
    key(Qt::CTRL | Qt::Key_PageDown, "NextPage", [turn] { turn(1); });
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, "PreviousPageByTab", [turn] { turn(-1); });
    key(Qt::CTRL | Qt::Key_Tab, "NextPageByTab", [turn] { turn(1); });
    key(Qt::CTRL | Qt::Key_Q, "Quit", [button = targets.exit] { button->click(); });
    key(Qt::Key_F1, "Help",
        [&window, pages] { HelpWindow::showFor(&window, HelpWindow::chapterOfPage(pages->pageIndex())); });
}
