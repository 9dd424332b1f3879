// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The network side of the main window, start-up and the error box, on the real window.

#include "window_fixture.h"

#include <QSettings>
#include <QStandardPaths>

#include <QTimer>

#include <stdexcept>
#include <utility>

using namespace fixture;

class NetworkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void startUpState();
    void startUpBuildsNoListingAndRunsOnce();
    void settingsAndDataUnderTheProjectsName();
    void workedExamples_data();
    void workedExamples();
    void classBoundaries_data();
    void classBoundaries();
    void subnetBitsFollowTheClass();
    void octetCorrections_data();
    void octetCorrections();
    void typedSubnetBitsAboveBound();
    void subnetBitsBeyondThirtyTwoBits_data();
    void subnetBitsBeyondThirtyTwoBits();
    void errorInHandlerReachesErrorBox();
    void exitButtonEndsTheProgram_data();
    void exitButtonEndsTheProgram();
};

void NetworkTest::startUpState()
{
    auto form = shownWindow();
    QCOMPARE(networkAddress(*form), QStringLiteral("199.0.0.0"));
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("C"));
    QCOMPARE(ui(form).SubnetBitsAvailableEdit->text(), QStringLiteral("6"));
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("0"));
    QCOMPARE(ui(form).SubnetBitsSpinEdit->maxValue(), 6);
    QCOMPARE(ui(form).NetworkIPInBinaryEdit->text(), QStringLiteral("11000111 00000000 00000000 00000000 "));
    QCOMPARE(ui(form).NumberOfSubnetsEdit->text(), QStringLiteral("0"));
    QCOMPARE(ui(form).NumberOfHostsPerSubnetEdit->text(), QStringLiteral("0"));
    QCOMPARE(ui(form).UseableSubnetsEdit->text(), QStringLiteral("0"));
    QCOMPARE(ui(form).UseableHostsEdit->text(), QStringLiteral("256"));
    QCOMPARE(ui(form).SubnetMaskInBinaryEdit->text(), QStringLiteral("11111111 11111111 11111111 00000000"));
    QCOMPARE(ui(form).SubnetMaskEdit->text(), QStringLiteral("255.255.255.000"));
    QCOMPARE(hostAddress(*form), QStringLiteral("199.0.0.0"));
    QCOMPARE(ui(form).HostNetworkPortionInDecimalEdit->text(), QStringLiteral("199.000.000.000"));
    QCOMPARE(ui(form).HostHostPortionInDecimalEdit->text(), QStringLiteral("000.000.000.000"));
    QCOMPARE(ui(form).SelectASubnetSpinEdit->text(), QStringLiteral("0"));
    QCOMPARE(ui(form).SelectASubnetSpinEdit->maxValue(), 0);
    QCOMPARE(ui(form).SubnetDetailsTopLabel->text(), QStringLiteral("Subnet details based on settings in main tab."));
    QCOMPARE(ui(form).TabbedNotebook1->pageIndex(), 0);
    QCOMPARE(form->windowTitle(), QStringLiteral("Veradine"));
    QCOMPARE(QApplication::focusWidget(), ui(form).ExitButton);

    // No placeholder (a control's own name) is left in any edit or label.
    for (const QLineEdit *edit : form->findChildren<QLineEdit *>())
        QVERIFY2(!edit->text().contains(u"Edit"), qPrintable(edit->objectName() + QStringLiteral(": ") + edit->text()));
    QVERIFY(!ui(form).SubnetDetailsTopLabel->text().contains(u"Label"));
}

// The settings and the autosaves go where a desktop user looks for them, in the project's folder
// rather than Qt's "Unknown Organization"; the window's title stays "Veradine".
void NetworkTest::settingsAndDataUnderTheProjectsName()
{
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Veradine"));
    QCOMPARE(QCoreApplication::organizationDomain(), QStringLiteral("veradine.org"));
    const QString settings = QSettings().fileName();
    QVERIFY2(settings.endsWith(QStringLiteral("/Veradine/veradine.conf")), qPrintable(settings));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY2(data.endsWith(QStringLiteral("/Veradine/veradine")), qPrintable(data));
    auto form = shownWindow();
    QCOMPARE(form->windowTitle(), QStringLiteral("Veradine"));
}

void NetworkTest::startUpBuildsNoListingAndRunsOnce()
{
    // The switch to "Main" at start-up leaves "Subnet Details", so nothing is listed: the grid
    // keeps its design (5 columns, 5 rows, no texts) until the user first opens that page.
    auto form = shownWindow();
    const StringGrid &grid = *ui(form).SubnetStringGrid;
    QCOMPARE(grid.colCount(), 5);
    QCOMPARE(grid.rowCount(), 5);
    QCOMPARE(grid.fixedRows(), 1);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col)
            QVERIFY2(grid.cell(col, row).isEmpty(), qPrintable(QStringLiteral("cell %1, %2").arg(col).arg(row)));
    }

    // The start values are given once: hiding and showing the window again, or minimising and
    // restoring it, keeps what the user entered.
    setNetwork(*form, 10, 1, 2, 3, 4);
    ui(form).HostSpinEdit4->setValue(77);
    const QStringList entered = {networkAddress(*form), ui(form).SubnetBitsSpinEdit->text(), hostAddress(*form),
                                 ui(form).SubnetMaskEdit->text()};
    QCOMPARE(entered, (QStringList{"10.1.2.3", "4", "10.1.2.77", "255.240.000.000"}));
    form->hide();
    form->show();
    form->showMinimized();
    form->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE((QStringList{networkAddress(*form), ui(form).SubnetBitsSpinEdit->text(), hostAddress(*form),
                          ui(form).SubnetMaskEdit->text()}),
             entered);
}

void NetworkTest::workedExamples_data()
{
    QTest::addColumn<QList<int>>("network");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QStringList>("expected"); // class, available, T, H, U, X, mask binary, mask
    const auto row = [](const char *name, QList<int> network, int bits, QStringList expected) {
        QTest::newRow(name) << network << bits << expected;
    };
    row("199.0.0.0/2", {199, 0, 0, 0}, 2,
        {"C", "6", "4", "62", "2", "124", "11111111 11111111 11111111 11000000", "255.255.255.192"});
    row("199.0.0.0/0", {199, 0, 0, 0}, 0,
        {"C", "6", "0", "0", "0", "256", "11111111 11111111 11111111 00000000", "255.255.255.000"});
    row("199.0.0.0/1", {199, 0, 0, 0}, 1,
        {"C", "6", "2", "126", "0", "0", "11111111 11111111 11111111 10000000", "255.255.255.128"});
    row("199.0.0.0/6", {199, 0, 0, 0}, 6,
        {"C", "6", "64", "2", "62", "124", "11111111 11111111 11111111 11111100", "255.255.255.252"});
    row("240.0.0.0/3", {240, 0, 0, 0}, 3,
        {"E", "6", "8", "30", "6", "180", "11111111 11111111 11111111 11100000", "255.255.255.224"});
    row("172.16.0.0/3", {172, 16, 0, 0}, 3,
        {"B", "14", "8", "8,190", "6", "49,140", "11111111 11111111 11100000 00000000", "255.255.224.000"});
    row("172.16.0.0/0", {172, 16, 0, 0}, 0,
        {"B", "14", "0", "0", "0", "65,536", "11111111 11111111 00000000 00000000", "255.255.000.000"});
    row("172.16.0.0/14", {172, 16, 0, 0}, 14,
        {"B", "14", "16,384", "2", "16,382", "32,764", "11111111 11111111 11111111 11111100", "255.255.255.252"});
    row("10.0.0.0/5", {10, 0, 0, 0}, 5,
        {"A", "22", "32", "524,286", "30", "15,728,580", "11111111 11111000 00000000 00000000", "255.248.000.000"});
    row("10.0.0.0/0", {10, 0, 0, 0}, 0,
        {"A", "22", "0", "0", "0", "16,777,216", "11111111 00000000 00000000 00000000", "255.000.000.000"});
    row("10.0.0.0/22", {10, 0, 0, 0}, 22,
        {"A", "22", "4,194,304", "2", "4,194,302", "8,388,604", "11111111 11111111 11111111 11111100",
         "255.255.255.252"});
}

void NetworkTest::workedExamples()
{
    QFETCH(QList<int>, network);
    QFETCH(int, bits);
    QFETCH(QStringList, expected);
    auto form = shownWindow();
    setNetwork(*form, network[0], network[1], network[2], network[3], bits);
    const QStringList shown = {
        ui(form).NetworkClassEdit->text(),       ui(form).SubnetBitsAvailableEdit->text(),
        ui(form).NumberOfSubnetsEdit->text(),    ui(form).NumberOfHostsPerSubnetEdit->text(),
        ui(form).UseableSubnetsEdit->text(),     ui(form).UseableHostsEdit->text(),
        ui(form).SubnetMaskInBinaryEdit->text(), ui(form).SubnetMaskEdit->text(),
    };
    QCOMPARE(shown, expected);
    QCOMPARE(ui(form).SelectASubnetSpinEdit->maxValue(), QString(expected[2]).remove(u',').toInt());
}

// clang-format off
void NetworkTest::classBoundaries_data()
{
    QTest::addColumn<int>("firstOctet");
    QTest::addColumn<QString>("networkClass");
    QTest::addColumn<QString>("available");
    for (int octet : {1, 127})
        QTest::addRow("%d", octet) << octet << "A" << "22";
    for (int octet : {128, 191})
        QTest::addRow("%d", octet) << octet << "B" << "14";
    for (int octet : {192, 223})
        QTest::addRow("%d", octet) << octet << "C" << "6";
    for (int octet : {224, 239})
        QTest::addRow("%d", octet) << octet << "D" << "6";
    for (int octet : {240, 255})
        QTest::addRow("%d", octet) << octet << "E" << "6";
}
// clang-format on

void NetworkTest::classBoundaries()
{
    QFETCH(int, firstOctet);
    QFETCH(QString, networkClass);
    QFETCH(QString, available);
    auto form = shownWindow();
    ui(form).IPSpinEdit1->setValue(firstOctet);
    QCOMPARE(ui(form).NetworkClassEdit->text(), networkClass);
    QCOMPARE(ui(form).SubnetBitsAvailableEdit->text(), available);
    QCOMPARE(ui(form).SubnetBitsSpinEdit->maxValue(), available.toInt());
}

void NetworkTest::subnetBitsFollowTheClass()
{
    auto form = shownWindow();
    // Raising the bound keeps the bits.
    setNetwork(*form, 199, 0, 0, 0, 6);
    ui(form).IPSpinEdit1->setValue(10);
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("A"));
    QCOMPARE(ui(form).SubnetBitsAvailableEdit->text(), QStringLiteral("22"));
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("6"));

    // Lowering it lowers them, and the figures follow.
    ui(form).SubnetBitsSpinEdit->setValue(20);
    ui(form).IPSpinEdit1->setValue(200);
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("C"));
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("6"));
    QCOMPARE(ui(form).NumberOfSubnetsEdit->text(), QStringLiteral("64"));
    QCOMPARE(ui(form).NumberOfHostsPerSubnetEdit->text(), QStringLiteral("2"));
    QCOMPARE(ui(form).UseableSubnetsEdit->text(), QStringLiteral("62"));
    QCOMPARE(ui(form).UseableHostsEdit->text(), QStringLiteral("124"));
    QCOMPARE(ui(form).SubnetMaskEdit->text(), QStringLiteral("255.255.255.252"));
}

// clang-format off
void NetworkTest::octetCorrections_data()
{
    QTest::addColumn<QString>("spinName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("networkClass");
    QTest::newRow("first octet emptied") << "IPSpinEdit1" << "" << "1" << "A";
    QTest::newRow("third octet emptied") << "IPSpinEdit3" << "" << "0" << "C";
    QTest::newRow("second octet 300") << "IPSpinEdit2" << "300" << "255" << "C";
    QTest::newRow("first octet 0 stays while typed") << "IPSpinEdit1" << "0" << "0" << "A";
    QTest::newRow("negative first octet is class E") << "IPSpinEdit1" << "-5" << "-5" << "E";
    QTest::newRow("hex pasted") << "IPSpinEdit1" << "$FF" << "$FF" << "E";
}
// clang-format on

void NetworkTest::octetCorrections()
{
    QFETCH(QString, spinName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, networkClass);
    auto form = shownWindow();
    auto *spin = form->findChild<SpinEdit *>(spinName);
    QVERIFY(spin);
    paste(spin, typed);
    QCOMPARE(spin->text(), shown);
    QCOMPARE(ui(form).NetworkClassEdit->text(), networkClass);
}

void NetworkTest::typedSubnetBitsAboveBound()
{
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->lineEdit()->setFocus();
    paste(ui(form).SubnetBitsSpinEdit, QStringLiteral("7"));
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("7"));
    QCOMPARE(ui(form).NumberOfSubnetsEdit->text(), QStringLiteral("128"));
    QCOMPARE(ui(form).NumberOfHostsPerSubnetEdit->text(), QStringLiteral("0"));
    QCOMPARE(ui(form).UseableSubnetsEdit->text(), QStringLiteral("126"));
    QCOMPARE(ui(form).UseableHostsEdit->text(), QStringLiteral("0"));
    QCOMPARE(ui(form).SubnetMaskInBinaryEdit->text(), QStringLiteral("11111111 11111111 11111111 11111100"));

    // Leaving the spin edit corrects the value, and the figures and the mask follow it.
    ui(form).ExitButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("6"));
    QCOMPARE(ui(form).NumberOfSubnetsEdit->text(), QStringLiteral("64"));
    QCOMPARE(ui(form).NumberOfHostsPerSubnetEdit->text(), QStringLiteral("2"));
    QCOMPARE(ui(form).UseableSubnetsEdit->text(), QStringLiteral("62"));
    QCOMPARE(ui(form).UseableHostsEdit->text(), QStringLiteral("124"));
    QCOMPARE(ui(form).SubnetMaskEdit->text(), QStringLiteral("255.255.255.252"));
}

void NetworkTest::subnetBitsBeyondThirtyTwoBits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("figures"); // T, H, U, X, bound of the subnet choice, mask
    QTest::addColumn<QString>("corrected");
    QTest::newRow("31") << "31" << QStringList{"2,147,483,648",  "-2",         "2,147,483,646",
                                               "-4,294,967,292", "2147483647", "255.255.255.252"}
                        << "6";
    QTest::newRow("99") << "99"
                        << QStringList{"overflow", "-2", "overflow", "overflow", "2147483647", "255.255.255.252"}
                        << "6";
    QTest::newRow("-40") << "-40" << QStringList{"0", "281,474,976,710,654", "-2", "-562,949,953,421,308",
                                                 "0", "255.255.255.000"}
                         << "0";
    QTest::newRow("int min") << "-2147483648" << QStringList{"0", "overflow", "-2", "overflow", "0", "255.255.255.000"}
                             << "0";
}

void NetworkTest::subnetBitsBeyondThirtyTwoBits()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, figures);
    QFETCH(QString, corrected);
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->lineEdit()->setFocus();
    paste(ui(form).SubnetBitsSpinEdit, typed);
    const QStringList shown = {
        ui(form).NumberOfSubnetsEdit->text(),
        ui(form).NumberOfHostsPerSubnetEdit->text(),
        ui(form).UseableSubnetsEdit->text(),
        ui(form).UseableHostsEdit->text(),
        QString::number(ui(form).SelectASubnetSpinEdit->maxValue()),
        ui(form).SubnetMaskEdit->text(),
    };
    QCOMPARE(shown, figures);
    ui(form).ExitButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), corrected);
    QCOMPARE(ui(form).NumberOfSubnetsEdit->text(), corrected == u"6" ? QStringLiteral("64") : QStringLiteral("0"));
}

void NetworkTest::errorInHandlerReachesErrorBox()
{
    auto form = shownWindow();
    // A second handler on IPSpinEdit2 that runs after the window's own one.
    // It fails once, in the nested run that the correction of 300 to 255 raises.
    bool failed = false;
    QObject::connect(ui(form).IPSpinEdit2, &SpinEdit::changed, form.get(), [&form, &failed] {
        Dispatch::runHandler(form.get(), QStringLiteral("Failing"), [&failed] {
            if (!std::exchange(failed, true))
                throw std::runtime_error("Octet store failed.");
        });
    });
    ErrorBoxes boxes;
    paste(ui(form).IPSpinEdit2, QStringLiteral("300"));
    QCOMPARE(boxes.seen,
             QStringList{QStringLiteral("Veradine | Octet store failed. | error icon | OK | over SubnetForm")});
    // What was written before the error stays, and the window goes on working.
    QCOMPARE(ui(form).IPSpinEdit2->text(), QStringLiteral("255"));
    ui(form).IPSpinEdit1->setValue(10);
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("A"));
}

void NetworkTest::exitButtonEndsTheProgram_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void NetworkTest::exitButtonEndsTheProgram()
{
    QFETCH(int, key);
    auto form = shownWindow();
    QVERIFY(QApplication::quitOnLastWindowClosed());
    QCOMPARE(QApplication::focusWidget(), ui(form).ExitButton);
    QTest::keyClick(ui(form).ExitButton, Qt::Key(key));
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(NetworkTest)
#include "test_network.moc"
