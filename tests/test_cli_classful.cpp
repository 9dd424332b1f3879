// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// veradine-cli --classful against the main window: the same inputs typed into the window's spin
// edits and given to the command line must show the same texts, figure for figure and row for row.

#include "window_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace fixture;

namespace {

// Runs the command line tool with --json put before the given arguments and returns the single
// page object it prints. A failed start, a timeout, a nonzero exit code or unusable output all
// come back as an empty object, so the caller needs just one isEmpty() check.
QJsonObject cliPage(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VERADINE_CLI), QStringList{QStringLiteral("--json")} + arguments);
    // The wait comes first because the exit code means nothing until the process has ended. It
    // also returns false when the program could not be started.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning("veradine-cli: %s", process.readAllStandardError().constData());
        return {};
    }
    const QJsonArray array = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    // Text that does not parse gives a null document and so an array of size 0, which ends as an
    // empty object, just as an array of two or more pages does.
    return array.size() == 1 ? array.first().toObject() : QJsonObject();
}

// Needs at least four dot-separated parts, since the indexes are not checked against the list's
// size. A part that is not a number becomes 0.
std::array<int, 4> octets(const QString &dotted)
{
    const QStringList parts = dotted.split(u'.');
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

} // namespace

class CliClassfulTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void sameTextsAsTheWindow_data();
    void sameTextsAsTheWindow();
};

// Qt Test pairs this with sameTextsAsTheWindow by the _data suffix and runs that test once per
// row. Column names and types must match its QFETCH lines.
void CliClassfulTest::sameTextsAsTheWindow_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("subnet"); // 0: no listing

    QTest::newRow("start values") << "199.0.0.0" << 0 << "199.0.0.0" << 0;
    QTest::newRow("guide's worked example") << "172.16.0.0" << 5 << "172.16.9.9" << 2;
    // Class A leaves 24 bits after the network octet. Taking 22 gives 2^22 = 4194304 subnets, so
    // this number selects the last one, with 2 host bits and 4 addresses.
    QTest::newRow("class A, most bits, last subnet") << "10.0.0.0" << 22 << "10.200.7.77" << 4194304;
    QTest::newRow("class A, host below the network") << "10.8.0.0" << 4 << "10.5.6.7" << 1;
    // 8 of class B's 16 host bits go to the subnet, leaving 8, hence 2^8 = 256 addresses to list.
    QTest::newRow("class B, 256-row listing") << "172.16.0.0" << 8 << "172.16.5.200" << 6;
    QTest::newRow("class C, host of another network") << "192.168.1.0" << 2 << "10.0.0.77" << 3;
    QTest::newRow("class C, network with host bits") << "199.0.0.5" << 6 << "199.0.0.130" << 64;
    QTest::newRow("class D") << "224.1.2.3" << 3 << "224.1.2.99" << 8;
    QTest::newRow("class E, top") << "255.255.255.255" << 1 << "255.255.255.255" << 2;
    QTest::newRow("class B, no bits") << "128.0.0.0" << 0 << "128.0.255.255" << 0;
}

void CliClassfulTest::sameTextsAsTheWindow()
{
    QFETCH(QString, network);
    QFETCH(int, bits);
    QFETCH(QString, host);
    QFETCH(int, subnet);

    // The window, filled as a user fills it: network, bits, host, then the subnet on its page.
    auto form = shownWindow();
    const std::array<int, 4> n = octets(network), h = octets(host);
    SpinEdit *networkEdits[] = {ui(form).IPSpinEdit1, ui(form).IPSpinEdit2, ui(form).IPSpinEdit3, ui(form).IPSpinEdit4};
    SpinEdit *hostEdits[] = {ui(form).HostSpinEdit1, ui(form).HostSpinEdit2, ui(form).HostSpinEdit3,
                             ui(form).HostSpinEdit4};
    for (std::size_t i = 0; i < 4; ++i)
        networkEdits[i]->setValue(n[i]);
    ui(form).SubnetBitsSpinEdit->setValue(bits);
    for (std::size_t i = 0; i < 4; ++i)
        hostEdits[i]->setValue(h[i]);
    // Subnet 0 leaves the listing page alone. The --subnet argument below hangs on the same
    // condition, and the two must stay in step or the sides would get different inputs.
    if (subnet > 0) {
        ui(form).TabbedNotebook1->setPageIndex(1);
        ui(form).SelectASubnetSpinEdit->setValue(subnet);
    }

    QStringList arguments{QStringLiteral("--classful"), network, QStringLiteral("--bits"), QString::number(bits),
                          QStringLiteral("--host"),     host};
    if (subnet > 0)
        arguments << QStringLiteral("--subnet") << QString::number(subnet);
    const QJsonObject page = cliPage(arguments);
    // QVERIFY leaves the test here on failure; otherwise an empty page would make each lookup
    // below yield an empty string.
    QVERIFY(!page.isEmpty());
    // A missing key or a value that is not a JSON string reads as empty, so figures have to arrive
    // as formatted text to match the window.
    const auto text = [&page](const char *key) { return page.value(QLatin1String(key)).toString(); };

    QCOMPARE(text("network"), networkAddress(*form));
    QCOMPARE(text("network_class"), ui(form).NetworkClassEdit->text());
    QCOMPARE(text("network_binary"), ui(form).NetworkIPInBinaryEdit->text());
    QCOMPARE(text("bits_available"), ui(form).SubnetBitsAvailableEdit->text());
    // Compared with the text read back from the spin edit, not with the bits column, so a value
    // the window had altered would show as a difference.
    QCOMPARE(text("subnet_bits"), ui(form).SubnetBitsSpinEdit->text());
    QCOMPARE(text("total_subnets"), ui(form).NumberOfSubnetsEdit->text());
    QCOMPARE(text("hosts_per_subnet"), ui(form).NumberOfHostsPerSubnetEdit->text());
    QCOMPARE(text("useable_subnets"), ui(form).UseableSubnetsEdit->text());
    QCOMPARE(text("useable_hosts"), ui(form).UseableHostsEdit->text());
    QCOMPARE(text("subnet_mask_binary"), ui(form).SubnetMaskInBinaryEdit->text());
    QCOMPARE(text("subnet_mask"), ui(form).SubnetMaskEdit->text());
    QCOMPARE(text("host"), hostAddress(*form));
    QCOMPARE(text("host_binary"), ui(form).HostIPinBinaryEdit->text());
    QCOMPARE(text("network_portion_binary"), ui(form).HostNetworkPortionInBinaryEdit->text());
    QCOMPARE(text("host_portion_binary"), ui(form).HostHostPortionInBinaryEdit->text());
    QCOMPARE(text("network_portion"), ui(form).HostNetworkPortionInDecimalEdit->text());
    QCOMPARE(text("host_portion"), ui(form).HostHostPortionInDecimalEdit->text());

    const QJsonArray rows = page.value(QStringLiteral("rows")).toArray();
    // An absent "rows" key and an empty array both count as no listing.
    if (subnet == 0) {
        QVERIFY(rows.isEmpty());
        return;
    }
    const StringGrid &grid = *ui(form).SubnetStringGrid;
    // Grid row 0 has no counterpart in the JSON, hence the minus 1.
    QCOMPARE(rows.size(), grid.rowCount() - 1);
    // Without this, a grid holding just row 0 and an empty array would agree at 0 rows and the
    // loop would compare nothing.
    QVERIFY(!rows.isEmpty());
    // Grid row 1 pairs with rows[0]; in the 256-row case, grid row 256 pairs with rows[255].
    for (int row = 1; row < grid.rowCount(); ++row) {
        const QJsonObject cells = rows[row - 1].toObject();
        // The keys follow the order of grid columns 0 to 3, since the two lists are compared
        // position by position.
        const QStringList cli{cells.value("host").toString(), cells.value("ip_address").toString(),
                              cells.value("binary_address").toString(), cells.value("details").toString()};
        const QStringList window{grid.cell(0, row), grid.cell(1, row), grid.cell(2, row), grid.cell(3, row)};
        QCOMPARE(cli, window);
    }
}

QTEST_MAIN(CliClassfulTest)
#include "test_cli_classful.moc"
