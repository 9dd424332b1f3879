// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "address_text.h"
#include "general_subroutines.h"

#include <QTest>

// Checks text helpers that group digits with commas, change case, pad strings and convert IPv4
// octets to and from binary text. Where a slot has a partner ending in _data, Qt Test runs the
// partner first to build a table, then runs the slot once per row, and QFETCH reads that row by
// column name. The remaining slots hold their inputs inline. The helpers write through reference
// arguments or return a string, so the slots share no state and can run in any order.
class TextRoutinesTest : public QObject
{
    Q_OBJECT
private slots:
    void addCommas_data();
    void addCommas();
    void upperCase();
    void lengthen_data();
    void lengthen();
    void firstCharacter();
    void octetToBinary_data();
    void octetToBinary();
    void binaryAddressLine();
    void binaryToDecimal_data();
    void binaryToDecimal();
    void makeIPAddressStrings();
};

// clang-format off
void TextRoutinesTest::addCommas_data()
{
    // The column names and types here must match the QFETCH calls in addCommas(), because Qt Test
    // looks values up by name and checks the type at run time.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("one digit") << "0" << "0";
    QTest::newRow("two digits") << "62" << "62";
    QTest::newRow("three digits") << "126" << "126";
    QTest::newRow("four digits") << "4094" << "4,094";
    QTest::newRow("five digits") << "65534" << "65,534";
    QTest::newRow("six digits") << "524286" << "524,286";
    QTest::newRow("seven digits") << "4194304" << "4,194,304";
    QTest::newRow("eight digits") << "16777214" << "16,777,214";
    QTest::newRow("negative, sign not grouped") << "-123456" << "-123,456";
    QTest::newRow("negative three digits") << "-100" << "-100";
    QTest::newRow("lone minus") << "-" << "-";
    // Nineteen digits split as 1 + 6 × 3, giving six commas. The value is four above the smallest
    // signed 64-bit integer.
    QTest::newRow("64-bit figure") << "-9223372036854775804" << "-9,223,372,036,854,775,804";
}
// clang-format on

void TextRoutinesTest::addCommas()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString text = input;
    TGeneralSubroutines::AddCommasToNumberString(text);
    QCOMPARE(text, expected);
    // Taking the commas out must give back the input, so grouping may only insert characters. This
    // works because no row's input contains a comma.
    QCOMPARE(QString(text).remove(u','), input);
}

void TextRoutinesTest::upperCase()
{
    QString text = QStringLiteral("Class b 12 äé z");
    TGeneralSubroutines::ConvertToUpperCase(text);
    // Only a to z change; ä and é stay lower case, which a Unicode-aware conversion such as
    // QString::toUpper would not do.
    QCOMPARE(text, QStringLiteral("CLASS B 12 äé Z"));
}

void TextRoutinesTest::lengthen_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("length");
    QTest::addColumn<QChar>("character");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LHS pads") << true << "7" << 3 << QChar(u'0') << "007";
    QTest::newRow("LHS never shortens") << true << "1234" << 3 << QChar(u'0') << "1234";
    QTest::newRow("LHS zero length") << true << "7" << 0 << QChar(u'0') << "7";
    QTest::newRow("LHS negative length") << true << "7" << -5 << QChar(u'0') << "7";
    QTest::newRow("RHS pads") << false << "ab" << 4 << QChar(u'.') << "ab..";
    // A default QChar is U+0000, so the expected string has length 2 and is not empty. The fill
    // character must not be taken for a terminator.
    QTest::newRow("RHS adds NUL too") << false << "" << 2 << QChar() << QString(2, QChar());
}

void TextRoutinesTest::lengthen()
{
    QFETCH(bool, left);
    QFETCH(QString, input);
    QFETCH(int, length);
    QFETCH(QChar, character);
    QFETCH(QString, expected);
    QString text = input;
    if (left)
        TGeneralSubroutines::AddCharacterLHSToLengthenString(text, length, character);
    else
        TGeneralSubroutines::AddCharacterRHSToLengthenString(text, length, character);
    QCOMPARE(text, expected);
}

void TextRoutinesTest::firstCharacter()
{
    QChar character;
    TGeneralSubroutines::ConvertToCharacter(QStringLiteral("Host"), character);
    QCOMPARE(character, QChar(u'H'));
    // The variable still holds 'H' from the call above, so this passes only if empty input
    // overwrites it with the null character.
    TGeneralSubroutines::ConvertToCharacter(QString(), character);
    QCOMPARE(character, QChar());
}

void TextRoutinesTest::octetToBinary_data()
{
    QTest::addColumn<int>("octet");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "00000000";
    QTest::newRow("1") << 1 << "00000001";
    QTest::newRow("128") << 128 << "10000000";
    QTest::newRow("199") << 199 << "11000111";
    QTest::newRow("255") << 255 << "11111111";
    // A value being typed: the low eight bits of its two's complement, always eight digits.
    QTest::newRow("-1") << -1 << "11111111";
    // 256 - 5 = 251, which is 11111011.
    QTest::newRow("-5") << -5 << "11111011";
    // Only the top bit of the smallest int is set, so its low eight bits are all clear.
    QTest::newRow("int min") << std::numeric_limits<int>::min() << "00000000";
    QTest::newRow("256") << 256 << "00000000";
}

void TextRoutinesTest::octetToBinary()
{
    QFETCH(int, octet);
    QFETCH(QString, expected);
    QCOMPARE(OctetToBinaryString(octet), expected);
}

void TextRoutinesTest::binaryAddressLine()
{
    QCOMPARE(BinaryAddressLine(199, 0, 0, 1), QStringLiteral("11000111 00000000 00000000 00000001 "));
    const QString typing = BinaryAddressLine(199, -3, 0, -2147483647);
    // Four groups of eight digits, each followed by a blank, make 4 × 9 = 36 even when octets are
    // negative. The blanks, including the trailing one, fall at indexes 9k + 8.
    QCOMPARE(typing.size(), 36);
    for (int blank : {8, 17, 26, 35})
        QCOMPARE(typing[blank], QChar(u' '));
}

// clang-format off
void TextRoutinesTest::binaryToDecimal_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mask /26") << "11111111 11111111 11111111 11000000" << "255.255.255.192";
    QTest::newRow("mask /8") << "11111111 00000000 00000000 00000000" << "255.000.000.000";
    // A dash fills a bit position and counts as a clear bit, so masked-out octets read as 000.
    QTest::newRow("network portion") << "11000111 00000000 00000000 --------" << "199.000.000.000";
    QTest::newRow("host portion") << "-------- -------- -------- 00000001" << "000.000.000.001";
    QTest::newRow("no blanks") << "11111111111111111111111111000000" << "255.255.255.192";
    QTest::newRow("blanks anywhere") << " 1111 1111 11111111  1111111111 000000 " << "255.255.255.192";
    QTest::newRow("extra characters ignored") << "11111111 11111111 11111111 11000000 1111" << "255.255.255.192";
    // Unlike a blank, the tab is not skipped: it becomes a clear top bit, and 01111111 is 127.
    QTest::newRow("tab takes a bit position") << "\t1111111 11111111 11111111 11111111" << "127.255.255.255";
    // Bits fill from the most significant end, so 1111 becomes 11110000, which is 240.
    QTest::newRow("short text, missing bits clear") << "1111" << "240.000.000.000";
    QTest::newRow("empty") << "" << "000.000.000.000";
}
// clang-format on

void TextRoutinesTest::binaryToDecimal()
{
    QFETCH(QString, binary);
    QFETCH(QString, expected);
    QCOMPARE(BinaryToPaddedDottedDecimal(binary), expected);
}

void TextRoutinesTest::makeIPAddressStrings()
{
    // Starting from non-empty text shows that both outputs are replaced, not appended to.
    QString dotted = QStringLiteral("stale");
    QString binary = QStringLiteral("stale");
    MakeIPAddressStrings(10, 0, 0, 1, dotted, binary);
    QCOMPARE(dotted, QStringLiteral("010.000.000.001"));
    QCOMPARE(binary, QStringLiteral("00001010 00000000 00000000 00000001 "));
    MakeIPAddressStrings(255, 255, 255, 255, dotted, binary);
    QCOMPARE(dotted, QStringLiteral("255.255.255.255"));
    QCOMPARE(binary, QStringLiteral("11111111 11111111 11111111 11111111 "));
}

QTEST_APPLESS_MAIN(TextRoutinesTest)
#include "test_text.moc"
