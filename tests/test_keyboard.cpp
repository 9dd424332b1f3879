// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The main window driven from the keyboard alone: the focus order on both pages, forwards and
// backwards, selecting the whole text on entry, the buttons under Enter and Space, the arrow keys on
// the tab strip, the window's own keys (jump keys, the page keys, Ctrl+Q, F1) pressed from every
// place the focus can be and in every window that can be active, and one session that reaches every
// function without the mouse.

#include "about_box.h"
#include "help_window.h"
#include "planner_page.h"
#include "practice_page.h"
#include "prefix_page.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <memory>

using namespace fixture;

namespace {

// The focused entry box, if the focus is in an edit or a spin edit.
const QLineEdit *focusedEntry()
{
    return qobject_cast<const QLineEdit *>(QApplication::focusWidget());
}

const QStringList MainPageOrder = {
    "ExitButton",
    "AboutButton",
    "TabbedNotebook1",
    "NetworkClassEdit",
    "NetworkIPInBinaryEdit",
    "SubnetBitsAvailableEdit",
    "SubnetBitsSpinEdit",
    "SubnetMaskEdit",
    "SubnetMaskInBinaryEdit",
    "NumberOfHostsPerSubnetEdit",
    "NumberOfSubnetsEdit",
    "UseableSubnetsEdit",
    "UseableHostsEdit",
    "IPSpinEdit1",
    "IPSpinEdit2",
    "IPSpinEdit3",
    "IPSpinEdit4",
    "HostSpinEdit1",
    "HostSpinEdit2",
    "HostSpinEdit3",
    "HostSpinEdit4",
    "HostIPinBinaryEdit",
    "HostNetworkPortionInBinaryEdit",
    "HostHostPortionInBinaryEdit",
    "HostNetworkPortionInDecimalEdit",
    "HostHostPortionInDecimalEdit",
};

const QStringList DetailsPageOrder = {
    "ExitButton", "AboutButton", "TabbedNotebook1", "SubnetStringGrid", "SelectASubnetSpinEdit",
};

constexpr int PageCount = 5; // Main, Subnet Details, Any Prefix, Planner, Practice

// Where the focus is when a key is pressed: a box on each page, the tab strip, the two buttons
// outside the notebook, and the two other windows that can be active.
struct Place
{
    const char *name;
    int page; // the page shown
};
const Place Places[] = {
    {"HostSpinEdit3", 0},      {"SelectASubnetSpinEdit", 1}, {"PrefixEntry", 2},
    {"PlannerNetworkEdit", 3}, {"PracticeAnswer", 4},        {"TabbedNotebook1", 1},
    {"ExitButton", 2},         {"AboutButton", 0},           {"help window", 3},
    {"About box", 1},
};

bool insideNotebook(const QString &place)
{
    return place != u"TabbedNotebook1" && place != u"ExitButton" && place != u"AboutButton";
}

QWidget *placeWidget(TSubnetForm &form, const QString &place)
{
    if (place == u"HostSpinEdit3")
        return ui(form).HostSpinEdit3->lineEdit();
    if (place == u"SelectASubnetSpinEdit")
        return ui(form).SelectASubnetSpinEdit->lineEdit();
    if (place == u"PrefixEntry")
        return ui(form).AnyPrefix->entry();
    if (place == u"PlannerNetworkEdit")
        return ui(form).Planner->networkEdit();
    if (place == u"PracticeAnswer")
        return ui(form).Practice->answerBox(0);
    if (place == u"TabbedNotebook1")
        return ui(form).TabbedNotebook1->tabStrip();
    if (place == u"ExitButton")
        return ui(form).ExitButton;
    return ui(form).AboutButton;
}

// What the main window shows: its page, where its focus is, and every text of the classful pages.
QStringList mainWindowState(const TSubnetForm &form)
{
    QStringList state{QStringLiteral("page %1").arg(ui(form).TabbedNotebook1->pageIndex()),
                      QStringLiteral("focus ") + focusedControl(form)};
    for (const SpinEdit *spin : form.findChildren<SpinEdit *>())
        state << spin->objectName() + u'=' + spin->text();
    for (int row = 0; row < ui(form).SubnetStringGrid->rowCount(); ++row)
        state << ui(form).SubnetStringGrid->cell(1, row);
    return state;
}

void press(QKeyCombination key)
{
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void focusOrder_data();
    void focusOrder();
    void aboutButtonKeys_data();
    void aboutButtonKeys();
    void arrowKeysOnTabStrip();
    void windowKeys_data();
    void windowKeys();
    void everyFunctionWithoutMouse();
};

void KeyboardTest::focusOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("order");

    QStringList reversed(MainPageOrder.crbegin(), MainPageOrder.crend());
    reversed.prepend(reversed.takeLast()); // from ExitButton back to the last control of the page
    QStringList detailsReversed(DetailsPageOrder.crbegin(), DetailsPageOrder.crend());
    detailsReversed.prepend(detailsReversed.takeLast());

    QTest::newRow("Main, Tab") << 0 << false << MainPageOrder;
    QTest::newRow("Main, Shift+Tab") << 0 << true << reversed;
    QTest::newRow("Subnet Details, Tab") << 1 << false << DetailsPageOrder;
    QTest::newRow("Subnet Details, Shift+Tab") << 1 << true << detailsReversed;
}

void KeyboardTest::focusOrder()
{
    QFETCH(int, page);
    QFETCH(bool, backwards);
    QFETCH(QStringList, order);

    auto form = shownWindow();
    ui(form).TabbedNotebook1->setPageIndex(page);
    ui(form).ExitButton->setFocus(Qt::OtherFocusReason);

    // Round the whole order and once more to ExitButton; each edit or spin edit entered by the key
    // has its whole text selected.
    QStringList visited{focusedControl(*form)};
    QStringList notSelected;
    for (qsizetype step = 0; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        visited << focusedControl(*form);
        if (const QLineEdit *entry = focusedEntry()) {
            if (entry->text().isEmpty() || entry->selectedText() != entry->text())
                notSelected << visited.last();
        }
    }
    QCOMPARE(visited, order + QStringList{QStringLiteral("ExitButton")});
    QCOMPARE(notSelected, QStringList());
}

void KeyboardTest::aboutButtonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void KeyboardTest::aboutButtonKeys()
{
    QFETCH(int, key);
    auto form = shownWindow();
    TAboutBox about(form.get());
    form->setAboutBox(&about);
    ui(form).AboutButton->setFocus(Qt::TabFocusReason);

    bool opened = false;
    whenModalShown<TAboutBox>([&](TAboutBox *) { opened = true; });
    QTest::keyClick(ui(form).AboutButton, Qt::Key(key));
    QVERIFY(opened);
    QVERIFY(form->isVisible());
}

void KeyboardTest::arrowKeysOnTabStrip()
{
    // On the tab strip Right and Left change the page, with the page-change handler, and the strip
    // keeps the focus; past either end nothing happens.
    auto form = shownWindow();
    QWidget *strip = ui(form).TabbedNotebook1->tabStrip();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    ui(form).SelectASubnetSpinEdit->setValue(1);
    ui(form).ExitButton->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(ui(form).ExitButton, Qt::Key_Tab);
    QTest::keyClick(ui(form).AboutButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), strip);

    QTest::keyClick(strip, Qt::Key_Left);
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), 0);
    HandlerTrace trace;
    QTest::keyClick(strip, Qt::Key_Right);
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), 1);
    QCOMPARE(trace.names, QStringList{QStringLiteral("TabbedNotebook1Change")});
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1), QStringLiteral("199.000.000.000")); // subnet 1 listed
    // The last page is the fifth ("Practice").
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right);
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), 4);
    QTest::keyClick(strip, Qt::Key_Right);
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), 4);
    for (int page = 3; page >= 0; --page) {
        QTest::keyClick(strip, Qt::Key_Left);
        QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), page);
    }
    QCOMPARE(QApplication::focusWidget(), strip);
}

void KeyboardTest::windowKeys_data()
{
    // Every window key from every place. In the main window a jump key shows its page (leaving
    // "Main" for "Subnet Details" builds the listing, as a click on the tab does) and lands in its
    // box with the whole text selected; the page keys turn the pages in a ring, and the focus, when
    // it was inside the pages, waits on the tab strip; Ctrl+Q ends the program; F1 opens the guide
    // beside the window. The keys belong to the main window: in the guide's window and in the
    // About box they change nothing.
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("from");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("page"); // the page then shown
    QTest::addColumn<QString>("focus"); // the main window's focus then, "closed", or "unchanged"

    struct Jump
    {
        const char *name;
        QKeyCombination key;
        int page;
        const char *lands;
    };
    const Jump jumps[] = {
        {"Alt+N", Qt::ALT | Qt::Key_N, 0, "IPSpinEdit1"},
        {"Alt+B", Qt::ALT | Qt::Key_B, 0, "SubnetBitsSpinEdit"},
        {"Alt+H", Qt::ALT | Qt::Key_H, 0, "HostSpinEdit1"},
        {"Alt+S", Qt::ALT | Qt::Key_S, 1, "SelectASubnetSpinEdit"},
        {"Alt+A", Qt::ALT | Qt::Key_A, 2, "PrefixEntry"},
        {"Alt+P", Qt::ALT | Qt::Key_P, 3, "PlannerNetworkEdit"},
        {"Alt+T", Qt::ALT | Qt::Key_T, 3, "PlannerTable"},
        {"Alt+G", Qt::ALT | Qt::Key_G, 3, "PlannerGoToEdit"},
        {"Alt+R", Qt::ALT | Qt::Key_R, 4, "PracticeCodeEntry"},
    };
    struct Turn
    {
        const char *name;
        QKeyCombination key;
        int step;
    };
    const Turn turns[] = {
        {"Ctrl+PageDown", Qt::CTRL | Qt::Key_PageDown, 1},
        {"Ctrl+PageUp", Qt::CTRL | Qt::Key_PageUp, -1},
        {"Ctrl+Tab", Qt::CTRL | Qt::Key_Tab, 1},
        {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
    };
    for (const Place &at : Places) {
        const QString place = QString::fromLatin1(at.name);
        const bool inMain = place != u"help window" && place != u"About box";
        const auto row = [&](const char *key) { return &(QTest::addRow("%s: %s", at.name, key) << place << at.page); };
        for (const Jump &jump : jumps) {
            *row(jump.name) << jump.key << (inMain ? jump.page : at.page)
                            << (inMain ? QString::fromLatin1(jump.lands) : QStringLiteral("unchanged"));
        }
        for (const Turn &turn : turns) {
            const int page = inMain ? (at.page + turn.step + PageCount) % PageCount : at.page;
            const QString focus = !inMain ? QStringLiteral("unchanged")
                : insideNotebook(place)   ? QStringLiteral("TabbedNotebook1")
                                          : place;
            *row(turn.name) << turn.key << page << focus;
        }
        *row("Ctrl+Q") << (Qt::CTRL | Qt::Key_Q) << at.page
                       << (inMain ? QStringLiteral("closed") : QStringLiteral("unchanged"));
        *row("F1") << QKeyCombination(Qt::Key_F1) << at.page << QStringLiteral("unchanged");
        *row("Alt+X, no jump key") << (Qt::ALT | Qt::Key_X) << at.page << QStringLiteral("unchanged");
    }
}

void KeyboardTest::windowKeys()
{
    QFETCH(QString, place);
    QFETCH(int, from);
    QFETCH(QKeyCombination, key);
    QFETCH(int, page);
    QFETCH(QString, focus);
    auto form = shownWindow();
    TAboutBox about(form.get());
    form->setAboutBox(&about);
    setNetwork(*form, 199, 0, 0, 0, 2);
    ui(form).SelectASubnetSpinEdit->setValue(2);
    ui(form).TabbedNotebook1->setPageIndex(from);
    ui(form).SubnetStringGrid->setCell(1, 1, QStringLiteral("stale"));
    const bool inMain = place != u"help window" && place != u"About box";
    if (inMain) {
        QWidget *start = placeWidget(*form, place);
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);
        // The cursor at the end, nothing selected: a jump key into this very box selects it again.
        if (auto *entry = qobject_cast<QLineEdit *>(start))
            entry->end(false);
    } else {
        ui(form).IPSpinEdit2->lineEdit()->setFocus(Qt::TabFocusReason);
    }
    const QStringList before = mainWindowState(*form);
    const auto *startEntry = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
    const QString startText = startEntry ? startEntry->text() : QString();

    if (place == u"help window") {
        HelpWindow *help = HelpWindow::showFor(form.get());
        QTRY_COMPARE(QApplication::activeWindow(), help);
        press(key);
        QVERIFY(help->isVisible());
        QCOMPARE(QApplication::activeWindow(), help);
        help->close();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    } else if (place == u"About box") {
        bool boxActive = false;
        bool stillOpen = false;
        QString focusInBox;
        whenModalShown<TAboutBox>([&](TAboutBox *box) {
            boxActive = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; });
            press(key);
            stillOpen = box->isVisible();
            focusInBox = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        });
        ui(form).AboutButton->click();
        QVERIFY(boxActive);
        QVERIFY(stillOpen);
        QCOMPARE(focusInBox, about.OKButton->objectName());
        QVERIFY(form->isVisible());
        QVERIFY(!form->findChild<HelpWindow *>()); // F1 opened no guide
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    } else {
        press(key);
    }

    if (focus == u"closed") {
        QVERIFY(!form->isVisible());
        return;
    }
    QVERIFY(form->isVisible());
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), page);
    for (int index = 0; index < PageCount; ++index)
        QCOMPARE(ui(form).TabbedNotebook1->widget(index)->isVisible(), index == page);
    if (focus == u"unchanged") {
        if (key == QKeyCombination(Qt::Key_F1) && inMain) {
            auto *help = form->findChild<HelpWindow *>();
            QVERIFY(help && help->isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), help);
            help->close();
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        QCOMPARE(mainWindowState(*form), before);
        return;
    }
    QCOMPARE(focusedControl(*form), focus);
    // A box reached by a jump key has its whole text selected, and the key typed nothing into the
    // box it was pressed in.
    if (const auto *entry = qobject_cast<const QLineEdit *>(QApplication::focusWidget());
        entry && !entry->text().isEmpty())
        QCOMPARE(entry->selectedText(), entry->text());
    if (startEntry && startEntry != QApplication::focusWidget())
        QCOMPARE(startEntry->text(), startText);
    // Leaving "Main", for whatever page, lists the chosen subnet afresh; any other change of page
    // leaves the grid alone.
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1),
             from == 0 && page != 0 ? QStringLiteral("199.000.000.064") : QStringLiteral("stale"));
}

void KeyboardTest::everyFunctionWithoutMouse()
{
    auto form = shownWindow();
    TAboutBox about(form.get());
    form->setAboutBox(&about);
    QCOMPARE(focusedControl(*form), QStringLiteral("ExitButton"));

    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    auto tabTo = [&](const QString &name) {
        for (int i = 0; i < 40 && focusedControl(*form) != name; ++i)
            press(Qt::Key_Tab);
        return focusedControl(*form) == name;
    };

    // Network 10.0.0.0: Tab selects the whole octet, so typing replaces it.
    QVERIFY(tabTo(QStringLiteral("IPSpinEdit1")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("A"));

    // Two subnet bits, stepped with the arrow keys.
    QVERIFY(tabTo(QStringLiteral("SubnetBitsSpinEdit")));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    QCOMPARE(ui(form).SubnetMaskEdit->text(), QStringLiteral("255.192.000.000"));

    // The host address, typed octet after octet.
    QVERIFY(tabTo(QStringLiteral("HostSpinEdit4")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QCOMPARE(hostAddress(*form), QStringLiteral("10.0.0.7"));

    // The listing of subnet 2 on the other page.
    QVERIFY(tabTo(QStringLiteral("TabbedNotebook1")));
    press(Qt::Key_Right);
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), 1);
    QVERIFY(tabTo(QStringLiteral("SelectASubnetSpinEdit")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1), QStringLiteral("010.064.000.000"));

    // The grid takes the focus and its cells can be copied.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(*form), QStringLiteral("SubnetStringGrid"));

    // The About box opens from its button and closes with Enter.
    QVERIFY(tabTo(QStringLiteral("AboutButton")));
    bool opened = false;
    bool closedByEnter = false;
    QWidget *focusInBox = nullptr;
    whenModalShown<TAboutBox>([&](TAboutBox *box) {
        opened = true;
        // The box takes the focus once the desktop has made it the active window.
        if (QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }))
            focusInBox = QApplication::focusWidget();
        QTest::keyClick(focusInBox, Qt::Key_Return);
        closedByEnter = !box->isVisible();
    });
    press(Qt::Key_Space);
    QVERIFY(opened);
    QCOMPARE(focusInBox, about.OKButton);
    QVERIFY(closedByEnter);
    // The desktop gives the activation back to the main window (offscreen, the test does), and
    // the focus returns to the About button.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(focusedControl(*form), QStringLiteral("AboutButton"));

    // And Exit ends it all.
    QVERIFY(tabTo(QStringLiteral("ExitButton")));
    press(Qt::Key_Space);
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
