// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "practice_page.h"

#include "core_edge.h"
#include "design.h"
#include "dispatch.h"
#include "read_only_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace veradine::practice;

namespace {

// The most parts a problem has (a VLSM placement of four subnets, the four addresses of a subnet).
constexpr int MaxParts = 4;

const QColor ErrorRed(176, 0, 0);

// A tooltip, and the same words for screen readers, with the control's accessible name.
void explain(QWidget *control, const QString &name, const QString &text)
{
    control->setAccessibleName(name);
    control->setToolTip(text);
    control->setAccessibleDescription(text);
}

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &caption, const QString &text)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // A focused button answers Enter as well as Space.
    button->setAutoDefault(true);
    explain(button, QString(caption).remove(u'&'), text);
    return button;
}

// Tells screen readers that a label's text changed: its name becomes the text.
void announce(QLabel *label, const QString &text, const QString &quietName)
{
    label->setAccessibleName(text.isEmpty() ? quietName : text);
    QAccessibleEvent named(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

} // namespace

PracticePage::PracticePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PracticePage"));
    const QFont fixed = designFont(FontFace::Fixed, 12);

    // The choosers and the code.
    auto *setCaption = new QLabel(tr("Set:"), this);
    setCaption->setObjectName(QStringLiteral("PracticeSetLabel"));
    m_set = new QComboBox(this);
    m_set->setObjectName(QStringLiteral("PracticeSetChooser"));
    m_set->addItem(tr("Classful"), static_cast<int>(Set::Classful));
    m_set->addItem(tr("Classless"), static_cast<int>(Set::Classless));
    setCaption->setBuddy(m_set);
    explain(
        m_set, tr("Set"),
        tr("Classful problems, in the main page's terms (class, bits available, useable subnets and hosts, the "
           "mask, the Nth subnet, the subnet of a host), or classless ones (prefix and mask for N subnets or H "
           "hosts, /31 and /32, the subnet that holds an address, VLSM placement, IPv6). New problems draws them."));
    auto *levelCaption = new QLabel(tr("&Level:"), this);
    levelCaption->setObjectName(QStringLiteral("PracticeLevelLabel"));
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("PracticeLevelChooser"));
    for (int level = 1; level <= 3; ++level)
        m_level->addItem(QString::number(level), level);
    levelCaption->setBuddy(m_level);
    explain(m_level, tr("Level"),
            tr("Level 1 asks for the figures one at a time; levels 2 and 3 ask more of each problem. New problems "
               "draws them."));
    m_new = makeButton(this, "PracticeNewButton", tr("New problems"),
                       tr("Draws ten new problems of the chosen set and level, under a new code. A session in "
                          "progress is left only if you say so."));
    auto *codeCaption = new QLabel(tr("Code:"), this);
    codeCaption->setObjectName(QStringLiteral("PracticeCodeLabel"));
    m_code = new ReadOnlyEdit(this);
    m_code->setObjectName(QStringLiteral("PracticeCodeView"));
    m_code->setFont(fixed);
    m_code->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("C2-7KQ4")) + 16);
    m_code->setMaximumWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("C2-7KQ4")) * 2);
    codeCaption->setBuddy(m_code);
    explain(m_code, tr("Code"),
            tr("The code of these problems: the set (C classful, L classless), the level and four characters. "
               "Everyone who types it gets the same problems in the same order. Tab here selects it; Ctrl+C copies "
               "it."));

    auto *chooserRow = new QHBoxLayout;
    chooserRow->addWidget(setCaption);
    chooserRow->addWidget(m_set);
    chooserRow->addWidget(levelCaption);
    chooserRow->addWidget(m_level);
    chooserRow->addWidget(m_new);
    chooserRow->addStretch(1);
    chooserRow->addWidget(codeCaption);
    chooserRow->addWidget(m_code);

    auto *entryCaption = new QLabel(tr("Type a co&de:"), this);
    entryCaption->setObjectName(QStringLiteral("PracticeCodeEntryLabel"));
    m_codeEntry = new QLineEdit(this);
    m_codeEntry->setObjectName(QStringLiteral("PracticeCodeEntry"));
    m_codeEntry->setFont(fixed);
    m_codeEntry->setMaxLength(40);
    m_codeEntry->setPlaceholderText(tr("C2-7KQ4"));
    m_codeEntry->setClearButtonEnabled(true);
    m_codeEntry->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("C2-7KQ4")) * 2 + 24);
    entryCaption->setBuddy(m_codeEntry);
    explain(m_codeEntry, tr("Type a code"),
            tr("A code a teacher or a friend gave you, as C2-7KQ4 (either case, blanks and the dash optional). Enter "
               "starts its problems, after asking if a session is in progress. Alt+R jumps here."));
    m_start = makeButton(this, "PracticeStartButton", tr("Start"), tr("Starts the problems of the code typed."));
    m_codeError = new QLabel(this);
    m_codeError->setObjectName(QStringLiteral("PracticeCodeError"));
    m_codeError->setWordWrap(true);
    setColour(m_codeError, QPalette::WindowText, ErrorRed);
    m_codeError->setAccessibleName(tr("Code error"));

    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(entryCaption);
    entryRow->addWidget(m_codeEntry);
    entryRow->addWidget(m_start);
    entryRow->addWidget(m_codeError, 1);

    // The problem.
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("PracticeHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_score = new QLabel(this);
    m_score->setObjectName(QStringLiteral("PracticeScore"));
    m_score->setAccessibleName(tr("Score"));
    const QString scoreText = tr("The score of this session: right first time, right after help (a wrong try or the "
                                 "working shown first), skipped.");
    m_score->setToolTip(scoreText);
    m_score->setAccessibleDescription(scoreText);
    auto *headingRow = new QHBoxLayout;
    headingRow->addWidget(m_heading, 1);
    headingRow->addWidget(m_score);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("PracticeProblem"));
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_problem->setTextFormat(Qt::PlainText);
    // Not a Tab stop: screen readers hear the problem with each answer box, in its description.
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setFocusPolicy(Qt::NoFocus);
    explain(m_problem, tr("Problem"),
            tr("The problem, with every number it needs. Select it with the mouse to copy it (Ctrl+C)."));

    // The answers, beside the working.
    auto *answerGrid = new QGridLayout;
    answerGrid->setVerticalSpacing(2);
    for (int i = 0; i < MaxParts; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("PracticeAnswerLabel%1").arg(i + 1));
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("PracticeAnswer%1").arg(i + 1));
        box->setFont(fixed);
        box->setMaxLength(200);
        box->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("255.255.255.255/32")) + 12);
        label->setBuddy(box);
        answerGrid->addWidget(label, i, 0);
        answerGrid->addWidget(box, i, 1);
        m_answerLabels << label;
        m_answers << box;
        Dispatch::bind(box, &QLineEdit::returnPressed, this, QStringLiteral("PracticeAnswerEnter"), [this] {
            if (m_check->isEnabled())
                check();
        });
    }
    answerGrid->setColumnStretch(1, 1);
    answerGrid->setRowStretch(MaxParts, 1);

    m_check = makeButton(this, "PracticeCheckButton", tr("&Check"),
                         tr("Checks the answers. Enter in an answer box does the same. A wrong or unreadable answer "
                            "is named, without the answer itself."));
    m_showWorking = makeButton(this, "PracticeWorkingButton", tr("Show &working"),
                               tr("Shows the steps, with this problem's numbers. Shown before the right answer, it "
                                  "counts as help."));
    m_skip = makeButton(this, "PracticeSkipButton", tr("S&kip"),
                        tr("Gives this problem up and shows its answers; Next moves on."));
    m_next = makeButton(this, "PracticeNextButton", tr("Ne&xt"),
                        tr("Moves on to the next problem. One left unanswered stays unanswered."));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_check);
    buttonRow->addWidget(m_showWorking);
    buttonRow->addWidget(m_skip);
    buttonRow->addWidget(m_next);
    buttonRow->addStretch(1);

    m_verdict = new QLabel(this);
    m_verdict->setObjectName(QStringLiteral("PracticeVerdict"));
    m_verdict->setWordWrap(true);
    m_verdict->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_verdict->setAccessibleName(tr("Verdict"));
    const QString verdictText = tr("Whether the answers are right, and which part is wrong or cannot be read.");
    m_verdict->setToolTip(verdictText);
    m_verdict->setAccessibleDescription(verdictText);

    auto *answerColumn = new QVBoxLayout;
    answerColumn->addLayout(answerGrid);
    answerColumn->addLayout(buttonRow);
    answerColumn->addWidget(m_verdict);
    answerColumn->addStretch(1);

    auto *workingCaption = new QLabel(tr("Working"), this);
    workingCaption->setObjectName(QStringLiteral("PracticeWorkingLabel"));
    m_working = new QPlainTextEdit(this);
    m_working->setObjectName(QStringLiteral("PracticeWorkingView"));
    m_working->setReadOnly(true);
    m_working->setTabChangesFocus(true);
    m_working->setFont(designFont(FontFace::Sans, 12));
    workingCaption->setBuddy(m_working);
    explain(m_working, tr("Working"),
            tr("The steps of the problem, formula first, then each number: shown by Show working or Skip. Select and "
               "press Ctrl+C to copy."));
    m_copySummary = makeButton(this, "PracticeCopySummaryButton", tr("Copy s&ummary"),
                               tr("Copies a plain-text summary of the session for a teacher: the code, each "
                                  "problem's outcome and the totals."));
    auto *workingTop = new QHBoxLayout;
    workingTop->addWidget(workingCaption);
    workingTop->addStretch(1);
    workingTop->addWidget(m_copySummary);
    auto *workingColumn = new QVBoxLayout;
    workingColumn->addLayout(workingTop);
    workingColumn->addWidget(m_working, 1);

    auto *lower = new QHBoxLayout;
    lower->addLayout(answerColumn, 1);
    lower->addLayout(workingColumn, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addLayout(chooserRow);
    layout->addLayout(entryRow);
    layout->addLayout(headingRow);
    layout->addWidget(m_problem);
    layout->addLayout(lower, 1);

    // The Tab order: choosers and code, the answers, the buttons, the working, Copy summary.
    QList<QWidget *> order = {m_set, m_level, m_new, m_code, m_codeEntry, m_start};
    for (QLineEdit *box : std::as_const(m_answers))
        order << box;
    order << m_check << m_showWorking << m_skip << m_next << m_working << m_copySummary;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    Dispatch::bind(m_new, &QPushButton::clicked, this, QStringLiteral("PracticeNewClick"), [this] { newProblems(); });
    Dispatch::bind(m_start, &QPushButton::clicked, this, QStringLiteral("PracticeStartClick"),
                   [this] { startTypedCode(); });
    Dispatch::bind(m_codeEntry, &QLineEdit::returnPressed, this, QStringLiteral("PracticeCodeEnter"),
                   [this] { startTypedCode(); });
    Dispatch::bind(m_codeEntry, &QLineEdit::textEdited, this, QStringLiteral("PracticeCodeEdit"),
                   [this] { showCodeError(0, QString()); });
    Dispatch::bind(m_check, &QPushButton::clicked, this, QStringLiteral("PracticeCheckClick"), [this] { check(); });
    Dispatch::bind(m_showWorking, &QPushButton::clicked, this, QStringLiteral("PracticeWorkingClick"),
                   [this] { showWorking(); });
    Dispatch::bind(m_skip, &QPushButton::clicked, this, QStringLiteral("PracticeSkipClick"), [this] { skip(); });
    Dispatch::bind(m_next, &QPushButton::clicked, this, QStringLiteral("PracticeNextClick"), [this] { next(); });
    Dispatch::bind(m_copySummary, &QPushButton::clicked, this, QStringLiteral("PracticeCopySummaryClick"),
                   [this] { copySummary(); });

    // A page opened for the first time has problems to work on at once.
    newProblems();
}

QPushButton *PracticePage::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

QWidget *PracticePage::firstControl() const
{
    return m_set;
}

QWidget *PracticePage::lastControl() const
{
    return m_copySummary;
}

void PracticePage::newProblems()
{
    const auto set = static_cast<Set>(m_set->currentData().toInt());
    const Code code = Code::fresh(set, m_level->currentData().toInt());
    if (!m_session) { // the page's first problems
        startCode(code);
        return;
    }
    if (!mayLeaveSession())
        return;
    startCode(code);
    focusFirstAnswer();
}

void PracticePage::startTypedCode()
{
    const veradine::Result<Code> code = parseCode(coreText(m_codeEntry->text()));
    if (!code) {
        showCodeError(static_cast<qsizetype>(code.error().position), errorText(code.error()));
        m_codeEntry->setFocus(Qt::OtherFocusReason);
        return;
    }
    showCodeError(0, QString());
    if (m_session && m_session->code() == *code && inProgress()) {
        // The code of the session under way: it goes on where it is.
        setVerdict(tr("That is the code of this session: it goes on."), false);
        focusFirstAnswer();
        return;
    }
    if (!mayLeaveSession())
        return;
    startCode(*code);
    focusFirstAnswer();
}

bool PracticePage::inProgress() const
{
    if (!m_session || m_session->finished())
        return false;
    if (m_session->current() > 0)
        return true;
    const ProblemRecord &first = m_session->record(0);
    return first.outcome != Outcome::Open || first.wrongTries > 0 || first.workingShown;
}

bool PracticePage::mayLeaveSession()
{
    if (!inProgress())
        return true;
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    tr("Leave the session of code %1? You are at problem %2 of %3.")
                        .arg(qText(codeText(m_session->code())))
                        .arg(m_shownIndex + 1)
                        .arg(m_session->length()),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("PracticeLeaveBox"));
    box.setInformativeText(tr("Its score is lost unless you copy the summary first."));
    QPushButton *leave = box.addButton(tr("&Start new problems"), QMessageBox::AcceptRole);
    leave->setObjectName(QStringLiteral("PracticeLeaveButton"));
    QPushButton *keep = box.addButton(tr("&Keep this session"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("PracticeKeepButton"));
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == leave;
}

void PracticePage::focusFirstAnswer()
{
    if (m_answers.first()->isVisible())
        m_answers.first()->setFocus(Qt::OtherFocusReason);
}

void PracticePage::startCode(const Code &code)
{
    m_session.emplace(code);
    m_set->setCurrentIndex(m_set->findData(static_cast<int>(code.set)));
    m_level->setCurrentIndex(m_level->findData(code.level));
    m_code->setText(qText(codeText(code)));
    m_shownIndex = 0;
    showProblem();
}

void PracticePage::showCodeError(qsizetype position, const QString &reason)
{
    const QString message = position > 0 ? tr("At character %1: %2").arg(position).arg(reason) : reason;
    if (m_codeError->text() == message)
        return;
    m_codeError->setText(message);
    announce(m_codeError, message, tr("Code error"));
    m_codeEntry->setAccessibleDescription(message.isEmpty() ? m_codeEntry->toolTip() : message);
    QAccessibleEvent described(m_codeEntry, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void PracticePage::setVerdict(const QString &text, bool bad)
{
    setColour(m_verdict, QPalette::WindowText, bad ? ErrorRed : palette().color(QPalette::WindowText));
    m_verdict->setText(text);
    announce(m_verdict, text, tr("Verdict"));
}

// Marks the answer box of part (none for -1): its caption red, its description the verdict. An
// answer box's description starts with the problem, which is no Tab stop of its own.
void PracticePage::markPart(int part)
{
    for (int i = 0; i < MaxParts; ++i) {
        setColour(m_answerLabels[i], QPalette::WindowText,
                  i == part ? ErrorRed : palette().color(QPalette::WindowText));
        const QString about = i == part ? m_verdict->text() : m_answers[i]->toolTip();
        m_answers[i]->setAccessibleDescription(m_problem->text().isEmpty() ? about : m_problem->text() + u' ' + about);
    }
}

void PracticePage::showProblem()
{
    const Session &session = *m_session;
    const bool over = session.finished();
    m_working->clear();
    setVerdict(QString(), false);
    if (over) {
        m_heading->setText(tr("The session is over"));
        m_problem->setText(tr("Every problem of code %1 is done. Copy the summary for your teacher, or draw new "
                              "problems.")
                               .arg(qText(codeText(session.code()))));
        for (int i = 0; i < MaxParts; ++i) {
            m_answerLabels[i]->hide();
            m_answers[i]->hide();
        }
    } else {
        m_shown = session.problem();
        m_heading->setText(tr("Problem %1 of %2: %3")
                               .arg(m_shownIndex + 1)
                               .arg(session.length())
                               .arg(qText(kindName(m_shown.kind()))));
        m_problem->setText(qText(m_shown.text()));
        for (int i = 0; i < MaxParts; ++i) {
            const bool used = i < m_shown.partCount();
            m_answerLabels[i]->setVisible(used);
            m_answers[i]->setVisible(used);
            m_answers[i]->clear();
            m_answers[i]->setReadOnly(false);
            if (!used)
                continue;
            const QString label = qText(m_shown.label(i));
            m_answerLabels[i]->setText(label + u':');
            const QString text = tr("Your answer: %1. Blanks around it do not matter; Enter checks the answers.")
                                     .arg(label);
            m_answers[i]->setAccessibleName(label);
            m_answers[i]->setToolTip(text);
        }
    }
    markPart(-1);
    m_problem->setAccessibleDescription(m_problem->text());
    const bool open = !over && m_shown.partCount() > 0;
    m_check->setEnabled(open);
    m_skip->setEnabled(!over);
    m_showWorking->setEnabled(!over);
    m_next->setEnabled(!over);
    showScore();
}

void PracticePage::showScore()
{
    const Score score = m_session->score();
    m_score->setText(tr("Right first time %1, after help %2, skipped %3")
                         .arg(score.rightFirstTime)
                         .arg(score.rightAfterHelp)
                         .arg(score.skipped));
    m_score->setAccessibleName(tr("Score: %1").arg(m_score->text()));
}

void PracticePage::check()
{
    if (!m_session || m_session->finished() || m_session->current() != m_shownIndex)
        return;
    std::vector<std::string> answers;
    for (int i = 0; i < m_shown.partCount(); ++i)
        answers.push_back(coreText(m_answers[i]->text()));
    const Check result = m_session->answer(answers);
    switch (result.verdict) {
    case Verdict::Right: {
        const Outcome outcome = m_session->record(m_shownIndex).outcome;
        setVerdict(outcome == Outcome::RightFirstTime ? tr("Right, first time. Next moves on.")
                                                      : tr("Right. Next moves on."),
                   false);
        markPart(-1);
        m_check->setEnabled(false);
        m_skip->setEnabled(false);
        m_next->setFocus(Qt::OtherFocusReason);
        break;
    }
    case Verdict::Wrong:
        setVerdict(tr("Not right yet. %1").arg(qText(result.message)), true);
        break;
    case Verdict::Malformed: {
        const std::size_t at = result.part >= 0 ? result.parts[static_cast<std::size_t>(result.part)].position : 0;
        const QString message = qText(result.message);
        setVerdict(at > 0 ? tr("Cannot read this answer (at character %1). %2").arg(at).arg(message)
                          : tr("Cannot read this answer. %1").arg(message),
                   true);
        break;
    }
    }
    if (result.verdict != Verdict::Right && result.part >= 0 && result.part < MaxParts) {
        markPart(result.part);
        QLineEdit *box = m_answers[result.part];
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    showScore();
}

void PracticePage::showWorking()
{
    if (!m_session || (m_session->finished() && m_session->current() == m_shownIndex))
        return;
    // The working of the problem on show; the session counts it as help while that problem is open.
    const std::vector<std::string> steps = m_session->current() == m_shownIndex ? m_session->showWorking()
                                                                                : m_shown.working();
    m_working->setPlainText(qTexts(steps).join(u'\n'));
    showScore();
}

void PracticePage::skip()
{
    if (!m_session || m_session->finished() || m_session->current() != m_shownIndex)
        return;
    const bool alreadyRight = m_session->record(m_shownIndex).outcome != Outcome::Open;
    m_session->skip();
    for (int i = 0; i < m_shown.partCount() && i < MaxParts; ++i) {
        m_answers[i]->setText(qText(m_shown.answerText(i)));
        m_answers[i]->setReadOnly(true);
    }
    markPart(-1);
    setVerdict(alreadyRight ? tr("Answered already. Next moves on.")
                            : tr("Skipped: the answers are in the boxes. Next moves on."),
               false);
    m_working->setPlainText(qTexts(m_shown.working()).join(u'\n'));
    m_check->setEnabled(false);
    m_skip->setEnabled(false);
    m_next->setFocus(Qt::OtherFocusReason);
    showScore();
}

void PracticePage::next()
{
    if (!m_session || (m_session->finished() && m_session->current() == m_shownIndex))
        return;
    if (m_session->current() == m_shownIndex)
        m_session->next();
    m_shownIndex = m_session->current();
    showProblem();
    if (!m_session->finished() && m_shown.partCount() > 0)
        m_answers.first()->setFocus(Qt::OtherFocusReason);
    else
        m_copySummary->setFocus(Qt::OtherFocusReason);
}

void PracticePage::copySummary()
{
    if (!m_session)
        return;
    QApplication::clipboard()->setText(qText(m_session->summary()));
    setVerdict(tr("The summary of the session is on the clipboard."), false);
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_practice_page.cpp"
