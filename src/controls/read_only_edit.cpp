// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "read_only_edit.h"

#include "plain_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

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

QString ReadOnlyEdit::plainText() const
{
    return plainCopyText(hasSelectedText() ? selectedText() : text());
}

void ReadOnlyEdit::copyPlain() const
{
    const QString plain = plainText();
    if (!plain.isEmpty())
        QApplication::clipboard()->setText(plain);
}

void ReadOnlyEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    auto *copyPlainAction = new QAction(tr("Copy Plain"), menu.get());
    copyPlainAction->setEnabled(!text().isEmpty());
    connect(copyPlainAction, &QAction::triggered, this, &ReadOnlyEdit::copyPlain);
    // Right after Copy, where the standard menu has it.
    QAction *before = nullptr;
    const QList<QAction *> actions = menu->actions();
    for (qsizetype i = 0; i + 1 < actions.size(); ++i) {
        if (actions[i]->objectName() == QLatin1String("edit-copy"))
            before = actions[i + 1];
    }
    menu->insertAction(before, copyPlainAction);
    menu->exec(event->globalPos());
    event->accept();
}
