// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Plans and the IPAM tools: a NetBox export, a phpIPAM export and a plain list (tests/plans/exchange-*)
// read and checked against a small campus plan, each finding worked out by hand (the free space
// checked with Python's ipaddress); merging; damaged tables with their messages and positions;
// the exports against the layouts NetBox's and phpIPAM's imports document, and against text
// written by hand.

#include "plan_exchange.h"
#include "plan_import.h"
#include "plan_operations.h"
#include "plan_test_support.h"

#include <QFile>
#include <QTest>

using namespace veradine;

namespace {

using plan_test::prefixOf;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string fixture(const char *name)
{
    QFile file(QStringLiteral(VERADINE_PLANS_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture %s", name);
    return file.readAll().toStdString();
}

// The small campus plan every table is checked against (tests/plans/exchange-plan.csv).
Plan campus()
{
    PlanSettings settings;
    settings.name = "Campus";
    const Result<Plan> plan = importPlanCsv(fixture("exchange-plan.csv"), settings);
    if (!plan)
        qFatal("the plan fixture does not read: %s", plan.error().message().c_str());
    return *plan;
}

// Each finding as a person reads it.
QStringList sentences(const std::vector<Finding> &findings)
{
    QStringList list;
    for (const Finding &finding : findings)
        list << qs(finding.what.message());
    return list;
}

QStringList freeOf(const std::vector<Finding> &findings, const char *root)
{
    QStringList list;
    for (const Finding &finding : findings) {
        if (finding.kind == FindingKind::Free && finding.other == prefixOf(root))
            list << qs(toString(finding.block));
    }
    return list;
}

std::vector<Finding> notFree(const std::vector<Finding> &findings)
{
    std::vector<Finding> kept;
    for (const Finding &finding : findings) {
        if (finding.kind != FindingKind::Free)
            kept.push_back(finding);
    }
    return kept;
}

std::string exported(const Plan &plan, ExportFormat format)
{
    std::string text;
    {
        OutputBuffer out(OutputBuffer::appendTo(text), 64); // small, so that rows cross a flush
        writePlanExport(plan, format, out);
    }
    return text;
}

// A plan built from the plan's CSV layout, for the export tests.
Plan planOf(const char *csv, const char *name, PlanRule rule = PlanRule::Standard)
{
    PlanSettings settings;
    settings.name = name;
    settings.hostRule = rule;
    const Result<Plan> plan = importPlanCsv(csv, settings);
    if (!plan)
        qFatal("the plan in the test does not read: %s", plan.error().message().c_str());
    return *plan;
}

// Two blocks and a child, with text that each format must escape.
Plan smallPlan()
{
    Plan plan = planOf("prefix,kind,name,description,vlan,color,status\n"
                       "10.1.0.0/23,container,Office,,,blue,container\n"
                       "10.1.0.0/24,leaf,R&D <lab>,\"desks | 2nd floor; \"\"quiet\"\"\",120,,active\n"
                       "10.1.1.0/30,leaf,uplink,,,,reserved\n",
                       "Office *HQ*");
    BlockFields fields = *plan.find(prefixOf("10.1.0.0/24"));
    fields.tags = {"Wired Access", "floor-2"};
    apply(plan, setFields(plan, prefixOf("10.1.0.0/24"), fields).value());
    return plan;
}

} // namespace

class TestPlanExchange : public QObject
{
    Q_OBJECT

private slots:
    void keys();
    void netBoxExport();
    void phpIpamExport();
    void plainList();
    void formatGuessed_data();
    void formatGuessed();
    void planless();
    void damagedTables_data();
    void damagedTables();
    void garbage();
    void merge();
    void mergeRefused();
    void netBoxLayout();
    void phpIpamLayout();
    void planCsvRoundTrip();
    void json();
    void markdown();
    void html();
    void exportCancelled();
    void readAndCheckCancelled();
};

void TestPlanExchange::keys()
{
    for (const TableFormat format :
         {TableFormat::Auto, TableFormat::NetBox, TableFormat::PhpIpam, TableFormat::List, TableFormat::PlanCsv})
        QCOMPARE(tableFormatFromKey(tableFormatKey(format)), std::optional<TableFormat>(format));
    for (const ExportFormat format : {ExportFormat::NetBox, ExportFormat::PhpIpam, ExportFormat::Csv,
                                      ExportFormat::Json, ExportFormat::Markdown, ExportFormat::Html})
        QCOMPARE(exportFormatFromKey(exportFormatKey(format)), std::optional<ExportFormat>(format));
    QCOMPARE(tableFormatFromKey("NetBox"), std::nullopt);
    QCOMPARE(exportFormatFromKey("md"), std::nullopt);
    QCOMPARE(qs(exportFormatSuffix(ExportFormat::PhpIpam)), QStringLiteral(".csv"));
    QCOMPARE(qs(exportFormatSuffix(ExportFormat::Markdown)), QStringLiteral(".md"));
}

// NetBox's prefix list exported with "All data" (the columns' titles, CRLF, quoted cells): its
// overlaps, duplicates, the block outside the roots and the free space, each worked out by hand.
void TestPlanExchange::netBoxExport()
{
    const Result<ImportedTable> table = readTable(fixture("exchange-netbox.csv"));
    QVERIFY2(table.ok(), table.ok() ? "" : table.error().message().c_str());
    QCOMPARE(table->format, TableFormat::NetBox);
    QCOMPARE(table->blocks.size(), std::size_t{11});
    const ImportedBlock &staff = table->blocks[1];
    QCOMPARE(staff.line, std::size_t{3});
    QCOMPARE(qs(toString(staff.prefix)), QStringLiteral("10.20.0.0/24"));
    QCOMPARE(staff.fields.vlan, std::uint16_t{100}); // "Staff (100)": the VLAN's name and VID
    QCOMPARE(staff.fields.tags, (std::vector<std::string>{"access", "wired"}));
    QCOMPARE(qs(staff.fields.description), QStringLiteral("Staff"));
    QCOMPARE(table->blocks[0].fields.status, BlockStatus::Container);
    QCOMPARE(table->blocks[5].fields.status, BlockStatus::Reserved);
    QCOMPARE(qs(table->blocks[5].fields.description), QStringLiteral("Lab B \"bench\""));
    QCOMPARE(table->blocks[9].fields.status, BlockStatus::Deprecated);

    const Result<std::vector<Finding>> findings = checkTable(campus(), *table);
    QVERIFY(findings.ok());
    QCOMPARE(sentences(notFree(*findings)),
             (QStringList{
                 "10.20.1.128/25 (line 4) overlaps the plan's block 10.20.1.0/24 (Guests)",
                 "10.20.3.0/26 (line 7) overlaps 10.20.3.0/24 (line 6)",
                 "10.20.0.0/16 (line 2) is a block of the plan already",
                 "10.20.0.0/24 (line 3) is a block of the plan already",
                 "10.20.2.0/24 (line 8) is given on line 5 already",
                 "2001:db8:100:10::/64 (line 10) is a block of the plan already",
                 "192.168.5.0/24 (line 9) lies in no root of the plan",
             }));
    // Both blocks of an overlap are named by the finding too.
    const Finding &overlap = findings->at(1);
    QCOMPARE(overlap.kind, FindingKind::Overlap);
    QCOMPARE(qs(toString(overlap.block)), QStringLiteral("10.20.3.0/26"));
    QCOMPARE(overlap.line, std::size_t{7});
    QCOMPARE(qs(toString(overlap.other)), QStringLiteral("10.20.3.0/24"));
    QCOMPARE(overlap.otherLine, std::size_t{6});
    QCOMPARE(findings->at(0).otherLine, std::size_t{0}); // the other is the plan's

    // What no allocation takes: Staff and Guests (the plan's), Lab A and Lab B (active in NetBox;
    // Labs and Wing B are containers), Growth (reserved), Wing C's office (Wing C, active, is divided
    // among its blocks by the plan's tree); the IPv6 site's two /64s.
    QCOMPARE(freeOf(*findings, "10.20.0.0/16"),
             (QStringList{"10.20.4.0/22", "10.20.12.0/22", "10.20.17.0/24", "10.20.18.0/23", "10.20.20.0/22",
                          "10.20.24.0/21", "10.20.32.0/19", "10.20.64.0/18", "10.20.128.0/17"}));
    QCOMPARE(freeOf(*findings, "2001:db8:100::/48"),
             (QStringList{"2001:db8:100::/60",      "2001:db8:100:11::/64",   "2001:db8:100:12::/63",
                          "2001:db8:100:14::/62",   "2001:db8:100:18::/61",   "2001:db8:100:21::/64",
                          "2001:db8:100:22::/63",   "2001:db8:100:24::/62",   "2001:db8:100:28::/61",
                          "2001:db8:100:30::/60",   "2001:db8:100:40::/58",   "2001:db8:100:80::/57",
                          "2001:db8:100:100::/56",  "2001:db8:100:200::/55",  "2001:db8:100:400::/54",
                          "2001:db8:100:800::/53",  "2001:db8:100:1000::/52", "2001:db8:100:2000::/51",
                          "2001:db8:100:4000::/50", "2001:db8:100:8000::/49"}));
    const Finding &free = findings->back();
    QCOMPARE(qs(free.what.message()), QStringLiteral("2001:db8:100:8000::/49 is free in 2001:db8:100::/48 (Site)"));
    QCOMPARE(free.line, std::size_t{0});
}

// phpIPAM's subnet export saved as CSV with semicolons (as Excel does in many languages): the
// subnet as address/mask, a folder, master subnets.
void TestPlanExchange::phpIpamExport()
{
    const Result<ImportedTable> table = readTable(fixture("exchange-phpipam.csv"));
    QVERIFY2(table.ok(), table.ok() ? "" : table.error().message().c_str());
    QCOMPARE(table->format, TableFormat::PhpIpam);
    QCOMPARE(table->blocks.size(), std::size_t{7}); // the folder holds no addresses
    QCOMPARE(table->blocks[2].line, std::size_t{5});
    QCOMPARE(qs(table->blocks[2].fields.description), QStringLiteral("Lab A; bench"));
    QCOMPARE(table->blocks[2].fields.vlan, std::uint16_t{300});
    QCOMPARE(table->blocks[1].fields.vlan, NoVlan); // "NA"
    // A master subnet (one that holds others) is a container, the others in use.
    QCOMPARE(table->blocks[2].fields.status, BlockStatus::Container);
    QCOMPARE(table->blocks[3].fields.status, BlockStatus::Active);

    const Result<std::vector<Finding>> findings = checkTable(campus(), *table);
    QVERIFY(findings.ok());
    QCOMPARE(sentences(notFree(*findings)),
             (QStringList{
                 "10.20.0.128/25 (line 3) overlaps the plan's block 10.20.0.0/24 (Staff)",
                 "10.20.0.0/24 (line 2) is a block of the plan already",
                 "10.20.2.0/24 (line 7) is given on line 5 already",
                 "2001:db8:100:10::/64 (line 9) is a block of the plan already",
                 "10.30.0.0/24 (line 8) lies in no root of the plan",
             }));
    QCOMPARE(freeOf(*findings, "10.20.0.0/16"),
             (QStringList{"10.20.2.128/25", "10.20.3.0/24", "10.20.4.0/22", "10.20.12.0/22", "10.20.17.0/24",
                          "10.20.18.0/23", "10.20.20.0/22", "10.20.24.0/21", "10.20.32.0/19", "10.20.64.0/18",
                          "10.20.128.0/17"}));
    QCOMPARE(freeOf(*findings, "2001:db8:100::/48").size(), 16);
    QCOMPARE(freeOf(*findings, "2001:db8:100::/48").at(5), QStringLiteral("2001:db8:100:20::/59"));
}

// A plain list: comments, a netmask, a range made the fewest prefixes, a bare address as a /32.
void TestPlanExchange::plainList()
{
    const Result<ImportedTable> table = readTable(fixture("exchange-list.txt"));
    QVERIFY2(table.ok(), table.ok() ? "" : table.error().message().c_str());
    QCOMPARE(table->format, TableFormat::List);
    QStringList read;
    for (const ImportedBlock &block : table->blocks)
        read << qs(toString(block.prefix) + " " + std::to_string(block.line));
    QCOMPARE(read,
             (QStringList{"10.20.0.0/24 2", "10.20.1.0/24 3", "10.20.4.0/23 4", "10.20.6.0/24 4", "10.20.4.10/32 5",
                          "2001:db8:100:20::/64 7"}));

    const Result<std::vector<Finding>> findings = checkTable(campus(), *table);
    QVERIFY(findings.ok());
    QCOMPARE(sentences(notFree(*findings)),
             (QStringList{
                 "10.20.4.10/32 (line 5) overlaps 10.20.4.0/23 (line 4)",
                 "10.20.0.0/24 (line 2) is a block of the plan already",
                 "10.20.1.0/24 (line 3) is a block of the plan already",
             }));
    QCOMPARE(freeOf(*findings, "10.20.0.0/16"),
             (QStringList{"10.20.2.0/23", "10.20.7.0/24", "10.20.12.0/22", "10.20.17.0/24", "10.20.18.0/23",
                          "10.20.20.0/22", "10.20.24.0/21", "10.20.32.0/19", "10.20.64.0/18", "10.20.128.0/17"}));
}

void TestPlanExchange::formatGuessed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("blocks");

    const auto row = [](const char *name, const char *text, TableFormat format, int blocks) {
        QTest::newRow(name) << QByteArray(text) << static_cast<int>(format) << blocks;
    };
    row("NetBox's import layout", "prefix,status,description,vlan,tags\n10.0.0.0/24,active,a,10,\n",
        TableFormat::NetBox, 1);
    row("NetBox, semicolons", "Prefix;Status;VLAN\n10.0.0.0/24;Active;\n", TableFormat::NetBox, 1);
    row("NetBox, the flat prefix only", "\"ID\",\"Prefix (Flat)\"\n1,10.0.0.0/24\n", TableFormat::NetBox, 1);
    row("phpIPAM's import template", "Section,Subnet,Mask,Description,VLAN,Domain,VRF\nA,10.0.0.0,24,,,,\n",
        TableFormat::PhpIpam, 1);
    row("phpIPAM's field names", "section\tsubnet\tmask\nA\t10.0.0.0\t255.255.0.0\n", TableFormat::PhpIpam, 1);
    row("the plan's CSV", "prefix,kind,name\n10.0.0.0/24,leaf,a\n", TableFormat::PlanCsv, 1);
    row("a list", "10.0.0.0/24\n", TableFormat::List, 1);
    row("a list after a comment", "# ours\n\n10.0.0.0/24\n", TableFormat::List, 1);
    row("a list with a byte order mark",
        "\xEF\xBB\xBF"
        "10.0.0.0/24\r\n::/0\r\n",
        TableFormat::List, 2);
    row("nothing", "", TableFormat::List, 0);
    row("a header alone", "prefix,status\n", TableFormat::NetBox, 0);
}

void TestPlanExchange::formatGuessed()
{
    QFETCH(QByteArray, text);
    QFETCH(int, format);
    QFETCH(int, blocks);
    const Result<ImportedTable> table = readTable(text.toStdString());
    QVERIFY2(table.ok(), table.ok() ? "" : table.error().message().c_str());
    QCOMPARE(static_cast<int>(table->format), format);
    QCOMPARE(static_cast<int>(table->blocks.size()), blocks);
}

// Without a plan, the table's own outermost blocks are the roots: its overlaps and free space.
void TestPlanExchange::planless()
{
    const Result<ImportedTable> table = readTable("prefix,status\n"
                                                  "192.0.2.0/24,container\n"
                                                  "192.0.2.0/26,active\n"
                                                  "192.0.2.64/27,active\n"
                                                  "192.0.2.0/25,active\n");
    QVERIFY(table.ok());
    const Result<std::vector<Finding>> findings = checkTable(Plan(), *table);
    QVERIFY(findings.ok());
    QCOMPARE(sentences(*findings),
             (QStringList{
                 "192.0.2.0/26 (line 3) overlaps 192.0.2.0/25 (line 5)",
                 "192.0.2.64/27 (line 4) overlaps 192.0.2.0/25 (line 5)",
                 "192.0.2.128/25 is free in 192.0.2.0/24",
             }));
}

void TestPlanExchange::damagedTables_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    const auto row = [](const char *name, const char *text, TableFormat format, const char *message, int line,
                        int column) {
        QTest::newRow(name) << QByteArray(text) << static_cast<int>(format) << QString::fromUtf8(message) << line
                            << column;
    };
    const TableFormat Auto = TableFormat::Auto;
    row("NetBox: a length too long", "prefix,status\n10.0.0.0/33,active\n", Auto, "prefix length 33 is more than 32", 2,
        10);
    row("NetBox: a status it has not", "prefix,status\n10.0.0.0/24,planned\n", Auto,
        "\"planned\" is not a status: container, active, reserved or deprecated", 2, 13);
    row("NetBox: a VLAN by name", "prefix,vlan\n10.0.0.0/24,Servers\n", Auto, "VLAN Servers is not from 1 to 4094", 2,
        13);
    row("NetBox: VLAN 4095", "prefix,vlan\n10.0.0.0/24,Top (4095)\n", Auto, "VLAN Top (4095) is not from 1 to 4094", 2,
        13);
    row("NetBox: no prefix column", "Status,VLAN\nActive,\n", TableFormat::NetBox, "the column \"prefix\" is missing",
        1, 1);
    row("a quote not closed", "prefix,description\n10.0.0.0/24,\"open\n", Auto, "the quoted field is not closed", 2,
        13);
    row("text after a quote, CRLF", "prefix,description\r\n10.0.0.0/24,\"a\"b\r\n", Auto,
        "\"b\" follows the closing quote of a field", 2, 16);
    row("a line short of fields", "prefix,status\n10.0.0.0/24\n", Auto, "the line has 1 fields, the header 2", 2, 1);
    row("a quoted prefix", "prefix,status\n\"10.0.0.x/24\",active\n", Auto, "\"x\" is not allowed in an IPv4 address",
        2, 9);
    row("a byte order mark", "\xEF\xBB\xBFprefix,status\n10.0.0.0/24,bogus\n", Auto,
        "\"bogus\" is not a status: container, active, reserved or deprecated", 2, 13);
    row("not UTF-8", "prefix\n10.0.0.0/24\xFF\n", Auto, "the byte 0xFF is not UTF-8 text", 2, 12);
    row("UTF-8 before the fault", "prefix,description\n10.0.0.0/24,caf\xC3\xA9\n10.0.0.0/8x,\n", Auto,
        "\"x\" is not allowed in a prefix length", 3, 11);
    row("a format not known", "a,b,c\n1,2,3\n", Auto,
        "the table is of no format known here: NetBox, phpIPAM, the plan's CSV or a list of prefixes", 1, 1);
    row("phpIPAM: a mask with a gap", "Section,Subnet,Mask\nA,10.0.0.0,255.0.255.0\n", Auto,
        "mask 255.0.255.0 is not contiguous: all its 1 bits must come before its 0 bits", 2, 12);
    row("phpIPAM: host bits", "Section,Subnet,Mask\nA, 10.0.0.1 ,24\n", Auto,
        "10.0.0.1/24 has host bits set: the block is 10.0.0.0/24", 2, 4);
    row("phpIPAM: a bad address", "Section,Subnet,Mask\nA,10.0.300.0,24\n", Auto, "octet 3 is 300, at most 255", 2, 8);
    row("phpIPAM: no Subnet column", "Section,Mask\nA,24\n", TableFormat::PhpIpam, "the column \"Subnet\" is missing",
        1, 1);
    row("phpIPAM: a VLAN by name", "Section,Subnet,VLAN\nA,10.0.0.0/8,users\n", Auto,
        "VLAN users is not from 1 to 4094", 2, 14);
    row("the plan's CSV: a kind", "prefix,kind\n10.0.0.0/24,room\n", Auto, "\"room\" is not a kind: container or leaf",
        2, 13);
    row("a list: host bits", "10.0.0.1/24\n", Auto, "10.0.0.1/24 has host bits set: the block is 10.0.0.0/24", 1, 1);
    row("a list: a length missing after a comment", "# ours\n  10.0.0.0/ # no length\n", Auto,
        "the prefix length is missing after \"/\"", 2, 12);
    row("a list: a word", "10.0.0.0/24\nhello\n", Auto, "\"h\" is not allowed in an IPv4 address", 2, 1);
    row("a list: a range backwards", "10.0.0.0/24\n10.0.0.9 - 10.0.0.1\n", Auto,
        "the first address 10.0.0.9 comes after the last 10.0.0.1", 2, 1);
    row("a list: a range of two families", "10.0.0.0-::1\n", Auto,
        "the first and the last address must be of one family", 1, 1);
    row("a list: a range's last address", "10.0.0.0 -  10.0.0.256\n", Auto, "octet 4 is 256, at most 255", 1, 20);
    row("a list named as such", "prefix\n", TableFormat::List, "\"p\" is not allowed in an IPv4 address", 1, 1);
}

void TestPlanExchange::damagedTables()
{
    QFETCH(QByteArray, text);
    QFETCH(int, format);
    QFETCH(QString, message);
    QFETCH(int, line);
    QFETCH(int, column);
    const Result<ImportedTable> table = readTable(text.toStdString(), static_cast<TableFormat>(format));
    QVERIFY(!table.ok());
    QCOMPARE(qs(table.error().message()), message);
    QCOMPARE(static_cast<int>(table.error().item), line);
    QCOMPARE(static_cast<int>(table.error().position), column);
}

// Bytes of every kind, cut anywhere: a table or an error inside the text, never a crash.
void TestPlanExchange::garbage()
{
    const std::string tables[] = {fixture("exchange-netbox.csv"), fixture("exchange-phpipam.csv"),
                                  fixture("exchange-list.txt"), fixture("exchange-plan.csv")};
    const Plan plan = campus();
    for (const std::string &whole : tables) {
        for (std::size_t cut = 0; cut <= whole.size(); cut += 7) {
            std::string text = whole.substr(0, cut);
            if (cut % 3 == 0 && !text.empty())
                text[text.size() / 2] = static_cast<char>(cut * 37);
            for (const TableFormat format : {TableFormat::Auto, TableFormat::NetBox, TableFormat::PhpIpam,
                                             TableFormat::List, TableFormat::PlanCsv}) {
                const Result<ImportedTable> table = readTable(text, format);
                if (table) {
                    QVERIFY(checkTable(plan, *table).ok());
                } else {
                    QVERIFY(table.error().item >= 1);
                    QVERIFY(table.error().position >= 1);
                    QVERIFY(!table.error().message().empty());
                }
            }
        }
    }
}

// The list's blocks that the plan has not, merged as reserved: the plan's tree takes them.
void TestPlanExchange::merge()
{
    const Plan plan = campus();
    const Result<ImportedTable> table = readTable("10.20.0.0/24\n" // the plan has it: left as it is
                                                  "10.20.2.0/25\n" // inside Labs, a container
                                                  "10.20.4.0 - 10.20.4.255\n"
                                                  "2001:db8:100:20::/64\n"
                                                  "10.20.2.0/25\n"); // twice: once
    QVERIFY(table.ok());
    Result<Change> change = mergeTable(plan, *table, BlockStatus::Reserved);
    QVERIFY2(change.ok(), change.ok() ? "" : change.error().message().c_str());
    QStringList added;
    for (const Block &block : change->added)
        added << qs(toString(block.prefix) + " " + statusKey(block.fields.status));
    QCOMPARE(added, (QStringList{"10.20.2.0/25 reserved", "10.20.4.0/24 reserved", "2001:db8:100:20::/64 reserved"}));
    Plan merged = plan;
    QVERIFY(apply(merged, *change).ok());
    QCOMPARE(qs(toString(merged.parentOf(prefixOf("10.20.2.0/25")).value_or(Prefix()))),
             QStringLiteral("10.20.2.0/23"));
    QCOMPARE(qs(toString(merged.parentOf(prefixOf("2001:db8:100:20::/64")).value_or(Prefix()))),
             QStringLiteral("2001:db8:100::/48"));
    QCOMPARE(merged.find(prefixOf("10.20.0.0/24"))->name, std::string("Staff"));

    // Into an empty plan, a NetBox table keeps its containers and its fields.
    const Result<ImportedTable> netbox = readTable("prefix,status,vlan,tags\n10.0.0.0/16,container,,\n"
                                                   "10.0.1.0/24,reserved,7,\"a,b\"\n");
    QVERIFY(netbox.ok());
    const Result<Change> fresh = mergeTable(Plan(), *netbox, BlockStatus::Active);
    QVERIFY(fresh.ok());
    QCOMPARE(fresh->added.size(), std::size_t{2});
    QCOMPARE(fresh->added[0].fields.status, BlockStatus::Container);
    QCOMPARE(fresh->added[1].fields.status, BlockStatus::Active);
    QCOMPARE(fresh->added[1].fields.vlan, std::uint16_t{7});
    QCOMPARE(fresh->added[1].fields.tags, (std::vector<std::string>{"a", "b"}));
}

// What does not fit keeps the whole table out, with the first reason by line.
void TestPlanExchange::mergeRefused()
{
    const Plan plan = campus();
    const Result<ImportedTable> table = readTable("10.20.6.0/24\n"
                                                  "192.168.0.0/24\n"
                                                  "10.20.1.0/25\n");
    QVERIFY(table.ok());
    const Result<Change> change = mergeTable(plan, *table, BlockStatus::Active);
    QVERIFY(!change.ok());
    QCOMPARE(qs(change.error().message()), QStringLiteral("192.168.0.0/24 (line 2) lies in no root of the plan"));
    QCOMPARE(change.error().item, std::size_t{2});

    // A plan's rule the table breaks: a block inside one split equally must be one of its subnets.
    Plan split = planOf("prefix\n10.0.0.0/8\n", "Split");
    apply(split, veradine::split(split, prefixOf("10.0.0.0/8"), 24).value());
    const Result<ImportedTable> inside = readTable("10.1.0.0/23\n");
    const Result<Change> refused = mergeTable(split, *inside, BlockStatus::Active);
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error().code, ErrorCode::NotInEqualSplit);
    QCOMPARE(refused.error().item, std::size_t{1});
}

// NetBox's prefix import form takes these fields (netbox/ipam/forms/bulk_import.py,
// PrefixImportForm, NetBox 4.6): the export writes some of them, in the form's order. Statuses are
// its keys, the VLAN its VID, tags their slugs in one cell, a description at most 200 characters.
void TestPlanExchange::netBoxLayout()
{
    const QStringList netBoxFields{"prefix",        "vrf",         "tenant",     "vlan_group", "vlan_site", "vlan",
                                   "status",        "role",        "scope_type", "scope_name", "scope_id",  "is_pool",
                                   "mark_utilized", "description", "owner",      "comments",   "tags"};
    const std::string text = exported(smallPlan(), ExportFormat::NetBox);
    const QStringList lines = qs(text).split('\n');
    const QStringList header = lines.first().split(',');
    QCOMPARE(header, (QStringList{"prefix", "vlan", "status", "description", "comments", "tags"}));
    for (qsizetype i = 1; i < header.size(); ++i)
        QVERIFY(netBoxFields.indexOf(header[i - 1]) < netBoxFields.indexOf(header[i]));
    QCOMPARE(qs(text),
             QString::fromUtf8("prefix,vlan,status,description,comments,tags\n"
                               "10.1.0.0/23,,container,Office,,\n"
                               "10.1.0.0/24,120,active,\"R&D <lab>: desks | 2nd floor; \"\"quiet\"\"\",,"
                               "\"wired-access,floor-2\"\n"
                               "10.1.1.0/30,,reserved,uplink,,\n"));

    // A long description: cut for the description column, whole in the comments.
    Plan plan = planOf("prefix\n10.0.0.0/8\n", "Long");
    BlockFields fields = *plan.find(prefixOf("10.0.0.0/8"));
    fields.description = std::string(150, 'a') + "\xC3\xA9" + std::string(100, 'b');
    apply(plan, setFields(plan, prefixOf("10.0.0.0/8"), fields).value());
    const Result<ImportedTable> back = readTable(exported(plan, ExportFormat::NetBox));
    QVERIFY(back.ok());
    QCOMPARE(QString::fromStdString(back->blocks[0].fields.description).size(), 200);
    QVERIFY(back->blocks[0].fields.description.ends_with("bbb\xE2\x80\xA6"));
    QVERIFY(qs(exported(plan, ExportFormat::NetBox)).contains(qs(fields.description)));

    // What NetBox exports reads back as the plan's prefixes, statuses and VLANs.
    const Result<ImportedTable> again = readTable(text);
    QVERIFY(again.ok());
    QCOMPARE(again->format, TableFormat::NetBox);
    QCOMPARE(again->blocks.size(), std::size_t{3});
    QCOMPARE(again->blocks[1].fields.vlan, std::uint16_t{120});
    QCOMPARE(again->blocks[2].fields.status, BlockStatus::Reserved);
}

// phpIPAM's subnet import template: Section, Subnet, Mask, Description, VLAN, Domain, VRF
// (app/admin/import-export/import-template.php). Its import reads a record a line and refuses ;, '
// and " in a description.
void TestPlanExchange::phpIpamLayout()
{
    const std::string text = exported(smallPlan(), ExportFormat::PhpIpam);
    QCOMPARE(qs(text),
             QStringLiteral("Section,Subnet,Mask,Description,VLAN,Domain,VRF\n"
                            "Office *HQ*,10.1.0.0,23,Office,,,\n"
                            "Office *HQ*,10.1.0.0,24,\"R&D <lab>: desks | 2nd floor, `quiet`\",120,,\n"
                            "Office *HQ*,10.1.1.0,30,uplink,,,\n"));
    const Result<ImportedTable> again = readTable(text);
    QVERIFY(again.ok());
    QCOMPARE(again->format, TableFormat::PhpIpam);
    QCOMPARE(qs(toString(again->blocks[1].prefix)), QStringLiteral("10.1.0.0/24"));
    QCOMPARE(again->blocks[1].fields.vlan, std::uint16_t{120});
    QCOMPARE(again->blocks[0].fields.status, BlockStatus::Container);
}

// The plan's own CSV reads back as the same plan (settings aside, which the file keeps), by the
// plan's reader and as a table.
void TestPlanExchange::planCsvRoundTrip()
{
    Plan plan = campus();
    apply(plan, split(plan, prefixOf("10.20.2.0/23"), 25).value());
    BlockFields fields = *plan.find(prefixOf("10.20.0.0/24"));
    fields.description = "first floor, \"north\"\nand the annexe";
    fields.colour = "#20a0ff";
    apply(plan, setFields(plan, prefixOf("10.20.0.0/24"), fields).value());
    const std::string text = exported(plan, ExportFormat::Csv);
    QVERIFY(text.starts_with("prefix,kind,name,description,vlan,color,status\n10.20.0.0/16,container,Campus,,,,"
                             "container\n"));
    const Result<Plan> again = importPlanCsv(text, plan.settings());
    QVERIFY2(again.ok(), again.ok() ? "" : again.error().message().c_str());
    QVERIFY(*again == plan);
    const Result<ImportedTable> table = readTable(text);
    QVERIFY(table.ok());
    QCOMPARE(table->format, TableFormat::PlanCsv);
    QCOMPARE(table->blocks.size(), plan.size());
    QCOMPARE(table->blocks[1].line, std::size_t{3});
    QCOMPARE(table->blocks[2].line, std::size_t{5}); // the description before it spans two lines
}

void TestPlanExchange::json()
{
    const std::string text = exported(smallPlan(), ExportFormat::Json);
    QCOMPARE(qs(text),
             QStringLiteral(
                 "{\"format\":\"veradine-plan-export\",\"version\":1,\"name\":\"Office *HQ*\",\"description\":\"\","
                 "\"hostRule\":\"standard\",\"hostRuleName\":\"%1\",\"blocks\":[\n"
                 "{\"prefix\":\"10.1.0.0/23\",\"depth\":0,\"name\":\"Office\",\"description\":\"\",\"vlan\":null,"
                 "\"status\":\"container\",\"color\":\"blue\",\"tags\":[],\"hosts\":\"510\",\"firstHost\":\"10.1.0.1\","
                 "\"lastHost\":\"10.1.1.254\"},\n"
                 "{\"prefix\":\"10.1.0.0/24\",\"parent\":\"10.1.0.0/23\",\"depth\":1,\"name\":\"R&D <lab>\","
                 "\"description\":\"desks | 2nd floor; \\\"quiet\\\"\",\"vlan\":120,\"status\":\"active\","
                 "\"color\":\"\",\"tags\":[\"Wired Access\",\"floor-2\"],\"hosts\":\"254\",\"firstHost\":\"10.1.0.1\","
                 "\"lastHost\":\"10.1.0.254\"},\n"
                 "{\"prefix\":\"10.1.1.0/30\",\"parent\":\"10.1.0.0/23\",\"depth\":1,\"name\":\"uplink\","
                 "\"description\":\"\",\"vlan\":null,\"status\":\"reserved\",\"color\":\"\",\"tags\":[],"
                 "\"hosts\":\"2\",\"firstHost\":\"10.1.1.1\",\"lastHost\":\"10.1.1.2\"}\n"
                 "]}\n")
                 .arg(qs(planRuleName(PlanRule::Standard))));

    // Under AWS a /30 holds no hosts (5 addresses are the cloud's): the figures follow the rule.
    Plan aws = planOf("prefix\n10.1.1.0/30\n10.2.0.0/24\n", "", PlanRule::Aws);
    const QString awsText = qs(exported(aws, ExportFormat::Json));
    QVERIFY(awsText.contains("\"hostRule\":\"aws\""));
    QVERIFY(awsText.contains("\"prefix\":\"10.1.1.0/30\",\"depth\":0,\"name\":\"\",\"description\":\"\",\"vlan\":null,"
                             "\"status\":\"active\",\"color\":\"\",\"tags\":[],\"hosts\":\"0\"}"));
    QVERIFY(awsText.contains("\"hosts\":\"251\",\"firstHost\":\"10.2.0.4\",\"lastHost\":\"10.2.0.254\""));
    QVERIFY(qs(exported(Plan(), ExportFormat::Json)).endsWith("\"blocks\":[]}\n"));
}

void TestPlanExchange::markdown()
{
    const std::string nbsp = "\xC2\xA0\xC2\xA0";
    QCOMPARE(qs(exported(smallPlan(), ExportFormat::Markdown)),
             qs("# Office \\*HQ\\*\n"
                "\n"
                "Usable hosts follow the host rule "
                + std::string(planRuleName(PlanRule::Standard))
                + ".\n"
                  "\n"
                  "| Prefix | Name | Description | VLAN | Status | Colour | Tags | Usable hosts |\n"
                  "| --- | --- | --- | ---: | --- | --- | --- | ---: |\n"
                  "| 10.1.0.0/23 | Office |  |  | container | blue |  | 510 |\n"
                  "| "
                + nbsp
                + "10.1.0.0/24 | R\\&D \\<lab\\> | desks \\| 2nd floor; \"quiet\" | 120 | active |  | "
                  "Wired Access, floor-2 | 254 |\n"
                  "| "
                + nbsp + "10.1.1.0/30 | uplink |  |  | reserved |  |  | 2 |\n"));
}

void TestPlanExchange::html()
{
    QCOMPARE(qs(exported(smallPlan(), ExportFormat::Html)),
             qs("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                "<title>Office *HQ*</title>\n<style>\n"
                "table { border-collapse: collapse; }\n"
                "th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }\n"
                "td.number { text-align: right; }\n"
                "</style>\n</head>\n<body>\n<h1>Office *HQ*</h1>\n"
                "<p>Usable hosts follow the host rule "
                + std::string(planRuleName(PlanRule::Standard))
                + ".</p>\n"
                  "<table>\n<thead>\n<tr><th>Prefix</th><th>Name</th><th>Description</th><th>VLAN</th><th>Status</th>"
                  "<th>Colour</th><th>Tags</th><th>Usable hosts</th></tr>\n</thead>\n<tbody>\n"
                  "<tr><td>10.1.0.0/23</td><td>Office</td><td></td><td class=\"number\"></td><td>container</td>"
                  "<td>blue</td><td></td><td class=\"number\">510</td></tr>\n"
                  "<tr><td style=\"padding-left: 1.5em\">10.1.0.0/24</td><td>R&amp;D &lt;lab&gt;</td>"
                  "<td>desks | 2nd floor; &quot;quiet&quot;</td><td class=\"number\">120</td><td>active</td><td></td>"
                  "<td>Wired Access, floor-2</td><td class=\"number\">254</td></tr>\n"
                  "<tr><td style=\"padding-left: 1.5em\">10.1.1.0/30</td><td>uplink</td><td></td>"
                  "<td class=\"number\"></td><td>reserved</td><td></td><td></td><td class=\"number\">2</td></tr>\n"
                  "</tbody>\n</table>\n</body>\n</html>\n"));
}

// Progress saying no stops the export, and what was still buffered never reaches the sink.
void TestPlanExchange::exportCancelled()
{
    Plan plan = planOf("prefix\n10.0.0.0/8\n", "Big");
    apply(plan, split(plan, prefixOf("10.0.0.0/8"), 20).value()); // 4,096 blocks and the /8
    for (const ExportFormat format : {ExportFormat::NetBox, ExportFormat::Json, ExportFormat::Html}) {
        std::string text;
        std::uint64_t calls = 0;
        {
            OutputBuffer out(OutputBuffer::appendTo(text));
            writePlanExport(plan, format, out, [&](std::uint64_t, std::uint64_t) {
                ++calls;
                return false;
            });
        }
        QCOMPARE(calls, std::uint64_t{1});
        QVERIFY(!qs(text).contains("10.255.240.0/20"));
        QVERIFY(!qs(text).contains("</html>") && !qs(text).contains("]}"));
    }
    // And a sink that takes no more stops it too.
    int handed = 0;
    OutputBuffer closed(
        [&](std::string_view) {
            ++handed;
            return false;
        },
        256);
    writePlanExport(plan, ExportFormat::Markdown, closed);
    QVERIFY(closed.closed());
    QCOMPARE(handed, 1);
}

// Reading and checking a long table report progress, and stop when it says no.
void TestPlanExchange::readAndCheckCancelled()
{
    std::string list;
    for (int i = 0; i < 10000; ++i)
        list += "10." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ".0/24\n";
    std::uint64_t lastDone = 0, lastTotal = 0;
    const Result<ImportedTable> table = readTable(list, TableFormat::Auto,
                                                  [&](std::uint64_t done, std::uint64_t total) {
                                                      lastDone = done;
                                                      lastTotal = total;
                                                      return true;
                                                  });
    QVERIFY(table.ok());
    QCOMPARE(table->blocks.size(), std::size_t{10000});
    QVERIFY(lastDone > 0 && lastDone <= lastTotal);
    const auto no = [](std::uint64_t, std::uint64_t) { return false; };
    QCOMPARE(readTable(list, TableFormat::Auto, no).error().code, ErrorCode::Cancelled);
    QCOMPARE(readTable("prefix\n" + list, TableFormat::NetBox, no).error().code, ErrorCode::Cancelled);
    QCOMPARE(checkTable(campus(), *table, no).error().code, ErrorCode::Cancelled);
}

QTEST_GUILESS_MAIN(TestPlanExchange)
#include "test_plan_exchange.moc"
