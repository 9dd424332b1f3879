// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The core without a window: reading and writing addresses, what a prefix holds, the registries,
// reverse DNS, planning, and the classful page's arithmetic. The expected values come from the
// RFCs' own examples and from rows worked by hand, never from the core itself.

#include "address.h"
#include "classful.h"
#include "classless.h"
#include "registry.h"
#include "core_text.h"
#include "planning.h"

#include <QTest>

using namespace veradine;

namespace {

Prefix prefixOf(const char *text)
{
    const Result<ParsedPrefix> parsed = parsePrefix(QString::fromUtf8(text));
    if (!parsed)
        qFatal("bad prefix in the test: %s", text);
    return parsed->prefix;
}

Address addressOf(const char *text)
{
    const Result<Address> parsed = parseAddress(QString::fromUtf8(text));
    if (!parsed)
        qFatal("bad address in the test: %s", text);
    return *parsed;
}

QStringList texts(const std::vector<Prefix> &prefixes)
{
    QStringList list;
    for (const Prefix &prefix : prefixes)
        list << toString(prefix);
    return list;
}

} // namespace

class TestCore : public QObject
{
    Q_OBJECT

private slots:
    void addressText_data();
    void addressText();
    void addressErrors_data();
    void addressErrors();
    void prefixForms_data();
    void prefixForms();
    void prefixFacts_data();
    void prefixFacts();
    void addressTypes_data();
    void addressTypes();
    void reverseZones_data();
    void reverseZones();
    void splits();
    void splitErrors_data();
    void splitErrors();
    void vlsm();
    void vlsmRefusals_data();
    void vlsmRefusals();
    void ranges_data();
    void ranges();
    void rangeOfEveryWidth();
    void summaries_data();
    void summaries();
    void classfulFigures_data();
    void classfulFigures();
    void classfulMask_data();
    void classfulMask();
    void classfulPortions();
    void classfulListing();
};

// ---- Reading and writing ----

void TestCore::addressText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("canonical");
    // RFC 4291, 2.2
    QTest::newRow("4291 full") << "2001:DB8:0:0:8:800:200C:417A"
                               << "2001:db8::8:800:200c:417a";
    QTest::newRow("4291 multicast") << "FF01:0:0:0:0:0:0:101"
                                    << "ff01::101";
    QTest::newRow("4291 loopback") << "0:0:0:0:0:0:0:1"
                                   << "::1";
    QTest::newRow("4291 unspecified") << "0:0:0:0:0:0:0:0"
                                      << "::";
    QTest::newRow("4291 embedded IPv4") << "::13.1.68.3"
                                        << "::d01:4403";
    QTest::newRow("4291 mapped") << "::FFFF:129.144.52.38"
                                 << "::ffff:129.144.52.38";
    // RFC 5952, 4.1 to 4.3 and 5
    QTest::newRow("5952 leading zeros") << "2001:0db8::0001"
                                        << "2001:db8::1";
    QTest::newRow("5952 one zero group stays") << "2001:db8:0:1:1:1:1:1"
                                               << "2001:db8:0:1:1:1:1:1";
    QTest::newRow("5952 longest run") << "2001:0:0:1:0:0:0:1"
                                      << "2001:0:0:1::1";
    QTest::newRow("5952 first of equal runs") << "2001:db8:0:0:1:0:0:1"
                                              << "2001:db8::1:0:0:1";
    QTest::newRow("5952 lower case") << "2001:DB8::AAAA"
                                     << "2001:db8::aaaa";
    QTest::newRow("gap for one group") << "1:2:3:4:5:6:7::"
                                       << "1:2:3:4:5:6:7:0";
    QTest::newRow("gap at the front") << "::2:3:4:5:6:7:8"
                                      << "0:2:3:4:5:6:7:8";
    QTest::newRow("all ones") << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"
                              << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff";
    // IPv4, the window's padded form included: decimal, never octal.
    QTest::newRow("padded is decimal") << "172.016.000.010"
                                       << "172.16.0.10";
    QTest::newRow("zero") << "0.0.0.0"
                          << "0.0.0.0";
    QTest::newRow("top") << "255.255.255.255"
                         << "255.255.255.255";
}

void TestCore::addressText()
{
    QFETCH(QString, input);
    QFETCH(QString, canonical);
    const Result<Address> address = parseAddress(input);
    QVERIFY2(address.ok(), qPrintable(address.ok() ? QString() : address.error().reason));
    QCOMPARE(toString(*address), canonical);
    // What is written reads back as the same value.
    QCOMPARE(toString(*parseAddress(canonical)), canonical);
}

void TestCore::addressErrors_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("reason");
    QTest::newRow("octet above 255") << "10.0.0.256" << qsizetype{8} << "octet 4 is 256, at most 255";
    QTest::newRow("three octets") << "1.2.3" << qsizetype{6} << "only 3 of 4 octets";
    QTest::newRow("five octets") << "1.2.3.4.5" << qsizetype{8} << "more than 4 octets";
    QTest::newRow("empty octet") << "1..2.3" << qsizetype{3} << "octet 2 is empty";
    QTest::newRow("four digits") << "0172.16.0.0" << qsizetype{1} << "octet 1 has more than 3 digits";
    QTest::newRow("hex octet") << "1.2.3.0x1" << qsizetype{8} << "\"x\" is not allowed in an IPv4 address";
    QTest::newRow("minus") << "-1.2.3.4" << qsizetype{1} << "\"-\" is not allowed in an IPv4 address";
    QTest::newRow("other digits") << QString::fromUtf8("١.2.3.4") << qsizetype{1}
                                  << QString::fromUtf8("\"١\" is not allowed in an IPv4 address");
    QTest::newRow("empty") << "" << qsizetype{1} << "the address is empty";
    QTest::newRow("zone") << "fe80::1%eth0" << qsizetype{8} << "zone identifiers (\"%eth0\") are not supported";
    QTest::newRow("two gaps") << "1::2::3" << qsizetype{5} << "\"::\" may stand only once";
    QTest::newRow("nine groups") << "1:2:3:4:5:6:7:8:9" << qsizetype{17} << "more than 8 groups";
    QTest::newRow("seven groups") << "1:2:3:4:5:6:7" << qsizetype{14} << "only 7 of 8 groups, and no \"::\"";
    QTest::newRow("gap for nothing") << "1:2:3:4::5:6:7:8" << qsizetype{8}
                                     << "\"::\" stands for no group: there are 8 already";
    QTest::newRow("five hex digits") << "12345::" << qsizetype{1} << "group 1 has more than 4 hex digits";
    QTest::newRow("not hex") << "g::" << qsizetype{1} << "\"g\" is not allowed in an IPv6 address";
    QTest::newRow("leading colon") << ":1:2:3:4:5:6:7" << qsizetype{1}
                                   << "group 1 is empty (\"::\" may stand only once)";
    QTest::newRow("dotted not last") << "::1.2.3.4:5" << qsizetype{3}
                                     << "a dotted IPv4 part may only end an IPv6 address";
    QTest::newRow("bad dotted part") << "::ffff:1.2.3.999" << qsizetype{14} << "octet 4 is 999, at most 255";
}

void TestCore::addressErrors()
{
    QFETCH(QString, input);
    QFETCH(qsizetype, position);
    QFETCH(QString, reason);
    const Result<Address> address = parseAddress(input);
    QVERIFY(!address.ok());
    QCOMPARE(address.error().reason, reason);
    QCOMPARE(address.error().position, position);
}

void TestCore::prefixForms_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("wildcards");
    QTest::addColumn<QString>("prefix"); // or the error's reason
    QTest::addColumn<int>("source");
    const int length = int(LengthSource::Length), netmask = int(LengthSource::Netmask),
              wildcard = int(LengthSource::Wildcard), classful = int(LengthSource::Classful),
              host = int(LengthSource::Host), error = -1;
    QTest::newRow("length") << "10.45.200.17/20" << false << "10.45.200.17/20" << length;
    QTest::newRow("blanks around") << "  10.45.200.17/20\t" << false << "10.45.200.17/20" << length;
    QTest::newRow("mask after slash") << "10.1.2.3/255.255.240.0" << false << "10.1.2.3/20" << netmask;
    QTest::newRow("mask after blank") << "10.1.2.3 255.255.240.0" << false << "10.1.2.3/20" << netmask;
    QTest::newRow("padded mask") << "10.1.2.3 255.255.248.000" << false << "10.1.2.3/21" << netmask;
    QTest::newRow("wildcard asked for") << "10.1.2.3 0.0.15.255" << true << "10.1.2.3/20" << wildcard;
    QTest::newRow("wildcard not asked for")
        << "10.1.2.3 0.0.15.255" << false << "0.0.15.255 is a wildcard mask, not a netmask (the netmask is /20)"
        << error;
    QTest::newRow("mask of zeros is /0") << "10.1.2.3/0.0.0.0" << true << "10.1.2.3/0" << netmask;
    QTest::newRow("non-contiguous") << "10.1.2.3/255.0.255.0" << true
                                    << "mask 255.0.255.0 is not contiguous: all its 1 bits must come before its 0 "
                                       "bits"
                                    << error;
    QTest::newRow("class A") << "10.1.2.3" << false << "10.1.2.3/8" << classful;
    QTest::newRow("class B") << "172.16.5.4" << false << "172.16.5.4/16" << classful;
    QTest::newRow("class C") << "192.168.1.1" << false << "192.168.1.1/24" << classful;
    QTest::newRow("class D as C") << "224.1.2.3" << false << "224.1.2.3/24" << classful;
    QTest::newRow("bare IPv6") << "2001:db8::1" << false << "2001:db8::1/128" << host;
    QTest::newRow("IPv6 length") << "2001:DB8:42::/48" << false << "2001:db8:42::/48" << length;
    QTest::newRow("IPv6 /0") << "::/0" << false << "::/0" << length;
    QTest::newRow("length too long") << "10.0.0.0/33" << false << "prefix length 33 is more than 32" << error;
    QTest::newRow("IPv6 length too long") << "::/129" << false << "prefix length 129 is more than 128" << error;
    QTest::newRow("huge length") << "10.0.0.0/99999999999" << false << "prefix length 99999999999 is more than 32"
                                 << error;
    QTest::newRow("negative length") << "10.0.0.0/-1" << false << "\"-\" is not allowed in a prefix length" << error;
    QTest::newRow("no length") << "10.0.0.0/" << false << "the prefix length is missing after \"/\"" << error;
    QTest::newRow("IPv6 mask") << "2001:db8::/ffff::" << false << "\"f\" is not allowed in a prefix length" << error;
    QTest::newRow("IPv6 with blank") << "2001:db8:: 64" << false << "an IPv6 prefix is written address/length" << error;
    QTest::newRow("only blanks") << "   " << false << "the text is empty" << error;
}

void TestCore::prefixForms()
{
    QFETCH(QString, input);
    QFETCH(bool, wildcards);
    QFETCH(QString, prefix);
    QFETCH(int, source);
    const Result<ParsedPrefix> parsed = parsePrefix(input, PrefixOptions{wildcards, false});
    if (source < 0) {
        QVERIFY(!parsed.ok());
        QCOMPARE(parsed.error().reason, prefix);
        QVERIFY(parsed.error().position >= 0 && parsed.error().position <= input.size() + 1);
        return;
    }
    QVERIFY2(parsed.ok(), qPrintable(parsed.ok() ? QString() : parsed.error().reason));
    QCOMPARE(toString(parsed->prefix), prefix);
    QCOMPARE(int(parsed->source), source);
}

// ---- What a prefix holds ----

void TestCore::prefixFacts_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("broadcast");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("hosts");
    QTest::addColumn<QString>("addresses");
    QTest::addColumn<QString>("netmask");
    QTest::addColumn<QString>("wildcard");
    // Worked by hand: 200 = 1100 1000, so the /20 boundary falls at 192 in octet 3.
    QTest::newRow("/20") << "10.45.200.17/20"
                         << "10.45.192.0"
                         << "10.45.207.255"
                         << "10.45.192.1"
                         << "10.45.207.254"
                         << "4094"
                         << "4096"
                         << "255.255.240.0"
                         << "0.0.15.255";
    QTest::newRow("/30") << "192.0.2.5/30"
                         << "192.0.2.4"
                         << "192.0.2.7"
                         << "192.0.2.5"
                         << "192.0.2.6"
                         << "2"
                         << "4"
                         << "255.255.255.252"
                         << "0.0.0.3";
    // RFC 3021: both addresses of a /31 are hosts; there is no broadcast address.
    QTest::newRow("/31") << "192.0.2.1/31"
                         << "192.0.2.0"
                         << ""
                         << "192.0.2.0"
                         << "192.0.2.1"
                         << "2"
                         << "2"
                         << "255.255.255.254"
                         << "0.0.0.1";
    QTest::newRow("/32") << "192.0.2.9/32"
                         << "192.0.2.9"
                         << ""
                         << "192.0.2.9"
                         << "192.0.2.9"
                         << "1"
                         << "1"
                         << "255.255.255.255"
                         << "0.0.0.0";
    QTest::newRow("/0") << "1.2.3.4/0"
                        << "0.0.0.0"
                        << "255.255.255.255"
                        << "0.0.0.1"
                        << "255.255.255.254"
                        << "4294967294"
                        << "4294967296"
                        << "0.0.0.0"
                        << "255.255.255.255";
    // IPv6: the first address is the Subnet-Router anycast address (RFC 4291, 2.6.1).
    QTest::newRow("v6 /64") << "2001:db8:0:1::99/64"
                            << "2001:db8:0:1::"
                            << ""
                            << "2001:db8:0:1::1"
                            << "2001:db8:0:1:ffff:ffff:ffff:ffff"
                            << "18446744073709551615"
                            << "18446744073709551616"
                            << "ffff:ffff:ffff:ffff::"
                            << "::ffff:ffff:ffff:ffff";
    // RFC 6164: both addresses of a /127 point-to-point link are used.
    QTest::newRow("v6 /127") << "2001:db8::1/127"
                             << "2001:db8::"
                             << ""
                             << "2001:db8::"
                             << "2001:db8::1"
                             << "2"
                             << "2"
                             << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"
                             << "::1";
    QTest::newRow("v6 /80, a wildcard that is no mapped address") << "2001:db8::1/80"
                                                                  << "2001:db8::"
                                                                  << ""
                                                                  << "2001:db8::1"
                                                                  << "2001:db8::ffff:ffff:ffff"
                                                                  << "281474976710655"
                                                                  << "281474976710656"
                                                                  << "ffff:ffff:ffff:ffff:ffff::"
                                                                  << "::ffff:ffff:ffff";
    QTest::newRow("v6 /128") << "2001:db8::7/128"
                             << "2001:db8::7"
                             << ""
                             << "2001:db8::7"
                             << "2001:db8::7"
                             << "1"
                             << "1"
                             << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"
                             << "::";
    QTest::newRow("v6 /0") << "::/0"
                           << "::"
                           << ""
                           << "::1"
                           << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"
                           << "340282366920938463463374607431768211455"
                           << "340282366920938463463374607431768211456"
                           << "::"
                           << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff";
}

void TestCore::prefixFacts()
{
    QFETCH(QString, prefix);
    const Prefix p = prefixOf(prefix.toUtf8().constData());
    QTEST(toString(network(p)), "network");
    const std::optional<Address> last = broadcast(p);
    QTEST(last ? toString(*last) : QString(), "broadcast");
    QTEST(toString(firstHost(p)), "first");
    QTEST(toString(lastHost(p)), "last");
    QTEST(decimalText(hostCount(p)), "hosts");
    QTEST(addressCountText(p), "addresses");
    QTEST(maskText(netmask(p.address.family(), p.length)), "netmask");
    QTEST(maskText(wildcard(p.address.family(), p.length)), "wildcard");
}

void TestCore::addressTypes_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("rfc");
    QTest::newRow("private") << "10.1.2.3"
                             << "private-use"
                             << "RFC 1918";
    QTest::newRow("private /12") << "172.31.0.0/16"
                                 << "private-use"
                                 << "RFC 1918";
    QTest::newRow("shared") << "100.64.0.1/32"
                            << "shared address space"
                            << "RFC 6598";
    QTest::newRow("loopback") << "127.0.0.1/32"
                              << "loopback"
                              << "RFC 1122";
    QTest::newRow("link-local") << "169.254.1.1/32"
                                << "link-local"
                                << "RFC 3927";
    QTest::newRow("TEST-NET-1") << "192.0.2.0/24"
                                << "documentation"
                                << "RFC 5737";
    QTest::newRow("TEST-NET-3") << "203.0.113.77/32"
                                << "documentation"
                                << "RFC 5737";
    QTest::newRow("benchmarking") << "198.19.255.255/32"
                                  << "benchmarking"
                                  << "RFC 2544";
    QTest::newRow("multicast") << "224.0.0.1/32"
                               << "multicast"
                               << "RFC 5771";
    QTest::newRow("reserved") << "240.0.0.1/32"
                              << "reserved"
                              << "RFC 1112";
    QTest::newRow("limited broadcast") << "255.255.255.255/32"
                                       << "limited broadcast"
                                       << "RFC 919";
    QTest::newRow("this host") << "0.0.0.0/32"
                               << "this host"
                               << "RFC 1122";
    QTest::newRow("PCP anycast is global") << "192.0.0.9/32"
                                           << "global"
                                           << "RFC 7723";
    QTest::newRow("global") << "8.8.8.8/32"
                            << "global"
                            << "";
    QTest::newRow("wider than a block") << "10.0.0.0/7"
                                        << "mixed"
                                        << "";
    QTest::newRow("beside a block") << "11.0.0.0/8"
                                    << "global"
                                    << "";
    QTest::newRow("unique local") << "fd12:3456::1/128"
                                  << "unique local"
                                  << "RFC 4193";
    QTest::newRow("v6 link-local") << "fe80::1/64"
                                   << "link-local"
                                   << "RFC 4291";
    QTest::newRow("v6 loopback") << "::1"
                                 << "loopback"
                                 << "RFC 4291";
    QTest::newRow("v6 unspecified") << "::"
                                    << "unspecified"
                                    << "RFC 4291";
    QTest::newRow("mapped") << "::ffff:192.0.2.1"
                            << "IPv4-mapped"
                            << "RFC 4291";
    QTest::newRow("v6 documentation") << "2001:db8:42::/48"
                                      << "documentation"
                                      << "RFC 3849";
    QTest::newRow("v6 documentation 2024") << "3fff:1::/32"
                                           << "documentation"
                                           << "RFC 9637";
    QTest::newRow("Teredo inside 2001::/23") << "2001:0:1::/48"
                                             << "Teredo"
                                             << "RFC 4380";
    QTest::newRow("v6 multicast") << "ff02::1"
                                  << "multicast"
                                  << "RFC 4291";
    QTest::newRow("v6 global") << "2606:4700::1111"
                               << "global"
                               << "";
    QTest::newRow("v6 all") << "::/0"
                            << "mixed"
                            << "";
}

void TestCore::addressTypes()
{
    QFETCH(QString, prefix);
    const AddressType type = prefixType(prefixOf(prefix.toUtf8().constData()));
    QTEST(QString::fromLatin1(type.type), "type");
    QTEST(QString::fromLatin1(type.rfc), "rfc");
}

void TestCore::reverseZones_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("zones");
    QTest::newRow("/24") << "192.0.2.0/24" << QStringList{"2.0.192.in-addr.arpa"};
    QTest::newRow("/8") << "10.0.0.0/8" << QStringList{"10.in-addr.arpa"};
    QTest::newRow("/0") << "0.0.0.0/0" << QStringList{"in-addr.arpa"};
    QTest::newRow("/22 by four /24s") << "10.1.4.0/22"
                                      << QStringList{"4.1.10.in-addr.arpa", "5.1.10.in-addr.arpa",
                                                     "6.1.10.in-addr.arpa", "7.1.10.in-addr.arpa"};
    QTest::newRow("/31 by two hosts") << "192.0.2.6/31"
                                      << QStringList{"6.2.0.192.in-addr.arpa", "7.2.0.192.in-addr.arpa"};
    QTest::newRow("v6 /32") << "2001:db8::/32" << QStringList{"8.b.d.0.1.0.0.2.ip6.arpa"};
    QTest::newRow("v6 /47 by two /48s") << "2001:db8:42::/47"
                                        << QStringList{"2.4.0.0.8.b.d.0.1.0.0.2.ip6.arpa",
                                                       "3.4.0.0.8.b.d.0.1.0.0.2.ip6.arpa"};
    QTest::newRow("v6 /0") << "::/0" << QStringList{"ip6.arpa"};
}

void TestCore::reverseZones()
{
    QFETCH(QString, prefix);
    QTEST(veradine::reverseZones(prefixOf(prefix.toUtf8().constData())), "zones");
    // A /25 between octet boundaries takes all 128 host zones.
    const QStringList half = veradine::reverseZones(prefixOf("192.0.2.128/25"));
    QCOMPARE(half.size(), 128);
    QCOMPARE(half.first(), QStringLiteral("128.2.0.192.in-addr.arpa"));
    QCOMPARE(half.last(), QStringLiteral("255.2.0.192.in-addr.arpa"));
}

// ---- Planning ----

void TestCore::splits()
{
    // 10.0.0.0/8 into /32: 2^24 subnets, any of them at once.
    const Result<Split> hosts = Split::make(prefixOf("10.0.0.0/8"), 32);
    QVERIFY(hosts.ok());
    QCOMPARE(hosts->countText(), QStringLiteral("16777216"));
    QCOMPARE(toString(hosts->at(0)), QStringLiteral("10.0.0.0/32"));
    QCOMPARE(toString(hosts->at(hosts->lastIndex())), QStringLiteral("10.255.255.255/32"));

    // 12 subnet bits of 10.0.0.0/8: 10.45.200.17 is in subnet index 732 (45 x 16 + 200 / 16 = 720 + 12),
    // 10.45.192.0/20.
    const Result<Split> twenties = Split::make(prefixOf("10.0.0.0/8"), 20);
    QCOMPARE(twenties->countText(), QStringLiteral("4096"));
    const std::optional<Uint128> index = twenties->indexOf(addressOf("10.45.200.17"));
    QVERIFY(index.has_value());
    QCOMPARE(decimalText(*index), QStringLiteral("732"));
    QCOMPARE(toString(twenties->at(*index)), QStringLiteral("10.45.192.0/20"));
    QVERIFY(!twenties->indexOf(addressOf("11.0.0.1")).has_value());
    QVERIFY(!twenties->indexOf(addressOf("::a2d:c811")).has_value()); // the other family

    // The parent's host bits are cleared; the walk goes in order and stops when asked.
    const Result<Split> quarters = Split::make(prefixOf("192.168.1.77/24"), 26);
    QStringList walked;
    quarters->forEach([&](const Prefix &subnet) {
        walked << toString(subnet);
        return true;
    });
    QCOMPARE(walked, (QStringList{"192.168.1.0/26", "192.168.1.64/26", "192.168.1.128/26", "192.168.1.192/26"}));
    int visits = 0;
    quarters->forEach([&](const Prefix &) { return ++visits < 2; });
    QCOMPARE(visits, 2);

    // 2001:db8::/32 into /64: 2^32 subnets; and the widest split there is, ::/0 into /128.
    const Result<Split> sixtyFours = Split::make(prefixOf("2001:db8::/32"), 64);
    QCOMPARE(sixtyFours->countText(), QStringLiteral("4294967296"));
    QCOMPARE(toString(sixtyFours->at(0x12345)), QStringLiteral("2001:db8:1:2345::/64"));
    QCOMPARE(toString(sixtyFours->at(sixtyFours->lastIndex())), QStringLiteral("2001:db8:ffff:ffff::/64"));
    const Result<Split> everything = Split::make(prefixOf("::/0"), 128);
    QCOMPARE(everything->countText(), QStringLiteral("340282366920938463463374607431768211456"));
    QCOMPARE(toString(everything->at(everything->lastIndex())),
             QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"));
    QCOMPARE(decimalText(*everything->indexOf(addressOf("::1:0"))), QStringLiteral("65536"));
    QCOMPARE(Split::make(prefixOf("::/0"), 0)->countText(), QStringLiteral("1"));

    // N equal subnets: the fewest that number at least N.
    const Result<Split> five = Split::intoAtLeast(prefixOf("10.0.0.0/24"), 5);
    QCOMPARE(five->length(), 27);
    QCOMPARE(Split::intoAtLeast(prefixOf("10.0.0.0/24"), 4)->length(), 26);
    QCOMPARE(Split::intoAtLeast(prefixOf("10.0.0.0/24"), 1)->length(), 24);
}

void TestCore::splitErrors_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("length"); // or, below 0, a count of -length subnets
    QTest::addColumn<QString>("reason");
    QTest::newRow("shorter than the parent")
        << "10.0.0.0/16" << 8 << "10.0.0.0/16 cannot be split into /8 subnets: they must be at least /16";
    QTest::newRow("longer than the family") << "10.0.0.0/16" << 33 << "prefix length 33 is more than 32";
    QTest::newRow("no subnets") << "10.0.0.0/24" << 0 << "the number of subnets must be at least 1";
    QTest::newRow("more subnets than addresses") << "10.0.0.0/30" << -5 << "10.0.0.0/30 holds at most 4 subnets, not 5";
}

void TestCore::splitErrors()
{
    QFETCH(QString, prefix);
    QFETCH(int, length);
    const Prefix parent = prefixOf(prefix.toUtf8().constData());
    const Result<Split> split = length > 0 ? Split::make(parent, length)
                                           : Split::intoAtLeast(parent, static_cast<Uint128>(-length));
    QVERIFY(!split.ok());
    QTEST(split.error().reason, "reason");
}

void TestCore::vlsm()
{
    // Worked by hand: 100 hosts need 102 addresses, a /25; 50 a /26; 10 a /28; 2 a /30. Placed
    // largest first from 192.168.1.0, and the rest, .212 to .255, as the fewest prefixes.
    const std::vector<HostRequest> requests = {{"Office", 2}, {"Lab", 100}, {"Guests", 10}, {"Staff", 50}};
    const Result<VlsmPlan> plan = planVlsm(prefixOf("192.168.1.0/24"), requests);
    QVERIFY(plan.ok());
    QStringList placed;
    for (const Placement &placement : plan->subnets)
        placed << placement.name + QLatin1Char('=') + toString(placement.subnet);
    QCOMPARE(placed,
             (QStringList{"Lab=192.168.1.0/25", "Staff=192.168.1.128/26", "Guests=192.168.1.192/28",
                          "Office=192.168.1.208/30"}));
    QCOMPARE(texts(plan->free), (QStringList{"192.168.1.212/30", "192.168.1.216/29", "192.168.1.224/27"}));

    // Filled to the last address: nothing free.
    const std::vector<HostRequest> halves = {{"a", 126}, {"b", 126}};
    QVERIFY(planVlsm(prefixOf("10.0.0.0/24"), halves)->free.empty());

    // IPv6: 1000 hosts and the Subnet-Router anycast address take 1001 addresses, a /118.
    const std::vector<HostRequest> site = {{"lan", 1000}};
    QCOMPARE(toString(planVlsm(prefixOf("2001:db8::/64"), site)->subnets.front().subnet),
             QStringLiteral("2001:db8::/118"));
    QCOMPARE(lengthForHosts(Family::V4, 1), std::optional<int>(30));
    QCOMPARE(lengthForHosts(Family::V4, 4294967294u), std::optional<int>(0));
    QCOMPARE(lengthForHosts(Family::V4, 4294967295u), std::nullopt);
}

void TestCore::vlsmRefusals_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QList<int>>("hosts");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("reason");
    QTest::newRow("second does not fit") << "192.168.1.0/24" << QList<int>{200, 100} << qsizetype{2}
                                         << "\"n2\" (100 hosts, a /25) does not fit: only 0 addresses of "
                                            "192.168.1.0/24 are left after the larger subnets";
    QTest::newRow("too large for the parent") << "192.168.1.0/24" << QList<int>{10, 300} << qsizetype{2}
                                              << "\"n2\" (300 hosts) does not fit: 192.168.1.0/24 has room for 254 "
                                                 "hosts at most";
    QTest::newRow("no hosts") << "10.0.0.0/8" << QList<int>{5, 0} << qsizetype{2} << "\"n2\" asks for no hosts";
    QTest::newRow("partly full") << "10.0.0.0/26" << QList<int>{20, 20, 20} << qsizetype{3}
                                 << "\"n3\" (20 hosts, a /27) does not fit: only 0 addresses of 10.0.0.0/26 are left "
                                    "after the larger subnets";
}

void TestCore::vlsmRefusals()
{
    QFETCH(QString, parent);
    QFETCH(QList<int>, hosts);
    std::vector<HostRequest> requests;
    for (qsizetype i = 0; i < hosts.size(); ++i)
        requests.push_back({QStringLiteral("n%1").arg(i + 1), static_cast<Uint128>(hosts[i])});
    const Result<VlsmPlan> plan = planVlsm(prefixOf(parent.toUtf8().constData()), requests);
    QVERIFY(!plan.ok());
    QTEST(plan.error().position, "position");
    QTEST(plan.error().reason, "reason");
}

void TestCore::ranges_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("prefixes");
    QTest::newRow("one address") << "10.0.0.7"
                                 << "10.0.0.7" << QStringList{"10.0.0.7/32"};
    QTest::newRow("a /24 but its ends") << "10.0.0.1"
                                        << "10.0.0.254"
                                        << QStringList{"10.0.0.1/32",   "10.0.0.2/31",   "10.0.0.4/30",
                                                       "10.0.0.8/29",   "10.0.0.16/28",  "10.0.0.32/27",
                                                       "10.0.0.64/26",  "10.0.0.128/26", "10.0.0.192/27",
                                                       "10.0.0.224/28", "10.0.0.240/29", "10.0.0.248/30",
                                                       "10.0.0.252/31", "10.0.0.254/32"};
    QTest::newRow("aligned") << "192.168.0.0"
                             << "192.168.3.255" << QStringList{"192.168.0.0/22"};
    QTest::newRow("everything v4") << "0.0.0.0"
                                   << "255.255.255.255" << QStringList{"0.0.0.0/0"};
    QTest::newRow("everything v6") << "::"
                                   << "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff" << QStringList{"::/0"};
    QTest::newRow("backwards") << "10.0.0.9"
                               << "10.0.0.1"
                               << QStringList{"error: the first address 10.0.0.9 comes after the last 10.0.0.1"};
    QTest::newRow("two families") << "10.0.0.1"
                                  << "::1"
                                  << QStringList{"error: the first and the last address must be of one family"};
}

void TestCore::ranges()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, prefixes);
    const Result<std::vector<Prefix>> result = rangeToPrefixes(addressOf(first.toUtf8().constData()),
                                                               addressOf(last.toUtf8().constData()));
    if (prefixes.first().startsWith(QLatin1String("error: "))) {
        QVERIFY(!result.ok());
        QCOMPARE(QStringLiteral("error: ") + result.error().reason, prefixes.first());
        return;
    }
    QVERIFY(result.ok());
    QCOMPARE(texts(*result), prefixes);
}

void TestCore::rangeOfEveryWidth()
{
    // The top half of the IPv6 space but its first address: one prefix of every length from /128
    // up to /2, 127 in all.
    const Result<std::vector<Prefix>> result = rangeToPrefixes(addressOf("8000::1"),
                                                               addressOf("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"));
    const QStringList got = texts(*result);
    QCOMPARE(got.size(), 127);
    QCOMPARE(got.mid(0, 3), (QStringList{"8000::1/128", "8000::2/127", "8000::4/126"}));
    QCOMPARE(got.last(), QStringLiteral("c000::/2"));
}

void TestCore::summaries_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("summary");
    QTest::newRow("halves and a neighbour")
        << QStringList{"10.0.0.128/25", "10.0.1.0/24", "10.0.0.0/25"} << QStringList{"10.0.0.0/23"};
    QTest::newRow("host bits cleared") << QStringList{"10.0.2.7/24", "10.0.3.0/24"} << QStringList{"10.0.2.0/23"};
    QTest::newRow("not siblings") << QStringList{"10.0.1.0/24", "10.0.2.0/24"}
                                  << QStringList{"10.0.1.0/24", "10.0.2.0/24"};
    QTest::newRow("contained and repeated")
        << QStringList{"10.0.0.0/8", "10.1.0.0/16", "10.0.0.0/8"} << QStringList{"10.0.0.0/8"};
    QTest::newRow("to the whole space") << QStringList{"128.0.0.0/1", "0.0.0.0/1"} << QStringList{"0.0.0.0/0"};
    QTest::newRow("families apart") << QStringList{"2001:db8:1::/48", "10.0.0.0/9", "2001:db8::/48", "10.128.0.0/9"}
                                    << QStringList{"10.0.0.0/8", "2001:db8::/47"};
    QTest::newRow("cascade") << QStringList{"10.0.0.3/32", "10.0.0.2/32", "10.0.0.0/31"} << QStringList{"10.0.0.0/30"};
    QTest::newRow("nothing") << QStringList{} << QStringList{};
}

void TestCore::summaries()
{
    QFETCH(QStringList, input);
    std::vector<Prefix> prefixes;
    for (const QString &text : input)
        prefixes.push_back(prefixOf(text.toUtf8().constData()));
    QTEST(texts(summarize(prefixes)), "summary");
}

// ---- The classful page ----

void TestCore::classfulFigures_data()
{
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("bits");
    QTest::addColumn<QStringList>("figures"); // total, hosts per subnet, useable subnets, useable hosts
    // Class C with 2 bits: 4 subnets of 64 addresses, 62 hosts each, 2 usable subnets.
    QTest::newRow("C, 2 bits") << qint64{6} << qint64{2} << QStringList{"4", "62", "2", "124"};
    QTest::newRow("C, not subnetted") << qint64{6} << qint64{0} << QStringList{"0", "0", "0", "256"};
    QTest::newRow("A, not subnetted") << qint64{22} << qint64{0} << QStringList{"0", "0", "0", "16,777,216"};
    QTest::newRow("one bit: nothing usable") << qint64{14} << qint64{1} << QStringList{"2", "32,766", "0", "0"};
    QTest::newRow("B, 5 bits") << qint64{14} << qint64{5} << QStringList{"32", "2,046", "30", "61,380"};
    QTest::newRow("A, all 22 bits") << qint64{22} << qint64{22}
                                    << QStringList{"4,194,304", "2", "4,194,302", "8,388,604"};
    // Typed but not yet corrected: past the bound, and below zero.
    QTest::newRow("past the bound") << qint64{6} << qint64{8} << QStringList{"256", "-1", "254", "-254"};
    QTest::newRow("negative") << qint64{6} << qint64{-1} << QStringList{"0", "510", "-2", "-1,020"};
    QTest::newRow("far past") << qint64{6} << qint64{100} << QStringList{"overflow", "-2", "overflow", "overflow"};
}

void TestCore::classfulFigures()
{
    QFETCH(qint64, available);
    QFETCH(qint64, bits);
    const classful::Figures f = classful::figures(available, bits);
    const QStringList shown = {classful::countText(f.totalSubnets), classful::countText(f.hostsPerSubnet),
                               classful::countText(f.useableSubnets), classful::countText(f.useableHosts)};
    QTEST(shown, "figures");
}

void TestCore::classfulMask_data()
{
    QTest::addColumn<qint64>("firstOctet");
    QTest::addColumn<qint64>("bits");
    QTest::addColumn<QString>("mask");
    QTest::newRow("C, 2 bits") << qint64{199} << qint64{2} << "11111111 11111111 11111111 11000000";
    QTest::newRow("B, 5 bits") << qint64{172} << qint64{5} << "11111111 11111111 11111000 00000000";
    QTest::newRow("A, 3 bits") << qint64{10} << qint64{3} << "11111111 11100000 00000000 00000000";
    QTest::newRow("E, none") << qint64{250} << qint64{0} << "11111111 11111111 11111111 00000000";
    QTest::newRow("negative octet is E") << qint64{-3} << qint64{6} << "11111111 11111111 11111111 11111100";
    QTest::newRow("bits past the bound") << qint64{199} << qint64{9} << "11111111 11111111 11111111 11111100";
    QTest::newRow("negative bits") << qint64{199} << qint64{-4} << "11111111 11111111 11111111 00000000";
}

void TestCore::classfulMask()
{
    QFETCH(qint64, firstOctet);
    QFETCH(qint64, bits);
    const char networkClass = classful::networkClass(firstOctet);
    QTEST(classful::maskBinaryText(networkClass, classful::bitsAvailable(networkClass), bits), "mask");
}

void TestCore::classfulPortions()
{
    // Host 172.16.77.9 under 172.16.0.0 with 5 subnet bits (/21): network portion 172.16.72.0, host portion 0.0.5.9.
    const QString mask = QStringLiteral("11111111 11111111 11111000 00000000");
    const QString host = QStringLiteral("10101100 00010000 01001101 00001001 ");
    const classful::Portions portions = classful::splitUnderMask(mask, host, 16 + 5);
    QCOMPARE(portions.network, QStringLiteral("10101100 00010000 01001--- --------"));
    QCOMPARE(portions.host, QStringLiteral("-------- -------- -----101 00001001"));
    // A host line cut short counts as clear bits.
    QCOMPARE(classful::splitUnderMask(mask, QStringLiteral("1"), 21).network,
             QStringLiteral("10000000 00000000 00000--- --------"));
}

void TestCore::classfulListing()
{
    // 199.0.0.0, class C, 2 bits: subnet 2 of 4 spans 199.0.0.64 to .127.
    const classful::Listing second = classful::listing(0xC7000000u, 2, 4, classful::blockSize(QStringLiteral("62")));
    QCOMPARE(second.rows, 64);
    QCOMPARE(toString(Address(Ipv4Address{second.first})), QStringLiteral("199.0.0.64"));
    QCOMPARE(classful::roleText(second.role(1)), QStringLiteral("Subnet Address"));
    QCOMPARE(classful::roleText(second.role(2)), QStringLiteral("Host"));
    QCOMPARE(classful::roleText(second.role(64)), QStringLiteral("Broadcast Address"));
    // The first and the last subnet are reserved; a listing stops at 256 addresses.
    QCOMPARE(classful::roleText(classful::listing(0xC7000000u, 4, 4, 64).role(10)),
             QStringLiteral("Reserved Subnet. DO NOT USE"));
    const classful::Listing big = classful::listing(0x0A000000u, 3, 8,
                                                    classful::blockSize(QStringLiteral("2,097,150")));
    QCOMPARE(big.rows, 256);
    QCOMPARE(toString(Address(Ipv4Address{big.address(256)})), QStringLiteral("10.64.0.255"));
    // A block of one address: its only row is the broadcast address; a figure that is no number lists nothing.
    QCOMPARE(classful::roleText(classful::listing(0, 2, 4, 1).role(1)), QStringLiteral("Broadcast Address"));
    QCOMPARE(classful::listing(0, 2, 4, classful::blockSize(QStringLiteral("overflow"))).rows, 0);
    // Past 255.255.255.255 the addresses wrap.
    QCOMPARE(classful::listing(0xFFFFFF00u, 3, 4, 256).first, 0x00000100u);
}

QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
