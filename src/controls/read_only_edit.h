// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QEvent>
#include <QLineEdit>

// A single-line text box that only the program writes. The user can focus it, select and copy its
// text, but not change it. QLineEdit::setText() already compares first: the same text does nothing.
//
// Its texts are the program's own: binary and dotted addresses, figures with thousands
// separators, a class letter. None of them kerns or forms a ligature in the design's faces, so
// whatever face it is given is laid out straight from the character map, without the text shaper:
// each text written costs less to lay out and looks the same (bench/startup_compare checks the
// glyphs and their places against fully shaped stock fonts).
class ReadOnlyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ReadOnlyEdit(QWidget *parent = nullptr)
        : QLineEdit(parent)
    {
        setReadOnly(true);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange && !(font().styleStrategy() & QFont::PreferNoShaping)) {
            QFont unshaped = font();
            unshaped.setStyleStrategy(
                static_cast<QFont::StyleStrategy>(unshaped.styleStrategy() | QFont::PreferNoShaping));
            setFont(unshaped); // raises the font change again, this time with the strategy set
            return;
        }
        QLineEdit::changeEvent(event);
    }
};
