// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// What a full listing on the page "Subnet Details" costs, measured against its floors in the same
// run, on the offscreen platform:
//  - the listing of 256 rows (172.16.0.0, 8 subnet bits, the subnet choice stepping between
//    subnets 5 and 6 by its Down and Up keys) against Qt's stock QTableWidget, of the grid's size
//    and font, receiving the same 1,024 texts through setItem;
//  - a click on the tab "Subnet Details" with those 256 rows to list against the listing plus the
//    page switch (the same click in a window that has no subnets to list).
// The parts of each case run alternately in every iteration and are timed on the thread's CPU
// clock, so a load that comes and goes on the machine falls on both sides of a ratio. Each case
// checks before and after its loop that the intended path ran (the listed addresses), so a case
// that silently measures something else is reported as an error instead of a figure.

#include "window_fixture.h"

#include <QApplication>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using fixture::shownWindow;

constexpr int ListedRows = 256;
constexpr int FirstSubnet = 5; // subnets 5 and 6 of 172.16.0.0 with 8 bits: 172.16.4.0 and 172.16.5.0

// CPU time of this thread in nanoseconds.
qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Ends the case with an error when the window is not in the state the case needs.
bool expect(benchmark::State &state, bool holds, const char *what)
{
    if (!holds)
        state.SkipWithError(what);
    return holds;
}

// The four texts of each listed row of the subnet of 172.16.0.0 with 8 bits, written here
// independently of the program's own text routines.
std::vector<std::array<QString, 4>> expectedRows(int subnet)
{
    std::vector<std::array<QString, 4>> rows;
    const auto third = static_cast<unsigned>(subnet - 1);
    for (unsigned last = 0; last < ListedRows; ++last) {
        const QString binary = QString::asprintf("%s %s %s %s ", "10101100", "00010000",
                                                 qPrintable(QString::number(third, 2).rightJustified(8, u'0')),
                                                 qPrintable(QString::number(last, 2).rightJustified(8, u'0')));
        const char *role = last == 0 ? "Subnet Address" : last == ListedRows - 1 ? "Broadcast Address" : "Host";
        rows.push_back({QString::number(last + 1), QString::asprintf("172.016.%03u.%03u", third, last), binary,
                        QString::fromLatin1(role)});
    }
    return rows;
}

// Whether the grid lists exactly the rows given.
bool gridLists(const StringGrid &grid, const std::vector<std::array<QString, 4>> &rows)
{
    if (grid.rowCount() != ListedRows + 1 || grid.colCount() != 4)
        return false;
    for (int row = 1; row <= ListedRows; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (grid.cell(col, row) != rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)])
                return false;
        }
    }
    return true;
}

// The main window on "Subnet Details", listing subnet 5 of 172.16.0.0 with 8 bits, the focus at
// the end of the subnet choice.
std::unique_ptr<TSubnetForm> listingWindow()
{
    auto form = shownWindow();
    fixture::setNetwork(*form, 172, 16, 0, 0, 8);
    fixture::ui(form).TabbedNotebook1->setPageIndex(1);
    fixture::ui(form).SelectASubnetSpinEdit->setValue(FirstSubnet);
    fixture::ui(form).SelectASubnetSpinEdit->lineEdit()->setFocus(Qt::TabFocusReason);
    fixture::ui(form).SelectASubnetSpinEdit->lineEdit()->deselect();
    fixture::ui(form).SelectASubnetSpinEdit->lineEdit()->end(false);
    QCoreApplication::processEvents();
    return form;
}

// Qt's stock table of the grid's size and font, shown, with the listing's counts.
std::unique_ptr<QTableWidget> stockTable(const StringGrid &grid)
{
    auto table = std::make_unique<QTableWidget>(ListedRows + 1, 4);
    table->setFont(grid.font());
    table->resize(grid.size());
    table->show();
    QCoreApplication::processEvents();
    return table;
}

void fillStock(QTableWidget &table, const std::vector<std::array<QString, 4>> &rows)
{
    for (int row = 1; row <= ListedRows; ++row) {
        for (int col = 0; col < 4; ++col)
            table.setItem(row, col,
                          new QTableWidgetItem(rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)]));
    }
}

// The listing through the subnet choice against the stock fill of the same texts. Time is both
// parts together; the counters give each part and their ratio (listing / stock).
void BM_ListingAgainstStockTable(benchmark::State &state)
{
    const std::array<std::vector<std::array<QString, 4>>, 2> rows = {expectedRows(FirstSubnet),
                                                                     expectedRows(FirstSubnet + 1)};
    auto form = listingWindow();
    auto table = stockTable(*fixture::ui(form).SubnetStringGrid);
    TextEntry *choice = fixture::ui(form).SelectASubnetSpinEdit->lineEdit();
    if (!expect(state, gridLists(*fixture::ui(form).SubnetStringGrid, rows[0]),
                "subnet 5 of 172.16.0.0/8 bits is not listed"))
        return;

    qint64 listing = 0;
    qint64 stock = 0;
    bool up = true; // subnet 5 -> 6 by Up, back by Down
    bool listingFirst = true;
    for (auto _ : state) {
        // The parts take turns at going first, so neither always meets the caches as the
        // repaint left them.
        for (int part = 0; part < 2; ++part) {
            const qint64 start = threadNanoseconds();
            if ((part == 0) == listingFirst) {
                QTest::keyClick(choice, up ? Qt::Key_Up : Qt::Key_Down);
                listing += threadNanoseconds() - start;
            } else {
                fillStock(*table, rows[up ? 1 : 0]);
                stock += threadNanoseconds() - start;
            }
        }
        up = !up;
        listingFirst = !listingFirst;
        state.PauseTiming();
        QCoreApplication::processEvents(); // the repaints, untimed on both sides
        state.ResumeTiming();
    }

    const bool atSecond = !up;
    const auto &expected = rows[atSecond ? 1 : 0];
    expect(state,
           gridLists(*fixture::ui(form).SubnetStringGrid, expected)
               && table->item(ListedRows, 1)->text() == expected.back()[1],
           "the steps did not list the other subnet");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["listing_us"] = static_cast<double>(listing) / iterations / 1000.0;
    state.counters["stock_us"] = static_cast<double>(stock) / iterations / 1000.0;
    state.counters["ratio"] = stock > 0 ? static_cast<double>(listing) / static_cast<double>(stock) : 0.0;
    state.SetLabel("172.16.0.0/8 bits, subnet 5 <-> 6, 256 rows; ratio = listing / stock fill");
}
BENCHMARK(BM_ListingAgainstStockTable)->Unit(benchmark::kMicrosecond);

// A click on the tab "Subnet Details" from "Main" with 256 rows to list, against the listing
// alone (a step of the subnet choice on the open page) plus the page switch: the same click in a
// window whose grid has the same 257 rows but nothing to list (0 subnet bits after a listing, so
// the click clears the grid and shows the message). Going back to "Main" between clicks is not
// timed. The counters give the parts and click / (listing + switch).
void BM_TabClickAgainstListingAndSwitch(benchmark::State &state)
{
    const std::array<std::vector<std::array<QString, 4>>, 2> rows = {expectedRows(FirstSubnet),
                                                                     expectedRows(FirstSubnet + 1)};
    auto listed = listingWindow(); // for the click: lists subnet 5 on opening
    auto stepped = listingWindow(); // for the listing alone: steps 5 <-> 6 on the open page
    auto empty = listingWindow(); // for the page switch alone: the same grid, then 0 subnet bits
    fixture::ui(empty).TabbedNotebook1->setPageIndex(0);
    fixture::ui(empty).SubnetBitsSpinEdit->setValue(0);
    fixture::ui(listed).TabbedNotebook1->setPageIndex(0);
    QWidget *listedTabs = fixture::ui(listed).TabbedNotebook1->tabStrip();
    QWidget *emptyTabs = fixture::ui(empty).TabbedNotebook1->tabStrip();
    const QPoint detailsTab = fixture::ui(listed).TabbedNotebook1->tabRect(1).center();
    TextEntry *choice = fixture::ui(stepped).SelectASubnetSpinEdit->lineEdit();
    QCoreApplication::processEvents();
    if (!expect(state,
                fixture::ui(listed).TabbedNotebook1->pageIndex() == 0
                    && fixture::ui(empty).TabbedNotebook1->pageIndex() == 0
                    && gridLists(*fixture::ui(stepped).SubnetStringGrid, rows[0])
                    && fixture::ui(empty).TabbedNotebook1->tabRect(1).center() == detailsTab
                    && fixture::ui(empty).SelectASubnetSpinEdit->maxValue() == 0,
                "the windows are not in their start states"))
        return;

    qint64 click = 0;
    qint64 listing = 0;
    qint64 pageSwitch = 0;
    bool up = true;
    bool opened = true;
    int firstPart = 0;
    for (auto _ : state) {
        // The three parts take turns at going first after the repaint.
        for (int step = 0; step < 3; ++step) {
            const int part = (firstPart + step) % 3;
            const qint64 start = threadNanoseconds();
            if (part == 0) {
                QTest::mouseClick(listedTabs, Qt::LeftButton, Qt::NoModifier, detailsTab);
                click += threadNanoseconds() - start;
            } else if (part == 1) {
                QTest::keyClick(choice, up ? Qt::Key_Up : Qt::Key_Down);
                listing += threadNanoseconds() - start;
            } else {
                QTest::mouseClick(emptyTabs, Qt::LeftButton, Qt::NoModifier, detailsTab);
                pageSwitch += threadNanoseconds() - start;
            }
        }
        firstPart = (firstPart + 1) % 3;
        up = !up;

        state.PauseTiming();
        opened = opened && fixture::ui(listed).TabbedNotebook1->pageIndex() == 1
            && fixture::ui(empty).TabbedNotebook1->pageIndex() == 1;
        fixture::ui(listed).TabbedNotebook1->setPageIndex(0);
        fixture::ui(empty).TabbedNotebook1->setPageIndex(0);
        choice->setFocus(Qt::TabFocusReason);
        choice->deselect();
        choice->end(false);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }

    expect(state,
           opened && gridLists(*fixture::ui(listed).SubnetStringGrid, rows[0])
               && gridLists(*fixture::ui(stepped).SubnetStringGrid, rows[up ? 0 : 1])
               && fixture::ui(empty).SubnetDetailsTopLabel->text()
                   == QStringLiteral("No subnets to display or subnet choice set at 0.")
               && fixture::ui(empty).SubnetStringGrid->rowCount() == ListedRows + 1
               && fixture::ui(empty).SubnetStringGrid->cell(1, 1).isEmpty(),
           "the clicks did not open the listing, or the steps did not list");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["click_us"] = static_cast<double>(click) / iterations / 1000.0;
    state.counters["listing_us"] = static_cast<double>(listing) / iterations / 1000.0;
    state.counters["switch_us"] = static_cast<double>(pageSwitch) / iterations / 1000.0;
    state.counters["ratio"] = listing + pageSwitch > 0
        ? static_cast<double>(click) / static_cast<double>(listing + pageSwitch)
        : 0.0;
    state.SetLabel("172.16.0.0/8 bits, subnet 5; ratio = click / (listing + page switch)");
}
BENCHMARK(BM_TabClickAgainstListingAndSwitch)->Unit(benchmark::kMicrosecond);

} // namespace
