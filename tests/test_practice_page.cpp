// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The page "Practice" as a learner uses it: a code typed gives its known problems (the texts and
// answers of the hand-checked known-code table), a whole session by keyboard alone with its summary
// on the clipboard, and codes that cannot be read.

#include "practice_page.h"
#include "read_only_edit.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>

#include "core_text.h"

using namespace fixture;

namespace {

constexpr int PracticeIndex = 4;

// Keys to whatever has the focus, as a user presses them.
void press(QKeyCombination key)
{
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

// A button's Alt key, as a user presses it: the button goes down and clicks as it comes up again.
void pressButtonKey(const PracticePage *page, QKeyCombination key)
{
    press(key);
    QVERIFY(QTest::qWaitFor([page] {
        const QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
        return std::none_of(buttons.begin(), buttons.end(), [](const QPushButton *b) { return b->isDown(); });
    }));
}

void typeText(const QString &text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Opens the page by its jump key and starts the code typed into the code entry, with Enter.
PracticePage *startByKeyboard(TSubnetForm &form, const QString &code)
{
    press(Qt::ALT | Qt::Key_R);
    if (ui(form).TabbedNotebook1->pageIndex() != PracticeIndex || !ui(form).Practice)
        return nullptr;
    typeText(code);
    press(QKeyCombination(Qt::Key_Return));
    return ui(form).Practice;
}

} // namespace

class PracticePageTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }

    void builtWhenFirstShown();
    void knownCodeGivesKnownProblem_data();
    void knownCodeGivesKnownProblem();
    void wholeSessionByKeyboard();
    void badCode_data();
    void badCode();
    void newProblemsFollowTheChoosers();
    void sessionKeptOrLeft_data();
    void sessionKeptOrLeft();
    void problemIsReadWithTheAnswers();
    void countsInTheWindowsTranslation();
    void everyControlIsNamedAndExplained();
};

void PracticePageTest::builtWhenFirstShown()
{
    auto form = shownWindow();
    QCOMPARE(ui(form).TabbedNotebook1->count(), 5);
    QVERIFY(!ui(form).Practice);
    QVERIFY(ui(form).TabbedNotebook1->widget(PracticeIndex)->findChildren<QWidget *>().isEmpty());
    ui(form).TabbedNotebook1->setPageIndex(PracticeIndex);
    QVERIFY(ui(form).Practice);
    // Opened, it has problems at once, under a code it shows.
    QVERIFY(!ui(form).Practice->problemView()->text().isEmpty());
    QVERIFY(veradine::practice::parseCode(ui(form).Practice->codeView()->text().toStdString()).ok());
}

void PracticePageTest::knownCodeGivesKnownProblem_data()
{
    // From the hand-checked known-code table of the practice engine's own test, typed as people do.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("C2-7KQ4, lower case, no dash")
        << "c27kq4"
        << "C2-7KQ4"
        << "Network 161.115.000.000 (class B) is subnetted by borrowing 11 bits. How many hosts does each subnet "
           "have (Hosts per Subnet), and how many hosts do the useable subnets have together (Useable Hosts)?"
        << QStringList{"30", "61,380"};
    QTest::newRow("C2-7KQ4, a blank inside")
        << "c2 7kq4"
        << "C2-7KQ4"
        << "Network 161.115.000.000 (class B) is subnetted by borrowing 11 bits. How many hosts does each subnet "
           "have (Hosts per Subnet), and how many hosts do the useable subnets have together (Useable Hosts)?"
        << QStringList{"2^5-2", "61 380"};
    QTest::newRow("L1-0000, blanks around")
        << "  L1-0000 "
        << "L1-0000"
        << "How many usable host addresses does 203.0.113.132/30 have, and which are the first and the last?"
        << QStringList{"2", "203.0.113.133", "203.0.113.134"};
}

void PracticePageTest::knownCodeGivesKnownProblem()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(QStringList, answers);
    auto form = shownWindow();
    PracticePage *page = startByKeyboard(*form, typed);
    QVERIFY(page);
    QCOMPARE(page->codeView()->text(), code);
    QCOMPARE(page->problemView()->text(), text);
    QVERIFY(page->heading()->text().startsWith(QStringLiteral("Problem 1 of 10")));
    QCOMPARE(page->codeError()->text(), QString());
    // The choosers follow the code.
    QCOMPARE(page->setChooser()->currentText(), code.startsWith(u'C') ? u"Classful" : u"Classless");
    QCOMPARE(page->levelChooser()->currentText(), code.mid(1, 1));
    // One labelled box per part, the focus in the first; the known answers are right.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(page->answerBox(i)->isVisible(), i < answers.size());
    QCOMPARE(QApplication::focusWidget(), page->answerBox(0));
    for (int i = 0; i < answers.size(); ++i) {
        QVERIFY(!page->answerLabel(i)->text().isEmpty());
        QCOMPARE(page->answerLabel(i)->buddy(), page->answerBox(i));
        page->answerBox(i)->setText(u' ' + answers[i] + u' ');
    }
    QTest::keyClick(page->answerBox(0), Qt::Key_Enter);
    QVERIFY2(page->verdictLabel()->text().startsWith(QStringLiteral("Right")),
             qPrintable(page->verdictLabel()->text()));
}

void PracticePageTest::wholeSessionByKeyboard()
{
    auto form = shownWindow();
    QTest::keyClick(ui(form).ExitButton, Qt::Key_Tab); // somewhere on the window, away from the page
    PracticePage *page = startByKeyboard(*form, QStringLiteral("C2-7KQ4"));
    QVERIFY(page);
    QStringList kinds; // the kind of each problem, as its heading names it
    const auto kindShown = [page] { return page->heading()->text().section(QStringLiteral(": "), 1); };

    // Problem 1, right first time: type, Tab, type, Enter.
    kinds << kindShown();
    QCOMPARE(QApplication::focusWidget(), page->answerBox(0));
    typeText(QStringLiteral("30"));
    press(QKeyCombination(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), page->answerBox(1));
    typeText(QStringLiteral("61380"));
    press(QKeyCombination(Qt::Key_Return));
    QCOMPARE(page->verdictLabel()->text(), QStringLiteral("Right, first time. Next moves on."));
    QCOMPARE(page->scoreLabel()->text(), QStringLiteral("Right first time 1, after help 0, skipped 0"));
    QCOMPARE(QApplication::focusWidget(), page->button(QStringLiteral("PracticeNextButton")));
    press(QKeyCombination(Qt::Key_Return)); // Next

    // Problem 2: subnet 38 of 062.0.0.0 with 10 bits borrowed (hand-worked in the known-code table).
    kinds << kindShown();
    QVERIFY(page->heading()->text().startsWith(QStringLiteral("Problem 2 of 10")));
    QVERIFY(page->problemView()->text().contains(QStringLiteral("subnet 38")));
    QCOMPARE(QApplication::focusWidget(), page->answerBox(0));
    for (const char *answer : {"62.9.64.0", "062.009.064.001", "62.9.127.254"}) {
        typeText(QString::fromLatin1(answer));
        press(QKeyCombination(Qt::Key_Tab));
    }
    typeText(QStringLiteral("62.9.127.254")); // the broadcast address one short
    press(QKeyCombination(Qt::Key_Return));
    QString verdict = page->verdictLabel()->text();
    QVERIFY2(verdict.startsWith(QStringLiteral("Not right yet. Broadcast address")), qPrintable(verdict));
    QVERIFY2(!verdict.contains(QStringLiteral("127.255")), qPrintable(verdict)); // the answer is not given away
    QCOMPARE(QApplication::focusWidget(), page->answerBox(3));
    QCOMPARE(page->answerBox(3)->selectedText(), QStringLiteral("62.9.127.254"));
    // Something that is no address: said so, with the part, and not counted as a try.
    typeText(QStringLiteral("62.9.127.2x5"));
    press(QKeyCombination(Qt::Key_Return));
    verdict = page->verdictLabel()->text();
    QVERIFY2(verdict.startsWith(QStringLiteral("Cannot read this answer")), qPrintable(verdict));
    QVERIFY2(verdict.contains(QStringLiteral("Broadcast address")), qPrintable(verdict));
    // The working, with the problem's own numbers: 2^(24 - 10) = 16,384 addresses per subnet.
    pressButtonKey(page, Qt::ALT | Qt::Key_W);
    const QString working = page->workingView()->toPlainText();
    QVERIFY2(working.contains(QStringLiteral("16,384")), qPrintable(working));
    QVERIFY2(working.contains(QStringLiteral("37 × 16,384 = 606,208")), qPrintable(working));
    QVERIFY2(working.contains(QStringLiteral("062.009.127.255")), qPrintable(working));
    page->answerBox(3)->setFocus(Qt::OtherFocusReason);
    page->answerBox(3)->selectAll();
    typeText(QStringLiteral("62.9.127.255"));
    press(QKeyCombination(Qt::Key_Return));
    QCOMPARE(page->verdictLabel()->text(), QStringLiteral("Right. Next moves on."));
    press(QKeyCombination(Qt::Key_Return)); // Next

    // Problem 3, skipped: its answers (11 bits, 255.255.255.224) are revealed in the boxes.
    kinds << kindShown();
    QVERIFY(page->problemView()->text().contains(QStringLiteral("1,824")));
    pressButtonKey(page, Qt::ALT | Qt::Key_K);
    QCOMPARE(page->answerBox(0)->text(), QStringLiteral("11"));
    QVERIFY2(QStringList({"255.255.255.224", "/27"}).contains(page->answerBox(1)->text()),
             qPrintable(page->answerBox(1)->text()));
    QVERIFY(!page->workingView()->toPlainText().isEmpty());
    QCOMPARE(page->scoreLabel()->text(), QStringLiteral("Right first time 1, after help 1, skipped 1"));
    press(QKeyCombination(Qt::Key_Return)); // Next, which has the focus
    QVERIFY(page->heading()->text().startsWith(QStringLiteral("Problem 4 of 10")));

    // Problem 4, after the skip: fresh boxes to type into, the score kept. 085.000.000.000 with 14
    // bits borrowed: 8 + 14 = 22 ones. The mask box asks for dotted decimal: "/22" is not read.
    kinds << kindShown();
    QVERIFY(page->problemView()->text().contains(QStringLiteral("085.000.000.000")));
    QCOMPARE(QApplication::focusWidget(), page->answerBox(0));
    QCOMPARE(page->answerBox(0)->text(), QString());
    QVERIFY(!page->answerBox(0)->isReadOnly());
    QCOMPARE(page->scoreLabel()->text(), QStringLiteral("Right first time 1, after help 1, skipped 1"));
    typeText(QStringLiteral("/22"));
    press(QKeyCombination(Qt::Key_Tab));
    typeText(QStringLiteral("22"));
    press(QKeyCombination(Qt::Key_Return));
    QCOMPARE(page->verdictLabel()->text(),
             QStringLiteral("Cannot read this answer (at character 1). Subnet mask: the mask is asked for in dotted "
                            "decimal, as four octets, not as a length"));
    QCOMPARE(QApplication::focusWidget(), page->answerBox(0));
    typeText(QStringLiteral("255.255.252.0"));
    press(QKeyCombination(Qt::Key_Return));
    QCOMPARE(page->verdictLabel()->text(), QStringLiteral("Right, first time. Next moves on."));
    QCOMPARE(page->scoreLabel()->text(), QStringLiteral("Right first time 2, after help 1, skipped 1"));
    press(QKeyCombination(Qt::Key_Return)); // Next

    // The rest left open: Next to the end, then the summary.
    for (int i = 5; i <= 10; ++i) {
        kinds << kindShown();
        pressButtonKey(page, Qt::ALT | Qt::Key_X);
    }
    QCOMPARE(page->heading()->text(), QStringLiteral("The session is over"));
    QApplication::clipboard()->clear();
    pressButtonKey(page, Qt::ALT | Qt::Key_U);
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    QStringList expected = {QStringLiteral("Veradine practice, code C2-7KQ4 (classful, level 2)"),
                            QString(),
                            QStringLiteral("1. %1: right first time").arg(kinds[0]),
                            QStringLiteral("2. %1: right after help (wrong tries: 1, working shown)").arg(kinds[1]),
                            QStringLiteral("3. %1: skipped").arg(kinds[2]),
                            QStringLiteral("4. %1: right first time").arg(kinds[3])};
    for (int i = 5; i <= 10; ++i)
        expected << QStringLiteral("%1. %2: not answered").arg(i).arg(kinds[i - 1]);
    expected << QString() << QStringLiteral("Right first time: 2 of 10") << QStringLiteral("Right after help: 1")
             << QStringLiteral("Skipped: 1") << QStringLiteral("Not answered: 6") << QString();
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], expected[i]);
}

void PracticePageTest::badCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("level 4") << "C4-7KQ4"
                             << "At character 2: the level is 1, 2 or 3, not \"4\"";
    QTest::newRow("letter O") << "C2-7KO4"
                              << "At character 6: codes have no letter O: did you mean the digit 0?";
    QTest::newRow("empty") << ""
                           << "the code is empty";
    QTest::newRow("pasted garbage") << QString(40, u'#')
                                    << "At character 1: a code starts with C (classful) or L "
                                       "(classless), not \"#\"";
}

void PracticePageTest::badCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    auto form = shownWindow();
    ui(form).TabbedNotebook1->setPageIndex(PracticeIndex);
    PracticePage *page = ui(form).Practice;
    const QString codeBefore = page->codeView()->text();
    const QString problemBefore = page->problemView()->text();
    AccessibleEvents events;
    ErrorBoxes boxes;
    page->codeEntry()->setFocus(Qt::OtherFocusReason);
    typeText(typed);
    press(QKeyCombination(Qt::Key_Return));
    QCOMPARE(page->codeError()->text(), message);
    QVERIFY(page->codeError()->isVisible());
    QCOMPARE(page->codeError()->palette().color(QPalette::WindowText), QColor(176, 0, 0));
    if (QAccessible::isActive()) // not on the offscreen platform
        QVERIFY(events.saw(page->codeError(), QAccessible::NameChanged));
    QCOMPARE(page->codeError()->accessibleName(), message);
    QCOMPARE(page->codeEntry()->accessibleDescription(), message);
    // No dialog, the session goes on, and the focus stays for a correction.
    QCOMPARE(boxes.seen, QStringList());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(page->codeView()->text(), codeBefore);
    QCOMPARE(page->problemView()->text(), problemBefore);
    QCOMPARE(QApplication::focusWidget(), page->codeEntry());
    // Editing the code takes the stale reason away.
    page->codeEntry()->selectAll();
    typeText(QStringLiteral("C"));
    QCOMPARE(page->codeError()->text(), QString());
}

void PracticePageTest::newProblemsFollowTheChoosers()
{
    auto form = shownWindow();
    ui(form).TabbedNotebook1->setPageIndex(PracticeIndex);
    PracticePage *page = ui(form).Practice;
    page->setChooser()->setCurrentIndex(1);
    page->levelChooser()->setCurrentIndex(2);
    page->button(QStringLiteral("PracticeNewButton"))->setFocus(Qt::OtherFocusReason);
    press(QKeyCombination(Qt::Key_Space));
    QVERIFY2(page->codeView()->text().startsWith(QStringLiteral("L3-")), qPrintable(page->codeView()->text()));
    QVERIFY(page->heading()->text().startsWith(QStringLiteral("Problem 1 of 10")));
    QCOMPARE(page->scoreLabel()->text(), QStringLiteral("Right first time 0, after help 0, skipped 0"));
}

void PracticePageTest::sessionKeptOrLeft_data()
{
    QTest::addColumn<QString>("typed"); // empty: New problems
    QTest::addColumn<QString>("button"); // the question's button pressed; empty: no question asked
    QTest::addColumn<bool>("kept");
    QTest::newRow("new problems, kept") << ""
                                        << "PracticeKeepButton" << true;
    QTest::newRow("new problems, left") << ""
                                        << "PracticeLeaveButton" << false;
    QTest::newRow("another code, kept") << "L1-0000"
                                        << "PracticeKeepButton" << true;
    QTest::newRow("another code, left") << "L1-0000"
                                        << "PracticeLeaveButton" << false;
    QTest::newRow("another code, Escape") << "L1-0000"
                                          << "Escape" << true;
    QTest::newRow("the session's own code") << " C2-7KQ4 "
                                            << "" << true;
}

// A session in progress (problem 1 right, at problem 2) is never dropped unasked; keeping it is the
// question's default, and whatever the answer, the focus is in the first answer box.
void PracticePageTest::sessionKeptOrLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(bool, kept);
    auto form = shownWindow();
    PracticePage *page = startByKeyboard(*form, QStringLiteral("C2-7KQ4"));
    QVERIFY(page);
    typeText(QStringLiteral("30"));
    press(QKeyCombination(Qt::Key_Tab));
    typeText(QStringLiteral("61380"));
    press(QKeyCombination(Qt::Key_Return));
    press(QKeyCombination(Qt::Key_Return)); // Next
    QVERIFY(page->heading()->text().startsWith(QStringLiteral("Problem 2 of 10")));
    QVERIFY(page->inProgress());

    QStringList asked; // the question's text, its default button, and the button pressed
    if (!button.isEmpty()) {
        whenModalShown<QMessageBox>([&asked, button](QMessageBox *box) {
            asked << box->text() << box->defaultButton()->objectName() << box->escapeButton()->objectName();
            if (button == u"Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->findChild<QPushButton *>(button)->click();
        });
    }
    if (typed.isEmpty()) {
        page->button(QStringLiteral("PracticeNewButton"))->setFocus(Qt::OtherFocusReason);
        press(QKeyCombination(Qt::Key_Space));
    } else {
        page->codeEntry()->setFocus(Qt::OtherFocusReason);
        page->codeEntry()->selectAll();
        typeText(typed);
        press(QKeyCombination(Qt::Key_Return));
    }
    if (button.isEmpty()) {
        QCOMPARE(asked, QStringList());
        QCOMPARE(page->verdictLabel()->text(), QStringLiteral("That is the code of this session: it goes on."));
    } else {
        QCOMPARE(asked,
                 (QStringList{QStringLiteral("Leave the session of code C2-7KQ4? You are at problem 2 of 10."),
                              QStringLiteral("PracticeKeepButton"), QStringLiteral("PracticeKeepButton")}));
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    if (kept) {
        QCOMPARE(page->codeView()->text(), QStringLiteral("C2-7KQ4"));
        QVERIFY(page->heading()->text().startsWith(QStringLiteral("Problem 2 of 10")));
        QCOMPARE(page->scoreLabel()->text(), QStringLiteral("Right first time 1, after help 0, skipped 0"));
        QCOMPARE(page->session()->current(), 1);
    } else {
        QVERIFY(page->codeView()->text() != u"C2-7KQ4");
        if (!typed.isEmpty())
            QCOMPARE(page->codeView()->text(), typed);
        QVERIFY(page->heading()->text().startsWith(QStringLiteral("Problem 1 of 10")));
        QCOMPARE(page->scoreLabel()->text(), QStringLiteral("Right first time 0, after help 0, skipped 0"));
    }
    // The focus in the first answer box (the window's focus, which it has again once it is active
    // after the question).
    if (!kept || button.isEmpty())
        QCOMPARE(page->window()->focusWidget(), page->answerBox(0));
}

// The problem is no Tab stop with a caret for its only focus: from Start, Tab goes to the first
// answer, whose description (what a screen reader says with it) starts with the problem; a
// session not begun yet is replaced without a question, the focus again in the first answer.
void PracticePageTest::problemIsReadWithTheAnswers()
{
    auto form = shownWindow();
    PracticePage *page = startByKeyboard(*form, QStringLiteral("L1-0000"));
    QVERIFY(page);
    QCOMPARE(page->problemView()->focusPolicy(), Qt::NoFocus);
    page->button(QStringLiteral("PracticeStartButton"))->setFocus(Qt::OtherFocusReason);
    press(QKeyCombination(Qt::Key_Tab));
    QCOMPARE(QApplication::focusWidget(), page->answerBox(0));
    const QString problem = QStringLiteral(
        "How many usable host addresses does 203.0.113.132/30 have, and which are the first and the last?");
    QCOMPARE(page->problemView()->text(), problem);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(page->answerBox(i)->accessibleDescription().startsWith(problem + u' '),
                 qPrintable(page->answerBox(i)->accessibleDescription()));
    // A verdict marks its box: the description then holds the problem and the verdict.
    for (const char *answer : {"4", "203.0.113.133"}) {
        typeText(QString::fromLatin1(answer));
        press(QKeyCombination(Qt::Key_Tab));
    }
    typeText(QStringLiteral("203.0.113.134"));
    press(QKeyCombination(Qt::Key_Return));
    QCOMPARE(page->answerBox(0)->accessibleDescription(),
             problem
                 + QStringLiteral(" Not right yet. Usable addresses: the network and the broadcast address are "
                                  "not usable"));
    // The /31 after Next... (problem 4 of the code) says its link is point-to-point.
    for (int i = 0; i < 3; ++i)
        page->button(QStringLiteral("PracticeNextButton"))->click();
    QVERIFY2(page->problemView()->text().contains(QStringLiteral("192.0.2.52/31 numbers a point-to-point link")),
             qPrintable(page->problemView()->text()));
}

namespace {

// A translation with Qt's plural forms for one sentence of a count, as a .qm file would hold them.
class PluralForms : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        if (qstrcmp(context, "veradine") == 0 && qstrcmp(source, "%n bits") == 0
            && qstrcmp(disambiguation, "%n bit") == 0)
            return n == 1 ? QStringLiteral("%n Bit") : QStringLiteral("%n Bits");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

// The window's edition of the core's sentences of a count: English's own rule with no translation,
// a translation's plural forms through Qt, and the count written whole at any size.
void PracticePageTest::countsInTheWindowsTranslation()
{
    using veradine::trn;
    QCOMPARE(QString::fromStdString(trn("%n bit", "%n bits", 1)), QStringLiteral("1 bit"));
    QCOMPARE(QString::fromStdString(trn("%n bit", "%n bits", 2046)), QStringLiteral("2,046 bits"));
    QVERIFY(QString::fromStdString(veradine::practice::make::subnets(veradine::Ipv4Address{0xAC100000u}, 1).text())
                .startsWith(QStringLiteral("Network 172.016.000.000 (class B) is subnetted by borrowing 1 bit.")));
    PluralForms forms;
    QCoreApplication::installTranslator(&forms);
    const QString one = QString::fromStdString(trn("%n bit", "%n bits", 1));
    const QString some = QString::fromStdString(trn("%n bit", "%n bits", 5));
    const QString many = QString::fromStdString(trn("%n bit", "%n bits", 12'345'678'901ull));
    const QString other = QString::fromStdString(trn("%n host", "%n hosts", 1));
    QCoreApplication::removeTranslator(&forms);
    QCOMPARE(one, QStringLiteral("1 Bit"));
    QCOMPARE(some, QStringLiteral("5 Bits"));
    QCOMPARE(many, QStringLiteral("12,345,678,901 Bits"));
    QCOMPARE(other, QStringLiteral("1 host")); // a sentence the translation lacks stays English
}

void PracticePageTest::everyControlIsNamedAndExplained()
{
    auto form = shownWindow();
    ui(form).TabbedNotebook1->setPageIndex(PracticeIndex);
    QStringList missing;
    for (QWidget *control : ui(form).Practice->findChildren<QWidget *>()) {
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisible() || !control->parentWidget()
            || control->parentWidget() != ui(form).Practice)
            continue;
        if (control->accessibleName().isEmpty() || control->toolTip().isEmpty()
            || control->accessibleDescription().isEmpty())
            missing << control->objectName();
    }
    QCOMPARE(missing, QStringList());
}

QTEST_MAIN(PracticePageTest)
#include "test_practice_page.moc"
