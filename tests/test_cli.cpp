// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// veradine-cli as a user runs it: the built program, its standard output, standard error and exit
// status. Expected figures are worked by hand or taken from the RFCs' examples.

#include "cli_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

using cli_test::Answer;
using cli_test::runCli;

// The single element of a --json answer.
QJsonObject onlyObject(const Answer &answer)
{
    const QJsonArray array = QJsonDocument::fromJson(answer.out).array();
    return array.size() == 1 ? array.first().toObject() : QJsonObject();
}

QStringList lines(const QByteArray &text)
{
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class CliTest : public QObject
{
    Q_OBJECT
private slots:
    void prefixFacts_data();
    void prefixFacts();
    void textForPeople();
    void badInputs_data();
    void badInputs();
    void validInputsAnsweredBesideInvalidOnes();
    void standardInputLines();
    void lineLengthLimit_data();
    void lineLengthLimit();
    void closedPipeEndsQuietly();
    void closedPipeEndsAtOnce();
    void addressAndMask_data();
    void addressAndMask();
    void hostRule_data();
    void hostRule();
    void jsonIsOneDocument_data();
    void jsonIsOneDocument();
    void csvHasHeader_data();
    void csvHasHeader();
    void whichShowsTheAddressAsked();
    void planning_data();
    void planning();
    void colourOnlyOnATerminal_data();
    void colourOnlyOnATerminal();
};

void CliTest::prefixFacts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // 192.168.1.77/26: 77 = 64 + 13, the block of 64 from .64 to .127.
    QTest::newRow("/26 network") << "192.168.1.77/26"
                                 << "network"
                                 << "192.168.1.64";
    QTest::newRow("/26 broadcast") << "192.168.1.77/26"
                                   << "broadcast"
                                   << "192.168.1.127";
    QTest::newRow("/26 first host") << "192.168.1.77/26"
                                    << "first_host"
                                    << "192.168.1.65";
    QTest::newRow("/26 last host") << "192.168.1.77/26"
                                   << "last_host"
                                   << "192.168.1.126";
    QTest::newRow("/26 hosts") << "192.168.1.77/26"
                               << "hosts"
                               << "62";
    QTest::newRow("/26 wildcard") << "192.168.1.77/26"
                                  << "wildcard"
                                  << "0.0.0.63";
    QTest::newRow("netmask given") << "172.16.5.4 255.255.240.0"
                                   << "network"
                                   << "172.16.0.0";
    QTest::newRow("netmask given, length") << "172.16.5.4/255.255.240.0"
                                           << "length_source"
                                           << "netmask";
    // RFC 3021: both addresses of a /31 are hosts, and there is no broadcast.
    QTest::newRow("RFC 3021 /31 first") << "10.0.0.1/31"
                                        << "first_host"
                                        << "10.0.0.0";
    QTest::newRow("RFC 3021 /31 last") << "10.0.0.1/31"
                                       << "last_host"
                                       << "10.0.0.1";
    QTest::newRow("RFC 3021 /31 hosts") << "10.0.0.1/31"
                                        << "hosts"
                                        << "2";
    QTest::newRow("/32 single host") << "192.0.2.5/32"
                                     << "first_host"
                                     << "192.0.2.5";
    QTest::newRow("/32 hosts") << "192.0.2.5/32"
                               << "hosts"
                               << "1";
    // RFC 6164: both addresses of a /127.
    QTest::newRow("RFC 6164 /127 first") << "2001:db8::/127"
                                         << "first_host"
                                         << "2001:db8::";
    QTest::newRow("RFC 6164 /127 hosts") << "2001:db8::/127"
                                         << "hosts"
                                         << "2";
    // RFC 4291 2.6.1: the first address of a /64 is the Subnet-Router anycast address.
    QTest::newRow("IPv6 /64 first host") << "2001:db8:1::77/64"
                                         << "first_host"
                                         << "2001:db8:1::1";
    QTest::newRow("IPv6 /64 network") << "2001:db8:1::77/64"
                                      << "network"
                                      << "2001:db8:1::";
    QTest::newRow("IPv6 /64 netmask") << "2001:db8:1::77/64"
                                      << "netmask"
                                      << "ffff:ffff:ffff:ffff::";
    QTest::newRow("::/0 addresses") << "::/0"
                                    << "addresses"
                                    << "340282366920938463463374607431768211456";
    QTest::newRow("RFC 5952 text") << "2001:0DB8:0:0:1:0:0:1/128"
                                   << "address"
                                   << "2001:db8::1:0:0:1";
    // A bare IPv4 address takes its class's length.
    QTest::newRow("bare class A") << "10.1.2.3"
                                  << "network"
                                  << "10.0.0.0";
    QTest::newRow("bare class A source") << "10.1.2.3"
                                         << "length_source"
                                         << "classful";
    QTest::newRow("bare class B") << "172.16.5.4"
                                  << "netmask"
                                  << "255.255.0.0";
    QTest::newRow("bare class C") << "199.1.2.3"
                                  << "broadcast"
                                  << "199.1.2.255";
    QTest::newRow("class") << "172.16.5.4/24"
                           << "class"
                           << "B";
    // The registries.
    QTest::newRow("RFC 1918") << "192.168.0.0/16"
                              << "rfc"
                              << "RFC 1918";
    QTest::newRow("RFC 6598 shared") << "100.64.0.0/10"
                                     << "rfc"
                                     << "RFC 6598";
    QTest::newRow("RFC 5737 documentation") << "198.51.100.0/24"
                                            << "type"
                                            << "documentation";
    QTest::newRow("RFC 3849 documentation") << "2001:db8::/32"
                                            << "type"
                                            << "documentation";
    QTest::newRow("RFC 4193 ULA") << "fd12:3456::/48"
                                  << "rfc"
                                  << "RFC 4193";
    QTest::newRow("loopback") << "127.0.0.1/8"
                              << "type"
                              << "loopback";
    QTest::newRow("global") << "8.8.8.0/24"
                            << "type"
                            << "global";
}

void CliTest::prefixFacts()
{
    QFETCH(QString, input);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const Answer answer = runCli({QStringLiteral("--json"), input});
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.err, QByteArray());
    const QJsonValue value = onlyObject(answer).value(key);
    QCOMPARE(value.isDouble() ? QString::number(value.toInt()) : value.toString(), expected);
}

void CliTest::textForPeople()
{
    const Answer answer = runCli({QStringLiteral("10.1.2.3"), QStringLiteral("10.0.0.1/31")});
    QCOMPARE(answer.status, 0);
    const QString text = QString::fromUtf8(answer.out);
    QVERIFY2(text.contains(QStringLiteral("Prefix:     8 (no length given: the classful length of class A)\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Broadcast:  10.255.255.255\n")));
    QVERIFY(text.contains(QStringLiteral("Hosts:      16,777,214\n")));
    QVERIFY(text.contains(QStringLiteral("Broadcast:  none (point-to-point link, RFC 3021)\n")));
    QVERIFY(text.contains(QStringLiteral("\n\nAddress:    10.0.0.1\n"))); // a blank line between answers
    QVERIFY(!text.contains(u'\033')); // no colour off a terminal
}

void CliTest::badInputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("octet above 255") << QStringList{"10.0.0.256/8"} << 1
                                     << "10.0.0.256/8: octet 4 is 256, at most 255 (at character 8)\n";
    QTest::newRow("length above 32") << QStringList{"10.0.0.0/33"} << 1
                                     << "10.0.0.0/33: prefix length 33 is more than 32";
    QTest::newRow("empty") << QStringList{""} << 1 << ": the text is empty\n";
    QTest::newRow("letters") << QStringList{"ten.0.0.0"} << 1 << "ten.0.0.0: \"t\" is not allowed";
    QTest::newRow("non-contiguous mask") << QStringList{"10.0.0.0/255.0.255.0"} << 1 << "is not contiguous";
    QTest::newRow("two ::") << QStringList{"2001::db8::1/64"} << 1 << "\"::\" may stand only once";
    QTest::newRow("zone") << QStringList{"fe80::1%eth0/64"} << 1 << "zone identifiers";
    QTest::newRow("negative length") << QStringList{"10.0.0.0/-8"} << 1 << "\"-\" is not allowed in a prefix length";
    QTest::newRow("control characters shown as ?") << QStringList{"10.0.\x01.0"} << 1 << "10.0.?.0: ";
    QTest::newRow("huge input") << QStringList{QString(100000, u'9')} << 1 << "...: ";
    QTest::newRow("split shorter than parent")
        << QStringList{"--split", "8", "10.0.0.0/16"} << 1 << "10.0.0.0/16 cannot be split into /8 subnets";
    QTest::newRow("split of another family's length")
        << QStringList{"--split", "64", "10.0.0.0/8"} << 1 << "prefix length 64 is more than 32";
    QTest::newRow("too many to list") << QStringList{"--split", "128", "::/0"} << 1 << "too many to list";
    QTest::newRow("nth beyond") << QStringList{"--split", "30", "--nth", "5", "10.0.0.0/28"} << 1
                                << "--nth 5: 10.0.0.0/28 has subnets 1 to 4";
    QTest::newRow("which outside") << QStringList{"--split", "30", "--which", "10.0.1.1", "10.0.0.0/28"} << 1
                                   << "10.0.0.0/28 does not hold 10.0.1.1";
    QTest::newRow("vlsm too big") << QStringList{"--vlsm", "300", "192.168.0.0/24"} << 1 << "does not fit";
    QTest::newRow("range reversed") << QStringList{"--range", "10.0.0.9-10.0.0.1"} << 1 << "comes after the last";
    QTest::newRow("range families") << QStringList{"--range", "10.0.0.1-::1"} << 1 << "of one family";
    QTest::newRow("range without dash") << QStringList{"--range", "10.0.0.1"} << 1 << "FIRST-LAST";
    QTest::newRow("range second address") << QStringList{"--range", "10.0.0.1-10.0.0.x"} << 1 << "(at character 17)";
    QTest::newRow("classful bits") << QStringList{"--classful", "199.0.0.0", "--bits", "7"} << 1
                                   << "a class C network has 6 bits available";
    QTest::newRow("classful subnet") << QStringList{"--classful", "199.0.0.0", "--bits", "2", "--subnet", "5"} << 1
                                     << "numbered 1 to 4";
    // Usage errors: nothing is answered.
    QTest::newRow("no input") << QStringList{} << 2 << "veradine-cli: no input given\n";
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "10.0.0.0/8"} << 2 << "unknown option --frobnicate";
    QTest::newRow("missing value") << QStringList{"10.0.0.0/8", "--split"} << 2 << "--split needs a value";
    QTest::newRow("split not a number") << QStringList{"--split", "x", "10.0.0.0/8"} << 2
                                        << "--split: \"x\" is not a prefix length";
    QTest::newRow("json and csv") << QStringList{"--json", "--csv", "10.0.0.0/8"} << 2 << "exclude each other";
    QTest::newRow("two modes") << QStringList{"--split", "9", "--summarize", "10.0.0.0/8"} << 2 << "cannot be combined";
    QTest::newRow("nth without split") << QStringList{"--nth", "2", "10.0.0.0/8"} << 2 << "go with --split";
    QTest::newRow("bits without classful") << QStringList{"--bits", "2", "10.0.0.0/8"} << 2 << "go with --classful";
    QTest::newRow("vlsm list") << QStringList{"--vlsm", "a=,2", "10.0.0.0/8"} << 2 << "is not a number of hosts";
    QTest::newRow("split count 0") << QStringList{"--split-count", "0", "10.0.0.0/8"} << 2 << "(1 or more)";
    QTest::newRow("count above 2^128") << QStringList{"--split-count", QString(40, u'9'), "::/0"} << 2
                                       << "is not a number of subnets";
}

void CliTest::badInputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Answer answer = runCli(arguments);
    QCOMPARE(answer.status, status);
    QVERIFY2(QString::fromUtf8(answer.err).contains(message), answer.err.constData());
    QCOMPARE(answer.out, QByteArray()); // nothing half-written
    if (status == 2)
        QVERIFY(answer.err.endsWith("Try 'veradine-cli --help' for more information.\n"));
    // No JSON but a complete, empty array.
    const Answer json = runCli(QStringList{QStringLiteral("--json")} + arguments);
    QCOMPARE(json.status, status);
    QCOMPARE(json.out, status == 2 ? QByteArray() : QByteArray("[]\n"));
}

void CliTest::validInputsAnsweredBesideInvalidOnes()
{
    const Answer answer = runCli({QStringLiteral("--json"), QStringLiteral("10.0.0.0/8"), QStringLiteral("bad"),
                                  QStringLiteral("2001:db8::/32"), QStringLiteral("1.2.3.4/40")});
    QCOMPARE(answer.status, 1);
    const QJsonArray array = QJsonDocument::fromJson(answer.out).array();
    QCOMPARE(array.size(), 2);
    QCOMPARE(array[0].toObject().value("network").toString(), QStringLiteral("10.0.0.0"));
    QCOMPARE(array[1].toObject().value("network").toString(), QStringLiteral("2001:db8::"));
    QCOMPARE(lines(answer.err).size(), 2);
}

void CliTest::standardInputLines()
{
    const QByteArray input = "# office networks\n"
                             "10.0.0.0/8\n"
                             "\n"
                             "   \t\n"
                             "192.168.1.0/24   # lab\n"
                             "192.168.1.300/24\r\n"
                             "2001:db8::/48"; // no final line break
    const Answer answer = runCli({QStringLiteral("--csv"), QStringLiteral("-")}, input);
    QCOMPARE(answer.status, 1);
    const QStringList rows = lines(answer.out);
    QCOMPARE(rows.size(), 4); // the header and three answers
    QVERIFY(rows[1].startsWith(QStringLiteral("10.0.0.0/8,10.0.0.0,10.0.0.0,8,")));
    QVERIFY(rows[2].startsWith(QStringLiteral("192.168.1.0/24,")));
    QVERIFY(rows[3].startsWith(QStringLiteral("2001:db8::/48,")));
    QCOMPARE(answer.err, QByteArray("line 6: 192.168.1.300/24: octet 4 is 300, at most 255 (at character 11)\n"));

    // Arguments and standard input mix, in order; an overlong line is reported and skipped.
    const QByteArray longLine = QByteArray(5000, '1') + "\n10.0.0.0/30\n";
    const Answer mixed = runCli({QStringLiteral("--summarize"), QStringLiteral("10.0.0.4/30"), QStringLiteral("-")},
                                longLine);
    QCOMPARE(mixed.status, 1);
    QCOMPARE(mixed.out, QByteArray("10.0.0.0/29\n"));
    QVERIFY(mixed.err.startsWith("line 1: 1111"));
    QVERIFY(mixed.err.contains("longer than 4096 characters"));
}

void CliTest::lineLengthLimit_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");

    // A prefix padded with blanks and a comment to exactly the limit, and one character past it.
    const QByteArray prefix = "10.0.0.0/8 #";
    QTest::newRow("at the limit") << prefix + QByteArray(4096 - prefix.size(), 'x') << true;
    QTest::newRow("one past it") << prefix + QByteArray(4097 - prefix.size(), 'x') << false;
    // The limit counts characters, not bytes: 4,084 two-byte letters still fit.
    QTest::newRow("at the limit in UTF-8") << prefix + QString(4096 - prefix.size(), QChar(0xe9)).toUtf8() << true;
    QTest::newRow("one past it in UTF-8") << prefix + QString(4097 - prefix.size(), QChar(0xe9)).toUtf8() << false;
    QTest::newRow("at the limit, CRLF") << prefix + QByteArray(4096 - prefix.size(), 'x') + '\r' << true;
}

void CliTest::lineLengthLimit()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    // The line, then another that is answered either way.
    const Answer answer = runCli({QStringLiteral("--csv"), QStringLiteral("-")}, line + "\n192.0.2.0/24\n");
    const QStringList rows = lines(answer.out);
    if (accepted) {
        QCOMPARE(answer.status, 0);
        QCOMPARE(answer.err, QByteArray());
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[1].startsWith(QStringLiteral("10.0.0.0/8,10.0.0.0,10.0.0.0,8,")));
    } else {
        QCOMPARE(answer.status, 1);
        QVERIFY2(answer.err.startsWith("line 1: 10.0.0.0/8 #xxx")
                     || answer.err.startsWith("line 1: 10.0.0.0/8 #\xc3\xa9"),
                 answer.err.constData());
        QVERIFY2(answer.err.endsWith(": the line is longer than 4096 characters\n"), answer.err.constData());
        QCOMPARE(lines(answer.err).size(), 1);
        QCOMPARE(rows.size(), 2);
    }
    QVERIFY(rows.last().startsWith(QStringLiteral("192.0.2.0/24,")));
}

void CliTest::closedPipeEndsQuietly()
{
    QProcess shell;
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -o pipefail; \"$0\" --split 32 10.0.0.0/8 | head -n 3; echo \"status $?\" >&2"),
                 QStringLiteral(VERADINE_CLI)});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.readAllStandardOutput(), QByteArray("10.0.0.0/32\n10.0.0.1/32\n10.0.0.2/32\n"));
    QCOMPARE(shell.readAllStandardError(), QByteArray("status 0\n"));
}

void CliTest::closedPipeEndsAtOnce()
{
    // 2^32 rows of JSON would take the program many minutes to write: it must stop at the first
    // write after the reader has gone, not finish the listing quietly. Standard input stays open and
    // unread, so a program that went on to "-" after the listing would wait for ever.
    QProcess shell;
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("set -o pipefail; \"$0\" --json --split 64 2001:db8::/32 - | head -c 22; "
                                "echo \" status $?\" >&2"),
                 QStringLiteral(VERADINE_CLI)});
    QVERIFY(shell.waitForStarted());
    QVERIFY2(shell.waitForFinished(60000), "veradine-cli went on writing after its reader had gone");
    QCOMPARE(shell.readAllStandardOutput(), QByteArray("[\n{\"parent\":\"2001:db8:"));
    QCOMPARE(shell.readAllStandardError(), QByteArray(" status 0\n")); // no message
}

void CliTest::addressAndMask_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("answers"); // network/length and how the length was given, per answer

    // A netmask or wildcard mask right after an address without a length belongs to it.
    QTest::newRow("netmask word") << QStringList{"10.45.192.0", "255.255.240.0"}
                                  << QStringList{"10.45.192.0/20 netmask"};
    QTest::newRow("wildcard word") << QStringList{"10.45.192.0", "0.0.15.255"}
                                   << QStringList{"10.45.192.0/20 wildcard"};
    QTest::newRow("wildcard after slash")
        << QStringList{"10.45.200.17/0.0.15.255"} << QStringList{"10.45.192.0/20 wildcard"};
    QTest::newRow("netmask in one argument")
        << QStringList{"10.45.200.17 255.255.240.0"} << QStringList{"10.45.192.0/20 netmask"};
    QTest::newRow("host mask") << QStringList{"192.0.2.7", "255.255.255.255"} << QStringList{"192.0.2.7/32 netmask"};
    QTest::newRow("all-zero mask is /0") << QStringList{"192.0.2.7", "0.0.0.0"} << QStringList{"0.0.0.0/0 netmask"};
    QTest::newRow("then another prefix") << QStringList{"10.0.0.0", "255.255.0.0", "192.168.1.0/24"}
                                         << QStringList{"10.0.0.0/16 netmask", "192.168.1.0/24 length"};
    // Not a mask, or nothing to belong to: separate inputs.
    QTest::newRow("two addresses") << QStringList{"10.1.2.3", "10.1.2.4"}
                                   << QStringList{"10.0.0.0/8 classful", "10.0.0.0/8 classful"};
    QTest::newRow("non-contiguous word") << QStringList{"10.1.2.3", "255.0.255.0"}
                                         << QStringList{"10.0.0.0/8 classful", "255.0.255.0/24 classful"};
    QTest::newRow("after a length") << QStringList{"10.0.0.0/8", "255.255.0.0"}
                                    << QStringList{"10.0.0.0/8 length", "255.255.0.0/24 classful"};
    QTest::newRow("after IPv6") << QStringList{"2001:db8::", "255.255.0.0"}
                                << QStringList{"2001:db8::/128 host", "255.255.0.0/24 classful"};
    QTest::newRow("with a split") << QStringList{"--split", "26", "192.168.1.0", "255.255.255.0"}
                                  << QStringList{"192.168.1.0/24 split"};
}

void CliTest::addressAndMask()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, answers);
    const Answer answer = runCli(QStringList{QStringLiteral("--json")} + arguments);
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.err, QByteArray());
    const QJsonArray array = QJsonDocument::fromJson(answer.out).array();
    QStringList got;
    for (const QJsonValue &element : array) {
        const QJsonObject object = element.toObject();
        if (object.contains(QStringLiteral("subnets"))) {
            got << object.value("parent").toString() + QStringLiteral(" split");
            QCOMPARE(object.value("count").toString(), QStringLiteral("4"));
            continue;
        }
        got << QStringLiteral("%1/%2 %3")
                   .arg(object.value("network").toString())
                   .arg(object.value("prefix").toInt())
                   .arg(object.value("length_source").toString());
    }
    QCOMPARE(got, answers);
}

void CliTest::hostRule_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("expected"); // lines that must be in the output (or the error)

    QTest::newRow("standard /31") << QStringList{"10.0.0.0/31"} << 0
                                  << QStringList{"Hosts:      2", "Host rule:  standard (RFC 3021 /31, /32)"};
    QTest::newRow("classic /31") << QStringList{"--host-rule", "classic", "10.0.0.0/31"} << 0
                                 << QStringList{"Hosts:      0", "Host rule:  no /31 and /32 for hosts"};
    QTest::newRow("classic /127: the first address is no host")
        << QStringList{"--host-rule=classic", "2001:db8::/127"} << 0 << QStringList{"Hosts:      1"};
    QTest::newRow("classic JSON") << QStringList{"--json", "--host-rule", "classic", "192.0.2.0/30"} << 0
                                  << QStringList{"\"hosts\":\"2\"", "\"host_rule\":\"classic\""};
    // RFC 3021: four /31s fill a /29, each with 2 hosts.
    QTest::newRow("VLSM standard") << QStringList{"--vlsm", "a=2,b=2,c=2,d=2", "192.0.2.0/29"} << 0
                                   << QStringList{"Host rule: standard (RFC 3021 /31, /32)",
                                                  "d     192.0.2.6/31  192.0.2.6   192.0.2.7  -          2      2"};
    QTest::newRow("VLSM classic") << QStringList{"--host-rule", "classic", "--vlsm", "a=2,b=2,c=2,d=2", "192.0.2.0/29"}
                                  << 1 << QStringList{"\"c\" (2 hosts, a /30) does not fit"};
    QTest::newRow("VLSM JSON says the rule") << QStringList{"--json", "--vlsm", "a=2", "192.0.2.0/30"} << 0
                                             << QStringList{"{\"parent\":\"192.0.2.0/30\",\"host_rule\":\"standard\","};
    QTest::newRow("unknown rule") << QStringList{"--host-rule", "cisco", "10.0.0.0/8"} << 2
                                  << QStringList{"--host-rule: \"cisco\" is not a host rule (standard or classic)"};
}

void CliTest::hostRule()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, expected);
    const Answer answer = runCli(arguments);
    QCOMPARE(answer.status, status);
    const QString text = QString::fromUtf8(status == 0 ? answer.out : answer.err);
    for (const QString &line : expected)
        QVERIFY2(text.contains(line), qPrintable(text));
}

void CliTest::jsonIsOneDocument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("check"); // key=value of the last element (a path with "/")

    QTest::newRow("split") << QStringList{"--json", "--split", "30", "10.0.0.0/28", "10.0.1.0/30"}
                           << "subnets/0/subnet=10.0.1.0/30";
    QTest::newRow("split count") << QStringList{"--json", "--split-count", "3", "2001:db8::/32"}
                                 << "subnets/3/subnet=2001:db8:c000::/34";
    QTest::newRow("nth") << QStringList{"--json", "--split", "24", "--nth", "256", "10.0.0.0/16"}
                         << "network=10.0.255.0";
    QTest::newRow("which") << QStringList{"--json", "-S", "64", "--which", "2001:db8:0:7::9", "2001:db8::/48"}
                           << "index=8";
    QTest::newRow("vlsm") << QStringList{"--json", "--vlsm", "a=100,b=50", "10.0.0.0/24"} << "subnets/1/name=b";
    QTest::newRow("range") << QStringList{"--json", "--range", "10.0.0.0-10.0.0.255"} << "prefixes/0=10.0.0.0/24";
    QTest::newRow("summarize") << QStringList{"--json", "--summarize", "10.0.0.0/25", "10.0.0.128/25"}
                               << "=10.0.0.0/24";
    QTest::newRow("reverse") << QStringList{"--json", "--reverse-dns", "2001:db8::/32"}
                             << "zones/0=8.b.d.0.1.0.0.2.ip6.arpa";
    QTest::newRow("classful") << QStringList{"--json", "--classful", "10.0.0.0", "--bits", "22", "--subnet", "1"}
                              << "rows/3/details=Reserved Subnet. DO NOT USE";
}

void CliTest::jsonIsOneDocument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, check);
    const Answer answer = runCli(arguments);
    QCOMPARE(answer.status, 0);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(answer.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isArray());
    QJsonValue value = document.array().last();
    const QString path = check.section(u'=', 0, 0);
    for (const QString &step : path.split(u'/', Qt::SkipEmptyParts)) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(step);
    }
    QCOMPARE(value.toString(), check.section(u'=', 1));
}

void CliTest::csvHasHeader_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("prefix")
        << QStringList{"--csv", "192.0.2.0/24"}
        << QStringList{"input,address,network,prefix,netmask,wildcard,broadcast,first_host,last_host,addresses,hosts,"
                       "type,type_name,rfc,class,family,host_rule,globally_reachable,within,reverse_dns,binary,"
                       "length_source",
                       "192.0.2.0/24,192.0.2.0,192.0.2.0,24,255.255.255.0,0.0.0.255,192.0.2.255,192.0.2.1,"
                       "192.0.2.254,256,254,documentation,Documentation (TEST-NET-1),RFC 5737,C,ipv4,standard,no,,"
                       "2.0.192.in-addr.arpa,11000000.00000000.00000010.00000000,length"};
    QTest::newRow("split") << QStringList{"--csv", "--split", "31", "10.0.0.0/30"}
                           << QStringList{"name,subnet,first_host,last_host,broadcast,hosts,requested,unused",
                                          "1,10.0.0.0/31,10.0.0.0,10.0.0.1,,2,,",
                                          "2,10.0.0.2/31,10.0.0.2,10.0.0.3,,2,,"};
    // Two addresses reserved in every subnet, as classic subnetting counts: 2 hosts take a /30.
    QTest::newRow("vlsm with a quoted name")
        << QStringList{"--csv", "--host-rule", "classic", "--vlsm", "\"a\"=2", "10.0.0.0/29"}
        << QStringList{"name,subnet,first_host,last_host,broadcast,hosts,requested,unused",
                       "\"\"\"a\"\"\",10.0.0.0/30,10.0.0.1,10.0.0.2,10.0.0.3,2,2,0",
                       // Unused counts the hosts no request takes: a free /30 has 2 (not its 4 addresses).
                       "(free),10.0.0.4/30,10.0.0.5,10.0.0.6,10.0.0.7,2,,2"};
    // The standard rule: 2 hosts fit a /31 (RFC 3021), whose hosts are both its addresses.
    QTest::newRow("vlsm, /31 for 2 hosts")
        << QStringList{"--csv", "--vlsm", "a=2", "10.0.0.0/29"}
        << QStringList{"name,subnet,first_host,last_host,broadcast,hosts,requested,unused",
                       "a,10.0.0.0/31,10.0.0.0,10.0.0.1,,2,2,0", "(free),10.0.0.2/31,10.0.0.2,10.0.0.3,,2,,2",
                       "(free),10.0.0.4/30,10.0.0.5,10.0.0.6,10.0.0.7,2,,2"};
    QTest::newRow("reverse") << QStringList{"--csv", "--reverse-dns", "10.0.0.0/23"}
                             << QStringList{"prefix,zone", "10.0.0.0/23,0.0.10.in-addr.arpa",
                                            "10.0.0.0/23,1.0.10.in-addr.arpa"};
}

void CliTest::csvHasHeader()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const Answer answer = runCli(arguments);
    QCOMPARE(answer.status, 0);
    QCOMPARE(lines(answer.out), expected);
}

void CliTest::whichShowsTheAddressAsked()
{
    // 10.45.200.17 in the /20s of 10.0.0.0/8, worked by hand: (45 x 256 + 192) / 16 = 732 subnets come
    // before 10.45.192.0/20, so it is subnet 733 of 4,096. The line "Address:" holds the address asked
    // about, the line "Network:" its subnet.
    const QStringList arguments = {"--split", "20", "--which", "10.45.200.17", "10.0.0.0/8"};
    const Answer text = runCli(arguments);
    QCOMPARE(text.status, 0);
    QCOMPARE(lines(text.out).mid(0, 3),
             (QStringList{"Subnet:     733 of 4,096", "Address:    10.45.200.17", "Network:    10.45.192.0/20"}));
    const Answer json = runCli(QStringList{QStringLiteral("--json")} + arguments);
    QCOMPARE(json.status, 0);
    const QJsonObject row = QJsonDocument::fromJson(json.out).array().first().toObject();
    QCOMPARE(row.value("address").toString(), QStringLiteral("10.45.200.17"));
    QCOMPARE(row.value("network").toString(), QStringLiteral("10.45.192.0"));
    QCOMPARE(row.value("index").toString(), QStringLiteral("733"));
    // --nth has no address of its own: the row's address is its subnet's.
    const Answer nth = runCli({"--split", "20", "--nth", "733", "10.0.0.0/8"});
    QCOMPARE(lines(nth.out).mid(1, 2), (QStringList{"Address:    10.45.192.0", "Network:    10.45.192.0/20"}));
}

void CliTest::planning_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("split /30 of a /28") << QStringList{"--split", "30", "10.0.0.0/28"}
                                        << QStringList{"10.0.0.0/30", "10.0.0.4/30", "10.0.0.8/30", "10.0.0.12/30"};
    QTest::newRow("split clears host bits")
        << QStringList{"-S", "26", "192.168.1.77/25"} << QStringList{"192.168.1.0/26", "192.168.1.64/26"};
    QTest::newRow("split IPv6") << QStringList{"-S", "64", "2001:db8::/63"}
                                << QStringList{"2001:db8::/64", "2001:db8:0:1::/64"};
    QTest::newRow("split count 5 gives 8")
        << QStringList{"--split-count", "5", "10.0.0.0/24"}
        << QStringList{"10.0.0.0/27",   "10.0.0.32/27",  "10.0.0.64/27",  "10.0.0.96/27",
                       "10.0.0.128/27", "10.0.0.160/27", "10.0.0.192/27", "10.0.0.224/27"};
    QTest::newRow("range") << QStringList{"--range", "192.168.0.10-192.168.0.20"}
                           << QStringList{"192.168.0.10/31", "192.168.0.12/30", "192.168.0.16/30", "192.168.0.20/32"};
    QTest::newRow("range IPv6") << QStringList{"-r", "2001:db8::-2001:db8::ffff:ffff:ffff:ffff"}
                                << QStringList{"2001:db8::/64"};
    // RFC 4632 3.1: 192.168.0.0/24 to 192.168.7.0/24 aggregate to 192.168.0.0/21.
    QTest::newRow("summarize RFC 4632") << QStringList{"--summarize", "192.168.0.0/24", "192.168.1.0/24",
                                                       "192.168.2.0/23", "192.168.4.0/22"}
                                        << QStringList{"192.168.0.0/21"};
    QTest::newRow("summarize both families")
        << QStringList{"--summarize", "2001:db8::/33", "2001:db8:8000::/33", "10.0.0.1", "10.0.0.0"}
        << QStringList{"10.0.0.0/31", "2001:db8::/32"};
    QTest::newRow("reverse /22") << QStringList{"--reverse-dns", "10.20.4.0/22"}
                                 << QStringList{"4.20.10.in-addr.arpa", "5.20.10.in-addr.arpa", "6.20.10.in-addr.arpa",
                                                "7.20.10.in-addr.arpa"};
    QTest::newRow("reverse host") << QStringList{"--reverse-dns", "192.0.2.1"} << QStringList{"1.2.0.192.in-addr.arpa"};
}

void CliTest::planning()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    const Answer answer = runCli(arguments);
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.err, QByteArray());
    QCOMPARE(lines(answer.out), expected);
}

void CliTest::colourOnlyOnATerminal_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("noColor"); // the value of NO_COLOR, empty: unset
    QTest::addColumn<bool>("coloured");

    QTest::newRow("terminal") << ""
                              << "" << true;
    QTest::newRow("NO_COLOR set") << ""
                                  << "1" << false;
    QTest::newRow("--no-color") << "--no-color"
                                << "" << false;
    QTest::newRow("--json") << "--json"
                            << "" << false;
}

void CliTest::colourOnlyOnATerminal()
{
    QFETCH(QString, options);
    QFETCH(QString, noColor);
    QFETCH(bool, coloured);
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        QSKIP("script (util-linux), which gives the program a terminal, is missing");
    // script(1) runs the command on a pseudo-terminal of its own.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("NO_COLOR"));
    if (!noColor.isEmpty())
        env.insert(QStringLiteral("NO_COLOR"), noColor);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("script"),
                  {QStringLiteral("-qec"), QStringLiteral(VERADINE_CLI " %1 10.0.0.0/8").arg(options),
                   QStringLiteral("/dev/null")});
    QVERIFY(process.waitForFinished(30000));
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY2(out.contains("10.0.0.0"), out.constData());
    QCOMPARE(out.contains('\033'), coloured);
}

QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"
