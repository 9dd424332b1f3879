// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "text_entry.h"

#include <QWidget>

class QToolButton;

// An integer entry box with up and down arrow buttons and the plain stored bounds MinValue and
// MaxValue.
//
//  - text(): the text as shown. setText() compares first: the same text does nothing; a new text
//    is shown and changed() is emitted at once, before setText() returns.
//  - value() reads the shown text and never bounds it: optional leading blanks, then an optional
//    sign and decimal digits within 32 bits, or an unsigned hexadecimal number of at most 32 bits
//    after "$", "x", "X", "0x" or "0X". Any other text reads as MinValue.
//  - setValue() bounds (lower bound first; equal bounds bound nothing), then writes the decimal text.
//  - Bounds are plain numbers: changing them changes neither text nor value.
//  - When the focus leaves for another control of the window, a value outside the bounds is
//    written back, bounded.
//  - Typed characters other than digits, signs and the decimal separator are refused with a beep,
//    Enter included. Up/Down keys and the arrow buttons step the value by one; a held arrow button
//    repeats after 400 ms, then every 100 ms.
//  - An input method's committed text goes through the same filter character by character (a
//    refused one beeps); what passes goes in as one change, with one notification. Its preedit
//    text changes nothing.
//  - The text may be of any length: its box lays out only what it shows, so a keystroke costs the
//    same beside a long text as in an empty box.
//
// Every change of the text, by the user or the program, emits changed() exactly once.
class SpinEdit : public QWidget
{
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    int value() const;
    void setValue(int value);

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    void setMinValue(int value) { m_minValue = value; }
    void setMaxValue(int value) { m_maxValue = value; }

    // value bounded as a value write would bound it.
    int bounded(int value) const;

    // Adds step to the value read and writes the result (what Up/Down and the arrows do).
    void stepBy(int step);

    TextEntry *lineEdit() const { return m_lineEdit; }
    QToolButton *upButton() const { return m_upButton; }
    QToolButton *downButton() const { return m_downButton; }

    // Names and describes the control for assistive technology: the entry box, which takes the
    // focus, gets the same name and description, each arrow button the name with ", up" or ", down".
    void setAccessibleName(const QString &name);
    void setAccessibleDescription(const QString &description);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed();
    // A typed character or key was refused; the spin edit has just beeped.
    void refused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool acceptKey(const QKeyEvent *event) const;
    void typeCommittedText(const QString &text);
    void correctOnFocusLoss();
    void layoutChildren();

    TextEntry *m_lineEdit = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    int m_minValue = 0;
    int m_maxValue = 0;
};
