// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The network side of the main window, start-up and the error box, on the real window.

#include "window_fixture.h"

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
    void startUpHandlerOrder();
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
    QCOMPARE(form->NetworkClassEdit->text(), QStringLiteral("C"));
    QCOMPARE(form->SubnetBitsAvailableEdit->text(), QStringLiteral("6"));
    QCOMPARE(form->SubnetBitsSpinEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->SubnetBitsSpinEdit->maxValue(), 6);
    QCOMPARE(form->NetworkIPInBinaryEdit->text(), QStringLiteral("11000111 00000000 00000000 00000000 "));
    QCOMPARE(form->NumberOfSubnetsEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->NumberOfHostsPerSubnetEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->UseableSubnetsEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->UseableHostsEdit->text(), QStringLiteral("256"));
    QCOMPARE(form->SubnetMaskInBinaryEdit->text(), QStringLiteral("11111111 11111111 11111111 00000000"));
    QCOMPARE(form->SubnetMaskEdit->text(), QStringLiteral("255.255.255.000"));
    QCOMPARE(hostAddress(*form), QStringLiteral("199.0.0.0"));
    QCOMPARE(form->HostNetworkPortionInDecimalEdit->text(), QStringLiteral("199.000.000.000"));
    QCOMPARE(form->HostHostPortionInDecimalEdit->text(), QStringLiteral("000.000.000.000"));
    QCOMPARE(form->SelectASubnetSpinEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->SelectASubnetSpinEdit->maxValue(), 0);
    QCOMPARE(form->SubnetDetailsTopLabel->text(), QStringLiteral("Subnet details based on settings in main tab."));
    QCOMPARE(form->TabbedNotebook1->pageIndex(), 0);
    QCOMPARE(form->windowTitle(), QStringLiteral("Veradine"));
    QCOMPARE(QApplication::focusWidget(), form->ExitButton);

    // No placeholder (a control's own name) is left in any edit or label.
    for (const QLineEdit *edit : form->findChildren<QLineEdit *>())
        QVERIFY2(!edit->text().contains(u"Edit"), qPrintable(edit->objectName() + QStringLiteral(": ") + edit->text()));
    QVERIFY(!form->SubnetDetailsTopLabel->text().contains(u"Label"));
}

void NetworkTest::startUpHandlerOrder()
{
    TSubnetForm form;
    HandlerTrace outermost(1);
    form.show();
    QCOMPARE(outermost.names, QStringList{QStringLiteral("FormShow")});

    TSubnetForm second;
    HandlerTrace inside(2);
    second.show();
    const QStringList expected = {
        QStringLiteral("TabbedNotebook1Change"), QStringLiteral("IPSpinEdit1Change"),
        QStringLiteral("IPSpinEdit2Change"),     QStringLiteral("IPSpinEdit3Change"),
        QStringLiteral("IPSpinEdit4Change"),     QStringLiteral("SubnetBitsSpinEditChange"),
        QStringLiteral("HostSpinEdit1Change"),   QStringLiteral("HostSpinEdit4Change"),
    };
    QCOMPARE(inside.names, expected);

    TSubnetForm third;
    HandlerTrace nested(0);
    third.show();
    // The host octets follow the network inside each network handler; HostSpinEdit1Change runs
    // itself again as the first host octet is set back to 199.
    const QStringList ip1 = nested.names.mid(2, 3);
    QCOMPARE(ip1,
             (QStringList{QStringLiteral("2:IPSpinEdit1Change"), QStringLiteral("3:HostSpinEdit1Change"),
                          QStringLiteral("2:IPSpinEdit2Change")}));
    const qsizetype hostRun = nested.names.lastIndexOf(QStringLiteral("2:HostSpinEdit1Change"));
    QCOMPARE(nested.names.at(hostRun + 1), QStringLiteral("3:HostSpinEdit1Change"));
    QVERIFY(nested.names.contains(QStringLiteral("3:HostSpinEdit2Change")));
    QVERIFY(nested.names.contains(QStringLiteral("3:HostSpinEdit3Change")));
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
        form->NetworkClassEdit->text(),       form->SubnetBitsAvailableEdit->text(),
        form->NumberOfSubnetsEdit->text(),    form->NumberOfHostsPerSubnetEdit->text(),
        form->UseableSubnetsEdit->text(),     form->UseableHostsEdit->text(),
        form->SubnetMaskInBinaryEdit->text(), form->SubnetMaskEdit->text(),
    };
    QCOMPARE(shown, expected);
    QCOMPARE(form->SelectASubnetSpinEdit->maxValue(), QString(expected[2]).remove(u',').toInt());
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
    form->IPSpinEdit1->setValue(firstOctet);
    QCOMPARE(form->NetworkClassEdit->text(), networkClass);
    QCOMPARE(form->SubnetBitsAvailableEdit->text(), available);
    QCOMPARE(form->SubnetBitsSpinEdit->maxValue(), available.toInt());
}

void NetworkTest::subnetBitsFollowTheClass()
{
    auto form = shownWindow();
    // Raising the bound keeps the bits.
    setNetwork(*form, 199, 0, 0, 0, 6);
    form->IPSpinEdit1->setValue(10);
    QCOMPARE(form->NetworkClassEdit->text(), QStringLiteral("A"));
    QCOMPARE(form->SubnetBitsAvailableEdit->text(), QStringLiteral("22"));
    QCOMPARE(form->SubnetBitsSpinEdit->text(), QStringLiteral("6"));

    // Lowering it lowers them, and the figures follow.
    form->SubnetBitsSpinEdit->setValue(20);
    form->IPSpinEdit1->setValue(200);
    QCOMPARE(form->NetworkClassEdit->text(), QStringLiteral("C"));
    QCOMPARE(form->SubnetBitsSpinEdit->text(), QStringLiteral("6"));
    QCOMPARE(form->NumberOfSubnetsEdit->text(), QStringLiteral("64"));
    QCOMPARE(form->NumberOfHostsPerSubnetEdit->text(), QStringLiteral("2"));
    QCOMPARE(form->UseableSubnetsEdit->text(), QStringLiteral("62"));
    QCOMPARE(form->UseableHostsEdit->text(), QStringLiteral("124"));
    QCOMPARE(form->SubnetMaskEdit->text(), QStringLiteral("255.255.255.252"));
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
    QCOMPARE(form->NetworkClassEdit->text(), networkClass);
}

void NetworkTest::typedSubnetBitsAboveBound()
{
    auto form = shownWindow();
    form->SubnetBitsSpinEdit->lineEdit()->setFocus();
    paste(form->SubnetBitsSpinEdit, QStringLiteral("7"));
    QCOMPARE(form->SubnetBitsSpinEdit->text(), QStringLiteral("7"));
    QCOMPARE(form->NumberOfSubnetsEdit->text(), QStringLiteral("128"));
    QCOMPARE(form->NumberOfHostsPerSubnetEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->UseableSubnetsEdit->text(), QStringLiteral("126"));
    QCOMPARE(form->UseableHostsEdit->text(), QStringLiteral("0"));
    QCOMPARE(form->SubnetMaskInBinaryEdit->text(), QStringLiteral("11111111 11111111 11111111 11111100"));

    // Leaving the spin edit corrects the value and runs the handler once more.
    HandlerTrace trace;
    form->ExitButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->SubnetBitsSpinEdit->text(), QStringLiteral("6"));
    QCOMPARE(trace.names, QStringList{QStringLiteral("SubnetBitsSpinEditChange")});
    QCOMPARE(form->NumberOfSubnetsEdit->text(), QStringLiteral("64"));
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
    form->SubnetBitsSpinEdit->lineEdit()->setFocus();
    paste(form->SubnetBitsSpinEdit, typed);
    const QStringList shown = {
        form->NumberOfSubnetsEdit->text(),
        form->NumberOfHostsPerSubnetEdit->text(),
        form->UseableSubnetsEdit->text(),
        form->UseableHostsEdit->text(),
        QString::number(form->SelectASubnetSpinEdit->maxValue()),
        form->SubnetMaskEdit->text(),
    };
    QCOMPARE(shown, figures);
    form->ExitButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(form->SubnetBitsSpinEdit->text(), corrected);
    QCOMPARE(form->NumberOfSubnetsEdit->text(), corrected == u"6" ? QStringLiteral("64") : QStringLiteral("0"));
}

void NetworkTest::errorInHandlerReachesErrorBox()
{
    auto form = shownWindow();
    // A second handler on IPSpinEdit2 that runs after the window's own one.
    // It fails once, in the nested run that the correction of 300 to 255 raises.
    bool failed = false;
    QObject::connect(form->IPSpinEdit2, &SpinEdit::changed, form.get(), [&form, &failed] {
        Dispatch::runHandler(form.get(), QStringLiteral("Failing"), [&failed] {
            if (!std::exchange(failed, true))
                throw std::runtime_error("Octet store failed.");
        });
    });
    ErrorBoxes boxes;
    paste(form->IPSpinEdit2, QStringLiteral("300"));
    QCOMPARE(boxes.seen,
             QStringList{QStringLiteral("Veradine | Octet store failed. | error icon | OK | over SubnetForm")});
    // What was written before the error stays, and the window goes on working.
    QCOMPARE(form->IPSpinEdit2->text(), QStringLiteral("255"));
    form->IPSpinEdit1->setValue(10);
    QCOMPARE(form->NetworkClassEdit->text(), QStringLiteral("A"));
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
    QCOMPARE(QApplication::focusWidget(), form->ExitButton);
    QTest::keyClick(form->ExitButton, Qt::Key(key));
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(NetworkTest)
#include "test_network.moc"
