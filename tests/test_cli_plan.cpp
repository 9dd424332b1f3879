// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// veradine-cli plan as a user runs it: the built program on a plan file in a fresh folder, its
// standard output, standard error, exit status and the file afterwards. The trees are small and
// worked by hand (below), the file lines as docs/plan-format.md lays them out.

#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The hand-worked tree of most cases:
//   10.0.0.0/16 Lab (container)      holds 10.0.0.0/24 staff (VLAN 100), 10.0.1.0/24, 10.0.4.0/22
//     free: 10.0.2.0/23 10.0.8.0/21 10.0.16.0/20 10.0.32.0/19 10.0.64.0/18 10.0.128.0/17
//   10.0.4.0/22 servers (container)  holds 10.0.4.0/24 web, 10.0.5.0/24;  free: 10.0.6.0/23
//   2001:db8::/32 Site (container)   holds nothing: all of it free
const QByteArray Head = "{\"format\": \"veradine-plan\", \"version\": 1,\n"
                        "\"settings\": {\"name\": \"Lab\", \"hostRule\": \"standard\"},\n"
                        "\"blocks\": [\n";
const QByteArray Lab = "{\"prefix\": \"10.0.0.0/16\", \"name\": \"Lab\", \"status\": \"container\"},\n";
const QByteArray Staff = "{\"prefix\": \"10.0.0.0/24\", \"parent\": \"10.0.0.0/16\", \"name\": \"staff\", "
                         "\"status\": \"active\", \"vlan\": 100},\n";
const QByteArray Guest = "{\"prefix\": \"10.0.1.0/24\", \"parent\": \"10.0.0.0/16\", \"status\": \"active\"},\n";
const QByteArray Servers = "{\"prefix\": \"10.0.4.0/22\", \"parent\": \"10.0.0.0/16\", \"name\": \"servers\", "
                           "\"status\": \"container\"},\n";
const QByteArray Web = "{\"prefix\": \"10.0.4.0/24\", \"parent\": \"10.0.4.0/22\", \"name\": \"web\", "
                       "\"status\": \"active\"},\n";
const QByteArray Spare = "{\"prefix\": \"10.0.5.0/24\", \"parent\": \"10.0.4.0/22\", \"status\": \"active\"},\n";
const QByteArray Site = "{\"prefix\": \"2001:db8::/32\", \"name\": \"Site\", \"status\": \"container\"}\n";
const QByteArray Tail = "]}\n";

QByteArray tree(const QList<QByteArray> &blocks, const QByteArray &head = Head)
{
    QByteArray text = head;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        QByteArray line = blocks[i];
        line.chop(line.endsWith(",\n") ? 2 : 1);
        text += line + (i + 1 < blocks.size() ? ",\n" : "\n");
    }
    return text + Tail;
}

const QList<QByteArray> Blocks = {Lab, Staff, Guest, Servers, Web, Spare, Site};

QByteArray blockLine(const QByteArray &prefix, const QByteArray &parent, const QByteArray &rest)
{
    return "{\"prefix\": \"" + prefix + "\", \"parent\": \"" + parent + "\", " + rest + "},\n";
}

using cli_test::Answer;
using cli_test::runCli;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// "FILE" in the arguments stands for the plan's path.
QStringList withPath(QStringList arguments, const QString &path)
{
    for (QString &argument : arguments) {
        if (argument == QLatin1String("FILE"))
            argument = path;
    }
    return QStringList{QStringLiteral("plan")} + arguments;
}

QJsonObject jsonOf(const Answer &answer)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer.out, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

} // namespace

class CliPlanTest : public QObject
{
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void refusalsLeaveTheFile_data();
    void refusalsLeaveTheFile();
    void usageErrors_data();
    void usageErrors();
    void createAndReplace();
    void help();
    void showText();
    void showJson();
    void showCsv();
    void changeJson();
    void allocateUntilFull();
    void importIntoPlan();
    void importNewPlan();
    void checkTable();
    void exportFormats();
    void shareAndOpen();
    void damagedFileNamesLineAndColumn();
    void closedPipeEndsAtOnce();
};

// A change that applies: the plan before, the arguments, what is written on standard output, the
// file afterwards.
void CliPlanTest::changes_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("after");

    const QByteArray plan = tree(Blocks);

    // An IPv6 block splits on the next nibble: a /32 into sixteen /36s, 2001:db8:X000::/36.
    QByteArray nibbles;
    QList<QByteArray> nibbled = Blocks;
    for (int i = 0; i < 16; ++i) {
        const QByteArray prefix = i == 0 ? QByteArray("2001:db8::/36")
                                         : "2001:db8:" + QByteArray::number(i, 16) + "000::/36";
        nibbles += prefix + '\n';
        nibbled << blockLine(prefix, "2001:db8::/32", "\"status\": \"active\"");
    }
    QTest::newRow("nibble split") << plan << QStringList{"split", "FILE", "2001:db8::/32"} << nibbles << tree(nibbled);
    QTest::newRow("any bit: /33") << plan
                                  << QStringList{"split", "FILE", "2001:db8::/32", "--length", "33", "--any-bit"}
                                  << QByteArray("2001:db8::/33\n2001:db8:8000::/33\n")
                                  << tree({Lab, Staff, Guest, Servers, Web, Spare, Site,
                                           blockLine("2001:db8::/33", "2001:db8::/32", "\"status\": \"active\""),
                                           blockLine("2001:db8:8000::/33", "2001:db8::/32", "\"status\": \"active\"")});
    QTest::newRow("IPv4 in two")
        << plan << QStringList{"split", "FILE", "10.0.1.0/24", "--in-two"} << QByteArray("10.0.1.0/25\n10.0.1.128/25\n")
        << tree({Lab, Staff, Guest, blockLine("10.0.1.0/25", "10.0.1.0/24", "\"status\": \"active\""),
                 blockLine("10.0.1.128/25", "10.0.1.0/24", "\"status\": \"active\""), Servers, Web, Spare, Site});
    QTest::newRow("into 4") << plan << QStringList{"split", "FILE", "10.0.1.0/24", "--into", "4"}
                            << QByteArray("10.0.1.0/26\n10.0.1.64/26\n10.0.1.128/26\n10.0.1.192/26\n")
                            << tree({Lab, Staff, Guest,
                                     blockLine("10.0.1.0/26", "10.0.1.0/24", "\"status\": \"active\""),
                                     blockLine("10.0.1.64/26", "10.0.1.0/24", "\"status\": \"active\""),
                                     blockLine("10.0.1.128/26", "10.0.1.0/24", "\"status\": \"active\""),
                                     blockLine("10.0.1.192/26", "10.0.1.0/24", "\"status\": \"active\""), Servers, Web,
                                     Spare, Site});
    // The web /24 has a name: only --force (or --drop-notes) joins.
    QTest::newRow("join, forced") << plan << QStringList{"join", "FILE", "10.0.4.0/22", "--force"} << QByteArray()
                                  << tree({Lab, Staff, Guest, Servers, Site});
    QTest::newRow("join, notes dropped") << plan << QStringList{"join", "--drop-notes", "FILE", "10.0.4.0/22"}
                                         << QByteArray() << tree({Lab, Staff, Guest, Servers, Site});
    // The lowest free /24 of the Lab is 10.0.2.0/24 (10.0.0.0/24 and 10.0.1.0/24 are taken); the
    // lowest free /22 lies past the servers, at 10.0.8.0/22 (10.0.2.0/23 is too small).
    QTest::newRow("allocate next free /24")
        << plan << QStringList{"allocate", "FILE", "10.0.0.0/16", "24", "--name", "lab", "--vlan", "7"}
        << QByteArray("10.0.2.0/24\n")
        << tree({Lab, Staff, Guest,
                 blockLine("10.0.2.0/24", "10.0.0.0/16", "\"name\": \"lab\", \"status\": \"active\", \"vlan\": 7"),
                 Servers, Web, Spare, Site});
    QTest::newRow("allocate next free /22")
        << plan << QStringList{"allocate", "FILE", "10.0.0.0/16", "/22", "--status", "reserved", "--tags", "later,b"}
        << QByteArray("10.0.8.0/22\n")
        << tree({Lab, Staff, Guest, Servers, Web, Spare,
                 blockLine("10.0.8.0/22", "10.0.0.0/16", "\"status\": \"reserved\", \"tags\": [\"later\", \"b\"]"),
                 Site});
    // 10.0.6.0 to 10.0.9.255 crosses from the servers' free /23 into the Lab's: two blocks under
    // two parents.
    QTest::newRow("reserve across blocks")
        << plan << QStringList{"reserve", "FILE", "10.0.6.0-10.0.9.255", "--reason", "excluded"}
        << QByteArray("10.0.6.0/23\n10.0.8.0/23\n")
        << tree({Lab, Staff, Guest, Servers, Web, Spare,
                 blockLine("10.0.6.0/23", "10.0.4.0/22", "\"description\": \"excluded\", \"status\": \"reserved\""),
                 blockLine("10.0.8.0/23", "10.0.0.0/16", "\"description\": \"excluded\", \"status\": \"reserved\""),
                 Site});
    QTest::newRow("reserve a prefix") << plan << QStringList{"reserve", "FILE", "10.0.2.0/23"}
                                      << QByteArray("10.0.2.0/23\n")
                                      << tree({Lab, Staff, Guest,
                                               blockLine("10.0.2.0/23", "10.0.0.0/16", "\"status\": \"reserved\""),
                                               Servers, Web, Spare, Site});
    QTest::newRow("set fields")
        << plan
        << QStringList{"set",      "FILE", "10.0.1.0/24", "--name",      "guest",         "--vlan",         "101",
                       "--colour", "teal", "--tags",      "wifi, guest", "--description", "Guest \"Wi-Fi\""}
        << QByteArray()
        << tree({Lab, Staff,
                 blockLine("10.0.1.0/24", "10.0.0.0/16",
                           "\"name\": \"guest\", \"description\": \"Guest \\\"Wi-Fi\\\"\", \"status\": \"active\", "
                           "\"vlan\": 101, \"color\": \"teal\", \"tags\": [\"wifi\", \"guest\"]"),
                 Servers, Web, Spare, Site});
    QTest::newRow("clear fields") << plan << QStringList{"set", "FILE", "10.0.0.0/24", "--vlan", "none", "--name", ""}
                                  << QByteArray()
                                  << tree({Lab, blockLine("10.0.0.0/24", "10.0.0.0/16", "\"status\": \"active\""),
                                           Guest, Servers, Web, Spare, Site});
    QTest::newRow("set the plan's settings")
        << plan << QStringList{"set", "FILE", "--host-rule", "aws", "--name", "Cloud"} << QByteArray()
        << tree(Blocks,
                "{\"format\": \"veradine-plan\", \"version\": 1,\n"
                "\"settings\": {\"name\": \"Cloud\", \"hostRule\": \"aws\"},\n"
                "\"blocks\": [\n");
    QTest::newRow("remove a block without notes") << plan << QStringList{"remove", "FILE", "10.0.1.0/24"}
                                                  << QByteArray() << tree({Lab, Staff, Servers, Web, Spare, Site});
    QTest::newRow("remove with notes, forced") << plan << QStringList{"remove", "FILE", "10.0.4.0/22", "--force"}
                                               << QByteArray() << tree({Lab, Staff, Guest, Site});
    // VLSM with /31 links under the standard rule (RFC 3021): office 50 hosts a /26, each link a /31,
    // in the free 10.0.8.0/24 of the Lab; the rest of the /24 is listed free.
    QTest::newRow("vlsm, /31 links")
        << plan << QStringList{"vlsm", "FILE", "10.0.8.0/24", "office=50,link-a=2", "link-b=2"}
        << QByteArray("Host rule:  standard (RFC 3021 /31, /32)\n"
                      "Name    Subnet         First host  Last host   Hosts  Requested  Unused\n"
                      "office  10.0.8.0/26    10.0.8.1    10.0.8.62   62     50         12\n"
                      "link-a  10.0.8.64/31   10.0.8.64   10.0.8.65   2      2          0\n"
                      "link-b  10.0.8.66/31   10.0.8.66   10.0.8.67   2      2          0\n"
                      "(free)  10.0.8.68/30   10.0.8.69   10.0.8.70   2      -          2\n"
                      "(free)  10.0.8.72/29   10.0.8.73   10.0.8.78   6      -          6\n"
                      "(free)  10.0.8.80/28   10.0.8.81   10.0.8.94   14     -          14\n"
                      "(free)  10.0.8.96/27   10.0.8.97   10.0.8.126  30     -          30\n"
                      "(free)  10.0.8.128/25  10.0.8.129  10.0.8.254  126    -          126\n")
        << tree({Lab, Staff, Guest, Servers, Web, Spare,
                 blockLine("10.0.8.0/26", "10.0.0.0/16", "\"name\": \"office\", \"status\": \"active\""),
                 blockLine("10.0.8.64/31", "10.0.0.0/16", "\"name\": \"link-a\", \"status\": \"active\""),
                 blockLine("10.0.8.66/31", "10.0.0.0/16", "\"name\": \"link-b\", \"status\": \"active\""), Site});
    // The classic rule counts no /31 for hosts: each link takes a /30.
    const QByteArray classicHead = "{\"format\": \"veradine-plan\", \"version\": 1,\n"
                                   "\"settings\": {\"hostRule\": \"classic\"},\n"
                                   "\"blocks\": [\n";
    const QByteArray small = "{\"prefix\": \"10.0.0.0/26\", \"status\": \"container\"},\n";
    QTest::newRow("vlsm, classic links")
        << tree({small}, classicHead) << QStringList{"vlsm", "FILE", "10.0.0.0/26", "a=2,b=2"}
        << QByteArray("Host rule:  no /31 and /32 for hosts\n"
                      "Name    Subnet        First host  Last host  Hosts  Requested  Unused\n"
                      "a       10.0.0.0/30   10.0.0.1    10.0.0.2   2      2          0\n"
                      "b       10.0.0.4/30   10.0.0.5    10.0.0.6   2      2          0\n"
                      "(free)  10.0.0.8/29   10.0.0.9    10.0.0.14  6      -          6\n"
                      "(free)  10.0.0.16/28  10.0.0.17   10.0.0.30  14     -          14\n"
                      "(free)  10.0.0.32/27  10.0.0.33   10.0.0.62  30     -          30\n")
        << tree({small, blockLine("10.0.0.0/30", "10.0.0.0/26", "\"name\": \"a\", \"status\": \"active\""),
                 blockLine("10.0.0.4/30", "10.0.0.0/26", "\"name\": \"b\", \"status\": \"active\"")},
                classicHead);
    QTest::newRow("allocate the servers' free /23")
        << plan << QStringList{"allocate", "FILE", "10.0.4.0/22", "23"} << QByteArray("10.0.6.0/23\n")
        << tree({Lab, Staff, Guest, Servers, Web, Spare,
                 blockLine("10.0.6.0/23", "10.0.4.0/22", "\"status\": \"active\""), Site});
}

void CliPlanTest::changes()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    QVERIFY(writeAll(path, before));
    const Answer answer = runCli(withPath(arguments, path));
    QCOMPARE(answer.err, QByteArray());
    QCOMPARE(answer.status, 0);
    QCOMPARE(QString::fromUtf8(answer.out), QString::fromUtf8(out));
    QCOMPARE(readAll(path), after);
    // No file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("lab.veradine")});
}

// A refused request: status 1, the reason, nothing on standard output, the file byte for byte as it was.
void CliPlanTest::refusalsLeaveTheFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");

    QTest::newRow("join would drop notes")
        << QStringList{"join", "FILE", "10.0.4.0/22"}
        << "lab.veradine: names or notes would be lost (1 in all, 10.0.4.0/24 (web) first): confirm to go on "
           "(--force drops them)\n";
    QTest::newRow("remove would drop notes")
        << QStringList{"remove", "FILE", "10.0.0.0/16"} << "(4 in all, 10.0.0.0/16 (Lab) first)";
    QTest::newRow("off-nibble split") << QStringList{"split", "FILE", "2001:db8::/32", "--length", "33"}
                                      << "/33 is not on a nibble boundary";
    QTest::newRow("in two off the nibble")
        << QStringList{"split", "FILE", "2001:db8::/32", "--in-two"} << "/33 is not on a nibble boundary";
    QTest::newRow("split of a split block")
        << QStringList{"split", "FILE", "10.0.4.0/22"} << "10.0.4.0/22 (servers) is split already: join it first";
    QTest::newRow("split too short") << QStringList{"split", "FILE", "10.0.1.0/24", "--length", "24"}
                                     << "cannot be split into /24 subnets";
    QTest::newRow("no such block") << QStringList{"split", "FILE", "10.0.2.0/24"}
                                   << "10.0.2.0/24 is not a block of the plan";
    QTest::newRow("host bits") << QStringList{"split", "FILE", "10.0.1.7/24"}
                               << "10.0.1.7/24: 10.0.1.7/24 has host bits set: the block is 10.0.1.0/24";
    QTest::newRow("bad prefix") << QStringList{"show", "FILE", "10.0.300.0/24"}
                                << "10.0.300.0/24: octet 3 is 300, at most 255 (at character 6)";
    QTest::newRow("join of a leaf") << QStringList{"join", "FILE", "10.0.1.0/24"} << "holds no blocks to join";
    QTest::newRow("no free /22 in servers")
        << QStringList{"allocate", "FILE", "10.0.4.0/22", "22"} << "cannot be split into /22 subnets";
    QTest::newRow("allocate bad VLAN") << QStringList{"allocate", "FILE", "10.0.0.0/16", "24", "--vlan", "4095"}
                                       << "VLAN 4095 is not from 1 to 4094";
    // 10.0.3.0/24 is free, 10.0.4.0/24 is the web block.
    QTest::newRow("reserve over a block") << QStringList{"reserve", "FILE", "10.0.3.0-10.0.4.255"}
                                          << "10.0.4.0/24 is not free: it overlaps 10.0.4.0/24 (web)";
    QTest::newRow("reserve outside") << QStringList{"reserve", "FILE", "192.168.0.0/24"} << "lies in no root";
    QTest::newRow("reserve reversed") << QStringList{"reserve", "FILE", "10.0.9.0-10.0.8.0"} << "comes after the last";
    QTest::newRow("reserve bad address") << QStringList{"reserve", "FILE", "10.0.8.0-10.0.8.x"} << "(at character 17)";
    QTest::newRow("set colour") << QStringList{"set", "FILE", "10.0.1.0/24", "--colour", "mauve"}
                                << "\"mauve\" is not a colour";
    QTest::newRow("set tag twice") << QStringList{"set", "FILE", "10.0.1.0/24", "--tags", "a,a"} << "is not a tag";
    QTest::newRow("vlsm too big") << QStringList{"vlsm", "FILE", "10.0.8.0/24", "a=300"} << "does not fit";
    QTest::newRow("vlsm over blocks") << QStringList{"vlsm", "FILE", "10.0.4.0/22", "a=20"} << "is split already";
    QTest::newRow("vlsm not free") << QStringList{"vlsm", "FILE", "10.0.0.0/23", "a=20"} << "is not free";
    QTest::newRow("vlsm count") << QStringList{"vlsm", "FILE", "10.0.8.0/24", "a=x"} << "not a number of hosts";
    QTest::newRow("allocate length") << QStringList{"allocate", "FILE", "10.0.0.0/16", "200"} << "not a prefix length";
}

void CliPlanTest::refusalsLeaveTheFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    const QByteArray before = tree(Blocks);
    QVERIFY(writeAll(path, before));
    for (const bool json : {false, true}) {
        const Answer answer = runCli(withPath(arguments, path) + (json ? QStringList{"--json"} : QStringList{}));
        QCOMPARE(answer.status, 1);
        QVERIFY2(QString::fromUtf8(answer.err).contains(reason), answer.err.constData());
        QVERIFY(answer.err.endsWith('\n'));
        QCOMPARE(answer.out, QByteArray());
        QCOMPARE(readAll(path), before);
    }
}

void CliPlanTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("no subcommand") << QStringList{} << "plan needs a subcommand";
    QTest::newRow("unknown subcommand") << QStringList{"frobnicate", "FILE"}
                                        << "\"frobnicate\" is not a plan subcommand";
    QTest::newRow("no file") << QStringList{"show"} << "no plan file given";
    QTest::newRow("no block") << QStringList{"split", "FILE"} << "an argument is missing";
    QTest::newRow("too many") << QStringList{"join", "FILE", "10.0.4.0/22", "10.0.0.0/16"} << "too many arguments";
    QTest::newRow("option of another subcommand")
        << QStringList{"show", "FILE", "--vlan", "3"} << "--vlan does not go with this subcommand";
    QTest::newRow("unknown option") << QStringList{"show", "FILE", "--frob"} << "unknown option --frob";
    QTest::newRow("missing value") << QStringList{"set", "FILE", "10.0.1.0/24", "--name"} << "--name needs a value";
    QTest::newRow("two split lengths") << QStringList{"split", "FILE", "10.0.1.0/24", "--in-two", "--length", "26"}
                                       << "exclude each other";
    QTest::newRow("into not a power of 2")
        << QStringList{"split", "FILE", "10.0.1.0/24", "--into", "3"} << "a power of 2";
    QTest::newRow("nothing to set") << QStringList{"set", "FILE", "10.0.1.0/24"} << "nothing to set";
    QTest::newRow("block field without block") << QStringList{"set", "FILE", "--vlan", "3"} << "give the BLOCK";
    QTest::newRow("host rule on a block")
        << QStringList{"set", "FILE", "10.0.1.0/24", "--host-rule", "aws"} << "--host-rule is the plan's";
    QTest::newRow("bad host rule") << QStringList{"set", "FILE", "--host-rule", "cloud"} << "is not a host rule";
    QTest::newRow("bad status") << QStringList{"set", "FILE", "10.0.1.0/24", "--status", "used"} << "is not a status";
    QTest::newRow("vlan not a number") << QStringList{"set", "FILE", "10.0.1.0/24", "--vlan", "ten"}
                                       << "is not a VLAN id";
    QTest::newRow("json and csv") << QStringList{"show", "FILE", "--json", "--csv"} << "exclude each other";
    QTest::newRow("export without format") << QStringList{"export", "FILE"} << "--format is missing";
    QTest::newRow("export --json") << QStringList{"export", "FILE", "--json", "--format", "csv"} << "--format json";
    QTest::newRow("depth") << QStringList{"show", "FILE", "--depth", "-1"} << "is not a depth";
    QTest::newRow("change standard input") << QStringList{"split", "-", "10.0.1.0/24"} << "not standard input";
    QTest::newRow("both standard input") << QStringList{"check", "-", "-"} << "cannot both be standard input";
}

void CliPlanTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    const QByteArray before = tree(Blocks);
    QVERIFY(writeAll(path, before));
    const Answer answer = runCli(withPath(arguments, path));
    QCOMPARE(answer.status, 2);
    QVERIFY2(QString::fromUtf8(answer.err).contains(message), answer.err.constData());
    QVERIFY(answer.err.endsWith("Try 'veradine-cli plan --help' for more information.\n"));
    QCOMPARE(answer.out, QByteArray());
    QCOMPARE(readAll(path), before);
}

void CliPlanTest::createAndReplace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.veradine"));
    const Answer made = runCli(
        {"plan", "create", path, "10.20.0.0/16", "2001:db8:100::/48", "--name", "Campus", "--host-rule", "gcp"});
    QCOMPARE(made.status, 0);
    const QByteArray expected = "{\"format\": \"veradine-plan\", \"version\": 1,\n"
                                "\"settings\": {\"name\": \"Campus\", \"hostRule\": \"gcp\"},\n"
                                "\"blocks\": [\n"
                                "{\"prefix\": \"10.20.0.0/16\", \"status\": \"container\"},\n"
                                "{\"prefix\": \"2001:db8:100::/48\", \"status\": \"container\"}\n"
                                "]}\n";
    QCOMPARE(readAll(path), expected);
    // An existing file is kept unless --force.
    const Answer again = runCli({"plan", "create", path, "192.168.0.0/16"});
    QCOMPARE(again.status, 1);
    QVERIFY(again.err.contains("the file exists already (--force replaces it)"));
    QCOMPARE(readAll(path), expected);
    QCOMPARE(runCli({"plan", "create", path, "192.168.0.0/16", "--force"}).status, 0);
    QVERIFY(readAll(path).contains("192.168.0.0/16"));
    // A root given twice, or a bad one: no file at all.
    const QString other = dir.filePath(QStringLiteral("other.veradine"));
    const Answer twice = runCli({"plan", "create", other, "10.0.0.0/8", "10.0.0.0/8"});
    QCOMPARE(twice.status, 1);
    QVERIFY2(twice.err.contains("10.0.0.0/8 is a block of the plan already"), twice.err.constData());
    QVERIFY(!QFile::exists(other));
    QCOMPARE(runCli({"plan", "create", other, "10.0.0.0"}).status, 1);
    QVERIFY(!QFile::exists(other));
}

void CliPlanTest::help()
{
    for (const QStringList &arguments : {QStringList{"plan", "--help"}, QStringList{"plan", "help"}}) {
        const Answer answer = runCli(arguments);
        QCOMPARE(answer.status, 0);
        QCOMPARE(answer.err, QByteArray());
        for (const char *sub : {"create", "show", "split", "join", "allocate", "reserve", "set", "remove", "vlsm",
                                "import", "check", "export", "share", "open-share"})
            QVERIFY2(answer.out.contains(QByteArray("\n  veradine-cli plan ") + sub + ' '), sub);
    }
    QVERIFY(runCli({"--help"}).out.contains("veradine-cli plan SUBCOMMAND FILE"));
}

void CliPlanTest::showText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    QVERIFY(writeAll(path, tree(Blocks)));
    const Answer answer = runCli({"plan", "show", path, "10.0.0.0/16"});
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.err, QByteArray());
    QCOMPARE(QString::fromUtf8(answer.out),
             QStringLiteral("Plan:       Lab\n"
                            "Host rule:  standard (RFC 3021 /31, /32)\n"
                            "Prefix           Name     Status     VLAN  Hosts   Colour  Tags  Description\n"
                            "10.0.0.0/16      Lab      container  -     65,534  -       -     -\n"
                            "  10.0.0.0/24    staff    active     100   254     -       -     -\n"
                            "  10.0.1.0/24    -        active     -     254     -       -     -\n"
                            "  10.0.2.0/23    (free)   -          -     510     -       -     -\n"
                            "  10.0.4.0/22    servers  container  -     1,022   -       -     -\n"
                            "    10.0.4.0/24  web      active     -     254     -       -     -\n"
                            "    10.0.5.0/24  -        active     -     254     -       -     -\n"
                            "    10.0.6.0/23  (free)   -          -     510     -       -     -\n"
                            "  10.0.8.0/21    (free)   -          -     2,046   -       -     -\n"
                            "  10.0.16.0/20   (free)   -          -     4,094   -       -     -\n"
                            "  10.0.32.0/19   (free)   -          -     8,190   -       -     -\n"
                            "  10.0.64.0/18   (free)   -          -     16,382  -       -     -\n"
                            "  10.0.128.0/17  (free)   -          -     32,766  -       -     -\n"));
    // A block split equally into more subnets than become blocks (10.0.0.0/16 into 16,384 /30s):
    // shown with its split length, the subnets given fields as blocks, the rest as merged free space.
    const QByteArray split = tree({"{\"prefix\": \"10.0.0.0/16\", \"status\": \"container\", \"split\": 30},\n",
                                   blockLine("10.0.0.4/30", "10.0.0.0/16", "\"name\": \"x\", \"status\": \"active\"")});
    const QList<QByteArray> rows = runCli({"plan", "show", "-"}, split).out.split('\n');
    QCOMPARE(rows.mid(2, 5),
             QList<QByteArray>({"Prefix           Name    Status         VLAN  Hosts   Colour  Tags  Description",
                                "10.0.0.0/16      -       container /30  -     65,534  -       -     -",
                                "  10.0.0.0/30    (free)  -              -     2       -       -     -",
                                "  10.0.0.4/30    x       active         -     2       -       -     -",
                                "  10.0.0.8/29    (free)  -              -     6       -       -     -"}));
    QCOMPARE(rows.size(), 3 + 16 + 1); // the /16, 10.0.0.0/30 free, x, then 13 free: 10.0.0.8/29 to 10.0.128.0/17
    // The plan from standard input, as "git show HEAD:lab.veradine | veradine-cli plan show -" reads it.
    QCOMPARE(runCli({"plan", "show", "-", "10.0.0.0/16"}, tree(Blocks)).out, answer.out);
    // --depth 0: the block alone; --no-free: the blocks alone.
    QCOMPARE(runCli({"plan", "show", path, "--depth", "0", "--no-free"}).out.count('\n'), 3 + 2);
    QCOMPARE(runCli({"plan", "show", path, "--no-free"}).out.count('\n'), 3 + 7);
}

void CliPlanTest::showJson()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    QVERIFY(writeAll(path, tree(Blocks)));
    const Answer answer = runCli({"plan", "show", path, "--json"});
    QCOMPARE(answer.status, 0);
    const QJsonObject plan = jsonOf(answer);
    QCOMPARE(plan.value("name").toString(), QStringLiteral("Lab"));
    QCOMPARE(plan.value("host_rule").toString(), QStringLiteral("standard"));
    const QJsonArray rows = plan.value("blocks").toArray();
    QStringList got;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(row.value("kind").toString(), row.value("prefix").toString(),
                        row.value("parent").toString(QStringLiteral("-")))
                   .arg(row.value("depth").toInt())
                   .arg(row.value("hosts").toString(), row.value("name").toString(QStringLiteral("-")));
    }
    // 2001:db8::/32 has no children: all of it is free; its hosts are 2^96 - 1 (the Subnet-Router
    // anycast address is not one).
    QCOMPARE(got,
             QStringList({"block 10.0.0.0/16 - 0 65534 Lab", "block 10.0.0.0/24 10.0.0.0/16 1 254 staff",
                          "block 10.0.1.0/24 10.0.0.0/16 1 254 -", "free 10.0.2.0/23 10.0.0.0/16 1 510 -",
                          "block 10.0.4.0/22 10.0.0.0/16 1 1022 servers", "block 10.0.4.0/24 10.0.4.0/22 2 254 web",
                          "block 10.0.5.0/24 10.0.4.0/22 2 254 -", "free 10.0.6.0/23 10.0.4.0/22 2 510 -",
                          "free 10.0.8.0/21 10.0.0.0/16 1 2046 -", "free 10.0.16.0/20 10.0.0.0/16 1 4094 -",
                          "free 10.0.32.0/19 10.0.0.0/16 1 8190 -", "free 10.0.64.0/18 10.0.0.0/16 1 16382 -",
                          "free 10.0.128.0/17 10.0.0.0/16 1 32766 -",
                          "block 2001:db8::/32 - 0 79228162514264337593543950335 Site",
                          "free 2001:db8::/32 2001:db8::/32 1 79228162514264337593543950335 -"}));
    QCOMPARE(rows[1].toObject().value("vlan").toInt(), 100);
    QCOMPARE(rows[0].toObject().value("status").toString(), QStringLiteral("container"));
}

void CliPlanTest::showCsv()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    QVERIFY(writeAll(path,
                     tree({Lab,
                           blockLine("10.0.0.0/24", "10.0.0.0/16",
                                     "\"name\": \"a, b\", \"status\": \"active\", \"tags\": [\"x\", \"y\"]")})));
    const Answer answer = runCli({"plan", "show", path, "--csv"});
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.out.split('\n').mid(0, 4),
             QList<QByteArray>({"prefix,parent,depth,kind,name,description,status,vlan,color,tags,split,hosts",
                                "10.0.0.0/16,,0,block,Lab,,container,,,,,65534",
                                "10.0.0.0/24,10.0.0.0/16,1,block,\"a, b\",,active,,,\"x,y\",,254",
                                "10.0.1.0/24,10.0.0.0/16,1,free,,,,,,,,254"}));
}

void CliPlanTest::changeJson()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    QVERIFY(writeAll(path, tree(Blocks)));
    const Answer answer = runCli({"plan", "allocate", path, "10.0.0.0/16", "24", "--name", "lab", "--json"});
    QCOMPARE(answer.status, 0);
    const QJsonObject change = jsonOf(answer);
    QCOMPARE(change.value("block").toString(), QStringLiteral("10.0.2.0/24"));
    const QJsonArray added = change.value("added").toArray();
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0].toObject().value("prefix").toString(), QStringLiteral("10.0.2.0/24"));
    QCOMPARE(added[0].toObject().value("name").toString(), QStringLiteral("lab"));
    QCOMPARE(change.value("removed").toArray(), QJsonArray());

    // VLSM: office 50 hosts a /26 (62 usable), a link a /31 (2, RFC 3021); the rest of the /24 free.
    const QJsonObject placed = jsonOf(runCli({"plan", "vlsm", path, "10.0.8.0/24", "office=50,link=2", "--json"}));
    QCOMPARE(placed.value("host_rule").toString(), QStringLiteral("standard"));
    const QJsonArray subnets = placed.value("subnets").toArray();
    QCOMPARE(subnets.size(), 2);
    QCOMPARE(subnets[0].toObject().value("subnet").toString(), QStringLiteral("10.0.8.0/26"));
    QCOMPARE(subnets[0].toObject().value("hosts").toString(), QStringLiteral("62"));
    QCOMPARE(subnets[0].toObject().value("unused").toString(), QStringLiteral("12"));
    QCOMPARE(subnets[1].toObject().value("subnet").toString(), QStringLiteral("10.0.8.64/31"));
    QCOMPARE(subnets[1].toObject().value("hosts").toString(), QStringLiteral("2"));
    QCOMPARE(
        placed.value("free").toArray(),
        QJsonArray({"10.0.8.66/31", "10.0.8.68/30", "10.0.8.72/29", "10.0.8.80/28", "10.0.8.96/27", "10.0.8.128/25"}));
    QCOMPARE(placed.value("added").toArray().size(), 2);

    const Answer joined = runCli({"plan", "join", path, "10.0.4.0/22", "--force", "--json"});
    QCOMPARE(joined.status, 0);
    QCOMPARE(jsonOf(joined).value("removed").toArray(), QJsonArray({"10.0.4.0/24", "10.0.5.0/24"}));
}

void CliPlanTest::allocateUntilFull()
{
    // The servers' /22 has one free /23: the first allocation takes it, the second is refused.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    QVERIFY(writeAll(path, tree(Blocks)));
    QCOMPARE(runCli({"plan", "allocate", path, "10.0.4.0/22", "23"}).out, QByteArray("10.0.6.0/23\n"));
    const QByteArray full = readAll(path);
    const Answer answer = runCli({"plan", "allocate", path, "10.0.4.0/22", "24"});
    QCOMPARE(answer.status, 1);
    QVERIFY2(answer.err.endsWith(": 10.0.4.0/22 (servers) has no free /24 left\n"), answer.err.constData());
    QCOMPARE(readAll(path), full);
}

void CliPlanTest::importIntoPlan()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    const QByteArray before = tree(Blocks);
    QVERIFY(writeAll(path, before));
    // A plain list on standard input: a prefix, a range (one /22) and an IPv6 prefix, merged as reserved.
    const Answer answer = runCli({"plan", "import", path, "-", "--as", "reserved"},
                                 "# taken\n10.0.2.0/24\n10.0.8.0-10.0.11.255\n2001:db8:1::/48\n");
    QCOMPARE(answer.err, QByteArray());
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.out, QByteArray("10.0.2.0/24\n10.0.8.0/22\n2001:db8:1::/48\n"));
    const QByteArray reserved = "\"status\": \"reserved\"";
    QCOMPARE(readAll(path),
             tree({Lab, Staff, Guest, blockLine("10.0.2.0/24", "10.0.0.0/16", reserved), Servers, Web, Spare,
                   blockLine("10.0.8.0/22", "10.0.0.0/16", reserved), Site,
                   blockLine("2001:db8:1::/48", "2001:db8::/32", reserved)}));
    // A table with a block outside every root is refused whole, with its line.
    const QByteArray merged = readAll(path);
    const QString table = dir.filePath(QStringLiteral("table.txt"));
    QVERIFY(writeAll(table, "10.0.3.0/24\n192.168.0.0/24\n"));
    const Answer refused = runCli({"plan", "import", path, table});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("192.168.0.0/24 (line 2) lies in no root of the plan"), refused.err.constData());
    QCOMPARE(refused.out, QByteArray());
    QCOMPARE(readAll(path), merged);
    // A damaged table: its line and column.
    QVERIFY(writeAll(table, "prefix,status,description\n10.0.3.0/24,active,\"open\n"));
    const Answer damaged = runCli({"plan", "import", path, table});
    QCOMPARE(damaged.status, 1);
    QVERIFY2(damaged.err.startsWith((table + QStringLiteral(":2:")).toUtf8()), damaged.err.constData());
    QCOMPARE(readAll(path), merged);
}

void CliPlanTest::importNewPlan()
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("netbox.csv"));
    // NetBox's prefix import columns; the /16 nests in the /8 although it comes first.
    QVERIFY(writeAll(table, "prefix,status,description,vlan\n10.1.0.0/16,active,one,12\n10.0.0.0/8,container,all,\n"));
    const QString path = dir.filePath(QStringLiteral("new.veradine"));
    const Answer answer = runCli({"plan", "import", "--new", path, table});
    QCOMPARE(answer.status, 0);
    QCOMPARE(readAll(path),
             QByteArray("{\"format\": \"veradine-plan\", \"version\": 1,\n"
                        "\"settings\": {\"hostRule\": \"standard\"},\n"
                        "\"blocks\": [\n"
                        "{\"prefix\": \"10.0.0.0/8\", \"description\": \"all\", \"status\": \"container\"},\n"
                        "{\"prefix\": \"10.1.0.0/16\", \"parent\": \"10.0.0.0/8\", \"description\": "
                        "\"one\", \"status\": \"active\", \"vlan\": 12}\n"
                        "]}\n"));
    const QByteArray made = readAll(path);
    QCOMPARE(runCli({"plan", "import", "--new", path, table}).status, 1); // it exists now
    QCOMPARE(readAll(path), made);
    // A duplicate row: no file.
    QVERIFY(writeAll(table, "10.0.0.0/8\n10.0.0.0/8\n"));
    const QString other = dir.filePath(QStringLiteral("other.veradine"));
    const Answer twice = runCli({"plan", "import", "--new", other, table});
    QCOMPARE(twice.status, 1);
    QVERIFY2(twice.err.contains(":2: 10.0.0.0/8 is a block of the plan already"), twice.err.constData());
    QVERIFY(!QFile::exists(other));
}

void CliPlanTest::checkTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    const QByteArray before = tree(Blocks);
    QVERIFY(writeAll(path, before));
    const QString table = dir.filePath(QStringLiteral("netbox.csv"));
    QVERIFY(writeAll(table,
                     "prefix,status,vlan\n10.0.0.0/24,active,100\n192.168.0.0/24,active,\n"
                     "10.0.2.0/23,reserved,\n10.0.2.0/24,active,\n"));
    const Answer answer = runCli({"plan", "check", path, table, "--json"});
    QCOMPARE(answer.status, 0);
    const QJsonObject report = jsonOf(answer);
    QCOMPARE(report.value("format").toString(), QStringLiteral("netbox"));
    QStringList problems, free;
    for (const QJsonValue &value : report.value("findings").toArray()) {
        const QJsonObject finding = value.toObject();
        if (finding.value("kind").toString() == QLatin1String("free")) {
            free << finding.value("block").toString() + u' ' + finding.value("other").toString();
            continue;
        }
        problems << QStringLiteral("%1 %2 line %3, %4 line %5")
                        .arg(finding.value("kind").toString(), finding.value("block").toString())
                        .arg(finding.value("line").toInt())
                        .arg(finding.value("other").toString(QStringLiteral("-")))
                        .arg(finding.value("other_line").toInt());
    }
    problems.sort();
    // Line 2 is the plan's staff block again, line 3 lies in no root, line 5 lies inside line 4.
    QCOMPARE(problems,
             QStringList({"duplicate 10.0.0.0/24 line 2, 10.0.0.0/24 line 0",
                          "outside_roots 192.168.0.0/24 line 3, - line 0",
                          "overlap 10.0.2.0/24 line 5, 10.0.2.0/23 line 4"}));
    // The free space of the roots, the table's blocks taken: whatever else, the Lab's top /17 to /21
    // and all of the Site.
    for (const char *expected :
         {"10.0.8.0/21 10.0.0.0/16", "10.0.16.0/20 10.0.0.0/16", "10.0.32.0/19 10.0.0.0/16", "10.0.64.0/18 10.0.0.0/16",
          "10.0.128.0/17 10.0.0.0/16", "2001:db8::/32 2001:db8::/32"})
        QVERIFY2(free.contains(QLatin1String(expected)), expected);
    QCOMPARE(readAll(path), before);
    // The text lists the same findings, one a line.
    const Answer text = runCli({"plan", "check", path, table});
    QCOMPARE(text.out.count('\n'), report.value("findings").toArray().size());
    QVERIFY(text.out.contains("192.168.0.0/24 (line 3) lies in no root of the plan\n"));
}

void CliPlanTest::exportFormats()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    QVERIFY(writeAll(path, tree(Blocks)));
    // NetBox's prefix import: a header naming its columns, then a row a block in address order.
    const Answer netbox = runCli({"plan", "export", path, "--format", "netbox"});
    QCOMPARE(netbox.status, 0);
    const QList<QByteArray> rows = netbox.out.trimmed().split('\n');
    const QList<QByteArray> header = rows.first().split(',');
    QVERIFY(header.contains("prefix") && header.contains("status") && header.contains("vlan"));
    QStringList prefixes;
    for (qsizetype i = 1; i < rows.size(); ++i)
        prefixes << QString::fromUtf8(rows[i].split(',').at(header.indexOf("prefix")));
    QCOMPARE(prefixes,
             QStringList({"10.0.0.0/16", "10.0.0.0/24", "10.0.1.0/24", "10.0.4.0/22", "10.0.4.0/24", "10.0.5.0/24",
                          "2001:db8::/32"}));
    // --output writes the same bytes to a file.
    const QString out = dir.filePath(QStringLiteral("lab.csv"));
    const Answer written = runCli({"plan", "export", path, "--format", "netbox", "--output", out});
    QCOMPARE(written.status, 0);
    QCOMPARE(written.out, QByteArray());
    QCOMPARE(readAll(out), netbox.out);
    for (const char *format : {"phpipam", "csv", "json", "markdown", "html"}) {
        const Answer answer = runCli({"plan", "export", path, "--format", format});
        QCOMPARE(answer.status, 0);
        QVERIFY2(answer.out.contains("10.0.4.0"), format);
    }
    QVERIFY(!QJsonDocument::fromJson(runCli({"plan", "export", path, "--format", "json"}).out).isNull());
    const Answer bad = runCli({"plan", "export", path, "--format", "xml"});
    QCOMPARE(bad.status, 2);
    QVERIFY(bad.err.contains("\"xml\" is not an export format"));
}

void CliPlanTest::shareAndOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    const QByteArray before = tree(Blocks);
    QVERIFY(writeAll(path, before));
    const Answer shared = runCli({"plan", "share", path});
    QCOMPARE(shared.status, 0);
    const QByteArray code = shared.out.trimmed();
    QVERIFY(!code.isEmpty());
    for (const char ch : code)
        QVERIFY2(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_").contains(ch), code);
    const QJsonObject json = jsonOf(runCli({"plan", "share", path, "--json"}));
    QCOMPARE(json.value("code").toString().toUtf8(), code);
    QCOMPARE(json.value("length").toInt(), code.size());
    // The code, a link and standard input all open to the same file, byte for byte.
    const QString opened = dir.filePath(QStringLiteral("opened.veradine"));
    QCOMPARE(runCli({"plan", "open-share", opened, QString::fromLatin1(code)}).status, 0);
    QCOMPARE(readAll(opened), before);
    const Answer link = runCli({"plan", "share", path, "--link", "https://example.org/veradine/"});
    QCOMPARE(link.out, "https://example.org/veradine/#plan=" + code + '\n');
    QCOMPARE(runCli({"plan", "open-share", opened, QString::fromLatin1(link.out.trimmed()), "--force"}).status, 0);
    QCOMPARE(readAll(opened), before);
    const QString piped = dir.filePath(QStringLiteral("piped.veradine"));
    QCOMPARE(runCli({"plan", "open-share", piped, "-"}, "\n  " + code + "\n").status, 0);
    QCOMPARE(readAll(piped), before);
    // A damaged or cut code opens nothing.
    QByteArray damaged = code;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    const QString none = dir.filePath(QStringLiteral("none.veradine"));
    for (const QByteArray &bad : {damaged, code.left(code.size() / 2), QByteArray("abc*def")}) {
        const Answer answer = runCli({"plan", "open-share", none, QString::fromLatin1(bad)});
        QCOMPARE(answer.status, 1);
        QVERIFY2(answer.err.contains("share code"), answer.err.constData());
        QVERIFY(!QFile::exists(none));
    }
    // An existing file is kept.
    const Answer exists = runCli({"plan", "open-share", path, QString::fromLatin1(code)});
    QCOMPARE(exists.status, 1);
    QCOMPARE(readAll(path), before);
}

void CliPlanTest::damagedFileNamesLineAndColumn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.veradine"));
    // Line 5: the VLAN is out of range; its value starts at column 97.
    QByteArray damaged = tree(Blocks);
    damaged.replace("\"vlan\": 100", "\"vlan\": 5000");
    QVERIFY(writeAll(path, damaged));
    const Answer answer = runCli({"plan", "split", path, "10.0.1.0/24"});
    QCOMPARE(answer.status, 1);
    QCOMPARE(answer.err, (path + QStringLiteral(":5:97: VLAN 5000 is not from 1 to 4094\n")).toUtf8());
    QCOMPARE(readAll(path), damaged);
    const Answer missing = runCli({"plan", "show", dir.filePath(QStringLiteral("none.veradine"))});
    QCOMPARE(missing.status, 1);
    QVERIFY2(missing.err.contains("cannot read") && missing.err.contains("No such file"), missing.err.constData());
}

void CliPlanTest::closedPipeEndsAtOnce()
{
    // A plan of 65,537 blocks (10.0.0.0/8 and its /24s), whose show is some megabytes: the reader
    // goes after 20 bytes, and the program ends quietly with status 0.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.veradine"));
    QByteArray text = Head + "{\"prefix\": \"10.0.0.0/8\", \"status\": \"container\"}";
    for (int i = 0; i < 65536; ++i) {
        const QByteArray prefix = "10." + QByteArray::number(i >> 8) + '.' + QByteArray::number(i & 255) + ".0/24";
        text += ",\n" + blockLine(prefix, "10.0.0.0/8", "\"name\": \"net\", \"status\": \"active\"").chopped(2);
    }
    text += "\n" + Tail;
    QVERIFY(writeAll(path, text));
    QProcess shell;
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -o pipefail; \"$0\" plan show \"$1\" | head -c 20; echo \" status $?\" >&2"),
                 QStringLiteral(VERADINE_CLI), path});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.readAllStandardOutput(), QByteArray("Plan:       Lab\nHost"));
    QCOMPARE(shell.readAllStandardError(), QByteArray(" status 0\n")); // no message
    QCOMPARE(readAll(path), text);
}

QTEST_GUILESS_MAIN(CliPlanTest)
#include "test_cli_plan.moc"
