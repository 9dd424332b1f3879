// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The controls the window is built from: spin edit, notebook and string grid, each on its own in a
// small window, plus the one window-level case of closing with a spin edit focused.

#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <limits>
#include <stdexcept>
#include <type_traits>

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
        if (!QTest::qWaitForWindowActive(&window, 30000))
            QTest::qFail("test window did not become active", __FILE__, __LINE__);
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
        window.setObjectName(QStringLiteral("NotebookWindow"));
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
        QObject::connect(notebook, &Notebook::pageChanged, &window,
                         [this](int index) { log << QStringLiteral("shown %1").arg(index); });
        notebook->resize(300, 200);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, 30000))
            QTest::qFail("test window did not become active", __FILE__, __LINE__);
    }

    QPoint tabCentre(int index) const { return notebook->tabRect(index).center(); }
    QTabBar *strip() const { return qobject_cast<QTabBar *>(notebook->tabStrip()); }

    QWidget window;
    Notebook *notebook = nullptr;
    SpinEdit *spins[2] = {};
    QStringList log;
    bool allowChange = true;
};

// The notebook is built from a tab strip and pages it keeps to itself: none of the tab classes'
// members that switch pages can be reached through it.
static_assert(!std::is_base_of_v<QTabWidget, Notebook> && !std::is_base_of_v<QTabBar, Notebook>);

// Sends a spin edit's entry box a focus-out of the kind that corrects it, from its own destructor.
// Owned by the window's first child, it runs after the window's own destructor, while the controls
// on the pages are still alive.
class LateFocusOut : public QObject
{
public:
    LateFocusOut(QObject *owner, QWidget *target, bool &delivered)
        : QObject(owner)
        , m_target(target)
        , m_delivered(delivered)
    {
    }
    ~LateFocusOut() override
    {
        if (!m_target)
            return;
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(m_target, &focusOut);
        m_delivered = true;
    }
    LateFocusOut(const LateFocusOut &) = delete;
    LateFocusOut &operator=(const LateFocusOut &) = delete;

private:
    QPointer<QWidget> m_target;
    bool &m_delivered;
};

// Sends what an input method sends: a commit, a preedit, or both.
void inputMethod(QWidget *target, const QString &commit, const QString &preedit = {})
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(target, &event);
}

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
    void notebookEveryChannel_data();
    void notebookEveryChannel();
    void notebookErrorStopsTheChange_data();
    void notebookErrorStopsTheChange();

    void inputMethodCommitsAreTyped_data();
    void inputMethodCommitsAreTyped();
    void untidyTextsReachTheHandlers_data();
    void untidyTextsReachTheHandlers();

    void gridCellsOutliveCounts();
    void gridCountsAndFixedRow();
    void gridIsReadOnlyAndSelectable();

    void closingWindowWithSpinEditFocused_data();
    void closingWindowWithSpinEditFocused();
    void nestedErrorEndsEveryHandlerAround();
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
    QTest::newRow("min above max, between them: lower bound first") << 10 << 0 << 5 << "10";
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
    QSignalSpy beeped(w.spin, &SpinEdit::refused);
    QTest::sendKeyEvent(QTest::Click, w.spin->lineEdit(), Qt::Key(key), text, Qt::NoModifier);
    QCOMPARE(w.spin->text(), QStringLiteral("12"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(beeped.count(), 1);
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
    QCOMPARE(QApplication::focusWidget(), w.notebook->tabStrip());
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
    QTest::mouseClick(w.notebook->tabStrip(), Qt::LeftButton, {}, w.tabCentre(0));
    QCOMPARE(w.log, (QStringList{"spin 1 changed to 10", "changing 1 -> 0", "shown 0"}));
    QCOMPARE(w.notebook->pageIndex(), 0);

    w.log.clear();
    QTest::mouseClick(w.notebook->tabStrip(), Qt::LeftButton, {}, w.tabCentre(0)); // the current tab
    QVERIFY(w.log.isEmpty());
}

void ControlsTest::notebookChangeRefused()
{
    NotebookWindow w;
    w.allowChange = false;
    w.notebook->setPageIndex(0);
    QTest::mouseClick(w.notebook->tabStrip(), Qt::LeftButton, {}, w.tabCentre(0));
    QCOMPARE(w.log, (QStringList{"changing 1 -> 0", "changing 1 -> 0"}));
    QCOMPARE(w.notebook->pageIndex(), 1);
    QCOMPARE(w.strip()->currentIndex(), 1);
}

void ControlsTest::notebookArrowKeysOnTabStrip()
{
    NotebookWindow w;
    w.notebook->tabStrip()->setFocus();
    QTest::keyClick(w.notebook->tabStrip(), Qt::Key_Left);
    QTest::keyClick(w.notebook->tabStrip(), Qt::Key_Left); // already the first page
    QTest::keyClick(w.notebook->tabStrip(), Qt::Key_Right);
    QCOMPARE(w.log, (QStringList{"changing 1 -> 0", "shown 0", "changing 0 -> 1", "shown 1"}));
}

void ControlsTest::notebookEveryChannel_data()
{
    // From page 1 to page 0. Where the focus starts inside page 1, its spin edit holds 99 above its
    // bound 10, so the focus-loss correction shows where the focus left in the sequence.
    QTest::addColumn<QString>("channel");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QStringList>("log");
    const QString changing = QStringLiteral("changing 1 -> 0");
    const QString corrected = QStringLiteral("spin 1 changed to 10");
    const QString shown = QStringLiteral("shown 0");
    const QStringList fromPage = {QStringLiteral("assignment"),     QStringLiteral("Ctrl+Tab"),
                                  QStringLiteral("Ctrl+Shift+Tab"), QStringLiteral("Ctrl+PageUp"),
                                  QStringLiteral("Ctrl+PageDown"),  QStringLiteral("accessible press"),
                                  QStringLiteral("strip index set")};
    for (const QString &channel : fromPage) {
        QTest::addRow("%s", qPrintable(channel)) << channel << true << QStringList{changing, corrected, shown};
        QTest::addRow("%s, refused", qPrintable(channel)) << channel << false << QStringList{changing};
    }
    // A click takes the focus to the strip as the button goes down.
    QTest::newRow("tab click") << "tab click" << true << QStringList{corrected, changing, shown};
    QTest::newRow("tab click, refused") << "tab click" << false << QStringList{corrected, changing};
    for (const char *key : {"Left on strip", "Up on strip", "Home on strip"}) {
        QTest::addRow("%s", key) << QString::fromLatin1(key) << true << QStringList{changing, shown};
        QTest::addRow("%s, refused", key) << QString::fromLatin1(key) << false << QStringList{changing};
    }
    QTest::newRow("wheel over strip") << "wheel" << true << QStringList{};
}

void ControlsTest::notebookEveryChannel()
{
    QFETCH(QString, channel);
    QFETCH(bool, allow);
    QFETCH(QStringList, log);
    NotebookWindow w;
    QWidget *strip = w.notebook->tabStrip();
    const bool onStrip = channel.endsWith(QStringLiteral("on strip"));
    if (onStrip) {
        strip->setFocus(Qt::TabFocusReason);
    } else {
        w.spins[1]->lineEdit()->setFocus(Qt::TabFocusReason);
        paste(w.spins[1], QStringLiteral("99"));
    }
    QWidget *focused = QApplication::focusWidget();
    w.allowChange = allow;
    w.log.clear();

    if (channel == u"assignment") {
        w.notebook->setPageIndex(0);
    } else if (channel.startsWith(QStringLiteral("Ctrl+"))) {
        const QHash<QString, Qt::Key> keys = {{"Ctrl+Tab", Qt::Key_Tab},
                                              {"Ctrl+Shift+Tab", Qt::Key_Tab},
                                              {"Ctrl+PageUp", Qt::Key_PageUp},
                                              {"Ctrl+PageDown", Qt::Key_PageDown}};
        const Qt::KeyboardModifiers shift = channel.contains(QStringLiteral("Shift")) ? Qt::ShiftModifier
                                                                                      : Qt::NoModifier;
        QTest::keyClick(focused, keys.value(channel), Qt::ControlModifier | shift);
    } else if (channel == u"accessible press") {
        QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(strip)->child(0);
        QVERIFY(tab && tab->actionInterface());
        QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Page 0"));
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (channel == u"strip index set") {
        w.strip()->setCurrentIndex(0);
    } else if (channel == u"tab click") {
        QTest::mouseClick(strip, Qt::LeftButton, {}, w.tabCentre(0));
    } else if (channel == u"wheel") {
        const QPointF at = w.tabCentre(0);
        QWheelEvent wheel(at, strip->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(strip, &wheel);
    } else {
        const Qt::Key key = channel.startsWith(u'L') ? Qt::Key_Left
            : channel.startsWith(u'U')               ? Qt::Key_Up
                                                     : Qt::Key_Home;
        QTest::keyClick(strip, key);
    }

    QCOMPARE(w.log, log);
    const int page = log.contains(QStringLiteral("shown 0")) ? 0 : 1;
    QCOMPARE(w.notebook->pageIndex(), page);
    QCOMPARE(w.strip()->currentIndex(), page);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(w.notebook->widget(i)->isVisible(), i == page);
        QCOMPARE(w.notebook->widget(i)->isEnabled(), i == page);
    }
    // The focus leaves the page only with a change that goes ahead (or a click).
    const bool left = page == 0 || channel == u"tab click";
    QCOMPARE(QApplication::focusWidget(), left ? strip : focused);
}

void ControlsTest::notebookErrorStopsTheChange_data()
{
    // An error in the page-change handler, or in the handler that the focus-loss correction sets
    // off, ends the page change with the user action that started it: the page stays, and the error
    // is reported once.
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("log");
    const QString changing = QStringLiteral("changing 1 -> 0");
    const QString corrected = QStringLiteral("spin 1 changed to 10");
    QTest::newRow("click, page-change handler") << "click"
                                                << "page change" << QStringList{corrected, changing};
    QTest::newRow("click, correction's handler") << "click"
                                                 << "correction" << QStringList{corrected};
    QTest::newRow("Ctrl+Tab, page-change handler") << "Ctrl+Tab"
                                                   << "page change" << QStringList{changing};
    QTest::newRow("Ctrl+Tab, correction's handler") << "Ctrl+Tab"
                                                    << "correction" << QStringList{changing, corrected};
}

void ControlsTest::notebookErrorStopsTheChange()
{
    QFETCH(QString, channel);
    QFETCH(QString, failing);
    QFETCH(QStringList, log);
    NotebookWindow w;
    bool armed = false;
    const auto handler = [&w, &armed](const QString &name, bool fails) {
        Dispatch::runHandler(&w.window, name, [&armed, fails, name] {
            if (armed && fails)
                throw std::runtime_error(name.toStdString() + " failed");
        });
    };
    QObject::connect(w.notebook, &Notebook::pageChanging, &w.window,
                     [&] { handler(QStringLiteral("NotebookChange"), failing == u"page change"); });
    QObject::connect(w.spins[1], &SpinEdit::changed, &w.window,
                     [&] { handler(QStringLiteral("SpinChange"), failing == u"correction"); });
    w.spins[1]->lineEdit()->setFocus(Qt::TabFocusReason);
    paste(w.spins[1], QStringLiteral("99"));
    w.log.clear();

    ErrorBoxes boxes;
    armed = true;
    if (channel == u"click")
        QTest::mouseClick(w.notebook->tabStrip(), Qt::LeftButton, {}, w.tabCentre(0));
    else
        QTest::keyClick(w.spins[1]->lineEdit(), Qt::Key_Tab, Qt::ControlModifier);

    QCOMPARE(w.log, log);
    const QString message = failing == u"page change" ? QStringLiteral("NotebookChange failed")
                                                      : QStringLiteral("SpinChange failed");
    QCOMPARE(boxes.seen,
             QStringList{QStringLiteral("Veradine | %1 | error icon | OK | over NotebookWindow").arg(message)});
    QCOMPARE(w.notebook->pageIndex(), 1);
    QVERIFY(w.notebook->widget(1)->isVisible() && w.notebook->widget(1)->isEnabled());
    QVERIFY(!w.notebook->widget(0)->isVisible() && !w.notebook->widget(0)->isEnabled());
}

void ControlsTest::inputMethodCommitsAreTyped_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("beeps");
    struct Kind
    {
        const char *spin;
        const char *before;
    };
    // An octet, the subnet bits and the subnet choice, as the window first shows them (after the
    // subnet bits are set to 2, so that the choice has subnets).
    for (const Kind kind :
         {Kind{"IPSpinEdit3", "0"}, Kind{"SubnetBitsSpinEdit", "2"}, Kind{"SelectASubnetSpinEdit", "0"}}) {
        const QString spin = QString::fromLatin1(kind.spin);
        const QString before = QString::fromLatin1(kind.before);
        // clang-format off
        QTest::addRow("%s: allowed, over the selection", kind.spin) << spin << before << true << "3" << "" << "3" << 1 << 0;
        QTest::addRow("%s: allowed, after the text", kind.spin) << spin << before << false << "1" << "" << before + u'1' << 1 << 0;
        QTest::addRow("%s: allowed, two characters", kind.spin) << spin << before << true << "-1" << "" << "-1" << 1 << 0;
        QTest::addRow("%s: 2,000 digits after the text", kind.spin) << spin << before << false << QString(2000, u'7') << "" << before + QString(2000, u'7') << 1 << 0;
        QTest::addRow("%s: refused", kind.spin) << spin << before << true << QStringLiteral("\u00e9x $") << "" << before << 0 << 4;
        QTest::addRow("%s: mixed", kind.spin) << spin << before << true << QStringLiteral("\u00e93x") << "" << "3" << 1 << 2;
        QTest::addRow("%s: refused emoji and line break", kind.spin) << spin << before << true << QStringLiteral("\U0001F600\n") << "" << before << 0 << 2;
        QTest::addRow("%s: preedit only", kind.spin) << spin << before << true << "" << "12" << before << 0 << 0;
        QTest::addRow("%s: preedit with commit", kind.spin) << spin << before << false << "-" << "7" << before + u'-' << 1 << 0;
        // clang-format on
    }
}

void ControlsTest::inputMethodCommitsAreTyped()
{
    // A commit goes in as its characters typed as keys would leave the text, but as one change
    // with one handler run, however many characters pass the key filter; refused ones change
    // nothing and beep each; preedit changes nothing.
    QFETCH(QString, spin);
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(QString, commit);
    QFETCH(QString, preedit);
    QFETCH(QString, after);
    QFETCH(int, changes);
    QFETCH(int, beeps);
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    if (spin == u"SelectASubnetSpinEdit")
        ui(form).TabbedNotebook1->setPageIndex(1);
    auto *target = form->findChild<SpinEdit *>(spin);
    QVERIFY(target);
    TextEntry *entry = target->lineEdit();
    QVERIFY(entry->testAttribute(Qt::WA_InputMethodEnabled));
    entry->setFocus(Qt::OtherFocusReason);
    QCOMPARE(target->text(), before);
    if (selectAll)
        entry->selectAll();
    else
        entry->end(false);

    HandlerTrace trace;
    QSignalSpy beeped(target, &SpinEdit::refused);
    inputMethod(entry, commit, preedit);
    QCOMPARE(target->text(), after);
    QCOMPARE(trace.names, QStringList(changes, spin + QStringLiteral("Change")));
    QCOMPARE(beeped.count(), beeps);

    // The same characters typed as keys do the same.
    if (changes > 0 && selectAll) {
        paste(target, before);
        entry->selectAll();
        for (QChar ch : commit)
            QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QCOMPARE(target->text(), after);
    }
}

void ControlsTest::untidyTextsReachTheHandlers_data()
{
    // A spin edit's text that is no tidy decimal reaches the handlers as the spin edit reads it: a
    // hexadecimal number ("$", "x", "0x") as its value, anything else that does not convert (a lone
    // sign, "1e") as the lower bound. The text itself stays as typed, also when the focus leaves, as
    // its value lies within the bounds; only a host octet that follows the network is rewritten.
    // The window starts at 199.5.7.0 with 2 subnet bits (class C, mask 255.255.255.192), host
    // 199.5.7.0. Expected texts worked by hand.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("before"); // written to the spin edit first, so that a change shows; -1: none
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("others"); // "control=text"; SubnetStringGrid: the first address listed
    // clang-format off
    QTest::newRow("network octet 2, 0x1A") << 0 << "IPSpinEdit2" << -1 << "0x1A" << "0x1A"
        << QStringList{"HostSpinEdit2=26", "NetworkIPInBinaryEdit=11000111 00011010 00000111 00000000 "};
    QTest::newRow("network octet 2, lone minus") << 0 << "IPSpinEdit2" << -1 << "-" << "-"
        << QStringList{"HostSpinEdit2=0", "NetworkIPInBinaryEdit=11000111 00000000 00000111 00000000 "};
    QTest::newRow("network octet 1, lone plus") << 0 << "IPSpinEdit1" << -1 << "+" << "+"
        << QStringList{"NetworkClassEdit=A", "SubnetBitsAvailableEdit=22", "HostSpinEdit1=1",
                       "NetworkIPInBinaryEdit=00000001 00000101 00000111 00000000 ",
                       "NumberOfHostsPerSubnetEdit=4,194,302", "SubnetMaskEdit=255.192.000.000"};
    QTest::newRow("network octet 1, x0C") << 0 << "IPSpinEdit1" << -1 << "x0C" << "x0C"
        << QStringList{"NetworkClassEdit=A", "HostSpinEdit1=12",
                       "NetworkIPInBinaryEdit=00001100 00000101 00000111 00000000 "};
    QTest::newRow("network octet 3, 1e") << 0 << "IPSpinEdit3" << -1 << "1e" << "1e"
        << QStringList{"HostSpinEdit3=0", "NetworkIPInBinaryEdit=11000111 00000101 00000000 00000000 "};
    QTest::newRow("subnet bits, $3") << 0 << "SubnetBitsSpinEdit" << -1 << "$3" << "$3"
        << QStringList{"NumberOfSubnetsEdit=8", "NumberOfHostsPerSubnetEdit=30", "UseableSubnetsEdit=6",
                       "UseableHostsEdit=180", "SubnetMaskEdit=255.255.255.224"};
    QTest::newRow("subnet bits, lone minus") << 0 << "SubnetBitsSpinEdit" << -1 << "-" << "-"
        << QStringList{"NumberOfSubnetsEdit=0", "NumberOfHostsPerSubnetEdit=0", "UseableSubnetsEdit=0",
                       "UseableHostsEdit=256", "SubnetMaskEdit=255.255.255.000"};
    QTest::newRow("subnet choice, x2") << 1 << "SelectASubnetSpinEdit" << -1 << "x2" << "x2"
        << QStringList{"SubnetStringGrid=199.005.007.064"};
    QTest::newRow("subnet choice, lone minus") << 1 << "SelectASubnetSpinEdit" << 3 << "-" << "-"
        << QStringList{"SubnetStringGrid=199.005.007.000"};
    QTest::newRow("host octet 4, $FF") << 0 << "HostSpinEdit4" << -1 << "$FF" << "$FF"
        << QStringList{"HostIPinBinaryEdit=11000111 00000101 00000111 11111111 ",
                       "HostNetworkPortionInDecimalEdit=199.005.007.192", "HostHostPortionInDecimalEdit=000.000.000.063"};
    QTest::newRow("host octet 4, lone minus") << 0 << "HostSpinEdit4" << 77 << "-" << "-"
        << QStringList{"HostIPinBinaryEdit=11000111 00000101 00000111 00000000 ",
                       "HostHostPortionInDecimalEdit=000.000.000.000"};
    // The first three host octets follow the network, so the text typed there does not stay.
    QTest::newRow("host octet 1, 0x10") << 0 << "HostSpinEdit1" << -1 << "0x10" << "199"
        << QStringList{"HostIPinBinaryEdit=11000111 00000101 00000111 00000000 "};
    QTest::newRow("host octet 3, lone plus") << 0 << "HostSpinEdit3" << -1 << "+" << "7"
        << QStringList{"HostIPinBinaryEdit=11000111 00000101 00000111 00000000 "};
    // clang-format on
}

void ControlsTest::untidyTextsReachTheHandlers()
{
    QFETCH(int, page);
    QFETCH(QString, spin);
    QFETCH(int, before);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(QStringList, others);
    auto form = shownWindow();
    setNetwork(*form, 199, 5, 7, 0, 2);
    ui(form).TabbedNotebook1->setPageIndex(page);
    auto *target = form->findChild<SpinEdit *>(spin);
    QVERIFY(target);
    if (before >= 0)
        target->setValue(before);
    const auto showing = [&form](const QString &name) {
        if (name == u"SubnetStringGrid")
            return ui(form).SubnetStringGrid->cell(1, 1);
        if (const auto *box = form->findChild<SpinEdit *>(name))
            return box->text();
        const auto *edit = form->findChild<QLineEdit *>(name);
        return edit ? edit->text() : QStringLiteral("(no such control)");
    };
    const auto othersShown = [&] {
        QStringList texts;
        for (const QString &expected : others) {
            const QString name = expected.section(u'=', 0, 0);
            texts << name + u'=' + showing(name);
        }
        return texts;
    };
    const QStringList othersBefore = othersShown();
    QVERIFY2(othersBefore != others || shown != pasted, "the row must show a change");

    target->lineEdit()->setFocus(Qt::TabFocusReason);
    paste(target, pasted);
    QCOMPARE(target->text(), shown);
    QCOMPARE(othersShown(), others);
    // Leaving the box corrects nothing: the value read lies within the bounds.
    ui(form).ExitButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(target->text(), shown);
    QCOMPARE(othersShown(), others);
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

void ControlsTest::closingWindowWithSpinEditFocused_data()
{
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<bool>("lateFocusOut");
    QTest::newRow("closed, then destroyed") << true << false;
    QTest::newRow("destroyed while shown") << false << false;
    // Qt's own last focus-out comes as the window is deactivated, which corrects nothing; one that
    // does correct, after the window's own destructor has run, must find no handler attached.
    QTest::newRow("correcting focus-out after the window's own part") << false << true;
}

void ControlsTest::closingWindowWithSpinEditFocused()
{
    // Destroying a window that still has the focus delivers a last focus-out to the spin edit; its
    // correction must not reach handlers of a window that is half gone (the sanitizer build checks
    // the memory; the trace checks that no handler runs at all).
    QFETCH(bool, closeFirst);
    QFETCH(bool, lateFocusOut);
    auto form = shownWindow();
    ui(form).IPSpinEdit1->lineEdit()->setFocus();
    paste(ui(form).IPSpinEdit1, QStringLiteral("0"));
    QCOMPARE(ui(form).IPSpinEdit1->bounded(0), 1); // a focus move would correct it and run the handler
    if (closeFirst)
        form->close();
    bool delivered = false;
    if (lateFocusOut)
        new LateFocusOut(ui(form).Panel1, ui(form).IPSpinEdit1->lineEdit(), delivered);
    HandlerTrace trace(0);
    form.reset();
    QCOMPARE(trace.names, QStringList());
    QCOMPARE(delivered, lateFocusOut);
}

void ControlsTest::nestedErrorEndsEveryHandlerAround()
{
    // 10.0.0.0 with 20 subnet bits; the user makes the first octet 199 (class C, 6 bits at most).
    // IPSpinEdit1Change lowers the subnet bits, and SubnetBitsSpinEditChange, nested inside that
    // write, fails. The failure ends it and IPSpinEdit1Change around it (the network line and the
    // host are never redone), is reported once, and what was written before it stays.
    auto form = shownWindow();
    setNetwork(*form, 10, 0, 0, 0, 20);
    const QString networkLine = ui(form).NetworkIPInBinaryEdit->text();
    QCOMPARE(hostAddress(*form), QStringLiteral("10.0.0.0"));

    QStringList runs;
    bool failed = false;
    Dispatch::setTracer([&](const QString &name, int depth) {
        runs << QString::number(depth) + u':' + name;
        if (!failed && name == u"SubnetBitsSpinEditChange" && depth == 2) {
            failed = true;
            throw std::runtime_error("nested failure");
        }
    });
    ErrorBoxes boxes;
    ui(form).IPSpinEdit1->lineEdit()->setFocus();
    paste(ui(form).IPSpinEdit1, QStringLiteral("199"));
    Dispatch::setTracer({});

    QCOMPARE(runs, (QStringList{"1:IPSpinEdit1Change", "2:SubnetBitsSpinEditChange"}));
    QCOMPARE(boxes.seen, QStringList{QStringLiteral("Veradine | nested failure | error icon | OK | over SubnetForm")});
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("C")); // written before the failure
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("6"));
    QCOMPARE(ui(form).NetworkIPInBinaryEdit->text(), networkLine); // after it: never written
    QCOMPARE(hostAddress(*form), QStringLiteral("10.0.0.0"));
    QCOMPARE(Dispatch::depth(), 0);

    // The program goes on: the next action runs in full.
    paste(ui(form).IPSpinEdit1, QStringLiteral("198"));
    QCOMPARE(hostAddress(*form), QStringLiteral("198.0.0.0"));
    QVERIFY(boxes.seen.size() == 1);
}

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
