// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Plan share codes: the reference plans within the limits (half the web peer's link for
// the same plan) and equal to the codes kept in tests/plans/*.share, which the web edition opens
// too; seeded random plans of both families back whole; links and blanks around a code; a table of
// damaged codes, each refused with its reason and position and never opened as another plan.

#include "core_text.h"
#include "plan.h"
#include "plan_file.h"
#include "plan_import.h"
#include "plan_internal.h"
#include "plan_operations.h"
#include "plan_share.h"
#include "plan_test_support.h"
#include "share_coder.h"

#include <QFile>
#include <QTest>

#include <random>

using namespace veradine;

Q_DECLARE_METATYPE(veradine::ErrorCode)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(veradine::BlockFields)

namespace {

using plan_test::prefixOf;
using plan_test::Random;

std::string readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll().toStdString();
}

QString plansDir()
{
    return QStringLiteral(VERADINE_PLANS_DIR);
}

Plan referencePlan(const char *name)
{
    const Result<Plan> plan = importPlanCsv(readFile(plansDir() + '/' + name + ".csv"));
    if (!plan)
        qFatal("the reference plan %s does not import: %s", name, plan.error().message().c_str());
    return *plan;
}

// What a difference between two plans is, for the failure message.
QByteArray firstDifference(const Plan &a, const Plan &b)
{
    if (!(a.settings() == b.settings()))
        return "the settings differ";
    if (a.size() != b.size())
        return "the plans hold " + QByteArray::number(qulonglong(a.size())) + " and "
            + QByteArray::number(qulonglong(b.size())) + " blocks";
    auto j = b.blocks().begin();
    for (const auto &[prefix, fields] : a.blocks()) {
        if (!(prefix == j->first))
            return QByteArray::fromStdString("block " + toString(prefix) + " against " + toString(j->first));
        if (!(fields == j->second))
            return QByteArray::fromStdString("the fields of " + toString(prefix) + " differ");
        ++j;
    }
    return "equal";
}

bool urlSafe(const std::string &code)
{
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// ---- Seeded random plans, made by the operations ----

std::string randomText(Random &random)
{
    // Non-ASCII letters, a character beyond the BMP, the bytes 0 and 1 (which the code's text
    // escapes), control characters and quotes.
    static const std::vector<std::string> pieces{
        "lab",        "Z\u00fcrich", "\u6771\u4eac", std::string(1, '\0'), "\x01", "\x02",
        "\U0001F600", "rack-",       "quote\"",      "line\nbreak",        " ",    "\u00e9"};
    std::string text;
    for (int parts = random.below(4); parts > 0; --parts)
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
    for (int i = random.chance(20) ? 1 + random.below(3) : 0; i > 0; --i)
        fields.tags.push_back("tag-" + std::to_string(i) + (random.chance(50) ? "Z\u00fcrich" : "\u6771\u4eac"));
    return fields;
}

void applyOrFail(Plan &plan, const Result<Change> &change)
{
    if (change && !change->empty() && !apply(plan, *change))
        qFatal("an operation's change does not apply");
}

// Roots of both families (a /0 and host prefixes among them), nested splits, blocks allocated
// inside, equal splits past MaxSplitBlocks with subnets of their own, fields and settings of every kind.
Plan randomPlan(std::uint64_t seed, std::size_t blocks)
{
    Random random(seed);
    Plan plan;
    const std::vector<Prefix> roots{prefixOf("10.0.0.0/8"),    prefixOf("192.168.0.0/16"), prefixOf("198.51.100.7/32"),
                                    prefixOf("2001:db8::/32"), prefixOf("fd00:1234::/48"), prefixOf("::1/128")};
    if (random.chance(10))
        applyOrFail(plan, addBlock(plan, prefixOf(random.chance(50) ? "0.0.0.0/0" : "::/0"), randomFields(random)));
    for (const Prefix &root : roots)
        if (random.chance(60))
            applyOrFail(plan, addBlock(plan, root, randomFields(random)));
    PlanSettings settings;
    settings.name = randomText(random);
    settings.description = randomText(random);
    settings.hostRule = static_cast<PlanRule>(random.below(6));
    applyOrFail(plan, setSettings(plan, settings));
    for (int attempts = 0; plan.size() < blocks && attempts < 20 * static_cast<int>(blocks); ++attempts) {
        if (plan.empty()) {
            applyOrFail(plan, addBlock(plan, prefixOf("10.0.0.0/8"), randomFields(random)));
            continue;
        }
        auto it = plan.blocks().begin();
        std::advance(it, random.below(static_cast<int>(plan.size())));
        const Prefix block = it->first;
        const int room = block.hostBits();
        switch (random.below(6)) {
        case 0:
            if (room >= 1)
                applyOrFail(
                    plan, split(plan, block, block.length() + 1 + random.below(std::min(room, 3)), SplitStep::AnyBit));
            break;
        case 1:
            if (room > 16) // beyond MaxSplitBlocks: the block is marked
                applyOrFail(plan, split(plan, block, block.length() + 13 + random.below(4), SplitStep::AnyBit));
            break;
        case 2:
        case 3:
            if (room >= 1)
                applyOrFail(
                    plan,
                    allocate(plan, block, block.length() + 1 + random.below(std::min(room, 24)), randomFields(random)));
            break;
        default: {
            BlockFields fields = randomFields(random);
            fields.splitLength = it->second.splitLength;
            applyOrFail(plan, setFields(plan, block, fields));
            break;
        }
        }
    }
    return plan;
}

// A code written by a Writer of the test's own, as a plan's code begins: the stream's kind ('P'),
// its version, then the host rule.
std::string streamCode(std::uint64_t version, std::uint64_t rule)
{
    share::Writer writer;
    share::NumberModel kindModel, versionModel, ruleModel;
    writer.number(kindModel, 'P');
    writer.number(versionModel, version);
    writer.number(ruleModel, rule);
    return share::toBase64Url(writer.finish());
}

struct Reference
{
    const char *name;
    std::size_t limit; // characters: half the web peer's link for the same plan
};

constexpr Reference references[] = {
    {"campus-v4", 1557}, {"provider-v6", 2167}, {"bare-1024", 760}, {"datacenter-v4", 2769}};

} // namespace

class TestPlanShare : public QObject
{
    Q_OBJECT

private slots:
    void referencePlans_data();
    void referencePlans();
    void roundTrips_data();
    void roundTrips();
    void links_data();
    void links();
    void damaged_data();
    void damaged();
    void everyCutRefused();
    void unsoundPlansRefused_data();
    void unsoundPlansRefused();
    void tooLargeRefused();
};

void TestPlanShare::referencePlans_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    for (const Reference &reference : references)
        QTest::newRow(reference.name) << QString::fromLatin1(reference.name) << int(reference.limit);
}

// Each reference plan's code is within its limit, opens to the plan, and equals the code kept
// beside it (a change of the format shows here, and the web edition checks the same files).
void TestPlanShare::referencePlans()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    const Plan plan = referencePlan(qPrintable(name));
    const std::string code = planShareCode(plan);
    qInfo("%s: %zu blocks, %zu characters (limit %d)", qPrintable(name), plan.size(), code.size(), limit);
    QVERIFY(code.size() <= std::size_t(limit));
    QVERIFY(urlSafe(code));
    const Result<Plan> back = planFromShareCode(code);
    QVERIFY2(back.ok(), back.ok() ? "" : back.error().message().c_str());
    QVERIFY2(*back == plan, firstDifference(*back, plan));

    std::string kept = readFile(plansDir() + '/' + name + ".share");
    QVERIFY(kept.size() > 1 && kept.back() == '\n');
    kept.pop_back();
    QCOMPARE(code, kept);
    // The file's form of the plan is the same plan again.
    const Result<Plan> fromFile = readPlanText(writePlanText(*back));
    QVERIFY(fromFile.ok() && *fromFile == plan);
}

void TestPlanShare::roundTrips_data()
{
    QTest::addColumn<std::uint64_t>("seed");
    QTest::addColumn<int>("blocks");
    for (std::uint64_t seed = 1; seed <= 24; ++seed)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed))
            << seed << int(seed % 4 == 0 ? 1500 : 12 * seed);
}

void TestPlanShare::roundTrips()
{
    QFETCH(std::uint64_t, seed);
    QFETCH(int, blocks);
    const Plan plan = randomPlan(seed, std::size_t(blocks));
    const std::string code = planShareCode(plan);
    QVERIFY(urlSafe(code));
    const Result<Plan> back = planFromShareCode(code);
    QVERIFY2(back.ok(), back.ok() ? "" : back.error().message().c_str());
    QVERIFY2(*back == plan, firstDifference(*back, plan));
    // The same plan makes the same code.
    QCOMPARE(planShareCode(*back), code);
}

void TestPlanShare::links_data()
{
    QTest::addColumn<std::string>("before");
    QTest::addColumn<std::string>("after");
    QTest::newRow("code alone") << std::string() << std::string();
    QTest::newRow("blanks and line breaks") << std::string(" \t\r\n ") << std::string("\r\n\n  ");
    QTest::newRow("link") << std::string("https://example.org/veradine/#plan=") << std::string();
    QTest::newRow("link in a mail") << std::string("\n  https://example.org/veradine/#plan=") << std::string(" \n");
    QTest::newRow("fragment of several") << std::string("https://example.org/#view=tree&plan=")
                                         << std::string("&zoom=2");
    QTest::newRow("fragment alone") << std::string("#plan=") << std::string();
    QTest::newRow("key alone") << std::string("plan=") << std::string("\n");
}

void TestPlanShare::links()
{
    QFETCH(std::string, before);
    QFETCH(std::string, after);
    const Plan plan = referencePlan("campus-v4");
    const Result<Plan> back = planFromShareCode(before + planShareCode(plan) + after);
    QVERIFY2(back.ok(), back.ok() ? "" : back.error().message().c_str());
    QVERIFY(*back == plan);
}

void TestPlanShare::damaged_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<ErrorCode>("code");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");

    const std::string good = planShareCode(referencePlan("campus-v4"));
    const std::string link = "https://example.org/veradine/#plan=";
    auto flipped = [&](std::size_t at) {
        std::string text = good;
        text[at] = text[at] == 'A' ? 'B' : 'A';
        return text;
    };
    QTest::newRow("empty") << std::string() << ErrorCode::ShareCodeEmpty << 0 << "the share code is empty";
    QTest::newRow("blanks alone") << std::string(" \n\t ") << ErrorCode::ShareCodeEmpty << 0
                                  << "the share code is empty";
    QTest::newRow("link without a code") << link << ErrorCode::ShareCodeEmpty << 0 << "the share code is empty";
    // A cut that leaves 4n + 1 characters names where the code ends (no byte string is that long).
    auto cutAt = [](std::size_t before, std::size_t length) { return length % 4 == 1 ? int(before + length) : 0; };
    QTest::newRow("cut to 2 characters") << good.substr(0, 2) << ErrorCode::ShareCodeCutOff << 0
                                         << "the share code is cut off";
    QTest::newRow("cut to 5 characters") << good.substr(0, 5) << ErrorCode::ShareCodeCutOff << 5
                                         << "the share code is cut off";
    QTest::newRow("cut in half") << good.substr(0, good.size() / 2) << ErrorCode::ShareCodeCutOff
                                 << cutAt(0, good.size() / 2) << "the share code is cut off";
    QTest::newRow("last character cut") << good.substr(0, good.size() - 1) << ErrorCode::ShareCodeCutOff
                                        << cutAt(0, good.size() - 1) << "the share code is cut off";
    QTest::newRow("link cut") << link + good.substr(0, good.size() - 6) << ErrorCode::ShareCodeCutOff
                              << cutAt(link.size(), good.size() - 6) << "the share code is cut off";
    QTest::newRow("character flipped at 30")
        << flipped(30) << ErrorCode::ShareCodeDamaged << 0 << "the share code is damaged";
    QTest::newRow("character flipped near the end")
        << flipped(good.size() - 3) << ErrorCode::ShareCodeDamaged << 0 << "the share code is damaged";
    QTest::newRow("bytes added") << good + "AAAA" << ErrorCode::ShareCodeDamaged << 0 << "the share code is damaged";
    QTest::newRow("character outside the alphabet")
        << good.substr(0, 9) + "!" + good.substr(10) << ErrorCode::CharacterNotInShareCode << 10
        << "\"!\" is not allowed in a share code";
    // Positions count characters of the whole text given: the blanks, the link and "é" (one).
    QTest::newRow("outside the alphabet, in a link")
        << "  https://example.org/caf\u00e9/#plan=" + good.substr(0, 4) + "=" + good.substr(5)
        << ErrorCode::CharacterNotInShareCode << 38 << "\"=\" is not allowed in a share code";
    QTest::newRow("blank inside") << good.substr(0, 20) + " " + good.substr(20) << ErrorCode::CharacterNotInShareCode
                                  << 21 << "\" \" is not allowed in a share code";
    QTest::newRow("a link without plan=")
        << std::string("https://example.org/#view=tree") << ErrorCode::CharacterNotInShareCode << 6
        << "\":\" is not allowed in a share code";
    QTest::newRow("newer coder") << "Ag" + good.substr(2) << ErrorCode::ShareCodeNewerFormat << 0
                                 << "the share code needs a newer Veradine (its format is 2)";
    QTest::newRow("newer plan stream") << streamCode(2, 0) << ErrorCode::ShareCodeNewerFormat << 0
                                       << "the share code needs a newer Veradine (its format is 1.2)";
    QTest::newRow("plan stream version 0")
        << streamCode(0, 0) << ErrorCode::ShareCodeDamaged << 0 << "the share code is damaged";
    // Sound codes whose content no plan has: an unknown host rule;
    // another stream of the coder's (encode()'s bytes) is no plan.
    QTest::newRow("host rule number 6, which is none")
        << streamCode(1, 6) << ErrorCode::ShareCodeDamaged << 0 << "the share code is damaged";

    QTest::newRow("bytes of another coder's code") << share::encodeText(std::string("a plan's bytes"))
                                                   << ErrorCode::ShareCodeDamaged << 0 << "the share code is damaged";
}

void TestPlanShare::damaged()
{
    QFETCH(std::string, text);
    QFETCH(ErrorCode, code);
    QFETCH(int, position);
    QFETCH(QString, message);
    const Result<Plan> result = planFromShareCode(text);
    QVERIFY2(!result.ok(), "a damaged code opened as a plan");
    QCOMPARE(int(result.error().code), int(code));
    QCOMPARE(int(result.error().position), position);
    QCOMPARE(QString::fromStdString(result.error().message()), message);
}

// A code cut at any length and one with any single character changed never opens (a plan of
// every kind of field, small enough to try every place).
void TestPlanShare::everyCutRefused()
{
    const std::string good = planShareCode(randomPlan(7, 60));
    for (std::size_t length = 0; length < good.size(); ++length) {
        const Result<Plan> cut = planFromShareCode(good.substr(0, length));
        QVERIFY2(!cut.ok(), qPrintable(QString("cut to %1 characters opened").arg(length)));
        // The code says its length modulo 256 bytes: a cut of a multiple of 256 bytes may read as damage.
        const bool lengthAlike = (good.size() * 6 / 8 - length * 6 / 8) % 256 == 0;
        QVERIFY2(cut.error().code == ErrorCode::ShareCodeCutOff || cut.error().code == ErrorCode::ShareCodeEmpty
                     || (lengthAlike && cut.error().code == ErrorCode::ShareCodeDamaged),
                 qPrintable(QString("cut to %1: %2").arg(length).arg(QString::fromStdString(cut.error().message()))));
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string changed = good;
        changed[at] = changed[at] == 'q' ? 'r' : 'q';
        QVERIFY2(!planFromShareCode(changed).ok(), qPrintable(QString("changed at %1 opened").arg(at)));
    }
}

void TestPlanShare::unsoundPlansRefused_data()
{
    QTest::addColumn<std::string>("block"); // the block given the fault, a child of 10.0.0.0/16
    QTest::addColumn<BlockFields>("fields");
    QTest::addColumn<std::string>("planName");

    auto with = [](auto change) {
        BlockFields fields;
        change(fields);
        return fields;
    };
    QTest::newRow("VLAN 4095") << std::string("10.0.1.0/24") << with([](BlockFields &f) { f.vlan = 4095; })
                               << std::string();
    QTest::newRow("no such colour") << std::string("10.0.1.0/24") << with([](BlockFields &f) { f.colour = "mauve"; })
                                    << std::string();
    const BlockFields emptyTag = with([](BlockFields &f) { f.tags = {"a", ""}; });
    const BlockFields tagTwice = with([](BlockFields &f) { f.tags = {"a", "a"}; });
    QTest::newRow("empty tag") << std::string("10.0.1.0/24") << emptyTag << std::string();
    QTest::newRow("tag twice") << std::string("10.0.1.0/24") << tagTwice << std::string();
    QTest::newRow("name not UTF-8") << std::string("10.0.1.0/24") << with([](BlockFields &f) { f.name = "caf\xe9"; })
                                    << std::string();
    QTest::newRow("plan's name not UTF-8") << std::string("10.0.1.0/24") << BlockFields() << std::string("\xc3");
    QTest::newRow("split mark on a host prefix")
        << std::string("10.0.1.1/32") << with([](BlockFields &f) { f.splitLength = 32; }) << std::string();
    QTest::newRow("a child outside the split's length")
        << std::string("10.0.0.0/24") << with([](BlockFields &f) { f.splitLength = 28; }) << std::string();
}

// Plans no operation makes, put together by hand and coded: what opens them must refuse them, as
// the file's reader refuses such a file, rather than make a plan that is not sound.
void TestPlanShare::unsoundPlansRefused()
{
    QFETCH(std::string, block);
    QFETCH(BlockFields, fields);
    QFETCH(std::string, planName);
    Plan plan;
    Plan::Blocks &blocks = PlanBuilder::blocks(plan);
    blocks.emplace(prefixOf("10.0.0.0/16"), BlockFields());
    blocks.emplace(prefixOf("10.0.0.0/24"), BlockFields());
    blocks.emplace(prefixOf("10.0.0.0/26"), BlockFields());
    blocks[prefixOf(block.c_str())] = fields;
    PlanBuilder::settings(plan).name = planName;
    const Result<Plan> back = planFromShareCode(planShareCode(plan));
    QVERIFY2(!back.ok(), "an unsound plan opened");
    QCOMPARE(int(back.error().code), int(ErrorCode::ShareCodeDamaged));
}

// A short code may hold a large plan (every /32 of a /16 is a regular tree), but what one may make
// is bounded, and past the bound the code is refused before the plan is made: here a block that
// claims more tags than the bound holds (counted before any tag is read).
void TestPlanShare::tooLargeRefused()
{
    Plan regular;
    Plan::Blocks &blocks = PlanBuilder::blocks(regular);
    blocks.emplace(prefixOf("10.0.0.0/16"), BlockFields());
    for (std::uint32_t i = 0; i < 65536; ++i)
        blocks.emplace_hint(blocks.end(), Prefix(Address(Ipv4Address{(10u << 24) | i}), 32), BlockFields());
    const std::string code = planShareCode(regular);
    QVERIFY(code.size() < 200);
    QVERIFY(planFromShareCode(code).ok());

    Plan tagged;
    BlockFields fields;
    fields.tags.assign(2200000, "t");
    PlanBuilder::blocks(tagged).emplace(prefixOf("10.0.0.0/16"), fields);
    const Result<Plan> refused = planFromShareCode(planShareCode(tagged));
    QVERIFY(!refused.ok());
    QCOMPARE(int(refused.error().code), int(ErrorCode::ShareCodeTooLarge));
    QCOMPARE(QString::fromStdString(refused.error().message()),
             QStringLiteral("the share code holds more than 67,108,864 bytes"));
}

QTEST_GUILESS_MAIN(TestPlanShare)
#include "test_plan_share.moc"
