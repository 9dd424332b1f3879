// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Practice without a page: codes, the problems a code gives, answers as people write them, the
// working, and a session's score. The expected values are worked by hand (the user guide's worked
// example among them) or come from the RFCs' examples, never from the practice code itself.

#include "classless.h"
#include "core_text.h"
#include "practice.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace veradine;
using namespace veradine::practice;

Q_DECLARE_METATYPE(veradine::practice::Verdict)
Q_DECLARE_METATYPE(veradine::practice::Kind)

namespace {

// The core's text, for Qt Test's comparisons (which print a QString when they fail).
QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList q(const std::vector<std::string> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << q(text);
    return list;
}

Ipv4Address v4(const char *text)
{
    return *parseIpv4(text);
}

Prefix prefixOf(const char *text)
{
    return parsePrefix(text)->prefix;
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
        return make::ipv6Subnet(*parseAddress("2001:db8:42:1:2::3"), 48);
    if (name == u"zones")
        return make::nibbleZones(prefixOf("2001:db8:42::/47"));
    if (name == u"/26")
        return make::containingSubnet(Address(v4("10.1.2.77")), 26);
    if (name == u"/30")
        return make::pointToPoint(prefixOf("203.0.113.132/30"));
    if (name == u"/31")
        return make::pointToPoint(prefixOf("192.0.2.6/31"));
    qFatal("no fixture %s", qPrintable(name));
}

std::vector<std::string> answerTexts(const Problem &problem)
{
    std::vector<std::string> answers;
    for (int i = 0; i < problem.partCount(); ++i)
        answers.push_back(problem.answerText(i));
    return answers;
}

// Whether a line of the working gives the answer as the result of a step: after "=", ":", "is" or
// the name of what it is ("class", "mask", "length", "from", "to"), and ended there (by the end
// of the sentence, a comma, a semicolon, a bracket or the noun it counts), not a part of a longer
// number or address.
bool givesAsResult(const QString &working, const QString &answer)
{
    const QRegularExpression result(
        QStringLiteral("(= |: |\\bis |\\bclass |\\bmask |\\blength |\\bfrom |\\bto )%1(\\.?$|[,;)]| \\(| [a-z/])")
            .arg(QRegularExpression::escape(answer)),
        QRegularExpression::MultilineOption);
    return working.contains(result);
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
    void knownCodesInFull_data();
    void knownCodesInFull();
    void handWorked_data();
    void handWorked();
    void answerForms_data();
    void answerForms();
    void wholeAnswer();
    void workingAgreesWithAnswers();
    void octetBoundaries_data();
    void octetBoundaries();
    void countSentences();
    void singularAndPluralEverywhere();
    void session();
    void badInput();
};

// ---- Codes ----

void TestPractice::codes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("code"); // as written back, or empty for an error
    QTest::addColumn<std::size_t>("position"); // in characters, from 1
    QTest::addColumn<QString>("reason");
    QTest::newRow("as shown") << "C2-7KQ4"
                              << "C2-7KQ4" << std::size_t{0} << "";
    QTest::newRow("lower case, no dash") << "c27kq4"
                                         << "C2-7KQ4" << std::size_t{0} << "";
    QTest::newRow("blanks around") << "  l3-zzzz\t"
                                   << "L3-ZZZZ" << std::size_t{0} << "";
    QTest::newRow("zeros") << "L1-0000"
                           << "L1-0000" << std::size_t{0} << "";
    // As a code is read out or copied from a slide: blanks inside, a dash of another kind.
    QTest::newRow("blank inside") << "c2 7kq4"
                                  << "C2-7KQ4" << std::size_t{0} << "";
    QTest::newRow("blanks everywhere") << " C 2 - 7K Q4 "
                                       << "C2-7KQ4" << std::size_t{0} << "";
    QTest::newRow("en dash") << QString::fromUtf8("C2\u20137KQ4") << "C2-7KQ4" << std::size_t{0} << "";
    QTest::newRow("two dashes") << "C2--7KQ4"
                                << "" << std::size_t{4} << "\"-\" is not allowed in a code";
    QTest::newRow("dash after the seed")
        << "C2-7KQ4-"
        << "" << std::size_t{8} << "the code is too long: it has a letter, a level and 4 characters, as C2-7KQ4";
    QTest::newRow("empty") << "   "
                           << "" << std::size_t{0} << "the code is empty";
    QTest::newRow("other set") << "B2-7KQ4"
                               << "" << std::size_t{1} << "a code starts with C (classful) or L (classless), not \"B\"";
    QTest::newRow("level 4") << "C4-7KQ4"
                             << "" << std::size_t{2} << "the level is 1, 2 or 3, not \"4\"";
    QTest::newRow("letter O") << "C2-7KO4"
                              << "" << std::size_t{6} << "codes have no letter O: did you mean the digit 0?";
    QTest::newRow("letter l") << "C2-l000"
                              << "" << std::size_t{4} << "codes have no letter L: did you mean the digit 1?";
    QTest::newRow("letter U") << "C2-U000"
                              << "" << std::size_t{4} << "codes have no letter U: did you mean V?";
    QTest::newRow("symbol") << "C2-7K#4"
                            << "" << std::size_t{6} << "\"#\" is not allowed in a code";
    QTest::newRow("short") << "C2-7KQ"
                           << "" << std::size_t{7}
                           << "the code is too short: it has a letter, a level and 4 characters, as C2-7KQ4";
    QTest::newRow("long") << "C2-7KQ44"
                          << "" << std::size_t{8}
                          << "the code is too long: it has a letter, a level and 4 characters, as C2-7KQ4";
    // Positions count characters, not bytes: a no-break space (2 bytes) in front, an "é" (2 bytes).
    QTest::newRow("no-break space in front")
        << QString::fromUtf8("\u00a0C2-7KQ#") << "" << std::size_t{8} << "\"#\" is not allowed in a code";
    QTest::newRow("accented letter") << QString::fromUtf8("C2-7K\u00e94") << "" << std::size_t{6}
                                     << QString::fromUtf8("\"\u00e9\" is not allowed in a code");
    QTest::newRow("short after a thin space") << QString::fromUtf8("\u2009C2-7K\u2009") << "" << std::size_t{7}
                                              << "the code is too short: it has a letter, a level and 4 characters, "
                                                 "as C2-7KQ4";
}

void TestPractice::codes()
{
    QFETCH(QString, input);
    QFETCH(QString, code);
    const Result<Code> parsed = parseCode(input.toStdString());
    if (code.isEmpty()) {
        QVERIFY(!parsed.ok());
        QTEST(parsed.error().position, "position");
        QTEST(q(parsed.error().message()), "reason");
        return;
    }
    QVERIFY2(parsed.ok(), parsed.ok() ? "" : parsed.error().message().c_str());
    QCOMPARE(q(codeText(*parsed)), code);
    QCOMPARE(*parseCode(codeText(*parsed)), *parsed);
}

// ---- The generator's sequence ----
//
// A class that shares a code expects the same problems in every later version: a change of the
// generator (its constants, its draws or their order) or of the arithmetic behind an answer would
// break every code already handed out. Two tables hold that promise:
//  - knownCodes: problems worked by hand, each with the numbers its text states (in order; the
//    words around them may change) and its answers as the program writes them;
//  - knownCodesInFull: for six codes (both sets, levels 1 to 3), a digest of the first ten
//    problems' kinds, numbers and answers, which a change of wording leaves alone (unless it adds
//    or drops a number), and a digest of everything they say (texts, labels, answers, working). A
//    change of wording alone (a plural, a better sentence) changes only the second: check the
//    problems the failure prints and put in the new digest.

namespace {

// The words of a text that hold a digit, without the brackets and punctuation around them:
// "Network 062.000.000.000 (class A) ... subnet 38 (useable subnet 37 of 1,022)." gives
// "062.000.000.000", ..., "38", "37", "1,022".
std::vector<std::string> numbersOf(std::string_view text)
{
    std::vector<std::string> numbers;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        while (word.starts_with('('))
            word.remove_prefix(1);
        while (!word.empty() && std::string_view(".,?;)").find(word.back()) != std::string_view::npos)
            word.remove_suffix(1);
        if (word.find_first_of("0123456789") != std::string_view::npos)
            numbers.emplace_back(word);
    }
    return numbers;
}

// The first ten problems of a code, in full or as numbers and answers alone.
std::string problemsOf(const Code &code, bool numbersAndAnswers)
{
    std::string out;
    for (int index = 0; index < 10; ++index) {
        const Problem problem = problemAt(code, index);
        out += std::to_string(index) + ' ' + std::to_string(static_cast<int>(problem.kind()));
        if (numbersAndAnswers) {
            out += ':';
            for (const std::string &number : numbersOf(problem.text()))
                out += ' ' + number;
            out += " |";
            for (const std::string &answer : answerTexts(problem))
                out += ' ' + answer;
            out += '\n';
            continue;
        }
        out += '\n' + problem.text() + '\n';
        for (int part = 0; part < problem.partCount(); ++part)
            out += problem.label(part) + ": " + problem.answerText(part) + '\n';
        for (const std::string &line : problem.working())
            out += line + '\n';
    }
    return out;
}

// FNV-1a (64 bits) of the text, in hexadecimal: a short stand-in for a long text in a table.
QString digest(std::string_view text)
{
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char ch : text) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001B3u;
    }
    return QString::number(hash, 16).rightJustified(16, u'0');
}

} // namespace

void TestPractice::knownCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("numbers"); // stated by the text, in this order
    QTest::addColumn<QStringList>("answers");
    const auto row = [](const char *code, int index, Kind kind, const QStringList &numbers,
                        const QStringList &answers) {
        QTest::addRow("%s #%d", code, index + 1) << QString::fromLatin1(code) << index << kind << numbers << answers;
    };
    // 161 is class B: 16 host bits, 11 borrowed leave 5: 2^5 - 2 = 30 hosts; (2^11 - 2) x 30.
    row("C2-7KQ4", 0, Kind::Hosts, {"161.115.000.000", "11"}, {"30", "61,380"});
    // 24 - 10 = 14 host bits: subnets 16,384 apart; subnet 38 starts 37 x 16,384 = 606,208 =
    // 9 x 65,536 + 64 x 256 addresses in.
    row("C2-7KQ4", 1, Kind::SubnetAddresses, {"062.000.000.000", "10", "38", "37", "1,022"},
        {"062.009.064.000", "062.009.064.001", "062.009.127.254", "062.009.127.255"});
    // 2^10 - 2 = 1,022 < 1,824 <= 2^11 - 2 = 2,046: 11 bits, 16 + 11 = 27 ones.
    row("C2-7KQ4", 2, Kind::BitsForSubnets, {"132.176.000.000", "1,824"}, {"11", "255.255.255.224"});
    // 85 is class A: 8 + 14 = 22 ones, the third octet 11111100.
    row("C2-7KQ4", 3, Kind::Mask, {"085.000.000.000", "14"}, {"255.255.252.000", "/22"});
    // Class A with 7 bits: 24 - 7 = 17 host bits, 2^17 - 2 = 131,070; 126 x 131,070.
    row("C2-7KQ4", 8, Kind::Hosts, {"012.000.000.000", "7"}, {"131,070", "16,514,820"});
    // The user guide's figures: class B, 5 bits, 2,046 hosts per subnet, 30 x 2,046.
    row("C1-0000", 0, Kind::Hosts, {"170.208.000.000", "5"}, {"2,046", "61,380"});
    row("C1-0000", 1, Kind::ClassAndBits, {"187.152.000.000"}, {"B", "14"});
    // 2^5 = 32 subnets, less the first and the last.
    row("C1-0000", 2, Kind::Subnets, {"211.181.020.000", "5"}, {"32", "30"});
    // /14: 118.28 is a multiple of 4 in the second octet; 28 / 4 = 7, subnet 8.
    row("C3-ZZZZ", 3, Kind::HostSubnet, {"118.000.000.000", "6", "118.028.093.211"},
        {"8", "118.028.000.000", "000.000.093.211"});
    // /26, blocks of 64: 135 x 256 + 93 = 34,653 = 541 x 64 + 29: subnet 542, .64 + 29.
    row("C3-ZZZZ", 4, Kind::HostSubnet, {"161.250.000.000", "10", "161.250.135.093"},
        {"542", "161.250.135.064", "000.000.000.029"});
    // 3 hosts need 3 host bits (2^2 - 2 = 2 is too few): 8 - 3 = 5 subnet bits, /29, 2^5 - 2.
    row("C3-ZZZZ", 8, Kind::BitsForHosts, {"220.006.024.000", "3"}, {"5", "255.255.255.248", "30"});
    row("L1-0000", 0, Kind::PointToPoint, {"203.0.113.132/30"}, {"2", "203.0.113.133", "203.0.113.134"});
    // RFC 3021: both addresses of a /31 are usable.
    row("L1-0000", 3, Kind::PointToPoint, {"192.0.2.52/31"}, {"2", "192.0.2.52", "192.0.2.53"});
    // 2^8 - 2 = 254 < 505 <= 2^9 - 2 = 510: 9 host bits, /23.
    row("L1-0000", 2, Kind::PrefixForHosts, {"505"}, {"/23", "255.255.254.0", "510"});
    // 2 hosts beside the subnet and broadcast addresses: 2^2 - 2 = 2, a /30 (not a /31).
    row("L1-0000", 9, Kind::PrefixForHosts, {"2"}, {"/30", "255.255.255.252", "2"});
    // 2^4 = 16 < 27 <= 2^5 = 32: 16 + 5 = /21.
    row("L1-0000", 4, Kind::PrefixForSubnets, {"10.38.0.0/16", "27"}, {"/21", "255.255.248.0", "32"});
    // The first 48 bits, 2001:0db8:16b9; 2^(64 - 48) /64s.
    row("L2-7KQ4", 0, Kind::Ipv6Subnet, {"/48", "2001:db8:16b9:6e70:edf4:c306:990f:6874", "/64"},
        {"2001:db8:16b9::/48", "65,536"});
    // /22 ends in the third octet with blocks of 4: 110 -> 108.
    row("L2-7KQ4", 1, Kind::ContainingSubnet, {"/22", "172.24.110.161"},
        {"172.24.108.0/22", "172.24.111.255", "1,022"});
    // 2^(64 - 41) = 2^23 and 2^(56 - 41) = 2^15.
    row("L2-7KQ4", 5, Kind::Ipv6Count, {"/64", "2001:db8:9b80::/41", "/56"}, {"8,388,608", "32,768"});
    // 117 + 2 -> 128 (/25) first at .0, 16 + 2 -> 32 (/27) at .128, 6 + 2 -> 8 (/29) at .160.
    row("L3-ZZZZ", 0, Kind::Vlsm, {"10.33.245.0/24", "16", "6", "117"},
        {"10.33.245.128/27", "10.33.245.160/29", "10.33.245.0/25"});
    // 27 + 2 -> 32 (/27) at .0, 10 + 2 -> 16 (/28) at .32, 5 + 2 -> 8 (/29) at .48, and 1 + 2 -> 4
    // (/30, not a /32) at .56.
    row("L3-ZZZZ", 6, Kind::Vlsm, {"10.236.79.0/24", "27", "10", "5", "1"},
        {"10.236.79.0/27", "10.236.79.32/28", "10.236.79.48/29", "10.236.79.56/30"});
    // /42 -> /44 zones: b24, b25, b26, b27; the first read backwards.
    row("L3-ZZZZ", 3, Kind::NibbleZones, {"2001:db8:b240::/42"}, {"/44", "4", "4.2.b.8.b.d.0.1.0.0.2.ip6.arpa"});
    // /59 -> /60 zones: d00 and d01 (2001:0db8:53e1:d00 is the first 15 digits).
    row("L3-ZZZZ", 4, Kind::NibbleZones, {"2001:db8:53e1:d000::/59"},
        {"/60", "2", "0.0.d.1.e.3.5.8.b.d.0.1.0.0.2.ip6.arpa"});
}

void TestPractice::knownCodes()
{
    QFETCH(QString, code);
    QFETCH(int, index);
    QFETCH(QStringList, numbers);
    const Problem problem = problemAt(*parseCode(code.toStdString()), index);
    QTEST(problem.kind(), "kind");
    // The numbers in order, among any others the words hold.
    const QStringList stated = q(numbersOf(problem.text()));
    qsizetype at = 0;
    for (const QString &number : numbers) {
        at = stated.indexOf(number, at);
        QVERIFY2(at >= 0, qPrintable(number + QStringLiteral(" is not where it was in: ") + q(problem.text())));
        ++at;
    }
    QTEST(q(answerTexts(problem)), "answers");
}

void TestPractice::knownCodesInFull_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("numbersAndAnswers");
    QTest::addColumn<QString>("everything"); // the only column a change of wording touches
    QTest::newRow("C1-0000") << "C1-0000"
                             << "48dde222c3ec4405"
                             << "f7d79892fcaed9ee";
    QTest::newRow("C2-7KQ4") << "C2-7KQ4"
                             << "63fa85265235e9a8"
                             << "12326dd5559866c6";
    QTest::newRow("C3-ZZZZ") << "C3-ZZZZ"
                             << "a305e592f6267b70"
                             << "bfb55a1073e50eee";
    QTest::newRow("L1-0000") << "L1-0000"
                             << "be57dc51eee38a19"
                             << "770c88489141bf9f";
    QTest::newRow("L2-7KQ4") << "L2-7KQ4"
                             << "db697468bac95b43"
                             << "652ab8100e1959b9";
    QTest::newRow("L3-ZZZZ") << "L3-ZZZZ"
                             << "b9fc324025ff66f1"
                             << "512f2e0fdbd89fae";
}

void TestPractice::knownCodesInFull()
{
    QFETCH(QString, code);
    QFETCH(QString, numbersAndAnswers);
    QFETCH(QString, everything);
    const Code parsed = *parseCode(code.toStdString());
    const std::string numbers = problemsOf(parsed, true);
    const std::string full = problemsOf(parsed, false);
    if (digest(numbers) != numbersAndAnswers)
        qWarning("The numbers and answers of %s are now:\n%s", qPrintable(code), numbers.c_str());
    QCOMPARE(digest(numbers), numbersAndAnswers);
    if (digest(full) != everything)
        qWarning("The problems of %s now say:\n%s", qPrintable(code), full.c_str());
    QCOMPARE(digest(full), everything);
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
    // One host and its subnet and broadcast addresses: 2^2 - 2 = 1 or more, a /30 (not a /32).
    QTest::newRow("1 host") << 16 << QStringList{"/30", "255.255.255.252", "2"};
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
        make::prefixForHosts(1),
    };
    const Problem &problem = problems[static_cast<std::size_t>(which)];
    QTEST(q(answerTexts(problem)), "answers");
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
    QTest::addColumn<std::size_t>("position"); // in characters, from 1
    const auto row = [](const char *name, const char *problem, int part, const QString &answer, Verdict verdict,
                        const char *message = "", std::size_t position = 0) {
        QTest::newRow(name) << QString::fromLatin1(problem) << part << answer << verdict << QString::fromUtf8(message)
                            << position;
    };
    const Verdict right = Verdict::Right;
    const Verdict wrong = Verdict::Wrong;
    const Verdict malformed = Verdict::Malformed;
    // Masks: the guide's /21.
    row("mask dotted", "mask", 0, "255.255.248.0", right);
    row("mask padded", "mask", 0, "255.255.248.000", right);
    row("mask as /21", "mask", 0, "/21", malformed,
        "the mask is asked for in dotted decimal, as four octets, not as a length", 1);
    row("mask with blanks", "mask", 0, "  255.255.248.0 \t", right);
    row("mask as bare 21", "mask", 0, " 21", malformed,
        "the mask is asked for in dotted decimal, as four octets, not as a length", 2);
    row("mask not contiguous", "mask", 0, "255.255.247.0", malformed,
        "mask 255.255.247.0 is not contiguous: all its 1 bits must come before its 0 bits", 1);
    row("mask is a wildcard", "mask", 0, "0.0.7.255", malformed,
        "0.0.7.255 is a wildcard mask, not a netmask (the netmask is /21)", 1);
    row("mask octet too big", "mask", 0, "255.255.256.0", malformed, "octet 3 is 256, at most 255", 9);
    row("mask one short", "mask", 0, "255.255.240.0", wrong, "the third octet is wrong; the mask has too few ones");
    row("mask of the class", "mask", 0, "255.255.0.0", wrong, "that is the class's own mask, without the subnet bits");
    row("length bare", "mask", 1, "21", right);
    row("length with slash", "mask", 1, " /21", right);
    row("length as a mask", "mask", 1, "255.255.248.0", malformed,
        "the prefix length is asked for as a number of bits, not as a mask", 1);
    row("length slash alone", "mask", 1, "/", malformed, "the prefix length is missing after \"/\"", 2);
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
    // 2^n − k, as the working writes hosts and useable subnets: 2^11 − 2 = 2,046.
    row("count 2^11-2", "hosts", 0, "2^11-2", right);
    row("count 2^11 − 2, minus sign", "hosts", 0, QString::fromUtf8("2^11 \u2212 2"), right);
    row("count 2^ 11 - 2, blanks", "hosts", 0, " 2 ^ 11 - 2 ", right);
    row("count 2^11-1", "hosts", 0, "2^11-1", wrong, "the number is too large");
    row("count 2^11-", "hosts", 0, "2^11-", malformed, "the number to take away is missing after \"−\"", 5);
    row("count 2^11-2.5", "hosts", 0, "2^11-2.5", malformed, "\".\" is not allowed in a number", 7);
    row("count 2^3-9", "hosts", 0, "2^3-9", malformed, "a count is never negative", 1);
    row("count 3^2", "hosts", 0, "3^2", malformed, "only a power of 2 may be written with \"^\", as 2^11", 1);
    row("count 2^11+2", "hosts", 0, "2^11+2", malformed, "\"+\" is not allowed in a number", 5);
    // Positions count characters: the thin space is one (of 3 bytes), the no-break space too.
    row("count thin space, then a letter", "hosts", 0, QString::fromUtf8("2\u2009O46"), malformed,
        "\"O\" is not allowed in a number", 3);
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
    row("address with a length", "subnet 3", 0, "172.16.16.0/21", malformed,
        "the address is asked for alone, without \"/\" and a length", 12);
    // A neighbouring subnet's addresses: subnet 2 is 172.16.8.0 to .15.255, subnet 4 172.16.24.0 on.
    row("broadcast given as the next subnet's address", "subnet 3", 3, "172.16.24.0", wrong,
        "that is the subnet address of subnet 4, not the broadcast address of subnet 3");
    row("subnet address given as the previous broadcast", "subnet 3", 0, "172.16.15.255", wrong,
        "that is the broadcast address of subnet 2, not the subnet address of subnet 3");
    row("last host given as the next subnet's first host", "subnet 3", 2, "172.16.24.1", wrong,
        "that is the first host of subnet 4, not the last host of subnet 3");
    row("address with blanks", "subnet 3", 0, " 172.16..0", malformed, "octet 3 is empty", 9);
    row("address IPv6", "subnet 3", 0, "::1", malformed, "\":\" is not allowed in an IPv4 address", 1);
    row("address after a no-break space", "subnet 3", 0, QString::fromUtf8("\u00a0172.16.16.x"), malformed,
        "\"x\" is not allowed in an IPv4 address", 12);
    // Class letters.
    row("class lower case", "class", 0, "b", right);
    row("class in words", "class", 0, "Class B", right);
    row("class wrong", "class", 0, "C", wrong, "class C is for first octets 192–223");
    row("class two letters", "class", 0, "BB", malformed, "a class is one letter, A to E", 1);
    row("bits all host bits", "class", 1, "16", wrong,
        "that is all the host bits of the class; every subnet keeps 2 of them");
    // Prefixes of both families.
    row("v4 prefix", "/26", 0, "10.1.2.64/26", right);
    row("v4 prefix with mask", "/26", 0, "10.1.2.64 255.255.255.192", malformed,
        "write it as address/length, with the prefix length after \"/\"", 1);
    row("v4 prefix slash mask", "/26", 0, "10.1.2.64/255.255.255.192", malformed,
        "write it as address/length, with the prefix length after \"/\"", 1);
    row("v4 host bits set", "/26", 0, "10.1.2.77/26", wrong, "host bits are set: give the subnet's first address");
    row("v4 other length", "/26", 0, "10.1.2.0/24", wrong, "the subnet asked for is a /26");
    row("v4 no length", "/26", 0, "10.1.2.64", malformed, "give the prefix length too, as address/length", 10);
    row("v4 broadcast as first", "/26", 1, "10.1.2.64", wrong,
        "that is the subnet's first address; the broadcast address is its last");
    // 10.1.2.77 lies in 10.1.2.64/26; the /26 before it is .0 to .63, the next .128 to .191.
    row("v4 broadcast as the next network", "/26", 1, "10.1.2.128", wrong,
        "that is the network address of the next /26, not the broadcast address of the /26 that holds 10.1.2.77");
    row("v4 broadcast of the previous /26", "/26", 1, "10.1.2.63", wrong,
        "that is the broadcast address of the previous /26, not the broadcast address of the /26 that holds "
        "10.1.2.77");
    row("v4 broadcast of the next /26", "/26", 1, "10.1.2.191", wrong,
        "that is the broadcast address of the next /26, not the broadcast address of the /26 that holds 10.1.2.77");
    row("v4 broadcast two subnets off", "/26", 1, "10.1.2.255", wrong, "the fourth octet is wrong");
    row("v4 next /26", "/26", 0, "10.1.2.128/26", wrong, "that is the /26 after the one that holds 10.1.2.77");
    row("v4 previous /26", "/26", 0, "10.1.2.0/26", wrong, "that is the /26 before the one that holds 10.1.2.77");
    row("v4 address with a length", "/26", 1, "10.1.2.127/26", malformed,
        "the address is asked for alone, without \"/\" and a length", 11);
    // A /30 keeps its network and broadcast addresses; a /31 (RFC 3021) has neither.
    row("/30 first as the network", "/30", 1, "203.0.113.132", wrong,
        "that is the network address, which no host may use");
    row("/30 last as the broadcast", "/30", 2, "203.0.113.135", wrong,
        "that is the broadcast address, which no host may use");
    row("/31 counted as a /30", "/31", 0, "0", wrong, "RFC 3021 lets a point-to-point /31 use both its addresses");
    row("/31 first as the second", "/31", 1, "192.0.2.7", wrong,
        "that is the second address; on a point-to-point /31 (RFC 3021) the first is usable too");
    row("/31 last as the first", "/31", 2, "192.0.2.6", wrong,
        "that is the first address; on a point-to-point /31 (RFC 3021) the last is usable too");
    row("v6 compressed", "v6 /48", 0, "2001:db8:42::/48", right);
    row("v6 in full, upper case", "v6 /48", 0, "2001:0DB8:0042:0000:0000:0000:0000:0000/48", right);
    row("v6 one zero group", "v6 /48", 0, "2001:db8:42:0::/48", right);
    row("v6 dotted tail", "v6 /48", 0, "2001:db8:42::0.0.0.0/48", right);
    row("v6 next /48", "v6 /48", 0, "2001:db8:43::/48", wrong,
        "that is the /48 after the one that holds 2001:db8:42:1:2::3");
    row("v6 wrong group", "v6 /48", 0, "2001:db8:45::/48", wrong, "the address is wrong: group 3 is wrong");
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
    row("zone length a mask", "zones", 0, "255.255.0.0", malformed,
        "the prefix length is asked for as a number of bits, not as a mask", 1);
}

void TestPractice::answerForms()
{
    QFETCH(QString, problem);
    QFETCH(int, part);
    QFETCH(QString, answer);
    const PartCheck check = fixture(problem).checkPart(part, answer.toStdString());
    QTEST(check.verdict, "verdict");
    QTEST(q(check.message), "message");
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
    QCOMPARE(q(check.message), QStringLiteral("Broadcast address: octet 4 has more than 3 digits"));
    QCOMPARE(check.parts[0].verdict, Verdict::Right);
    QCOMPARE(check.parts[1].verdict, Verdict::Wrong);
    check = problem.check({"172.16.16.0", "172.16.16.1", "172.16.23.255"});
    QCOMPARE(check.verdict, Verdict::Malformed); // the fourth is missing
    QCOMPARE(q(check.message), QStringLiteral("Broadcast address: there is no answer yet"));
    QCOMPARE(q(check.parts[2].message), QStringLiteral("that is the broadcast address of subnet 3, not the last host"));
    check = problem.check({"172.16.16.0", "172.16.16.1", "172.16.23.254", "172.16.23.255"});
    QCOMPARE(check.verdict, Verdict::Right);
    QCOMPARE(check.part, -1);
    QVERIFY(check.message.empty());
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
                    const QString where = q(codeText(code)) + QLatin1Char(' ') + QString::number(index);
                    QVERIFY2(problem.partCount() > 0, qPrintable(where));
                    QVERIFY2(!problem.text().empty(), qPrintable(where));
                    QCOMPARE(q(problemAt(code, index).text()), q(problem.text()));
                    const QString working = q(problem.working()).join(QLatin1Char('\n'));
                    const QStringList answers = q(answerTexts(problem));
                    QVERIFY2(problem.check(answerTexts(problem)).verdict == Verdict::Right, qPrintable(where));
                    for (int part = 0; part < problem.partCount(); ++part) {
                        QVERIFY2(givesAsResult(working, answers[part]),
                                 qPrintable(where + QStringLiteral(": ") + answers[part]
                                            + QStringLiteral(" is the result of no step of\n") + working));
                        // A slip in the last digit is wrong, and the message does not give the answer.
                        if (problem.part(part).kind == AnswerKind::Count) {
                            const PartCheck slip = problem.checkPart(
                                part, groupedText(decimalText(problem.part(part).expected.number + 1)));
                            QCOMPARE(slip.verdict, Verdict::Wrong);
                            QVERIFY2(!slip.message.empty(), qPrintable(where));
                            const QRegularExpression answer(
                                QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(answers[part])));
                            QVERIFY2(!q(slip.message).contains(answer),
                                     qPrintable(where + QStringLiteral(": ") + q(slip.message)));
                        }
                    }
                    ++problems;
                }
            }
        }
    }
    QCOMPARE(problems, 2 * 3 * 5 * 12);
}

// The working where a prefix ends on an octet (/8, /16, /24), worked by hand: every answer the
// result of a step, and the steps that matter there.
void TestPractice::octetBoundaries_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("steps"); // lines of the working, in this order
    QTest::newRow("10.20.30.40 in a /8")
        << 0 << QStringList{"10.0.0.0/8", "10.255.255.255", "16,777,214"}
        << QStringList{
               "The prefix ends on an octet boundary: the first 1 octet stays as it is and the others become 0.",
               "Address AND mask (1 only where both have a 1): 00001010.00000000.00000000.00000000 = 10.0.0.0.",
               "Usable hosts: 2^24 − 2 = 16,777,214."};
    QTest::newRow("172.16.200.17 in a /16")
        << 1 << QStringList{"172.16.0.0/16", "172.16.255.255", "65,534"}
        << QStringList{"The prefix ends on an octet boundary: the first 2 octets stay as they are and the others "
                       "become 0.",
                       "Broadcast address: its last address, 172.16.0.0 + 2^16 − 1 = 172.16.255.255."};
    QTest::newRow("192.168.7.77 in a /24")
        << 2 << QStringList{"192.168.7.0/24", "192.168.7.255", "254"}
        << QStringList{"Mask 255.255.255.0 in binary: 11111111.11111111.11111111.00000000.",
                       "Address AND mask (1 only where both have a 1): 11000000.10101000.00000111.00000000 = "
                       "192.168.7.0."};
    // 172.16.0.0 with 8 bits, a /24: subnet 3 starts 2 × 256 = 512 addresses in.
    QTest::newRow("subnet 3 of a class B, /24")
        << 3 << QStringList{"172.016.002.000", "172.016.002.001", "172.016.002.254", "172.016.002.255"}
        << QStringList{"In octets: 512 = 2 × 256 + 0, that is 0.0.2.0.",
                       "Subnet address: 172.016.000.000 + 0.0.2.0 = 172.016.002.000.",
                       "Broadcast address: the subnet address + 255 = 172.016.002.255."};
    // 10.0.0.0 with 8 bits, a /16: subnet 5 starts 4 × 65,536 = 262,144 addresses in.
    QTest::newRow("subnet 5 of a class A, /16")
        << 4 << QStringList{"010.004.000.000", "010.004.000.001", "010.004.255.254", "010.004.255.255"}
        << QStringList{"In octets: 262,144 = 4 × 65,536 + 0 × 256 + 0, that is 0.4.0.0.",
                       "Broadcast address: the subnet address + 65,535 (255 × 256 + 255, that is 0.0.255.255) = "
                       "010.004.255.255."};
    // 10.0.0.0 with 16 bits, a /24: subnet 300 starts 299 × 256 = 76,544 = 65,536 + 43 × 256 in.
    QTest::newRow("subnet 300 of a class A, /24")
        << 5 << QStringList{"010.001.043.000", "010.001.043.001", "010.001.043.254", "010.001.043.255"}
        << QStringList{"In octets: 76,544 = 1 × 65,536 + 43 × 256 + 0, that is 0.1.43.0."};
    // 10.45.200.17 with 8 bits of 10.0.0.0, a /16: 45 × 65,536 + 200 × 256 + 17 = 3,000,337.
    QTest::newRow("host 10.45.200.17 of a class A, /16")
        << 6 << QStringList{"46", "010.045.000.000", "000.000.200.017"}
        << QStringList{"Address 010.045.200.017 in binary: 00001010.00101101.11001000.00010001.",
                       "Network portion: the host AND the mask = 010.045.000.000.",
                       "The host lies 3,000,337 addresses after 010.000.000.000: 0.45.200.17 in octets, 45 × 65,536 "
                       "+ 200 × 256 + 17 = 3,000,337.",
                       "The subnets are 65,536 addresses apart: 3,000,337 ÷ 65,536 = 45 (rounded down), so the host "
                       "lies in subnet 45 + 1 = 46."};
    // 10.0.0.0/8 into 256 subnets: 8 bits, /16.
    QTest::newRow("256 subnets of a /8") << 7 << QStringList{"/16", "255.255.0.0", "256"}
                                         << QStringList{"Prefix length = 8 + 8 = /16; mask 255.255.0.0; 256 subnets."};
}

void TestPractice::octetBoundaries()
{
    QFETCH(int, which);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, steps);
    const std::vector<Problem> problems = {
        make::containingSubnet(Address(v4("10.20.30.40")), 8),
        make::containingSubnet(Address(v4("172.16.200.17")), 16),
        make::containingSubnet(Address(v4("192.168.7.77")), 24),
        make::subnetAddresses(v4("172.16.0.0"), 8, 3),
        make::subnetAddresses(v4("10.0.0.0"), 8, 5),
        make::subnetAddresses(v4("10.0.0.0"), 16, 300),
        make::hostSubnet(v4("10.0.0.0"), 8, v4("10.45.200.17")),
        make::prefixForSubnets(prefixOf("10.0.0.0/8"), 256),
    };
    const Problem &problem = problems[static_cast<std::size_t>(which)];
    QCOMPARE(q(answerTexts(problem)), answers);
    const QStringList working = q(problem.working());
    const QString joined = working.join(u'\n');
    for (const QString &answer : answers)
        QVERIFY2(givesAsResult(joined, answer), qPrintable(answer + QStringLiteral(" in\n") + joined));
    qsizetype at = 0;
    for (const QString &step : steps) {
        const qsizetype found = working.indexOf(step, at);
        QVERIFY2(found >= 0, qPrintable(step + QStringLiteral("\nis not, in its place, in\n") + joined));
        at = found + 1;
    }
}

// ---- Singular and plural ----

namespace {

// A translation that says which form it was asked for and with which count.
std::string formAsked(const char *singular, const char *plural, std::uint64_t count)
{
    return std::string(count == 7 ? singular : plural) + " [" + std::to_string(count) + "]";
}

} // namespace

void TestPractice::countSentences()
{
    // English: the singular for 1 alone; %n is the count grouped, every place it stands; the
    // numbered markers stay for arg().
    QCOMPARE(q(trn("%n host", "%n hosts", 1).str()), QStringLiteral("1 host"));
    QCOMPARE(q(trn("%n host", "%n hosts", 0).str()), QStringLiteral("0 hosts"));
    QCOMPARE(q(trn("%n host", "%n hosts", 2046).str()), QStringLiteral("2,046 hosts"));
    QCOMPARE(q(trn("%1 has %n subnet", "%1 has %n subnets (%n)", Uint128{1} << 64).arg("x").str()),
             QStringLiteral("x has 18,446,744,073,709,551,616 subnets (18,446,744,073,709,551,616)"));
    // A translation picks the form; it is given the count, or above 999,999,999 a stand-in with its
    // last six digits, which is what the languages' rules look at.
    setPluralTranslation(&formAsked);
    QCOMPARE(q(trn("%n bit", "%n bits", 7).str()), QStringLiteral("7 bit [7]"));
    QCOMPARE(q(trn("%n bit", "%n bits", 999'999'999).str()), QStringLiteral("999,999,999 bits [999999999]"));
    QCOMPARE(q(trn("%n bit", "%n bits", 12'345'678'901ull).str()), QStringLiteral("12,345,678,901 bits [1000678901]"));
    setPluralTranslation(nullptr);
    QCOMPARE(q(trn("%n bit", "%n bits", 7).str()), QStringLiteral("7 bits"));
}

// 30,000 problems of every set and level: no text says "1 hosts", "1 useable subnets", "1 usable
// hosts each" or "subnet(s)", nor "2 host" — in the problem, the labels, the answers, the working,
// the hints for wrong answers and a session's summary.
void TestPractice::singularAndPluralEverywhere()
{
    // One, then at most two words between (adjectives: "useable", "host", "/64"), then a plural.
    const QRegularExpression oneWithPlural(QStringLiteral(
        "(?<![\\d,.^/])1 ((useable|usable|host|subnet|network|/\\d+) ){0,2}(hosts|subnets|bits|addresses|"
        "zones|prefixes|problems|tries|octets|ones)\\b"));
    // Another count with a singular noun that ends the phrase ("2 host." "3 subnet,").
    const QRegularExpression manyWithSingular(
        QStringLiteral("(?<![\\d,.^/])(0|[2-9]|\\d[\\d,]+) ((useable|usable|/\\d+) )?(host|subnet|address|zone|"
                       "prefix|problem|octet)(?=[.,;)]|$| (is|are|each|need|fit|apart|after|before|in)\\b)"));
    const QRegularExpression maybePlural(QStringLiteral("\\w\\(s\\)|\\(es\\)"));
    int problems = 0;
    QStringList faults;
    const auto look = [&](const std::string &text, const QString &where) {
        const QString t = q(text);
        if (t.contains(oneWithPlural) || t.contains(manyWithSingular) || t.contains(maybePlural))
            faults << where + QStringLiteral(": ") + t;
    };
    for (const Set set : {Set::Classful, Set::Classless}) {
        for (int level = 1; level <= 3; ++level) {
            for (std::uint32_t seed = 0; seed < 500; ++seed) {
                const Code code{set, level, (seed * 2654435761u) % Code::SeedCount};
                for (int index = 0; index < 10 && faults.size() < 10; ++index) {
                    const Problem problem = problemAt(code, index);
                    const QString where = q(codeText(code)) + QLatin1Char(' ') + QString::number(index);
                    look(problem.text(), where);
                    for (const std::string &step : problem.working())
                        look(step, where);
                    for (int part = 0; part < problem.partCount(); ++part) {
                        const Part &p = problem.part(part);
                        look(p.label, where);
                        std::vector<std::string> wrong;
                        switch (p.kind) {
                        case AnswerKind::Count:
                            for (Uint128 n : {Uint128{0}, Uint128{1}, Uint128{2}, p.expected.number + 1,
                                              p.expected.number - 1, p.expected.number + 2})
                                wrong.push_back(decimalText(n));
                            break;
                        case AnswerKind::Mask:
                        case AnswerKind::PrefixLength:
                            for (int length : {0, 1, 8, 16, 24, 29, 30, 31, 32, 48, 60, 64}) {
                                if (length > p.expected.prefix.address().bits())
                                    continue;
                                wrong.push_back(p.kind == AnswerKind::Mask ? toString(netmask(Family::V4, length))
                                                                           : "/" + std::to_string(length));
                            }
                            break;
                        case AnswerKind::Prefix:
                            for (int delta : {-1, 1})
                                wrong.push_back(toString(p.expected.prefix.address()) + "/"
                                                + std::to_string(p.expected.prefix.length() + delta));
                            break;
                        case AnswerKind::ClassLetter:
                            for (const char *letter : {"A", "B", "C", "D", "E"})
                                wrong.emplace_back(letter);
                            break;
                        default:
                            break;
                        }
                        for (const std::string &answer : wrong)
                            look(problem.checkPart(part, answer).message, where);
                    }
                    ++problems;
                }
            }
        }
    }
    Session session(Code{}, 1);
    session.answer({"1"});
    session.skip();
    look(session.summary(), QStringLiteral("summary"));
    QCOMPARE(faults, QStringList());
    QCOMPARE(problems, 30000);
}

// ---- Sessions ----

void TestPractice::session()
{
    Session session(*parseCode("c2-7kq4"), 6);
    QCOMPARE(session.length(), 6);
    // 1: right at once; a malformed answer before it is a slip, not a try.
    QCOMPARE(session.answer({"30", "61.380"}).verdict, Verdict::Malformed);
    QCOMPARE(session.answer({"30", "61,380"}).verdict, Verdict::Right);
    // Answering again changes nothing.
    QCOMPARE(session.answer({"31", "61,380"}).verdict, Verdict::Wrong);
    session.next();
    // 2: a wrong try, then right.
    QCOMPARE(session.current(), 1);
    const std::vector<std::string> subnet38 = {"62.9.64.0", "62.9.64.1", "62.9.127.254", "62.9.127.255"};
    const Check wrongTry = session.answer({"62.9.64.0", "62.9.64.1", "62.9.127.254", "62.9.191.255"});
    QCOMPARE(wrongTry.verdict, Verdict::Wrong);
    QCOMPARE(q(wrongTry.message),
             QStringLiteral("Broadcast address: that is the broadcast address of subnet 39, not of "
                            "subnet 38"));
    QCOMPARE(session.answer(subnet38).verdict, Verdict::Right);
    session.next();
    // 3: the working shown, then right.
    QVERIFY(q(session.showWorking()).join(QLatin1Char('\n')).contains(QStringLiteral("2^11 − 2 = 2,046")));
    QCOMPARE(session.answer({"11", "/27"}).verdict, Verdict::Malformed); // the mask is asked for in dotted decimal
    QCOMPARE(session.answer({"11", "255.255.255.224"}).verdict, Verdict::Right);
    session.next();
    // 4: skipped; 5 (subnet 20 of 211.40.37.0, 5 bits: .152 to .159): answered wrong, then left;
    // 6: never reached.
    session.skip();
    QCOMPARE(q(session.answer({"211.40.37.152", "211.40.37.153", "211.40.37.158", "211.40.37.160"}).message),
             QStringLiteral("Broadcast address: that is the subnet address of subnet 21, not the broadcast address of "
                            "subnet 20"));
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
    QCOMPARE(q(session.summary()),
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
    const Code fresh = Code::fresh(Set::Classless, 7);
    QCOMPARE(fresh.level, 3);
    QCOMPARE(*parseCode(codeText(fresh)), fresh);
    Session tiny(Code{}, -3);
    QCOMPARE(tiny.length(), 1);
    QVERIFY(!tiny.problem().text().empty());
    // Pasted garbage in every kind of part: malformed with a reason, never a crash. The text holds
    // a NUL, a right-to-left override, Arabic-Indic digits, a byte that is no UTF-8, and 10,000 nines.
    static constexpr char Pasted[] = "\0\u202e١٢٣/../%s%n\xff";
    const std::string garbage = std::string(Pasted, sizeof Pasted - 1) + std::string(10000, '9');
    for (const char *name : {"mask", "hosts", "subnet 3", "class", "v6 /48", "zones", "/26", "/30", "/31"}) {
        const Problem problem = fixture(QString::fromLatin1(name));
        for (int part = 0; part < problem.partCount(); ++part) {
            const PartCheck check = problem.checkPart(part, garbage);
            QCOMPARE(check.verdict, Verdict::Malformed);
            QVERIFY(!check.message.empty());
        }
        QCOMPARE(problem.checkPart(problem.partCount(), "1").verdict, Verdict::Malformed);
    }
    QVERIFY(!make::vlsm(prefixOf("10.0.0.0/30"), {{"big", 500}}).text().empty());
}

QTEST_GUILESS_MAIN(TestPractice)
#include "test_practice.moc"
