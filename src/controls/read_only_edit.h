// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

// A single-line text box that only the program writes. The user can focus it, select and copy its
// text, but not change it. QLineEdit::setText() already compares first: the same text does nothing.
class ReadOnlyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ReadOnlyEdit(QWidget *parent = nullptr)
        : QLineEdit(parent)
    {
        setReadOnly(true);
    }
};
