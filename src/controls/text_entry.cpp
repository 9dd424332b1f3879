// SPDX-FileCopyrightText: 2027 The Veradine Project
// SPDX-License-Identifier: MIT

// The text box as it is built, written, drawn and shown to assistive technology: what start-up
// runs. What the user does with it (keys, the mouse, the clipboard, undo) is in
// text_entry_editing.cpp.

#include "text_entry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLine>

#include <climits>

namespace {

// The room a line edit leaves between its frame's contents and the text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// The most characters laid out at once; reached only by text that is almost all of no width.
constexpr qsizetype LayoutLimit = 8192;
// How far around the cursor an input method is told the text.
constexpr qsizetype SurroundingReach = 1024;

// The characters a line shows for text[from, from + length): line breaks and other control
// characters as blanks.
QString shownText(const QString &text, qsizetype from, qsizetype length)
{
    QString shown = text.mid(from, length);
    for (QChar &ch : shown) {
        const char16_t code = ch.unicode();
        if ((code < 0x20 && code != u'\t') || code == QChar::LineSeparator || code == QChar::ParagraphSeparator
            || code == QChar::ObjectReplacementCharacter)
            ch = u' ';
    }
    return shown;
}

int clampedInt(qsizetype value)
{
    return static_cast<int>(qMin<qsizetype>(value, INT_MAX));
}

// What assistive technology reads and writes: the text, the cursor, the selection, and edits,
// which arrive as the program's writes of the whole text.
class TextEntryAccessible
    : public QAccessibleWidget
    , public QAccessibleTextInterface
    , public QAccessibleEditableTextInterface
{
public:
    explicit TextEntryAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? entry()->text() : QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString &text) override
    {
        if (type == QAccessible::Value)
            entry()->setText(text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && entry()->hasSelectedText()) {
            *start = clampedInt(entry()->selectionStart());
            *end = clampedInt(entry()->selectionStart() + entry()->selectionLength());
        }
    }
    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            entry()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        const qsizetype from = bounded(start);
        entry()->setSelection(from, bounded(end) - from);
    }
    int cursorPosition() const override { return clampedInt(entry()->cursorPosition()); }
    void setCursorPosition(int position) override { entry()->setCursorPosition(bounded(position)); }
    QString text(int start, int end) const override
    {
        const qsizetype from = bounded(start);
        return entry()->text().mid(from, qMax<qsizetype>(0, bounded(end) - from));
    }
    int characterCount() const override { return clampedInt(entry()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect here = entry()->cursorRectAt(bounded(offset));
        const QRect next = entry()->cursorRectAt(bounded(offset) + 1);
        if (here.isEmpty())
            return {};
        const int right = next.isEmpty() ? here.left() + 1 : qMax(here.left() + 1, next.center().x());
        const QRect character(QPoint(here.center().x(), here.top()), QPoint(right - 1, here.bottom()));
        return QRect(entry()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return clampedInt(entry()->positionAt(entry()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int end) override
    {
        entry()->setCursorPosition(bounded(end));
        entry()->setCursorPosition(bounded(start));
    }
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override
    {
        const qsizetype from = bounded(start);
        const qsizetype to = qMax(from, bounded(end));
        QString changed = entry()->text();
        changed.replace(from, to - from, text);
        entry()->setText(changed);
    }

private:
    TextEntry *entry() const { return static_cast<TextEntry *>(object()); }
    qsizetype bounded(qsizetype offset) const { return qBound<qsizetype>(0, offset, entry()->text().size()); }
};

} // namespace

TextEntry::TextEntry(QWidget *parent)
    : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    m_layout.setCacheEnabled(true);
}

TextEntry::~TextEntry() = default;

// Asked for every object assistive technology or Qt itself looks at; Qt asks for the boxes' own
// already while the window is built, so the interface is start-up code.
QAccessibleInterface *TextEntry::accessibleInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextEntry") && object && object->isWidgetType())
        return new TextEntryAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

void TextEntry::setText(const QString &text)
{
    if (text == m_text)
        return;
    const QString old = m_text;
    m_text = text;
    m_cursor = m_anchor = m_text.size();
    m_undo.clear();
    m_redo.clear();
    m_stepOpen = false;
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, m_text);
        QAccessible::updateAccessibility(&event);
    }
    textUpdated();
    emit textChanged(m_text);
}

QString TextEntry::selectedText() const
{
    return m_text.mid(qMin(m_anchor, m_cursor), qAbs(m_cursor - m_anchor));
}

void TextEntry::textUpdated()
{
    m_layoutLength = -1;
    scrollToCursor();
    showCursor(true);
    update();
    updateMicroFocus();
}

bool TextEntry::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && handlesShortcut(static_cast<QKeyEvent *>(event)))
        event->accept();
    return QWidget::event(event);
}

QVariant TextEntry::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The text around the cursor, as far as an input method can use it.
    qsizetype from = qMax<qsizetype>(0, m_cursor - SurroundingReach);
    if (from > 0 && m_text[from].isLowSurrogate())
        --from;
    qsizetype to = qMin(m_text.size(), m_cursor + SurroundingReach);
    if (to < m_text.size() && m_text[to].isLowSurrogate())
        ++to;
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return cursorRectAt(m_cursor);
    case Qt::ImAnchorRectangle: {
        const QRect anchor = cursorRectAt(m_anchor);
        return anchor.isEmpty() ? cursorRectAt(m_cursor) : anchor;
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return static_cast<int>(m_cursor - from);
    case Qt::ImAnchorPosition:
        return static_cast<int>(qBound(from, m_anchor, to) - from);
    case Qt::ImSurroundingText:
        return m_text.mid(from, to - from);
    case Qt::ImTextBeforeCursor:
        return m_text.mid(from, m_cursor - from);
    case Qt::ImTextAfterCursor:
        return m_text.mid(m_cursor, to - m_cursor);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImReadOnly:
        return false;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void TextEntry::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
    showCursor(true);
    QWidget::focusInEvent(event);
}

void TextEntry::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    m_dragging = false;
    showCursor(false);
    QWidget::focusOutEvent(event);
}

void TextEntry::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_cursorOn = !m_cursorOn;
        update();
    } else if (event->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TextEntry::showCursor(bool on)
{
    m_cursorOn = on && hasFocus();
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (m_cursorOn && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
    else
        m_blink.stop();
    update();
}

void TextEntry::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layoutLength = -1;
    scrollToCursor();
}

void TextEntry::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange) {
        m_layoutLength = -1;
        scrollToCursor();
        update();
    } else if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void TextEntry::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

// Where the text line lies: inside the frame's contents, less the margins, centred vertically.
QRect TextEntry::lineRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const QFontMetrics metrics(font());
    const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
    return QRect(contents.x() + HorizontalMargin, top, contents.width() - 2 * HorizontalMargin, metrics.height());
}

// The room for the text: the cursor may stand on the line's last pixel column.
int TextEntry::viewWidth() const
{
    return qMax(0, lineRect().width() - 1);
}

void TextEntry::layOutFrom(qsizetype first) const
{
    if (m_layoutLength >= 0 && m_layoutFirst == first)
        return;
    const qsizetype n = m_text.size();
    const int width = viewWidth();
    const QFontMetrics metrics(font());
    qsizetype want = width / qMax(1, metrics.height() / 2) * 2 + 16;
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    m_layout.setFont(font());
    for (;;) {
        qsizetype length = qMin(n - first, want);
        if (first + length < n && length > 0 && m_text[first + length - 1].isHighSurrogate())
            ++length;
        m_layout.setText(shownText(m_text, first, length));
        m_layout.beginLayout();
        const QTextLine line = m_layout.createLine();
        m_layout.endLayout();
        m_layoutFirst = first;
        m_layoutLength = length;
        if (first + length >= n || length >= LayoutLimit || line.naturalTextWidth() > width)
            return;
        want *= 4;
    }
}

qreal TextEntry::xOf(qsizetype position) const
{
    const QTextLine line = m_layout.lineAt(0);
    if (!line.isValid())
        return 0;
    return line.cursorToX(static_cast<int>(qBound<qsizetype>(0, position - m_layoutFirst, m_layoutLength)));
}

// The first character to show so that position `last` stands at the right edge of the view, as
// much text as fits before it.
qsizetype TextEntry::firstToShowAtRight(qsizetype last) const
{
    const int width = viewWidth();
    const QFontMetrics metrics(font());
    qsizetype want = width / qMax(1, metrics.height() / 2) * 2 + 16;
    QTextLayout probe;
    probe.setFont(font());
    probe.setTextOption(m_layout.textOption());
    for (;;) {
        qsizetype from = qMax<qsizetype>(0, last - want);
        if (from > 0 && m_text[from].isLowSurrogate())
            --from;
        probe.setText(shownText(m_text, from, last - from));
        probe.beginLayout();
        const QTextLine line = probe.createLine();
        probe.endLayout();
        const qreal right = line.cursorToX(static_cast<int>(last - from));
        if (right <= width && from > 0 && want < LayoutLimit) {
            want *= 4;
            continue;
        }
        if (right <= width)
            return from;
        int i = line.xToCursor(right - width, QTextLine::CursorBetweenCharacters);
        while (i < last - from && right - line.cursorToX(i) > width)
            i = probe.nextCursorPosition(i);
        return from + i;
    }
}

// Scrolls by whole characters so that the cursor is in view, and so that no room is left empty at
// the right while text is scrolled out at the left (as after deleting at the end).
void TextEntry::scrollToCursor()
{
    const qsizetype n = m_text.size();
    m_first = qBound<qsizetype>(0, m_first, n);
    if (m_first > 0 && m_first < n && m_text[m_first].isLowSurrogate())
        --m_first;
    if (m_cursor < m_first)
        m_first = m_cursor;
    const int width = viewWidth();
    if (m_first > 0) {
        layOutFrom(m_first);
        if (m_layoutFirst + m_layoutLength == n && xOf(n) < width)
            m_first = qMin(m_first, firstToShowAtRight(n));
    }
    layOutFrom(m_first);
    if (m_cursor > m_layoutFirst + m_layoutLength || xOf(m_cursor) > width) {
        m_first = firstToShowAtRight(m_cursor);
        layOutFrom(m_first);
    }
}

QRect TextEntry::cursorRectAt(qsizetype position) const
{
    layOutFrom(m_first);
    if (position < m_layoutFirst || position > m_layoutFirst + m_layoutLength)
        return {};
    const QRect line = lineRect();
    const int x = line.left() + qRound(xOf(position));
    const int cursorWidth = qMax(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    return QRect(x, line.top(), cursorWidth, line.height());
}

void TextEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &panel, this));

    layOutFrom(m_first);
    const QTextLine line = m_layout.lineAt(0);
    if (!line.isValid())
        return;
    const QRect view = lineRect();
    // The baseline stays where the box's font puts it, whatever font a character falls back to.
    const QPointF origin(view.left(), view.top() - (line.ascent() - QFontMetricsF(font()).ascent()));
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : isActiveWindow()                          ? QPalette::Active
                                                    : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::Text));

    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = qMax(qMin(m_anchor, m_cursor), m_layoutFirst);
    const qsizetype to = qMin(qMax(m_anchor, m_cursor), m_layoutFirst + m_layoutLength);
    if (from < to) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(from - m_layoutFirst);
        range.length = static_cast<int>(to - from);
        range.format.setBackground(palette().brush(group, QPalette::Highlight));
        range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections << range;
    }
    m_layout.draw(&painter, origin, selections);
    if (m_cursorOn && hasFocus() && m_cursor >= m_layoutFirst && m_cursor <= m_layoutFirst + m_layoutLength)
        m_layout.drawCursor(&painter, origin, static_cast<int>(m_cursor - m_layoutFirst),
                            style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

QSize TextEntry::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int height = qMax(metrics.height(), qMax(14, iconSize - 2)) + 2 * VerticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, QSize(width, height), this);
}

QSize TextEntry::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = metrics.height() + qMax(2 * VerticalMargin, metrics.leading());
    const int width = metrics.maxWidth() + 2 * HorizontalMargin;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &panel, QSize(width, height), this);
}
