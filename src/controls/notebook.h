// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QTabWidget>

// Pages of controls under a row of tabs, whose page-change notification comes before the switch.
//
// Every change of page (a tab click, the arrow keys on the tab strip, Ctrl+Tab, setPageIndex())
// goes through setPageIndex(), which:
//  (a) emits pageChanging(newIndex, &allow) while pageIndex() still holds the page being left;
//      a handler that clears allow stops the change;
//  (b) moves the focus from a control inside the pages to the tab strip (its focus-loss
//      correction runs there);
//  (c)-(e) shows and enables the new page, hides and disables the old one, and takes the index.
// Nothing happens for the current index or one outside the pages. A click on a tab moves the focus
// to the tab strip as the mouse button goes down, before (a).
class Notebook : public QTabWidget
{
    Q_OBJECT
public:
    explicit Notebook(QWidget *parent = nullptr);

    int pageIndex() const { return currentIndex(); }
    void setPageIndex(int index);

    // Adds a page while the window is being built; raises nothing.
    void addPage(QWidget *page, const QString &caption);
    // Stores the index while the window is being built; raises nothing.
    void setDesignPageIndex(int index);

signals:
    void pageChanging(int newIndex, bool *allowChange);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void switchTo(int index);
};
