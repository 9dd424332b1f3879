// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The core without a window: reading and writing addresses, what a prefix holds, the registries,
// reverse DNS, planning, and the classful page's arithmetic. The expected values come from the
// RFCs' own examples and from rows worked by hand, never from the core itself.

#include "address.h"
#include "classful.h"
#include "classless.h"
#include "core_text.h"
#include "planning.h"
#include "registry.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

using namespace veradine;

// Every allocation of the program is counted, so that a test can show that a routine makes none.
// Each plain form of new and delete is replaced (the sanitizers check that they pair up).
namespace {
std::atomic<long> allocations{0};

void *counted(std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

void *operator new(std::size_t size)
{
    if (void *memory = counted(size))
        return memory;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return counted(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return counted(size);
}

// GCC 14 takes the free() below for a mismatch with the operator new above, whose memory it does
// not see coming from malloc(); they are one replacement pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// The core's text, for Qt Test's comparisons (which print a QString when they fail).
QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Prefix prefixOf(const QString &text)
{
    const Result<ParsedPrefix> parsed = parsePrefix(text.toStdString());
    if (!parsed)
        qFatal("bad prefix in the test: %s", qPrintable(text));
    return parsed->prefix;
}

Address addressOf(const QString &text)
{
    const Result<Address> parsed = parseAddress(text.toStdString());
    if (!parsed)
        qFatal("bad address in the test: %s", qPrintable(text));
    return *parsed;
}

QStringList texts(const std::vector<Prefix> &prefixes)
{
    QStringList list;
    for (const Prefix &prefix : prefixes)
        list << q(toString(prefix));
    return list;
}

QStringList texts(const std::vector<std::string> &strings)
{
    QStringList list;
    for (const std::string &text : strings)
        list << q(text);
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
    void writersAllocateNothing();
    void prefixInvariants();
    void prefixOrder();
    void containsAndOverlaps_data();
    void containsAndOverlaps();
    void prefixFacts_data();
    void prefixFacts();
    void hostRules_data();
    void hostRules();
    void addressTypes_data();
    void addressTypes();
    void reverseZones_data();
    void reverseZones();
    void splits();
    void splitErrors_data();
    void splitErrors();
    void vlsm();
    void lengthsForHosts_data();
    void lengthsForHosts();
    void vlsmUnderRules_data();
    void vlsmUnderRules();
    void vlsmRefusals_data();
    void vlsmRefusals();
    void vlsmAgainstBitmap();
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
    void words();
    void errorSentences();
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
    const Result<Address> address = parseAddress(input.toStdString());
    QVERIFY2(address.ok(), address.ok() ? "" : address.error().message().c_str());
    QCOMPARE(q(toString(*address)), canonical);
    // What is written reads back as the same value.
    QCOMPARE(q(toString(*parseAddress(canonical.toStdString()))), canonical);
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
    // Positions count characters, however many bytes (UTF-8) or code units (UTF-16) they take.
    QTest::newRow("fullwidth digit") << QString::fromUtf8("１.2.3.4") << qsizetype{1}
                                     << QString::fromUtf8("\"１\" is not allowed in an IPv4 address");
    QTest::newRow("accent before a second gap")
        << QString::fromUtf8("é::1::2") << qsizetype{5} << "\"::\" may stand only once";
    QTest::newRow("accent before a zone")
        << QString::fromUtf8("fé80::1%eth0") << qsizetype{8} << "zone identifiers (\"%eth0\") are not supported";
    QTest::newRow("emoji before a second gap")
        << QString::fromUtf8("\U0001F600::1::2") << qsizetype{5} << "\"::\" may stand only once";
    QTest::newRow("accented digit after octets") << QString::fromUtf8("10.0.é.1") << qsizetype{6}
                                                 << QString::fromUtf8("\"é\" is not allowed in an IPv4 address");
}

void TestCore::addressErrors()
{
    QFETCH(QString, input);
    QFETCH(qsizetype, position);
    QFETCH(QString, reason);
    const Result<Address> address = parseAddress(input.toStdString());
    QVERIFY(!address.ok());
    QCOMPARE(q(address.error().message()), reason);
    QCOMPARE(address.error().position, static_cast<std::size_t>(position));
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
    const Result<ParsedPrefix> parsed = parsePrefix(input.toStdString(), PrefixOptions{wildcards, false});
    if (source < 0) {
        QVERIFY(!parsed.ok());
        QCOMPARE(q(parsed.error().message()), prefix);
        QVERIFY(parsed.error().position <= static_cast<std::size_t>(input.size()) + 1);
        return;
    }
    QVERIFY2(parsed.ok(), parsed.ok() ? "" : parsed.error().message().c_str());
    QCOMPARE(q(toString(parsed->prefix)), prefix);
    QCOMPARE(int(parsed->source), source);
}

// ---- What a prefix holds ----

void TestCore::writersAllocateNothing()
{
    // A listing of millions of rows writes each into the caller's buffer: nothing is allocated.
    const Prefix v4 = prefixOf("10.45.200.17/20");
    const Prefix v6 = prefixOf("2001:db8::8:800:200c:417a/64");
    const Prefix mapped = prefixOf("::ffff:192.0.2.1/128");
    std::array<char, 4 * (MaxPrefixText + 1)> buffer{};
    char *end = buffer.data();
    const long before = allocations.load();
    for (int i = 0; i < 1000; ++i) {
        end = writePrefix(buffer.data(), v4);
        *end++ = ' ';
        end = writePrefix(end, v6);
        *end++ = ' ';
        end = writePrefix(end, mapped);
        *end++ = ' ';
        end = writePaddedIpv4(end, v4.address().v4());
    }
    const long during = allocations.load() - before;
    QCOMPARE(during, 0L);
    QCOMPARE(q(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()))),
             QStringLiteral("10.45.200.17/20 2001:db8::8:800:200c:417a/64 ::ffff:192.0.2.1/128 010.045.200.017"));
}

// ---- Prefixes as values ----

void TestCore::prefixInvariants()
{
    const Address v4 = addressOf("192.0.2.1");
    const Address v6 = addressOf("2001:db8::1");
    // The constructor holds the length within the family's; make() refuses one outside it.
    QCOMPARE(Prefix(v4, 200).length(), 32);
    QCOMPARE(Prefix(v6, 200).length(), 128);
    QCOMPARE(Prefix(v4, -3).length(), 0);
    QVERIFY(!Prefix::make(v4, 33).has_value());
    QVERIFY(!Prefix::make(v6, 129).has_value());
    QVERIFY(!Prefix::make(v4, -1).has_value());
    QCOMPARE(q(toString(*Prefix::make(v4, 32))), QStringLiteral("192.0.2.1/32"));
    QCOMPARE(q(toString(*Prefix::make(v6, 0))), QStringLiteral("2001:db8::1/0"));

    // No address is no address: not 0.0.0.0, written as nothing, in no prefix, holding none.
    const Address none;
    QVERIFY(!none.isValid());
    QVERIFY(addressOf("0.0.0.0").isValid());
    QVERIFY(none != addressOf("0.0.0.0"));
    QCOMPARE(q(toString(none)), QString());
    QVERIFY(!Prefix().isValid());
    QCOMPARE(q(toString(Prefix())), QString());
    QVERIFY(!contains(prefixOf("0.0.0.0/0"), none));
    QVERIFY(!contains(Prefix(), addressOf("0.0.0.0")));
    QVERIFY(!overlaps(Prefix(), prefixOf("0.0.0.0/0")));
    QVERIFY(!network(Prefix()).isValid());
}

void TestCore::prefixOrder()
{
    // By address, IPv4 before IPv6 and no address first; a block before the longer ones that start
    // where it does.
    const QStringList ordered = {
        "0.0.0.0/0",     "10.0.0.0/8",         "10.0.0.0/16", "10.0.0.1/8", "10.0.0.1/32", "10.0.1.0/24",
        "192.0.2.0/24",  "255.255.255.255/32", "::/0",        "::/96",      "::1/128",     "2001:db8::/32",
        "2001:db8::/48", "2001:db8:0:1::/64",  "ffff::/16"};
    std::vector<Prefix> prefixes{Prefix()};
    for (const QString &text : ordered)
        prefixes.push_back(prefixOf(text));
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        for (std::size_t j = 0; j < prefixes.size(); ++j) {
            const std::strong_ordering order = prefixes[i] <=> prefixes[j];
            QVERIFY2(order == (i <=> j), qPrintable(q(toString(prefixes[i]) + " against " + toString(prefixes[j]))));
            QCOMPARE(prefixes[i] == prefixes[j], i == j);
        }
    }
    std::vector<Prefix> shuffled = prefixes;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::sort(shuffled.begin(), shuffled.end());
    QVERIFY(shuffled == prefixes);
    // Addresses alone: no address, then IPv4, then IPv6.
    QVERIFY(Address() < addressOf("0.0.0.0"));
    QVERIFY(addressOf("255.255.255.255") < addressOf("::"));
    QVERIFY(addressOf("10.0.0.2") > addressOf("10.0.0.1"));
}

void TestCore::containsAndOverlaps_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("aHoldsB");
    QTest::addColumn<bool>("overlap");
    QTest::newRow("holds a longer one") << "10.0.0.0/8"
                                        << "10.1.0.0/16" << true << true;
    QTest::newRow("held by a shorter one") << "10.1.0.0/16"
                                           << "10.0.0.0/8" << false << true;
    QTest::newRow("itself") << "192.0.2.0/24"
                            << "192.0.2.0/24" << true << true;
    QTest::newRow("halves") << "10.0.0.0/9"
                            << "10.128.0.0/9" << false << false;
    QTest::newRow("host bits ignored") << "10.1.2.3/8"
                                       << "10.200.0.0/16" << true << true;
    QTest::newRow("last address") << "192.0.2.0/25"
                                  << "192.0.2.127/32" << true << true;
    QTest::newRow("first past the end") << "192.0.2.0/25"
                                        << "192.0.2.128/32" << false << false;
    QTest::newRow("/0 holds every IPv4 address") << "0.0.0.0/0"
                                                 << "255.255.255.255/32" << true << true;
    QTest::newRow("families apart") << "::/0"
                                    << "10.0.0.0/8" << false << false;
    QTest::newRow("mapped is IPv6") << "::ffff:0:0/96"
                                    << "10.0.0.0/8" << false << false;
    QTest::newRow("v6 nested") << "2001:db8::/32"
                               << "2001:db8:ffff::/48" << true << true;
    QTest::newRow("v6 neighbours") << "2001:db8::/128"
                                   << "2001:db8::1/128" << false << false;
}

void TestCore::containsAndOverlaps()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, aHoldsB);
    QFETCH(bool, overlap);
    const Prefix first = prefixOf(a);
    const Prefix second = prefixOf(b);
    QCOMPARE(contains(first, second), aHoldsB);
    QCOMPARE(overlaps(first, second), overlap);
    QCOMPARE(overlaps(second, first), overlap);
    // A prefix holds another exactly when it holds the other's first and last addresses.
    QCOMPARE(contains(first, network(second)) && contains(first, lastAddress(second)), aHoldsB);
}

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
    const Prefix p = prefixOf(prefix);
    QTEST(q(toString(network(p))), "network");
    const std::optional<Address> last = broadcast(p);
    QTEST(last ? q(toString(*last)) : QString(), "broadcast");
    QTEST(q(toString(firstHost(p))), "first");
    QTEST(q(toString(lastHost(p))), "last");
    QTEST(q(decimalText(hostCount(p))), "hosts");
    QTEST(q(addressCountText(p)), "addresses");
    QTEST(q(maskText(netmask(p.family(), p.length()))), "netmask");
    QTEST(q(maskText(wildcard(p.family(), p.length()))), "wildcard");
}

void TestCore::hostRules_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("classic"); // the host rule: classic, or else standard
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("hosts");
    // Standard: RFC 3021 (both addresses of an IPv4 /31 are hosts), RFC 6164 (IPv6 /127), a /32
    // or /128 its one address; IPv6 leaves out the Subnet-Router anycast address (RFC 4291,
    // 2.6.1) below /127. Classic, counted by hand: 2^h - 2 for IPv4 (none in a /31 or /32),
    // 2^h - 1 for IPv6; with no host, the first and last "host" are the prefix's ends.
    QTest::newRow("/24 standard") << "192.0.2.0/24" << false << "192.0.2.1"
                                  << "192.0.2.254"
                                  << "254";
    QTest::newRow("/24 classic") << "192.0.2.0/24" << true << "192.0.2.1"
                                 << "192.0.2.254"
                                 << "254";
    QTest::newRow("/30 classic") << "192.0.2.4/30" << true << "192.0.2.5"
                                 << "192.0.2.6"
                                 << "2";
    QTest::newRow("/31 standard") << "192.0.2.1/31" << false << "192.0.2.0"
                                  << "192.0.2.1"
                                  << "2";
    QTest::newRow("/31 classic") << "192.0.2.1/31" << true << "192.0.2.0"
                                 << "192.0.2.1"
                                 << "0";
    QTest::newRow("/32 standard") << "192.0.2.9/32" << false << "192.0.2.9"
                                  << "192.0.2.9"
                                  << "1";
    QTest::newRow("/32 classic") << "192.0.2.9/32" << true << "192.0.2.9"
                                 << "192.0.2.9"
                                 << "0";
    QTest::newRow("v6 /126 standard") << "2001:db8::/126" << false << "2001:db8::1"
                                      << "2001:db8::3"
                                      << "3";
    QTest::newRow("v6 /126 classic") << "2001:db8::/126" << true << "2001:db8::1"
                                     << "2001:db8::3"
                                     << "3";
    QTest::newRow("v6 /127 standard") << "2001:db8::/127" << false << "2001:db8::"
                                      << "2001:db8::1"
                                      << "2";
    QTest::newRow("v6 /127 classic") << "2001:db8::/127" << true << "2001:db8::1"
                                     << "2001:db8::1"
                                     << "1";
    QTest::newRow("v6 /128 standard") << "2001:db8::7/128" << false << "2001:db8::7"
                                      << "2001:db8::7"
                                      << "1";
    QTest::newRow("v6 /128 classic") << "2001:db8::7/128" << true << "2001:db8::7"
                                     << "2001:db8::7"
                                     << "0";
}

void TestCore::hostRules()
{
    QFETCH(QString, prefix);
    QFETCH(bool, classic);
    const HostRule rule = classic ? HostRule::Classic : HostRule::Standard;
    const Prefix p = prefixOf(prefix);
    QTEST(q(toString(firstHost(p, rule))), "first");
    QTEST(q(toString(lastHost(p, rule))), "last");
    QTEST(q(decimalText(hostCount(p, rule))), "hosts");
    // Outputs say which rule applies, in these words.
    QCOMPARE(q(hostRuleName(rule)),
             classic ? QStringLiteral("no /31 and /32 for hosts") : QStringLiteral("standard (RFC 3021 /31, /32)"));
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
    const AddressType type = prefixType(prefixOf(prefix));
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
    QTEST(texts(veradine::reverseZones(prefixOf(prefix))), "zones");
    // A /25 between octet boundaries takes all 128 host zones.
    const QStringList half = texts(veradine::reverseZones(prefixOf("192.0.2.128/25")));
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
    QCOMPARE(q(hosts->countText()), QStringLiteral("16777216"));
    QCOMPARE(q(toString(hosts->at(0))), QStringLiteral("10.0.0.0/32"));
    QCOMPARE(q(toString(hosts->at(hosts->lastIndex()))), QStringLiteral("10.255.255.255/32"));

    // 12 subnet bits of 10.0.0.0/8: 10.45.200.17 is in subnet index 732 (45 x 16 + 200 / 16 = 720 + 12),
    // 10.45.192.0/20.
    const Result<Split> twenties = Split::make(prefixOf("10.0.0.0/8"), 20);
    QCOMPARE(q(twenties->countText()), QStringLiteral("4096"));
    const std::optional<Uint128> index = twenties->indexOf(addressOf("10.45.200.17"));
    QVERIFY(index.has_value());
    QCOMPARE(q(decimalText(*index)), QStringLiteral("732"));
    QCOMPARE(q(toString(twenties->at(*index))), QStringLiteral("10.45.192.0/20"));
    QVERIFY(!twenties->indexOf(addressOf("11.0.0.1")).has_value());
    QVERIFY(!twenties->indexOf(addressOf("::a2d:c811")).has_value()); // the other family

    // The parent's host bits are cleared; the walk goes in order and stops when asked.
    const Result<Split> quarters = Split::make(prefixOf("192.168.1.77/24"), 26);
    QStringList walked;
    quarters->forEach([&](const Prefix &subnet) {
        walked << q(toString(subnet));
        return true;
    });
    QCOMPARE(walked, (QStringList{"192.168.1.0/26", "192.168.1.64/26", "192.168.1.128/26", "192.168.1.192/26"}));
    int visits = 0;
    quarters->forEach([&](const Prefix &) { return ++visits < 2; });
    QCOMPARE(visits, 2);

    // 2001:db8::/32 into /64: 2^32 subnets; and the widest split there is, ::/0 into /128.
    const Result<Split> sixtyFours = Split::make(prefixOf("2001:db8::/32"), 64);
    QCOMPARE(q(sixtyFours->countText()), QStringLiteral("4294967296"));
    QCOMPARE(q(toString(sixtyFours->at(0x12345))), QStringLiteral("2001:db8:1:2345::/64"));
    QCOMPARE(q(toString(sixtyFours->at(sixtyFours->lastIndex()))), QStringLiteral("2001:db8:ffff:ffff::/64"));
    const Result<Split> everything = Split::make(prefixOf("::/0"), 128);
    QCOMPARE(q(everything->countText()), QStringLiteral("340282366920938463463374607431768211456"));
    QCOMPARE(q(toString(everything->at(everything->lastIndex()))),
             QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/128"));
    QCOMPARE(q(decimalText(*everything->indexOf(addressOf("::1:0")))), QStringLiteral("65536"));
    QCOMPARE(q(Split::make(prefixOf("::/0"), 0)->countText()), QStringLiteral("1"));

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
    const Prefix parent = prefixOf(prefix);
    const Result<Split> split = length > 0 ? Split::make(parent, length)
                                           : Split::intoAtLeast(parent, static_cast<Uint128>(-length));
    QVERIFY(!split.ok());
    QTEST(q(split.error().message()), "reason");
}

void TestCore::vlsm()
{
    // Worked by hand, counting hosts as classic subnetting does: 100 hosts need 102 addresses, a
    // /25; 50 a /26; 10 a /28; 2 a /30. Placed largest first from 192.168.1.0, and the rest, .212
    // to .255, as the fewest prefixes.
    const std::vector<HostRequest> requests = {{"Office", 2}, {"Lab", 100}, {"Guests", 10}, {"Staff", 50}};
    const Result<VlsmPlan> plan = planVlsm(prefixOf("192.168.1.0/24"), requests, HostRule::Classic);
    QVERIFY(plan.ok());
    QStringList placed;
    for (const Placement &placement : plan->subnets)
        placed << q(placement.name + '=' + toString(placement.subnet));
    QCOMPARE(placed,
             (QStringList{"Lab=192.168.1.0/25", "Staff=192.168.1.128/26", "Guests=192.168.1.192/28",
                          "Office=192.168.1.208/30"}));
    QCOMPARE(texts(plan->free), (QStringList{"192.168.1.212/30", "192.168.1.216/29", "192.168.1.224/27"}));

    // Filled to the last address: nothing free.
    const std::vector<HostRequest> halves = {{"a", 126}, {"b", 126}};
    QVERIFY(planVlsm(prefixOf("10.0.0.0/24"), halves)->free.empty());

    // IPv6: 1000 hosts and the Subnet-Router anycast address take 1001 addresses, a /118.
    const std::vector<HostRequest> site = {{"lan", 1000}};
    QCOMPARE(q(toString(planVlsm(prefixOf("2001:db8::/64"), site)->subnets.front().subnet)),
             QStringLiteral("2001:db8::/118"));
    QCOMPARE(lengthForHosts(Family::V4, 1, HostRule::Classic), std::optional<int>(30));
    QCOMPARE(lengthForHosts(Family::V4, 4294967294u), std::optional<int>(0));
    QCOMPARE(lengthForHosts(Family::V4, 4294967295u), std::nullopt);
}

void TestCore::lengthsForHosts_data()
{
    QTest::addColumn<bool>("v4");
    QTest::addColumn<quint64>("hosts");
    QTest::addColumn<bool>("classic");
    QTest::addColumn<int>("length"); // -1: no length holds them
    // The longest prefix whose hosts, counted as in hostRules, are enough; worked by hand.
    QTest::newRow("v4 1 standard: a /32") << true << quint64{1} << false << 32;
    QTest::newRow("v4 2 standard: a /31") << true << quint64{2} << false << 31;
    QTest::newRow("v4 3 standard") << true << quint64{3} << false << 29;
    QTest::newRow("v4 6 standard") << true << quint64{6} << false << 29;
    QTest::newRow("v4 7 standard") << true << quint64{7} << false << 28;
    QTest::newRow("v4 254 standard") << true << quint64{254} << false << 24;
    QTest::newRow("v4 255 standard") << true << quint64{255} << false << 23;
    QTest::newRow("v4 1 classic: a /30") << true << quint64{1} << true << 30;
    QTest::newRow("v4 2 classic: a /30") << true << quint64{2} << true << 30;
    QTest::newRow("v4 3 classic") << true << quint64{3} << true << 29;
    QTest::newRow("v4 most standard") << true << quint64{4294967294u} << false << 0;
    QTest::newRow("v4 most classic") << true << quint64{4294967294u} << true << 0;
    QTest::newRow("v4 too many") << true << quint64{4294967295u} << false << -1;
    QTest::newRow("v4 none") << true << quint64{0} << false << -1;
    QTest::newRow("v6 1 standard: a /128") << false << quint64{1} << false << 128;
    QTest::newRow("v6 2 standard: a /127") << false << quint64{2} << false << 127;
    QTest::newRow("v6 3 standard") << false << quint64{3} << false << 126;
    QTest::newRow("v6 4 standard") << false << quint64{4} << false << 125;
    QTest::newRow("v6 1 classic: a /127") << false << quint64{1} << true << 127;
    QTest::newRow("v6 2 classic: a /126") << false << quint64{2} << true << 126;
    QTest::newRow("v6 3 classic") << false << quint64{3} << true << 126;
    QTest::newRow("v6 1000 classic") << false << quint64{1000} << true << 118;
    QTest::newRow("v6 none") << false << quint64{0} << true << -1;
}

void TestCore::lengthsForHosts()
{
    QFETCH(bool, v4);
    QFETCH(quint64, hosts);
    QFETCH(bool, classic);
    QFETCH(int, length);
    const std::optional<int> got = lengthForHosts(v4 ? Family::V4 : Family::V6, hosts,
                                                  classic ? HostRule::Classic : HostRule::Standard);
    QCOMPARE(got.value_or(-1), length);
}

void TestCore::vlsmUnderRules_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QList<int>>("hosts");
    QTest::addColumn<bool>("classic");
    QTest::addColumn<QStringList>("placed"); // in address order, as request number = subnet
    QTest::addColumn<QStringList>("free");
    QTest::newRow("four links in a /29 as /31s")
        << "192.0.2.0/29" << QList<int>{2, 2, 2, 2} << false
        << QStringList{"1=192.0.2.0/31", "2=192.0.2.2/31", "3=192.0.2.4/31", "4=192.0.2.6/31"} << QStringList{};
    QTest::newRow("one host in a /32") << "192.0.2.0/29" << QList<int>{1} << false << QStringList{"1=192.0.2.0/32"}
                                       << QStringList{"192.0.2.1/32", "192.0.2.2/31", "192.0.2.4/30"};
    QTest::newRow("classic: a link in a /30")
        << "192.0.2.0/29" << QList<int>{2} << true << QStringList{"1=192.0.2.0/30"} << QStringList{"192.0.2.4/30"};
    // The hand-worked plan of vlsm() under the standard rule: the office's two hosts take a /31.
    QTest::newRow("standard office") << "192.168.1.0/24" << QList<int>{2, 100, 10, 50} << false
                                     << QStringList{"2=192.168.1.0/25", "4=192.168.1.128/26", "3=192.168.1.192/28",
                                                    "1=192.168.1.208/31"}
                                     << QStringList{"192.168.1.210/31", "192.168.1.212/30", "192.168.1.216/29",
                                                    "192.168.1.224/27"};
    QTest::newRow("v6 links as /127s") << "2001:db8::/126" << QList<int>{2, 2} << false
                                       << QStringList{"1=2001:db8::/127", "2=2001:db8::2/127"} << QStringList{};
    QTest::newRow("v6 classic: a link in a /126")
        << "2001:db8::/125" << QList<int>{2, 1} << true << QStringList{"1=2001:db8::/126", "2=2001:db8::4/127"}
        << QStringList{"2001:db8::6/127"};
}

void TestCore::vlsmUnderRules()
{
    QFETCH(QString, parent);
    QFETCH(QList<int>, hosts);
    QFETCH(bool, classic);
    std::vector<HostRequest> requests;
    for (qsizetype i = 0; i < hosts.size(); ++i)
        requests.push_back({std::to_string(i + 1), static_cast<Uint128>(hosts[i])});
    const Result<VlsmPlan> plan = planVlsm(prefixOf(parent), requests,
                                           classic ? HostRule::Classic : HostRule::Standard);
    QVERIFY2(plan.ok(), plan.ok() ? "" : plan.error().message().c_str());
    QStringList placed;
    for (const Placement &placement : plan->subnets)
        placed << q(placement.name + '=' + toString(placement.subnet));
    QTEST(placed, "placed");
    QTEST(texts(plan->free), "free");
}

void TestCore::vlsmRefusals_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QList<int>>("hosts");
    QTest::addColumn<bool>("classic"); // the host rule: classic, or else standard
    QTest::addColumn<qsizetype>("item");
    QTest::addColumn<QString>("reason");
    QTest::newRow("second does not fit") << "192.168.1.0/24" << QList<int>{200, 100} << false << qsizetype{2}
                                         << "\"n2\" (100 hosts, a /25) does not fit: only 0 addresses of "
                                            "192.168.1.0/24 are left after the larger subnets";
    QTest::newRow("too large for the parent") << "192.168.1.0/24" << QList<int>{10, 300} << false << qsizetype{2}
                                              << "\"n2\" (300 hosts) does not fit: 192.168.1.0/24 has room for 254 "
                                                 "hosts at most";
    QTest::newRow("no hosts") << "10.0.0.0/8" << QList<int>{5, 0} << false << qsizetype{2}
                              << "\"n2\" asks for no hosts";
    QTest::newRow("partly full") << "10.0.0.0/26" << QList<int>{20, 20, 20} << false << qsizetype{3}
                                 << "\"n3\" (20 hosts, a /27) does not fit: only 0 addresses of 10.0.0.0/26 are left "
                                    "after the larger subnets";
    // Four point-to-point links fill a /29 as /31s under the standard rule (see vlsmUnderRules);
    // without /31s the third finds no room.
    QTest::newRow("classic: links need /30s") << "192.0.2.0/29" << QList<int>{2, 2, 2, 2} << true << qsizetype{3}
                                              << "\"n3\" (2 hosts, a /30) does not fit: only 0 addresses of "
                                                 "192.0.2.0/29 are left after the larger subnets";
    QTest::newRow("classic: a /31 holds no host") << "192.0.2.0/31" << QList<int>{1} << true << qsizetype{1}
                                                  << "\"n1\" (1 hosts) does not fit: 192.0.2.0/31 has room for 0 "
                                                     "hosts at most";
    QTest::newRow("standard: a /32 holds one") << "192.0.2.7/32" << QList<int>{1, 1} << false << qsizetype{2}
                                               << "\"n2\" (1 hosts, a /32) does not fit: only 0 addresses of "
                                                  "192.0.2.7/32 are left after the larger subnets";
}

void TestCore::vlsmRefusals()
{
    QFETCH(QString, parent);
    QFETCH(QList<int>, hosts);
    QFETCH(bool, classic);
    QFETCH(qsizetype, item);
    std::vector<HostRequest> requests;
    for (qsizetype i = 0; i < hosts.size(); ++i)
        requests.push_back({"n" + std::to_string(i + 1), static_cast<Uint128>(hosts[i])});
    const Result<VlsmPlan> plan = planVlsm(prefixOf(parent), requests,
                                           classic ? HostRule::Classic : HostRule::Standard);
    QVERIFY(!plan.ok());
    // The request is named by its place in the list, not by a place in a text.
    QCOMPARE(plan.error().item, static_cast<std::size_t>(item));
    QCOMPARE(plan.error().position, std::size_t{0});
    QTEST(q(plan.error().message()), "reason");

    // A request without a name is called by its number.
    const std::vector<HostRequest> unnamed = {{"", 5}};
    QCOMPARE(q(planVlsm(prefixOf("10.0.0.0/30"), unnamed).error().message()),
             QStringLiteral("subnet 1 (5 hosts) does not fit: 10.0.0.0/30 has room for 2 hosts at most"));
}

namespace {

// The usable hosts of a block of 2^hostBits addresses under the rule, counted as hostRules states
// them, apart from the core.
Uint128 usableHosts(bool v4, int hostBits, HostRule rule)
{
    if (rule == HostRule::Standard && hostBits <= 1)
        return hostBits == 0 ? 1 : 2;
    const Uint128 all = Uint128{1} << hostBits;
    const Uint128 reserved = v4 ? 2 : 1;
    return all > reserved ? all - reserved : 0;
}

// What is wrong with the answer of planVlsm for the requests in the parent (a small one, of at
// most 256 addresses), checked on a bitmap of the parent's addresses; empty when nothing is.
std::string planProblem(const Prefix &parent, const std::vector<HostRequest> &requests, HostRule rule,
                        const Result<VlsmPlan> &plan)
{
    const bool v4 = parent.isV4();
    const int parentBits = parent.hostBits();
    const Uint128 size = Uint128{1} << parentBits;
    const Uint128 start = parent.address().value() & ~(size - 1);

    // The block each request needs: the fewest addresses whose usable hosts are enough.
    std::vector<int> blockBits;
    for (const HostRequest &request : requests) {
        int bits = 0;
        while (bits <= parentBits && usableHosts(v4, bits, rule) < request.hosts)
            ++bits;
        blockBits.push_back(bits);
    }
    // Blocks of powers of two placed largest first fit exactly when their sum does.
    std::size_t tooLarge = 0; // the first request larger than the parent, from 1
    for (std::size_t i = 0; i < blockBits.size() && tooLarge == 0; ++i) {
        if (blockBits[i] > parentBits)
            tooLarge = i + 1;
    }
    std::vector<std::size_t> order(requests.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return blockBits[a] > blockBits[b]; });
    std::size_t noRoom = 0; // the first request, in the order of placing, past the parent's end
    Uint128 used = 0;
    for (const std::size_t i : order) {
        if (tooLarge != 0)
            break;
        used += Uint128{1} << blockBits[i];
        if (used > size) {
            noRoom = i + 1;
            break;
        }
    }

    if (!plan.ok()) {
        const Error &error = plan.error();
        if (error.position != 0)
            return "an error with a position";
        if (tooLarge != 0)
            return error.code == ErrorCode::RequestTooLarge && error.item == tooLarge ? ""
                                                                                      : "not the request too large";
        if (noRoom != 0)
            return error.code == ErrorCode::RequestNoRoom && error.item == noRoom ? "" : "not the request without room";
        return "refused a plan that fits: " + error.message();
    }
    if (tooLarge != 0 || noRoom != 0)
        return "placed a plan that does not fit";
    if (plan->subnets.size() != requests.size())
        return "not every request placed";

    std::vector<bool> taken(static_cast<std::size_t>(size));
    // Marks the block on the bitmap; what is wrong with it, or nothing.
    const auto take = [&](const Prefix &block) -> std::string {
        if (block.family() != parent.family())
            return "a block of the other family";
        const Uint128 blockSize = Uint128{1} << block.hostBits();
        const Uint128 first = block.address().value();
        if ((first & (blockSize - 1)) != 0)
            return toString(block) + " is not aligned";
        if (first < start || first - start + blockSize > size)
            return toString(block) + " lies outside the parent";
        for (Uint128 k = first - start; k < first - start + blockSize; ++k) {
            if (taken[static_cast<std::size_t>(k)])
                return toString(block) + " overlaps another";
            taken[static_cast<std::size_t>(k)] = true;
        }
        return {};
    };
    Prefix previous;
    for (const Placement &placement : plan->subnets) {
        const std::size_t index = std::stoul(placement.name);
        if (placement.hosts != requests[index].hosts)
            return "the hosts asked for are not kept";
        if (placement.subnet.hostBits() != blockBits[index])
            return toString(placement.subnet) + " is not the smallest block for its hosts";
        if (usableHosts(v4, placement.subnet.hostBits(), rule) < placement.hosts)
            return toString(placement.subnet) + " does not hold its hosts";
        if (!(previous < placement.subnet))
            return "the subnets are not in address order";
        previous = placement.subnet;
        if (std::string problem = take(placement.subnet); !problem.empty())
            return problem;
    }
    previous = Prefix();
    for (const Prefix &free : plan->free) {
        if (!(previous < free))
            return "the free blocks are not in address order";
        previous = free;
        if (std::string problem = take(free); !problem.empty())
            return "free " + problem;
    }
    if (std::find(taken.begin(), taken.end(), false) != taken.end())
        return "the subnets and the free blocks leave an address out";
    return {};
}

} // namespace

void TestCore::vlsmAgainstBitmap()
{
    // Seeded random plans in small parents, IPv4 /24 to /28 and IPv6 /120 to /124, under both rules,
    // every answer checked address by address.
    std::mt19937 random(20261216);
    int placed = 0;
    int refused = 0;
    for (const HostRule rule : {HostRule::Standard, HostRule::Classic}) {
        for (int trial = 0; trial < 500; ++trial) {
            const bool v4 = trial % 2 == 0;
            const int parentBits = 4 + static_cast<int>(random() % 5);
            const Uint128 value = v4 ? Uint128{random()}
                                     : (Uint128{0x20010DB8u} << 96) | (Uint128{random()} << 32) | random();
            const Prefix parent(Address::fromBits(v4 ? Family::V4 : Family::V6, value), (v4 ? 32 : 128) - parentBits);
            std::vector<HostRequest> requests(1 + random() % 8);
            for (std::size_t i = 0; i < requests.size(); ++i) {
                // Mostly small requests, now and then one near the parent's size.
                const std::uint32_t most = std::max<std::uint32_t>(1, (1u << parentBits) >> (random() % 6));
                requests[i] = {std::to_string(i), 1 + random() % most};
            }
            const Result<VlsmPlan> plan = planVlsm(parent, requests, rule);
            const std::string problem = planProblem(parent, requests, rule, plan);
            std::string trialText = toString(parent) + (rule == HostRule::Classic ? " classic:" : " standard:");
            for (const HostRequest &request : requests)
                trialText += ' ' + decimalText(request.hosts);
            QVERIFY2(problem.empty(), (trialText + ": " + problem).c_str());
            (plan.ok() ? placed : refused) += 1;
        }
    }
    // Both outcomes were seen often enough to mean something.
    QVERIFY(placed > 200);
    QVERIFY(refused > 100);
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
    const Result<std::vector<Prefix>> result = rangeToPrefixes(addressOf(first), addressOf(last));
    if (prefixes.first().startsWith(QLatin1String("error: "))) {
        QVERIFY(!result.ok());
        QCOMPARE(QStringLiteral("error: ") + q(result.error().message()), prefixes.first());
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
        prefixes.push_back(prefixOf(text));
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
    const QStringList shown = {q(classful::countText(f.totalSubnets)), q(classful::countText(f.hostsPerSubnet)),
                               q(classful::countText(f.useableSubnets)), q(classful::countText(f.useableHosts))};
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
    QTEST(q(classful::maskBinaryText(networkClass, classful::bitsAvailable(networkClass), bits)), "mask");
}

void TestCore::classfulPortions()
{
    // Host 172.16.77.9 under 172.16.0.0 with 5 subnet bits (/21): network portion 172.16.72.0, host portion 0.0.5.9.
    const std::string mask = "11111111 11111111 11111000 00000000";
    const std::string host = "10101100 00010000 01001101 00001001 ";
    const classful::Portions portions = classful::splitUnderMask(mask, host, 16 + 5);
    QCOMPARE(q(portions.network), QStringLiteral("10101100 00010000 01001--- --------"));
    QCOMPARE(q(portions.host), QStringLiteral("-------- -------- -----101 00001001"));
    // A host line cut short counts as clear bits.
    QCOMPARE(q(classful::splitUnderMask(mask, "1", 21).network), QStringLiteral("10000000 00000000 00000--- --------"));
}

void TestCore::classfulListing()
{
    // 199.0.0.0, class C, 2 bits: subnet 2 of 4 spans 199.0.0.64 to .127.
    const classful::Listing second = classful::listing(0xC7000000u, 2, 4, classful::blockSize("62"));
    QCOMPARE(second.rows, 64);
    QCOMPARE(q(toString(Address(Ipv4Address{second.first}))), QStringLiteral("199.0.0.64"));
    QCOMPARE(q(classful::roleText(second.role(1))), QStringLiteral("Subnet Address"));
    QCOMPARE(q(classful::roleText(second.role(2))), QStringLiteral("Host"));
    QCOMPARE(q(classful::roleText(second.role(64))), QStringLiteral("Broadcast Address"));
    // The first and the last subnet are reserved; a listing stops at 256 addresses.
    QCOMPARE(q(classful::roleText(classful::listing(0xC7000000u, 4, 4, 64).role(10))),
             QStringLiteral("Reserved Subnet. DO NOT USE"));
    const classful::Listing big = classful::listing(0x0A000000u, 3, 8, classful::blockSize("2,097,150"));
    QCOMPARE(big.rows, 256);
    QCOMPARE(q(toString(Address(Ipv4Address{big.address(256)}))), QStringLiteral("10.64.0.255"));
    // A block of one address: its only row is the broadcast address; a figure that is no number lists nothing.
    QCOMPARE(q(classful::roleText(classful::listing(0, 2, 4, 1).role(1))), QStringLiteral("Broadcast Address"));
    QCOMPARE(classful::listing(0, 2, 4, classful::blockSize("overflow")).rows, 0);
    // Past 255.255.255.255 the addresses wrap.
    QCOMPARE(classful::listing(0xFFFFFF00u, 3, 4, 256).first, 0x00000100u);
}

// ---- Words and errors ----

namespace {

std::string shouted(const char *english)
{
    std::string text = english;
    for (char &ch : text)
        ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    return text;
}

} // namespace

void TestCore::words()
{
    // Sentences fill their values as Qt does: the lowest-numbered marker, every place it stands.
    QCOMPARE(q(veradine::tr("octet %1 is %2, at most 255").arg(4).arg(256).str()),
             QStringLiteral("octet 4 is 256, at most 255"));
    QCOMPARE(q(Sentence("%2 before %1").arg("a").str()), QStringLiteral("%2 before a"));
    QCOMPARE(q(Sentence("%2 before %1").arg("a", "b").str()), QStringLiteral("b before a"));
    QCOMPARE(q(Sentence("%1, and again %1").arg(std::string("x")).str()), QStringLiteral("x, and again x"));
    QCOMPARE(q(Sentence("%10 after %9").arg("nine").arg("ten").str()), QStringLiteral("ten after nine"));
    QCOMPARE(q(Sentence("no marker").arg(1).str()), QStringLiteral("no marker"));
    // An installed translation changes the core's words; without one they are English.
    setTranslation(&shouted);
    QCOMPARE(q(veradine::tr("subnet %1").arg(3).str()), QStringLiteral("SUBNET 3"));
    setTranslation(nullptr);
    QCOMPARE(q(veradine::tr("subnet %1").arg(3).str()), QStringLiteral("subnet 3"));

    // Numbers.
    QCOMPARE(q(groupedText("4294967296")), QStringLiteral("4,294,967,296"));
    QCOMPARE(q(groupedText("1000")), QStringLiteral("1,000"));
    QCOMPARE(q(groupedText("100")), QStringLiteral("100"));
    QCOMPARE(q(groupedText("-123456")), QStringLiteral("-123,456"));
    QCOMPARE(q(groupedText("-100")), QStringLiteral("-100"));
    QCOMPARE(q(groupedText("")), QString());
    QCOMPARE(q(decimalText(lowBits(128))), QStringLiteral("340282366920938463463374607431768211455"));
    QCOMPARE(q(decimalText(0)), QStringLiteral("0"));
    QCOMPARE(q(powerOfTwoText(128)), QStringLiteral("340282366920938463463374607431768211456"));
    QCOMPARE(q(powerOfTwoText(0)), QStringLiteral("1"));

    // Characters of UTF-8 text: "a", "é" (2 bytes), "😀" (4 bytes); a byte that starts no
    // character counts as one.
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";
    QCOMPARE(characterCount(text), std::size_t{3});
    QCOMPARE(characterCount("\xFF\xC3"), std::size_t{2});
    QCOMPARE(characterCount("\xED\xA0\x80"), std::size_t{3}); // a surrogate is no character
    QCOMPARE(byteOffsetOfCharacter(text, 2), std::size_t{3});
    QCOMPARE(byteOffsetOfCharacter(text, 9), text.size());
    QCOMPARE(q(quotedCharacterAt(text, 1)), QString::fromUtf8("\"é\""));
    QCOMPARE(q(quotedCharacterAt(text, 3)), QString::fromUtf8("\"\U0001F600\""));
    QCOMPARE(q(quotedCharacterAt("\xFF", 0)), QString::fromUtf8("\"\uFFFD\""));
}

void TestCore::errorSentences()
{
    // Every code has its English template, and the sentence is the template filled in.
    for (int code = 0; code <= static_cast<int>(ErrorCode::ShareCodeTooLarge); ++code)
        QVERIFY2(std::string_view(errorTemplate(static_cast<ErrorCode>(code))).size() > 5,
                 qPrintable(QString::number(code)));
    QCOMPARE(q(Error(ErrorCode::OctetTooLarge, 8, {"4", "256"}).message()),
             QStringLiteral("octet 4 is 256, at most 255"));
    QCOMPARE(q(Error::atItem(ErrorCode::NoHosts, 2, {"\"n2\""}).message()), QStringLiteral("\"n2\" asks for no hosts"));
    // A value missing leaves its marker; a value is never read again as a template.
    QCOMPARE(q(fillTemplate("%1 of %3", {"a", "b"})), QStringLiteral("a of %3"));
    QCOMPARE(q(fillTemplate("%1 and %2", {"%2", "b"})), QStringLiteral("%2 and b"));
    // The message does not go through the installed translation: it is English.
    setTranslation(&shouted);
    QCOMPARE(q(Error(ErrorCode::EmptyAddress, 1).message()), QStringLiteral("the address is empty"));
    setTranslation(nullptr);
}

QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
