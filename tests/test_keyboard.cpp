// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The main window driven from the keyboard alone: the focus order on both pages, forwards and
// backwards, selecting the whole text on entry, the buttons under Enter and Space, the arrow keys on
// the tab strip, and one session that reaches every function without the mouse.

#include "about_box.h"
#include "window_fixture.h"

#include <QPushButton>
#include <QTabBar>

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
