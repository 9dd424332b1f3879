// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The string grid: the fixed row kept in view while the rows scroll, and ordinary once the row
// count drops to 1; copying (Ctrl+C and the right-click menu); the cell store (cells beyond the
// counts, rewrites, batched announcements) and its model under QAbstractItemModelTester; where the
// cell texts are drawn; a new listing opening at its first row; the plain copies of the read-only
// boxes.

#include "window_fixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>

#include <limits>

using namespace fixture;

namespace {

const QStringList HeaderTexts = {"Host", "IP Address", "Binary Address", "Details"};

// The window listing the given subnet on the open page "Subnet Details".
std::unique_ptr<TSubnetForm> listing(const QList<int> &network, int bits, int subnet)
{
    auto form = shownWindow();
    setNetwork(*form, network[0], network[1], network[2], network[3], bits);
    ui(form).TabbedNotebook1->setPageIndex(1);
    ui(form).SelectASubnetSpinEdit->setValue(subnet);
    QCoreApplication::processEvents();
    return form;
}

void scrollToEnd(StringGrid *grid)
{
    QCoreApplication::processEvents(); // the scroll range follows the rows once laid out
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCoreApplication::processEvents();
}

// The rectangle of the given cell in the grid's own coordinates, as the view lays it out now.
QRect cellInGrid(const StringGrid *grid, int col, int row)
{
    const QRect rect = grid->visualRect(grid->model()->index(row, col));
    return rect.translated(grid->viewport()->geometry().topLeft());
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Chooses the action with the given text from the grid's right-click menu, opened by a right
// click at the given point of the widget (the grid's viewport or its header), as a mouse would.
// Returns the texts the menu offered.
QStringList chooseFromMenu(QWidget *target, const QPoint &at, const QString &choice)
{
    QStringList offered;
    whenModalShown<QMenu>([&offered, choice](QMenu *menu) {
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            offered << action->text();
            if (action->text() == choice)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    });
    QWindow *window = target->window()->windowHandle();
    QTest::mouseClick(window, Qt::RightButton, {}, target->mapTo(target->window(), at));
    static_cast<void>(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }));
    return offered;
}

} // namespace

class GridTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void headerRowStaysInView_data();
    void headerRowStaysInView();
    void headerRowTurnsOrdinaryAtOneRow();
    void headerCellsReadByScreenReaders();
    void copying_data();
    void copying();
    void cellsKeptAcrossTheStore();
    void modelPassesTheModelTester();
    void readTextSurvivesRewrite();
    void batchAnnouncesOnce();
    void textTwoPixelsInAndClipped();
    void newListingStartsAtItsFirstRow_data();
    void newListingStartsAtItsFirstRow();
    void readOnlyBoxCopiesPlain_data();
    void readOnlyBoxCopiesPlain();
};

void GridTest::headerRowStaysInView_data()
{
    QTest::addColumn<QList<int>>("network");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("subnet");
    QTest::addColumn<QString>("lastRow"); // "row|dotted"
    QTest::newRow("64 rows") << QList<int>{199, 0, 0, 0} << 2 << 2 << "64|199.000.000.127";
    QTest::newRow("256 rows") << QList<int>{172, 16, 0, 0} << 8 << 5 << "256|172.016.004.255";
}

void GridTest::headerRowStaysInView()
{
    QFETCH(QList<int>, network);
    QFETCH(int, bits);
    QFETCH(int, subnet);
    QFETCH(QString, lastRow);
    auto form = listing(network, bits, subnet);
    StringGrid *grid = ui(form).SubnetStringGrid;
    const int last = lastRow.section(u'|', 0, 0).toInt();
    QCOMPARE(grid->rowCount(), last + 1);
    QCOMPARE(grid->cell(1, last), lastRow.section(u'|', 1, 1));

    scrollToEnd(grid);
    const QRect viewport = grid->viewport()->geometry();
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QVERIFY(viewport.contains(cellInGrid(grid, 1, last))); // the last row is in view...
    QVERIFY(!viewport.intersects(cellInGrid(grid, 1, 1))); // ...the first address rows are not

    // The header stands at the top of the grid, above the scrolling rows, and shows row 0 in
    // the columns' places and widths.
    const QHeaderView *header = grid->horizontalHeader();
    QVERIFY(header->isVisible());
    QCOMPARE(header->geometry().top(), grid->contentsRect().top());
    QCOMPARE(header->geometry().bottom() + 1, viewport.top());
    QCOMPARE(header->height(), 24);
    for (int col = 0; col < grid->colCount(); ++col) {
        QCOMPARE(header->model()->headerData(col, Qt::Horizontal).toString(), HeaderTexts[col]);
        QCOMPARE(header->sectionViewportPosition(col), grid->columnViewportPosition(col));
        QCOMPARE(header->sectionSize(col), grid->colWidth(col));
    }

    // Drawn so: a button-face band with text in it at the top, address rows below.
    const QImage image = grid->grab().toImage();
    const int band = header->geometry().top() + 12;
    const int freeX = header->geometry().left() + header->sectionViewportPosition(2) + 250; // right of "Binary Address"
    QCOMPARE(QColor(image.pixel(freeX, band)), grid->palette().color(QPalette::Button));
    QCOMPARE(QColor(image.pixel(freeX, viewport.top() + 12)), grid->palette().color(QPalette::Base));
    const QRect headerCell(header->geometry().left() + header->sectionViewportPosition(1), header->geometry().top(),
                           grid->colWidth(1) - 1, 23);
    bool inked = false;
    for (int x = headerCell.left(); x <= headerCell.right() && !inked; ++x) {
        for (int y = headerCell.top(); y <= headerCell.bottom() && !inked; ++y)
            inked = isInk(image.pixel(x, y));
    }
    QVERIFY2(inked, "no text drawn in the header cell \"IP Address\"");
}

void GridTest::headerRowTurnsOrdinaryAtOneRow()
{
    StringGrid grid;
    grid.resize(300, 200);
    grid.setCell(0, 0, QStringLiteral("top"));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.horizontalHeader()->isVisible());
    QVERIFY(!grid.visualRect(grid.model()->index(0, 0)).isValid()); // row 0 is in the header

    grid.setRowCount(1);
    QCoreApplication::processEvents();
    QVERIFY(grid.horizontalHeader()->isHidden());
    const QRect top = grid.visualRect(grid.model()->index(0, 0));
    QCOMPARE(top.topLeft(), QPoint(0, 0)); // the first row of the scrolling part
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, top.center());
    QCOMPARE(grid.selectedText(), QStringLiteral("top"));

    // Growing again keeps it ordinary: it scrolls away with the others.
    grid.setRowCount(40);
    QCoreApplication::processEvents();
    QVERIFY(grid.horizontalHeader()->isHidden());
    scrollToEnd(&grid);
    QVERIFY(!grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(0, 0))));
    QVERIFY(grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(39, 0))));
}

void GridTest::headerCellsReadByScreenReaders()
{
    auto form = listing({199, 0, 0, 0}, 2, 2);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(ui(form).SubnetStringGrid);
    QVERIFY(table);
    QStringList headers;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface *child = table->child(i);
        if (child && child->role() == QAccessible::ColumnHeader && !child->state().invisible)
            headers << child->text(QAccessible::Name);
    }
    QCOMPARE(headers, HeaderTexts);
}

void GridTest::copying_data()
{
    // Every way to copy from a grid, in one table: Ctrl+C and each item of the right-click menu, on
    // the window's listing (rows 1 and 2 of 199.0.0.0 with 2 subnet bits, subnet 2, selected by
    // dragging over columns 1 to 3), and Ctrl+C on a grid of letters with an empty cell.
    QTest::addColumn<QString>("grid"); // "listing" or "letters"
    QTest::addColumn<QString>("way"); // "Ctrl+C", or the menu item chosen
    QTest::addColumn<bool>("onHeader"); // the menu opened over the header row
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("selected");
    const QString rows = QStringLiteral("199.000.000.064\t11000111 00000000 00000000 01000000 \tSubnet Address\n"
                                        "199.000.000.065\t11000111 00000000 00000000 01000001 \tHost");
    const QString headers = QStringLiteral("IP Address\tBinary Address\tDetails\n");
    // For other programs: addresses unpadded, no blanks at the ends of the cells.
    const QString plainRows = QStringLiteral("199.0.0.64\t11000111 00000000 00000000 01000000\tSubnet Address\n"
                                             "199.0.0.65\t11000111 00000000 00000000 01000001\tHost");
    QTest::newRow("listing, Ctrl+C") << "listing"
                                     << "Ctrl+C" << false << rows << 6;
    QTest::newRow("listing, Copy") << "listing"
                                   << "Copy" << false << rows << 6;
    QTest::newRow("listing, Copy with Headers") << "listing"
                                                << "Copy with Headers" << false << headers + rows << 6;
    QTest::newRow("listing, Copy with Headers, from the header") << "listing"
                                                                 << "Copy with Headers" << true << headers + rows << 6;
    QTest::newRow("listing, Copy Plain") << "listing"
                                         << "Copy Plain" << false << plainRows << 6;
    QTest::newRow("listing, Copy Plain with Headers") << "listing"
                                                      << "Copy Plain with Headers" << false << headers + plainRows << 6;
    // Copies nothing itself: every address cell, none of the header's, is selected, and Ctrl+C then
    // copies all 64 rows (checked below).
    QTest::newRow("listing, Select All") << "listing"
                                         << "Select All" << false << QString() << 64 * 4;
    // Rows 1 and 2, columns 0 and 1; the cell (1, 2) is empty and copies as nothing between its tabs.
    QTest::newRow("letters, Ctrl+C") << "letters"
                                     << "Ctrl+C" << false << "a1\tb1\na2\t" << 4;
}

void GridTest::copying()
{
    QFETCH(QString, grid);
    QFETCH(QString, way);
    QFETCH(bool, onHeader);
    QFETCH(QString, clipboard);
    QFETCH(int, selected);
    std::unique_ptr<TSubnetForm> form;
    StringGrid letters;
    StringGrid *target = &letters;
    if (grid == u"listing") {
        form = listing({199, 0, 0, 0}, 2, 2);
        target = ui(form).SubnetStringGrid;
        // Rows 1 and 2, columns 1 to 3, selected by dragging.
        const QPoint from = target->visualRect(target->model()->index(1, 1)).center();
        const QPoint to = target->visualRect(target->model()->index(2, 3)).center();
        QTest::mousePress(target->viewport(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, target->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target->viewport(), &move);
        QTest::mouseRelease(target->viewport(), Qt::LeftButton, {}, to);
    } else {
        letters.setColCount(3);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col)
                letters.setCell(col, row, QStringLiteral("%1%2").arg(QChar(u'a' + col)).arg(row));
        }
        letters.setCell(1, 2, QString());
        letters.selectionModel()->select(QItemSelection(letters.model()->index(1, 0), letters.model()->index(2, 1)),
                                         QItemSelectionModel::Select);
    }
    QCOMPARE(target->selectionModel()->selectedIndexes().size(), grid == u"listing" ? 6 : 4);

    QApplication::clipboard()->setText(QStringLiteral("before"));
    if (way == u"Ctrl+C") {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    } else {
        QWidget *at = onHeader ? static_cast<QWidget *>(target->horizontalHeader()) : target->viewport();
        const QPoint point = onHeader ? QPoint(target->columnViewportPosition(1) + 5, 5)
                                      : target->visualRect(target->model()->index(2, 3)).center();
        const QStringList offered = chooseFromMenu(at, point, way);
        QVERIFY(!QApplication::activePopupWidget()); // the menu closed
        QCOMPARE(offered,
                 (QStringList{"Copy", "Copy with Headers", "Copy Plain", "Copy Plain with Headers", "Select All"}));
    }
    QCOMPARE(target->selectionModel()->selectedIndexes().size(), selected);
    if (!clipboard.isEmpty()) {
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    } else {
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QApplication::clipboard()->text().split(u'\n');
        QCOMPARE(lines.size(), 64);
        QCOMPARE(lines.first(),
                 QStringLiteral("1\t199.000.000.064\t11000111 00000000 00000000 01000000 \tSubnet Address"));
        QCOMPARE(lines.last(),
                 QStringLiteral("64\t199.000.000.127\t11000111 00000000 00000000 01111111 \tBroadcast Address"));
    }
}

void GridTest::cellsKeptAcrossTheStore()
{
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3);
    grid.setCell(1, 1, QStringLiteral("a"));
    grid.setCell(3, 9, QStringLiteral("beyond the rows"));
    grid.setCell(7, 1, QStringLiteral("beyond the columns")); // widens every stored row
    grid.setCell(200000, 300000, QStringLiteral("far out"));
    grid.setCell(std::numeric_limits<int>::max(), 1, QStringLiteral("last column"));
    grid.setCell(2, 2, QStringLiteral("emptied"));
    grid.setCell(2, 2, QString());
    grid.setRowCount(1);
    grid.setColCount(1);
    const QList<QPair<QPoint, QString>> expected = {{{1, 1}, "a"},
                                                    {{3, 9}, "beyond the rows"},
                                                    {{7, 1}, "beyond the columns"},
                                                    {{200000, 300000}, "far out"},
                                                    {{2, 2}, ""},
                                                    {{0, 0}, ""},
                                                    {{5, 5}, ""},
                                                    {{-1, 3}, ""}};
    for (const auto &[at, text] : expected)
        QCOMPARE(grid.cell(at.x(), at.y()), text);

    // Shown again once the counts take them in.
    grid.setColCount(8);
    grid.setRowCount(10);
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("a"));
    QCOMPARE(grid.model()->index(9, 3).data().toString(), QStringLiteral("beyond the rows"));
    QCOMPARE(grid.model()->index(1, 7).data().toString(), QStringLiteral("beyond the columns"));
    QCOMPARE(grid.model()->index(2, 2).data().toString(), QString());
    // A far cell stays put when the store grows to cover its place.
    grid.setCell(200001, 300001, QStringLiteral("farther"));
    grid.setCell(600, 600, QStringLiteral("near"));
    QCOMPARE(grid.cell(200000, 300000), QStringLiteral("far out"));
    QCOMPARE(grid.cell(200001, 300001), QStringLiteral("farther"));
    QCOMPARE(grid.cell(600, 600), QStringLiteral("near"));
}

void GridTest::modelPassesTheModelTester()
{
    // The window's own grid under the tester while listings of every size come and go, the header
    // row turns ordinary and back, and cells are written beyond the counts: the tester checks each
    // announcement against what the model then answers.
    auto form = shownWindow();
    StringGrid *grid = ui(form).SubnetStringGrid;
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    setNetwork(*form, 172, 16, 0, 0, 8); // 254 hosts per subnet: listings of 256 rows
    ui(form).TabbedNotebook1->setPageIndex(1);
    QCOMPARE(grid->rowCount(), 5); // the message: the grid cleared, as designed
    ui(form).SelectASubnetSpinEdit->setValue(5);
    QCOMPARE(grid->rowCount(), 257);
    QCOMPARE(grid->cell(1, 256), QStringLiteral("172.016.004.255"));
    ui(form).TabbedNotebook1->setPageIndex(0);
    ui(form).SubnetBitsSpinEdit->setValue(14); // 2 hosts per subnet: 4 rows
    ui(form).TabbedNotebook1->setPageIndex(1);
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->cell(1, 1), QStringLiteral("172.016.000.016")); // subnet 5 starts at 4 x 4
    ui(form).SelectASubnetSpinEdit->setValue(0); // the message; the listing stays
    QCOMPARE(grid->rowCount(), 5);

    grid->setRowCount(1); // the header row turns ordinary
    QCOMPARE(grid->fixedRows(), 0);
    grid->setRowCount(300);
    grid->setColCount(0);
    QCOMPARE(grid->colCount(), 1);
    grid->setColCount(6);
    grid->setCell(5, 299, QStringLiteral("last"));
    grid->setCell(40, 1000, QStringLiteral("beyond the counts"));
    {
        const StringGrid::Batch batch(*grid);
        for (int row = 0; row < 300; ++row)
            grid->setCell(row % 5, row, QString::number(row));
    }
    grid->setRowCount(2);
    QCOMPARE(grid->cell(5, 299), QStringLiteral("last"));
}

void GridTest::readTextSurvivesRewrite()
{
    // A text read from a cell keeps its characters when the cell is rewritten or emptied.
    StringGrid grid;
    QString written = QStringLiteral("199.000.000.064");
    written.detach();
    grid.setCell(1, 1, written);
    grid.setCell(1, 1, QString());
    grid.setCell(1, 1, written); // the cell may now own its own copy
    const QString read = grid.cell(1, 1);
    grid.setCell(1, 1, QStringLiteral("010.064.000.000"));
    QCOMPARE(read, QStringLiteral("199.000.000.064"));
    written[0] = u'x';
    QCOMPARE(grid.cell(1, 1), QStringLiteral("010.064.000.000"));
    grid.setCell(1, 1, QString());
    QCOMPARE(read, QStringLiteral("199.000.000.064"));
}

void GridTest::batchAnnouncesOnce()
{
    StringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(5);
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy headerChanged(grid.model(), &QAbstractItemModel::headerDataChanged);
    {
        const StringGrid::Batch batch(grid);
        grid.setCell(1, 2, QStringLiteral("x"));
        {
            const StringGrid::Batch inner(grid);
            grid.setCell(3, 4, QStringLiteral("y"));
        }
        grid.setCell(2, 0, QStringLiteral("heading"));
        grid.setCell(9, 9, QStringLiteral("unseen")); // beyond the counts
        QCOMPARE(grid.cell(3, 4), QStringLiteral("y")); // written at once, announced later
        QCOMPARE(changed.count(), 0);
    }
    QCOMPARE(changed.count(), 1);
    const auto topLeft = changed.first().at(0).value<QModelIndex>();
    const auto bottomRight = changed.first().at(1).value<QModelIndex>();
    QCOMPARE(QPoint(topLeft.column(), topLeft.row()), QPoint(1, 0));
    QCOMPARE(QPoint(bottomRight.column(), bottomRight.row()), QPoint(3, 4));
    QCOMPARE(headerChanged.count(), 1); // row 0 stands in the header

    // Without a batch every write is announced by itself; a write of the text shown, not at all.
    changed.clear();
    grid.setCell(0, 1, QStringLiteral("z"));
    grid.setCell(0, 1, QStringLiteral("z"));
    QCOMPARE(changed.count(), 1);
}

void GridTest::textTwoPixelsInAndClipped()
{
    StringGrid grid;
    grid.setColCount(3);
    grid.setColWidth(0, 40);
    grid.resize(300, 150);
    const QString wide = QStringLiteral("HHHHHHHHHHHHHHHH"); // far wider than its 40-pixel column
    grid.setCell(0, 0, wide);
    grid.setCell(0, 1, wide);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.grab().toImage();
    const QFontMetrics metrics(grid.font());
    const QRect ink = metrics.tightBoundingRect(QStringLiteral("H")); // relative to the pen on the baseline

    // For the header cell and for a body cell: the ink of the first "H" begins where text placed
    // 2 pixels in from the cell's left and top edges puts it, and nothing spills into column 1.
    const QRect header = QRect(grid.horizontalHeader()->geometry().topLeft(), QSize(39, 23));
    const QRect body = cellInGrid(&grid, 0, 1);
    for (const QRect &cell : {header, body}) {
        int left = -1;
        int top = -1;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (isInk(image.pixel(x, y))) {
                    left = left < 0 ? x : qMin(left, x);
                    top = top < 0 ? y : top;
                }
            }
        }
        QVERIFY2(qAbs(left - (cell.left() + 2 + ink.left())) <= 1, qPrintable(QStringLiteral("left %1").arg(left)));
        QVERIFY2(qAbs(top - (cell.top() + 2 + metrics.ascent() + ink.top())) <= 1,
                 qPrintable(QStringLiteral("top %1").arg(top)));
        const QRect next(cell.right() + 2, cell.top(), 20, cell.height()); // past the grid line
        for (int y = next.top(); y <= next.bottom(); ++y) {
            for (int x = next.left(); x <= next.right(); ++x)
                QVERIFY2(!isInk(image.pixel(x, y)), "text spilled into the next column");
        }
    }
}

void GridTest::newListingStartsAtItsFirstRow_data()
{
    QTest::addColumn<bool>("throughThePage"); // left and reopened "Subnet Details" instead of choosing anew
    QTest::newRow("next subnet chosen") << false;
    QTest::newRow("page reopened") << true;
}

void GridTest::newListingStartsAtItsFirstRow()
{
    // 172.16.0.0 with 5 bits: subnet 3 is cut at 256 rows; scrolled to its end, then subnet 4 (or
    // the same subnet again) opens at its subnet address, under the header row.
    QFETCH(bool, throughThePage);
    auto form = listing({172, 16, 0, 0}, 5, 3);
    StringGrid *grid = ui(form).SubnetStringGrid;
    scrollToEnd(grid);
    QVERIFY(grid->verticalScrollBar()->value() > 0);
    QVERIFY(!grid->viewport()->rect().intersects(grid->visualRect(grid->model()->index(1, 1))));

    if (throughThePage) {
        ui(form).TabbedNotebook1->setPageIndex(0);
        ui(form).TabbedNotebook1->setPageIndex(1);
    } else {
        ui(form).SelectASubnetSpinEdit->setValue(4);
    }
    QCoreApplication::processEvents();
    QCOMPARE(grid->cell(1, 1), throughThePage ? QStringLiteral("172.016.016.000") : QStringLiteral("172.016.024.000"));
    const QRect first = grid->visualRect(grid->model()->index(1, 1));
    QCOMPARE(first.top(), 0); // the first scrolling row at the top of the rows
    QVERIFY(grid->horizontalHeader()->isVisible());
    QCOMPARE(grid->horizontalHeader()->geometry().bottom() + 1, grid->viewport()->geometry().top());
    QCOMPARE(grid->indexAt(QPoint(first.center().x(), 1)).row(), 1);
}

void GridTest::readOnlyBoxCopiesPlain_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("plain");
    // 172.16.0.0 with 5 subnet bits, host 172.16.19.77, worked by hand.
    QTest::newRow("figure") << "NumberOfHostsPerSubnetEdit"
                            << "2,046"
                            << "2046";
    QTest::newRow("large figure") << "UseableHostsEdit"
                                  << "61,380"
                                  << "61380";
    QTest::newRow("small figure") << "NumberOfSubnetsEdit"
                                  << "32"
                                  << "32";
    QTest::newRow("mask") << "SubnetMaskEdit"
                          << "255.255.248.000"
                          << "255.255.248.0";
    QTest::newRow("host portion") << "HostHostPortionInDecimalEdit"
                                  << "000.000.003.077"
                                  << "0.0.3.77";
    QTest::newRow("binary, blank at the end") << "NetworkIPInBinaryEdit"
                                              << "10101100 00010000 00000000 00000000 "
                                              << "10101100 00010000 00000000 00000000";
    QTest::newRow("class") << "NetworkClassEdit"
                           << "B"
                           << "B";
}

void GridTest::readOnlyBoxCopiesPlain()
{
    QFETCH(QString, box);
    QFETCH(QString, shown);
    QFETCH(QString, plain);
    auto form = shownWindow();
    setNetwork(*form, 172, 16, 0, 0, 5);
    ui(form).HostSpinEdit3->setValue(19);
    ui(form).HostSpinEdit4->setValue(77);
    auto *edit = form->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    QCOMPARE(edit->text(), shown);

    // The right-click menu offers a plain copy beside the usual ones; with nothing selected it
    // copies the whole text.
    edit->deselect();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const QStringList offered = chooseFromMenu(edit, edit->rect().center(), QStringLiteral("Copy Plain"));
    QVERIFY2(offered.contains(QStringLiteral("Copy Plain")), qPrintable(offered.join(u'|')));
    QVERIFY(offered.indexOf(QStringLiteral("Copy Plain"))
            > offered.indexOf(QRegularExpression(QStringLiteral("^&?Copy"))));
    QCOMPARE(QApplication::clipboard()->text(), plain);

    // Ctrl+C copies the text as shown, as before.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), shown);
}

QTEST_MAIN(GridTest)
#include "test_grid.moc"
