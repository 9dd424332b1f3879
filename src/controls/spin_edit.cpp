// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "spin_edit.h"

#include "dispatch.h"
#include "integer_text.h"
#include "text_entry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <cstdint>
#include <limits>

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;
constexpr int ArrowButtonWidth = 16;

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : QWidget(parent)
    , m_lineEdit(new TextEntry(this))
    , m_upButton(new QToolButton(this))
    , m_downButton(new QToolButton(this))
{
    setFocusProxy(m_lineEdit);
    setFocusPolicy(Qt::StrongFocus);
    m_lineEdit->installEventFilter(this);
    m_lineEdit->setText(QStringLiteral("0"));

    for (QToolButton *button : {m_upButton, m_downButton}) {
        button->setArrowType(button == m_upButton ? Qt::UpArrow : Qt::DownArrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelayMs);
        button->setAutoRepeatInterval(RepeatIntervalMs);
        // Pressing an arrow first gives the spin edit the focus; the step comes with each click.
        connect(button, &QToolButton::pressed, this, [this] { m_lineEdit->setFocus(Qt::OtherFocusReason); });
    }
    connect(m_upButton, &QToolButton::clicked, this, [this] { Dispatch::runUserAction(this, [this] { stepBy(1); }); });
    connect(m_downButton, &QToolButton::clicked, this,
            [this] { Dispatch::runUserAction(this, [this] { stepBy(-1); }); });
    connect(m_lineEdit, &TextEntry::textChanged, this, &SpinEdit::changed);
    layoutChildren();
}

QString SpinEdit::text() const
{
    return m_lineEdit->text();
}

void SpinEdit::setText(const QString &text)
{
    if (text == m_lineEdit->text())
        return;
    m_lineEdit->setText(text); // emits changed() through textChanged, at once
    Dispatch::rethrowPending();
}

int SpinEdit::value() const
{
    int result = 0;
    return parseIntegerText(m_lineEdit->text(), result) ? result : m_minValue;
}

int SpinEdit::bounded(int value) const
{
    if (m_minValue != m_maxValue) {
        if (value < m_minValue)
            return m_minValue;
        if (value > m_maxValue)
            return m_maxValue;
    }
    return value;
}

void SpinEdit::setValue(int value)
{
    setText(QString::number(bounded(value)));
}

void SpinEdit::stepBy(int step)
{
    // Stepping past the ends of the 32-bit range stops there rather than wrapping.
    const std::int64_t next = std::int64_t{value()} + step;
    const std::int64_t saturated = qBound(std::int64_t{std::numeric_limits<int>::min()}, next,
                                          std::int64_t{std::numeric_limits<int>::max()});
    setValue(static_cast<int>(saturated));
}

void SpinEdit::setAccessibleName(const QString &name)
{
    QWidget::setAccessibleName(name);
    m_lineEdit->setAccessibleName(name);
    m_upButton->setAccessibleName(name + QStringLiteral(", up"));
    m_downButton->setAccessibleName(name + QStringLiteral(", down"));
}

void SpinEdit::setAccessibleDescription(const QString &description)
{
    QWidget::setAccessibleDescription(description);
    m_lineEdit->setAccessibleDescription(description);
}

void SpinEdit::correctOnFocusLoss()
{
    const int read = value();
    if (bounded(read) != read)
        setValue(read);
}

bool SpinEdit::acceptKey(const QKeyEvent *event) const
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    // Shortcuts (the clipboard ones among them) pass. An Alt key that reaches the box was taken by
    // no shortcut of the window, so its character is filtered like a plain one.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return true;
    const QString typed = event->text();
    const QString decimalPoint = QLocale().decimalPoint();
    for (QChar ch : typed) {
        const bool control = ch.unicode() < 32 || ch.unicode() == 127;
        const bool allowed = (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || decimalPoint.contains(ch);
        if (!control && !allowed)
            return false;
    }
    return true;
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_lineEdit)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                const int step = key->key() == Qt::Key_Up ? 1 : -1;
                Dispatch::runUserAction(this, [this, step] { stepBy(step); });
                return true;
            }
            return false;
        }
        if (!acceptKey(key)) {
            QApplication::beep();
            emit refused();
            return true;
        }
        return false;
    }
    case QEvent::InputMethod:
        typeCommittedText(static_cast<QInputMethodEvent *>(event)->commitString());
        return true;
    case QEvent::ShortcutOverride: {
        // Enter must reach the key filter (and beep) rather than trigger a default button.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            event->accept();
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Only a move to another control of the window corrects; a popup (the context menu) or
        // another window taking the focus does not.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Dispatch::runUserAction(this, [this] { correctOnFocusLoss(); });
        return false;
    }
    default:
        return false;
    }
}

// An input method's commit is typed text: each character goes through the key filter as the key
// that types it would (a refused one beeps and is left out, a line break among them), and what
// passes goes in at once, over the selection, as one change with one notification and one layout
// of the text, however long the commit. What the input method has not committed yet (its preedit)
// changes nothing, and neither does its request to replace text around the cursor: the text
// changes only by what is typed.
void SpinEdit::typeCommittedText(const QString &text)
{
    QString accepted;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                                                  : 1;
        const QString character = text.mid(i, length);
        i += length;
        const bool lineBreak = character == u"\r" || character == u"\n";
        const QKeyEvent key(QEvent::KeyPress, lineBreak ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier, character);
        if (!acceptKey(&key)) {
            QApplication::beep();
            emit refused();
        } else if (character.front().isPrint()) {
            // A control character passes the filter but types nothing, as its key would.
            accepted += character;
        }
    }
    if (!accepted.isEmpty())
        m_lineEdit->insert(accepted); // emits changed() through textChanged, once
}

QSize SpinEdit::sizeHint() const
{
    return m_lineEdit->sizeHint() + QSize(ArrowButtonWidth, 0);
}

QSize SpinEdit::minimumSizeHint() const
{
    return m_lineEdit->minimumSizeHint() + QSize(ArrowButtonWidth, 0);
}

void SpinEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void SpinEdit::layoutChildren()
{
    const int buttonWidth = qMin(ArrowButtonWidth, width() / 2);
    const int upHeight = height() / 2;
    m_lineEdit->setGeometry(0, 0, width() - buttonWidth, height());
    m_upButton->setGeometry(width() - buttonWidth, 0, buttonWidth, upHeight);
    m_downButton->setGeometry(width() - buttonWidth, upHeight, buttonWidth, height() - upHeight);
}
