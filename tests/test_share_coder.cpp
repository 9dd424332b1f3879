// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The share coder: what goes in comes out, whatever the bytes; the reference plans' fields fit the
// issue's limits; a code cut off, damaged or asking for too much is refused with its reason and
// never opens as other bytes; codes made by format 1 keep opening. The expected values come from
// outside the coder: RFC 4648's base64 vectors, CRC-32's published check value, the limits.

#include "share_coder.h"
#include "share_plan_fields.h"

#include <QTest>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace veradine::share;
using veradine::Error;
using veradine::ErrorCode;
using veradine::Result;
using namespace std::string_literals;

Q_DECLARE_METATYPE(veradine::ErrorCode)
Q_DECLARE_METATYPE(std::string)

namespace {

std::string bytes(const char *text, std::size_t size)
{
    return std::string(text, size);
}

// Seeded inputs: std::mt19937's raw output is the same everywhere.
std::string noise(std::size_t size, std::uint32_t seed, std::uint32_t modulo = 256)
{
    std::mt19937 random(seed);
    std::string out;
    for (std::size_t i = 0; i < size; ++i)
        out += static_cast<char>(random() % modulo);
    return out;
}

// Words of random letters from a vocabulary of `vocabularySize`, in strings of 3 to 5 words each
// ended by a zero byte, up to `size` bytes.
std::string words(std::size_t size, std::uint32_t seed, std::size_t vocabularySize = 300)
{
    std::mt19937 random(seed);
    std::vector<std::string> vocabulary;
    for (std::size_t i = 0; i < vocabularySize; ++i) {
        std::string word;
        for (std::uint32_t n = 2 + random() % 8; n > 0; --n)
            word += static_cast<char>('a' + random() % 26);
        vocabulary.push_back(word);
    }
    std::string out;
    while (out.size() < size) {
        for (std::uint32_t n = 3 + random() % 3; n > 0; --n)
            out += vocabulary[random() % vocabulary.size()] + (n > 1 ? " " : "");
        out += '\0';
    }
    out.resize(size);
    return out;
}

// Names and descriptions as a plan numbers them.
std::string racks(int count)
{
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += "h1-rack-" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + '\0';
    for (int i = 1; i <= count; ++i)
        out += "Hall 1 rack " + std::to_string(i) + '\0';
    for (int i = 1; i <= count; ++i)
        out += std::to_string(1000 + i) + '\0';
    return out;
}

std::string referenceFields(const char *name)
{
    return plan_fields::grouped(plan_fields::readPlan(std::string(VERADINE_PLANS_DIR) + "/" + name + ".csv"));
}

// What a cut or damaged code may show: never the bytes, always a reason of a code's own (a damaged
// length may ask for more than the limit).
bool refused(const Result<std::string> &result)
{
    if (result.ok())
        return false;
    const ErrorCode c = result.error().code;
    return c == ErrorCode::ShareCodeCutOff || c == ErrorCode::ShareCodeDamaged || c == ErrorCode::ShareCodeEmpty
        || c == ErrorCode::ShareCodeNewerFormat || c == ErrorCode::ShareCodeTooLarge;
}

} // namespace

namespace QTest {
template <>
char *toString(const std::string &text)
{
    return QTest::toPrettyCString(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace QTest

class ShareCoderTest : public QObject
{
    Q_OBJECT

private slots:
    void crcCheckValue();
    void base64Vectors_data();
    void base64Vectors();
    void base64Refusals_data();
    void base64Refusals();
    void roundTrip_data();
    void roundTrip();
    void referencePlans_data();
    void referencePlans();
    void frozenCodes_data();
    void frozenCodes();
    void everyTruncationRefused();
    void corruptionsRefused();
    void endAndFormatChecked();
    void maxOutputRespected();
    void streamRoundTrip();
    void streamMisreadRefused();
};

void ShareCoderTest::crcCheckValue()
{
    // CRC-32/ISO-HDLC's published check value, and the same in two pieces.
    QCOMPARE(crc32("123456789"), 0xCBF43926u);
    QCOMPARE(crc32("6789", crc32("12345")), 0xCBF43926u);
    QCOMPARE(crc32(""), 0u);
}

void ShareCoderTest::base64Vectors_data()
{
    QTest::addColumn<std::string>("data");
    QTest::addColumn<std::string>("text");
    // RFC 4648, section 10, without the padding; then the two characters the URL-safe alphabet
    // has instead of "+" and "/".
    QTest::newRow("empty") << std::string() << std::string();
    QTest::newRow("f") << std::string("f") << std::string("Zg");
    QTest::newRow("fo") << std::string("fo") << std::string("Zm8");
    QTest::newRow("foo") << std::string("foo") << std::string("Zm9v");
    QTest::newRow("foob") << std::string("foob") << std::string("Zm9vYg");
    QTest::newRow("fooba") << std::string("fooba") << std::string("Zm9vYmE");
    QTest::newRow("foobar") << std::string("foobar") << std::string("Zm9vYmFy");
    QTest::newRow("- and _") << bytes("\xFB\xFF\xBF", 3) << std::string("-_-_");
    QTest::newRow("zero bytes") << bytes("\0\0\0\0", 4) << std::string("AAAAAA");
}

void ShareCoderTest::base64Vectors()
{
    QFETCH(std::string, data);
    QFETCH(std::string, text);
    QCOMPARE(toBase64Url(data), text);
    if (text.empty())
        return; // an empty text is refused as an empty code (base64Refusals)
    const auto back = fromBase64Url(text);
    QVERIFY(back.ok());
    QCOMPARE(*back, data);
}

void ShareCoderTest::base64Refusals_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<ErrorCode>("code");
    QTest::addColumn<int>("position");
    QTest::addColumn<std::string>("message");
    QTest::newRow("empty") << std::string() << ErrorCode::ShareCodeEmpty << 0 << std::string("the share code is empty");
    QTest::newRow("padding") << std::string("Zm8=") << ErrorCode::CharacterNotInShareCode << 4
                             << std::string("\"=\" is not allowed in a share code");
    QTest::newRow("standard alphabet") << std::string("ab+c") << ErrorCode::CharacterNotInShareCode << 3
                                       << std::string("\"+\" is not allowed in a share code");
    QTest::newRow("blank") << std::string("Zm9v Zm8") << ErrorCode::CharacterNotInShareCode << 5
                           << std::string("\" \" is not allowed in a share code");
    QTest::newRow("line end") << std::string("Zm9v\n") << ErrorCode::CharacterNotInShareCode << 5
                              << std::string("U+000A is not allowed in a share code");
    QTest::newRow("after a two-byte character") << std::string("\xC3\xA9xy.") << ErrorCode::CharacterNotInShareCode << 1
                                                << std::string("\"\xC3\xA9\" is not allowed in a share code");
    QTest::newRow("counted in characters") << std::string("ab\xC3\xA9") << ErrorCode::CharacterNotInShareCode << 3
                                           << std::string("\"\xC3\xA9\" is not allowed in a share code");
    QTest::newRow("not UTF-8") << std::string("ab\xFF") << ErrorCode::CharacterNotInShareCode << 3
                               << std::string("byte 0xFF is not allowed in a share code");
    QTest::newRow("4n + 1 characters") << std::string("Zm9vY") << ErrorCode::ShareCodeCutOff << 5
                                       << std::string("the share code is cut off");
    // "Zh": 12 bits for one byte, the last four must be zero ("h" leaves 0001).
    QTest::newRow("unused bits set") << std::string("Zh") << ErrorCode::ShareCodeDamaged << 2
                                     << std::string("the share code is damaged");
}

void ShareCoderTest::base64Refusals()
{
    QFETCH(std::string, text);
    QFETCH(ErrorCode, code);
    QFETCH(int, position);
    QFETCH(std::string, message);
    const auto result = fromBase64Url(text);
    QVERIFY(!result.ok());
    QCOMPARE(result.error().code, code);
    QCOMPARE(result.error().position, static_cast<std::size_t>(position));
    QCOMPARE(result.error().message(), message);
}

void ShareCoderTest::roundTrip_data()
{
    QTest::addColumn<std::string>("data");
    QTest::newRow("empty") << std::string();
    QTest::newRow("one zero byte") << bytes("\0", 1);
    QTest::newRow("one letter") << std::string("a");
    QTest::newRow("one 0xFF") << bytes("\xFF", 1);
    QTest::newRow("run of 100,000 letters") << std::string(100000, 'a');
    QTest::newRow("run of 70,000 zero bytes") << std::string(70000, '\0');
    QTest::newRow("noise, 65,536 bytes") << noise(65536, 1);
    QTest::newRow("noise of 3 byte values") << noise(20000, 2, 3);
    QTest::newRow("all 256 values, 4 times") << [] {
        std::string s;
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 256; ++i)
                s += static_cast<char>(i);
        return s;
    }();
    QTest::newRow("words") << words(20000, 3);
    QTest::newRow("numbered strings") << racks(500);
    // Past the first 2^17 bytes the coder takes its faster way for bytes it does not guess.
    QTest::newRow("words, 160,000 bytes") << words(160000, 4, 3000);
    QTest::newRow("numbered strings, 150,000 bytes") << racks(4000);
}

void ShareCoderTest::roundTrip()
{
    QFETCH(std::string, data);
    const std::string code = encode(data);
    const auto text = toBase64Url(code);
    const auto binary = fromBase64Url(text);
    QVERIFY(binary.ok());
    QCOMPARE(*binary, code);
    const auto back = decode(*binary, data.size());
    if (!back.ok())
        QFAIL(back.error().message().c_str());
    QVERIFY(*back == data);
    // Bytes with nothing to find cost hardly more than themselves.
    QVERIFY(code.size() <= data.size() + data.size() / 100 + 16);
}

void ShareCoderTest::referencePlans_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<int>("limit");
    // Half the length of the web peer's link for the same plan (the limits).
    QTest::newRow("campus-v4") << std::string("campus-v4") << 1557;
    QTest::newRow("provider-v6") << std::string("provider-v6") << 2167;
    QTest::newRow("bare-1024") << std::string("bare-1024") << 760;
    QTest::newRow("datacenter-v4") << std::string("datacenter-v4") << 2769;
}

void ShareCoderTest::referencePlans()
{
    QFETCH(std::string, name);
    QFETCH(int, limit);
    const std::string fields = referenceFields(name.c_str());
    QVERIFY2(fields.size() > 1000, "the reference plan is missing");
    const std::string code = toBase64Url(encode(fields));
    qInfo("%s: %zu bytes of fields, a code of %zu characters (limit %d)", name.c_str(), fields.size(), code.size(),
          limit);
    QVERIFY(code.size() <= static_cast<std::size_t>(limit));
    const auto back = decode(*fromBase64Url(code), fields.size());
    QVERIFY(back.ok());
    QVERIFY(*back == fields);
}

void ShareCoderTest::frozenCodes_data()
{
    // Codes made by format 1, kept here as they were made: every later version opens them to the
    // same bytes. (A code's CRC-32 stands for the code of a long text.)
    QTest::addColumn<std::string>("data");
    QTest::addColumn<std::string>("code");
    const char *racksCode = "AT4AYiwWIzOGWvYx9kNzXTQfcaebjHoSxoDNibSBnTJaKsE7IW0cAC96IfRH56CX53WoxhuJH6elKKqbl1zY6w";
    const char *wordsCode = "AaIAj551MvXXXX6QJ4wOlEFeitvjZzqNc2vOmm8tVorxK-VGCXLcDbFbcyPByjE6JS1ie0WCaVUM5QQ6UgUXP9k8-"
                            "iFAKX7sLYpA2qf21GGodgkuHGNE72UFmg2PeNAvs6viVPNCKpwoSKWFYzvgvsKdvELT2-"
                            "KRXBLxIXDD82P2IkRzwPBBjHD0wwumeLM-gortHg9jK0ekdeefY388792rOX4";
    QTest::newRow("empty") << std::string() << std::string("AQXNbpBLAA");
    QTest::newRow("one letter") << std::string("a") << std::string("AQZteW8zLAo");
    QTest::newRow("numbered strings") << racks(12) << std::string(racksCode);
    QTest::newRow("words") << words(240, 5) << std::string(wordsCode);
    QTest::newRow("words, 200,000 bytes") << words(200000, 6, 3000) << std::string("crc:b5f2a0d9:126430");
}

void ShareCoderTest::frozenCodes()
{
    QFETCH(std::string, data);
    QFETCH(std::string, code);
    const std::string made = toBase64Url(encode(data));
    if (code.rfind("crc:", 0) == 0) {
        char text[32];
        std::snprintf(text, sizeof text, "crc:%08x:%zu", crc32(made), made.size());
        QCOMPARE(std::string(text), code);
        return;
    }
    QCOMPARE(made, code);
    const auto back = decode(*fromBase64Url(code), data.size());
    QVERIFY(back.ok());
    QVERIFY(*back == data);
}

void ShareCoderTest::everyTruncationRefused()
{
    // Every cut of a small code, as bytes and as text, says it is cut off; then cuts across a
    // reference plan's code.
    const std::string data = racks(40) + words(400, 7);
    const std::string code = encode(data);
    for (std::size_t n = 1; n < code.size(); ++n) {
        const auto cut = decode(code.substr(0, n), data.size());
        QVERIFY2(!cut.ok() && cut.error().code == ErrorCode::ShareCodeCutOff, std::to_string(n).c_str());
    }
    const std::string text = toBase64Url(code);
    for (std::size_t n = 1; n < text.size(); ++n) {
        const auto cut = decodeText(text.substr(0, n), data.size());
        QVERIFY2(!cut.ok() && cut.error().code == ErrorCode::ShareCodeCutOff, std::to_string(n).c_str());
    }
    const std::string fields = referenceFields("campus-v4");
    const std::string planCode = encode(fields);
    for (std::size_t n = 1; n < planCode.size(); n += n < planCode.size() - 16 ? 29 : 1) {
        const auto cut = decode(planCode.substr(0, n), fields.size());
        QVERIFY2(!cut.ok() && cut.error().code == ErrorCode::ShareCodeCutOff, std::to_string(n).c_str());
    }
}

void ShareCoderTest::corruptionsRefused()
{
    const std::string data = racks(16) + words(160, 8);
    const std::string code = encode(data);
    for (std::size_t i = 0; i < code.size(); ++i) {
        for (const unsigned mask : {0x01u, 0x80u, 0xFFu}) {
            std::string damaged = code;
            damaged[i] = static_cast<char>(static_cast<unsigned char>(damaged[i]) ^ mask);
            QVERIFY2(refused(decode(damaged, data.size())), std::to_string(i).c_str());
        }
    }
    // A character of the text changed for another of the alphabet.
    const std::string text = toBase64Url(code);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string damaged = text;
        damaged[i] = damaged[i] == 'A' ? 'B' : 'A';
        QVERIFY(refused(decodeText(damaged, data.size())));
    }
}

void ShareCoderTest::endAndFormatChecked()
{
    const std::string data = racks(10);
    const std::string code = encode(data);
    QVERIFY(decode(code, data.size()).ok());
    // Bytes after the end, even those the decoder reads past the end anyway (0xFF).
    for (const std::string &extra : {"\0"s, "x"s, "\xFF"s, "\xFF\xFF\xFF\xFF\xFF"s}) {
        const auto longer = decode(code + extra, data.size());
        QVERIFY(!longer.ok());
        QCOMPARE(longer.error().code, ErrorCode::ShareCodeDamaged);
    }
    // Of the 256 last bytes, only the one the encoder wrote (of the empty text's code, half of them
    // would read as the same decisions).
    for (const std::string &text : {std::string(), data}) {
        const std::string whole = encode(text);
        for (int last = 0; last < 256; ++last) {
            std::string changed = whole;
            changed.back() = static_cast<char>(last);
            QCOMPARE(decode(changed, text.size()).ok(), changed == whole);
        }
    }

    QCOMPARE(decode("", 100).error().code, ErrorCode::ShareCodeEmpty);
    QCOMPARE(decode(code.substr(0, 1), 100).error().code, ErrorCode::ShareCodeCutOff);
    std::string newer = code;
    newer[0] = 2;
    QCOMPARE(decode(newer, data.size()).error(), (Error(ErrorCode::ShareCodeNewerFormat, 0, {"2"})));
    QCOMPARE(decode(newer, data.size()).error().message(),
             std::string("the share code needs a newer Veradine (its format is 2)"));
    newer[0] = static_cast<char>(0xFF);
    QCOMPARE(decode(newer, data.size()).error(), (Error(ErrorCode::ShareCodeNewerFormat, 0, {"255"})));
    std::string zero = code;
    zero[0] = 0;
    QCOMPARE(decode(zero, data.size()).error().code, ErrorCode::ShareCodeDamaged);
}

void ShareCoderTest::maxOutputRespected()
{
    const std::string data = words(5000, 9);
    const std::string code = encode(data);
    QVERIFY(decode(code, data.size()).ok());
    const auto oneShort = decode(code, data.size() - 1);
    QVERIFY(!oneShort.ok());
    QCOMPARE(oneShort.error(), (Error(ErrorCode::ShareCodeTooLarge, 0, {std::to_string(data.size() - 1)})));
    const auto none = decode(code, 0);
    QVERIFY(!none.ok());
    QCOMPARE(none.error().message(), std::string("the share code holds more than 0 bytes"));

    // A code that claims 10^12 bytes and holds 3: refused against the limit before anything is
    // made, and, with no limit, as soon as the code runs out.
    Writer writer;
    NumberModel length;
    writer.number(length, 1000000000000u);
    writer.text("abc");
    const std::string liar = writer.finish();
    const auto limited = decode(liar, 1u << 20);
    QVERIFY(!limited.ok());
    QCOMPARE(limited.error(), (Error(ErrorCode::ShareCodeTooLarge, 0, {"1048576"})));
    QVERIFY(refused(decode(liar, SIZE_MAX)));
}

void ShareCoderTest::streamRoundTrip()
{
    // A tree's shape as a caller codes it: the full binary tree of 1,024 leaves, one bit a node
    // ("split?") by depth, then numbers and text between more bits.
    const auto shape = [](auto &&visit) {
        auto walk = [&](auto &&self, int depth) -> void {
            const bool split = depth < 10;
            visit(depth, split);
            if (split) {
                self(self, depth + 1);
                self(self, depth + 1);
            }
        };
        walk(walk, 0);
    };
    const std::vector<std::uint64_t> numbers = {0, 1, 2, 3, 255, 256, 4094, 1ull << 40, UINT64_MAX, 12345678901ull};

    Writer writer;
    {
        std::vector<BitModel> split(16);
        shape([&](int depth, bool value) { writer.bit(split[static_cast<std::size_t>(depth)], value); });
    }
    std::string afterShape = writer.finish();
    // 2,047 nodes, a fraction of a bit each.
    QVERIFY(afterShape.size() < 60);

    Writer second;
    {
        std::vector<BitModel> split(16);
        shape([&](int depth, bool value) { second.bit(split[static_cast<std::size_t>(depth)], value); });
    }
    NumberModel numberModel;
    BitModel flag;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        second.number(numberModel, numbers[i]);
        second.bit(flag, i % 3 == 0);
        second.text("field " + std::to_string(i) + '\0');
    }
    const std::string code = second.finish();

    Reader reader(code);
    {
        std::vector<BitModel> split(16);
        shape([&](int depth, bool value) { QCOMPARE(reader.bit(split[static_cast<std::size_t>(depth)]), value); });
    }
    NumberModel numberRead;
    BitModel flagRead;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        QCOMPARE(reader.number(numberRead), numbers[i]);
        QCOMPARE(reader.bit(flagRead), i % 3 == 0);
        std::string text;
        const std::string expected = "field " + std::to_string(i) + '\0';
        reader.text(text, expected.size());
        QVERIFY(text == expected);
    }
    QVERIFY(reader.finish().ok());
}

void ShareCoderTest::streamMisreadRefused()
{
    Writer writer;
    NumberModel numbers;
    BitModel bits;
    writer.number(numbers, 300);
    writer.bit(bits, true);
    writer.text("name\0"s);
    const std::string code = writer.finish();

    {
        // A number above what the caller accepts.
        Reader reader(code);
        NumberModel n;
        QCOMPARE(reader.number(n, 299), 0u);
        QVERIFY(reader.stopped());
        QCOMPARE(reader.finish().error().code, ErrorCode::ShareCodeDamaged);
    }
    {
        // One value too few: the CRC-32 does not match.
        Reader reader(code);
        NumberModel n;
        BitModel b;
        QCOMPARE(reader.number(n), 300u);
        QVERIFY(reader.bit(b));
        QVERIFY(!reader.finish().ok());
    }
    {
        // One value too many.
        Reader reader(code);
        NumberModel n;
        BitModel b;
        std::string text;
        reader.number(n);
        reader.bit(b);
        reader.text(text, 5);
        reader.bit(b);
        QVERIFY(!reader.finish().ok());
    }
    {
        // The caller's own refusal, and the first reason kept.
        Reader reader(code);
        reader.refuse(ErrorCode::ShareCodeTooLarge, "10");
        reader.refuse(ErrorCode::ShareCodeDamaged);
        QCOMPARE(reader.finish().error(), (Error(ErrorCode::ShareCodeTooLarge, 0, {"10"})));
    }
    {
        Reader reader(code);
        NumberModel n;
        BitModel b;
        std::string text;
        QCOMPARE(reader.number(n), 300u);
        QVERIFY(reader.bit(b));
        reader.text(text, 5);
        QVERIFY(text == "name\0"s);
        QVERIFY(reader.finish().ok());
    }
}

QTEST_GUILESS_MAIN(ShareCoderTest)
#include "test_share_coder.moc"
