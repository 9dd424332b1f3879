// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The pages "Any Prefix" and "Planner" (and, for the ways of reaching it, "Practice"): figures against values worked by
// hand or given in the RFCs, the ways text reaches the entry, bad input, the planner's modes and its export, the plan
// model under Qt's model tester, and every way of changing to and from these pages.

#include "plan_model.h"
#include "planner_page.h"
#include "practice_page.h"
#include "prefix_page.h"
#include "read_only_edit.h"
#include "window_fixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace fixture;

namespace {

constexpr int AnyPrefixIndex = 2;
constexpr int PlannerIndex = 3;
constexpr int PracticeIndex = 4;

PrefixPage *openPrefixPage(TSubnetForm &form)
{
    ui(form).TabbedNotebook1->setPageIndex(AnyPrefixIndex);
    return ui(form).AnyPrefix;
}

PlannerPage *openPlanner(TSubnetForm &form)
{
    ui(form).TabbedNotebook1->setPageIndex(PlannerIndex);
    return ui(form).Planner;
}

QString figure(const PrefixPage *page, const char *name)
{
    const ReadOnlyEdit *edit = page->figure(QString::fromLatin1(name));
    return edit ? edit->text() : QStringLiteral("(no such figure)");
}

QStringList figureTexts(const PrefixPage *page)
{
    QStringList texts;
    for (const ReadOnlyEdit *edit : page->findChildren<ReadOnlyEdit *>())
        texts << edit->text();
    return texts;
}

QString cell(const PlanModel *model, int row, int column)
{
    return model->data(model->index(row, column)).toString();
}

// A cell of the whole plan, shown or not (the model holds only the rows the table shows).
QString planCell(const PlanModel *model, veradine::Uint128 index, int column)
{
    return model->cellText(model->planRow(index), column);
}

} // namespace

class PagesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }

    void pagesAreBuiltWhenFirstShown();
    void prefixFigures_data();
    void prefixFigures();
    void binaryViewMarksNetworkAndHostBits();
    void textReachesTheEntry_data();
    void textReachesTheEntry();
    void badPrefix_data();
    void badPrefix();
    void oddPastesAreNamed_data();
    void oddPastesAreNamed();
    void figuresAreCopied();

    void plannerModes_data();
    void plannerModes();
    void vlsmPlan();
    void planThatDoesNotFit_data();
    void planThatDoesNotFit();
    void anySubnetByNumber();
    void exportReadBack();
    void exportEqualsTheCommandLine_data();
    void exportEqualsTheCommandLine();
    void exportRefusals();
    void copyRowsWithHeaders();
    void modelPassesTheModelTester();

    void pageChannels_data();
    void pageChannels();
    void pageChangeFromEveryFocus_data();
    void pageChangeFromEveryFocus();
};

void PagesTest::pagesAreBuiltWhenFirstShown()
{
    auto form = shownWindow();
    QCOMPARE(ui(form).TabbedNotebook1->count(), 5);
    const auto *strip = qobject_cast<QTabBar *>(ui(form).TabbedNotebook1->tabStrip());
    QCOMPARE(strip->tabText(2), QStringLiteral("Any Prefix"));
    QCOMPARE(strip->tabText(3), QStringLiteral("Planner"));
    QCOMPARE(strip->tabText(4), QStringLiteral("Practice"));
    QVERIFY(!ui(form).AnyPrefix);
    QVERIFY(!ui(form).Planner);
    QVERIFY(ui(form).TabbedNotebook1->widget(2)->findChildren<QWidget *>().isEmpty());
    QVERIFY(openPlanner(*form));
    QVERIFY(!ui(form).AnyPrefix);
    QVERIFY(openPrefixPage(*form));
}

void PagesTest::prefixFigures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // name=value pairs
    // Worked by hand; /31 from RFC 3021, /127 from RFC 6164, the IPv6 first host from RFC 4291 2.6.1.
    // The figures are the prefix's facts as the command line writes them: the length alone, and the
    // command line's words for a missing broadcast address.
    QTest::newRow("classless IPv4 /22")
        << QStringLiteral("10.20.0.0/22")
        << QStringList{"PrefixNetworkEdit=10.20.0.0/22",
                       "PrefixLengthEdit=22",
                       "PrefixNetmaskEdit=255.255.252.0",
                       "PrefixWildcardEdit=0.0.3.255",
                       "PrefixBroadcastEdit=10.20.3.255",
                       "PrefixFirstHostEdit=10.20.0.1",
                       "PrefixLastHostEdit=10.20.3.254",
                       "PrefixAddressesEdit=1,024",
                       "PrefixHostsEdit=1,022",
                       "PrefixClassEdit=A",
                       "PrefixReverseEdit=0.20.10.in-addr.arpa ... 3.20.10.in-addr.arpa (4 zones)"};
    QTest::newRow("point-to-point /31") << QStringLiteral("192.0.2.0/31")
                                        << QStringList{"PrefixBroadcastEdit=none (point-to-point link, RFC 3021)",
                                                       "PrefixFirstHostEdit=192.0.2.0",
                                                       "PrefixLastHostEdit=192.0.2.1",
                                                       "PrefixAddressesEdit=2",
                                                       "PrefixHostsEdit=2",
                                                       "PrefixClassEdit=C"};
    QTest::newRow("host /32") << QStringLiteral("198.51.100.7/32")
                              << QStringList{"PrefixNetworkEdit=198.51.100.7/32",
                                             "PrefixBroadcastEdit=none (a single host)",
                                             "PrefixFirstHostEdit=198.51.100.7", "PrefixLastHostEdit=198.51.100.7",
                                             "PrefixHostsEdit=1"};
    QTest::newRow("netmask after a blank, host bits set")
        << QStringLiteral("172.16.5.4 255.255.255.0")
        << QStringList{"PrefixNetworkEdit=172.16.5.0/24", "PrefixBroadcastEdit=172.16.5.255", "PrefixHostsEdit=254",
                       "PrefixClassEdit=B"};
    QTest::newRow("wildcard mask") << QStringLiteral("10.20.0.0/0.0.3.255")
                                   << QStringList{"PrefixNetworkEdit=10.20.0.0/22", "PrefixNetmaskEdit=255.255.252.0"};
    QTest::newRow("bare class A address")
        << QStringLiteral("10.1.2.3")
        << QStringList{"PrefixNetworkEdit=10.0.0.0/8", "PrefixAddressesEdit=16,777,216", "PrefixHostsEdit=16,777,214"};
    QTest::newRow("IPv6 /48") << QStringLiteral("2001:db8:42::/48")
                              << QStringList{"PrefixNetworkEdit=2001:db8:42::/48",
                                             "PrefixNetmaskEdit=ffff:ffff:ffff::",
                                             "PrefixWildcardEdit=::ffff:ffff:ffff:ffff:ffff",
                                             "PrefixBroadcastEdit=none (IPv6)",
                                             "PrefixFirstHostEdit=2001:db8:42::1",
                                             "PrefixLastHostEdit=2001:db8:42:ffff:ffff:ffff:ffff:ffff",
                                             "PrefixAddressesEdit=1,208,925,819,614,629,174,706,176",
                                             "PrefixHostsEdit=1,208,925,819,614,629,174,706,175",
                                             "PrefixClassEdit=none (IPv6)",
                                             "PrefixReverseEdit=2.4.0.0.8.b.d.0.1.0.0.2.ip6.arpa"};
    QTest::newRow("IPv6 point-to-point /127")
        << QStringLiteral("2001:DB8::/127")
        << QStringList{"PrefixFirstHostEdit=2001:db8::", "PrefixLastHostEdit=2001:db8::1", "PrefixHostsEdit=2"};
    QTest::newRow("all of IPv6") << QStringLiteral(
        "::/0") << QStringList{"PrefixAddressesEdit=340,282,366,920,938,463,463,374,607,431,768,211,456"};
    // An IPv6 mask in hexadecimal groups even where it looks like an IPv4-mapped address; RFC 3849
    // documentation space, not globally reachable (IANA IPv6 Special-Purpose Address Registry).
    QTest::newRow("IPv6 /80") << QStringLiteral("2001:db8::/80")
                              << QStringList{"PrefixWildcardEdit=::ffff:ffff:ffff",
                                             "PrefixNetmaskEdit=ffff:ffff:ffff:ffff:ffff::",
                                             "PrefixTypeEdit=Documentation (RFC 3849)", "PrefixReachableEdit=no",
                                             "PrefixHostRuleEdit=standard (RFC 3021 /31, /32)"};
    // 192.0.0.0/24 is not globally reachable, but two blocks inside it are (IANA IPv4 Special-Purpose
    // Address Registry): the box names every block inside with its own answer.
    QTest::newRow("mixed reachability")
        << QStringLiteral("192.0.0.0/24")
        << QStringList{"PrefixTypeEdit=IETF Protocol Assignments (RFC 6890)",
                       "PrefixReachableEdit=mixed: 192.0.0.0/29 IPv4 Service Continuity Prefix (RFC 7335) no; "
                       "192.0.0.8/32 IPv4 dummy address (RFC 7600) no; 192.0.0.9/32 Port Control Protocol Anycast "
                       "(RFC 7723) yes; 192.0.0.10/32 Traversal Using Relays around NAT Anycast (RFC 8155) yes; "
                       "192.0.0.170/31 NAT64/DNS64 Discovery (RFC 8880) no"};
}

void PagesTest::prefixFigures()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    auto form = shownWindow();
    PrefixPage *page = openPrefixPage(*form);
    page->entry()->setText(text);
    QCOMPARE(page->errorLabel()->text(), QString());
    for (const QString &pair : expected) {
        const QString name = pair.section(u'=', 0, 0);
        QCOMPARE(figure(page, qPrintable(name)), pair.section(u'=', 1));
    }
}

void PagesTest::binaryViewMarksNetworkAndHostBits()
{
    auto form = shownWindow();
    PrefixPage *page = openPrefixPage(*form);
    page->entry()->setText(QStringLiteral("10.20.0.0/22"));
    QCOMPARE(page->binaryView()->toPlainText(),
             QStringLiteral("Address 00001010.00010100.000000|00.00000000\n"
                            "Network 00001010.00010100.000000|00.00000000\n"
                            "        nnnnnnnn.nnnnnnnn.nnnnnn|hh.hhhhhhhh"));
    // The address typed keeps its host bits above its network's: 10.20.1.3 is 00001010.00010100.00000001.00000011.
    page->entry()->setText(QStringLiteral("10.20.1.3/22"));
    QCOMPARE(page->binaryView()->toPlainText(),
             QStringLiteral("Address 00001010.00010100.000000|01.00000011\n"
                            "Network 00001010.00010100.000000|00.00000000\n"
                            "        nnnnnnnn.nnnnnnnn.nnnnnn|hh.hhhhhhhh"));
    page->entry()->setText(QStringLiteral("10.1.2.3"));
    QVERIFY2(page->noteLabel()->text().contains(QStringLiteral("class A")), qPrintable(page->noteLabel()->text()));
    QVERIFY(page->noteLabel()->text().contains(QStringLiteral("/8")));
    page->entry()->setText(QStringLiteral("2001:db8::/64"));
    QStringList lines = page->binaryView()->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[3].mid(8, 1), QStringLiteral("|")); // the host bits start the second half
    QCOMPARE(lines[5].count(u'h'), 64);
    QCOMPARE(lines[2].count(u'n'), 64);
    // 2001:db8::ab:1/64: the interface identifier 0000:0000:00ab:0001 is the address's alone.
    page->entry()->setText(QStringLiteral("2001:db8::ab:1/64"));
    lines = page->binaryView()->toPlainText().split(u'\n');
    QCOMPARE(lines[0], lines[1].replace(QStringLiteral("Network"), QStringLiteral("Address")));
    QCOMPARE(lines[3], QStringLiteral("Address |0000000000000000.0000000000000000.0000000010101011.0000000000000001"));
    QCOMPARE(lines[4], QStringLiteral("Network |0000000000000000.0000000000000000.0000000000000000.0000000000000000"));
}

void PagesTest::textReachesTheEntry_data()
{
    QTest::addColumn<QString>("channel");
    QTest::newRow("typing") << QStringLiteral("typing");
    QTest::newRow("pasting") << QStringLiteral("pasting");
    QTest::newRow("input method") << QStringLiteral("input method");
}

void PagesTest::textReachesTheEntry()
{
    QFETCH(QString, channel);
    auto form = shownWindow();
    PrefixPage *page = openPrefixPage(*form);
    QLineEdit *entry = page->entry();
    entry->setFocus(Qt::TabFocusReason);
    const QString text = QStringLiteral("192.168.100.0/23");
    if (channel == QStringLiteral("typing")) {
        QTest::keyClicks(entry, text);
    } else if (channel == QStringLiteral("pasting")) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    } else {
        QInputMethodEvent preedit(QStringLiteral("192.168"), {});
        QApplication::sendEvent(entry, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(entry, &commit);
    }
    QCOMPARE(entry->text(), text);
    QCOMPARE(figure(page, "PrefixBroadcastEdit"), QStringLiteral("192.168.101.255"));
    QCOMPARE(figure(page, "PrefixHostsEdit"), QStringLiteral("510"));
    QCOMPARE(page->errorLabel()->text(), QString());
}

void PagesTest::badPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mentions"); // a word the reason must hold
    QTest::newRow("length past 32") << QStringLiteral("10.0.0.0/33") << QStringLiteral("33");
    QTest::newRow("octet past 255") << QStringLiteral("300.1.2.3/8") << QStringLiteral("300");
    QTest::newRow("length past 128") << QStringLiteral("2001:db8::/129") << QStringLiteral("129");
    QTest::newRow("non-contiguous mask") << QStringLiteral("10.0.0.0/255.0.255.0") << QStringLiteral("contiguous");
    QTest::newRow("garbage") << QStringLiteral("hello") << QString();
    QTest::newRow("two double colons") << QStringLiteral("1::2::3/64") << QString();
}

void PagesTest::badPrefix()
{
    QFETCH(QString, text);
    QFETCH(QString, mentions);
    auto form = shownWindow();
    PrefixPage *page = openPrefixPage(*form);
    page->entry()->setText(QStringLiteral("10.0.0.0/8"));
    QVERIFY(!figure(page, "PrefixNetworkEdit").isEmpty());
    AccessibleEvents events;
    page->entry()->setText(text);
    const QString message = page->errorLabel()->text();
    QVERIFY2(!message.isEmpty(), qPrintable(text));
    QVERIFY2(message.contains(mentions, Qt::CaseInsensitive), qPrintable(message));
    // The last figures are gone, not left to look current; no dialog opened.
    for (const QString &shown : figureTexts(page))
        QCOMPARE(shown, QString());
    QCOMPARE(page->binaryView()->toPlainText(), QString());
    QVERIFY(!QApplication::activeModalWidget());
    // Screen readers are told: the message is the error label's name and the entry's description.
    if (QAccessible::isActive()) // not on the offscreen platform
        QVERIFY(events.saw(page->errorLabel(), QAccessible::NameChanged));
    QCOMPARE(QAccessible::queryAccessibleInterface(page->errorLabel())->text(QAccessible::Name), message);
    QCOMPARE(QAccessible::queryAccessibleInterface(page->entry())->text(QAccessible::Description), message);
    QCOMPARE(page->errorLabel()->palette().color(QPalette::WindowText).red(), 176);
    // Mending the text clears the message.
    page->entry()->setText(QStringLiteral("10.0.0.0/8"));
    QCOMPARE(page->errorLabel()->text(), QString());
}

void PagesTest::oddPastesAreNamed_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("mentions"); // words the message must hold
    QTest::addColumn<int>("longest"); // the most characters the message may have
    QTest::newRow("two lines") << QStringLiteral("2001:db8::/48\n2001:db8:1::/48") << QStringLiteral("line break")
                               << 120;
    QTest::newRow("a line with its line end")
        << QStringLiteral("10.0.0.0/8\r\n") << QStringLiteral("line break") << 120;
    QTest::newRow("150-digit length") << QStringLiteral("10.0.0.0/") + QString(150, u'9')
                                      << QStringLiteral("(150 characters) is more than 32") << 100;
    QTest::newRow("300 characters") << QString(300, u'a') << QStringLiteral("300 characters") << 160;
    QTest::newRow("100,000-digit length")
        << QStringLiteral("10.0.0.0/") + QString(100000, u'9') << QStringLiteral("cut off") << 250;
}

void PagesTest::oddPastesAreNamed()
{
    // What a paste brings that is no one prefix is named for what it is, and a message never echoes
    // more than a line can show.
    QFETCH(QString, pasted);
    QFETCH(QString, mentions);
    QFETCH(int, longest);
    auto form = shownWindow();
    PrefixPage *page = openPrefixPage(*form);
    page->entry()->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(page->entry(), Qt::Key_V, Qt::ControlModifier);
    const QString message = page->errorLabel()->text();
    QVERIFY2(message.contains(mentions), qPrintable(message.left(400)));
    QVERIFY2(message.size() <= longest, qPrintable(message.left(400)));
    QVERIFY2(!message.contains(QStringLiteral("mask")), qPrintable(message.left(400)));
    QCOMPARE(figure(page, "PrefixNetworkEdit"), QString());
}

void PagesTest::figuresAreCopied()
{
    auto form = shownWindow();
    PrefixPage *page = openPrefixPage(*form);
    page->entry()->setText(QStringLiteral("192.0.2.0/24"));
    ReadOnlyEdit *mask = page->figure(QStringLiteral("PrefixNetmaskEdit"));
    // Tab into the figure selects it; Ctrl+C copies it.
    page->entry()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i) // Network, Prefix length, Netmask
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), mask);
    QTest::keyClick(mask, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("255.255.255.0"));
    // The figure's own Copy button.
    QApplication::clipboard()->clear();
    QCOMPARE(mask->actions().first()->text(), QStringLiteral("Copy Netmask"));
    mask->actions().first()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("255.255.255.0"));
    // Copy all: name and value per line.
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("PrefixCopyAllButton")), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    QVERIFY(lines.contains(QStringLiteral("Broadcast\t192.0.2.255")));
    QVERIFY(lines.contains(QStringLiteral("Network\t192.0.2.0/24")));
    // The reverse zones of a /22: four /24 zones, all copied by the figure's Copy button and by
    // Copy all, although the box shows the first and the last.
    page->entry()->setText(QStringLiteral("10.20.0.0/22"));
    const QString allZones = QStringLiteral("0.20.10.in-addr.arpa 1.20.10.in-addr.arpa "
                                            "2.20.10.in-addr.arpa 3.20.10.in-addr.arpa");
    page->figure(QStringLiteral("PrefixReverseEdit"))->actions().first()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), allZones);
    QVERIFY(page->figuresText().split(u'\n').contains(QStringLiteral("Reverse DNS\t") + allZones));
    // Copy all holds every bit of an IPv6 address, the address as given among the lines.
    page->entry()->setText(QStringLiteral("2001:db8::1/64"));
    const QStringList ipv6Lines = page->figuresText().split(u'\n');
    QVERIFY(ipv6Lines.contains(QStringLiteral("Address\t2001:db8::1")));
    const QStringList binary = ipv6Lines.filter(QRegularExpression(QStringLiteral("^Binary\t")));
    QCOMPARE(binary.size(), 1);
    QCOMPARE(binary.first().count(u'0') + binary.first().count(u'1'), 128);
    QVERIFY(binary.first().startsWith(QStringLiteral("Binary\t0010000000000001:0000110110111000:")));
}

void PagesTest::plannerModes_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("firstRow"); // name, subnet, first, last, broadcast, hosts
    QTest::addColumn<QString>("lastSubnet");
    QTest::newRow("/24 into /26") << "192.168.0.0/24" << 0 << "26" << 4
                                  << QStringList{"1", "192.168.0.0/26", "192.168.0.1", "192.168.0.62", "192.168.0.63",
                                                 "62"}
                                  << "192.168.0.192/26";
    QTest::newRow("/24 into /31 links") << "192.0.2.0/24" << 0 << "31" << 128
                                        << QStringList{"1", "192.0.2.0/31", "192.0.2.0", "192.0.2.1", "", "2"}
                                        << "192.0.2.254/31";
    QTest::newRow("at least 5 of a /16")
        << "172.16.0.0/16" << 1 << "5" << 8
        << QStringList{"1", "172.16.0.0/19", "172.16.0.1", "172.16.31.254", "172.16.31.255", "8,190"}
        << "172.16.224.0/19";
    QTest::newRow("/8 into /32") << "10.0.0.0/8" << 0 << "32" << 16777216
                                 << QStringList{"1", "10.0.0.0/32", "10.0.0.0", "10.0.0.0", "", "1"}
                                 << "10.255.255.255/32";
    QTest::newRow("IPv6 /48 into 256") << "2001:db8:42::/48" << 1 << "256" << 256
                                       << QStringList{"1",
                                                      "2001:db8:42::/56",
                                                      "2001:db8:42::1",
                                                      "2001:db8:42:ff:ffff:ffff:ffff:ffff",
                                                      "",
                                                      "4,722,366,482,869,645,213,695"}
                                       << "2001:db8:42:ff00::/56";
}

void PagesTest::plannerModes()
{
    QFETCH(QString, network);
    QFETCH(int, mode);
    QFETCH(QString, parameter);
    QFETCH(int, rows);
    QFETCH(QStringList, firstRow);
    QFETCH(QString, lastSubnet);
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->setMode(static_cast<PlannerPage::Mode>(mode));
    planner->networkEdit()->setText(network);
    if (mode == 0)
        planner->lengthSpin()->setValue(parameter.toInt());
    else
        planner->countEdit()->setText(parameter);
    const PlanModel *model = planner->model();
    QCOMPARE(model->planRows(), veradine::Uint128(rows));
    for (int column = 0; column < firstRow.size(); ++column)
        QCOMPARE(cell(model, 0, column), firstRow[column]);
    QCOMPARE(planCell(model, rows - 1, PlanModel::Subnet), lastSubnet);
    // The last row as the table shows it, numbered in its header.
    QVERIFY(planner->goToSubnet(QString::number(rows)));
    const int shown = planner->table()->currentIndex().row();
    QCOMPARE(cell(model, shown, PlanModel::Subnet), lastSubnet);
    QCOMPARE(model->headerData(shown, Qt::Vertical).toString(), QString::number(rows));
    QVERIFY2(planner->statusLabel()->text().contains(QLocale(QLocale::English).toString(rows)),
             qPrintable(planner->statusLabel()->text()));
}

void PagesTest::vlsmPlan()
{
    // 192.168.0.0/24 for 50, 20, 10 and 2 hosts, largest first: /26, /27, /28, /31, worked by hand.
    // The 2 hosts of the link take a /31 under the standard host rule (RFC 3021), not a /30. The
    // columns are the command line's: Requested beside Hosts, and Unused the usable hosts no
    // request takes, a free block's as well (its own first and last host beside them).
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("192.168.0.0/24"));
    planner->setMode(PlannerPage::Mode::Vlsm);
    planner->setRequests({{"Link", "2"}, {"Sales", "50"}, {"Lab", "10"}, {"Office", "20"}});
    QVERIFY(planner->requestsTable()->isVisible());
    const PlanModel *model = planner->model();
    const QList<QStringList> expected = {
        {"Sales", "192.168.0.0/26", "192.168.0.1", "192.168.0.62", "192.168.0.63", "62", "50", "12"},
        {"Office", "192.168.0.64/27", "192.168.0.65", "192.168.0.94", "192.168.0.95", "30", "20", "10"},
        {"Lab", "192.168.0.96/28", "192.168.0.97", "192.168.0.110", "192.168.0.111", "14", "10", "4"},
        {"Link", "192.168.0.112/31", "192.168.0.112", "192.168.0.113", "", "2", "2", "0"},
        {"(free)", "192.168.0.114/31", "192.168.0.114", "192.168.0.115", "", "2", "", "2"},
        {"(free)", "192.168.0.116/30", "192.168.0.117", "192.168.0.118", "192.168.0.119", "2", "", "2"},
        {"(free)", "192.168.0.120/29", "192.168.0.121", "192.168.0.126", "192.168.0.127", "6", "", "6"},
        {"(free)", "192.168.0.128/25", "192.168.0.129", "192.168.0.254", "192.168.0.255", "126", "", "126"},
    };
    QCOMPARE(model->planRows(), veradine::Uint128(expected.size()));
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < PlanModel::ColumnCount; ++column)
            QCOMPARE(planCell(model, row, column), expected[row][column]);
    }
    QCOMPARE(planner->freeLabel()->text(),
             QStringLiteral("Free: 192.168.0.114/31, 192.168.0.116/30, 192.168.0.120/29, 192.168.0.128/25"));
    // Editing a request's hosts replans at once: 60 hosts still take a /26.
    planner->requestsTable()->item(1, 1)->setText(QStringLiteral("60"));
    QCOMPARE(planCell(model, 0, PlanModel::Unused), QStringLiteral("2"));
}

void PagesTest::planThatDoesNotFit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("VLSM past the network") << 2 << "192.168.0.0/24"
                                           << "300"
                                           << "Big";
    QTest::newRow("VLSM, sum too large") << 2 << "192.168.0.0/25"
                                         << "100,100"
                                         << "does not fit";
    QTest::newRow("length shorter than the network") << 0 << "192.168.0.0/24"
                                                     << "20"
                                                     << "/20";
    QTest::newRow("more subnets than addresses") << 1 << "192.168.0.0/30"
                                                 << "5"
                                                 << "holds at most 4 subnets, not 5";
    QTest::newRow("no subnets") << 1 << "192.168.0.0/24"
                                << "0"
                                << "at least 1";
    QTest::newRow("bad network") << 0 << "192.168.0.0/40"
                                 << "26"
                                 << "network";
    QTest::newRow("hosts not a number") << 2 << "192.168.0.0/24"
                                        << "ten"
                                        << "whole number";
}

void PagesTest::planThatDoesNotFit()
{
    QFETCH(int, mode);
    QFETCH(QString, network);
    QFETCH(QString, parameter);
    QFETCH(QString, mentions);
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->setMode(static_cast<PlannerPage::Mode>(mode));
    if (mode == 2)
        planner->setRequests({{"a", "2"}});
    QVERIFY(planner->model()->rowCount() > 0);
    planner->networkEdit()->setText(network);
    if (mode == 0) {
        planner->lengthSpin()->setValue(parameter.toInt());
    } else if (mode == 1) {
        planner->countEdit()->setText(parameter);
    } else {
        QList<QPair<QString, QString>> rows;
        for (const QString &hosts : parameter.split(u','))
            rows.append({QStringLiteral("Big"), hosts});
        planner->setRequests(rows);
    }
    const QString status = planner->statusLabel()->text();
    QVERIFY2(status.contains(mentions, Qt::CaseInsensitive), qPrintable(status));
    QCOMPARE(planner->model()->rowCount(), 0);
    QCOMPARE(planner->statusLabel()->palette().color(QPalette::WindowText).red(), 176);
    QVERIFY(!QApplication::activeModalWidget());
}

void PagesTest::anySubnetByNumber()
{
    // 2001:db8::/32 into /64: 4,294,967,296 subnets, far more rows than a view could hold.
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("2001:db8::/32"));
    planner->lengthSpin()->setValue(64);
    PlanModel *model = planner->model();
    QCOMPARE(model->planRows(), veradine::Uint128(1) << 32);
    QVERIFY(planner->statusLabel()->text().contains(QStringLiteral("4,294,967,296")));
    QCOMPARE(cell(model, 0, PlanModel::Subnet), QStringLiteral("2001:db8::/64"));

    QVERIFY(planner->goToSubnet(QStringLiteral("4294967296")));
    const QModelIndex current = planner->table()->currentIndex();
    QCOMPARE(cell(model, current.row(), PlanModel::Subnet), QStringLiteral("2001:db8:ffff:ffff::/64"));
    QCOMPARE(model->headerData(current.row(), Qt::Vertical).toString(), QStringLiteral("4294967296"));
    QCOMPARE(current.row(), model->rowCount() - 1); // the last row at the bottom
    // Subnet 65,537 (hand: the 65,536th after the first, 2001:db8:0:1::/64 is number 2... so 1:0::).
    QVERIFY(planner->goToSubnet(QStringLiteral("65537")));
    QCOMPARE(cell(model, planner->table()->currentIndex().row(), PlanModel::Subnet), QStringLiteral("2001:db8:1::/64"));
    QVERIFY(!planner->goToSubnet(QStringLiteral("4294967297")));
    QVERIFY(!planner->goToSubnet(QStringLiteral("0")));
    QVERIFY(planner->freeLabel()->text().contains(QStringLiteral("no subnet")));
}

void PagesTest::exportReadBack()
{
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("192.168.0.0/24"));
    planner->setMode(PlannerPage::Mode::Vlsm);
    planner->setRequests({{"Sales, east", "50"}, {"Link", "2"}});
    QTemporaryDir dir;
    QString error;
    const QString csvPath = dir.filePath(QStringLiteral("plan.csv"));
    QVERIFY2(planner->exportTo(csvPath, PlannerPage::Format::Csv, &error), qPrintable(error));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The link's 2 hosts take a /31 (RFC 3021); a free block's unused hosts are its usable hosts.
    const QStringList expected = {
        "name,subnet,first_host,last_host,broadcast,hosts,requested,unused",
        "\"Sales, east\",192.168.0.0/26,192.168.0.1,192.168.0.62,192.168.0.63,62,50,12",
        "Link,192.168.0.64/31,192.168.0.64,192.168.0.65,,2,2,0",
        "(free),192.168.0.66/31,192.168.0.66,192.168.0.67,,2,,2",
        "(free),192.168.0.68/30,192.168.0.69,192.168.0.70,192.168.0.71,2,,2",
        "(free),192.168.0.72/29,192.168.0.73,192.168.0.78,192.168.0.79,6,,6",
        "(free),192.168.0.80/28,192.168.0.81,192.168.0.94,192.168.0.95,14,,14",
        "(free),192.168.0.96/27,192.168.0.97,192.168.0.126,192.168.0.127,30,,30",
        "(free),192.168.0.128/25,192.168.0.129,192.168.0.254,192.168.0.255,126,,126",
    };
    QCOMPARE(lines, expected);

    // JSON as the command line writes it: an array holding the plan, its rows under "subnets".
    const QString jsonPath = dir.filePath(QStringLiteral("plan.json"));
    QVERIFY2(planner->exportTo(jsonPath, PlannerPage::Format::Json, &error), qPrintable(error));
    QFile json(jsonPath);
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonArray plans = QJsonDocument::fromJson(json.readAll()).array();
    QCOMPARE(plans.size(), 1);
    const QJsonObject plan = plans[0].toObject();
    QCOMPARE(plan.value("parent").toString(), QStringLiteral("192.168.0.0/24"));
    const QJsonArray rows = plan.value("subnets").toArray();
    QCOMPARE(rows.size(), 8);
    const QJsonObject sales = rows[0].toObject();
    QCOMPARE(sales.value("name").toString(), QStringLiteral("Sales, east"));
    QCOMPARE(sales.value("subnet").toString(), QStringLiteral("192.168.0.0/26"));
    QCOMPARE(sales.value("broadcast").toString(), QStringLiteral("192.168.0.63"));
    QCOMPARE(sales.value("hosts").toString(), QStringLiteral("62"));
    QCOMPARE(sales.value("requested").toString(), QStringLiteral("50"));
    QCOMPARE(sales.value("unused").toString(), QStringLiteral("12"));
    QCOMPARE(rows[7].toObject().value("name").toString(), QStringLiteral("(free)"));

    // An equal split: rows named by their number.
    planner->setMode(PlannerPage::Mode::Length);
    planner->networkEdit()->setText(QStringLiteral("2001:db8::/126"));
    planner->lengthSpin()->setValue(127);
    csv.close();
    QVERIFY2(planner->exportTo(csvPath, PlannerPage::Format::Csv, &error), qPrintable(error));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(csv.readAll()),
             QStringLiteral("name,subnet,first_host,last_host,broadcast,hosts,requested,unused\n"
                            "1,2001:db8::/127,2001:db8::,2001:db8::1,,2,,\n"
                            "2,2001:db8::2/127,2001:db8::2,2001:db8::3,,2,,\n"));
}

void PagesTest::exportEqualsTheCommandLine_data()
{
    QTest::addColumn<QString>("network");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("parameter"); // the length, the count, or name=hosts pairs
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("arguments"); // veradine-cli's for the same plan
    const int csv = static_cast<int>(PlannerPage::Format::Csv);
    const int json = static_cast<int>(PlannerPage::Format::Json);
    QTest::newRow("VLSM, JSON") << "192.168.0.0/24" << 2 << "Sales=50,Link=2" << json
                                << QStringList{"--json", "--vlsm", "Sales=50,Link=2", "192.168.0.0/24"};
    QTest::newRow("VLSM, CSV") << "10.0.0.0/22" << 2 << "a=300,b=100,c=2,d=1" << csv
                               << QStringList{"--csv", "--vlsm", "a=300,b=100,c=2,d=1", "10.0.0.0/22"};
    QTest::newRow("length, JSON") << "2001:db8::/48" << 0 << "52" << json
                                  << QStringList{"--json", "--split", "52", "2001:db8::/48"};
    QTest::newRow("count, CSV") << "172.16.0.0/16" << 1 << "5" << csv
                                << QStringList{"--csv", "--split-count", "5", "172.16.0.0/16"};
}

void PagesTest::exportEqualsTheCommandLine()
{
    // The window's export of a plan is the command line's output for the same plan, byte for byte.
    QFETCH(QString, network);
    QFETCH(int, mode);
    QFETCH(QString, parameter);
    QFETCH(int, format);
    QFETCH(QStringList, arguments);
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(network);
    planner->setMode(static_cast<PlannerPage::Mode>(mode));
    if (mode == 0) {
        planner->lengthSpin()->setValue(parameter.toInt());
    } else if (mode == 1) {
        planner->countEdit()->setText(parameter);
    } else {
        QList<QPair<QString, QString>> rows;
        for (const QString &pair : parameter.split(u','))
            rows.append({pair.section(u'=', 0, 0), pair.section(u'=', 1)});
        planner->setRequests(rows);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan"));
    QString error;
    QVERIFY2(planner->exportTo(path, static_cast<PlannerPage::Format>(format), &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();

    QProcess cli;
    cli.start(QStringLiteral(VERADINE_CLI), arguments);
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(exported, cli.readAllStandardOutput());
    QVERIFY(exported.count('\n') > 3);
}

void PagesTest::exportRefusals()
{
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    QString error;
    // No limit on the rows: a folder that is not there is the refusal, with the system's reason.
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
    planner->lengthSpin()->setValue(32);
    QVERIFY(!planner->exportTo(QStringLiteral("/nonexistent/plan.csv"), PlannerPage::Format::Csv, &error));
    QVERIFY2(error.contains(QStringLiteral("No such file")), qPrintable(error));
    planner->networkEdit()->setText(QStringLiteral("nonsense"));
    QVERIFY(!planner->exportTo(QStringLiteral("/tmp/never.csv"), PlannerPage::Format::Csv, &error));
    QCOMPARE(error, QStringLiteral("There is no plan to export."));
}

void PagesTest::copyRowsWithHeaders()
{
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/8"));
    planner->lengthSpin()->setValue(30);
    QTableView *table = planner->table();
    table->setFocus(Qt::TabFocusReason);
    table->selectionModel()->select(QItemSelection(planner->model()->index(1, 0), planner->model()->index(2, 0)),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    // The table's columns are the command line's plan columns, Requested empty for a split's rows.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Name\tSubnet\tFirst host\tLast host\tBroadcast\tHosts\tRequested\tUnused\n"
                            "2\t10.0.0.4/30\t10.0.0.5\t10.0.0.6\t10.0.0.7\t2\t\t\n"
                            "3\t10.0.0.8/30\t10.0.0.9\t10.0.0.10\t10.0.0.11\t2\t\t"));
    // Everything selected (4,194,304 rows) is too much to copy: nothing copied, and said so.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    table->selectAll();
    QTest::mouseClick(planner->findChild<QPushButton *>(QStringLiteral("PlannerCopyButton")), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    QVERIFY(planner->freeLabel()->text().contains(QStringLiteral("Too many rows")));
}

void PagesTest::modelPassesTheModelTester()
{
    // The tester walks every row after each change.
    const auto prefix = [](const char *text) { return veradine::parsePrefix(text)->prefix; };
    {
        PlanModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPageRows(5000);
        model.setSplit(*veradine::Split::make(prefix("10.0.0.0/8"), 20));
        QCOMPARE(model.rowCount(), 4096);
        model.setSplit(*veradine::Split::make(prefix("2001:db8::/32"), 44));
        QCOMPARE(model.rowCount(), 4096);
        std::vector<veradine::HostRequest> requests = {{"a", 100}, {"b", 10}};
        model.setPlan(*veradine::planVlsm(prefix("10.0.0.0/24"), requests));
        QCOMPARE(model.rowCount(), 5); // a /25, b /28, and the free /28, /27 and /26
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }
    // The window over a split of 2^32 rows: as many rows as the page, moved and resized under the
    // tester.
    PlanModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setSplit(*veradine::Split::make(prefix("2001:db8::/32"), 64));
    QCOMPARE(model.rowCount(), PlanModel::DefaultPageRows);
    QCOMPARE(model.showSubnet(veradine::Uint128(1) << 31), 0); // a new window starting there
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("2147483649"));
    model.setPageRows(10);
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(model.showSubnet((veradine::Uint128(1) << 32) - 1), 9); // the last window
    QCOMPARE(model.headerData(9, Qt::Vertical).toString(), QStringLiteral("4294967296"));
    model.setPageRows(30); // taller at the end: the window starts earlier
    QCOMPARE(model.headerData(29, Qt::Vertical).toString(), QStringLiteral("4294967296"));
    QCOMPARE(model.showSubnet(veradine::Uint128(1) << 32), -1);
    model.setPlan(*veradine::planVlsm(prefix("10.0.0.0/24"), std::vector<veradine::HostRequest>{{"a", 100}}));
    QCOMPARE(model.rowCount(), 2); // fewer rows than the page
}

// ---- Changing pages

void PagesTest::pageChannels_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const QStringList channels = {"click", "accessible press", "strip keys"};
    const QList<std::pair<int, int>> pairs = {{0, 2}, {0, 3}, {1, 2}, {2, 3}, {3, 2}, {2, 0}, {3, 1},
                                              {3, 0}, {0, 4}, {1, 4}, {3, 4}, {4, 3}, {4, 1}, {4, 0}};
    for (const QString &channel : channels) {
        for (const auto &[from, to] : pairs)
            QTest::addRow("%s %d to %d", qPrintable(channel), from, to) << channel << from << to;
    }
}

void PagesTest::pageChannels()
{
    QFETCH(QString, channel);
    QFETCH(int, from);
    QFETCH(int, to);
    auto form = shownWindow();
    Notebook *notebook = ui(form).TabbedNotebook1;
    ui(form).SubnetBitsSpinEdit->setValue(2);
    ui(form).SelectASubnetSpinEdit->setValue(1);
    notebook->setPageIndex(from);
    ui(form).SubnetStringGrid->setCell(1, 1, QStringLiteral("stale"));
    auto *strip = qobject_cast<QTabBar *>(notebook->tabStrip());

    HandlerTrace trace;
    if (channel == QStringLiteral("click")) {
        QTest::mouseClick(strip, Qt::LeftButton, {}, notebook->tabRect(to).center());
    } else if (channel == QStringLiteral("accessible press")) {
        QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(strip)->child(to);
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        strip->setFocus(Qt::TabFocusReason);
        trace.names.clear();
        // Right/Left step one tab; Home and End go to the ends.
        if (to == 0)
            QTest::keyClick(strip, Qt::Key_Home);
        else if (to == PracticeIndex)
            QTest::keyClick(strip, Qt::Key_End);
        else
            for (int step = from; step != to; step += to > from ? 1 : -1)
                QTest::keyClick(strip, to > from ? Qt::Key_Right : Qt::Key_Left);
    }
    QCOMPARE(notebook->pageIndex(), to);
    QCOMPARE(strip->currentIndex(), to);
    QVERIFY(trace.names.size() >= 1);
    QVERIFY(std::all_of(trace.names.begin(), trace.names.end(),
                        [](const QString &name) { return name == QStringLiteral("TabbedNotebook1Change"); }));
    for (int page = 0; page < notebook->count(); ++page) {
        QCOMPARE(notebook->widget(page)->isVisible(), page == to);
        QCOMPARE(notebook->widget(page)->isEnabled(), page == to);
    }
    // Leaving Main lists the subnet afresh, whatever page opens; anything else leaves the grid alone.
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1),
             from == 0 ? QStringLiteral("199.000.000.000") : QStringLiteral("stale"));
}

void PagesTest::pageChangeFromEveryFocus_data()
{
    // Between "Main" and "Subnet Details", by every way in, with the focus starting inside the page
    // being left, on the tab strip, or outside the notebook on Exit or About. Inside the page the
    // focus starts in a box holding a value below its bound, which only leaving the box corrects:
    // on Main host octet 4 holds -5, on Subnet Details the subnet choice holds 0. A change of page
    // takes the focus from inside the pages to the tab strip, and the box left corrects its value
    // there: the host shows octet 0 again, or subnet 1 is listed. A click puts the focus on the strip
    // whatever had it; a jump key lands in its box; otherwise the focus stays where it was.
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("focus"); // where the focus is afterwards
    struct Way
    {
        const char *name;
        const char *lands; // a jump key's box, or nullptr
    };
    const QList<Way> toDetails = {{"click", nullptr},     {"accessible press", nullptr},
                                  {"strip key", nullptr}, {"Ctrl+PageDown", nullptr},
                                  {"Ctrl+Tab", nullptr},  {"Alt+S", "SelectASubnetSpinEdit"}};
    const QList<Way> toMain = {{"click", nullptr},       {"accessible press", nullptr}, {"strip key", nullptr},
                               {"Ctrl+PageUp", nullptr}, {"Ctrl+Shift+Tab", nullptr},   {"Alt+N", "IPSpinEdit1"}};
    for (int from : {0, 1}) {
        const QString inside = from == 0 ? QStringLiteral("HostSpinEdit4") : QStringLiteral("SelectASubnetSpinEdit");
        for (const QString &start :
             {inside, QStringLiteral("TabbedNotebook1"), QStringLiteral("ExitButton"), QStringLiteral("AboutButton")}) {
            for (const Way &way : from == 0 ? toDetails : toMain) {
                const QString name = QString::fromLatin1(way.name);
                if (name == u"strip key" && start != u"TabbedNotebook1")
                    continue; // the arrow keys turn pages only on the strip
                const QString focus = way.lands ? QString::fromLatin1(way.lands)
                    : name == u"click" || start == inside || start == u"TabbedNotebook1"
                    ? QStringLiteral("TabbedNotebook1")
                    : start;
                QTest::addRow("from page %d, focus on %s, %s", from, qPrintable(start), way.name)
                    << from << start << name << focus;
            }
        }
    }
}

void PagesTest::pageChangeFromEveryFocus()
{
    QFETCH(int, from);
    QFETCH(QString, start);
    QFETCH(QString, way);
    QFETCH(QString, focus);
    const int to = 1 - from;
    auto form = shownWindow();
    Notebook *notebook = ui(form).TabbedNotebook1;
    auto *strip = qobject_cast<QTabBar *>(notebook->tabStrip());
    setNetwork(*form, 199, 0, 0, 0, 2); // four subnets of 64 addresses
    ui(form).SelectASubnetSpinEdit->setValue(2);
    notebook->setPageIndex(from);
    const bool inside = start != u"TabbedNotebook1" && start != u"ExitButton" && start != u"AboutButton";
    if (inside) {
        SpinEdit *box = from == 0 ? ui(form).HostSpinEdit4 : ui(form).SelectASubnetSpinEdit;
        box->lineEdit()->setFocus(Qt::TabFocusReason);
        paste(box, from == 0 ? QStringLiteral("-5") : QStringLiteral("0"));
        QCOMPARE(box->text(), from == 0 ? QStringLiteral("-5") : QStringLiteral("0")); // not corrected yet
        if (from == 0) // the host shows what was typed
            QVERIFY(ui(form).HostIPinBinaryEdit->text() != QStringLiteral("11000111 00000000 00000000 00000000 "));
    } else {
        (start == u"TabbedNotebook1"  ? strip
             : start == u"ExitButton" ? static_cast<QWidget *>(ui(form).ExitButton)
                                      : static_cast<QWidget *>(ui(form).AboutButton))
            ->setFocus(Qt::TabFocusReason);
    }
    QCOMPARE(focusedControl(*form), start);
    ui(form).SubnetStringGrid->setCell(1, 1, QStringLiteral("stale"));

    if (way == u"click") {
        QTest::mouseClick(strip, Qt::LeftButton, {}, notebook->tabRect(to).center());
    } else if (way == u"accessible press") {
        QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(strip)->child(to);
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        const QHash<QString, QKeyCombination> keys = {
            {"strip key", QKeyCombination(to > from ? Qt::Key_Right : Qt::Key_Left)},
            {"Ctrl+PageDown", Qt::CTRL | Qt::Key_PageDown},
            {"Ctrl+PageUp", Qt::CTRL | Qt::Key_PageUp},
            {"Ctrl+Tab", Qt::CTRL | Qt::Key_Tab},
            {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
            {"Alt+S", Qt::ALT | Qt::Key_S},
            {"Alt+N", Qt::ALT | Qt::Key_N},
        };
        const QKeyCombination key = keys.value(way);
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    }

    QCOMPARE(notebook->pageIndex(), to);
    QCOMPARE(strip->currentIndex(), to);
    for (int page = 0; page < notebook->count(); ++page)
        QCOMPARE(notebook->widget(page)->isVisible(), page == to);
    QCOMPARE(focusedControl(*form), focus);
    if (from == 0) {
        // The listing of subnet 2 is built on the way; the host octet left is corrected.
        QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1), QStringLiteral("199.000.000.064"));
        if (inside) {
            QCOMPARE(ui(form).HostSpinEdit4->text(), QStringLiteral("0"));
            QCOMPARE(ui(form).HostIPinBinaryEdit->text(), QStringLiteral("11000111 00000000 00000000 00000000 "));
        }
    } else {
        // Leaving "Subnet Details" builds nothing; the subnet choice left is corrected to 1 and its
        // own change lists subnet 1.
        QCOMPARE(ui(form).SelectASubnetSpinEdit->text(), inside ? QStringLiteral("1") : QStringLiteral("2"));
        QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1),
                 inside ? QStringLiteral("199.000.000.000") : QStringLiteral("stale"));
    }
}

QTEST_MAIN(PagesTest)
#include "test_pages.moc"
