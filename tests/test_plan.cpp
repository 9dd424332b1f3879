// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Address plans: the tree of blocks, its operations against trees worked by hand, undo and redo,
// the host rules of the clouds (from the providers' documented examples), the .veradine file
// (round trips of seeded random plans, the layout, damaged files with their messages and
// positions) and the import of the reference plans.

#include "core_text.h"
#include "host_rules.h"
#include "plan.h"
#include "plan_file.h"
#include "plan_import.h"
#include "plan_operations.h"
#include "plan_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <random>

using namespace veradine;

namespace {

using plan_test::addressOf;
using plan_test::prefixOf;
using plan_test::Random;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

QStringList texts(const std::vector<Prefix> &prefixes)
{
    QStringList list;
    for (const Prefix &prefix : prefixes)
        list << qs(toString(prefix));
    return list;
}

QStringList texts(const std::vector<Block> &blocks)
{
    QStringList list;
    for (const Block &block : blocks)
        list << qs(toString(block.prefix));
    return list;
}

// Applies the change an operation made, or says why there was none; the inverse goes to undo.
bool applied(Plan &plan, const Result<Change> &change, Change *undo = nullptr)
{
    if (!change) {
        qWarning("the operation failed: %s", change.error().message().c_str());
        return false;
    }
    Result<Change> inverse = apply(plan, *change);
    if (!inverse) {
        qWarning("the change does not apply: %s", inverse.error().message().c_str());
        return false;
    }
    if (undo != nullptr)
        *undo = std::move(*inverse);
    return true;
}

BlockFields named(const char *name, const char *description = "", std::uint16_t vlan = NoVlan)
{
    BlockFields fields;
    fields.name = name;
    fields.description = description;
    fields.vlan = vlan;
    return fields;
}

// A campus worked by hand: 10.20.0.0/16 with two buildings, the first with two /24s, and an IPv6
// root beside it.
Plan campus()
{
    Plan plan;
    const struct
    {
        const char *prefix;
        const char *name;
    } rows[] = {{"10.20.0.0/16", "Campus"},     {"10.20.0.0/20", "Library"},  {"10.20.0.0/24", "libr-staff"},
                {"10.20.1.0/24", "libr-guest"}, {"10.20.16.0/20", "Science"}, {"2001:db8::/32", "Provider"}};
    for (const auto &row : rows) {
        if (!applied(plan, addBlock(plan, prefixOf(row.prefix), named(row.name))))
            qFatal("the campus does not build");
    }
    return plan;
}

// ---- Seeded random plans, made by the operations themselves ----

std::string randomText(Random &random)
{
    // Every kind of text a field may hold: non-ASCII letters, a character beyond the BMP, JSON's
    // escapes and control characters (written as escapes, so the list reads the same to every tool).
    static const std::vector<std::string> pieces{
        "lab",        "Z\u00fcrich", "\u6771\u4eac", "quote\"", "back\\slash", "tab\there", "line\nbreak", "\x01",
        "\U0001F600", "a/b",         " spaced ",     "100%",    "{\"x\"}",     "\u00e9",    "\x7f"};
    std::string text;
    const int parts = random.below(4);
    for (int i = 0; i < parts; ++i)
        text += random.pick(pieces);
    return text;
}

BlockFields randomFields(Random &random)
{
    static const std::vector<std::string> colours{"", "red", "teal", "grey", "#1a2B3c"};
    BlockFields fields;
    fields.name = random.chance(70) ? randomText(random) : "";
    fields.description = random.chance(40) ? randomText(random) : "";
    fields.colour = random.pick(colours);
    fields.vlan = random.chance(30) ? static_cast<std::uint16_t>(1 + random.below(MaxVlan)) : NoVlan;
    fields.status = static_cast<BlockStatus>(random.below(4));
    const int tags = random.chance(20) ? 1 + random.below(3) : 0;
    for (int i = 0; i < tags; ++i)
        fields.tags.push_back("tag-" + std::to_string(i) + (random.chance(50) ? "Zürich" : "東京 \"x\""));
    return fields;
}

Prefix randomBlock(Random &random, const Plan &plan)
{
    auto it = plan.blocks().begin();
    std::advance(it, random.below(static_cast<int>(plan.size())));
    return it->first;
}

// One random operation on the plan, applied; its inverse goes to undo. False when the operation
// chosen did not fit the block chosen (nothing changed then).
bool randomStep(Random &random, Plan &plan, Change &undo)
{
    if (plan.empty()) {
        undo = *apply(plan, *addBlock(plan, prefixOf("10.0.0.0/8"), randomFields(random)));
        return true;
    }
    const Prefix block = randomBlock(random, plan);
    const int room = block.bits() - block.length();
    Result<Change> change = Error(ErrorCode::EmptyText, 0);
    switch (random.below(10)) {
    case 0:
    case 1:
        if (room >= 1)
            change = split(plan, block, block.length() + 1 + random.below(std::min(room, 3)), SplitStep::AnyBit);
        break;
    case 2:
        if (room > 16) // beyond MaxSplitBlocks: the block is marked
            change = split(plan, block, block.length() + 13 + random.below(4), SplitStep::AnyBit);
        break;
    case 3:
    case 4:
        if (room >= 1)
            change = allocate(plan, block, block.length() + 1 + random.below(std::min(room, 8)), randomFields(random));
        break;
    case 5:
        change = setFields(plan, block, randomFields(random));
        break;
    case 6:
        change = join(plan, block, true);
        break;
    case 7: {
        const std::vector<Prefix> free = plan.freeSpace(block);
        if (!free.empty()) {
            const Prefix gap = random.pick(free);
            const Uint128 size = lowBits(gap.hostBits());
            const Uint128 first = gap.address().value()
                + (size == 0 ? 0 : static_cast<Uint128>(random.below(7)) % size);
            change = reserveRange(plan, Address::fromBits(gap.family(), first), lastOf(gap), randomText(random));
        }
        break;
    }
    case 8:
        change = random.chance(30)
            ? removeBlock(plan, block, true)
            : addBlock(plan, blockOf(Prefix(block.address(), block.length() - 1)), randomFields(random));
        break;
    default: {
        PlanSettings settings = plan.settings();
        settings.hostRule = static_cast<PlanRule>(random.below(6));
        settings.name = randomText(random);
        change = setSettings(plan, settings);
        break;
    }
    }
    if (!change || change->empty())
        return false;
    Result<Change> inverse = apply(plan, *change);
    if (!inverse)
        qFatal("an operation's change does not apply: %s", inverse.error().message().c_str());
    undo = std::move(*inverse);
    return true;
}

Plan randomPlan(std::uint64_t seed, std::size_t blocks)
{
    Random random(seed);
    Plan plan;
    const Prefix roots[] = {prefixOf("10.0.0.0/8"), prefixOf("192.168.0.0/16"), prefixOf("2001:db8::/32"),
                            prefixOf("fd00:1234::/48")};
    for (const Prefix &root : roots) {
        if (random.chance(70) || plan.empty())
            applied(plan, addBlock(plan, root, randomFields(random)));
    }
    Change undo;
    for (int attempts = 0; plan.size() < blocks && attempts < 20 * static_cast<int>(blocks); ++attempts)
        randomStep(random, plan, undo);
    return plan;
}

QByteArray bytes(const std::string &text)
{
    return QByteArray::fromStdString(text);
}

// The file every damaged case starts from.
const char *const SoundFile = R"({"format": "veradine-plan", "version": 1,
"settings": {"hostRule": "standard"},
"blocks": [
{"prefix": "10.0.0.0/16", "name": "Site", "status": "container"},
{"prefix": "10.0.0.0/24", "parent": "10.0.0.0/16", "name": "staff", "status": "active", "vlan": 100},
{"prefix": "10.0.1.0/24", "parent": "10.0.0.0/16", "status": "active"}
]}
)";

} // namespace

class TestPlan : public QObject
{
    Q_OBJECT

private slots:
    void tree();
    void freeSpace_data();
    void freeSpace();
    void splitNibble();
    void splitLengths_data();
    void splitLengths();
    void splitOnlyLeaves();
    void equalSplitHoldsNamedSubnets();
    void joinAsksBeforeDroppingNotes();
    void addAndRemove();
    void nextFree_data();
    void nextFree();
    void hostRules_data();
    void hostRules();
    void ruleLengthForHosts_data();
    void ruleLengthForHosts();
    void vlsmUnderRules_data();
    void vlsmUnderRules();
    void vlsmErrors_data();
    void vlsmErrors();
    void reserveAcrossBlocks();
    void reserveRefused_data();
    void reserveRefused();
    void changeThatDoesNotFit();
    void undoRedo_data();
    void undoRedo();
    void fileLayout();
    void fileRoundTrip_data();
    void fileRoundTrip();
    void damagedFiles_data();
    void damagedFiles();
    void fileOnDisk();
    void progressAndCancel();
    void referencePlans_data();
    void referencePlans();
    void csvLayouts();
    void csvFaults_data();
    void csvFaults();
};

void TestPlan::tree()
{
    const Plan plan = campus();
    QCOMPARE(plan.size(), std::size_t{6});
    QCOMPARE(texts(plan.roots()), QStringList({"10.20.0.0/16", "2001:db8::/32"}));
    QCOMPARE(texts(plan.children(prefixOf("10.20.0.0/16"))), QStringList({"10.20.0.0/20", "10.20.16.0/20"}));
    QCOMPARE(texts(plan.children(prefixOf("10.20.0.0/20"))), QStringList({"10.20.0.0/24", "10.20.1.0/24"}));
    QVERIFY(plan.children(prefixOf("10.20.16.0/20")).empty());
    QCOMPARE(texts(plan.children(Prefix())), texts(plan.roots()));

    // The parent of a block, and of any prefix: the longest block holding it.
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("10.20.1.0/24")))), "10.20.0.0/20");
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("10.20.0.0/20")))), "10.20.0.0/16");
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("10.20.5.0/24")))), "10.20.0.0/20");
    // Just after a sibling's blocks: the block before it in address order (10.20.16.0/20) does not hold it.
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("10.20.32.0/24")))), "10.20.0.0/16");
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("10.20.1.128/25")))), "10.20.1.0/24");
    QVERIFY(!plan.parentOf(prefixOf("10.20.0.0/16")));
    QVERIFY(!plan.parentOf(prefixOf("10.21.0.0/24")));
    QVERIFY(!plan.parentOf(prefixOf("2001:db9::/48")));
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("2001:db8:ffff::/48")))), "2001:db8::/32");
    QCOMPARE(qs(toString(*plan.deepestHolding(prefixOf("10.20.1.0/24")))), "10.20.1.0/24");

    QVERIFY(plan.hasChildren(prefixOf("10.20.0.0/20")));
    QVERIFY(!plan.hasChildren(prefixOf("10.20.1.0/24")));
    QCOMPARE(plan.descendantCount(prefixOf("10.20.0.0/16")), std::size_t{4});
    QCOMPARE(texts(plan.descendants(prefixOf("10.20.0.0/20"))), QStringList({"10.20.0.0/24", "10.20.1.0/24"}));
    QCOMPARE(qs(toString(*plan.firstBlockWithin(prefixOf("10.20.0.0/19")))), "10.20.0.0/20");
    QVERIFY(!plan.firstBlockWithin(prefixOf("10.20.32.0/19")));
}

void TestPlan::freeSpace_data()
{
    // Worked by hand (and the same as Python's ipaddress: address_exclude over the children).
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("free");
    QTest::newRow("building") << "10.20.0.0/20" << QStringList({"10.20.2.0/23", "10.20.4.0/22", "10.20.8.0/21"});
    QTest::newRow("root") << "10.20.0.0/16" << QStringList({"10.20.32.0/19", "10.20.64.0/18", "10.20.128.0/17"});
    QTest::newRow("leaf") << "10.20.16.0/20" << QStringList({"10.20.16.0/20"});
    QTest::newRow("a leaf is all free") << "10.20.1.0/24" << QStringList({"10.20.1.0/24"});
    QTest::newRow("IPv6 root") << "2001:db8::/32" << QStringList({"2001:db8::/32"});
}

void TestPlan::freeSpace()
{
    QFETCH(QString, block);
    QFETCH(QStringList, free);
    const Plan plan = campus();
    QCOMPARE(texts(plan.freeSpace(prefixOf(block.toUtf8().constData()))), free);
}

void TestPlan::splitNibble()
{
    // 2001:db8::/32 on the next nibble: sixteen /36s, the third hex digit of the second group
    // counting up, each a fresh child (the parent's colour, no name).
    Plan plan = campus();
    const Prefix root = prefixOf("2001:db8::/32");
    QCOMPARE(defaultSplitLength(root), 36);
    const Plan before = plan;
    Change undo;
    QVERIFY(applied(plan, split(plan, root, defaultSplitLength(root)), &undo));
    const QStringList children = texts(plan.children(root));
    QCOMPARE(children.size(), 16);
    QCOMPARE(children.mid(0, 3), QStringList({"2001:db8::/36", "2001:db8:1000::/36", "2001:db8:2000::/36"}));
    QCOMPARE(children.last(), "2001:db8:f000::/36");
    QCOMPARE(plan.find(prefixOf("2001:db8:a000::/36"))->name, std::string());
    QCOMPARE(plan.find(root)->name, std::string("Provider"));
    QVERIFY(applied(plan, undo));
    QVERIFY(plan == before);

    // From a length between nibbles to the next boundary: a /33 into /36s, eight of them.
    QCOMPARE(defaultSplitLength(prefixOf("2001:db8::/33")), 36);
    QCOMPARE(defaultSplitLength(prefixOf("10.20.0.0/20")), 21);
}

void TestPlan::splitLengths_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("anyBit");
    QTest::addColumn<int>("blocks"); // the blocks the split adds; 0 when the block is marked instead
    QTest::addColumn<QString>("error");
    QTest::newRow("IPv4 halves") << "10.20.16.0/20" << 21 << false << 2 << "";
    QTest::newRow("IPv4 into /26") << "10.20.16.0/20" << 26 << false << 64 << "";
    QTest::newRow("IPv4 to the threshold") << "10.20.16.0/20" << 32 << false << 4096 << "";
    QTest::newRow("IPv6 /32 into /36") << "2001:db8::/32" << 36 << false << 16 << "";
    QTest::newRow("IPv6 off the nibble") << "2001:db8::/32" << 33 << false << 0
                                         << "/33 is not on a nibble boundary (a multiple of 4): ask for any bit to "
                                            "split there";
    QTest::newRow("IPv6 any bit") << "2001:db8::/32" << 33 << true << 2 << "";
    QTest::newRow("IPv6 /32 into /48") << "2001:db8::/32" << 48 << false << 0 << "";
    QTest::newRow("IPv4 past the threshold") << "172.16.0.0/12" << 30 << false << 0 << "";
    QTest::newRow("no longer") << "10.20.16.0/20" << 20 << false << 0
                               << "10.20.16.0/20 cannot be split into /20 subnets: they must be at least /21";
    QTest::newRow("past the family") << "10.20.16.0/20" << 33 << false << 0 << "prefix length 33 is more than 32";
    QTest::newRow("not a block") << "10.20.32.0/20" << 24 << false << 0 << "10.20.32.0/20 is not a block of the plan";
}

void TestPlan::splitLengths()
{
    QFETCH(QString, block);
    QFETCH(int, length);
    QFETCH(bool, anyBit);
    QFETCH(int, blocks);
    QFETCH(QString, error);
    Plan plan;
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.0.0/16"), {})));
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.16.0/20"), named("Science"))));
    QVERIFY(applied(plan, addBlock(plan, prefixOf("172.16.0.0/12"), {})));
    QVERIFY(applied(plan, addBlock(plan, prefixOf("2001:db8::/32"), {})));
    const Prefix prefix = prefixOf(block.toUtf8().constData());
    const Result<Change> change = split(plan, prefix, length, anyBit ? SplitStep::AnyBit : SplitStep::Nibble);
    if (!error.isEmpty()) {
        QVERIFY(!change);
        QCOMPARE(qs(change.error().message()), error);
        return;
    }
    QVERIFY(change);
    QCOMPARE(change->added.size(), std::size_t(blocks));
    QVERIFY(change->removed.empty());
    if (blocks == 0) {
        // Marked: one field change, shown as the equal split.
        QCOMPARE(change->edits.size(), std::size_t{1});
        QCOMPARE(int(change->edits.front().after.splitLength), length);
    } else {
        QVERIFY(change->added.front().prefix == Prefix(prefix.address(), length));
        QVERIFY(change->added.back().prefix == blockOf(Prefix(lastOf(prefix), length)));
        QVERIFY(applied(plan, *change));
        QCOMPARE(plan.children(prefix).size(), std::size_t(blocks));
    }
}

void TestPlan::splitOnlyLeaves()
{
    Plan plan = campus();
    const Result<Change> again = split(plan, prefixOf("10.20.0.0/20"), 21);
    QVERIFY(!again);
    QCOMPARE(qs(again.error().message()), "10.20.0.0/20 (Library) is split already: join it first");
    QVERIFY(applied(plan, split(plan, prefixOf("10.20.16.0/20"), 32)));
    QVERIFY(!split(plan, prefixOf("10.20.16.0/20"), 24));
}

void TestPlan::equalSplitHoldsNamedSubnets()
{
    // 10.0.0.0/8 into /30s, 4,194,304 of them: one block, marked; a subnet given a name becomes a
    // block of the split's length, and one inside a subnet brings that subnet with it.
    Plan plan;
    const Prefix big = prefixOf("10.0.0.0/8");
    QVERIFY(applied(plan, addBlock(plan, big, named("Lab"))));
    QVERIFY(applied(plan, split(plan, big, 30)));
    QCOMPARE(plan.size(), std::size_t{1});
    QCOMPARE(int(plan.find(big)->splitLength), 30);
    QCOMPARE(texts(plan.freeSpace(big)), QStringList({"10.0.0.0/8"}));

    QVERIFY(applied(plan, allocate(plan, big, 30, named("link-1"))));
    QCOMPARE(texts(plan.children(big)), QStringList({"10.0.0.0/30"}));
    QCOMPARE(qs(toString(*veradine::nextFree(plan, big, 30))), "10.0.0.4/30");
    const Result<Prefix> tooLarge = veradine::nextFree(plan, big, 29);
    QVERIFY(!tooLarge);
    QCOMPARE(qs(tooLarge.error().message()),
             "/29 must be one of the /30 subnets of 10.0.0.0/8 (Lab), which is split equally");

    // A /32 inside the split: its /30 becomes a block too (unnamed), in the same undoable step.
    Change undo;
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.0.0.9/32"), named("router")), &undo));
    QCOMPARE(texts(plan.descendants(big)), QStringList({"10.0.0.0/30", "10.0.0.8/30", "10.0.0.9/32"}));
    QCOMPARE(plan.find(prefixOf("10.0.0.8/30"))->name, std::string());
    QCOMPARE(texts(plan.freeSpace(big)).first(), "10.0.0.4/30");
    QVERIFY(applied(plan, undo));
    QCOMPARE(texts(plan.descendants(big)), QStringList({"10.0.0.0/30"}));

    const Result<Change> across = addBlock(plan, prefixOf("10.0.0.0/29"), {});
    QVERIFY(!across);
    QCOMPARE(across.error().code, ErrorCode::NotInEqualSplit);

    // Joining takes the named subnet out again (with the caller's word) and clears the mark.
    QVERIFY(!join(plan, big));
    QVERIFY(applied(plan, join(plan, big, true)));
    QCOMPARE(plan.size(), std::size_t{1});
    QCOMPARE(int(plan.find(big)->splitLength), 0);
}

void TestPlan::joinAsksBeforeDroppingNotes()
{
    // 10.0.0.0/24 "office" (VLAN 10, teal) in four /26s; the second gets a name and a note.
    Plan plan;
    const Prefix office = prefixOf("10.0.0.0/24");
    BlockFields fields = named("office", "Ground floor", 10);
    fields.colour = "teal";
    QVERIFY(applied(plan, addBlock(plan, office, fields)));
    QVERIFY(applied(plan, splitInto(plan, office, 2)));
    QCOMPARE(texts(plan.children(office)),
             QStringList({"10.0.0.0/26", "10.0.0.64/26", "10.0.0.128/26", "10.0.0.192/26"}));
    // The children carry the parent's colour and nothing a person wrote: a join drops nothing.
    QCOMPARE(plan.find(prefixOf("10.0.0.128/26"))->colour, std::string("teal"));
    QVERIFY(fieldsLostByJoin(plan, office).empty());
    QVERIFY(applied(plan, setFields(plan, prefixOf("10.0.0.64/26"), named("printers", "keep for the print server"))));
    const Plan before = plan;

    QCOMPARE(texts(fieldsLostByJoin(plan, office)), QStringList({"10.0.0.64/26"}));
    const Result<Change> refused = join(plan, office);
    QVERIFY(!refused);
    QCOMPARE(refused.error().code, ErrorCode::DropsFields);
    QCOMPARE(qs(refused.error().message()),
             "names or notes would be lost (1 in all, 10.0.0.64/26 (printers) first): confirm to go on");
    QVERIFY(plan == before);

    Change undo;
    QVERIFY(applied(plan, join(plan, office, true), &undo));
    QCOMPARE(plan.size(), std::size_t{1});
    QVERIFY(*plan.find(office) == fields); // the parent keeps its own fields
    QVERIFY(applied(plan, undo));
    QVERIFY(plan == before);
    QCOMPARE(plan.find(prefixOf("10.0.0.64/26"))->description, std::string("keep for the print server"));

    const Result<Change> nothing = join(plan, prefixOf("10.0.0.0/26"));
    QVERIFY(!nothing);
    QCOMPARE(qs(nothing.error().message()), "10.0.0.0/26 holds no blocks to join");
}

void TestPlan::addAndRemove()
{
    Plan plan = campus();
    // A level between a block and its children: they become its children.
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.0.0/23"), named("floor 0"))));
    QCOMPARE(texts(plan.children(prefixOf("10.20.0.0/20"))), QStringList({"10.20.0.0/23"}));
    QCOMPARE(texts(plan.children(prefixOf("10.20.0.0/23"))), QStringList({"10.20.0.0/24", "10.20.1.0/24"}));
    // A new root.
    QVERIFY(applied(plan, addBlock(plan, prefixOf("172.16.0.0/12"), {})));
    QCOMPARE(texts(plan.roots()), QStringList({"10.20.0.0/16", "172.16.0.0/12", "2001:db8::/32"}));

    QCOMPARE(qs(addBlock(plan, prefixOf("10.20.0.0/24"), {}).error().message()),
             "10.20.0.0/24 (libr-staff) is a block of the plan already");
    QCOMPARE(qs(addBlock(plan, prefixOf("10.20.0.1/24"), {}).error().message()),
             "10.20.0.1/24 has host bits set: the block is 10.20.0.0/24");
    BlockFields bad;
    bad.vlan = 4095;
    QCOMPARE(qs(addBlock(plan, prefixOf("10.20.2.0/24"), bad).error().message()), "VLAN 4095 is not from 1 to 4094");
    bad.vlan = 5;
    bad.colour = "mauve";
    QCOMPARE(addBlock(plan, prefixOf("10.20.2.0/24"), bad).error().code, ErrorCode::BadColour);
    bad.colour.clear();
    bad.tags = {"a", "a"};
    QCOMPARE(addBlock(plan, prefixOf("10.20.2.0/24"), bad).error().code, ErrorCode::BadTag);

    // Removing a block takes what it holds too, and asks first when names would go.
    const Result<Change> refused = removeBlock(plan, prefixOf("10.20.0.0/20"));
    QCOMPARE(refused.error().code, ErrorCode::DropsFields);
    QVERIFY(applied(plan, removeBlock(plan, prefixOf("10.20.0.0/20"), true)));
    QCOMPARE(texts(plan.children(prefixOf("10.20.0.0/16"))), QStringList({"10.20.16.0/20"}));

    // Fields: the same fields are no change; new ones are one edit.
    QVERIFY(setFields(plan, prefixOf("10.20.16.0/20"), named("Science"))->empty());
    const Result<Change> renamed = setFields(plan, prefixOf("10.20.16.0/20"), named("Physics"));
    QCOMPARE(renamed->edits.size(), std::size_t{1});
    QCOMPARE(renamed->edits.front().before.name, std::string("Science"));
}

void TestPlan::nextFree_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected"); // the prefix, or the error's message
    QTest::newRow("after two /24s") << "10.20.0.0/20" << 24 << "10.20.2.0/24";
    QTest::newRow("a /22 skips the /23 gap") << "10.20.0.0/20" << 22 << "10.20.4.0/22";
    QTest::newRow("a /21") << "10.20.0.0/20" << 21 << "10.20.8.0/21";
    QTest::newRow("the block's own length")
        << "10.20.0.0/20" << 20 << "10.20.0.0/20 cannot be split into /20 subnets: they must be at least /21";
    QTest::newRow("after the buildings") << "10.20.0.0/16" << 20 << "10.20.32.0/20";
    QTest::newRow("a /17") << "10.20.0.0/16" << 17 << "10.20.128.0/17";
    QTest::newRow("inside a leaf") << "10.20.1.0/24" << 26 << "10.20.1.0/26";
    QTest::newRow("IPv6 /48") << "2001:db8::/32" << 48 << "2001:db8::/48";
    QTest::newRow("not a block") << "10.21.0.0/16" << 24 << "10.21.0.0/16 is not a block of the plan";
}

void TestPlan::nextFree()
{
    QFETCH(QString, block);
    QFETCH(int, length);
    QFETCH(QString, expected);
    const Plan plan = campus();
    const Result<Prefix> found = veradine::nextFree(plan, prefixOf(block.toUtf8().constData()), length);
    QCOMPARE(found ? qs(toString(*found)) : qs(found.error().message()), expected);

    // Allocating the /20s of the root one after another until none is left.
    Plan full = campus();
    for (int i = 0; i < 14; ++i)
        QVERIFY(applied(full, allocate(full, prefixOf("10.20.0.0/16"), 20, {})));
    QCOMPARE(qs(allocate(full, prefixOf("10.20.0.0/16"), 20, {}).error().message()),
             "10.20.0.0/16 (Campus) has no free /20 left");
}

void TestPlan::hostRules_data()
{
    // The providers' own examples: AWS and Azure keep .0 to .3 and .255 of a /24 (251 usable),
    // Google Cloud .0, .1, .254 and .255 (252), Oracle Cloud .0, .1 and .255 (253).
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("fits");
    QTest::newRow("standard /24") << "10.0.0.0/24"
                                  << "standard"
                                  << "254"
                                  << "10.0.0.1"
                                  << "10.0.0.254" << true;
    QTest::newRow("standard /31") << "10.0.0.0/31"
                                  << "standard"
                                  << "2"
                                  << "10.0.0.0"
                                  << "10.0.0.1" << true;
    QTest::newRow("classic /31") << "10.0.0.0/31"
                                 << "classic"
                                 << "0"
                                 << "10.0.0.0"
                                 << "10.0.0.1" << true;
    QTest::newRow("classic /30") << "10.0.0.0/30"
                                 << "classic"
                                 << "2"
                                 << "10.0.0.1"
                                 << "10.0.0.2" << true;
    QTest::newRow("AWS /24") << "10.0.0.0/24"
                             << "aws"
                             << "251"
                             << "10.0.0.4"
                             << "10.0.0.254" << true;
    QTest::newRow("AWS /28") << "10.0.0.0/28"
                             << "aws"
                             << "11"
                             << "10.0.0.4"
                             << "10.0.0.14" << true;
    QTest::newRow("AWS /29 too small") << "10.0.0.0/29"
                                       << "aws"
                                       << "3"
                                       << "10.0.0.4"
                                       << "10.0.0.6" << false;
    QTest::newRow("AWS /16") << "10.0.0.0/16"
                             << "aws"
                             << "65531"
                             << "10.0.0.4"
                             << "10.0.255.254" << true;
    QTest::newRow("AWS /15 too large") << "10.0.0.0/15"
                                       << "aws"
                                       << "131067"
                                       << "10.0.0.4"
                                       << "10.1.255.254" << false;
    QTest::newRow("AWS /30 none") << "10.0.0.0/30"
                                  << "aws"
                                  << "0"
                                  << "10.0.0.0"
                                  << "10.0.0.3" << false;
    QTest::newRow("Azure /24") << "192.168.1.0/24"
                               << "azure"
                               << "251"
                               << "192.168.1.4"
                               << "192.168.1.254" << true;
    QTest::newRow("Azure /29") << "10.0.0.0/29"
                               << "azure"
                               << "3"
                               << "10.0.0.4"
                               << "10.0.0.6" << true;
    QTest::newRow("GCP /24") << "10.0.0.0/24"
                             << "gcp"
                             << "252"
                             << "10.0.0.2"
                             << "10.0.0.253" << true;
    QTest::newRow("GCP /29") << "10.0.0.0/29"
                             << "gcp"
                             << "4"
                             << "10.0.0.2"
                             << "10.0.0.5" << true;
    QTest::newRow("GCP /30 too small") << "10.0.0.0/30"
                                       << "gcp"
                                       << "0"
                                       << "10.0.0.0"
                                       << "10.0.0.3" << false;
    QTest::newRow("OCI /24") << "10.0.0.0/24"
                             << "oci"
                             << "253"
                             << "10.0.0.2"
                             << "10.0.0.254" << true;
    QTest::newRow("OCI /30") << "10.0.0.0/30"
                             << "oci"
                             << "1"
                             << "10.0.0.2"
                             << "10.0.0.2" << true;
    QTest::newRow("AWS IPv6 /64") << "2001:db8::/64"
                                  << "aws"
                                  << "18446744073709551611"
                                  << "2001:db8::4"
                                  << "2001:db8::ffff:ffff:ffff:fffe" << true;
    QTest::newRow("AWS IPv6 /56") << "2001:db8::/56"
                                  << "aws"
                                  << "4722366482869645213691"
                                  << "2001:db8::4"
                                  << "2001:db8:0:ff:ffff:ffff:ffff:fffe" << true;
    QTest::newRow("Azure IPv6 /56") << "2001:db8::/56"
                                    << "azure"
                                    << "4722366482869645213691"
                                    << "2001:db8::4"
                                    << "2001:db8:0:ff:ffff:ffff:ffff:fffe" << false;
    QTest::newRow("GCP IPv6 /64") << "2001:db8::/64"
                                  << "gcp"
                                  << "18446744073709551615"
                                  << "2001:db8::1"
                                  << "2001:db8::ffff:ffff:ffff:ffff" << true;
    QTest::newRow("OCI IPv6 /65") << "2001:db8::/65"
                                  << "oci"
                                  << "9223372036854775807"
                                  << "2001:db8::1"
                                  << "2001:db8::7fff:ffff:ffff:ffff" << false;
}

void TestPlan::hostRules()
{
    QFETCH(QString, prefix);
    QFETCH(QString, rule);
    QFETCH(QString, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, fits);
    const std::optional<PlanRule> planRule = planRuleFromKey(rule.toStdString());
    QVERIFY(planRule);
    QCOMPARE(qs(planRuleKey(*planRule)), rule);
    const HostFacts facts = hostFacts(prefixOf(prefix.toUtf8().constData()), *planRule);
    QCOMPARE(qs(decimalText(facts.count)), count);
    QCOMPARE(qs(toString(facts.first)), first);
    QCOMPARE(qs(toString(facts.last)), last);
    QCOMPARE(fitsRule(prefixOf(prefix.toUtf8().constData()), *planRule), fits);
}

void TestPlan::ruleLengthForHosts_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("v4");
    QTest::addColumn<QString>("hosts");
    QTest::addColumn<int>("length"); // -1: none
    QTest::newRow("standard 2 hosts") << "standard" << true << "2" << 31;
    QTest::newRow("classic 2 hosts") << "classic" << true << "2" << 30;
    QTest::newRow("AWS 1 host: the smallest /28") << "aws" << true << "1" << 28;
    QTest::newRow("AWS 11 hosts") << "aws" << true << "11" << 28;
    QTest::newRow("AWS 12 hosts") << "aws" << true << "12" << 27;
    QTest::newRow("AWS 65531 hosts") << "aws" << true << "65531" << 16;
    QTest::newRow("AWS 65532 hosts") << "aws" << true << "65532" << -1;
    QTest::newRow("Azure 3 hosts") << "azure" << true << "3" << 29;
    QTest::newRow("Azure 4 hosts") << "azure" << true << "4" << 28;
    QTest::newRow("GCP 4 hosts") << "gcp" << true << "4" << 29;
    QTest::newRow("OCI 1 host") << "oci" << true << "1" << 30;
    QTest::newRow("OCI 2 hosts") << "oci" << true << "2" << 29;
    QTest::newRow("AWS IPv6 1 host") << "aws" << false << "1" << 64;
    QTest::newRow("Azure IPv6 too many") << "azure" << false << "18446744073709551612" << -1;
    QTest::newRow("no hosts") << "standard" << true << "0" << -1;
}

void TestPlan::ruleLengthForHosts()
{
    QFETCH(QString, rule);
    QFETCH(bool, v4);
    QFETCH(QString, hosts);
    QFETCH(int, length);
    Uint128 count = 0;
    for (const QChar digit : hosts)
        count = count * 10 + static_cast<Uint128>(digit.digitValue());
    const std::optional<int> found = subnetLengthForHosts(v4 ? Family::V4 : Family::V6, count,
                                                          *planRuleFromKey(rule.toStdString()));
    QCOMPARE(found.value_or(-1), length);
}

void TestPlan::vlsmUnderRules_data()
{
    // 10.0.0.0/24 for A 100, B 50, C 12 and D 1 hosts, the largest placed first. Worked by hand:
    // AWS needs 5 more addresses and at least a /28 (C: 17 -> /27, D -> /28); Azure at least a /29;
    // Google Cloud 4 more (C: 16 -> /28); Oracle Cloud 3 more, at least a /30.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("subnets");
    QTest::newRow("standard") << "standard"
                              << QStringList(
                                     {"A 10.0.0.0/25", "B 10.0.0.128/26", "C 10.0.0.192/28", "D 10.0.0.208/32"});
    QTest::newRow("classic") << "classic"
                             << QStringList({"A 10.0.0.0/25", "B 10.0.0.128/26", "C 10.0.0.192/28", "D 10.0.0.208/30"});
    QTest::newRow("AWS") << "aws"
                         << QStringList({"A 10.0.0.0/25", "B 10.0.0.128/26", "C 10.0.0.192/27", "D 10.0.0.224/28"});
    QTest::newRow("Azure") << "azure"
                           << QStringList({"A 10.0.0.0/25", "B 10.0.0.128/26", "C 10.0.0.192/27", "D 10.0.0.224/29"});
    QTest::newRow("GCP") << "gcp"
                         << QStringList({"A 10.0.0.0/25", "B 10.0.0.128/26", "C 10.0.0.192/28", "D 10.0.0.208/29"});
    QTest::newRow("OCI") << "oci"
                         << QStringList({"A 10.0.0.0/25", "B 10.0.0.128/26", "C 10.0.0.192/28", "D 10.0.0.208/30"});
}

void TestPlan::vlsmUnderRules()
{
    QFETCH(QString, rule);
    QFETCH(QStringList, subnets);
    Plan plan;
    PlanSettings settings;
    settings.hostRule = *planRuleFromKey(rule.toStdString());
    QVERIFY(applied(plan, setSettings(plan, settings)));
    const Prefix space = prefixOf("10.0.0.0/24");
    BlockFields vpc = named("vpc");
    vpc.colour = "blue";
    QVERIFY(applied(plan, addBlock(plan, space, vpc)));
    const std::vector<HostRequest> requests{{"C", 12}, {"A", 100}, {"D", 1}, {"B", 50}};
    const Result<VlsmChange> placed = vlsm(plan, space, requests);
    QVERIFY2(placed, placed ? "" : placed.error().message().c_str());
    QStringList got;
    for (const Placement &subnet : placed->placed.subnets)
        got << qs(subnet.name + ' ' + toString(subnet.subnet));
    got.sort();
    QCOMPARE(got, subnets);
    for (const Placement &subnet : placed->placed.subnets) {
        const HostRequest &asked = *std::find_if(requests.begin(), requests.end(),
                                                 [&](const HostRequest &r) { return r.name == subnet.name; });
        QCOMPARE(qs(decimalText(subnet.hosts)), qs(decimalText(asked.hosts))); // as asked, not as converted
        QVERIFY(hostFacts(subnet.subnet, settings.hostRule).count >= asked.hosts);
    }
    QVERIFY(applied(plan, placed->change));
    QCOMPARE(plan.children(space).size(), std::size_t{4});
    QCOMPARE(plan.find(placed->placed.subnets.front().subnet)->colour, std::string("blue"));
}

void TestPlan::vlsmErrors_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("space");
    QTest::addColumn<int>("firstHosts");
    QTest::addColumn<int>("bigHosts");
    QTest::addColumn<std::size_t>("item");
    QTest::addColumn<QString>("message");
    QTest::newRow("larger than AWS allows")
        << "aws"
        << "10.0.0.0/8" << 10 << 70000 << std::size_t{2}
        << "\"big\" (70,000 hosts) needs a /15, larger than the largest subnet under AWS (5 addresses reserved in "
           "every subnet, /16 to /28) (/16)";
    QTest::newRow("more than the space holds under AWS")
        << "aws"
        << "10.0.0.0/24" << 123 << 300 << std::size_t{2}
        << "\"big\" (300 hosts) does not fit: 10.0.0.0/24 has room for 251 hosts at most";
    // 61 hosts under Google Cloud need a /25, the whole space: the 60 of the first find no room.
    QTest::newRow("no room left under GCP")
        << "gcp"
        << "10.0.0.0/25" << 60 << 61 << std::size_t{1}
        << "\"first\" (60 hosts, a /26) does not fit: only 0 addresses of 10.0.0.0/25 are left after the larger "
           "subnets";
    QTest::newRow("no hosts") << "azure"
                              << "10.0.0.0/24" << 10 << 0 << std::size_t{2} << "\"big\" asks for no hosts";
}

void TestPlan::vlsmErrors()
{
    QFETCH(QString, rule);
    QFETCH(QString, space);
    QFETCH(int, firstHosts);
    QFETCH(int, bigHosts);
    QFETCH(std::size_t, item);
    QFETCH(QString, message);
    Plan plan;
    PlanSettings settings;
    settings.hostRule = *planRuleFromKey(rule.toStdString());
    QVERIFY(applied(plan, setSettings(plan, settings)));
    const Prefix prefix = prefixOf(space.toUtf8().constData());
    QVERIFY(applied(plan, addBlock(plan, prefix, {})));
    const std::vector<HostRequest> requests{{"first", static_cast<Uint128>(firstHosts)},
                                            {"big", static_cast<Uint128>(bigHosts)}};
    const Result<VlsmChange> placed = vlsm(plan, prefix, requests);
    QVERIFY(!placed);
    QCOMPARE(placed.error().item, item);
    QCOMPARE(qs(placed.error().message()), message);
}

void TestPlan::reserveAcrossBlocks()
{
    // The campus's last building, 10.20.80.0/20, holds 10.20.80.0/21; the range 10.20.94.0 to
    // 10.20.97.255 runs from its free end into the root's free space: two /23s, one under each.
    Plan plan = campus();
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.80.0/20"), named("Sports Hall"))));
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.80.0/21"), named("floors"))));
    const Plan before = plan;
    Change undo;
    QVERIFY(applied(plan, reserveRange(plan, addressOf("10.20.94.0"), addressOf("10.20.97.255"), "excluded"), &undo));
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("10.20.94.0/23")))), "10.20.80.0/20");
    QCOMPARE(qs(toString(*plan.parentOf(prefixOf("10.20.96.0/23")))), "10.20.0.0/16");
    for (const char *piece : {"10.20.94.0/23", "10.20.96.0/23"}) {
        const BlockFields *fields = plan.find(prefixOf(piece));
        QVERIFY(fields != nullptr);
        QCOMPARE(fields->status, BlockStatus::Reserved);
        QCOMPARE(fields->description, std::string("excluded"));
    }
    QCOMPARE(plan.size(), before.size() + 2);
    QVERIFY(applied(plan, undo));
    QVERIFY(plan == before);

    // An odd range: 10.20.2.5 to 10.20.2.130 inside the Library, the fewest prefixes.
    QVERIFY(applied(plan, reserveRange(plan, addressOf("10.20.2.5"), addressOf("10.20.2.130"), "DHCP"), &undo));
    QCOMPARE(texts(plan.children(prefixOf("10.20.0.0/20"))),
             QStringList({"10.20.0.0/24", "10.20.1.0/24", "10.20.2.5/32", "10.20.2.6/31", "10.20.2.8/29",
                          "10.20.2.16/28", "10.20.2.32/27", "10.20.2.64/26", "10.20.2.128/31", "10.20.2.130/32"}));
}

void TestPlan::reserveRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("message");
    // Inside a leaf is free (a range kept back in a subnet); a prefix of the range that holds a block is not.
    QTest::newRow("over two blocks") << "10.20.0.0"
                                     << "10.20.2.255"
                                     << "10.20.0.0/23 is not free: it overlaps 10.20.0.0/24 (libr-staff)";
    QTest::newRow("holding a block") << "10.20.16.0"
                                     << "10.20.31.255"
                                     << "10.20.16.0/20 is not free: it overlaps 10.20.16.0/20 (Science)";
    QTest::newRow("outside the roots") << "10.21.0.0"
                                       << "10.21.0.255"
                                       << "10.21.0.0/24 lies in no root of the plan";
    QTest::newRow("reversed") << "10.20.3.0"
                              << "10.20.2.0"
                              << "the first address 10.20.3.0 comes after the last 10.20.2.0";
    QTest::newRow("two families") << "10.20.3.0"
                                  << "2001:db8::1"
                                  << "the first and the last address must be of one family";
}

void TestPlan::reserveRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, message);
    const Plan plan = campus();
    const Result<Change> change = reserveRange(plan, addressOf(first.toUtf8().constData()),
                                               addressOf(last.toUtf8().constData()), "x");
    QVERIFY(!change);
    QCOMPARE(qs(change.error().message()), message);
}

void TestPlan::changeThatDoesNotFit()
{
    // A change made for one state of the plan, applied to another: refused whole.
    Plan plan = campus();
    const Result<Change> rename = setFields(plan, prefixOf("10.20.16.0/20"), named("Physics"));
    const Result<Change> halves = splitInTwo(plan, prefixOf("10.20.16.0/20"));
    QVERIFY(applied(plan, *rename));
    const Plan before = plan;
    QVERIFY(applied(plan, *halves)); // adds blocks only: still fits
    QVERIFY(!apply(plan, *halves)); // they are there now
    const Result<Change> again = apply(plan, *rename);
    QVERIFY(!again);
    QCOMPARE(qs(again.error().message()), "the plan has changed since: 10.20.16.0/20 is not as the change expects");
    Change mixed = *halves;
    mixed.added.push_back({prefixOf("10.20.0.0/24"), {}}); // one block of many does not fit
    Plan other = before;
    QVERIFY(!apply(other, mixed));
    QVERIFY(other == before);
}

void TestPlan::undoRedo_data()
{
    QTest::addColumn<std::uint64_t>("seed");
    for (std::uint64_t seed : {1u, 2u, 3u, 20261216u})
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
}

void TestPlan::undoRedo()
{
    // A random plan, 200 random operations recorded with their inverses, undone one by one back to
    // the start and redone to the end: each step lands on the plan as it was.
    QFETCH(std::uint64_t, seed);
    Plan plan = randomPlan(seed, 60);
    Random random(seed * 7 + 1);
    std::vector<Plan> states{plan};
    std::vector<Change> undos;
    for (int i = 0; undos.size() < 200 && i < 5000; ++i) {
        Change undo;
        if (randomStep(random, plan, undo)) {
            undos.push_back(std::move(undo));
            states.push_back(plan);
        }
    }
    QCOMPARE(undos.size(), std::size_t{200});
    std::vector<Change> redos(undos.size());
    for (std::size_t i = undos.size(); i-- > 0;) {
        Result<Change> redo = apply(plan, undos[i]);
        QVERIFY(redo);
        redos[i] = std::move(*redo);
        QVERIFY2(plan == states[i], qPrintable(QString("undo of step %1").arg(i)));
    }
    for (std::size_t i = 0; i < redos.size(); ++i) {
        QVERIFY(apply(plan, redos[i]));
        QVERIFY2(plan == states[i + 1], qPrintable(QString("redo of step %1").arg(i)));
    }
    // Every state is a sound plan: its file reads back as the same plan (every tenth checked).
    for (std::size_t i = 0; i < states.size(); i += 10) {
        const Plan &state = states[i];
        const Result<Plan> read = readPlanText(writePlanText(state));
        QVERIFY2(read, read ? "" : read.error().message().c_str());
        QVERIFY(*read == state);
    }
}

void TestPlan::fileLayout()
{
    Plan plan;
    PlanSettings settings;
    settings.name = "Campus \"A\"";
    settings.hostRule = PlanRule::Aws;
    QVERIFY(applied(plan, setSettings(plan, settings)));
    BlockFields root = named("Campus", "Main campus, all buildings");
    root.status = BlockStatus::Container;
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.0.0/16"), root)));
    BlockFields staff = named("libr-f0-staff", "Library\tfloor 0", 100);
    staff.colour = "red";
    staff.tags = {"wifi", "Zürich"};
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.0.0/24"), staff)));
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.20.128.0/17"), {})));
    QVERIFY(applied(plan, split(plan, prefixOf("10.20.128.0/17"), 30)));
    QVERIFY(applied(plan, addBlock(plan, prefixOf("2001:db8::/32"), named("v6"))));
    const std::string expected = R"({"format": "veradine-plan", "version": 1,
"settings": {"name": "Campus \"A\"", "hostRule": "aws"},
"blocks": [
{"prefix": "10.20.0.0/16", "name": "Campus", "description": "Main campus, all buildings", "status": "container"},
{"prefix": "10.20.0.0/24", "parent": "10.20.0.0/16", "name": "libr-f0-staff", "description": "Library\tfloor 0", "status": "active", "vlan": 100, "color": "red", "tags": ["wifi", "Zürich"]},
{"prefix": "10.20.128.0/17", "parent": "10.20.0.0/16", "status": "active", "split": 30},
{"prefix": "2001:db8::/32", "name": "v6", "status": "active"}
]}
)";
    QCOMPARE(writePlanText(plan), expected);

    // A field changed on one block changes one line.
    const std::string before = writePlanText(plan);
    QVERIFY(applied(plan, setFields(plan, prefixOf("10.20.0.0/24"), named("renamed"))));
    const QList<QByteArray> a = bytes(before).split('\n');
    const QList<QByteArray> b = bytes(writePlanText(plan)).split('\n');
    QCOMPARE(a.size(), b.size());
    int differing = 0;
    for (int i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    QCOMPARE(differing, 1);

    // An empty plan.
    QCOMPARE(writePlanText(Plan()),
             std::string("{\"format\": \"veradine-plan\", \"version\": 1,\n\"settings\": {\"hostRule\": "
                         "\"standard\"},\n\"blocks\": [\n]}\n"));
    QVERIFY(readPlanText(writePlanText(Plan()))->empty());
}

void TestPlan::fileRoundTrip_data()
{
    QTest::addColumn<std::uint64_t>("seed");
    QTest::addColumn<int>("blocks");
    for (std::uint64_t seed = 1; seed <= 12; ++seed)
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << int(20 + seed * 40);
}

void TestPlan::fileRoundTrip()
{
    // file -> plan -> file, byte for byte; and any JSON layout of the same content reads the same.
    QFETCH(std::uint64_t, seed);
    QFETCH(int, blocks);
    const Plan plan = randomPlan(seed, std::size_t(blocks));
    QVERIFY(plan.size() >= std::size_t(blocks) / 2);
    const std::string text = writePlanText(plan);
    const Result<Plan> read = readPlanText(text);
    QVERIFY2(read,
             read ? ""
                  : qPrintable(QString("line %1, column %2: %3")
                                   .arg(read.error().item)
                                   .arg(read.error().position)
                                   .arg(qs(read.error().message()))));
    QVERIFY(*read == plan);
    QCOMPARE(bytes(writePlanText(*read)), bytes(text));

    // The same JSON with other blanks (as a formatter leaves it) reads as the same plan.
    std::string spaced;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        spaced += ch;
        if (inString && ch == '\\')
            spaced += text[++i];
        else if (ch == '"')
            inString = !inString;
        else if (!inString && (ch == ',' || ch == ':' || ch == '['))
            spaced += "\r\n\t ";
    }
    const Result<Plan> respaced = readPlanText(spaced);
    QVERIFY2(respaced, respaced ? "" : respaced.error().message().c_str());
    QVERIFY(*respaced == plan);
}

void TestPlan::damagedFiles_data()
{
    QTest::addColumn<int>("line"); // of the sound file changed; 0: the whole text given instead
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<std::size_t>("faultLine");
    QTest::addColumn<std::size_t>("column");
    QTest::addColumn<QString>("message");

    QTest::newRow("a comma missing") << 5 << QByteArray("\"staff\", ") << QByteArray("\"staff\" ") << std::size_t{5}
                                     << std::size_t{68} << "\",\" or \"}\" expected, found \"\"\"";
    const QByteArray sound(SoundFile);
    QTest::newRow("cut off") << 0 << QByteArray() << sound.left(sound.indexOf("{\"prefix\": \"10.0.1.0/24\""))
                             << std::size_t{6} << std::size_t{1} << "the file ends where \"{\" is expected";
    QTest::newRow("ends in a string") << 0 << QByteArray() << QByteArray("{\"format\": \"veradine-pl") << std::size_t{1}
                                      << std::size_t{24} << "the file ends where '\"' is expected";
    QTest::newRow("newer version") << 1 << QByteArray("\"version\": 1") << QByteArray("\"version\": 2")
                                   << std::size_t{1} << std::size_t{40}
                                   << "the plan is of format version 2, newer than this program reads (up to 1)";
    QTest::newRow("version 0") << 1 << QByteArray("\"version\": 1") << QByteArray("\"version\": 0") << std::size_t{1}
                               << std::size_t{40} << "0 is not a format version: versions are whole numbers from 1";
    QTest::newRow("not a plan") << 0 << QByteArray() << QByteArray("{\"blocks\": []}\n") << std::size_t{1}
                                << std::size_t{2}
                                << "this is not a Veradine plan: a plan starts with \"format\": \"veradine-plan\" and "
                                   "its version";
    QTest::newRow("not JSON") << 0 << QByteArray() << QByteArray("prefix,kind\n") << std::size_t{1} << std::size_t{1}
                              << "\"{\" expected, found \"p\"";
    QTest::newRow("outside its parent") << 6 << QByteArray("\"parent\": \"10.0.0.0/16\"")
                                        << QByteArray("\"parent\": \"10.0.0.0/24\"") << std::size_t{6}
                                        << std::size_t{12} << "10.0.1.0/24 lies outside its parent 10.0.0.0/24";
    QTest::newRow("parent missing") << 6 << QByteArray("\"parent\": \"10.0.0.0/16\"")
                                    << QByteArray("\"parent\": \"10.0.2.0/24\"") << std::size_t{6} << std::size_t{37}
                                    << "the parent 10.0.2.0/24 of 10.0.1.0/24 is not a block of the plan";
    QTest::newRow("outside every root") << 6 << QByteArray("\"10.0.1.0/24\", \"parent\": \"10.0.0.0/16\"")
                                        << QByteArray("\"10.9.1.0/24\", \"parent\": \"10.9.0.0/16\"") << std::size_t{6}
                                        << std::size_t{12} << "10.9.1.0/24 lies in no root of the plan";
    QTest::newRow("overlapping siblings")
        << 6 << QByteArray("{")
        << QByteArray("{\"prefix\": \"10.0.0.128/25\", \"parent\": \"10.0.0.0/16\", \"status\": \"active\"},\n{")
        << std::size_t{6} << std::size_t{12} << "10.0.0.128/25 overlaps its sibling 10.0.0.0/24";
    QTest::newRow("a root inside a root")
        << 6 << QByteArray("\"parent\": \"10.0.0.0/16\", ") << QByteArray("") << std::size_t{6} << std::size_t{12}
        << "10.0.1.0/24 overlaps its sibling 10.0.0.0/16";
    QTest::newRow("a duplicate") << 6 << QByteArray("10.0.1.0/24") << QByteArray("10.0.0.0/24") << std::size_t{6}
                                 << std::size_t{12} << "10.0.0.0/24 is a block of the plan already";
    QTest::newRow("out of order") << 6 << QByteArray("10.0.1.0/24") << QByteArray("9.0.1.0/24") << std::size_t{6}
                                  << std::size_t{12}
                                  << "9.0.1.0/24 comes after 10.0.0.0/24: the blocks are listed in address order";
    QTest::newRow("VLAN 4095") << 5 << QByteArray("100") << QByteArray("4095") << std::size_t{5} << std::size_t{97}
                               << "VLAN 4095 is not from 1 to 4094";
    QTest::newRow("VLAN 0") << 5 << QByteArray("100") << QByteArray("0") << std::size_t{5} << std::size_t{97}
                            << "VLAN 0 is not from 1 to 4094";
    QTest::newRow("VLAN as text") << 5 << QByteArray("100") << QByteArray("\"100\"") << std::size_t{5}
                                  << std::size_t{97} << "\"vlan\" must be a whole number";
    QTest::newRow("VLAN with a fraction") << 5 << QByteArray("100") << QByteArray("100.5") << std::size_t{5}
                                          << std::size_t{97} << "\"100.5\" is not a whole number";
    QTest::newRow("columns count characters")
        << 5 << QByteArray("\"staff\", \"status\": \"active\", \"vlan\": 100")
        << QByteArray("\"Zürich 東京\", \"status\": \"active\", \"vlan\": 5000") << std::size_t{5} << std::size_t{101}
        << "VLAN 5000 is not from 1 to 4094";
    QTest::newRow("not UTF-8") << 5 << QByteArray("staff")
                               << QByteArray("st\xFF"
                                             "aff")
                               << std::size_t{5} << std::size_t{63} << "the byte 0xFF is not UTF-8 text";
    QTest::newRow("an overlong form") << 5 << QByteArray("staff")
                                      << QByteArray("st\xC0\xAF"
                                                    "aff")
                                      << std::size_t{5} << std::size_t{63} << "the byte 0xC0 is not UTF-8 text";
    QTest::newRow("unknown status") << 5 << QByteArray("\"active\"") << QByteArray("\"used\"") << std::size_t{5}
                                    << std::size_t{79}
                                    << "\"used\" is not a status: container, active, reserved or deprecated";
    QTest::newRow("unknown member") << 5 << QByteArray("\"name\"") << QByteArray("\"nmae\"") << std::size_t{5}
                                    << std::size_t{52} << "\"nmae\" is not a member known here";
    QTest::newRow("member twice") << 5 << QByteArray("\"staff\",") << QByteArray("\"staff\", \"name\": \"x\",")
                                  << std::size_t{5} << std::size_t{69} << "\"name\" is given twice";
    QTest::newRow("prefix missing") << 6 << QByteArray("\"prefix\": \"10.0.1.0/24\", \"parent\": \"10.0.0.0/16\", ")
                                    << QByteArray("") << std::size_t{6} << std::size_t{1} << "\"prefix\" is missing";
    QTest::newRow("host bits set") << 6 << QByteArray("10.0.1.0/24") << QByteArray("10.0.1.1/24") << std::size_t{6}
                                   << std::size_t{12} << "10.0.1.1/24 has host bits set: the block is 10.0.1.0/24";
    QTest::newRow("bad octet") << 6 << QByteArray("10.0.1.0/24") << QByteArray("10.0.300.0/24") << std::size_t{6}
                               << std::size_t{18} << "octet 3 is 300, at most 255";
    QTest::newRow("no length") << 6 << QByteArray("10.0.1.0/24") << QByteArray("10.0.1.0") << std::size_t{6}
                               << std::size_t{12} << "give the prefix length too, as address/length";
    QTest::newRow("text after the end") << 7 << QByteArray("]}") << QByteArray("]} x") << std::size_t{7}
                                        << std::size_t{4} << "text follows the end of the plan";
    QTest::newRow("bad escape") << 5 << QByteArray("staff") << QByteArray("st\\qaff") << std::size_t{5}
                                << std::size_t{63} << "\"\\q\" is not an escape of a JSON string";
    QTest::newRow("lone surrogate") << 5 << QByteArray("staff") << QByteArray("st\\ud800aff") << std::size_t{5}
                                    << std::size_t{63} << "\"\\ud800\" is not an escape of a JSON string";
    QTest::newRow("raw tab in a string") << 5 << QByteArray("staff") << QByteArray("st\taff") << std::size_t{5}
                                         << std::size_t{63}
                                         << "a control character must be written as an escape in a JSON string";
    QTest::newRow("unknown colour") << 4 << QByteArray("\"container\"}")
                                    << QByteArray("\"container\", \"color\": \"mauve\"}") << std::size_t{4}
                                    << std::size_t{75}
                                    << "\"mauve\" is not a colour: red, orange, yellow, green, teal, blue, purple, "
                                       "pink, brown, grey or #rrggbb";
    QTest::newRow("split shorter than the block")
        << 4 << QByteArray("\"container\"}") << QByteArray("\"container\", \"split\": 8}") << std::size_t{4}
        << std::size_t{75} << "10.0.0.0/16 cannot be split into /8 subnets";
    QTest::newRow("a child outside the equal split")
        << 4 << QByteArray("\"container\"}") << QByteArray("\"container\", \"split\": 25}") << std::size_t{5}
        << std::size_t{12}
        << "10.0.0.0/24 must be one of the /25 subnets of 10.0.0.0/16 (Site), which is split equally";
    QTest::newRow("unknown host rule") << 2 << QByteArray("standard") << QByteArray("gcloud") << std::size_t{2}
                                       << std::size_t{26}
                                       << "\"gcloud\" is not a host rule: standard, classic, aws, azure, gcp or oci";
    QTest::newRow("blocks not a list") << 0 << QByteArray()
                                       << QByteArray("{\"format\": \"veradine-plan\", \"version\": 1, \"blocks\": 5}")
                                       << std::size_t{1} << std::size_t{53} << "\"blocks\" must be a list in [ ]";
    QTest::newRow("tags not texts") << 5 << QByteArray("\"vlan\": 100") << QByteArray("\"tags\": [\"a\", 1]")
                                    << std::size_t{5} << std::size_t{103}
                                    << "\"tags\" must be a list of texts in quotes, in [ ]";
    QTest::newRow("a byte order mark is no character")
        << 1 << QByteArray("{\"format\": \"veradine-plan\", \"version\": 1")
        << QByteArray("\xEF\xBB\xBF{\"format\": \"veradine-plan\", \"version\": 2") << std::size_t{1} << std::size_t{40}
        << "the plan is of format version 2, newer than this program reads (up to 1)";
}

void TestPlan::damagedFiles()
{
    QFETCH(int, line);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(std::size_t, faultLine);
    QFETCH(std::size_t, column);
    QFETCH(QString, message);
    QByteArray text = to;
    if (line > 0) {
        QList<QByteArray> lines = QByteArray(SoundFile).split('\n');
        QVERIFY2(lines[line - 1].contains(from), "the case changes what the line holds");
        lines[line - 1].replace(lines[line - 1].indexOf(from), from.size(), to);
        text = lines.join('\n');
    }
    const Result<Plan> read = readPlanText(std::string_view(text.constData(), std::size_t(text.size())));
    if (message.isEmpty()) { // a sound file after all
        QVERIFY2(read, read ? "" : read.error().message().c_str());
        return;
    }
    QVERIFY(!read);
    QCOMPARE(qs(read.error().message()), message);
    QCOMPARE(read.error().item, faultLine);
    QCOMPARE(read.error().position, column);
}

void TestPlan::fileOnDisk()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = QDir(folder.path()).filePath("campus.veradine").toStdString();
    const Plan plan = campus();
    QVERIFY(!writePlanFile(path, plan));
    const Result<Plan> read = readPlanFile(path);
    QVERIFY(read);
    QVERIFY(*read == plan);

    // Written again over the old file, with the old file's mode; nothing else is left in the folder.
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    Plan changed = plan;
    QVERIFY(applied(changed, splitInTwo(changed, prefixOf("10.20.16.0/20"))));
    QVERIFY(!writePlanFile(path, changed));
    QVERIFY(*readPlanFile(path) == changed);
    QVERIFY(fs::status(path).permissions() == (fs::perms::owner_read | fs::perms::owner_write));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"campus.veradine"}));

    const std::optional<Error> nowhere = writePlanFile(folder.path().toStdString() + "/missing/plan.veradine", plan);
    QVERIFY(nowhere);
    QCOMPARE(nowhere->code, ErrorCode::FileNotWritten);
    const Result<Plan> none = readPlanFile(folder.path().toStdString() + "/none.veradine");
    QVERIFY(!none);
    QCOMPARE(qs(none.error().message()),
             qs("cannot read " + folder.path().toStdString() + "/none.veradine: No such file or directory"));
}

void TestPlan::progressAndCancel()
{
    // 10.0.0.0/8 in 4,096 /20s and the first of them in /24s: 4,113 blocks, long enough for the
    // reader to report its progress once, and to stop there when asked to.
    Plan plan;
    QVERIFY(applied(plan, addBlock(plan, prefixOf("10.0.0.0/8"), {})));
    QVERIFY(applied(plan, split(plan, prefixOf("10.0.0.0/8"), 20)));
    QVERIFY(applied(plan, split(plan, prefixOf("10.0.0.0/20"), 24)));
    const std::string text = writePlanText(plan);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    const Result<Plan> read = readPlanText(text, [&](std::uint64_t done, std::uint64_t total) {
        reports.emplace_back(done, total);
        return true;
    });
    QVERIFY(read);
    QVERIFY(*read == plan);
    QCOMPARE(reports.size(), std::size_t{1});
    QVERIFY(reports.front().first > 0 && reports.front().first < text.size());
    QCOMPARE(reports.front().second, std::uint64_t(text.size()));

    const Result<Plan> cancelled = readPlanText(text, [](std::uint64_t, std::uint64_t) { return false; });
    QVERIFY(!cancelled);
    QCOMPARE(qs(cancelled.error().message()), "cancelled");
}

void TestPlan::referencePlans_data()
{
    // The reference plans (../shared/plans, written by make_plans.py), each with its block count and
    // a few rows read off the CSV by eye; the .veradine beside each is what the writer makes of it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("someBlock");
    QTest::addColumn<QString>("someName");
    QTest::addColumn<int>("someVlan");
    QTest::newRow("campus-v4") << "campus-v4" << 112 << "10.20.0.0/16"
                               << "10.20.240.0/31"
                               << "link-01" << 0;
    QTest::newRow("provider-v6") << "provider-v6" << 245 << "2001:db8::/32"
                                 << "2001:db8:3000::/48"
                                 << "cust-w01-1" << 0;
    QTest::newRow("bare-1024") << "bare-1024" << 1025 << "10.64.0.0/14"
                               << "10.67.255.0/24"
                               << "" << 0;
    QTest::newRow("datacenter-v4") << "datacenter-v4" << 391 << "172.16.0.0/16"
                                   << "172.16.128.64/26"
                                   << "h3-rack-002" << 1201;
}

void TestPlan::referencePlans()
{
    QFETCH(QString, name);
    QFETCH(int, blocks);
    QFETCH(QString, root);
    QFETCH(QString, someBlock);
    QFETCH(QString, someName);
    QFETCH(int, someVlan);
    const QString folder = QStringLiteral(VERADINE_PLANS_DIR);
    QFile csv(folder + "/" + name + ".csv");
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray table = csv.readAll();
    const Result<Plan> plan = importPlanCsv(std::string_view(table.constData(), std::size_t(table.size())));
    QVERIFY2(plan, plan ? "" : plan.error().message().c_str());
    QCOMPARE(plan->size(), std::size_t(blocks));
    QCOMPARE(texts(plan->roots()), QStringList({root}));
    const BlockFields *fields = plan->find(prefixOf(someBlock.toUtf8().constData()));
    QVERIFY(fields != nullptr);
    QCOMPARE(qs(fields->name), someName);
    QCOMPARE(int(fields->vlan), someVlan);
    QCOMPARE(plan->find(prefixOf(root.toUtf8().constData()))->status, BlockStatus::Container);

    const std::string text = writePlanText(*plan);
    const QString written = folder + "/" + name + ".veradine";
    if (qEnvironmentVariableIsSet("VERADINE_WRITE_PLANS")) {
        QVERIFY(!writePlanFile(written.toStdString(), *plan));
        QSKIP("written");
    }
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes(text));
    QVERIFY(*readPlanText(text) == *plan);
}

void TestPlan::csvLayouts()
{
    // Columns in another order, one more that is passed over, CRLF, cells quoted with a comma, a
    // doubled quote and a line break in them, a blank line; the status from the kind when empty.
    const std::string table = "name,status,prefix,notes,kind,vlan,color,description\r\n"
                              "\"Campus, \"\"main\"\"\",,10.20.0.0/16,x,container,,,\"two\r\nlines\"\r\n"
                              "\r\n"
                              "staff,reserved,10.20.0.0/24,,leaf,100,#00aaFF,\r\n"
                              "guest,,10.20.1.0/24,,leaf,,red,\r\n";
    const Result<Plan> plan = importPlanCsv(table);
    QVERIFY2(plan, plan ? "" : plan.error().message().c_str());
    QCOMPARE(plan->size(), std::size_t{3});
    const BlockFields &campus = *plan->find(prefixOf("10.20.0.0/16"));
    QCOMPARE(qs(campus.name), "Campus, \"main\"");
    QCOMPARE(qs(campus.description), "two\r\nlines");
    QCOMPARE(campus.status, BlockStatus::Container);
    const BlockFields &staff = *plan->find(prefixOf("10.20.0.0/24"));
    QCOMPARE(staff.status, BlockStatus::Reserved);
    QCOMPARE(int(staff.vlan), 100);
    QCOMPARE(qs(staff.colour), "#00aaFF");
    QCOMPARE(plan->find(prefixOf("10.20.1.0/24"))->status, BlockStatus::Active);
    QCOMPARE(texts(plan->children(prefixOf("10.20.0.0/16"))), QStringList({"10.20.0.0/24", "10.20.1.0/24"}));

    // Only the prefix column is needed.
    const Result<Plan> bare = importPlanCsv("prefix\n2001:db8::/32\n2001:db8::/48\n");
    QVERIFY(bare);
    QCOMPARE(texts(bare->roots()), QStringList({"2001:db8::/32"}));
}

void TestPlan::csvFaults_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<std::size_t>("line");
    QTest::addColumn<std::size_t>("column");
    QTest::addColumn<QString>("message");
    const QByteArray header = "prefix,kind,name,description,vlan,color,status\n";
    QTest::newRow("no prefix column") << QByteArray("name,vlan\nx,1\n") << std::size_t{1} << std::size_t{1}
                                      << "the column \"prefix\" is missing";
    QTest::newRow("bad VLAN") << header + "10.0.0.0/24,leaf,a,,5000,,active\n"
                              << std::size_t{2} << std::size_t{21} << "VLAN 5000 is not from 1 to 4094";
    QTest::newRow("bad kind") << header + "10.0.0.0/24,branch,a,,,,active\n"
                              << std::size_t{2} << std::size_t{13} << "\"branch\" is not a kind: container or leaf";
    QTest::newRow("quote not closed") << header + "10.0.0.0/24,leaf,\"a,,,,active\n"
                                      << std::size_t{2} << std::size_t{18} << "the quoted field is not closed";
    QTest::newRow("text after a quote") << header + "10.0.0.0/24,leaf,\"a\"b,,,,active\n"
                                        << std::size_t{2} << std::size_t{21}
                                        << "\"b\" follows the closing quote of a field";
    QTest::newRow("fields missing") << header + "10.0.0.0/24,leaf,a\n"
                                    << std::size_t{2} << std::size_t{1} << "the line has 3 fields, the header 7";
    QTest::newRow("a duplicate") << header + "10.0.0.0/24,leaf,a,,,,active\n10.0.0.0/24,leaf,b,,,,active\n"
                                 << std::size_t{3} << std::size_t{1} << "10.0.0.0/24 is a block of the plan already";
    QTest::newRow("host bits") << header + "\"10.0.0.9/24\",leaf,a,,,,active\n"
                               << std::size_t{2} << std::size_t{1}
                               << "10.0.0.9/24 has host bits set: the block is 10.0.0.0/24";
    QTest::newRow("bad octet, quoted, after a multi-line cell")
        << header + "10.0.0.0/24,leaf,a,\"two\nlines\",,,active\n\"10.0.300.0/24\",leaf,b,,,,active\n"
        << std::size_t{4} << std::size_t{7} << "octet 3 is 300, at most 255";
    QTest::newRow("not UTF-8") << header + "10.0.0.0/24,leaf,caf\xE9,,,,active\n"
                               << std::size_t{2} << std::size_t{21} << "the byte 0xE9 is not UTF-8 text";
}

void TestPlan::csvFaults()
{
    QFETCH(QByteArray, table);
    QFETCH(std::size_t, line);
    QFETCH(std::size_t, column);
    QFETCH(QString, message);
    const Result<Plan> plan = importPlanCsv(std::string_view(table.constData(), std::size_t(table.size())));
    QVERIFY(!plan);
    QCOMPARE(qs(plan.error().message()), message);
    QCOMPARE(plan.error().item, line);
    QCOMPARE(plan.error().position, column);
}

QTEST_GUILESS_MAIN(TestPlan)
#include "test_plan.moc"
