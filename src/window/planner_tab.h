// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "address.h"

#include <QWidget>

class PlanEditor;
class PlannerPage;
class QLabel;
class QPushButton;
class QStackedWidget;

// The page "Planner": the plan editor (PlanEditor) and, as what a block shows when asked ("Show as
// equal split / VLSM"), the equal-split and VLSM view (PlannerPage), with a button (Alt+Left) back
// to the plan. Both are built with the tab, when the page is first shown.
//
// The tab also keeps the window's title: the plan's file name and, while it has changes not saved,
// the unsaved mark ("campus.veradine* — Veradine").
class PlannerTab : public QWidget
{
    Q_OBJECT
public:
    explicit PlannerTab(QWidget *parent = nullptr);

    PlanEditor *editor() const { return m_editor; }
    PlannerPage *splitView() const { return m_splitView; }
    bool splitViewShown() const;

    void showEditor();
    void showSplitView();
    // The block in the split view, as the equal split into subnets of the length.
    void showBlockAsSplit(const veradine::Prefix &block, int length);

private:
    void updateTitle();

    QStackedWidget *m_stack = nullptr;
    PlanEditor *m_editor = nullptr;
    QWidget *m_splitHolder = nullptr;
    PlannerPage *m_splitView = nullptr;
    QPushButton *m_back = nullptr;
    QLabel *m_splitCaption = nullptr;
};
