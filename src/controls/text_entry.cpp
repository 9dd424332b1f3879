// SPDX-FileCopyrightText: 2027 The Veradine Project
// SPDX-License-Identifier: MIT

#include "text_entry.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLine>

#include <climits>
#include <functional>

namespace {

// The room a line edit leaves between its frame's contents and the text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;
// The most characters laid out at once; reached only by text that is almost all of no width.
constexpr qsizetype LayoutLimit = 8192;
constexpr std::size_t UndoLimit = 100;
// How far around the cursor an input method is told the text.
constexpr qsizetype SurroundingReach = 1024;

enum class CharacterKind { Space, Word, Other };

CharacterKind kindOf(QChar ch)
{
    if (ch.isSpace())
        return CharacterKind::Space;
    if (ch.isLetterOrNumber() || ch.isMark() || ch == u'_')
        return CharacterKind::Word;
    return CharacterKind::Other;
}

// Whether a key types its text rather than being a shortcut: Ctrl (with or without Shift) makes a
// shortcut, AltGr (Ctrl+Alt on some desktops) does not.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true; // joiners and direction marks, which some desktops type with Ctrl+Shift
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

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

QString withShortcut(const char *text, QKeySequence::StandardKey key)
{
    QString label = QCoreApplication::translate("QLineEdit", text);
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!shortcut.isEmpty() && QGuiApplication::styleHints()->showShortcutsInContextMenus()
        && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        label += u'\t' + shortcut;
    return label;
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

QAccessibleInterface *accessibleTextEntry(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextEntry") && object && object->isWidgetType())
        return new TextEntryAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

TextEntry::TextEntry(QWidget *parent)
    : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleTextEntry);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    m_layout.setCacheEnabled(true);
}

TextEntry::~TextEntry() = default;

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

void TextEntry::insert(const QString &text)
{
    replaceRange(qMin(m_anchor, m_cursor), qMax(m_anchor, m_cursor), text, Record::Own);
}

void TextEntry::setCursorPosition(qsizetype position)
{
    moveCursor(position, false);
}

QString TextEntry::selectedText() const
{
    return m_text.mid(qMin(m_anchor, m_cursor), qAbs(m_cursor - m_anchor));
}

qsizetype TextEntry::selectionStart() const
{
    return hasSelectedText() ? qMin(m_anchor, m_cursor) : -1;
}

qsizetype TextEntry::selectionLength() const
{
    return qAbs(m_cursor - m_anchor);
}

void TextEntry::setSelection(qsizetype start, qsizetype length)
{
    const qsizetype anchor = qBound<qsizetype>(0, start, m_text.size());
    moveCursor(anchor, false);
    moveCursor(anchor + length, true);
}

void TextEntry::selectAll()
{
    setSelection(0, m_text.size());
}

void TextEntry::deselect()
{
    moveCursor(m_cursor, false);
}

void TextEntry::home(bool mark)
{
    moveCursor(0, mark);
}

void TextEntry::end(bool mark)
{
    moveCursor(m_text.size(), mark);
}

void TextEntry::undo()
{
    if (m_undo.empty())
        return;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    const QString old = m_text;
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit)
        m_text.replace(edit->at, edit->inserted.size(), edit->removed);
    // Taking a step back puts back the cursor and selection from before it.
    m_cursor = qBound<qsizetype>(0, step.front().cursorBefore, m_text.size());
    m_anchor = qBound<qsizetype>(0, step.front().anchorBefore, m_text.size());
    m_redo.push_back(std::move(step));
    historyApplied(old);
}

void TextEntry::redo()
{
    if (m_redo.empty())
        return;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    const QString old = m_text;
    for (const Edit &edit : step)
        m_text.replace(edit.at, edit.removed.size(), edit.inserted);
    m_cursor = m_anchor = step.back().at + step.back().inserted.size();
    m_undo.push_back(std::move(step));
    historyApplied(old);
}

void TextEntry::historyApplied(const QString &old)
{
    m_stepOpen = false;
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, old, m_text);
        QAccessible::updateAccessibility(&event);
    }
    textUpdated();
    emit textChanged(m_text);
}

void TextEntry::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    deleteSelectionOr(m_cursor, m_cursor, Record::Delete);
}

void TextEntry::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TextEntry::paste()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
}

// The one way the user changes the text: text[from, to) replaced by with, the cursor after it, the
// change remembered for undo, textChanged() emitted last of all (its handlers may write the box
// again).
void TextEntry::replaceRange(qsizetype from, qsizetype to, const QString &with, Record record)
{
    if (from == to && with.isEmpty())
        return;
    const QString removed = m_text.mid(from, to - from);
    const qsizetype cursorBefore = m_cursor;
    const qsizetype anchorBefore = m_anchor;
    m_text.replace(from, to - from, with);
    m_cursor = m_anchor = from + with.size();

    // Keys that type go on adding to the step they began, as do Backspace and Delete, until the
    // cursor is moved or the text changes another way; whatever follows a selection's removal by a
    // key joins it. Anything else is a step of its own.
    m_redo.clear();
    const bool overSelection = cursorBefore != anchorBefore;
    Edit edit{from, removed, with, cursorBefore, anchorBefore, record, overSelection};
    Edit *last = m_stepOpen && !m_undo.empty() ? &m_undo.back().back() : nullptr;
    const bool joins = last && record != Record::Own
        && (last->record == record || (last->overSelection && last->inserted.isEmpty()));
    if (joins && record == Record::Typed && last->record == Record::Typed && last->at + last->inserted.size() == from
        && removed.isEmpty()) {
        last->inserted += with;
    } else if (joins) {
        m_undo.back().push_back(std::move(edit));
    } else {
        m_undo.push_back(Step{std::move(edit)});
        if (m_undo.size() > UndoLimit)
            m_undo.erase(m_undo.begin());
    }
    m_stepOpen = record != Record::Own;

    if (QAccessible::isActive()) {
        if (!removed.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, clampedInt(from), removed);
            QAccessible::updateAccessibility(&event);
        }
        if (!with.isEmpty()) {
            QAccessibleTextInsertEvent event(this, clampedInt(from), with);
            QAccessible::updateAccessibility(&event);
        }
    }
    textUpdated();
    emit textChanged(m_text);
}

void TextEntry::moveCursor(qsizetype position, bool mark)
{
    position = qBound<qsizetype>(0, position, m_text.size());
    const qsizetype oldCursor = m_cursor;
    const qsizetype oldAnchor = m_anchor;
    m_cursor = position;
    if (!mark)
        m_anchor = position;
    m_stepOpen = false;
    if (m_cursor == oldCursor && m_anchor == oldAnchor)
        return;
    scrollToCursor();
    showCursor(true);
    update();
    updateMicroFocus();
    if (QAccessible::isActive()) {
        if (m_cursor != oldCursor) {
            QAccessibleTextCursorEvent event(this, clampedInt(m_cursor));
            QAccessible::updateAccessibility(&event);
        }
        if (m_anchor != oldAnchor || oldCursor != oldAnchor || m_cursor != m_anchor) {
            QAccessibleTextSelectionEvent event(this, clampedInt(qMin(m_anchor, m_cursor)),
                                                clampedInt(qMax(m_anchor, m_cursor)));
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TextEntry::textUpdated()
{
    m_layoutLength = -1;
    scrollToCursor();
    showCursor(true);
    update();
    updateMicroFocus();
}

qsizetype TextEntry::nextCharacter(qsizetype position) const
{
    const qsizetype n = m_text.size();
    if (position >= n)
        return n;
    ++position;
    if (position < n && m_text[position - 1].isHighSurrogate() && m_text[position].isLowSurrogate())
        ++position;
    while (position < n && m_text[position].isMark())
        ++position;
    return position;
}

qsizetype TextEntry::previousCharacter(qsizetype position) const
{
    if (position <= 0)
        return 0;
    --position;
    for (;;) {
        if (position > 0 && m_text[position].isLowSurrogate() && m_text[position - 1].isHighSurrogate())
            --position;
        if (position == 0 || !m_text[position].isMark())
            return position;
        --position;
    }
}

// Ctrl+Right: over the word (or the run of other signs) at the position, then over the blanks.
qsizetype TextEntry::nextWord(qsizetype position) const
{
    const qsizetype n = m_text.size();
    if (position < n && kindOf(m_text[position]) != CharacterKind::Space) {
        const CharacterKind kind = kindOf(m_text[position]);
        while (position < n && kindOf(m_text[position]) == kind)
            ++position;
    }
    while (position < n && kindOf(m_text[position]) == CharacterKind::Space)
        ++position;
    return position;
}

// Ctrl+Left: back over blanks, then to the start of the word (or run of other signs) before them.
qsizetype TextEntry::previousWord(qsizetype position) const
{
    while (position > 0 && kindOf(m_text[position - 1]) == CharacterKind::Space)
        --position;
    if (position == 0)
        return 0;
    const CharacterKind kind = kindOf(m_text[position - 1]);
    while (position > 0 && kindOf(m_text[position - 1]) == kind)
        --position;
    return position;
}

void TextEntry::selectWordAt(qsizetype position)
{
    const qsizetype n = m_text.size();
    if (n == 0)
        return;
    const qsizetype at = qMin(position, n - 1);
    const CharacterKind kind = kindOf(m_text[at]);
    qsizetype from = at;
    while (from > 0 && kindOf(m_text[from - 1]) == kind)
        --from;
    qsizetype to = at + 1;
    while (to < n && kindOf(m_text[to]) == kind)
        ++to;
    moveCursor(from, false);
    moveCursor(to, true);
}

void TextEntry::deleteSelectionOr(qsizetype from, qsizetype to, Record record)
{
    if (hasSelectedText())
        replaceRange(qMin(m_anchor, m_cursor), qMax(m_anchor, m_cursor), QString(), record);
    else if (from < to)
        replaceRange(from, to, QString(), record);
}

bool TextEntry::handleKey(QKeyEvent *event)
{
    const qsizetype n = m_text.size();
    const qsizetype selectionFrom = qMin(m_anchor, m_cursor);
    const qsizetype selectionTo = qMax(m_anchor, m_cursor);
    if (event == QKeySequence::Undo)
        undo();
    else if (event == QKeySequence::Redo)
        redo();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::Paste)
        paste();
    else if (event == QKeySequence::Cut)
        cut();
    else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock
             || event == QKeySequence::MoveToStartOfDocument)
        home(false);
    else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock
             || event == QKeySequence::MoveToEndOfDocument)
        end(false);
    else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock
             || event == QKeySequence::SelectStartOfDocument)
        home(true);
    else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock
             || event == QKeySequence::SelectEndOfDocument)
        end(true);
    else if (event == QKeySequence::MoveToNextChar)
        moveCursor(nextCharacter(m_cursor), false);
    else if (event == QKeySequence::MoveToPreviousChar)
        moveCursor(previousCharacter(m_cursor), false);
    else if (event == QKeySequence::SelectNextChar)
        moveCursor(nextCharacter(m_cursor), true);
    else if (event == QKeySequence::SelectPreviousChar)
        moveCursor(previousCharacter(m_cursor), true);
    else if (event == QKeySequence::MoveToNextWord)
        moveCursor(nextWord(m_cursor), false);
    else if (event == QKeySequence::MoveToPreviousWord)
        moveCursor(previousWord(m_cursor), false);
    else if (event == QKeySequence::SelectNextWord)
        moveCursor(nextWord(m_cursor), true);
    else if (event == QKeySequence::SelectPreviousWord)
        moveCursor(previousWord(m_cursor), true);
    else if (event == QKeySequence::Delete)
        deleteSelectionOr(m_cursor, nextCharacter(m_cursor), Record::Delete);
    else if (event == QKeySequence::DeleteEndOfWord)
        deleteSelectionOr(m_cursor, nextWord(m_cursor), Record::Delete);
    else if (event == QKeySequence::DeleteStartOfWord)
        deleteSelectionOr(previousWord(m_cursor), m_cursor, Record::Backspace);
    else if (event == QKeySequence::DeleteEndOfLine)
        deleteSelectionOr(m_cursor, n, Record::Delete);
    else if (event == QKeySequence::DeleteCompleteLine)
        replaceRange(0, n, QString(), Record::Own);
    else if (event->key() == Qt::Key_Backspace
             && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        deleteSelectionOr(previousCharacter(m_cursor), m_cursor, Record::Backspace);
    else if (typesText(event))
        replaceRange(selectionFrom, selectionTo, event->text(), Record::Typed);
    else
        return false;
    return true;
}

// The keys the box takes before the window's shortcuts: those it edits or moves with.
bool TextEntry::handlesShortcut(const QKeyEvent *event) const
{
    static const QKeySequence::StandardKey taken[] = {
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::SelectAll,
        QKeySequence::Copy,
        QKeySequence::Paste,
        QKeySequence::Cut,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfBlock,
        QKeySequence::MoveToEndOfBlock,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::Delete,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey key : taken) {
        if (event->matches(key))
            return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return false;
    return event->key() < Qt::Key_Escape || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->key() == Qt::Key_Home || event->key() == Qt::Key_End || event->key() == Qt::Key_Left
        || event->key() == Qt::Key_Right;
}

bool TextEntry::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && handlesShortcut(static_cast<QKeyEvent *>(event)))
        event->accept();
    return QWidget::event(event);
}

void TextEntry::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event))
        event->accept();
    else
        event->ignore();
}

void TextEntry::inputMethodEvent(QInputMethodEvent *event)
{
    // What an input method commits is typed; what it has not committed yet is not shown.
    if (!event->commitString().isEmpty())
        insert(event->commitString());
    event->accept();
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
        return clampedInt(m_cursor - from);
    case Qt::ImAnchorPosition:
        return clampedInt(qBound(from, m_anchor, to) - from);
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

void TextEntry::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_tripleClick.isActive()
            && (point - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
            m_tripleClick.stop();
            selectAll();
            copyToSelectionClipboard();
        } else {
            moveCursor(positionAt(point), event->modifiers() & Qt::ShiftModifier);
            m_dragging = true;
        }
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TextEntry::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    qsizetype at = positionAt(point);
    // Dragging past the left edge scrolls back a character at a time.
    if (point.x() < lineRect().left() && at == m_first)
        at = previousCharacter(m_first);
    moveCursor(at, true);
    event->accept();
}

void TextEntry::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        copyToSelectionClipboard();
        event->accept();
        return;
    }
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        moveCursor(positionAt(event->position().toPoint()), false);
        insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TextEntry::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_dragging = false;
    selectWordAt(positionAt(event->position().toPoint()));
    copyToSelectionClipboard();
    m_tripleClickPoint = event->position().toPoint();
    m_tripleClick.start(QApplication::doubleClickInterval(), this);
    event->accept();
}

void TextEntry::copyToSelectionClipboard() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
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

void TextEntry::contextMenuEvent(QContextMenuEvent *event)
{
    // The entries and wording of a line edit's menu, in Qt's own translations.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const char *text, QKeySequence::StandardKey key, const char *icon, bool enabled,
                                  const std::function<void()> &work) {
        QAction *action = menu->addAction(withShortcut(text, key));
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        action->setObjectName(QString::fromLatin1(icon));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, work);
    };
    const bool selected = hasSelectedText();
    add("&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, "edit-cut", selected, [this] { cut(); });
    add("&Copy", QKeySequence::Copy, "edit-copy", selected, [this] { copy(); });
    add("&Paste", QKeySequence::Paste, "edit-paste", !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add("Delete", QKeySequence::UnknownKey, "edit-delete", selected, [this] { insert(QString()); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, "edit-select-all",
        !m_text.isEmpty() && selectionLength() != m_text.size(), [this] { selectAll(); });
    event->accept();
    menu->popup(event->globalPos());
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
    qsizetype want = width / qMax(1, metrics.averageCharWidth()) * 2 + 16;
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
    qsizetype want = width / qMax(1, metrics.averageCharWidth()) * 2 + 16;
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

qsizetype TextEntry::positionAt(QPoint point) const
{
    layOutFrom(m_first);
    const QTextLine line = m_layout.lineAt(0);
    if (!line.isValid())
        return m_first;
    const int x = line.xToCursor(point.x() - lineRect().left(), QTextLine::CursorBetweenCharacters);
    return m_layoutFirst + qBound(qsizetype{0}, qsizetype{x}, m_layoutLength);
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
