// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The planner's table of 16,777,216 rows (10.0.0.0/8 into /32, and 11.0.0.0/8 in turn), against a
// floor in the same run: Qt's stock QTableView of the same size, font and row height over a
// trivial model of as many rows and columns (each cell the row number as text).
//  - first paint: the plan made anew (a model reset) and the table painted at once;
//  - jump to the last row: "Go to subnet 16777216" (current row, selection, scroll) and the paint,
//    against the same steps on the stock view.
// The two sides alternate in every iteration and are timed on the thread's CPU clock; "own_us" is
// the program's time beyond the floor. Each case checks the rows it shows first.

#include "plan_model.h"
#include "planner_page.h"
#include "window_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

constexpr int Rows = 1 << 24;

qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// As many rows and columns as the plan, each cell its row number.
class TrivialModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : PlanModel::ColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QString::number(index.row() + m_shift)) : QVariant();
    }
    void shift()
    {
        beginResetModel();
        m_shift ^= 1;
        endResetModel();
    }

private:
    int m_shift = 0;
};

struct Setup
{
    Setup()
        : form(fixture::shownWindow())
    {
        fixture::ui(form).TabbedNotebook1->setPageIndex(3);
        planner = fixture::ui(form).Planner;
        planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
        planner->lengthSpin()->setValue(32);
        QTableView *table = planner->table();
        stock.setModel(&model);
        stock.setFont(table->font());
        stock.setSelectionBehavior(QAbstractItemView::SelectRows);
        stock.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        stock.verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
        stock.resize(table->size());
        stock.show();
        if (!QTest::qWaitForWindowExposed(&stock))
            qWarning("the stock table was not exposed");
    }

    std::unique_ptr<TSubnetForm> form;
    PlannerPage *planner = nullptr;
    TrivialModel model;
    QTableView stock;
};

QString subnetAt(const PlannerPage *planner, int row)
{
    return planner->model()->data(planner->model()->index(row, PlanModel::Subnet)).toString();
}

void BM_PlannerFirstPaint(benchmark::State &state)
{
    Setup setup;
    PlannerPage *planner = setup.planner;
    if (planner->model()->rowCount() != Rows || subnetAt(planner, Rows - 1) != QStringLiteral("10.255.255.255/32")) {
        state.SkipWithError("the planner does not show 10.0.0.0/8 into /32");
        return;
    }
    qint64 ours = 0;
    qint64 floor = 0;
    bool eleven = true;
    for (auto _ : state) {
        qint64 start = threadNanoseconds();
        planner->networkEdit()->setText(eleven ? QStringLiteral("11.0.0.0/8") : QStringLiteral("10.0.0.0/8"));
        planner->table()->viewport()->repaint();
        ours += threadNanoseconds() - start;
        start = threadNanoseconds();
        setup.model.shift();
        setup.stock.viewport()->repaint();
        floor += threadNanoseconds() - start;
        eleven = !eleven;
    }
    if (planner->model()->rowCount() != Rows || !subnetAt(planner, 0).endsWith(QStringLiteral(".0.0.0/32")))
        state.SkipWithError("the planner lost its plan");
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = static_cast<double>(ours) / n / 1000.0;
    state.counters["floor_us"] = static_cast<double>(floor) / n / 1000.0;
    state.counters["own_us"] = static_cast<double>(ours - floor) / n / 1000.0;
    state.counters["ratio"] = floor > 0 ? static_cast<double>(ours) / static_cast<double>(floor) : 0.0;
}
BENCHMARK(BM_PlannerFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PlannerJumpToLastRow(benchmark::State &state)
{
    Setup setup;
    PlannerPage *planner = setup.planner;
    QTableView &stock = setup.stock;
    qint64 ours = 0;
    qint64 floor = 0;
    const QModelIndex stockLast = setup.model.index(Rows - 1, 0);
    for (auto _ : state) {
        state.PauseTiming();
        planner->goToSubnet(QStringLiteral("1"));
        planner->table()->viewport()->repaint();
        stock.setCurrentIndex(setup.model.index(0, 0));
        stock.scrollToTop();
        stock.viewport()->repaint();
        state.ResumeTiming();

        qint64 start = threadNanoseconds();
        planner->goToSubnet(QStringLiteral("16777216"));
        planner->table()->viewport()->repaint();
        ours += threadNanoseconds() - start;
        start = threadNanoseconds();
        stock.setCurrentIndex(stockLast);
        stock.selectionModel()->select(stockLast, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        stock.scrollTo(stockLast, QAbstractItemView::PositionAtCenter);
        stock.viewport()->repaint();
        floor += threadNanoseconds() - start;
    }
    if (planner->table()->currentIndex().row() != Rows - 1
        || subnetAt(planner, planner->table()->currentIndex().row()) != QStringLiteral("10.255.255.255/32"))
        state.SkipWithError("the jump did not reach 10.255.255.255/32");
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = static_cast<double>(ours) / n / 1000.0;
    state.counters["floor_us"] = static_cast<double>(floor) / n / 1000.0;
    state.counters["own_us"] = static_cast<double>(ours - floor) / n / 1000.0;
    state.counters["ratio"] = floor > 0 ? static_cast<double>(ours) / static_cast<double>(floor) : 0.0;
}
BENCHMARK(BM_PlannerJumpToLastRow)->Unit(benchmark::kMillisecond);

} // namespace
