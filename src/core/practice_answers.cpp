// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Reading answers as a person writes them, and telling what is wrong with one.

#include "practice.h"

#include "classless.h"
#include "core_text.h"
#include "practice_internal.h"

namespace veradine::practice {

namespace {

QString quoted(QChar ch)
{
    return QLatin1Char('"') + QString(ch) + QLatin1Char('"');
}

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// The characters that may group the digits of a number: the comma, a blank, a no-break space
// (U+00A0), a thin space (U+2009) and a narrow no-break space (U+202F).
bool isGroupSeparator(QChar ch)
{
    return ch == u',' || ch == u' ' || ch == QChar(0x00A0) || ch == QChar(0x2009) || ch == QChar(0x202F);
}

Error noAnswer()
{
    return Error{0, tr("there is no answer yet")};
}

// Digits only, at most the 39 of 2^128 - 1.
Result<Uint128> readDigits(QStringView digits, qsizetype base)
{
    Uint128 value = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (!isDigit(digits[i]))
            return Error{base + i + 1, tr("%1 is not allowed in a number").arg(quoted(digits[i]))};
        const Uint128 next = value * 10 + static_cast<unsigned>(digits[i].unicode() - u'0');
        if (value > (~Uint128{0} - 9) / 10 || next < value)
            return Error{base + 1, tr("the number is too large")};
        value = next;
    }
    return value;
}

Result<Value> readCount(Trimmed answer)
{
    const QStringView text = answer.text;
    const qsizetype base = answer.offset;
    if (text.startsWith(u'-'))
        return Error{base + 1, tr("a count is never negative")};
    // 2^n, for counts that are powers of two.
    const qsizetype caret = text.indexOf(u'^');
    if (caret >= 0) {
        if (text.first(caret).trimmed() != u"2")
            return Error{base + 1, tr("only a power of 2 may be written with \"^\", as 2^11")};
        const Trimmed exponent = trim(text.sliced(caret + 1));
        if (exponent.text.isEmpty())
            return Error{base + caret + 2, tr("the exponent is missing after \"^\"")};
        const Result<Uint128> n = readDigits(exponent.text, base + caret + 1 + exponent.offset);
        if (!n)
            return n.error();
        if (*n > 127)
            return Error{base + caret + 2, tr("the number is too large")};
        return Value{Uint128{1} << static_cast<int>(*n), {}, {}};
    }
    // Digits, grouped in threes by one kind of separator or not at all.
    QString digits;
    digits.reserve(text.size());
    qsizetype groupStart = 0;
    QChar separator;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isGroupSeparator(text[i])) {
            if (!isDigit(text[i]))
                return Error{base + i + 1, tr("%1 is not allowed in a number").arg(quoted(text[i]))};
            digits += text[i];
            continue;
        }
        const qsizetype groupLength = i - groupStart;
        const bool first = groupStart == 0;
        if (i < text.size()) {
            if (!separator.isNull() && text[i] != separator)
                return Error{base + i + 1, tr("the digits are grouped with two different separators")};
            separator = text[i];
        }
        if (!separator.isNull() && (first ? groupLength < 1 || groupLength > 3 : groupLength != 3))
            return Error{base + groupStart + 1, tr("digits are grouped in threes from the right, as 2,046")};
        groupStart = i + 1;
    }
    const Result<Uint128> value = readDigits(digits, base);
    if (!value)
        return Error{base + 1, value.error().reason};
    return Value{*value, {}, {}};
}

Result<Value> readClassLetter(Trimmed answer)
{
    QStringView text = answer.text;
    if (text.startsWith(u"class", Qt::CaseInsensitive))
        text = trim(text.sliced(5)).text;
    if (text.size() != 1 || !QStringView(u"ABCDE").contains(text[0].toUpper()))
        return Error{answer.offset + 1, tr("a class is one letter, A to E")};
    return Value{text[0].toUpper().unicode(), {}, {}};
}

Result<Value> readIpv4(Trimmed answer)
{
    const Result<Ipv4Address> address = parseIpv4(answer.text);
    if (!address)
        return Error{answer.offset + address.error().position, address.error().reason};
    return Value{0, Prefix{*address, 32}, {}};
}

// A length after "/", or a dotted mask, through the core's reader of prefixes so that the reasons
// are the same as everywhere else.
Result<Value> readLength(Trimmed answer, Family family, bool bareNumber)
{
    QStringView text = answer.text;
    qsizetype base = answer.offset;
    const bool slash = text.startsWith(u'/');
    if (slash) {
        text = text.sliced(1);
        ++base;
    } else if (!bareNumber && !text.contains(u'.')) {
        return Error{answer.offset + 1, tr("write the mask in dotted decimal, or as a length after \"/\"")};
    }
    if (text.isEmpty())
        return Error{base + 1, tr("the prefix length is missing after \"/\"")};
    const bool dotted = text.contains(u'.');
    if (dotted && family != Family::V4)
        return Error{base + 1, tr("an IPv6 prefix takes a length, not a mask")};
    const QString stem = family == Family::V4 || dotted ? QStringLiteral("0.0.0.0/") : QStringLiteral("::/");
    const Result<ParsedPrefix> parsed = parsePrefix(QString(stem + text.toString()));
    if (!parsed) {
        const qsizetype position = parsed.error().position - stem.size();
        return Error{position > 0 ? base + position : 0, parsed.error().reason};
    }
    const int length = parsed->prefix.length;
    return Value{0, Prefix{netmask(family, length), length}, {}};
}

Result<Value> readPrefix(Trimmed answer, Family family)
{
    const Result<ParsedPrefix> parsed = parsePrefix(answer.text);
    if (!parsed)
        return Error{parsed.error().position > 0 ? answer.offset + parsed.error().position : 0, parsed.error().reason};
    if (parsed->source == LengthSource::Classful || parsed->source == LengthSource::Host)
        return Error{answer.offset + answer.text.size() + 1, tr("give the prefix length too, as address/length")};
    if (parsed->prefix.address.family() != family)
        return Error{answer.offset + 1,
                     family == Family::V4 ? tr("an IPv4 prefix is asked for") : tr("an IPv6 prefix is asked for")};
    return Value{0, parsed->prefix, {}};
}

Result<Value> readZone(Trimmed answer)
{
    QString zone = answer.text.toString().toLower();
    if (zone.endsWith(u'.'))
        zone.chop(1);
    if (!zone.endsWith(u"ip6.arpa") && !zone.endsWith(u"in-addr.arpa"))
        return Error{answer.offset + 1, tr("a reverse zone ends in ip6.arpa (or in-addr.arpa for IPv4)")};
    const QStringList labels = zone.split(u'.');
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (labels[i].isEmpty())
            return Error{answer.offset + 1, tr("label %1 of the zone is empty").arg(i + 1)};
    }
    return Value{0, {}, zone};
}

QString octetName(int index)
{
    switch (index) {
    case 0:
        return tr("the first octet is wrong");
    case 1:
        return tr("the second octet is wrong");
    case 2:
        return tr("the third octet is wrong");
    default:
        return tr("the fourth octet is wrong");
    }
}

} // namespace

Result<Value> readAnswer(AnswerKind kind, QStringView answer, Family family)
{
    const Trimmed trimmed = trim(answer);
    if (trimmed.text.isEmpty())
        return noAnswer();
    switch (kind) {
    case AnswerKind::Count:
        return readCount(trimmed);
    case AnswerKind::ClassLetter:
        return readClassLetter(trimmed);
    case AnswerKind::Ipv4Address:
        return readIpv4(trimmed);
    case AnswerKind::Mask:
        return readLength(trimmed, Family::V4, false);
    case AnswerKind::PrefixLength:
        return readLength(trimmed, family, true);
    case AnswerKind::Prefix:
        return readPrefix(trimmed, family);
    case AnswerKind::ReverseZone:
        return readZone(trimmed);
    }
    return noAnswer();
}

QString addressHint(const Address &given, const Address &expected)
{
    if (given.family() != expected.family())
        return tr("the address is of the other family");
    if (given.isV4()) {
        for (int i = 0; i < 4; ++i) {
            if (given.v4().octet(i) != expected.v4().octet(i))
                return octetName(i);
        }
    } else {
        for (int i = 0; i < 8; ++i) {
            if (given.v6().group(i) != expected.v6().group(i))
                return tr("group %1 is wrong").arg(i + 1);
        }
    }
    return {};
}

namespace {

QString defaultHint(const Part &part, const Value &given)
{
    const Value &expected = part.expected;
    switch (part.kind) {
    case AnswerKind::Count:
        return given.number > expected.number ? tr("the number is too large") : tr("the number is too small");
    case AnswerKind::ClassLetter:
        return tr("that is not the class");
    case AnswerKind::Ipv4Address:
        return addressHint(given.prefix.address, expected.prefix.address);
    case AnswerKind::Mask:
    case AnswerKind::PrefixLength:
        if (part.kind == AnswerKind::Mask && expected.prefix.address.isV4())
            return given.prefix.length < expected.prefix.length
                ? tr("%1; the mask has too few ones").arg(addressHint(given.prefix.address, expected.prefix.address))
                : tr("%1; the mask has too many ones").arg(addressHint(given.prefix.address, expected.prefix.address));
        return given.prefix.length < expected.prefix.length ? tr("the prefix length is too short")
                                                            : tr("the prefix length is too long");
    case AnswerKind::Prefix: {
        if (given.prefix.length != expected.prefix.length)
            return tr("the prefix length is wrong");
        if (network(given.prefix) != given.prefix.address)
            return tr("host bits are set: give the subnet's first address");
        return tr("the address is wrong: %1").arg(addressHint(given.prefix.address, expected.prefix.address));
    }
    case AnswerKind::ReverseZone: {
        const qsizetype givenLabels = given.text.count(u'.');
        const qsizetype expectedLabels = expected.text.count(u'.');
        if (givenLabels != expectedLabels)
            return givenLabels < expectedLabels ? tr("the zone has too few labels")
                                                : tr("the zone has too many labels");
        return tr("a label of the zone is wrong");
    }
    }
    return {};
}

bool sameValue(AnswerKind kind, const Value &given, const Value &expected)
{
    switch (kind) {
    case AnswerKind::Count:
    case AnswerKind::ClassLetter:
        return given.number == expected.number;
    case AnswerKind::Ipv4Address:
        return given.prefix.address == expected.prefix.address;
    case AnswerKind::Mask:
    case AnswerKind::PrefixLength:
        return given.prefix.length == expected.prefix.length;
    case AnswerKind::Prefix:
        return given.prefix == expected.prefix;
    case AnswerKind::ReverseZone:
        return given.text == expected.text;
    }
    return false;
}

} // namespace

// ---- Problem ----

Problem::Problem(Kind kind, QString text, std::vector<Part> parts, std::function<QStringList()> working)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_parts(std::move(parts))
    , m_working(std::move(working))
{
}

QString Problem::answerText(int index) const
{
    const Part &p = part(index);
    const Value &value = p.expected;
    switch (p.kind) {
    case AnswerKind::Count:
        return groupedText(decimalText(value.number));
    case AnswerKind::ClassLetter:
        return QString(QChar(static_cast<char16_t>(value.number)));
    case AnswerKind::Ipv4Address:
    case AnswerKind::Mask:
        return p.padded ? paddedText(value.prefix.address.v4()) : toString(value.prefix.address);
    case AnswerKind::PrefixLength:
        return QLatin1Char('/') + QString::number(value.prefix.length);
    case AnswerKind::Prefix:
        return toString(value.prefix);
    case AnswerKind::ReverseZone:
        return value.text;
    }
    return {};
}

PartCheck Problem::checkPart(int index, QStringView answer) const
{
    if (index < 0 || index >= partCount())
        return {Verdict::Malformed, tr("there is no such part"), 0};
    const Part &p = part(index);
    const Result<Value> given = readAnswer(p.kind, answer, p.expected.prefix.address.family());
    if (!given)
        return {Verdict::Malformed, given.error().reason, given.error().position};
    if (sameValue(p.kind, *given, p.expected))
        return {};
    QString message = p.hint ? p.hint(*given) : QString();
    if (message.isEmpty())
        message = defaultHint(p, *given);
    return {Verdict::Wrong, message, 0};
}

Check Problem::check(const QStringList &answers) const
{
    Check result;
    for (int i = 0; i < partCount(); ++i) {
        result.parts.push_back(checkPart(i, i < answers.size() ? QStringView(answers[i]) : QStringView()));
        const Verdict verdict = result.parts.back().verdict;
        if (verdict == Verdict::Malformed && result.verdict != Verdict::Malformed) {
            result.verdict = Verdict::Malformed;
            result.part = i;
        } else if (verdict == Verdict::Wrong && result.verdict == Verdict::Right) {
            result.verdict = Verdict::Wrong;
            result.part = i;
        }
    }
    if (result.part >= 0)
        result.message = tr("%1: %2").arg(label(result.part),
                                          result.parts[static_cast<std::size_t>(result.part)].message);
    return result;
}

QStringList Problem::working() const
{
    return m_working ? m_working() : QStringList();
}

Trimmed trim(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace())
        ++begin;
    while (end > begin && text[end - 1].isSpace())
        --end;
    return {text.sliced(begin, end - begin), begin};
}

} // namespace veradine::practice
