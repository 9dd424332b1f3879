// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The planner's split view as a user meets it with large plans and long lists: a table whose
// memory follows what it shows (16,777,216 rows scrolled to their end, then back to a small plan);
// going to a subnet by number or by an address it holds; selecting and copying rows far into a
// split; the host rule chooser; columns shown whole; the request list's paste and keys; the export
// of any number of rows in a worker (equal to veradine-cli's output, cancelled without touching the
// old file, the window alive meanwhile).

#include "export_job.h"
#include "plan_model.h"
#include "plan_table_view.h"
#include "planner_page.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

using namespace fixture;

namespace {

constexpr int PlannerIndex = 3;

PlannerPage *openPlanner(TSubnetForm &form)
{
    ui(form).TabbedNotebook1->setPageIndex(PlannerIndex);
    return ui(form).Planner;
}

QString shownCell(const PlannerPage *planner, int row, int column)
{
    return planner->model()->data(planner->model()->index(row, column)).toString();
}

QString shownNumber(const PlannerPage *planner, int row)
{
    return planner->model()->headerData(row, Qt::Vertical).toString();
}

// The request list as (name, hosts) rows.
QList<QPair<QString, QString>> requestRows(const PlannerPage *planner)
{
    QList<QPair<QString, QString>> rows;
    const QTableWidget *table = planner->requestsTable();
    for (int row = 0; row < table->rowCount(); ++row)
        rows.append({table->item(row, 0) ? table->item(row, 0)->text() : QString(),
                     table->item(row, 1) ? table->item(row, 1)->text() : QString()});
    return rows;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// veradine-cli's output for arguments, hashed as it comes (it can be hundreds of megabytes).
QByteArray cliHash(const QStringList &arguments, qint64 *size)
{
    QProcess cli;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *size = 0;
    QObject::connect(&cli, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray chunk = cli.readAllStandardOutput();
        *size += chunk.size();
        hash.addData(chunk);
    });
    cli.start(QStringLiteral(VERADINE_CLI), arguments);
    if (!cli.waitForFinished(120000) || cli.exitCode() != 0)
        return {};
    const QByteArray rest = cli.readAllStandardOutput();
    *size += rest.size();
    hash.addData(rest);
    return hash.result().toHex();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class SplitViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true); // the settings of a test, not the user's
        initApplication();
        QSettings().clear();
    }

    void tableMemoryFollowsWhatIsShown();
    void typingThatKeepsThePlanKeepsTheTable();
    void goToAnAddress_data();
    void goToAnAddress();
    void copyRowsFarIntoASplit();
    void hostRuleChooser();
    void columnsShownWhole();
    void pastedLists_data();
    void pastedLists();
    void requestRowsByKeysAndButtons();
    void addRowButtonStaysPut();
    void exportOfMillionsOfRowsEqualsTheCommandLine_data();
    void exportOfMillionsOfRowsEqualsTheCommandLine();
    void cancelledExportLeavesTheOldFile();
    void failedExportSaysWhy();
    void pageExportCancelled();
    void exportDialogRemembersTheFolder();
};

void SplitViewTest::tableMemoryFollowsWhatIsShown()
{
    // 10.0.0.0/8 into /32: the table's header holds a record per model row, and the model holds the
    // rows shown, not 16,777,216; the scroll bar still spans the plan, and at its end the last
    // subnet shows at the bottom with its number.
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    QTableView *table = planner->table();
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
    planner->lengthSpin()->setValue(32);
    PlanModel *model = planner->model();
    QCOMPARE(model->planRows(), veradine::Uint128(16777216));
    const int fits = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    QVERIFY2(model->rowCount() >= 1 && model->rowCount() <= fits + 1, qPrintable(QString::number(model->rowCount())));
    QCOMPARE(table->verticalHeader()->count(), model->rowCount());
    QScrollBar *bar = table->verticalScrollBar();
    QCOMPARE(bar->maximum(), 16777216 - model->rowCount());
    bar->setValue(bar->maximum());
    const int bottom = model->rowCount() - 1;
    QCOMPARE(shownCell(planner, bottom, PlanModel::Subnet), QStringLiteral("10.255.255.255/32"));
    QCOMPARE(shownNumber(planner, bottom), QStringLiteral("16777216"));
    // The last row is drawn where the user sees it: inside the viewport.
    QVERIFY(table->viewport()->rect().contains(table->visualRect(model->index(bottom, 0))));
    // A step up with the wheel's scroll bar, and back to the top by keys.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(shownNumber(planner, bottom), QStringLiteral("16777215"));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(shownCell(planner, 0, PlanModel::Subnet), QStringLiteral("10.0.0.0/32"));
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(table->currentIndex().row(), bottom);
    QCOMPARE(shownCell(planner, bottom, PlanModel::Subnet), QStringLiteral("10.255.255.255/32"));
    QCOMPARE(bar->value(), bar->maximum());

    // ::/0 into /128, 2^128 rows: the bar's 2^30 steps spread over them, its ends the plan's ends.
    planner->networkEdit()->setText(QStringLiteral("::/0"));
    planner->lengthSpin()->setValue(128);
    QCOMPARE(bar->maximum(), 1 << 30);
    bar->setValue(bar->maximum());
    QCOMPARE(shownCell(planner, bottom, PlanModel::Subnet),
             QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"));
    QCOMPARE(shownNumber(planner, bottom), QStringLiteral("340282366920938463463374607431768211456"));
    QCOMPARE(shownCell(planner, bottom, PlanModel::Name),
             QStringLiteral("340,282,366,920,938,463,463,374,607,431,768,211,456"));
    bar->setValue(1 << 29); // half way
    QCOMPARE(shownCell(planner, 0, PlanModel::Subnet).left(5), QStringLiteral("7fff:"));
    bar->setValue(0);
    QCOMPARE(shownCell(planner, 0, PlanModel::Subnet), QStringLiteral("::/128"));

    // Back to a small plan: four rows, and nothing of the split is left in the table.
    planner->networkEdit()->setText(QStringLiteral("192.168.0.0/24"));
    planner->lengthSpin()->setValue(26);
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(table->verticalHeader()->count(), 4);
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(shownNumber(planner, 3), QStringLiteral("4"));
    QVERIFY(planner->planTable()->selectedPlanRows().empty());

    // A taller table shows more rows, a shorter one fewer: still what fits.
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
    planner->lengthSpin()->setValue(32);
    const int before = model->rowCount();
    form->resize(form->width(), form->height() + 200);
    QTRY_VERIFY(model->rowCount() > before);
    QCOMPARE(table->verticalHeader()->count(), model->rowCount());
}

void SplitViewTest::typingThatKeepsThePlanKeepsTheTable()
{
    // A keystroke that leaves the plan as it was (a blank, a mask for the same length) rebuilds
    // nothing: the table keeps its place and its selected row.
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
    planner->lengthSpin()->setValue(32);
    QVERIFY(planner->goToSubnet(QStringLiteral("9000000")));
    QSignalSpy resets(planner->model(), &QAbstractItemModel::modelReset);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8 "));
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0 255.0.0.0"));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(shownNumber(planner, planner->table()->currentIndex().row()), QStringLiteral("9000000"));
    planner->networkEdit()->setText(QStringLiteral("11.0.0.0/8"));
    QCOMPARE(resets.count(), 1);
}

void SplitViewTest::goToAnAddress_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<int>("length"); // 0: VLSM, Sales 50 and Link 2
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("number"); // the row's subnet number, empty when there is none
    QTest::addColumn<QString>("subnet"); // or the message
    QTest::newRow("IPv4 /24s") << "10.45.0.0/16" << 24 << "10.45.200.17"
                               << "201"
                               << "10.45.200.0/24";
    QTest::newRow("first address") << "10.45.0.0/16" << 24 << "10.45.0.0"
                                   << "1"
                                   << "10.45.0.0/24";
    QTest::newRow("last address") << "10.45.0.0/16" << 24 << " 10.45.255.255 "
                                  << "256"
                                  << "10.45.255.0/24";
    QTest::newRow("IPv6 /48s") << "2001:db8::/32" << 48 << "2001:db8:abcd::1"
                               << "43982"
                               << "2001:db8:abcd::/48";
    QTest::newRow("the last of 2^128") << "::/0" << 128 << "340282366920938463463374607431768211456"
                                       << "340282366920938463463374607431768211456"
                                       << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128";
    QTest::newRow("one before it") << "::/0" << 128 << "340282366920938463463374607431768211455"
                                   << "340282366920938463463374607431768211455"
                                   << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe/128";
    QTest::newRow("by number still") << "10.45.0.0/16" << 24 << "17"
                                     << "17"
                                     << "10.45.16.0/24";
    QTest::newRow("VLSM placed") << "192.168.0.0/24" << 0 << "192.168.0.65"
                                 << "2"
                                 << "192.168.0.64/31";
    QTest::newRow("VLSM free") << "192.168.0.0/24" << 0 << "192.168.0.200"
                               << "8"
                               << "192.168.0.128/25";
    QTest::newRow("outside") << "10.45.0.0/16" << 24 << "10.46.0.1"
                             << ""
                             << "No subnet holds 10.46.0.1: the plan covers 10.45.0.0/16.";
    QTest::newRow("other family") << "10.45.0.0/16" << 24 << "2001:db8::1"
                                  << ""
                                  << "No subnet holds 2001:db8::1: the plan covers 10.45.0.0/16.";
    QTest::newRow("not an address") << "10.45.0.0/16" << 24 << "10.45.200"
                                    << ""
                                    << "Go to: ";
    QTest::newRow("not a number") << "10.45.0.0/16" << 24 << "twelve"
                                  << ""
                                  << "\"twelve\" is neither a subnet number nor an address.";
    QTest::newRow("past any count") << "10.45.0.0/16" << 24 << QString(50, u'9') << ""
                                    << "There is no subnet " + QString(50, u'9') + ": the plan has 256.";
    QTest::newRow("empty") << "10.45.0.0/16" << 24 << ""
                           << ""
                           << "Type the number of a subnet, or an address, to go to.";
    QTest::newRow("past the end") << "10.45.0.0/16" << 24 << "257"
                                  << ""
                                  << "There is no subnet 257: the plan has 256.";
}

void SplitViewTest::goToAnAddress()
{
    QFETCH(QString, network);
    QFETCH(int, length);
    QFETCH(QString, wanted);
    QFETCH(QString, number);
    QFETCH(QString, subnet);
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(network);
    if (length == 0) {
        planner->setMode(PlannerPage::Mode::Vlsm);
        planner->setRequests({{"Sales", "50"}, {"Link", "2"}});
    } else {
        planner->lengthSpin()->setValue(length);
    }
    // Typed into the box and Enter pressed, as a user goes there.
    planner->goToEdit()->clear();
    QTest::keyClicks(planner->goToEdit(), wanted);
    QCOMPARE(planner->goToEdit()->text(), wanted); // the dots and colons are kept
    QTest::keyClick(planner->goToEdit(), Qt::Key_Return);
    if (number.isEmpty()) {
        QVERIFY2(planner->freeLabel()->text().startsWith(subnet), qPrintable(planner->freeLabel()->text()));
        return;
    }
    const QModelIndex current = planner->table()->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(shownNumber(planner, current.row()), number);
    QCOMPARE(shownCell(planner, current.row(), PlanModel::Subnet), subnet);
    const auto &selected = planner->planTable()->selectedPlanRows();
    QCOMPARE(selected.size(), std::size_t(1));
    QCOMPARE(PlanModel::subnetNumber(selected[0].first), number);
    QCOMPARE(selected[0].last, selected[0].first);
    QVERIFY(planner->table()->selectionModel()->isRowSelected(current.row(), {}));
}

void SplitViewTest::copyRowsFarIntoASplit()
{
    // Subnet 16,000,000 of 10.0.0.0/8 into /32 and the two after it, selected with Shift+Down and
    // copied with Ctrl+C (veradine-cli --csv --split 32 10.0.0.0/8, lines 16,000,001 to 16,000,003;
    // the table's texts group the numbers for people).
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
    planner->lengthSpin()->setValue(32);
    QTableView *table = planner->table();
    QVERIFY(planner->goToSubnet(QStringLiteral("16000000")));
    table->setFocus(); // Alt+T
    QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Name\tSubnet\tFirst host\tLast host\tBroadcast\tHosts\tRequested\tUnused\n"
                            "16,000,000\t10.244.35.255/32\t10.244.35.255\t10.244.35.255\t\t1\t\t\n"
                            "16,000,001\t10.244.36.0/32\t10.244.36.0\t10.244.36.0\t\t1\t\t\n"
                            "16,000,002\t10.244.36.1/32\t10.244.36.1\t10.244.36.1\t\t1\t\t"));

    // A selection that runs past what the table shows: from subnet 1, Shift+Page Down three pages;
    // each copied row is the one its number names.
    QVERIFY(planner->goToSubnet(QStringLiteral("1")));
    const int page = qMax(1, planner->model()->rowCount() - 1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(planner->planTable()->selectedPlanRowCount(), veradine::Uint128(3 * page + 1));
    QVERIFY(planner->model()->firstShown() > 0); // the window moved under the selection
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    QCOMPARE(lines.size(), 3 * page + 2);
    QCOMPARE(lines[1].section(u'\t', 0, 1), QStringLiteral("1\t10.0.0.0/32"));
    QCOMPARE(lines.last().section(u'\t', 0, 0), QLocale(QLocale::English).toString(3 * page + 1));
    QCOMPARE(lines.last().section(u'\t', 1, 1), QStringLiteral("10.0.0.%1/32").arg(3 * page));

    // Ctrl+click on the last row shown takes it out and keeps the rows scrolled away.
    const int bottom = planner->model()->rowCount() - 1;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(planner->model()->index(bottom, 1)).center());
    QCOMPARE(planner->planTable()->selectedPlanRowCount(), veradine::Uint128(3 * page));
    QCOMPARE(planner->planTable()->selectedPlanRows().front().first, veradine::Uint128(0));

    // Ctrl+A takes the whole split, too many to copy: said so, the clipboard left alone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(planner->planTable()->selectedPlanRowCount(), veradine::Uint128(16777216));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(planner->freeLabel()->text().contains(QStringLiteral("Too many rows")));
}

void SplitViewTest::hostRuleChooser()
{
    // 192.0.2.0/24 into /31: a /31 holds 2 hosts under the standard rule (RFC 3021), none under the
    // classic one; the status names the rule; VLSM follows it (four 2-host links fill a /29 as
    // /31s under standard, and do not fit under classic, which needs /30s).
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("192.0.2.0/24"));
    planner->lengthSpin()->setValue(31);
    QComboBox *rule = planner->hostRuleBox();
    QCOMPARE(rule->currentIndex(), 0);
    QCOMPARE(shownCell(planner, 0, PlanModel::Hosts), QStringLiteral("2"));
    QCOMPARE(shownCell(planner, 0, PlanModel::FirstHost), QStringLiteral("192.0.2.0"));
    QVERIFY2(planner->statusLabel()->text().contains(QStringLiteral("2 usable hosts each. Host rule: standard")),
             qPrintable(planner->statusLabel()->text()));
    rule->setCurrentIndex(1);
    QCOMPARE(planner->hostRule(), veradine::HostRule::Classic);
    QCOMPARE(shownCell(planner, 0, PlanModel::Hosts), QStringLiteral("0"));
    QVERIFY2(planner->statusLabel()->text().contains(QStringLiteral("0 usable hosts each. Host rule: classic")),
             qPrintable(planner->statusLabel()->text()));
    // The export writes the rule chosen.
    QTemporaryDir dir;
    QString error;
    QVERIFY(planner->exportTo(dir.filePath("p.json"), PlannerPage::Format::Json, &error));
    QVERIFY(readFile(dir.filePath("p.json")).contains("\"host_rule\":\"classic\""));

    planner->networkEdit()->setText(QStringLiteral("192.0.2.0/29"));
    planner->setMode(PlannerPage::Mode::Vlsm);
    planner->setRequests({{"a", "2"}, {"b", "2"}, {"c", "2"}, {"d", "2"}});
    // The reason is said once: "d (2 hosts, a /30) does not fit: ...", not "Does not fit: ... does not fit".
    QVERIFY2(planner->statusLabel()->text().count(QStringLiteral("not fit"), Qt::CaseInsensitive) == 1,
             qPrintable(planner->statusLabel()->text()));
    rule->setCurrentIndex(0);
    QCOMPARE(planner->model()->planRows(), veradine::Uint128(4));
    QCOMPARE(shownCell(planner, 3, PlanModel::Subnet), QStringLiteral("192.0.2.6/31"));
}

void SplitViewTest::columnsShownWhole()
{
    // At the window's default size, for the widest texts of both families: every column is at least
    // as wide as its header and as every cell shown (nothing cut), and the table scrolls sideways to
    // its last column, Unused.
    auto form = shownWindow();
    QCOMPARE(form->size(), QSize(630, 443));
    PlannerPage *planner = openPlanner(*form);
    QTableView *table = planner->table();
    const struct
    {
        const char *network;
        int length;
        const char *goTo;
    } plans[] = {{"2001:db8:abcd::/46", 64, "262144"},
                 {"2001:db8::/32", 127, "1"},
                 {"::/0", 1, "2"},
                 {"255.255.255.0/24", 30, "64"}};
    QStringList faults;
    for (const auto &plan : plans) {
        planner->networkEdit()->setText(QString::fromLatin1(plan.network));
        planner->lengthSpin()->setValue(plan.length);
        QVERIFY(planner->goToSubnet(QString::fromLatin1(plan.goTo)));
        QCoreApplication::processEvents(); // the table's layout after the new widths
        for (int column = 0; column < PlanModel::ColumnCount; ++column) {
            const QString header = planner->model()->headerData(column, Qt::Horizontal).toString();
            if (table->horizontalHeader()->fontMetrics().horizontalAdvance(header) + 8 > table->columnWidth(column))
                faults << QStringLiteral("%1: header %2 cut").arg(QString::fromLatin1(plan.network), header);
            for (int row = 0; row < planner->model()->rowCount(); ++row) {
                const QString text = shownCell(planner, row, column);
                if (table->fontMetrics().horizontalAdvance(text) + 6 > table->columnWidth(column))
                    faults << QStringLiteral("%1: %2 cut").arg(QString::fromLatin1(plan.network), text);
            }
        }
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        const QRect last = table->visualRect(planner->model()->index(0, PlanModel::Unused));
        if (!table->viewport()->rect().contains(QRect(last.left(), last.top(), last.width(), 1)))
            faults << QStringLiteral("%1: Unused not reached").arg(QString::fromLatin1(plan.network));
        table->horizontalScrollBar()->setValue(0);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // The summary keeps its two lines: a longer one is cut at a word with "…", whole in its tooltip.
    QCOMPARE(planner->statusLabel()->toolTip().contains(QStringLiteral("Host rule")), false);
    planner->setMode(PlannerPage::Mode::Vlsm);
    const QString name = QStringList(QList<QString>(40, QStringLiteral("word"))).join(u' ');
    planner->setRequests({{name, QStringLiteral("many")}});
    QLabel *status = planner->statusLabel();
    QVERIFY2(status->text().endsWith(QChar(0x2026)), qPrintable(status->text()));
    QVERIFY(status->heightForWidth(status->contentsRect().width()) <= status->contentsRect().height());
    QCOMPARE(status->toolTip(),
             QStringLiteral("Row 1 (%1): the hosts must be a whole number, not \"many\".").arg(name));
    // The cells say what they hold in full in their tooltips (for a column narrowed by hand).
    table->setColumnWidth(PlanModel::Subnet, 30);
    QCOMPARE(planner->model()->data(planner->model()->index(0, PlanModel::Subnet), Qt::ToolTipRole).toString(),
             shownCell(planner, 0, PlanModel::Subnet));
    QCOMPARE(table->textElideMode(), Qt::ElideMiddle);
}

void SplitViewTest::pastedLists_data()
{
    using Rows = QList<QPair<QString, QString>>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QList<int>>("badLines");
    QTest::newRow("tabs, from a spreadsheet") << "Sales\t50\nOffice\t20\r\nLab\t10\n"
                                              << Rows{{"Sales", "50"}, {"Office", "20"}, {"Lab", "10"}} << QList<int>{};
    QTest::newRow("commas with a header") << "name,hosts\nSales,50\nLink, 2\n"
                                          << Rows{{"Sales", "50"}, {"Link", "2"}} << QList<int>{};
    QTest::newRow("tab header") << "Subnet\tHost count\nA\t1,000\n" << Rows{{"A", "1000"}} << QList<int>{};
    QTest::newRow("quoted name") << "\"Sales, east\",50\n\"Say \"\"hi\"\"\",3"
                                 << Rows{{"Sales, east", "50"}, {"Say \"hi\"", "3"}} << QList<int>{};
    QTest::newRow("blank lines skipped, numbers kept") << "a,1\n\n\nb,2\n"
                                                       << Rows{{"a", "1"}, {"b", "2"}} << QList<int>{};
    QTest::newRow("a name without hosts is kept and reported")
        << "Sales,50\nLab\nLink,2" << Rows{{"Sales", "50"}, {"Lab", ""}, {"Link", "2"}} << QList<int>{2};
    QTest::newRow("bad counts by line") << "a,ten\nb,-3\nc,2.5\nd,4\n\ne,\n"
                                        << Rows{{"a", "ten"}, {"b", "-3"}, {"c", "2.5"}, {"d", "4"}, {"e", ""}}
                                        << QList<int>{1, 2, 3, 6};
    QTest::newRow("a first line that is no header")
        << "Sales,lots\nb,2" << Rows{{"Sales", "lots"}, {"b", "2"}} << QList<int>{1};
    QTest::newRow("extra columns ignored") << "a\t5\tVLAN 10\n" << Rows{{"a", "5"}} << QList<int>{};
    QTest::newRow("nothing") << "\n  \n" << Rows{} << QList<int>{};
}

void SplitViewTest::pastedLists()
{
    using Rows = QList<QPair<QString, QString>>;
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QFETCH(QList<int>, badLines);
    const PlannerPage::RequestList list = PlannerPage::readRequestList(text);
    QCOMPARE(list.rows, rows);
    QCOMPARE(list.badLines, badLines);

    // Pasted with Ctrl+V into the empty list: the rows replace its empty row, the bad lines are
    // named, and a row without a host count stops the plan with its row named.
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->setMode(PlannerPage::Mode::Vlsm);
    QApplication::clipboard()->setText(text);
    planner->requestsTable()->setFocus();
    QTest::keyClick(planner->requestsTable(), Qt::Key_V, Qt::ControlModifier);
    if (rows.isEmpty()) {
        QCOMPARE(requestRows(planner), (Rows{{"", ""}}));
        QVERIFY(planner->freeLabel()->text().startsWith(QStringLiteral("Nothing to paste")));
        return;
    }
    QCOMPARE(requestRows(planner), rows);
    const QString report = planner->freeLabel()->text();
    for (int line : badLines)
        QVERIFY2(report.contains(QString::number(line)), qPrintable(report));
    if (badLines.isEmpty())
        QVERIFY2(!report.contains(QStringLiteral("line")), qPrintable(report));
    else
        QVERIFY2(planner->statusLabel()->text().startsWith(QStringLiteral("Row ")),
                 qPrintable(planner->statusLabel()->text()));
}

void SplitViewTest::requestRowsByKeysAndButtons()
{
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/24"));
    planner->setMode(PlannerPage::Mode::Vlsm);
    QTableWidget *requests = planner->requestsTable();
    QCOMPARE(requestRows(planner), (QList<QPair<QString, QString>>{{"", ""}})); // no examples to overwrite
    planner->setRequests({{"a", "10"}, {"b", "20"}, {"c", "30"}});
    requests->setFocus();
    requests->setCurrentCell(0, 0);
    // Insert adds an empty row below the current one and edits its name.
    QTest::keyClick(requests, Qt::Key_Insert);
    QCOMPARE(requests->rowCount(), 4);
    QCOMPARE(requests->currentRow(), 1);
    QWidget *editor = QApplication::focusWidget(); // the cell's editor
    QVERIFY(editor && editor != requests && requests->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits after the key
    requests->setCurrentCell(1, 1);
    QTest::keyClicks(requests, QStringLiteral("5")); // typing starts the edit
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(requestRows(planner),
             (QList<QPair<QString, QString>>{{"a", "10"}, {"new", "5"}, {"b", "20"}, {"c", "30"}}));
    QCOMPARE(planner->model()->planRows() > 4, true);
    // Ctrl+Return from the last row adds one at the end.
    requests->setFocus();
    requests->setCurrentCell(3, 1);
    QTest::keyClick(requests, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(requests->rowCount(), 5);
    QCOMPARE(requests->currentRow(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // One value pasted goes into the current cell, as in a spreadsheet.
    requests->setFocus();
    requests->setCurrentCell(4, 1);
    QApplication::clipboard()->setText(QStringLiteral("7\n"));
    QTest::keyClick(requests, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(requests->item(4, 1)->text(), QStringLiteral("7"));
    requests->item(4, 1)->setText(QString());
    // Ctrl+Delete removes the selected rows (the new empty one and "a").
    requests->setFocus();
    requests->clearSelection();
    requests->selectionModel()->select(requests->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    requests->selectionModel()->select(requests->model()->index(4, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(requests, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(requestRows(planner), (QList<QPair<QString, QString>>{{"new", "5"}, {"b", "20"}, {"c", "30"}}));
    // Remove row removes the selected rows too; the plan follows.
    requests->clearSelection();
    requests->selectionModel()->select(QItemSelection(requests->model()->index(1, 0), requests->model()->index(2, 1)),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(planner->findChild<QPushButton *>(QStringLiteral("PlannerRemoveRowButton")), Qt::LeftButton);
    QCOMPARE(requestRows(planner), (QList<QPair<QString, QString>>{{"new", "5"}}));
    QCOMPARE(shownCell(planner, 0, PlanModel::Subnet), QStringLiteral("10.0.0.0/29"));
    // Removing the last row leaves one empty row to type in.
    requests->setFocus();
    requests->selectRow(0);
    QTest::keyClick(requests, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(requestRows(planner), (QList<QPair<QString, QString>>{{"", ""}}));
    // The keys are named where a user looks for them.
    QVERIFY(requests->toolTip().contains(QStringLiteral("Insert")));
    QVERIFY(requests->toolTip().contains(QStringLiteral("Ctrl+Delete")));
    QVERIFY(requests->toolTip().contains(QStringLiteral("Ctrl+V")));
}

void SplitViewTest::addRowButtonStaysPut()
{
    // The free-space line below the list rewraps from one line to several: the buttons stay where
    // they are.
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/16"));
    planner->setMode(PlannerPage::Mode::Vlsm);
    auto *add = planner->findChild<QPushButton *>(QStringLiteral("PlannerAddRowButton"));
    planner->setRequests({{"a", "32000"}});
    QApplication::processEvents();
    const QPoint before = add->mapTo(planner, QPoint(0, 0));
    const int oneLine = planner->freeLabel()->height();
    planner->networkEdit()->setText(QStringLiteral("2001:db8:abcd::/48"));
    planner->setRequests({{"a", "1"}, {"b", "3"}, {"c", "7"}, {"d", "13"}, {"e", "29"}});
    QApplication::processEvents();
    QVERIFY2(planner->freeLabel()->height() > oneLine, qPrintable(planner->freeLabel()->text()));
    QCOMPARE(add->mapTo(planner, QPoint(0, 0)), before);
}

void SplitViewTest::exportOfMillionsOfRowsEqualsTheCommandLine_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("option");
    QTest::newRow("CSV") << static_cast<int>(PlannerPage::Format::Csv) << "--csv";
    QTest::newRow("JSON") << static_cast<int>(PlannerPage::Format::Json) << "--json";
}

void SplitViewTest::exportOfMillionsOfRowsEqualsTheCommandLine()
{
    // 10.0.0.0/11 into /32: 2,097,152 rows, past the old limit of 1,048,576, written whole while the
    // window's thread goes on (a timer of the window keeps firing), and equal to the command line's.
    QFETCH(int, format);
    QFETCH(QString, option);
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/11"));
    planner->lengthSpin()->setValue(32);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan"));
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    QString error = QStringLiteral("not run");
    QVERIFY2(planner->exportTo(path, static_cast<PlannerPage::Format>(format), &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY2(ticks > 0, "the window's thread was held while the export ran");
    qint64 size = 0;
    const QByteArray expected = cliHash(
        {option, QStringLiteral("--split"), QStringLiteral("32"), QStringLiteral("10.0.0.0/11")}, &size);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(fileHash(path), expected);
    QVERIFY(size > 2097152 * 30);
}

void SplitViewTest::cancelledExportLeavesTheOldFile()
{
    // An export that goes on until it is told to stop: its dialog shows past 250 ms, the user presses
    // Cancel there, the next progress call says no, and the file holds what it held before.
    auto form = shownWindow();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.csv"));
    writeFile(path, "the old plan\n");
    bool dialogShown = false;
    QString dialogText;
    whenModalShown<QProgressDialog>([&](QProgressDialog *dialog) {
        dialogShown = true;
        dialogText = dialog->labelText();
        if (auto *cancel = dialog->findChild<QPushButton *>())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    bool sawNo = false;
    QString error = QStringLiteral("not run");
    const bool written = runExport(
        form.get(), path, QStringLiteral("Exporting the test"),
        [&sawNo](veradine::OutputBuffer &out, const veradine::Progress &progress) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            for (std::uint64_t row = 0; std::chrono::steady_clock::now() < until; ++row) {
                out.put("a row of the export\n");
                if (!progress(row, 1000000)) {
                    sawNo = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        },
        &error);
    QVERIFY(dialogShown);
    QCOMPARE(dialogText, QStringLiteral("Exporting the test"));
    QVERIFY(sawNo);
    QVERIFY(!written);
    QCOMPARE(error, QString());
    QCOMPARE(readFile(path), QByteArray("the old plan\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"plan.csv"}); // no temporary left behind

    // Cancelled before its first bytes, a new file is never made.
    whenModalShown<QProgressDialog>([](QProgressDialog *dialog) {
        if (auto *cancel = dialog->findChild<QPushButton *>())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    const QString fresh = dir.filePath(QStringLiteral("new.csv"));
    QVERIFY(!runExport(
        form.get(), fresh, QStringLiteral("Exporting the test"),
        [](veradine::OutputBuffer &, const veradine::Progress &progress) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < until && progress(0, 1))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        &error));
    QCOMPARE(error, QString());
    QVERIFY(!QFileInfo::exists(fresh));

    // A short export shows no dialog and replaces the file.
    dialogShown = false;
    QVERIFY(runExport(
        form.get(), path, QStringLiteral("quick"),
        [](veradine::OutputBuffer &out, const veradine::Progress &) { out.put("the new plan\n"); }, &error));
    QCOMPARE(readFile(path), QByteArray("the new plan\n"));
    QTest::qWait(50);
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(top) || !top->isVisible());
}

void SplitViewTest::failedExportSaysWhy()
{
    auto form = shownWindow();
    QString error;
    QVERIFY(!runExport(
        form.get(), QStringLiteral("/nonexistent/folder/plan.csv"), QStringLiteral("x"),
        [](veradine::OutputBuffer &out, const veradine::Progress &) { out.put("x"); }, &error));
    QVERIFY2(error.contains(QStringLiteral("No such file")), qPrintable(error));
}

void SplitViewTest::pageExportCancelled()
{
    // All of ::/0 into /128 can never be written: Cancel in its progress dialog ends it, the page
    // says so, and the file there before is left as it was.
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("::/0"));
    planner->lengthSpin()->setValue(128);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    writeFile(path, "[]\n");
    QString label;
    whenModalShown<QProgressDialog>([&label](QProgressDialog *dialog) {
        label = dialog->labelText();
        if (auto *cancel = dialog->findChild<QPushButton *>())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QString error = QStringLiteral("not run");
    QVERIFY(!planner->exportTo(path, PlannerPage::Format::Json, &error));
    QCOMPARE(error, QString());
    QVERIFY2(label.contains(QStringLiteral("plan.json")), qPrintable(label));
    QCOMPARE(readFile(path), QByteArray("[]\n"));
}

void SplitViewTest::exportDialogRemembersTheFolder()
{
    // Export CSV... into a folder; the next Export JSON... opens there, also in a new window.
    QTemporaryDir dir;
    QString first;
    {
        auto form = shownWindow();
        PlannerPage *planner = openPlanner(*form);
        whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
            first = dialog->directory().absolutePath();
            dialog->selectFile(dir.filePath(QStringLiteral("campus.csv")));
            static_cast<QDialog *>(dialog)->accept(); // as Save does
        });
        QTest::mouseClick(planner->findChild<QPushButton *>(QStringLiteral("PlannerExportCsvButton")), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("campus.csv"))));
        QVERIFY2(planner->freeLabel()->text().startsWith(QStringLiteral("Exported to")),
                 qPrintable(planner->freeLabel()->text()));
    }
    QVERIFY(first != dir.path());
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    QString second;
    whenModalShown<QFileDialog>([&](QFileDialog *dialog) { second = dialog->directory().absolutePath(); });
    QTest::mouseClick(planner->findChild<QPushButton *>(QStringLiteral("PlannerExportJsonButton")), Qt::LeftButton);
    QCOMPARE(second, QFileInfo(dir.path()).absoluteFilePath());
}

QTEST_MAIN(SplitViewTest)
#include "test_split_view.moc"
