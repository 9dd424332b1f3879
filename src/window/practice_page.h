// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "practice.h"

#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReadOnlyEdit;

// The page "Practice": a session of problems drawn from a code, one answer box per part, each
// answer checked as it is written, the working on request, the score, and a plain-text summary
// for a teacher.
//
// "New problems" draws a fresh code of the chosen set and level; a code typed into the code entry
// (Enter or Start; blanks and the dash do not matter) gives the problems everyone with that code
// gets. Either asks first when a session is in progress (the choice to keep it is the default), and
// the session's own code typed again keeps it; the focus then goes to the first answer. A code that
// cannot be read shows the reason in red beside the entry (and tells screen readers). The problem is
// a label, not a Tab stop: each answer box's accessible description starts with it. Enter in an
// answer box checks the answers; after a right answer the focus goes to Next. Skip gives the
// problem up and shows its answers in the boxes; Next then moves on.
class PracticePage : public QWidget
{
    Q_OBJECT
public:
    explicit PracticePage(QWidget *parent = nullptr);

    QComboBox *setChooser() const { return m_set; }
    QComboBox *levelChooser() const { return m_level; }
    ReadOnlyEdit *codeView() const { return m_code; }
    QLineEdit *codeEntry() const { return m_codeEntry; }
    QLabel *codeError() const { return m_codeError; }
    QLabel *heading() const { return m_heading; }
    QLabel *problemView() const { return m_problem; }
    // The answer box of part index (boxes past the problem's parts are hidden).
    QLineEdit *answerBox(int index) const { return m_answers.value(index); }
    QLabel *answerLabel(int index) const { return m_answerLabels.value(index); }
    QLabel *verdictLabel() const { return m_verdict; }
    QPlainTextEdit *workingView() const { return m_working; }
    QLabel *scoreLabel() const { return m_score; }
    QPushButton *button(const QString &objectName) const;
    QWidget *firstControl() const;
    QWidget *lastControl() const;

    // The session under way (none before the first problems are drawn).
    const veradine::practice::Session *session() const { return m_session ? &*m_session : nullptr; }
    // Whether the session has begun and is not over (a problem answered, tried, skipped or passed):
    // new problems or another code ask before they replace it.
    bool inProgress() const;

    // Reads the code entry and starts its problems, or shows why it is no code.
    void startTypedCode();
    void startCode(const veradine::practice::Code &code);

private:
    void newProblems();
    // Asks before a session in progress is left (true: leave it); true at once if none is.
    bool mayLeaveSession();
    void focusFirstAnswer();
    void check();
    void showWorking();
    void skip();
    void next();
    void copySummary();
    void showProblem();
    void showScore();
    void setVerdict(const QString &text, bool bad);
    void showCodeError(qsizetype position, const QString &reason);
    void markPart(int part);

    QComboBox *m_set = nullptr;
    QComboBox *m_level = nullptr;
    QPushButton *m_new = nullptr;
    ReadOnlyEdit *m_code = nullptr;
    QLineEdit *m_codeEntry = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_codeError = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_problem = nullptr;
    QList<QLabel *> m_answerLabels;
    QList<QLineEdit *> m_answers;
    QPushButton *m_check = nullptr;
    QPushButton *m_showWorking = nullptr;
    QPushButton *m_skip = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_verdict = nullptr;
    QPlainTextEdit *m_working = nullptr;
    QLabel *m_score = nullptr;
    QPushButton *m_copySummary = nullptr;

    std::optional<veradine::practice::Session> m_session;
    // The problem on show and its number: after Skip the session has moved on while the page still
    // shows the skipped problem with its answers, until Next.
    veradine::practice::Problem m_shown;
    int m_shownIndex = 0;
};
