// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The host address: tied to the network address, split under the mask, and what stays stale.

#include "window_fixture.h"

#include <QSignalBlocker>

#include <array>

using namespace fixture;

namespace {

// The five host displays, in one list so a test can compare them at once.
QStringList hostDisplays(const TSubnetForm &form)
{
    return {ui(form).HostIPinBinaryEdit->text(), ui(form).HostNetworkPortionInBinaryEdit->text(),
            ui(form).HostHostPortionInBinaryEdit->text(), ui(form).HostNetworkPortionInDecimalEdit->text(),
            ui(form).HostHostPortionInDecimalEdit->text()};
}

QStringList portionTexts(const TSubnetForm &form)
{
    return hostDisplays(form).mid(1);
}

// Puts the host octets in place without running any handler, so the binding can be watched alone.
void placeHost(TSubnetForm &form, const QList<int> &host)
{
    const std::array<SpinEdit *, 4> spins = {ui(form).HostSpinEdit1, ui(form).HostSpinEdit2, ui(form).HostSpinEdit3,
                                             ui(form).HostSpinEdit4};
    for (std::size_t i = 0; i < spins.size(); ++i) {
        const QSignalBlocker quiet(spins[i]);
        spins[i]->setValue(host[static_cast<qsizetype>(i)]);
    }
}

} // namespace

class HostTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void startUpState();
    void portions_data();
    void portions();
    void binding_data();
    void binding();
    void classOctetsAreLocked();
    void octetAboveRangeInWalkedOctet();
    void hostFollowsNetworkChangingClass();
    void staleAfterSubnetBitsOrFourthOctet();
    void negativeOctetTyped_data();
    void negativeOctetTyped();
};

void HostTest::startUpState()
{
    auto form = shownWindow();
    QCOMPARE(hostAddress(*form), QStringLiteral("199.0.0.0"));
    QCOMPARE(hostDisplays(*form),
             (QStringList{"11000111 00000000 00000000 00000000 ", "11000111 00000000 00000000 --------",
                          "-------- -------- -------- 00000000", "199.000.000.000", "000.000.000.000"}));
}

void HostTest::portions_data()
{
    QTest::addColumn<QList<int>>("network");
    QTest::addColumn<QString>("typedBits");
    QTest::addColumn<QStringList>("expected"); // network and host portion, binary then decimal
    QTest::newRow("class C, 2 bits") << QList<int>{199, 0, 0, 0} << "2"
                                     << QStringList{"11000111 00000000 00000000 01------",
                                                    "-------- -------- -------- --001101", "199.000.000.064",
                                                    "000.000.000.013"};
    QTest::newRow("class A, 2 bits") << QList<int>{10, 0, 0, 0} << "2"
                                     << QStringList{"00001010 00------ -------- --------",
                                                    "-------- --000000 00000000 01001101", "010.000.000.000",
                                                    "000.000.000.077"};
    // Typed values outside the bounds stand while the spin edit has the focus: the mask and the
    // split boundary then disagree.
    QTest::newRow("bits typed above bound: mask zeros within")
        << QList<int>{199, 0, 0, 0} << "8"
        << QStringList{"11000111 00000000 00000000 01001100", "-------- -------- -------- --------", "199.000.000.076",
                       "000.000.000.000"};
    QTest::newRow("bits typed negative: mask ones beyond")
        << QList<int>{199, 0, 0, 0} << "-2"
        << QStringList{"11000111 00000000 000000-- --------", "-------- -------- ------00 01001101", "199.000.000.000",
                       "000.000.000.077"};
}

void HostTest::portions()
{
    QFETCH(QList<int>, network);
    QFETCH(QString, typedBits);
    QFETCH(QStringList, expected);
    auto form = shownWindow();
    setNetwork(*form, network[0], network[1], network[2], network[3], 0);
    ui(form).SubnetBitsSpinEdit->lineEdit()->setFocus();
    paste(ui(form).SubnetBitsSpinEdit, typedBits);
    ui(form).HostSpinEdit4->setValue(77); // runs the host handler; the focus stays where it is
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), typedBits);
    QCOMPARE(portionTexts(*form), expected);
}

void HostTest::binding_data()
{
    QTest::addColumn<QList<int>>("network");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("class C copies three octets")
        << QList<int>{199, 0, 0, 0} << QList<int>{10, 20, 30, 40} << "199.0.0.40";
    QTest::newRow("class C raises the last octet")
        << QList<int>{199, 0, 0, 50} << QList<int>{199, 0, 0, 7} << "199.0.0.50";
    QTest::newRow("class B copies two octets")
        << QList<int>{172, 16, 0, 0} << QList<int>{172, 20, 0, 9} << "172.16.0.9";
    QTest::newRow("class A raises until greater") << QList<int>{10, 5, 5, 5} << QList<int>{1, 5, 3, 9} << "10.5.5.9";
    QTest::newRow("class A, lower second octet raised")
        << QList<int>{10, 5, 5, 5} << QList<int>{10, 4, 9, 9} << "10.5.9.9";
    QTest::newRow("class A, greater second octet stops")
        << QList<int>{10, 5, 5, 5} << QList<int>{10, 6, 0, 0} << "10.6.0.0";
}

void HostTest::binding()
{
    QFETCH(QList<int>, network);
    QFETCH(QList<int>, before);
    QFETCH(QString, after);
    auto form = shownWindow();
    setNetwork(*form, network[0], network[1], network[2], network[3], 0);
    placeHost(*form, before);
    form->MakeHostIPCorrespondToNetworkIP();
    QCOMPARE(hostAddress(*form), after);
    // Not the larger of the two addresses: one pass leaves what a second pass would.
    form->MakeHostIPCorrespondToNetworkIP();
    QCOMPARE(hostAddress(*form), after);
}

void HostTest::classOctetsAreLocked()
{
    auto form = shownWindow();
    type(ui(form).HostSpinEdit3, QStringLiteral("5"));
    QCOMPARE(ui(form).HostSpinEdit3->text(), QStringLiteral("0")); // put back at once
    // The displays show the address as it was put back, not the 5 typed.
    QCOMPARE(ui(form).HostIPinBinaryEdit->text(), QStringLiteral("11000111 00000000 00000000 00000000 "));
    QCOMPARE(ui(form).HostNetworkPortionInDecimalEdit->text(), QStringLiteral("199.000.000.000"));

    type(ui(form).HostSpinEdit4, QStringLiteral("5"));
    QCOMPARE(hostAddress(*form), QStringLiteral("199.0.0.5"));
    QCOMPARE(ui(form).HostIPinBinaryEdit->text(), QStringLiteral("11000111 00000000 00000000 00000101 "));
    QCOMPARE(ui(form).HostHostPortionInDecimalEdit->text(), QStringLiteral("000.000.000.005"));
}

void HostTest::octetAboveRangeInWalkedOctet()
{
    auto form = shownWindow();
    setNetwork(*form, 10, 0, 0, 0, 2);
    ui(form).HostSpinEdit4->setValue(77);
    paste(ui(form).HostSpinEdit2, QStringLiteral("300"));
    QCOMPARE(hostAddress(*form), QStringLiteral("10.255.0.77")); // 255 > 0 ends the walk
    QCOMPARE(ui(form).HostIPinBinaryEdit->text(), QStringLiteral("00001010 11111111 00000000 01001101 "));
    QCOMPARE(ui(form).HostNetworkPortionInDecimalEdit->text(), QStringLiteral("010.192.000.000"));
    QCOMPARE(ui(form).HostHostPortionInDecimalEdit->text(), QStringLiteral("000.063.000.077"));
}

void HostTest::hostFollowsNetworkChangingClass()
{
    // From 199.0.0.0 (class C) with 2 subnet bits and host 199.0.0.77, the network turns class A:
    // the host takes the new first octet and keeps the rest, and its displays are split on the
    // class A boundary (8 + 2 bits).
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    ui(form).HostSpinEdit4->setValue(77);
    ui(form).IPSpinEdit1->setValue(10);
    QCOMPARE(hostAddress(*form), QStringLiteral("10.0.0.77"));
    QCOMPARE(ui(form).HostIPinBinaryEdit->text(), QStringLiteral("00001010 00000000 00000000 01001101 "));
    QCOMPARE(ui(form).HostNetworkPortionInBinaryEdit->text(), QStringLiteral("00001010 00------ -------- --------"));
    QCOMPARE(ui(form).HostNetworkPortionInDecimalEdit->text(), QStringLiteral("010.000.000.000"));
    QCOMPARE(ui(form).HostHostPortionInDecimalEdit->text(), QStringLiteral("000.000.000.077"));
}

void HostTest::staleAfterSubnetBitsOrFourthOctet()
{
    auto form = shownWindow();
    ui(form).HostSpinEdit4->setValue(77);
    const QStringList displays = hostDisplays(*form);

    ui(form).SubnetBitsSpinEdit->setValue(2);
    QCOMPARE(ui(form).SubnetMaskEdit->text(), QStringLiteral("255.255.255.192"));
    QCOMPARE(hostDisplays(*form), displays);

    // The fourth network octet moves above the host's: the network side shows it, and the host
    // stays where it was.
    ui(form).IPSpinEdit4->setValue(100);
    QCOMPARE(ui(form).NetworkIPInBinaryEdit->text(), QStringLiteral("11000111 00000000 00000000 01100100 "));
    QCOMPARE(hostAddress(*form), QStringLiteral("199.0.0.77"));
    QCOMPARE(hostDisplays(*form), displays);

    // The next walk raises it.
    ui(form).HostSpinEdit1->setValue(5);
    QCOMPARE(hostAddress(*form), QStringLiteral("199.0.0.100"));
}

void HostTest::negativeOctetTyped_data()
{
    QTest::addColumn<QList<int>>("network");
    QTest::addColumn<QList<int>>("host");
    QTest::addColumn<QString>("spinName");
    QTest::addColumn<QString>("hostLine");
    QTest::addColumn<QString>("hostPortion");
    QTest::newRow("fourth octet, class C") << QList<int>{199, 0, 0, 0} << QList<int>{199, 0, 0, 0} << "HostSpinEdit4"
                                           << "11000111 00000000 00000000 11111011 "
                                           << "-------- -------- -------- 11111011";
    QTest::newRow("third octet after a walk that stopped")
        << QList<int>{10, 0, 0, 0} << QList<int>{10, 5, 0, 0} << "HostSpinEdit3"
        << "00001010 00000101 11111011 00000000 "
        << "-------- 00000101 11111011 00000000";
}

void HostTest::negativeOctetTyped()
{
    QFETCH(QList<int>, network);
    QFETCH(QList<int>, host);
    QFETCH(QString, spinName);
    QFETCH(QString, hostLine);
    QFETCH(QString, hostPortion);
    auto form = shownWindow();
    setNetwork(*form, network[0], network[1], network[2], network[3], 0);
    ui(form).HostSpinEdit2->setValue(host[1]);
    auto *spin = form->findChild<SpinEdit *>(spinName);
    spin->lineEdit()->setFocus(Qt::TabFocusReason);
    paste(spin, QStringLiteral("-5"));

    // Used as read, in the eight low bits of its two's complement: the line keeps its layout.
    QCOMPARE(spin->text(), QStringLiteral("-5"));
    QCOMPARE(ui(form).HostIPinBinaryEdit->text(), hostLine);
    QCOMPARE(ui(form).HostHostPortionInBinaryEdit->text(), hostPortion);

    // Leaving the spin edit puts it at 0 and rebuilds the displays.
    ui(form).ExitButton->setFocus(Qt::TabFocusReason);
    QCOMPARE(spin->text(), QStringLiteral("0"));
    QVERIFY(!ui(form).HostIPinBinaryEdit->text().contains(QStringLiteral("11111011")));
    QCOMPARE(ui(form).HostIPinBinaryEdit->text().size(), 36);
}

QTEST_MAIN(HostTest)
#include "test_host.moc"
