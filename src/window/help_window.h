// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

class QTextBrowser;

// The user guide in a window of its own. The Markdown and its pictures live in a resource file,
// veradine-help.rcc, beside the program (a build tree) or in share/veradine of its installation
// (<prefix>/bin/veradine, <prefix>/share/veradine/veradine-help.rcc); it is mapped under ":/help"
// when the guide is first opened, so a start-up that never opens it neither reads nor maps it.
// Not modal, so the main window stays usable beside it; Escape or the close button closes it.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }

    // The help window of owner, created on first use, shown and raised; with a chapter, scrolled
    // so that the guide's heading that starts with it stands at the top.
    static HelpWindow *showFor(QWidget *owner, const QString &chapter = {});

    // Scrolls the guide to its first heading that starts with chapter; false when it has none.
    bool showChapter(const QString &chapter);

    // The chapter of the guide about a page of the main window, by the page's index (Main, Subnet
    // Details, Any Prefix, Planner, Practice); empty for any other index.
    static QString chapterOfPage(int page);

    // The guide's resource file for a program in programFolder, or an empty string when neither
    // place has one.
    static QString guideFile(const QString &programFolder);

    // Maps the guide under ":/help", once per process; false when its file cannot be found or read.
    static bool loadGuide();

private:
    QTextBrowser *m_browser = nullptr;
};
