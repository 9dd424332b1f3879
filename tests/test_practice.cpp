// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Practice without a page: codes, the problems a code gives, answers as people write them, the
// working, and a session's score. The expected values are worked by hand (the user guide's worked
// example among them) or come from the RFCs' examples, never from the practice code itself.

#include "core_text.h"
#include "practice.h"

#include <QRegularExpression>
#include <QTest>

using namespace veradine;
using namespace veradine::practice;

Q_DECLARE_METATYPE(veradine::practice::Verdict)

namespace {

Ipv4Address v4(const char *text)
{
    return *parseIpv4(QString::fromLatin1(text));
}

Prefix prefixOf(const char *text)
{
    return parsePrefix(QString::fromLatin1(text))->prefix;
}

// The problems of the answer-form table, each worked by hand.
Problem fixture(const QString &name)
{
    // The user guide's worked example: 172.16.0.0 with 5 subnet bits.
    if (name == u"mask")
        return make::mask(v4("172.16.0.0"), 5);
    if (name == u"hosts")
        return make::hosts(v4("172.16.0.0"), 5);
    if (name == u"subnet 3")
        return make::subnetAddresses(v4("172.16.0.0"), 5, 3);
    if (name == u"class")
        return make::classAndBits(v4("172.16.0.0"));
    if (name == u"v6 /48")
        return make::ipv6Subnet(*parseAddress(u"2001:db8:42:1:2::3"), 48);
    if (name == u"zones")
        return make::nibbleZones(prefixOf("2001:db8:42::/47"));
    if (name == u"/26")
        return make::containingSubnet(Address(v4("10.1.2.77")), 26);
    qFatal("no fixture %s", qPrintable(name));
}

QStringList answerTexts(const Problem &problem)
{
    QStringList answers;
    for (int i = 0; i < problem.partCount(); ++i)
        answers << problem.answerText(i);
    return answers;
}

} // namespace

class TestPractice : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void knownCodes_data();
    void knownCodes();
    void handWorked_data();
    void handWorked();
    void answerForms_data();
    void answerForms();
    void wholeAnswer();
    void workingAgreesWithAnswers();
    void session();
    void badInput();
};

// ---- Codes ----

void TestPractice::codes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("code"); // as written back, or empty for an error
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<QString>("reason");
    QTest::newRow("as shown") << "C2-7KQ4"
                              << "C2-7KQ4" << qsizetype{0} << "";
    QTest::newRow("lower case, no dash") << "c27kq4"
                                         << "C2-7KQ4" << qsizetype{0} << "";
    QTest::newRow("blanks around") << "  l3-zzzz\t"
                                   << "L3-ZZZZ" << qsizetype{0} << "";
    QTest::newRow("zeros") << "L1-0000"
                           << "L1-0000" << qsizetype{0} << "";
    QTest::newRow("empty") << "   "
                           << "" << qsizetype{0} << "the code is empty";
    QTest::newRow("other set") << "B2-7KQ4"
                               << "" << qsizetype{1} << "a code starts with C (classful) or L (classless), not \"B\"";
    QTest::newRow("level 4") << "C4-7KQ4"
                             << "" << qsizetype{2} << "the level is 1, 2 or 3, not \"4\"";
    QTest::newRow("letter O") << "C2-7KO4"
                              << "" << qsizetype{6} << "codes have no letter O: did you mean the digit 0?";
    QTest::newRow("letter l") << "C2-l000"
                              << "" << qsizetype{4} << "codes have no letter L: did you mean the digit 1?";
    QTest::newRow("letter U") << "C2-U000"
                              << "" << qsizetype{4} << "codes have no letter U: did you mean V?";
    QTest::newRow("symbol") << "C2-7K#4"
                            << "" << qsizetype{6} << "\"#\" is not allowed in a code";
    QTest::newRow("short") << "C2-7KQ"
                           << "" << qsizetype{7}
                           << "the code is too short: it has a letter, a level and 4 characters, as C2-7KQ4";
    QTest::newRow("long") << "C2-7KQ44"
                          << "" << qsizetype{8}
                          << "the code is too long: it has a letter, a level and 4 characters, as C2-7KQ4";
}

void TestPractice::codes()
{
    QFETCH(QString, input);
    QFETCH(QString, code);
    const Result<Code> parsed = parseCode(input);
    if (code.isEmpty()) {
        QVERIFY(!parsed.ok());
        QTEST(parsed.error().position, "position");
        QTEST(parsed.error().reason, "reason");
        return;
    }
    QVERIFY2(parsed.ok(), qPrintable(parsed.ok() ? QString() : parsed.error().reason));
    QCOMPARE(codeText(*parsed), code);
    QCOMPARE(*parseCode(codeText(*parsed)), *parsed);
}

// ---- The generator's sequence ----

// Known codes give known problems. Each row was checked by hand when the generator was written;
// a change of the generator (its constants, its draws or their order) makes this fail, and would
// break every code a class has shared.
void TestPractice::knownCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");
    // 161 is class B: 16 host bits, 11 borrowed leave 5: 2^5 - 2 = 30 hosts; (2^11 - 2) x 30.
    QTest::newRow("C2-7KQ4 #1")
        << "C2-7KQ4" << 0
        << "Network 161.115.000.000 (class B) is subnetted by borrowing 11 bits. How many hosts "
           "does each subnet have (Hosts per Subnet), and how many hosts do the useable "
           "subnets have together (Useable Hosts)?"
        << QStringList{"30", "61,380"};
    // 24 - 10 = 14 host bits: subnets 16,384 apart; subnet 38 starts 37 x 16,384 = 606,208 =
    // 9 x 65,536 + 64 x 256 addresses in.
    QTest::newRow("C2-7KQ4 #2") << "C2-7KQ4" << 1
                                << "Network 062.000.000.000 (class A) is subnetted by borrowing 10 bits. The subnets "
                                   "are numbered from 1; subnet 1 is the reserved all-zeros subnet. Give the subnet "
                                   "address, the first host, the last host and the broadcast address of subnet 38 "
                                   "(useable subnet 37 of 1,022)."
                                << QStringList{"062.009.064.000", "062.009.064.001", "062.009.127.254",
                                               "062.009.127.255"};
    // 2^10 - 2 = 1,022 < 1,824 <= 2^11 - 2 = 2,046: 11 bits, 16 + 11 = 27 ones.
    QTest::newRow("C2-7KQ4 #3") << "C2-7KQ4" << 2
                                << "Network 132.176.000.000 (class B) needs at least 1,824 useable subnets (the first "
                                   "and the last subnet are reserved). How many bits must be borrowed, at the fewest, "
                                   "and what is the subnet mask?"
                                << QStringList{"11", "255.255.255.224"};
    QTest::newRow("C1-0000 #2") << "C1-0000" << 1
                                << "What is the class of network 187.152.000.000, and how many bits are available for "
                                   "subnets (the host bits of the class, less the 2 that every subnet keeps)?"
                                << QStringList{"B", "14"};
    // /14: 118.28 is a multiple of 4 in the second octet; 28 / 4 = 7, subnet 8.
    QTest::newRow("C3-ZZZZ #4") << "C3-ZZZZ" << 3
                                << "Network 118.000.000.000 (class A) is subnetted by borrowing 6 bits. The subnets "
                                   "are numbered from 1; subnet 1 is the reserved all-zeros subnet. Which subnet holds "
                                   "host 118.028.093.211, and what are the host's network portion and host portion, "
                                   "in dotted decimal?"
                                << QStringList{"8", "118.028.000.000", "000.000.093.211"};
    QTest::newRow("L1-0000 #1") << "L1-0000" << 0
                                << "How many usable host addresses does 203.0.113.132/30 have, and which are the "
                                   "first and the last?"
                                << QStringList{"2", "203.0.113.133", "203.0.113.134"};
    // 2^8 - 2 = 254 < 505 <= 2^9 - 2 = 510: 9 host bits, /23.
    QTest::newRow("L1-0000 #3") << "L1-0000" << 2
                                << "Each subnet must hold at least 505 hosts, besides its subnet address and "
                                   "broadcast address. What is the longest prefix length (the smallest subnet) that "
                                   "does, its mask, and how many hosts does such a subnet hold?"
                                << QStringList{"/23", "255.255.254.0", "510"};
    // /22 ends in the third octet with blocks of 4: 110 -> 108.
    QTest::newRow("L2-7KQ4 #2") << "L2-7KQ4" << 1
                                << "Which /22 subnet holds 172.24.110.161? Give it as address/length, with its "
                                   "broadcast address and its number of usable hosts."
                                << QStringList{"172.24.108.0/22", "172.24.111.255", "1,022"};
    // 117 + 2 -> 128 (/25) first at .0, 16 + 2 -> 32 (/27) at .128, 6 + 2 -> 8 (/29) at .160.
    QTest::newRow("L3-ZZZZ #1") << "L3-ZZZZ" << 0
                                << "Place these subnets in 10.33.245.0/24, each the smallest that holds its hosts "
                                   "(with its subnet and broadcast addresses), the largest first, each at the lowest "
                                   "free address: Sales (16 hosts), Lab (6 hosts), Office (117 hosts). Give each as "
                                   "address/length."
                                << QStringList{"10.33.245.128/27", "10.33.245.160/29", "10.33.245.0/25"};
    // /42 -> /44 zones: b24, b25, b26, b27; the first read backwards.
    QTest::newRow("L3-ZZZZ #4") << "L3-ZZZZ" << 3
                                << "Reverse-DNS zones under ip6.arpa are delegated on nibble boundaries (lengths that "
                                   "are multiples of 4). Which prefix length do the zones that cover "
                                   "2001:db8:b240::/42 have, how many of them are there, and what is the name of the "
                                   "first?"
                                << QStringList{"/44", "4", "4.2.b.8.b.d.0.1.0.0.2.ip6.arpa"};
}

void TestPractice::knownCodes()
{
    QFETCH(QString, code);
    QFETCH(int, index);
    const Problem problem = problemAt(*parseCode(code), index);
    QTEST(problem.text(), "text");
    QTEST(answerTexts(problem), "answers");
}

// ---- Answers against rows worked by hand ----

void TestPractice::handWorked_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("answers");
    // The user guide's worked example, 172.16.0.0 with 5 subnet bits, steps 1 to 7.
    QTest::newRow("guide: class") << 0 << QStringList{"B", "14"};
    QTest::newRow("guide: subnets") << 1 << QStringList{"32", "30"};
    QTest::newRow("guide: hosts") << 2 << QStringList{"2,046", "61,380"};
    QTest::newRow("guide: mask") << 3 << QStringList{"255.255.248.000", "/21"};
    QTest::newRow("guide: subnet 3") << 4
                                     << QStringList{"172.016.016.000", "172.016.016.001", "172.016.023.254",
                                                    "172.016.023.255"};
    QTest::newRow("guide: host") << 5 << QStringList{"3", "172.016.016.000", "000.000.003.077"};
    // 2 subnets of 172.16.0.0 need 2^2 - 2 = 2: 2 bits; 500 hosts need 9 host bits: 16 - 9 = 7.
    QTest::newRow("bits for 2 subnets") << 6 << QStringList{"2", "255.255.192.000"};
    QTest::newRow("bits for 500 hosts") << 7 << QStringList{"7", "255.255.254.000", "126"};
    // 10.0.0.0/8 into at least 5: 8 subnets, /11.
    QTest::newRow("5 subnets of a /8") << 8 << QStringList{"/11", "255.224.0.0", "8"};
    // 62 hosts fit 2^6 - 2 exactly: /26.
    QTest::newRow("62 hosts") << 9 << QStringList{"/26", "255.255.255.192", "62"};
    // RFC 3021: both addresses of a /31; a /32 is one host.
    QTest::newRow("RFC 3021 /31") << 10 << QStringList{"2", "192.0.2.6", "192.0.2.7"};
    QTest::newRow("/32") << 11 << QStringList{"1", "203.0.113.9", "203.0.113.9"};
    QTest::newRow("10.1.2.77 in a /26") << 12 << QStringList{"10.1.2.64/26", "10.1.2.127", "62"};
    // A /40 holds 2^24 /64s and 2^16 /56s.
    QTest::newRow("/40 counts") << 13 << QStringList{"16,777,216", "65,536"};
    // The core test's VLSM row: Lab /25 first, Staff /26, Guests /28, Office /30.
    QTest::newRow("VLSM") << 14
                          << QStringList{"192.168.1.208/30", "192.168.1.0/25", "192.168.1.192/28", "192.168.1.128/26"};
    // RFC 3596 style: 2001:db8:42::/47 lies in the /48s 2001:db8:42:: and 2001:db8:43::.
    QTest::newRow("zones of a /47") << 15 << QStringList{"/48", "2", "2.4.0.0.8.b.d.0.1.0.0.2.ip6.arpa"};
}

void TestPractice::handWorked()
{
    QFETCH(int, which);
    const Ipv4Address guide = v4("172.16.0.0");
    const std::vector<Problem> problems = {
        make::classAndBits(guide),
        make::subnets(guide, 5),
        make::hosts(guide, 5),
        make::mask(guide, 5),
        make::subnetAddresses(guide, 5, 3),
        make::hostSubnet(guide, 5, v4("172.16.19.77")),
        make::bitsForSubnets(guide, 2),
        make::bitsForHosts(guide, 500),
        make::prefixForSubnets(prefixOf("10.0.0.0/8"), 5),
        make::prefixForHosts(62),
        make::pointToPoint(prefixOf("192.0.2.6/31")),
        make::pointToPoint(prefixOf("203.0.113.9/32")),
        make::containingSubnet(Address(v4("10.1.2.77")), 26),
        make::ipv6Count(prefixOf("2001:db8:ab00::/40")),
        make::vlsm(prefixOf("192.168.1.0/24"), {{"Office", 2}, {"Lab", 100}, {"Guests", 10}, {"Staff", 50}}),
        make::nibbleZones(prefixOf("2001:db8:42::/47")),
    };
    const Problem &problem = problems[static_cast<std::size_t>(which)];
    QTEST(answerTexts(problem), "answers");
    QCOMPARE(problem.check(answerTexts(problem)).verdict, Verdict::Right);
}

// ---- Answers as people write them ----

void TestPractice::answerForms_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qsizetype>("position");
    const auto row = [](const char *name, const char *problem, int part, const QString &answer, Verdict verdict,
                        const char *message = "", qsizetype position = 0) {
        QTest::newRow(name) << QString::fromLatin1(problem) << part << answer << verdict << QString::fromUtf8(message)
                            << position;
    };
    const Verdict right = Verdict::Right;
    const Verdict wrong = Verdict::Wrong;
    const Verdict malformed = Verdict::Malformed;
    // Masks: the guide's /21.
    row("mask dotted", "mask", 0, "255.255.248.0", right);
    row("mask padded", "mask", 0, "255.255.248.000", right);
    row("mask as /21", "mask", 0, "/21", right);
    row("mask with blanks", "mask", 0, "  255.255.248.0 \t", right);
    row("mask as bare 21", "mask", 0, "21", malformed, "write the mask in dotted decimal, or as a length after \"/\"",
        1);
    row("mask not contiguous", "mask", 0, "255.255.247.0", malformed,
        "mask 255.255.247.0 is not contiguous: all its 1 bits must come before its 0 bits", 1);
    row("mask is a wildcard", "mask", 0, "0.0.7.255", malformed,
        "0.0.7.255 is a wildcard mask, not a netmask (the netmask is /21)", 1);
    row("mask octet too big", "mask", 0, "255.255.256.0", malformed, "octet 3 is 256, at most 255", 9);
    row("mask one short", "mask", 0, "255.255.240.0", wrong, "the third octet is wrong; the mask has too few ones");
    row("mask of the class", "mask", 0, "255.255.0.0", wrong, "that is the class's own mask, without the subnet bits");
    row("length bare", "mask", 1, "21", right);
    row("length with slash", "mask", 1, " /21", right);
    row("length as a mask", "mask", 1, "255.255.248.0", right);
    row("length too long", "mask", 1, "24", wrong, "the prefix length is too long");
    row("length beyond 32", "mask", 1, "33", malformed, "prefix length 33 is more than 32", 1);
    row("length letters", "mask", 1, "2l", malformed, "\"l\" is not allowed in a prefix length", 2);
    // Counts: 2,046 hosts per subnet.
    row("count plain", "hosts", 0, "2046", right);
    row("count comma", "hosts", 0, "2,046", right);
    row("count blank", "hosts", 0, "2 046", right);
    row("count thin space", "hosts", 0, QString::fromUtf8("2\u2009046"), right);
    row("count no-break space", "hosts", 0, QString::fromUtf8("2\u00a0046"), right);
    row("count leading zero", "hosts", 0, "02046", right);
    row("count with the two addresses", "hosts", 0, "2048", wrong,
        "that counts the subnet address and the broadcast address too");
    row("count as power", "hosts", 0, "2^11", wrong, "that counts the subnet address and the broadcast address too");
    row("count too small", "hosts", 0, "2,044", wrong, "the number is too small");
    row("useable hosts of every subnet", "hosts", 1, "65,472", wrong,
        "that counts the hosts of every subnet; only the useable subnets count");
    row("count badly grouped", "hosts", 0, "20,46", malformed, "digits are grouped in threes from the right, as 2,046",
        4);
    row("count two separators", "hosts", 1, "61,380 000", malformed,
        "the digits are grouped with two different separators", 7);
    row("count negative", "hosts", 0, "-2046", malformed, "a count is never negative", 1);
    row("count decimal point", "hosts", 0, "2046.0", malformed, "\".\" is not allowed in a number", 5);
    row("count letters", "hosts", 0, " two", malformed, "\"t\" is not allowed in a number", 2);
    row("count huge", "hosts", 0, QString(60, u'9'), malformed, "the number is too large", 1);
    row("count empty", "hosts", 0, "  ", malformed, "there is no answer yet", 0);
    // Addresses: subnet 3 of the guide's example, 172.16.16.0 to 172.16.23.255.
    row("address plain", "subnet 3", 0, "172.16.16.0", right);
    row("address padded", "subnet 3", 0, "172.016.016.000", right);
    row("broadcast of subnet 4", "subnet 3", 3, "172.16.31.255", wrong,
        "that is the broadcast address of subnet 4, not of subnet 3");
    row("broadcast given as subnet address", "subnet 3", 0, "172.16.23.255", wrong,
        "that is the broadcast address of subnet 3, not the subnet address");
    row("first host of subnet 2", "subnet 3", 1, "172.16.8.1", wrong,
        "that is the first host of subnet 2, not of subnet 3");
    row("other octet", "subnet 3", 2, "172.17.23.254", wrong, "the second octet is wrong");
    row("address bad octet", "subnet 3", 0, "172.16.16.256", malformed, "octet 4 is 256, at most 255", 11);
    row("address with blanks", "subnet 3", 0, " 172.16..0", malformed, "octet 3 is empty", 9);
    row("address IPv6", "subnet 3", 0, "::1", malformed, "\":\" is not allowed in an IPv4 address", 1);
    // Class letters.
    row("class lower case", "class", 0, "b", right);
    row("class in words", "class", 0, "Class B", right);
    row("class wrong", "class", 0, "C", wrong, "class C is for first octets 192–223");
    row("class two letters", "class", 0, "BB", malformed, "a class is one letter, A to E", 1);
    row("bits all host bits", "class", 1, "16", wrong,
        "that is all the host bits of the class; every subnet keeps 2 of them");
    // Prefixes of both families.
    row("v4 prefix", "/26", 0, "10.1.2.64/26", right);
    row("v4 prefix with mask", "/26", 0, "10.1.2.64 255.255.255.192", right);
    row("v4 host bits set", "/26", 0, "10.1.2.77/26", wrong, "host bits are set: give the subnet's first address");
    row("v4 other length", "/26", 0, "10.1.2.0/24", wrong, "the subnet asked for is a /26");
    row("v4 no length", "/26", 0, "10.1.2.64", malformed, "give the prefix length too, as address/length", 10);
    row("v4 broadcast as first", "/26", 1, "10.1.2.64", wrong,
        "that is the subnet's first address; the broadcast address is its last");
    row("v6 compressed", "v6 /48", 0, "2001:db8:42::/48", right);
    row("v6 in full, upper case", "v6 /48", 0, "2001:0DB8:0042:0000:0000:0000:0000:0000/48", right);
    row("v6 one zero group", "v6 /48", 0, "2001:db8:42:0::/48", right);
    row("v6 dotted tail", "v6 /48", 0, "2001:db8:42::0.0.0.0/48", right);
    row("v6 wrong group", "v6 /48", 0, "2001:db8:43::/48", wrong, "the address is wrong: group 3 is wrong");
    row("v6 host bits", "v6 /48", 0, "2001:db8:42::1/48", wrong, "host bits are set: give the subnet's first address");
    row("v6 family", "v6 /48", 0, "10.0.0.0/8", malformed, "an IPv6 prefix is asked for", 1);
    row("v6 two gaps", "v6 /48", 0, "2001::42::/48", malformed, "\"::\" may stand only once", 9);
    row("v6 zone", "v6 /48", 0, "fe80::1%eth0/64", malformed, "zone identifiers (\"%eth0\") are not supported", 8);
    // Reverse zones.
    row("zone", "zones", 2, "2.4.0.0.8.b.d.0.1.0.0.2.ip6.arpa", right);
    row("zone upper case, final dot", "zones", 2, "2.4.0.0.8.B.D.0.1.0.0.2.IP6.ARPA.", right);
    row("zone forwards", "zones", 2, "2.0.0.1.0.d.b.8.0.0.4.2.ip6.arpa", wrong,
        "the nibbles of a zone are written last first");
    row("zone short", "zones", 2, "4.0.0.8.b.d.0.1.0.0.2.ip6.arpa", wrong, "the zone has too few labels");
    row("zone not a zone", "zones", 2, "2001:db8:42::", malformed,
        "a reverse zone ends in ip6.arpa (or in-addr.arpa for IPv4)", 1);
    row("zone length v6", "zones", 0, "/48", right);
    row("zone length off a nibble", "zones", 0, "47", wrong, "that is not a multiple of 4");
    row("zone length a mask", "zones", 0, "255.255.0.0", malformed, "an IPv6 prefix takes a length, not a mask", 1);
}

void TestPractice::answerForms()
{
    QFETCH(QString, problem);
    QFETCH(int, part);
    QFETCH(QString, answer);
    const PartCheck check = fixture(problem).checkPart(part, answer);
    QTEST(check.verdict, "verdict");
    QTEST(check.message, "message");
    QTEST(check.position, "position");
}

void TestPractice::wholeAnswer()
{
    // The guide's subnet 3: a malformed part is named before a wrong one, with its label.
    const Problem problem = fixture(QStringLiteral("subnet 3"));
    QCOMPARE(problem.partCount(), 4);
    Check check = problem.check({"172.16.16.0", "172.16.16.9", "172.16.23.254", "172.16.23.2555"});
    QCOMPARE(check.verdict, Verdict::Malformed);
    QCOMPARE(check.part, 3);
    QCOMPARE(check.message, QStringLiteral("Broadcast address: octet 4 has more than 3 digits"));
    QCOMPARE(check.parts[0].verdict, Verdict::Right);
    QCOMPARE(check.parts[1].verdict, Verdict::Wrong);
    check = problem.check({"172.16.16.0", "172.16.16.1", "172.16.23.255"});
    QCOMPARE(check.verdict, Verdict::Malformed); // the fourth is missing
    QCOMPARE(check.message, QStringLiteral("Broadcast address: there is no answer yet"));
    QCOMPARE(check.parts[2].message, QStringLiteral("that is the broadcast address of subnet 3, not the last host"));
    check = problem.check({"172.16.16.0", "172.16.16.1", "172.16.23.254", "172.16.23.255"});
    QCOMPARE(check.verdict, Verdict::Right);
    QCOMPARE(check.part, -1);
    QVERIFY(check.message.isEmpty());
}

// ---- The working ----

// For many codes of every set and level: the problem's own answers are accepted, no message of a
// wrong answer names the answer, and every answer appears in the working computed for it.
void TestPractice::workingAgreesWithAnswers()
{
    int problems = 0;
    for (const Set set : {Set::Classful, Set::Classless}) {
        for (int level = 1; level <= 3; ++level) {
            for (std::uint32_t seed : {0u, 1u, 12345u, 0xFFFFFu, 0x7A3C1u}) {
                const Code code{set, level, seed};
                for (int index = 0; index < 12; ++index) {
                    const Problem problem = problemAt(code, index);
                    const QString where = codeText(code) + QLatin1Char(' ') + QString::number(index);
                    QVERIFY2(problem.partCount() > 0, qPrintable(where));
                    QVERIFY2(!problem.text().isEmpty(), qPrintable(where));
                    QCOMPARE(problemAt(code, index).text(), problem.text());
                    const QString working = problem.working().join(QLatin1Char('\n'));
                    const QStringList answers = answerTexts(problem);
                    QVERIFY2(problem.check(answers).verdict == Verdict::Right, qPrintable(where));
                    for (int part = 0; part < problem.partCount(); ++part) {
                        QVERIFY2(working.contains(answers[part]),
                                 qPrintable(where + QStringLiteral(": ") + answers[part] + QStringLiteral(" not in\n")
                                            + working));
                        // A slip in the last digit is wrong, and the message does not give the answer.
                        if (problem.part(part).kind == AnswerKind::Count) {
                            const PartCheck slip = problem.checkPart(
                                part, groupedText(decimalText(problem.part(part).expected.number + 1)));
                            QCOMPARE(slip.verdict, Verdict::Wrong);
                            QVERIFY2(!slip.message.isEmpty(), qPrintable(where));
                            const QRegularExpression answer(
                                QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(answers[part])));
                            QVERIFY2(!slip.message.contains(answer),
                                     qPrintable(where + QStringLiteral(": ") + slip.message));
                        }
                    }
                    ++problems;
                }
            }
        }
    }
    QCOMPARE(problems, 2 * 3 * 5 * 12);
}

// ---- Sessions ----

void TestPractice::session()
{
    Session session(*parseCode(u"c2-7kq4"), 6);
    QCOMPARE(session.length(), 6);
    // 1: right at once; a malformed answer before it is a slip, not a try.
    QCOMPARE(session.answer({"30", "61.380"}).verdict, Verdict::Malformed);
    QCOMPARE(session.answer({"30", "61,380"}).verdict, Verdict::Right);
    // Answering again changes nothing.
    QCOMPARE(session.answer({"31", "61,380"}).verdict, Verdict::Wrong);
    session.next();
    // 2: a wrong try, then right.
    QCOMPARE(session.current(), 1);
    const QStringList subnet38 = {"62.9.64.0", "62.9.64.1", "62.9.127.254", "62.9.127.255"};
    const Check wrongTry = session.answer({"62.9.64.0", "62.9.64.1", "62.9.127.254", "62.9.191.255"});
    QCOMPARE(wrongTry.verdict, Verdict::Wrong);
    QCOMPARE(wrongTry.message,
             QStringLiteral("Broadcast address: that is the broadcast address of subnet 39, not of "
                            "subnet 38"));
    QCOMPARE(session.answer(subnet38).verdict, Verdict::Right);
    session.next();
    // 3: the working shown, then right.
    QVERIFY(session.showWorking().join(QLatin1Char('\n')).contains(QStringLiteral("2^11 − 2 = 2,046")));
    QCOMPARE(session.answer({"11", "/27"}).verdict, Verdict::Right);
    session.next();
    // 4: skipped; 5 (subnet 20 of 211.40.37.0, 5 bits: .152 to .159): answered wrong, then left;
    // 6: never reached.
    session.skip();
    QCOMPARE(session.answer({"211.40.37.152", "211.40.37.153", "211.40.37.158", "211.40.37.160"}).message,
             QStringLiteral("Broadcast address: the fourth octet is wrong"));
    session.next();
    QCOMPARE(session.current(), 5);
    QCOMPARE(session.record(4).wrongTries, 1);
    session.next();
    QVERIFY(session.finished());
    session.skip(); // nothing left to skip
    QCOMPARE(session.score().rightFirstTime, 1);
    QCOMPARE(session.score().rightAfterHelp, 2);
    QCOMPARE(session.score().skipped, 1);
    QCOMPARE(session.score().open, 2);
    QCOMPARE(session.summary(),
             QStringLiteral("Veradine practice, code C2-7KQ4 (classful, level 2)\n"
                            "\n"
                            "1. Hosts per subnet and useable hosts: right first time\n"
                            "2. A subnet's addresses: right after help (wrong tries: 1)\n"
                            "3. Bits for a number of subnets: right after help (working shown)\n"
                            "4. Subnet mask: skipped\n"
                            "5. A subnet's addresses: not answered (wrong tries: 1)\n"
                            "6. Bits for a number of subnets: not answered\n"
                            "\n"
                            "Right first time: 1 of 6\n"
                            "Right after help: 2\n"
                            "Skipped: 1\n"
                            "Not answered: 2\n"));
}

void TestPractice::badInput()
{
    // Out-of-range codes and indexes are tidied, never undefined; sessions keep at least one problem.
    const Problem tidy = problemAt(Code{Set::Classless, 9, 0xFFFFFFFFu}, -5);
    QVERIFY(tidy.partCount() > 0);
    Session tiny(Code{}, -3);
    QCOMPARE(tiny.length(), 1);
    QVERIFY(!tiny.problem().text().isEmpty());
    // Pasted garbage in every kind of part: malformed with a reason, never a crash.
    const QString garbage = QString::fromUtf8("\u0000\u202e١٢٣/../%s%n") + QString(10000, u'9');
    for (const char *name : {"mask", "hosts", "subnet 3", "class", "v6 /48", "zones", "/26"}) {
        const Problem problem = fixture(QString::fromLatin1(name));
        for (int part = 0; part < problem.partCount(); ++part) {
            const PartCheck check = problem.checkPart(part, garbage);
            QCOMPARE(check.verdict, Verdict::Malformed);
            QVERIFY(!check.message.isEmpty());
        }
        QCOMPARE(problem.checkPart(problem.partCount(), u"1").verdict, Verdict::Malformed);
    }
    QVERIFY(!make::vlsm(prefixOf("10.0.0.0/30"), {{"big", 500}}).text().isEmpty());
}

QTEST_GUILESS_MAIN(TestPractice)
#include "test_practice.moc"
