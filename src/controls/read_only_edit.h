// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

// A single-line text box that only the program writes. The user can focus it, select and copy its
// text, but not change it, by any channel: assistive technology writes through Qt's accessible
// interface for line edits past the read-only flag, so a change that setText() did not make is
// undone at once. setText() compares first: the same text does nothing. Its context menu adds Copy
// Plain to the usual entries: the selection, or the whole text when nothing is selected, in the
// form other programs read (plainCopyText); Ctrl+C copies the text as shown.
class ReadOnlyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ReadOnlyEdit(QWidget *parent = nullptr);

    void setText(const QString &text);

    // The selection, or the whole text, in its plain form; and that put on the clipboard.
    QString plainText() const;
    void copyPlain() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString m_text; // what the program wrote
};
