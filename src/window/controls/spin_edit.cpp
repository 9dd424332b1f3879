// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "window/controls/spin_edit.h"

#include "window/controls/dispatch.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include <cstdint>
#include <limits>

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;
constexpr int ArrowButtonWidth = 16;

int hexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : QWidget(parent)
    , m_lineEdit(new QLineEdit(this))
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
    connect(m_upButton, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_downButton, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(m_lineEdit, &QLineEdit::textChanged, this, &SpinEdit::changed);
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

bool SpinEdit::parseValue(const QString &text, int &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i == n)
        return false;

    const QChar first = text[i];
    bool hex = false;
    if (first == u'$' || first == u'x' || first == u'X') {
        hex = true;
        ++i;
    } else if (first == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    if (hex) {
        if (i == n)
            return false;
        std::uint64_t result = 0;
        for (; i < n; ++i) {
            const int digit = hexDigit(text[i]);
            if (digit < 0)
                return false;
            result = result * 16 + static_cast<std::uint64_t>(digit);
            if (result > 0xFFFFFFFFu)
                return false;
        }
        value = static_cast<int>(static_cast<std::uint32_t>(result)); // 32 bits, two's complement
        return true;
    }

    bool negative = false;
    if (first == u'+' || first == u'-') {
        negative = first == u'-';
        ++i;
    }
    if (i == n)
        return false;
    std::int64_t result = 0;
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<int>::min()}
                                        : std::int64_t{std::numeric_limits<int>::max()};
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > limit)
            return false;
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

int SpinEdit::value() const
{
    int result = 0;
    return parseValue(m_lineEdit->text(), result) ? result : m_minValue;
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
    // Shortcuts (the clipboard ones among them) pass.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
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
                Dispatch::run(this, QString(), [this, step] { stepBy(step); });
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
            Dispatch::run(this, QString(), [this] { correctOnFocusLoss(); });
        return false;
    }
    default:
        return false;
    }
}

// An input method's commit is typed text: each character in turn goes in as the key that types it
// would, through the key filter (a refused one beeps), so each one that goes in is one change with
// one notification. What the input method has not committed yet (its preedit) changes nothing,
// and neither does its request to replace text around the cursor: the text changes only by keys.
void SpinEdit::typeCommittedText(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                                                  : 1;
        const QString character = text.mid(i, length);
        i += length;
        const bool lineBreak = character == u"\r" || character == u"\n";
        QKeyEvent press(QEvent::KeyPress, lineBreak ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, character);
        QApplication::sendEvent(m_lineEdit, &press);
        QApplication::sendEvent(m_lineEdit, &release);
    }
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
