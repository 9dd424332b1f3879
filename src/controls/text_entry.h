// SPDX-FileCopyrightText: 2027 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <vector>

class QAccessibleInterface;
class QStyleOptionFrame;

// A one-line text box for text of any length. It offers what a line edit offers its user: typing,
// Backspace and Delete (by character or, with Ctrl, by word), moving and selecting by character,
// word and line, the clipboard (and the X11 selection), undo and redo, the mouse (click, drag,
// double click for a word, triple click for everything, dropped text), the standard context menu,
// input methods and assistive technology (text, selection and editing). Entering it with the
// keyboard selects its whole text. It has no length limit.
//
// Unlike a line edit it lays out only the part of the text it shows, so a keystroke, a paste or a
// commit costs the same beside ten characters as beside ten million: the text is a plain string,
// and only the characters around the view are laid out (scrolling moves by whole characters).
//
// textChanged() is emitted once for each change, at once, after the box has taken the new text: by
// the user (anything that removed or inserted text, even when the result reads as before) and by
// setText() (only when the text differs).
class TextEntry : public QWidget
{
    Q_OBJECT
public:
    explicit TextEntry(QWidget *parent = nullptr);
    ~TextEntry() override;

    QString text() const { return m_text; }
    // The program's write: the whole text replaced, the cursor at its end, no selection, the undo
    // history forgotten. Nothing happens when the text is the same.
    void setText(const QString &text);
    // As the user's typing or paste: the selection (or nothing, at the cursor) replaced by text.
    void insert(const QString &text);

    qsizetype cursorPosition() const { return m_cursor; }
    void setCursorPosition(qsizetype position);
    bool hasSelectedText() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    qsizetype selectionStart() const; // -1 without a selection
    qsizetype selectionLength() const;
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect();
    void home(bool mark);
    void end(bool mark);

    bool isUndoAvailable() const { return !m_undo.empty(); }
    bool isRedoAvailable() const { return !m_redo.empty(); }

    // The box's rectangle at a position of the text (its cursor there), in the box's coordinates;
    // empty for a position scrolled out of view.
    QRect cursorRectAt(qsizetype position) const;
    // The position of the text nearest to a point of the box.
    qsizetype positionAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

signals:
    void textChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // How a change came: by a key that types, Backspace, Delete (or a cut), or any other way.
    enum class Record { Own, Typed, Backspace, Delete };
    // One undoable change: at `at`, `removed` gave way to `inserted`.
    struct Edit
    {
        qsizetype at = 0;
        QString removed;
        QString inserted;
        qsizetype cursorBefore = 0;
        qsizetype anchorBefore = 0;
        Record record = Record::Own;
        bool overSelection = false;
    };
    using Step = std::vector<Edit>; // what one undo takes back

    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);
    void initStyleOption(QStyleOptionFrame *option) const;
    QRect lineRect() const;
    int viewWidth() const;

    void replaceRange(qsizetype from, qsizetype to, const QString &with, Record record);
    void historyApplied(const QString &old);
    void moveCursor(qsizetype position, bool mark);
    bool handleKey(QKeyEvent *event);
    bool handlesShortcut(const QKeyEvent *event) const;
    void deleteSelectionOr(qsizetype from, qsizetype to, Record record);
    void copyToSelectionClipboard() const;
    void selectWordAt(qsizetype position);

    qsizetype nextCharacter(qsizetype position) const;
    qsizetype previousCharacter(qsizetype position) const;
    qsizetype nextWord(qsizetype position) const;
    qsizetype previousWord(qsizetype position) const;

    // The laid-out part of the text: from first, covering the view (or reaching the end).
    void layOutFrom(qsizetype first) const;
    qsizetype firstToShowAtRight(qsizetype last) const;
    void scrollToCursor();
    qreal xOf(qsizetype position) const; // in the laid-out part; position within it
    void textUpdated();
    void showCursor(bool on);

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    qsizetype m_first = 0; // the first character shown, at the left of the view

    mutable QTextLayout m_layout;
    mutable qsizetype m_layoutFirst = 0;
    mutable qsizetype m_layoutLength = -1; // -1: to be laid out again

    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    bool m_stepOpen = false; // the last step takes the next key's change

    bool m_cursorOn = false;
    QBasicTimer m_blink;
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
    bool m_dragging = false;
};
