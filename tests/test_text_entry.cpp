// SPDX-FileCopyrightText: 2027 The Veradine Project
// SPDX-License-Identifier: MIT

// The spin edits' text box against Qt's own line edit: the same keys, clicks, menu entries and
// input method queries on both, side by side, must leave the same text, cursor and selection and
// raise the same number of change notifications; where the box goes further (text of any length, a
// view laid out only where it is shown), against what a user sees.

#include "text_entry.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

// A line edit and a text box of the same size and font, shown side by side.
struct SideBySide
{
    explicit SideBySide(const QString &text, int width = 120)
    {
        window.resize(2 * width + 30, 60);
        for (QWidget *box : std::initializer_list<QWidget *>{&line, &entry}) {
            box->setParent(&window);
            box->resize(width, 30);
        }
        entry.move(width + 20, 0);
        line.setText(text);
        entry.setText(text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // What each shows of its state: "text|cursor|selection start+length".
    static QString state(const QString &text, qsizetype cursor, qsizetype start, qsizetype length)
    {
        return QStringLiteral("%1|%2|%3+%4").arg(text).arg(cursor).arg(start).arg(length);
    }
    QString lineState() const
    {
        return state(line.text(), line.cursorPosition(), line.selectionStart(), line.selectionLength());
    }
    QString entryState() const
    {
        return state(entry.text(), entry.cursorPosition(), entry.selectionStart(), entry.selectionLength());
    }

    QWidget window;
    QLineEdit line;
    TextEntry entry;
};

// length characters running through alphabet over and over, so that each part of a long text can
// be told from its neighbours.
QString cycled(QStringView alphabet, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += alphabet[i % alphabet.size()];
    return text;
}

// Keys written as "Left", "Shift+End", "Ctrl+Backspace", "Ctrl+Shift+Z"; "'12" types 12.
void press(QWidget *target, const QString &keys)
{
    for (const QString &step : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (step.startsWith(u'\'')) {
            QTest::keyClicks(target, step.mid(1));
            continue;
        }
        const QKeySequence sequence(step, QKeySequence::PortableText);
        QVERIFY2(sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown, qPrintable(step));
        QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
    }
}

} // namespace

class TextEntryTest : public QObject
{
    Q_OBJECT
private slots:
    void keysEditAsInALineEdit_data();
    void keysEditAsInALineEdit();
    void mouseSelectsAsInALineEdit_data();
    void mouseSelectsAsInALineEdit();
    void dropInsertsAsInALineEdit();
    void contextMenuOffersTheLineEditsEntries();
    void looksLikeALineEdit();
    void holdsTextOfAnyLength();
    void longTextScrollsToTheCursor();
    void inputMethodAndAssistiveTechnologyReadTheText();
};

void TextEntryTest::keysEditAsInALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor"); // where the cursor is put first; -1: the whole text selected
    QTest::addColumn<QString>("keys");
    QTest::newRow("typing at the end") << "192" << 3 << "'168";
    QTest::newRow("typing over a selection") << "192" << -1 << "'10";
    QTest::newRow("Backspace and Delete in the middle") << "12345" << 2 << "Backspace Delete";
    QTest::newRow("Backspace at the start, Delete at the end") << "12" << 0 << "Backspace End Delete";
    QTest::newRow("Left and Right end a selection at its sides") << "12345" << -1 << "Left 'a Shift+End Right 'b";
    QTest::newRow("Shift with the arrows, Home and End") << "12345" << 2 << "Shift+Right Shift+Right Shift+Home 'x";
    QTest::newRow("select all, then type") << "255" << 1 << "Ctrl+A '7";
    QTest::newRow("words: Ctrl with the arrows") << "12 345 6789" << 0 << "Ctrl+Right Ctrl+Right 'x Ctrl+Left 'y";
    QTest::newRow("words: Ctrl+Shift selects, Ctrl+Backspace deletes")
        << "12 345 6789" << 11 << "Ctrl+Backspace Ctrl+Shift+Left 'z";
    QTest::newRow("Ctrl+Delete") << "12 345 6789" << 3 << "Ctrl+Delete";
    QTest::newRow("typing is undone in one step") << "10" << 2 << "'123 Ctrl+Z";
    QTest::newRow("undo stops at a cursor move") << "10" << 2 << "'12 Left '3 Ctrl+Z";
    QTest::newRow("undo and redo") << "10" << -1 << "'4 Ctrl+Z Ctrl+Z Ctrl+Shift+Z";
    QTest::newRow("undo of Backspace") << "12345" << 5 << "Backspace Backspace Ctrl+Z";
    QTest::newRow("undo of typing and Backspace") << "12" << 2 << "'345 Backspace '6 Ctrl+Z";
    QTest::newRow("undo of typing, then a paste") << "12" << -1 << "Ctrl+C End '3 Ctrl+V Ctrl+Z";
    QTest::newRow("undo of a cut") << "12345" << -1 << "Shift+Left Ctrl+X '9 Ctrl+Z Ctrl+Z";
    QTest::newRow("cut and paste") << "12345" << 0 << "Shift+Right Shift+Right Ctrl+X End Ctrl+V Ctrl+V";
    QTest::newRow("copy and paste over a selection") << "12345" << 0 << "Shift+End Ctrl+C Ctrl+V Ctrl+V";
    QTest::newRow("long text: typing after Home and End")
        << QString(20000, u'7') << 20000 << "'5 Home '6 End Backspace Backspace Ctrl+Left '1";
}

void TextEntryTest::keysEditAsInALineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    SideBySide boxes(text);
    QGuiApplication::clipboard()->clear();
    QSignalSpy lineChanges(&boxes.line, &QLineEdit::textChanged);
    QSignalSpy entryChanges(&boxes.entry, &TextEntry::textChanged);
    QStringList states;
    for (QWidget *box : std::initializer_list<QWidget *>{&boxes.line, &boxes.entry}) {
        box->setFocus(Qt::OtherFocusReason);
        if (cursor < 0)
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        else if (box == &boxes.line)
            boxes.line.setCursorPosition(cursor);
        else
            boxes.entry.setCursorPosition(cursor);
        press(box, keys);
        // (before the focus moves on, which ends a selection)
        states << (box == &boxes.line ? boxes.lineState() : boxes.entryState());
    }
    QCOMPARE(states.back(), states.front());
    QCOMPARE(entryChanges.count(), lineChanges.count());
}

void TextEntryTest::mouseSelectsAsInALineEdit_data()
{
    QTest::addColumn<QString>("gesture"); // click, shift-click, drag, double click, triple click
    QTest::newRow("click") << "click";
    QTest::newRow("click, then Shift+click") << "shift-click";
    QTest::newRow("drag") << "drag";
    QTest::newRow("double click: a word") << "double click";
    QTest::newRow("triple click: everything") << "triple click";
}

void TextEntryTest::mouseSelectsAsInALineEdit()
{
    QFETCH(QString, gesture);
    SideBySide boxes(QStringLiteral("12 345 6789"), 160);
    // The same points of the text in both: the text starts at the same place in each box.
    const int y = 15;
    const int near = 12;
    const int far = 60;
    QStringList states;
    for (QWidget *box : std::initializer_list<QWidget *>{&boxes.line, &boxes.entry}) {
        if (gesture == u"click") {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(far, y));
        } else if (gesture == u"shift-click") {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(near, y));
            QTest::mouseClick(box, Qt::LeftButton, Qt::ShiftModifier, QPoint(far, y));
        } else if (gesture == u"drag") {
            QTest::mousePress(box, Qt::LeftButton, {}, QPoint(far, y));
            QMouseEvent move(QEvent::MouseMove, QPointF(near, y), box->mapToGlobal(QPointF(near, y)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &move);
            QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(near, y));
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(far, y));
            QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(far, y));
            if (gesture == u"triple click")
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(far, y));
        }
        states << (box == &boxes.line ? boxes.lineState() : boxes.entryState());
    }
    QCOMPARE(states.back(), states.front());
}

void TextEntryTest::dropInsertsAsInALineEdit()
{
    // Text dragged from elsewhere goes in where it is dropped, one change; other data is refused.
    SideBySide boxes(QStringLiteral("12 345"), 160);
    QSignalSpy lineChanges(&boxes.line, &QLineEdit::textChanged);
    QSignalSpy entryChanges(&boxes.entry, &TextEntry::textChanged);
    QStringList states;
    QStringList refusals;
    for (QWidget *box : std::initializer_list<QWidget *>{&boxes.line, &boxes.entry}) {
        const QPointF at(30, 15);
        QMimeData image;
        image.setImageData(QImage(4, 4, QImage::Format_RGB32));
        QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &refused);
        refusals << (refused.isAccepted() ? QStringLiteral("accepted") : QStringLiteral("refused"));
        QMimeData text;
        text.setText(QStringLiteral("99"));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        states << (box == &boxes.line ? boxes.lineState() : boxes.entryState());
    }
    QCOMPARE(refusals.back(), refusals.front());
    QCOMPARE(states.back(), states.front());
    QCOMPARE(entryChanges.count(), lineChanges.count());
}

void TextEntryTest::contextMenuOffersTheLineEditsEntries()
{
    SideBySide boxes(QStringLiteral("10.0"));
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    const auto menuOf = [](QWidget *box) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &event);
        QMenu *menu = nullptr;
        for (QMenu *candidate : box->findChildren<QMenu *>()) {
            if (candidate->isVisible())
                menu = candidate;
        }
        return menu;
    };
    const auto entries = [](const QMenu *menu) {
        QStringList shown;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        return shown;
    };
    boxes.line.setFocus();
    boxes.line.setSelection(0, 2);
    QMenu *lineMenu = menuOf(&boxes.line);
    QVERIFY(lineMenu);
    const QStringList expected = entries(lineMenu);
    lineMenu->close();
    boxes.entry.setFocus();
    boxes.entry.setSelection(0, 2);
    QMenu *entryMenu = menuOf(&boxes.entry);
    QVERIFY(entryMenu);
    QCOMPARE(entries(entryMenu), expected);

    // Its Paste pastes over the selection, as one change.
    QSignalSpy changes(&boxes.entry, &TextEntry::textChanged);
    for (QAction *action : entryMenu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste"))
            action->trigger();
    }
    entryMenu->close();
    QCOMPARE(boxes.entry.text(), QStringLiteral("42.0"));
    QCOMPARE(changes.count(), 1);
}

void TextEntryTest::looksLikeALineEdit()
{
    // Unfocused, with text that fits, the box is drawn as the line edit is: frame, face and text.
    SideBySide boxes(QStringLiteral("199"), 57);
    boxes.window.setFocus();
    QCOMPARE(boxes.entry.sizeHint(), boxes.line.sizeHint());
    QCOMPARE(boxes.entry.minimumSizeHint(), boxes.line.minimumSizeHint());
    QCOMPARE(boxes.entry.grab().toImage(), boxes.line.grab().toImage());
}

void TextEntryTest::holdsTextOfAnyLength()
{
    // A line edit keeps 32,767 characters of a paste; the box keeps them all.
    SideBySide boxes{QString()};
    const QString pasted(100000, u'9');
    boxes.line.insert(pasted);
    QCOMPARE(boxes.line.text().size(), 32767);
    QSignalSpy changes(&boxes.entry, &TextEntry::textChanged);
    boxes.entry.insert(pasted);
    QCOMPARE(boxes.entry.text(), pasted);
    boxes.entry.setFocus();
    QTest::keyClicks(&boxes.entry, QStringLiteral("12"));
    QCOMPARE(boxes.entry.text(), pasted + QStringLiteral("12"));
    QCOMPARE(changes.count(), 3);
    const QString written(1000000, u'3');
    boxes.entry.setText(written);
    QCOMPARE(boxes.entry.text(), written);
}

void TextEntryTest::longTextScrollsToTheCursor()
{
    // The view follows the cursor over text thousands of times wider than the box: the cursor
    // stays inside the box, the first characters shown are those just before it at the end and
    // the very first at the start; deleting at the end leaves no empty room at the right.
    SideBySide boxes{QString()};
    TextEntry &entry = boxes.entry;
    const QString digits = cycled(u"0123456789", 30000);
    entry.setText(digits);
    entry.setFocus();
    const QRect inside = entry.rect();
    const auto cursorShown = [&entry, inside] { return inside.contains(entry.cursorRectAt(entry.cursorPosition())); };
    const auto firstShown = [&entry] { return entry.positionAt(QPoint(1, entry.height() / 2)); };
    QVERIFY(cursorShown());
    QVERIFY2(firstShown() > digits.size() - 20, qPrintable(QString::number(firstShown())));
    QTest::keyClick(&entry, Qt::Key_Home);
    QVERIFY(cursorShown());
    QCOMPARE(firstShown(), 0);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&entry, Qt::Key_Right);
    QVERIFY(cursorShown());
    QVERIFY(firstShown() > 0);
    QTest::keyClick(&entry, Qt::Key_End);
    const qsizetype before = firstShown();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&entry, Qt::Key_Backspace);
    QVERIFY(cursorShown());
    QCOMPARE(firstShown(), before - 5);
    // A position out of view has no place on the screen.
    QCOMPARE(entry.cursorRectAt(10), QRect());
}

void TextEntryTest::inputMethodAndAssistiveTechnologyReadTheText()
{
    SideBySide boxes{QString()};
    TextEntry &entry = boxes.entry;
    const QString text = cycled(u"abcdefghijklmnopqrstuvwxyz", 50000);
    entry.setText(text);
    entry.setFocus();
    entry.setCursorPosition(25000);

    // An input method is told the text around the cursor, and where in it the cursor is.
    QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImEnabled);
    QApplication::sendEvent(&entry, &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());
    const QString around = query.value(Qt::ImSurroundingText).toString();
    const int at = query.value(Qt::ImCursorPosition).toInt();
    QVERIFY2(around.size() >= 200 && around.size() < 4096, qPrintable(QString::number(around.size())));
    QCOMPARE(around.left(at), text.mid(25000 - at, at));
    QCOMPARE(around.mid(at, 100), text.mid(25000, 100));

    // Assistive technology reads the whole text, its cursor and selection, and edits it: each edit
    // one change.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&entry);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().editable);
    QCOMPARE(iface->text(QAccessible::Value), text);
    QAccessibleTextInterface *reading = iface->textInterface();
    QVERIFY(reading);
    QCOMPARE(reading->characterCount(), text.size());
    QCOMPARE(reading->text(49990, 50000), text.right(10));
    QCOMPARE(reading->cursorPosition(), 25000);
    reading->setSelection(0, 3, 7);
    QCOMPARE(entry.selectedText(), QStringLiteral("defg"));
    QAccessibleEditableTextInterface *editing = iface->editableTextInterface();
    QVERIFY(editing);
    QSignalSpy changes(&entry, &TextEntry::textChanged);
    editing->replaceText(0, 3, QStringLiteral("XY"));
    editing->insertText(50000, QStringLiteral("!"));
    editing->deleteText(-5, 1); // out-of-range offsets are held to the text
    QCOMPARE(entry.text(), QStringLiteral("Y") + text.mid(3) + u'!');
    QCOMPARE(changes.count(), 3);
}

QTEST_MAIN(TextEntryTest)
#include "test_text_entry.moc"
