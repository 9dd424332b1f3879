// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "address.h"

#include <QTableView>

#include <optional>
#include <vector>

class PlanModel;

// The table of the page "Planner": a QTableView over a PlanModel that holds only the rows shown
// (plan_model.h), with a vertical scroll bar over the whole plan. Scrolling (bar, wheel, keys)
// moves the model's window instead of the view's rows, so the view's memory and the cost of a new
// plan follow the table's height, not the plan's size. The selection and the current row are kept
// in plan rows, so that they stay with their subnets as the window moves: Shift with the arrow
// keys, Page Up/Down, Ctrl+Home/End and Shift+click select across any number of rows, Ctrl+A the
// whole plan. The scroll bar has one step per row up to 2^30 steps; a longer plan is spread over
// them evenly, and the keys and "Go to subnet" still reach every row.
class PlanTableView : public QTableView
{
    Q_OBJECT
public:
    // A range of plan rows, first and last included.
    struct Range
    {
        veradine::Uint128 first = 0;
        veradine::Uint128 last = 0;
    };

    explicit PlanTableView(PlanModel *model, QWidget *parent = nullptr);

    PlanModel *planModel() const { return m_model; }
    // The selected plan rows, in order, as disjoint ranges.
    const std::vector<Range> &selectedPlanRows() const { return m_selected; }
    // How many plan rows are selected (saturating at the largest Uint128).
    veradine::Uint128 selectedPlanRowCount() const;
    // The current plan row, if any.
    std::optional<veradine::Uint128> currentPlanRow() const;
    // Shows the plan row, makes it current and selects it alone; false when there is no such row.
    bool goToPlanRow(veradine::Uint128 index);

    void selectAll() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void navigate(veradine::Uint128 target, int column, bool extend, bool moveOnly);
    void readSelection();
    void showSelection();
    void updatePageRows();
    void updateScrollBar();
    void planChanged();
    veradine::Uint128 firstForValue(int value) const;
    int valueForFirst(veradine::Uint128 first) const;
    int scrollRange() const;

    PlanModel *m_model = nullptr;
    std::vector<Range> m_selected;
    veradine::Uint128 m_anchor = 0;
    veradine::Uint128 m_current = 0;
    bool m_hasCurrent = false;
    int m_currentColumn = 0;
    bool m_applying = false; // writing the selection model from m_selected
    bool m_syncing = false; // writing the scroll bar from the window
};
