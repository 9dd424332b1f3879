// SPDX-FileCopyrightText: 2027 The Veradine Project
// SPDX-License-Identifier: MIT

// What the user does with the text box: keys, the mouse, the context menu, the clipboard, undo and
// redo, an input method's commit, assistive technology. None of it runs at start-up, so the linker
// places it with the code of the later pages (src/later-code.ld).

#include "text_entry.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTextLine>

#include <climits>
#include <functional>

namespace {

constexpr std::size_t UndoLimit = 100;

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

} // namespace

void TextEntry::insert(const QString &text)
{
    replaceRange(qMin(m_anchor, m_cursor), qMax(m_anchor, m_cursor), text, Record::Own);
}

void TextEntry::setCursorPosition(qsizetype position)
{
    moveCursor(position, false);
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

// Text dragged over the box shows where it would go; dropped, it goes in there as one change.
void TextEntry::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void TextEntry::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    moveCursor(positionAt(event->position().toPoint()), false);
    m_cursorOn = true;
    update();
}

void TextEntry::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.isEmpty()) {
        event->ignore();
        return;
    }
    moveCursor(positionAt(event->position().toPoint()), false);
    event->acceptProposedAction();
    insert(dropped);
}

void TextEntry::copyToSelectionClipboard() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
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

qsizetype TextEntry::positionAt(QPoint point) const
{
    layOutFrom(m_first);
    const QTextLine line = m_layout.lineAt(0);
    if (!line.isValid())
        return m_first;
    const int x = line.xToCursor(point.x() - lineRect().left(), QTextLine::CursorBetweenCharacters);
    return m_layoutFirst + qBound(qsizetype{0}, qsizetype{x}, m_layoutLength);
}
