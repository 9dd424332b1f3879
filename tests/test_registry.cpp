// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The IANA special-purpose registries as the core answers them: every entry at its first and last
// address, the entries the registries gained since 2024, the most specific entry deciding, and
// prefixes whose addresses fall under different entries.
//
// The table below is this test's own transcription of IANA's CSV files
// (iana-ipv4-special-registry-1.csv and iana-ipv6-special-registry-1.csv, both last updated
// 2025-10-09), footnote marks dropped, and of the three blocks of the address-space registries the
// core names beside them; the last addresses and the entry each end falls in were worked by hand
// (and agree with Python's ipaddress). Never fill it from the core.

#include "address.h"
#include "registry.h"

#include <QTest>

#include <string>
#include <string_view>

using namespace veradine;

namespace {

struct Row
{
    const char *block; // as the registry writes it
    const char *last; // its last address
    const char *name;
    const char *rfc; // the RFC that requested it (the first the registry cites, or the only one)
    // Source, Destination, Forwardable, Globally Reachable, Reserved-by-Protocol as the CSV gives
    // them; empty for an allocation that has ended (the registry leaves the cells empty).
    const char *flags;
    const char *type; // the core's short kind
    const char *firstIn = nullptr; // the block of the entry the first address belongs to, if another
    const char *lastIn = nullptr; // the same for the last address
    bool special = true; // in a special-purpose registry (not an address-space registry's block)
};

constexpr Row Rows[] = {
    // IPv4 Special-Purpose Address Registry
    {"0.0.0.0/8", "0.255.255.255", "\"This network\"", "RFC 791", "True,False,False,False,True", "this network",
     "0.0.0.0/32"},
    {"0.0.0.0/32", "0.0.0.0", "\"This host on this network\"", "RFC 1122", "True,False,False,False,True", "this host"},
    {"10.0.0.0/8", "10.255.255.255", "Private-Use", "RFC 1918", "True,True,True,False,False", "private-use"},
    {"100.64.0.0/10", "100.127.255.255", "Shared Address Space", "RFC 6598", "True,True,True,False,False",
     "shared address space"},
    {"127.0.0.0/8", "127.255.255.255", "Loopback", "RFC 1122", "False,False,False,False,True", "loopback"},
    {"169.254.0.0/16", "169.254.255.255", "Link Local", "RFC 3927", "True,True,False,False,True", "link-local"},
    {"172.16.0.0/12", "172.31.255.255", "Private-Use", "RFC 1918", "True,True,True,False,False", "private-use"},
    {"192.0.0.0/24", "192.0.0.255", "IETF Protocol Assignments", "RFC 6890", "False,False,False,False,False",
     "IETF protocol assignments", "192.0.0.0/29"},
    {"192.0.0.0/29", "192.0.0.7", "IPv4 Service Continuity Prefix", "RFC 7335", "True,True,True,False,False",
     "IETF protocol assignments"},
    {"192.0.0.8/32", "192.0.0.8", "IPv4 dummy address", "RFC 7600", "True,False,False,False,False",
     "IETF protocol assignments"},
    {"192.0.0.9/32", "192.0.0.9", "Port Control Protocol Anycast", "RFC 7723", "True,True,True,True,False", "global"},
    {"192.0.0.10/32", "192.0.0.10", "Traversal Using Relays around NAT Anycast", "RFC 8155",
     "True,True,True,True,False", "global"},
    // The registry's "192.0.0.170/32, 192.0.0.171/32": one entry, the /31 the two make.
    {"192.0.0.170/31", "192.0.0.171", "NAT64/DNS64 Discovery", "RFC 8880", "False,False,False,False,True",
     "IETF protocol assignments"},
    {"192.0.2.0/24", "192.0.2.255", "Documentation (TEST-NET-1)", "RFC 5737", "False,False,False,False,False",
     "documentation"},
    {"192.31.196.0/24", "192.31.196.255", "AS112-v4", "RFC 7535", "True,True,True,True,False", "global"},
    {"192.52.193.0/24", "192.52.193.255", "AMT", "RFC 7450", "True,True,True,True,False", "global"},
    {"192.88.99.0/24", "192.88.99.255", "Deprecated (6to4 Relay Anycast)", "RFC 7526", "", "deprecated"},
    {"192.88.99.2/32", "192.88.99.2", "6a44-relay anycast address", "RFC 6751", "True,True,True,False,False", "6a44"},
    {"192.168.0.0/16", "192.168.255.255", "Private-Use", "RFC 1918", "True,True,True,False,False", "private-use"},
    {"192.175.48.0/24", "192.175.48.255", "Direct Delegation AS112 Service", "RFC 7534", "True,True,True,True,False",
     "global"},
    {"198.18.0.0/15", "198.19.255.255", "Benchmarking", "RFC 2544", "True,True,True,False,False", "benchmarking"},
    {"198.51.100.0/24", "198.51.100.255", "Documentation (TEST-NET-2)", "RFC 5737", "False,False,False,False,False",
     "documentation"},
    {"203.0.113.0/24", "203.0.113.255", "Documentation (TEST-NET-3)", "RFC 5737", "False,False,False,False,False",
     "documentation"},
    {"240.0.0.0/4", "255.255.255.255", "Reserved", "RFC 1112", "False,False,False,False,True", "reserved", nullptr,
     "255.255.255.255/32"},
    {"255.255.255.255/32", "255.255.255.255", "Limited Broadcast", "RFC 919", "False,True,False,False,True",
     "limited broadcast"},
    // IPv4 Multicast Address Space registry: the whole block, no flags of the special-purpose kind.
    {"224.0.0.0/4", "239.255.255.255", "Multicast", "RFC 5771", "N/A,N/A,N/A,N/A,N/A", "multicast", nullptr, nullptr,
     false},

    // IPv6 Special-Purpose Address Registry
    {"::1/128", "::1", "Loopback Address", "RFC 4291", "False,False,False,False,True", "loopback"},
    {"::/128", "::", "Unspecified Address", "RFC 4291", "True,False,False,False,True", "unspecified"},
    {"::ffff:0:0/96", "::ffff:255.255.255.255", "IPv4-mapped Address", "RFC 4291", "False,False,False,False,True",
     "IPv4-mapped"},
    {"64:ff9b::/96", "64:ff9b::ffff:ffff", "IPv4-IPv6 Translat.", "RFC 6052", "True,True,True,True,False",
     "translation"},
    {"64:ff9b:1::/48", "64:ff9b:1:ffff:ffff:ffff:ffff:ffff", "IPv4-IPv6 Translat.", "RFC 8215",
     "True,True,True,False,False", "translation"},
    {"100::/64", "100::ffff:ffff:ffff:ffff", "Discard-Only Address Block", "RFC 6666", "True,True,True,False,False",
     "discard-only"},
    {"100:0:0:1::/64", "100::1:ffff:ffff:ffff:ffff", "Dummy IPv6 Prefix", "RFC 9780", "True,False,False,False,False",
     "dummy"},
    {"2001::/23", "2001:1ff:ffff:ffff:ffff:ffff:ffff:ffff", "IETF Protocol Assignments", "RFC 2928",
     "False,False,False,False,False", "IETF protocol assignments", "2001::/32"},
    {"2001::/32", "2001:0:ffff:ffff:ffff:ffff:ffff:ffff", "TEREDO", "RFC 4380", "True,True,True,N/A,False", "Teredo"},
    {"2001:1::1/128", "2001:1::1", "Port Control Protocol Anycast", "RFC 7723", "True,True,True,True,False", "global"},
    {"2001:1::2/128", "2001:1::2", "Traversal Using Relays around NAT Anycast", "RFC 8155", "True,True,True,True,False",
     "global"},
    {"2001:1::3/128", "2001:1::3", "DNS-SD Service Registration Protocol Anycast", "RFC 9665",
     "True,True,True,True,False", "global"},
    {"2001:2::/48", "2001:2:0:ffff:ffff:ffff:ffff:ffff", "Benchmarking", "RFC 5180", "True,True,True,False,False",
     "benchmarking"},
    {"2001:3::/32", "2001:3:ffff:ffff:ffff:ffff:ffff:ffff", "AMT", "RFC 7450", "True,True,True,True,False", "global"},
    {"2001:4:112::/48", "2001:4:112:ffff:ffff:ffff:ffff:ffff", "AS112-v6", "RFC 7535", "True,True,True,True,False",
     "global"},
    {"2001:10::/28", "2001:1f:ffff:ffff:ffff:ffff:ffff:ffff", "Deprecated (previously ORCHID)", "RFC 4843", "",
     "deprecated"},
    {"2001:20::/28", "2001:2f:ffff:ffff:ffff:ffff:ffff:ffff", "ORCHIDv2", "RFC 7343", "True,True,True,True,False",
     "ORCHID"},
    {"2001:30::/28", "2001:3f:ffff:ffff:ffff:ffff:ffff:ffff", "Drone Remote ID Protocol Entity Tags (DETs) Prefix",
     "RFC 9374", "True,True,True,True,False", "drone remote ID"},
    {"2001:db8::/32", "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff", "Documentation", "RFC 3849",
     "False,False,False,False,False", "documentation"},
    {"2002::/16", "2002:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "6to4", "RFC 3056", "True,True,True,N/A,False", "6to4"},
    {"2620:4f:8000::/48", "2620:4f:8000:ffff:ffff:ffff:ffff:ffff", "Direct Delegation AS112 Service", "RFC 7534",
     "True,True,True,True,False", "global"},
    {"3fff::/20", "3fff:fff:ffff:ffff:ffff:ffff:ffff:ffff", "Documentation", "RFC 9637",
     "False,False,False,False,False", "documentation"},
    {"5f00::/16", "5f00:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "Segment Routing (SRv6) SIDs", "RFC 9602",
     "True,True,True,False,False", "segment routing"},
    {"fc00::/7", "fdff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "Unique-Local", "RFC 4193", "True,True,True,False,False",
     "unique local"},
    {"fe80::/10", "febf:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "Link-Local Unicast", "RFC 4291",
     "True,True,False,False,True", "link-local"},
    // IPv6 Address Space registry: the deprecated site-local block and the multicast block.
    {"fec0::/10", "feff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "Site-Local (deprecated)", "RFC 3879",
     "N/A,N/A,N/A,N/A,N/A", "site-local", nullptr, nullptr, false},
    {"ff00::/8", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "Multicast", "RFC 4291", "N/A,N/A,N/A,N/A,N/A", "multicast",
     nullptr, nullptr, false},
};

Prefix prefixOf(std::string_view text)
{
    const Result<ParsedPrefix> parsed = parsePrefix(text);
    if (!parsed)
        qFatal("bad prefix in the test: %.*s", int(text.size()), text.data());
    return parsed->prefix;
}

Address addressOf(std::string_view text)
{
    const Result<Address> parsed = parseAddress(text);
    if (!parsed)
        qFatal("bad address in the test: %.*s", int(text.size()), text.data());
    return *parsed;
}

const Row &rowOf(std::string_view block)
{
    for (const Row &row : Rows) {
        if (block == row.block)
            return row;
    }
    qFatal("no row for %.*s", int(block.size()), block.data());
}

// The five flags as the CSV writes them ("" for an ended allocation's empty cells).
QString csvFlags(const RegistryFlags &flags, bool ended)
{
    if (ended) {
        const RegistryFlags none{Flag::NotApplicable, Flag::NotApplicable, Flag::NotApplicable, Flag::NotApplicable,
                                 Flag::NotApplicable};
        return flags == none ? QString() : QStringLiteral("flags where the registry has none");
    }
    const auto one = [](Flag flag) {
        switch (flag) {
        case Flag::No:
            return QStringLiteral("False");
        case Flag::Yes:
            return QStringLiteral("True");
        case Flag::NotApplicable:
            return QStringLiteral("N/A");
        case Flag::Mixed:
            break;
        }
        return QStringLiteral("mixed");
    };
    return QStringList{one(flags.source), one(flags.destination), one(flags.forwardable), one(flags.globallyReachable),
                       one(flags.reservedByProtocol)}
        .join(u',');
}

QString blockText(const Prefix &block)
{
    return QString::fromStdString(toString(block));
}

// The entries a prefix holds, as the texts of their blocks.
QString blocksText(std::span<const RegistryEntry> entries)
{
    QStringList texts;
    for (const RegistryEntry &entry : entries)
        texts << blockText(entry.block);
    return texts.join(u' ');
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void everyEntryListed();
    void newEntries_data();
    void newEntries();
    void mostSpecific_data();
    void mostSpecific();
    void mixed_data();
    void mixed();
    void wholeSpaces();
};

void TestRegistry::entries_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(Rows)); ++i)
        QTest::newRow(Rows[i].block) << i;
}

// Each entry: the whole block answers with its own name, RFC and flags, and its first and last
// addresses with the entry they belong to.
void TestRegistry::entries()
{
    QFETCH(int, index);
    const Row &row = Rows[index];
    const Prefix block = prefixOf(row.block);

    const AddressType whole = prefixType(block);
    QVERIFY(whole.entry != nullptr);
    QCOMPARE(blockText(whole.entry->block), blockText(block));
    QCOMPARE(whole.name, row.name);
    QCOMPARE(whole.rfc, row.rfc);
    QCOMPARE(whole.type, row.type);
    const bool ended = *row.flags == '\0';
    QCOMPARE(QString::fromLatin1(whole.entry->terminated).isEmpty(), !ended);
    QCOMPARE(csvFlags(whole.entry->flags, ended), QString::fromLatin1(row.flags));
    QCOMPARE(whole.entry->specialPurpose, row.special);

    const auto check = [&](const Address &address, const char *in) {
        const Row &expected = rowOf(in != nullptr ? in : row.block);
        const AddressType type = addressType(address);
        QVERIFY(type.entry != nullptr);
        QCOMPARE(blockText(type.entry->block), blockText(prefixOf(expected.block)));
        QCOMPARE(type.name, expected.name);
        QCOMPARE(type.rfc, expected.rfc);
        QCOMPARE(type.type, expected.type);
        QCOMPARE(csvFlags(type.flags, *expected.flags == '\0'), QString::fromLatin1(expected.flags));
        QVERIFY(!type.isMixed());
    };
    const std::string_view text = row.block;
    check(addressOf(text.substr(0, text.find('/'))), row.firstIn);
    if (QTest::currentTestFailed())
        return;
    check(addressOf(row.last), row.lastIn);
}

void TestRegistry::everyEntryListed()
{
    // Every entry of the core has its row here, and every row its entry, once.
    QStringList entries;
    for (const RegistryEntry &entry : registryEntries())
        entries << blockText(entry.block);
    QStringList rows;
    for (const Row &row : Rows)
        rows << blockText(prefixOf(row.block));
    entries.sort();
    rows.sort();
    QCOMPARE(entries, rows);
}

void TestRegistry::newEntries_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<QString>("reachable");
    // The four the registries gained that the old table missed; before, 2001:30::1 read "IETF
    // Protocol Assignments" and 100:0:0:1::5 "Global unicast, reachable".
    QTest::newRow("DRIP entity tags") << "2001:30::1"
                                      << "Drone Remote ID Protocol Entity Tags (DETs) Prefix"
                                      << "RFC 9374"
                                      << "yes";
    QTest::newRow("DNS-SD SRP anycast") << "2001:1::3"
                                        << "DNS-SD Service Registration Protocol Anycast"
                                        << "RFC 9665"
                                        << "yes";
    QTest::newRow("dummy IPv6 prefix") << "100:0:0:1::5"
                                       << "Dummy IPv6 Prefix"
                                       << "RFC 9780"
                                       << "no";
    QTest::newRow("6a44 relay anycast") << "192.88.99.2"
                                        << "6a44-relay anycast address"
                                        << "RFC 6751"
                                        << "no";
    // Their neighbours keep the entries around them.
    QTest::newRow("beside 2001:1::3") << "2001:1::4"
                                      << "IETF Protocol Assignments"
                                      << "RFC 2928"
                                      << "no";
    QTest::newRow("beside 192.88.99.2") << "192.88.99.3"
                                        << "Deprecated (6to4 Relay Anycast)"
                                        << "RFC 7526"
                                        << "n/a";
    QTest::newRow("past 2001:30::/28") << "2001:40::1"
                                       << "IETF Protocol Assignments"
                                       << "RFC 2928"
                                       << "no";
}

void TestRegistry::newEntries()
{
    QFETCH(QString, address);
    const AddressType type = addressType(addressOf(address.toStdString()));
    QTEST(QString::fromLatin1(type.name), "name");
    QTEST(QString::fromLatin1(type.rfc), "rfc");
    QTEST(QString::fromLatin1(flagName(type.flags.globallyReachable)), "reachable");
}

void TestRegistry::mostSpecific_data()
{
    QTest::addColumn<QString>("text"); // an address, or a prefix with its length
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reachable");
    QTest::newRow("192.0.0.9 inside 192.0.0.0/24") << "192.0.0.9"
                                                   << "Port Control Protocol Anycast"
                                                   << "yes";
    QTest::newRow("192.0.0.9/32") << "192.0.0.9/32"
                                  << "Port Control Protocol Anycast"
                                  << "yes";
    QTest::newRow("192.0.0.10 inside 192.0.0.0/24") << "192.0.0.10"
                                                    << "Traversal Using Relays around NAT Anycast"
                                                    << "yes";
    QTest::newRow("192.0.0.11: only 192.0.0.0/24") << "192.0.0.11"
                                                   << "IETF Protocol Assignments"
                                                   << "no";
    QTest::newRow("0.0.0.0 inside 0.0.0.0/8") << "0.0.0.0"
                                              << "\"This host on this network\""
                                              << "no";
    QTest::newRow("2001:1::1 inside 2001::/23") << "2001:1::1"
                                                << "Port Control Protocol Anycast"
                                                << "yes";
    QTest::newRow("Teredo inside 2001::/23") << "2001:0:4136:e378:8000:63bf:3fff:fdd2"
                                             << "TEREDO"
                                             << "n/a";
    QTest::newRow("a /64 inside Teredo") << "2001:0:1:2::/64"
                                         << "TEREDO"
                                         << "n/a";
    QTest::newRow("255.255.255.255 inside 240.0.0.0/4") << "255.255.255.255"
                                                        << "Limited Broadcast"
                                                        << "no";
    QTest::newRow("in no entry") << "8.8.8.8"
                                 << "Global unicast"
                                 << "yes";
    QTest::newRow("IPv6 in no entry") << "2606:4700::1111"
                                      << "Global unicast"
                                      << "yes";
}

void TestRegistry::mostSpecific()
{
    QFETCH(QString, text);
    const std::string given = text.toStdString();
    const AddressType type = text.contains(u'/') ? prefixType(prefixOf(given)) : addressType(addressOf(given));
    QTEST(QString::fromLatin1(type.name), "name");
    QTEST(QString::fromLatin1(flagName(type.flags.globallyReachable)), "reachable");
    QVERIFY(!type.isMixed());
}

void TestRegistry::mixed_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reachable");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("within");
    QTest::newRow("192.0.0.0/24 and its reachable anycast addresses")
        << "192.0.0.0/24"
        << "IETF protocol assignments"
        << "IETF Protocol Assignments"
        << "mixed"
        << "mixed"
        << "192.0.0.0/29 192.0.0.8/32 192.0.0.9/32 192.0.0.10/32 192.0.0.170/31";
    QTest::newRow("several kinds in global space") << "192.0.0.0/16"
                                                   << "mixed"
                                                   << "Holds blocks of several types"
                                                   << "mixed"
                                                   << "mixed"
                                                   << "192.0.0.0/24 192.0.0.0/29 192.0.0.8/32 192.0.0.9/32 "
                                                      "192.0.0.10/32 192.0.0.170/31 192.0.2.0/24";
    QTest::newRow("private and global") << "10.0.0.0/7"
                                        << "mixed"
                                        << "Holds blocks of several types"
                                        << "mixed"
                                        << "yes"
                                        << "10.0.0.0/8";
    // Two entries fill it: no global address, so not reachable anywhere, while they differ as
    // destinations (discard-only yes, dummy no).
    QTest::newRow("two entries and nothing else") << "100::/63"
                                                  << "mixed"
                                                  << "Holds blocks of several types"
                                                  << "no"
                                                  << "mixed"
                                                  << "100::/64 100:0:0:1::/64";
    // Inside 192.0.0.0/24 but filled by .8 and .9: the /24's own flags reach none of it.
    QTest::newRow("dummy and PCP anycast") << "192.0.0.8/31"
                                           << "IETF protocol assignments"
                                           << "IETF Protocol Assignments"
                                           << "mixed"
                                           << "mixed"
                                           << "192.0.0.8/32 192.0.0.9/32";
    QTest::newRow("TURN anycast and its neighbour") << "192.0.0.10/31"
                                                    << "IETF protocol assignments"
                                                    << "IETF Protocol Assignments"
                                                    << "mixed"
                                                    << "mixed"
                                                    << "192.0.0.10/32";
    QTest::newRow("ended allocation and 6a44") << "192.88.99.0/24"
                                               << "deprecated"
                                               << "Deprecated (6to4 Relay Anycast)"
                                               << "mixed"
                                               << "mixed"
                                               << "192.88.99.2/32";
    QTest::newRow("2001::/23 and what it allows") << "2001::/23"
                                                  << "IETF protocol assignments"
                                                  << "IETF Protocol Assignments"
                                                  << "mixed"
                                                  << "mixed"
                                                  << "2001::/32 2001:1::1/128 2001:1::2/128 2001:1::3/128 "
                                                     "2001:2::/48 2001:3::/32 2001:4:112::/48 2001:10::/28 "
                                                     "2001:20::/28 2001:30::/28";
    QTest::newRow("nested: 2001::/16 holds 2001::/23 and what it holds")
        << "2001::/16"
        << "mixed"
        << "Holds blocks of several types"
        << "mixed"
        << "mixed"
        << "2001::/23 2001::/32 2001:1::1/128 2001:1::2/128 2001:1::3/128 2001:2::/48 2001:3::/32 "
           "2001:4:112::/48 2001:10::/28 2001:20::/28 2001:30::/28 2001:db8::/32";
    // Host bits of the given address are ignored.
    QTest::newRow("host bits") << "192.0.0.77/24"
                               << "IETF protocol assignments"
                               << "IETF Protocol Assignments"
                               << "mixed"
                               << "mixed"
                               << "192.0.0.0/29 192.0.0.8/32 192.0.0.9/32 192.0.0.10/32 192.0.0.170/31";
    // One entry only: nothing inside, its own answer.
    QTest::newRow("exactly one entry") << "192.0.0.170/31"
                                       << "IETF protocol assignments"
                                       << "NAT64/DNS64 Discovery"
                                       << "no"
                                       << "no"
                                       << "";
    QTest::newRow("inside one entry") << "2001:db8:42::/48"
                                      << "documentation"
                                      << "Documentation"
                                      << "no"
                                      << "no"
                                      << "";
    QTest::newRow("beside every entry") << "11.0.0.0/8"
                                        << "global"
                                        << "Global unicast"
                                        << "yes"
                                        << "yes"
                                        << "";
}

void TestRegistry::mixed()
{
    QFETCH(QString, prefix);
    QFETCH(QString, within);
    const Prefix given = prefixOf(prefix.toStdString());
    const AddressType type = prefixType(given);
    QTEST(QString::fromLatin1(type.type), "type");
    QTEST(QString::fromLatin1(type.name), "name");
    QTEST(QString::fromLatin1(flagName(type.flags.globallyReachable)), "reachable");
    QTEST(QString::fromLatin1(flagName(type.flags.destination)), "destination");
    QCOMPARE(blocksText(type.within), within);
    QCOMPARE(blocksText(blocksWithin(given)), within);
    QCOMPARE(type.isMixed(), !within.isEmpty());
}

void TestRegistry::wholeSpaces()
{
    // Each whole space holds every entry of its family, and its addresses differ in every flag.
    for (const char *text : {"0.0.0.0/0", "::/0"}) {
        const Prefix space = prefixOf(text);
        const AddressType type = prefixType(space);
        QCOMPARE(type.type, "mixed");
        QCOMPARE(type.entry, nullptr);
        int family = 0;
        for (const RegistryEntry &entry : registryEntries())
            family += entry.block.family() == space.family() ? 1 : 0;
        QCOMPARE(int(type.within.size()), family);
        for (Flag flag : {type.flags.source, type.flags.destination, type.flags.forwardable,
                          type.flags.globallyReachable, type.flags.reservedByProtocol})
            QCOMPARE(flagName(flag), "mixed");
    }
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
