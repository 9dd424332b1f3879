// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class QStyleOptionTabWidgetFrame;
class QTabBar;

// Pages of controls under a row of tabs, whose page-change notification comes before the switch.
//
// Every change of page, whatever starts it, goes through setPageIndex(), which:
//  (a) emits pageChanging(newIndex, &allow) while pageIndex() still holds the page being left;
//      a handler that clears allow stops the change;
//  (b) moves the focus from a control inside the pages to the tab strip (its focus-loss
//      correction runs there);
//  (c) shows and enables the new page, (d) hides and disables the old one, (e) takes the index,
//      and then emits pageChanged(index).
// Nothing happens for the current index or one outside the pages. A click on a tab moves the focus
// to the tab strip as the mouse button goes down, before (a).
//
// The tab strip and the pages are private parts: nothing outside can switch pages past
// setPageIndex(). The strip itself changes its index on a tab click, its arrow keys, Home/End and
// the "Press" action that assistive technology runs on a tab; each of these is turned back into a
// call of setPageIndex() before any page moves. The mouse wheel over the strip changes nothing.
class Notebook : public QWidget
{
    Q_OBJECT
public:
    explicit Notebook(QWidget *parent = nullptr);

    int pageIndex() const { return m_index; }
    void setPageIndex(int index);

    // Adds a page while the window is being built; raises nothing. The first page added is shown.
    void addPage(QWidget *page, const QString &caption);
    // Switches the page while the window is being built; raises nothing.
    void setDesignPageIndex(int index);

    int count() const { return static_cast<int>(m_pages.size()); }
    // The page at index, or nullptr.
    QWidget *widget(int index) const;

    // The tab strip, for the focus order, its font and its accessible name. It is handed out as a
    // plain widget: the strip's own index is the notebook's business.
    QWidget *tabStrip() const;
    // Where the tab of the page at index lies, in the tab strip's coordinates.
    QRect tabRect(int index) const;
    void setTabToolTip(int index, const QString &toolTip);

signals:
    void pageChanging(int newIndex, bool *allowChange);
    void pageChanged(int index);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void switchTo(int index);
    void showStripIndex(int index);
    void stripIndexChanged(int index);
    void initFrameOption(QStyleOptionTabWidgetFrame *option) const;
    void layoutParts();

    QTabBar *m_strip = nullptr;
    QList<QWidget *> m_pages;
    int m_index = -1;
    bool m_movingStrip = false; // the notebook itself is setting the strip's index
    QRect m_panelRect;
};
