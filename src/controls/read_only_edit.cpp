// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "read_only_edit.h"

ReadOnlyEdit::ReadOnlyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &shown) {
        if (shown != m_text)
            QLineEdit::setText(m_text);
    });
}

void ReadOnlyEdit::setText(const QString &text)
{
    m_text = text;
    QLineEdit::setText(text);
}
