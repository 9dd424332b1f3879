// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

class QTextBrowser;

// The user guide in a window of its own: the Markdown and its pictures are shipped inside the
// program as resources under ":/help". Not modal, so the main window stays usable beside it;
// Escape or the close button closes it.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }

    // The help window of owner, created on first use, shown and raised.
    static HelpWindow *showFor(QWidget *owner);

private:
    QTextBrowser *m_browser = nullptr;
};
