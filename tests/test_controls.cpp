// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The controls the window is built from: spin edit, notebook and string grid, each on its own in a
// small window, plus the one window-level case of closing with a spin edit focused.

#include "window_fixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

using namespace fixture;

namespace {

// A window with one spin edit and a plain line edit to move the focus to.
struct SpinWindow
{
    SpinWindow(int minValue, int maxValue, const QString &text = QStringLiteral("0"))
    {
        auto *layout = new QVBoxLayout(&window);
        spin = new SpinEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(spin);
        layout->addWidget(other);
        spin->setMinValue(minValue);
        spin->setMaxValue(maxValue);
        spin->setText(text);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("test window did not become active");
    }

    QWidget window;
    SpinEdit *spin = nullptr;
    QLineEdit *other = nullptr;
};

// A notebook of two pages, each with a spin edit (bounds 0 to 10), and a log of what happens in
// which order.
struct NotebookWindow
{
    NotebookWindow()
    {
        notebook = new Notebook(&window);
        for (int page = 0; page < 2; ++page) {
            auto *content = new QWidget;
            spins[page] = new SpinEdit(content);
            spins[page]->setMaxValue(10);
            notebook->addPage(content, QStringLiteral("Page %1").arg(page));
            QObject::connect(spins[page], &SpinEdit::changed, &window, [this, page] {
                log << QStringLiteral("spin %1 changed to %2").arg(page).arg(spins[page]->text());
            });
        }
        notebook->setDesignPageIndex(1);
        QObject::connect(notebook, &Notebook::pageChanging, &window, [this](int newIndex, bool *allow) {
            log << QStringLiteral("changing %1 -> %2").arg(notebook->pageIndex()).arg(newIndex);
            *allow = allowChange;
        });
        QObject::connect(notebook, &QTabWidget::currentChanged, &window,
                         [this](int index) { log << QStringLiteral("shown %1").arg(index); });
        notebook->resize(300, 200);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("test window did not become active");
    }

    QPoint tabCentre(int index) const { return notebook->tabBar()->tabRect(index).center(); }

    QWidget window;
    Notebook *notebook = nullptr;
    SpinEdit *spins[2] = {};
    QStringList log;
    bool allowChange = true;
};

} // namespace

class ControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }

    void valueRead_data();
    void valueRead();
    void valueWrite_data();
    void valueWrite();
    void writeOfShownTextRaisesNothing();
    void boundsAreStoredOnly();
    void nestedWritesRunAtOnce();
    void focusLossCorrection_data();
    void focusLossCorrection();
    void refusedKeysChangeNothing_data();
    void refusedKeysChangeNothing();
    void typingAndArrowKeys();
    void keyboardEntrySelectsAll();
    void arrowButtons();
    void heldArrowButtonRepeats();

    void notebookIgnoresSameAndOutOfRange();
    void notebookOrderForAssignment();
    void notebookOrderForTabClick();
    void notebookChangeRefused();
    void notebookArrowKeysOnTabStrip();

    void gridCellsOutliveCounts();
    void gridCountsAndFixedRow();
    void gridIsReadOnlyAndSelectable();
    void gridCopiesSelection();

    void closingWindowWithSpinEditFocused();
};

void ControlsTest::valueRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    constexpr int min = 42; // what a text that does not convert reads as
    QTest::newRow("decimal") << "123" << 123;
    QTest::newRow("leading blanks") << "   7" << 7;
    QTest::newRow("plus sign") << "+12" << 12;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("blanks then negative") << "  -5" << -5;
    QTest::newRow("smallest 32-bit") << "-2147483648" << std::numeric_limits<int>::min();
    QTest::newRow("largest 32-bit") << "2147483647" << std::numeric_limits<int>::max();
    QTest::newRow("hex with dollar") << "$FF" << 255;
    QTest::newRow("hex with x") << "x1f" << 31;
    QTest::newRow("hex with X") << "X1F" << 31;
    QTest::newRow("hex with 0x") << "0x10" << 16;
    QTest::newRow("hex with 0X") << "0X10" << 16;
    QTest::newRow("hex of 32 bits wraps to negative") << "$FFFFFFFF" << -1;
    QTest::newRow("empty") << "" << min;
    QTest::newRow("lone minus") << "-" << min;
    QTest::newRow("lone plus") << "+" << min;
    QTest::newRow("decimal separator") << "1.5" << min;
    QTest::newRow("blank after number") << "12 " << min;
    QTest::newRow("blank inside number") << "1 2" << min;
    QTest::newRow("decimal beyond 32 bits") << "99999999999" << min;
    QTest::newRow("one past largest") << "2147483648" << min;
    QTest::newRow("one past smallest") << "-2147483649" << min;
    QTest::newRow("hex beyond 32 bits") << "$100000000" << min;
    QTest::newRow("hex prefix alone") << "$" << min;
    QTest::newRow("0x alone") << "0x" << min;
    QTest::newRow("signed hex") << "-$FF" << min;
    QTest::newRow("letters") << "abc" << min;
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0663") << min;
    QTest::newRow("newline") << "1\n" << min;
}

void ControlsTest::valueRead()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    SpinEdit spin;
    spin.setMinValue(42);
    spin.setMaxValue(50);
    spin.setText(text);
    QCOMPARE(spin.value(), value); // never bounded
}

void ControlsTest::valueWrite_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("shown");
    QTest::newRow("within") << 0 << 255 << 17 << "17";
    QTest::newRow("above") << 0 << 255 << 300 << "255";
    QTest::newRow("below") << 1 << 255 << 0 << "1";
    QTest::newRow("negative") << 0 << 255 << -5 << "0";
    QTest::newRow("min above max, below both") << 1 << 0 << 0 << "1";
    QTest::newRow("min above max, above both") << 1 << 0 << 5 << "0";
    QTest::newRow("equal bounds do not bound") << 1 << 1 << 0 << "0";
    QTest::newRow("equal bounds, negative") << 5 << 5 << -7 << "-7";
    QTest::newRow("smallest 32-bit") << std::numeric_limits<int>::min() << 0 << std::numeric_limits<int>::min()
                                     << "-2147483648";
}

void ControlsTest::valueWrite()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, written);
    QFETCH(QString, shown);
    SpinEdit spin;
    spin.setMinValue(minValue);
    spin.setMaxValue(maxValue);
    spin.setText(QStringLiteral("x"));
    QSignalSpy changed(&spin, &SpinEdit::changed);
    spin.setValue(written);
    QCOMPARE(spin.text(), shown);
    QCOMPARE(changed.count(), 1);
}

void ControlsTest::writeOfShownTextRaisesNothing()
{
    SpinEdit spin;
    spin.setMaxValue(255);
    spin.setValue(255);
    QSignalSpy changed(&spin, &SpinEdit::changed);
    spin.setText(QStringLiteral("255"));
    spin.setValue(255);
    spin.setValue(300); // bounded to the 255 already shown
    QCOMPARE(changed.count(), 0);
    spin.setText(QStringLiteral("0255")); // reads the same, but is another text
    QCOMPARE(changed.count(), 1);
}

void ControlsTest::boundsAreStoredOnly()
{
    SpinEdit spin;
    spin.setMaxValue(255);
    spin.setValue(200);
    QSignalSpy changed(&spin, &SpinEdit::changed);
    spin.setMaxValue(6);
    spin.setMinValue(250);
    QCOMPARE(spin.text(), QStringLiteral("200"));
    QCOMPARE(spin.value(), 200);
    QCOMPARE(changed.count(), 0);
}

void ControlsTest::nestedWritesRunAtOnce()
{
    // A handler that writes its own control runs again inside the write; the outer run goes on
    // afterwards with what the nested run left.
    SpinEdit spin;
    spin.setMaxValue(1000);
    QStringList log;
    int depth = 0;
    QObject::connect(&spin, &SpinEdit::changed, &spin, [&] {
        ++depth;
        log << QStringLiteral("enter %1 at depth %2").arg(spin.text()).arg(depth);
        if (spin.value() > 10)
            spin.setValue(spin.value() / 10);
        log << QStringLiteral("leave %1 at depth %2").arg(spin.text()).arg(depth);
        --depth;
    });
    spin.setValue(500);
    log << QStringLiteral("write returned");
    const QStringList expected = {
        "enter 500 at depth 1", "enter 50 at depth 2", "enter 5 at depth 3", "leave 5 at depth 3",
        "leave 5 at depth 2",   "leave 5 at depth 1",  "write returned",
    };
    QCOMPARE(log, expected);
}

// clang-format off
void ControlsTest::focusLossCorrection_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("notifications");
    QTest::newRow("above bound") << 0 << 6 << "9" << "6" << 1;
    QTest::newRow("below bound") << 1 << 255 << "0" << "1" << 1;
    QTest::newRow("negative") << 0 << 255 << "-3" << "0" << 1;
    QTest::newRow("within bounds") << 0 << 255 << "17" << "17" << 0;
    QTest::newRow("lone minus reads the lower bound") << 0 << 255 << "-" << "-" << 0;
    QTest::newRow("empty reads the lower bound") << 0 << 255 << "" << "" << 0;
    QTest::newRow("min above max") << 1 << 0 << "0" << "1" << 1;
    QTest::newRow("non-number with min above max") << 1 << 0 << "-" << "0" << 1; // reads 1, written 1 bounds to 0
    QTest::newRow("equal bounds keep anything") << 1 << 1 << "-40" << "-40" << 0;
}
// clang-format on

void ControlsTest::focusLossCorrection()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, notifications);
    SpinWindow w(minValue, maxValue, QStringLiteral("x"));
    w.spin->lineEdit()->setFocus(Qt::TabFocusReason);
    paste(w.spin, typed);
    QCOMPARE(w.spin->text(), typed); // a typed value stands while the spin edit has the focus
    QSignalSpy changed(w.spin, &SpinEdit::changed);
    w.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.spin->text(), after);
    QCOMPARE(changed.count(), notifications);
}

void ControlsTest::refusedKeysChangeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << int(Qt::Key_A) << "a";
    QTest::newRow("blank") << int(Qt::Key_Space) << " ";
    QTest::newRow("dollar") << int(Qt::Key_Dollar) << "$";
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r";
    QTest::newRow("non-ASCII letter") << int(Qt::Key_unknown) << QStringLiteral("\u00e9");
}

void ControlsTest::refusedKeysChangeNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    SpinWindow w(0, 255, QStringLiteral("12"));
    w.spin->lineEdit()->setFocus(Qt::OtherFocusReason);
    w.spin->lineEdit()->end(false);
    QSignalSpy changed(w.spin, &SpinEdit::changed);
    QTest::sendKeyEvent(QTest::Click, w.spin->lineEdit(), Qt::Key(key), text, Qt::NoModifier);
    QCOMPARE(w.spin->text(), QStringLiteral("12"));
    QCOMPARE(changed.count(), 0);
}

void ControlsTest::typingAndArrowKeys()
{
    SpinWindow w(0, 255, QStringLiteral("0"));
    QSignalSpy changed(w.spin, &SpinEdit::changed);
    type(w.spin, QStringLiteral("-3+1.5")); // digits, signs and the separator pass as typed
    QCOMPARE(w.spin->text(), QStringLiteral("-3+1.5"));
    QCOMPARE(changed.count(), 6);

    paste(w.spin, QStringLiteral("254"));
    changed.clear();
    QTest::keyClick(w.spin->lineEdit(), Qt::Key_Up);
    QCOMPARE(w.spin->text(), QStringLiteral("255"));
    QTest::keyClick(w.spin->lineEdit(), Qt::Key_Up); // bounded to the 255 shown: nothing
    QCOMPARE(w.spin->text(), QStringLiteral("255"));
    QCOMPARE(changed.count(), 1);

    paste(w.spin, QStringLiteral("-"));
    QTest::keyClick(w.spin->lineEdit(), Qt::Key_Down); // reads the lower bound 0, writes -1 bounded
    QCOMPARE(w.spin->text(), QStringLiteral("0"));

    // Steps saturate at the ends of the 32-bit range instead of wrapping.
    w.spin->setMinValue(5);
    w.spin->setMaxValue(5);
    paste(w.spin, QStringLiteral("2147483647"));
    QTest::keyClick(w.spin->lineEdit(), Qt::Key_Up);
    QCOMPARE(w.spin->text(), QStringLiteral("2147483647"));
}

void ControlsTest::keyboardEntrySelectsAll()
{
    SpinWindow w(0, 255, QStringLiteral("123"));
    w.other->setFocus();
    QTest::keyClick(w.other, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), w.spin->lineEdit());
    QCOMPARE(w.spin->lineEdit()->selectedText(), QStringLiteral("123"));
    QTest::keyClicks(w.spin->lineEdit(), QStringLiteral("7"));
    QCOMPARE(w.spin->text(), QStringLiteral("7"));
}

void ControlsTest::arrowButtons()
{
    SpinWindow w(0, 255, QStringLiteral("9"));
    w.other->setFocus();
    QSignalSpy changed(w.spin, &SpinEdit::changed);
    QTest::mouseClick(w.spin->upButton(), Qt::LeftButton);
    QCOMPARE(w.spin->text(), QStringLiteral("10"));
    QCOMPARE(QApplication::focusWidget(), w.spin->lineEdit()); // pressing an arrow gives the focus
    QTest::mouseClick(w.spin->downButton(), Qt::LeftButton);
    QTest::mouseClick(w.spin->downButton(), Qt::LeftButton);
    QCOMPARE(w.spin->text(), QStringLiteral("8"));
    QCOMPARE(changed.count(), 3);

    // Released away from the button: no step.
    QTest::mousePress(w.spin->upButton(), Qt::LeftButton);
    QTest::mouseRelease(w.spin->upButton(), Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(w.spin->text(), QStringLiteral("8"));
}

void ControlsTest::heldArrowButtonRepeats()
{
    SpinWindow w(0, 255, QStringLiteral("0"));
    // When each step came, in ms after the press. Timers never fire late by design but may be late
    // on a busy machine, so only the earliest times are checked (with Qt's 5 % coarse-timer slack).
    QList<qint64> steps;
    QElapsedTimer clock;
    QObject::connect(w.spin, &SpinEdit::changed, w.spin, [&] { steps << clock.elapsed(); });
    clock.start();
    QTest::mousePress(w.spin->upButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(steps.size() >= 3, 5000);
    QTest::mouseRelease(w.spin->upButton(), Qt::LeftButton);
    QVERIFY2(steps[0] >= 380, qPrintable(QString::number(steps[0]))); // first repeat after 400 ms
    QVERIFY2(steps[1] - steps[0] >= 90, qPrintable(QString::number(steps[1] - steps[0]))); // then every 100 ms
    QCOMPARE(w.spin->text().toInt(), steps.size());
}

void ControlsTest::notebookIgnoresSameAndOutOfRange()
{
    NotebookWindow w;
    QVERIFY(w.log.isEmpty()); // building raised nothing
    QCOMPARE(w.notebook->pageIndex(), 1);
    QVERIFY(!w.notebook->widget(0)->isEnabled());
    for (int index : {1, -1, 2, 99})
        w.notebook->setPageIndex(index);
    QVERIFY(w.log.isEmpty());
    QCOMPARE(w.notebook->pageIndex(), 1);
}

void ControlsTest::notebookOrderForAssignment()
{
    // The handler runs first, while the old page is current; then the focus leaves the page (and
    // the spin edit corrects itself); then the new page shows.
    NotebookWindow w;
    w.spins[1]->lineEdit()->setFocus();
    paste(w.spins[1], QStringLiteral("99"));
    w.log.clear();
    w.notebook->setPageIndex(0);
    QCOMPARE(w.log, (QStringList{"changing 1 -> 0", "spin 1 changed to 10", "shown 0"}));
    QCOMPARE(QApplication::focusWidget(), w.notebook->tabBar());
    QVERIFY(w.notebook->widget(0)->isEnabled());
    QVERIFY(!w.notebook->widget(1)->isEnabled());
}

void ControlsTest::notebookOrderForTabClick()
{
    // A click moves the focus to the tab strip as the button goes down, before the handler.
    NotebookWindow w;
    w.spins[1]->lineEdit()->setFocus();
    paste(w.spins[1], QStringLiteral("99"));
    w.log.clear();
    QTest::mouseClick(w.notebook->tabBar(), Qt::LeftButton, {}, w.tabCentre(0));
    QCOMPARE(w.log, (QStringList{"spin 1 changed to 10", "changing 1 -> 0", "shown 0"}));
    QCOMPARE(w.notebook->pageIndex(), 0);

    w.log.clear();
    QTest::mouseClick(w.notebook->tabBar(), Qt::LeftButton, {}, w.tabCentre(0)); // the current tab
    QVERIFY(w.log.isEmpty());
}

void ControlsTest::notebookChangeRefused()
{
    NotebookWindow w;
    w.allowChange = false;
    w.notebook->setPageIndex(0);
    QTest::mouseClick(w.notebook->tabBar(), Qt::LeftButton, {}, w.tabCentre(0));
    QCOMPARE(w.log, (QStringList{"changing 1 -> 0", "changing 1 -> 0"}));
    QCOMPARE(w.notebook->pageIndex(), 1);
    QCOMPARE(w.notebook->tabBar()->currentIndex(), 1);
}

void ControlsTest::notebookArrowKeysOnTabStrip()
{
    NotebookWindow w;
    w.notebook->tabBar()->setFocus();
    QTest::keyClick(w.notebook->tabBar(), Qt::Key_Left);
    QTest::keyClick(w.notebook->tabBar(), Qt::Key_Left); // already the first page
    QTest::keyClick(w.notebook->tabBar(), Qt::Key_Right);
    QCOMPARE(w.log, (QStringList{"changing 1 -> 0", "shown 0", "changing 0 -> 1", "shown 1"}));
}

void ControlsTest::gridCellsOutliveCounts()
{
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(10);
    grid.setCell(3, 7, QStringLiteral("kept"));
    grid.setRowCount(2);
    grid.setColCount(2);
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(grid.cell(3, 7), QStringLiteral("kept")); // stored, unseen
    grid.setRowCount(8);
    grid.setColCount(4);
    QCOMPARE(grid.model()->index(7, 3).data().toString(), QStringLiteral("kept"));
    QCOMPARE(grid.cell(0, 5), QString()); // never written
}

void ControlsTest::gridCountsAndFixedRow()
{
    StringGrid grid;
    QCOMPARE(grid.colCount(), 5);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.fixedRows(), 1);
    QCOMPARE(grid.colWidth(2), 64);
    QVERIFY(grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid()); // the header row

    grid.setColCount(-3);
    QCOMPARE(grid.colCount(), 1);
    grid.setRowCount(0);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.fixedRows(), 0); // row 0 turned ordinary...
    grid.setRowCount(257);
    QCOMPARE(grid.fixedRows(), 0); // ...and stays so
    QVERIFY(!grid.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsSelectable);
}

void ControlsTest::gridIsReadOnlyAndSelectable()
{
    StringGrid grid;
    grid.setCell(1, 2, QStringLiteral("text"));
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex cell = grid.model()->index(2, 1);
    QVERIFY(!(grid.model()->flags(cell) & Qt::ItemIsEditable));
    QVERIFY(!(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsSelectable)); // header
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    QTest::keyClicks(&grid, QStringLiteral("changed"));
    QCOMPARE(grid.cell(1, 2), QStringLiteral("text"));

    // Dragging selects a range.
    const QPoint from = grid.visualRect(grid.model()->index(1, 0)).center();
    const QPoint to = grid.visualRect(grid.model()->index(3, 2)).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, grid.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 9);
}

void ControlsTest::gridCopiesSelection()
{
    StringGrid grid;
    grid.setColCount(3);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col)
            grid.setCell(col, row, QStringLiteral("%1%2").arg(QChar(u'a' + col)).arg(row));
    }
    grid.setCell(1, 2, QString());
    grid.selectionModel()->select(QItemSelection(grid.model()->index(1, 0), grid.model()->index(2, 1)),
                                  QItemSelectionModel::Select);
    QApplication::clipboard()->clear();
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a1\tb1\na2\t"));
}

void ControlsTest::closingWindowWithSpinEditFocused()
{
    // Destroying the window delivers a last focus-out to the spin edit; its correction must not
    // reach handlers of a window that is half gone (the sanitizer build checks this).
    auto form = shownWindow();
    form->IPSpinEdit1->lineEdit()->setFocus();
    paste(form->IPSpinEdit1, QStringLiteral("0"));
    form->close();
    form.reset();
}

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
