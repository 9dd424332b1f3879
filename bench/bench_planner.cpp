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
//  - the table's memory: resident memory (VmRSS) with a small plan, with the 16,777,216-row split,
//    and back to the small plan; and the reset alone (the plan made anew, no paint).
//  - export: the page's CSV and JSON export of 10.0.0.0/12 into /32 (1,048,576 rows) through the
//    worker and QSaveFile, against the floor of writing as many bytes to the same file through a
//    QSaveFile in the same 128 KiB pieces; wall time (the work is on another thread), and the peak
//    resident memory above the window's during the export (VmHWM after clearing it, Linux's
//    /proc/self/clear_refs).

#include "plan_model.h"
#include "planner_page.h"
#include "window_fixture.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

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

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in KiB.
double statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// Resets the process's peak resident memory to its current one.
void clearPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_PlannerFirstPaint(benchmark::State &state)
{
    Setup setup;
    PlannerPage *planner = setup.planner;
    if (planner->model()->planRows() != Rows || subnetAt(planner, 0) != QStringLiteral("10.0.0.0/32")) {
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
    if (planner->model()->planRows() != Rows || !subnetAt(planner, 0).endsWith(QStringLiteral(".0.0.0/32")))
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
    if (subnetAt(planner, planner->table()->currentIndex().row()) != QStringLiteral("10.255.255.255/32"))
        state.SkipWithError("the jump did not reach 10.255.255.255/32");
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = static_cast<double>(ours) / n / 1000.0;
    state.counters["floor_us"] = static_cast<double>(floor) / n / 1000.0;
    state.counters["own_us"] = static_cast<double>(ours - floor) / n / 1000.0;
    state.counters["ratio"] = floor > 0 ? static_cast<double>(ours) / static_cast<double>(floor) : 0.0;
}
BENCHMARK(BM_PlannerJumpToLastRow)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

void BM_PlannerTableMemory(benchmark::State &state)
{
    // Resident memory of the window: a small plan (before any large one), the 16,777,216-row split
    // shown, and back to the small plan; the change from the small plan to the split and its paint,
    // and the reset of the split alone (another /8, no paint), on the thread's clock. Best run alone
    // (--benchmark_filter=TableMemory), so that no earlier case has raised the memory.
    auto form = fixture::shownWindow();
    fixture::ui(form).TabbedNotebook1->setPageIndex(3);
    PlannerPage *planner = fixture::ui(form).Planner;
    const auto smallPlan = [planner] {
        planner->networkEdit()->setText(QStringLiteral("192.168.0.0/24"));
        planner->lengthSpin()->setValue(26);
        planner->table()->viewport()->repaint();
    };
    smallPlan();
    const double small = statusKiB("VmRSS:");
    double split = 0, back = 0;
    qint64 change = 0, reset = 0;
    std::int64_t changes = 0, resets = 0;
    for (auto _ : state) {
        qint64 start = threadNanoseconds();
        planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
        planner->lengthSpin()->setValue(32);
        planner->table()->viewport()->repaint();
        change += threadNanoseconds() - start;
        ++changes;
        split = std::max(split, statusKiB("VmRSS:"));
        for (int i = 0; i < 10; ++i) {
            start = threadNanoseconds();
            planner->networkEdit()->setText(i % 2 ? QStringLiteral("10.0.0.0/8") : QStringLiteral("11.0.0.0/8"));
            reset += threadNanoseconds() - start;
            ++resets;
        }
        smallPlan();
        back = statusKiB("VmRSS:");
    }
    if (planner->model()->planRows() != 4)
        state.SkipWithError("the planner did not go back to the small plan");
    state.counters["small_MiB"] = small / 1024;
    state.counters["split_above_MiB"] = (split - small) / 1024;
    state.counters["back_above_MiB"] = (back - small) / 1024;
    state.counters["change_ms"] = changes ? static_cast<double>(change) / static_cast<double>(changes) / 1e6 : 0;
    state.counters["reset_us"] = resets ? static_cast<double>(reset) / static_cast<double>(resets) / 1000.0 : 0;
}
BENCHMARK(BM_PlannerTableMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PlannerExport(benchmark::State &state)
{
    // 10.0.0.0/12 into /32: 1,048,576 rows, exported from the page as CSV (0) or JSON (1).
    const auto format = state.range(0) == 0 ? PlannerPage::Format::Csv : PlannerPage::Format::Json;
    auto form = fixture::shownWindow();
    fixture::ui(form).TabbedNotebook1->setPageIndex(3);
    PlannerPage *planner = fixture::ui(form).Planner;
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/12"));
    planner->lengthSpin()->setValue(32);
    if (planner->model()->planRows() != veradine::Uint128(1) << 20) {
        state.SkipWithError("the planner does not show 10.0.0.0/12 into /32");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan"));
    const std::string chunk(128 * 1024, 'x');
    double ours = 0, floor = 0, peak = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const double before = statusKiB("VmRSS:");
        clearPeak();
        auto start = std::chrono::steady_clock::now();
        QString error;
        if (!planner->exportTo(path, format, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        ours += seconds(std::chrono::steady_clock::now() - start);
        peak = std::max(peak, statusKiB("VmHWM:") - before);
        bytes = QFile(path).size();

        start = std::chrono::steady_clock::now();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the floor's file did not open");
            return;
        }
        for (qint64 left = bytes; left > 0; left -= static_cast<qint64>(chunk.size()))
            file.write(chunk.data(), std::min<qint64>(left, static_cast<qint64>(chunk.size())));
        file.commit();
        floor += seconds(std::chrono::steady_clock::now() - start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["floor_s"] = floor / n;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0.0;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["MB_per_s"] = ours > 0 ? static_cast<double>(bytes) / 1e6 / (ours / n) : 0.0;
    state.counters["peak_above_MiB"] = peak / 1024;
}
BENCHMARK(BM_PlannerExport)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
