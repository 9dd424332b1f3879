// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The page "Subnet Details": listings, messages and when the listing is rebuilt (copying it is in
// test_grid).

#include "window_fixture.h"

#include <QTabBar>
#include <QToolButton>

using namespace fixture;

namespace {

// Drives the subnet window through its controls and compares the message label and the address
// grid with worked-out results. Each test builds its own window, sets the subnet bits on the first
// page, opens the second page and picks a subnet; the bits come first because they set the upper
// bound of the choice. Opening the page or changing the choice builds the listing, while later
// changes on the first page wait for the next opening. The two data-driven tests compare sampled
// rows as joined strings, and the others follow one sequence of user actions.
const QString NoSubnets = QStringLiteral("No subnets to display or subnet choice set at 0.");
const QString Heading = QStringLiteral("Subnet details based on settings in main tab.");

// "row|dotted|role" for one grid row.
QString gridRow(const StringGrid &grid, int row)
{
    // Column 2, the binary address, is left out; examples() checks it separately. The
    // three-argument arg() fills all places in one pass, so a percent sign in a cell could not be
    // taken for a place marker.
    return QStringLiteral("%1|%2|%3").arg(grid.cell(0, row), grid.cell(1, row), grid.cell(3, row));
}

// Opens the page before choosing, so the listing comes from the change of the choice on a page
// already showing. Callers that want subnets must set the subnet bits first: with 0 bits the
// choice's bound is 0.
void openDetails(TSubnetForm &form, int subnet)
{
    ui(form).TabbedNotebook1->setPageIndex(1);
    ui(form).SelectASubnetSpinEdit->setValue(subnet);
}

} // namespace

// Qt Test runs the private slots as tests, except initTestCase(), which runs once before them, and
// the slots ending in _data, which supply the rows for the slot of the same name. Renaming one of
// such a pair without the other breaks the link.
class ListingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void examples_data();
    void examples();
    void firstVisitShowsMessageOverClearedGrid();
    void choiceAboveTotalListsLastSubnet();
    void noSubnetsWithZeroBits();
    void zeroChoiceKeepsListingUntilFocusLeaves();
    void rebuiltOnlyWhenOpenedFromMain();
    void smallBlocksWhileBitsTypedAboveBound_data();
    void smallBlocksWhileBitsTypedAboveBound();
};

// Row n shows network + (subnet - 1) * block + (n - 1), and the row count is the block plus a
// header row, with at most 256 address rows. For class C with 2 bits the block is 2^(8-2) = 64, so
// subnet 2 starts at .64, ends at .127 in row 64, and the grid has 65 rows.
void ListingTest::examples_data()
{
    QTest::addColumn<QList<int>>("network");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("subnet");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QStringList>("rows"); // "row|dotted|role", a sample of rows
    const QString reserved = QStringLiteral("Reserved Subnet. DO NOT USE");
    QTest::newRow("class C, 2 bits, subnet 2")
        << QList<int>{199, 0, 0, 0} << 2 << 2 << 65
        << QStringList{"1|199.000.000.064|Subnet Address", "2|199.000.000.065|Host", "63|199.000.000.126|Host",
                       "64|199.000.000.127|Broadcast Address"};
    // In the first and the last subnet the reserved text replaces the usual roles, even in the
    // rows of the subnet address and the broadcast address.
    QTest::newRow("first subnet is reserved")
        << QList<int>{199, 0, 0, 0} << 2 << 1 << 65
        << QStringList{"1|199.000.000.000|" + reserved, "64|199.000.000.063|" + reserved};
    QTest::newRow("last subnet is reserved")
        << QList<int>{199, 0, 0, 0} << 2 << 4 << 65
        << QStringList{"1|199.000.000.192|" + reserved, "64|199.000.000.255|" + reserved};
    QTest::newRow("class C, 6 bits, subnet 2")
        << QList<int>{199, 0, 0, 0} << 6 << 2 << 5
        << QStringList{"1|199.000.000.004|Subnet Address", "2|199.000.000.005|Host", "3|199.000.000.006|Host",
                       "4|199.000.000.007|Broadcast Address"};
    QTest::newRow("class B block fills 256 rows")
        << QList<int>{172, 16, 0, 0} << 8 << 5 << 257
        << QStringList{"1|172.016.004.000|Subnet Address", "255|172.016.004.254|Host",
                       "256|172.016.004.255|Broadcast Address"};
    // The block holds 2^(24-2) = 4,194,304 addresses, but the listing stops after 256. Row 256 is
    // therefore an ordinary host, not the end of the block.
    QTest::newRow("class A block beyond 256 rows has no broadcast row")
        << QList<int>{10, 0, 0, 0} << 2 << 2 << 257
        << QStringList{"1|010.064.000.000|Subnet Address", "256|010.064.000.255|Host"};
    QTest::newRow("host bits as entered")
        << QList<int>{199, 0, 0, 5} << 2 << 2 << 65
        << QStringList{"1|199.000.000.069|Subnet Address", "64|199.000.000.132|Broadcast Address"};
    QTest::newRow("wraps after 255.255.255.255")
        << QList<int>{255, 255, 255, 200} << 2 << 1 << 65
        << QStringList{"1|255.255.255.200|" + reserved, "56|255.255.255.255|" + reserved,
                       "57|000.000.000.000|" + reserved, "64|000.000.000.007|" + reserved};
    QTest::newRow("subnet after the wrap")
        << QList<int>{255, 255, 255, 200} << 2 << 2 << 65 << QStringList{"1|000.000.000.008|Subnet Address"};
    // Blocks are 2^(24-22) = 4 addresses, and 4,194,303 * 4 = 16,777,212 is 255.255.252 in the
    // last three octets.
    QTest::newRow("last of 4,194,304 class A subnets")
        << QList<int>{10, 0, 0, 0} << 22 << 4194304 << 5
        << QStringList{"1|010.255.255.252|" + reserved, "4|010.255.255.255|" + reserved};
    QTest::newRow("one before the last class A subnet")
        << QList<int>{10, 0, 0, 0} << 22 << 4194303 << 5
        << QStringList{"1|010.255.255.248|Subnet Address", "4|010.255.255.251|Broadcast Address"};
}

void ListingTest::examples()
{
    QFETCH(QList<int>, network);
    QFETCH(int, bits);
    QFETCH(int, subnet);
    QFETCH(int, rowCount);
    QFETCH(QStringList, rows);
    auto form = shownWindow();
    setNetwork(*form, network[0], network[1], network[2], network[3], bits);
    openDetails(*form, subnet);
    const StringGrid &grid = *ui(form).SubnetStringGrid;
    QCOMPARE(ui(form).SubnetDetailsTopLabel->text(), Heading);
    QCOMPARE(grid.rowCount(), rowCount);
    // The number that opens each expected string picks the grid row and is also compared with
    // column 0, so that column must count rows from 1.
    for (const QString &expected : rows)
        QCOMPARE(gridRow(grid, expected.section(u'|', 0, 0).toInt()), expected);
    // The binary column is the binary address line of the dotted one.
    QCOMPARE(grid.cell(2, 1).size(), 36);
    // Four groups of eight digits with three blanks make 35 characters. The 36th cannot be a
    // leading blank, since element 3 of the split has to be the fourth octet. toInt() without a
    // base reads "064" as decimal 64, not as octal.
    const QStringList octets = grid.cell(1, 1).split(u'.');
    QCOMPARE(grid.cell(2, 1).split(u' ').at(3).toInt(nullptr, 2), octets.at(3).toInt());
}

void ListingTest::firstVisitShowsMessageOverClearedGrid()
{
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    // A real click on the tab takes the user's way to the page instead of calling setPageIndex().
    QTest::mouseClick(ui(form).TabbedNotebook1->tabStrip(), Qt::LeftButton, {},
                      ui(form).TabbedNotebook1->tabRect(1).center());
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), 1);
    QCOMPARE(ui(form).SubnetDetailsTopLabel->text(), NoSubnets);
    const StringGrid &grid = *ui(form).SubnetStringGrid;
    QCOMPARE(grid.colCount(), 4);
    QCOMPARE(grid.rowCount(), 5); // the design count stays
    QCOMPARE((QStringList{grid.cell(0, 0), grid.cell(1, 0), grid.cell(2, 0), grid.cell(3, 0)}),
             (QStringList{"Host", "IP Address", "Binary Address", "Details"}));
    QCOMPARE((QList<int>{grid.colWidth(0), grid.colWidth(1), grid.colWidth(2), grid.colWidth(3)}),
             (QList<int>{40, 110, 260, 200}));
    QVERIFY(grid.cell(1, 1).isEmpty());

    // Up arrow twice: subnet 1, then subnet 2.
    QTest::mouseClick(ui(form).SelectASubnetSpinEdit->upButton(), Qt::LeftButton);
    // The first click moves the choice from 0 to 1, which replaces the message state with a
    // listing; grid refers to the live control, so it shows each rebuild.
    QCOMPARE(grid.cell(3, 1), QStringLiteral("Reserved Subnet. DO NOT USE"));
    QTest::mouseClick(ui(form).SelectASubnetSpinEdit->upButton(), Qt::LeftButton);
    QCOMPARE(gridRow(grid, 64), QStringLiteral("64|199.000.000.127|Broadcast Address"));
}

void ListingTest::choiceAboveTotalListsLastSubnet()
{
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    openDetails(*form, 2);
    ui(form).SelectASubnetSpinEdit->lineEdit()->setFocus();
    paste(ui(form).SelectASubnetSpinEdit, QStringLiteral("9"));
    // With 2 bits there are 4 subnets, so 9 becomes 4 without the test moving the focus away.
    // Subnet 4 starts at 3 * 64 = 192.
    QCOMPARE(ui(form).SelectASubnetSpinEdit->text(), QStringLiteral("4"));
    QCOMPARE(ui(form).SubnetDetailsTopLabel->text(), Heading);
    QCOMPARE(ui(form).SubnetStringGrid->rowCount(), 65);
    QCOMPARE(gridRow(*ui(form).SubnetStringGrid, 1), QStringLiteral("1|199.000.000.192|Reserved Subnet. DO NOT USE"));
    QCOMPARE(gridRow(*ui(form).SubnetStringGrid, 64), QStringLiteral("64|199.000.000.255|Reserved Subnet. DO NOT USE"));
}

void ListingTest::noSubnetsWithZeroBits()
{
    auto form = shownWindow(); // 0 subnet bits: the choice's bound is 0, below its lower bound 1
    ui(form).TabbedNotebook1->setPageIndex(1);
    ui(form).SelectASubnetSpinEdit->lineEdit()->setFocus();
    paste(ui(form).SelectASubnetSpinEdit, QStringLiteral("3"));
    // Where the two bounds conflict the lower one wins, so the box shows 1. The message still
    // stands, because there is no subnet 1 to list.
    QCOMPARE(ui(form).SelectASubnetSpinEdit->text(), QStringLiteral("1"));
    QCOMPARE(ui(form).SubnetDetailsTopLabel->text(), NoSubnets);
    QVERIFY(ui(form).SubnetStringGrid->cell(1, 1).isEmpty());
}

void ListingTest::zeroChoiceKeepsListingUntilFocusLeaves()
{
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    openDetails(*form, 2);
    // A value below the lower bound may stand while it is being typed. It brings up the message
    // but does not clear the grid, unlike the first visit, where nothing had been listed yet.
    type(ui(form).SelectASubnetSpinEdit, QStringLiteral("0"));
    QCOMPARE(ui(form).SubnetDetailsTopLabel->text(), NoSubnets);
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1), QStringLiteral("199.000.000.064")); // the previous listing

    // Moving the focus corrects 0 to 1, and that change lists subnet 1 from 199.0.0.0.
    ui(form).SubnetStringGrid->setFocus(Qt::TabFocusReason);
    QCOMPARE(ui(form).SelectASubnetSpinEdit->text(), QStringLiteral("1"));
    QCOMPARE(ui(form).SubnetDetailsTopLabel->text(), Heading);
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1), QStringLiteral("199.000.000.000"));
}

void ListingTest::rebuiltOnlyWhenOpenedFromMain()
{
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    openDetails(*form, 2);

    // Back on "Main", changes there leave the listing as it was.
    ui(form).TabbedNotebook1->setPageIndex(0);
    ui(form).IPSpinEdit4->setValue(5);
    ui(form).SubnetBitsSpinEdit->setValue(6);
    QCOMPARE(ui(form).SubnetStringGrid->rowCount(), 65);
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1), QStringLiteral("199.000.000.064"));

    // Opening the page again rebuilds it from what "Main" shows now.
    ui(form).TabbedNotebook1->setPageIndex(1);
    QCOMPARE(ui(form).SubnetStringGrid->rowCount(), 5);
    QCOMPARE(gridRow(*ui(form).SubnetStringGrid, 1), QStringLiteral("1|199.000.000.009|Subnet Address"));
}

// Class C has 8 host bits, so 7, 8 and 9 subnet bits leave blocks of 2, 1 and 0 addresses. The row
// count equals hosts + 3: 0 gives 3, -1 gives 2 and -2 gives 1. In a block of one address the
// broadcast role wins over the subnet address.
void ListingTest::smallBlocksWhileBitsTypedAboveBound_data()
{
    QTest::addColumn<QString>("typedBits");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("hosts 0: two rows") << "7" << 3
                                       << QStringList{"1|199.000.000.002|Subnet Address",
                                                      "2|199.000.000.003|Broadcast Address"};
    QTest::newRow("hosts -1: one broadcast row") << "8" << 2 << QStringList{"1|199.000.000.001|Broadcast Address"};
    QTest::newRow("hosts -2: header row only") << "9" << 1 << QStringList{};
}

void ListingTest::smallBlocksWhileBitsTypedAboveBound()
{
    QFETCH(QString, typedBits);
    QFETCH(int, rowCount);
    QFETCH(QStringList, rows);
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    // Leaves the choice at 2 and a listing of 65 rows in the grid, so the small row counts below
    // can only come from the second opening.
    openDetails(*form, 2);
    ui(form).TabbedNotebook1->setPageIndex(0);

    // The page opens while the typed value still stands: the handler runs before the focus moves.
    ui(form).SubnetBitsSpinEdit->lineEdit()->setFocus();
    paste(ui(form).SubnetBitsSpinEdit, typedBits);
    ui(form).TabbedNotebook1->setPageIndex(1);
    // The box is back at 6, yet the grid keeps the listing for the typed bits: 6 bits would give 5
    // rows. Correcting the bits does not rebuild the listing.
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("6")); // corrected afterwards

    const StringGrid &grid = *ui(form).SubnetStringGrid;
    QCOMPARE(grid.rowCount(), rowCount);
    // For 9 bits the list is empty and this loop does nothing; the row count and the fixed rows
    // carry that case.
    for (const QString &expected : rows)
        QCOMPARE(gridRow(grid, expected.section(u'|', 0, 0).toInt()), expected);
    if (rowCount == 1)
        QCOMPARE(grid.fixedRows(), 0); // row 0 is an ordinary row now
}

// Generates main(), which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ListingTest)
#include "test_listing.moc"
