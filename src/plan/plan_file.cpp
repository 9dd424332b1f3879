// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_file.h"

#include "plan_internal.h"

#include "core_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace veradine {

namespace {

// ---- Writing ----

void appendString(std::string &out, std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void appendPrefix(std::string &out, const Prefix &prefix)
{
    std::array<char, MaxPrefixText> buffer{};
    out += '"';
    out.append(buffer.data(), writePrefix(buffer.data(), prefix));
    out += '"';
}

void appendMember(std::string &out, const char *key)
{
    out += ", \"";
    out += key;
    out += "\": ";
}

void appendBlock(std::string &out, const Prefix &prefix, const Prefix *parent, const BlockFields &fields)
{
    out += "{\"prefix\": ";
    appendPrefix(out, prefix);
    if (parent != nullptr) {
        appendMember(out, "parent");
        appendPrefix(out, *parent);
    }
    if (!fields.name.empty()) {
        appendMember(out, "name");
        appendString(out, fields.name);
    }
    if (!fields.description.empty()) {
        appendMember(out, "description");
        appendString(out, fields.description);
    }
    appendMember(out, "status");
    appendString(out, statusKey(fields.status));
    if (fields.vlan != NoVlan) {
        appendMember(out, "vlan");
        out += std::to_string(fields.vlan);
    }
    if (!fields.colour.empty()) {
        appendMember(out, "color");
        appendString(out, fields.colour);
    }
    if (!fields.tags.empty()) {
        appendMember(out, "tags");
        out += '[';
        for (std::size_t i = 0; i < fields.tags.size(); ++i) {
            if (i > 0)
                out += ", ";
            appendString(out, fields.tags[i]);
        }
        out += ']';
    }
    if (fields.splitLength != 0) {
        appendMember(out, "split");
        out += std::to_string(fields.splitLength);
    }
    out += '}';
}

// ---- Reading ----

constexpr std::uint64_t ProgressEvery = 4096; // blocks between two calls of the progress function

// A JSON text read member by member, as the plan's layout asks for it. Errors carry the byte
// offset of the fault in their position until readPlanText turns it into a line and a column.
class Reader
{
public:
    explicit Reader(std::string_view text)
        : m_text(text)
    {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
    }

    std::size_t pos() const { return m_pos; }
    const std::optional<Error> &error() const { return m_error; }

    bool fail(ErrorCode code, std::size_t at, std::initializer_list<std::string> values = {})
    {
        if (!m_error)
            m_error = Error(code, at, values);
        return false;
    }

    bool fail(Error error)
    {
        if (!m_error)
            m_error = std::move(error);
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()
               && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    // The next character after blanks, or 0 at the end.
    char peek()
    {
        skipSpace();
        return m_pos < m_text.size() ? m_text[m_pos] : '\0';
    }

    bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }

    // Fails with "expected" naming what should stand here.
    bool unexpected(const char *expected)
    {
        skipSpace();
        if (m_pos >= m_text.size())
            return fail(ErrorCode::JsonUnexpectedEnd, m_pos, {expected});
        return fail(ErrorCode::JsonExpected, m_pos, {expected, quotedCharacterAt(m_text, m_pos)});
    }

    bool expect(char ch, const char *shown)
    {
        if (peek() != ch)
            return unexpected(shown);
        ++m_pos;
        return true;
    }

    // A JSON string, decoded. plain is whether it had no escape, so that a position in the
    // decoded text is a position in the file too.
    bool readString(std::string &out, bool &plain)
    {
        if (peek() != '"')
            return unexpected("'\"'");
        ++m_pos;
        out.clear();
        plain = true;
        for (;;) {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != '"' && m_text[m_pos] != '\\'
                   && static_cast<unsigned char>(m_text[m_pos]) >= 0x20)
                ++m_pos;
            out.append(m_text.substr(start, m_pos - start));
            if (m_pos >= m_text.size())
                return fail(ErrorCode::JsonUnexpectedEnd, m_pos, {"'\"'"});
            const char ch = m_text[m_pos];
            if (ch == '"') {
                ++m_pos;
                return true;
            }
            if (ch != '\\')
                return fail(ErrorCode::JsonControlInString, m_pos);
            plain = false;
            if (!readEscape(out))
                return false;
        }
    }

    // A whole number. Anything else JSON calls a number is refused with its text.
    bool readInteger(std::int64_t &value)
    {
        const std::size_t start = m_pos;
        std::size_t end = m_pos;
        while (end < m_text.size()
               && (std::isdigit(static_cast<unsigned char>(m_text[end])) != 0 || m_text[end] == '-'
                   || m_text[end] == '+' || m_text[end] == '.' || m_text[end] == 'e' || m_text[end] == 'E'))
            ++end;
        const std::string_view token = m_text.substr(start, end - start);
        std::string_view digits = token;
        const bool negative = !digits.empty() && digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        const bool wellFormed = !digits.empty() && (digits.size() == 1 || digits.front() != '0')
            && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (!wellFormed)
            return fail(ErrorCode::JsonBadNumber, start, {'"' + std::string(token.substr(0, 40)) + '"'});
        std::uint64_t magnitude = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        if (parsed.ec != std::errc() || magnitude > static_cast<std::uint64_t>(INT64_MAX))
            magnitude = static_cast<std::uint64_t>(INT64_MAX); // far out of every range asked for
        value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        m_pos = end;
        return true;
    }

    bool isNumberStart()
    {
        const char ch = peek();
        return ch == '-' || (ch >= '0' && ch <= '9');
    }

private:
    bool hex4(unsigned &value)
    {
        if (m_pos + 4 > m_text.size())
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char ch = m_text[m_pos + static_cast<std::size_t>(i)];
            unsigned digit = 0;
            if (ch >= '0' && ch <= '9')
                digit = static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f')
                digit = static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F')
                digit = static_cast<unsigned>(ch - 'A' + 10);
            else
                return false;
            value = value * 16 + digit;
        }
        m_pos += 4;
        return true;
    }

    static void appendUtf8(std::string &out, unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // At a backslash: the escape, decoded onto out.
    bool readEscape(std::string &out)
    {
        const std::size_t start = m_pos;
        const auto bad = [&] {
            const std::size_t end = std::min(m_text.size(), std::max(m_pos, start + 2));
            std::string shown(m_text.substr(start, end - start));
            if (firstNonUtf8(shown) != std::string_view::npos)
                shown = m_text.substr(start, 1);
            return fail(ErrorCode::JsonBadEscape, start, {'"' + shown + '"'});
        };
        ++m_pos;
        if (m_pos >= m_text.size())
            return fail(ErrorCode::JsonUnexpectedEnd, m_pos, {"'\"'"});
        const char kind = m_text[m_pos++];
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            out += kind;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return bad();
        }
        unsigned code = 0;
        if (!hex4(code))
            return bad();
        if (code >= 0xDC00 && code <= 0xDFFF)
            return bad(); // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate, which must come with a low one: \uD83D\uDE00.
            unsigned low = 0;
            if (m_pos + 2 > m_text.size() || m_text[m_pos] != '\\' || m_text[m_pos + 1] != 'u')
                return bad();
            m_pos += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return bad();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::optional<Error> m_error;
};

std::string quoted(std::string_view key)
{
    return '"' + std::string(key) + '"';
}

// Reads the members of an object, one call of member(key, keyOffset) for each, which reads the
// value. A member given twice is refused.
template <class Member>
bool readObject(Reader &reader, Member member)
{
    if (!reader.expect('{', "\"{\""))
        return false;
    if (reader.peek() == '}') {
        reader.expect('}', "\"}\"");
        return true;
    }
    std::vector<std::string> seen;
    for (;;) {
        std::string key;
        bool plain = true;
        const std::size_t keyOffset = (reader.skipSpace(), reader.pos());
        if (!reader.readString(key, plain) || !reader.expect(':', "\":\""))
            return false;
        for (const std::string &earlier : seen) {
            if (earlier == key)
                return reader.fail(ErrorCode::MemberTwice, keyOffset, {quoted(key)});
        }
        seen.push_back(key);
        reader.skipSpace();
        if (!member(key, keyOffset))
            return false;
        const char next = reader.peek();
        if (next == '}')
            return reader.expect('}', "\"}\"");
        if (next != ',')
            return reader.unexpected("\",\" or \"}\"");
        reader.expect(',', "\",\"");
    }
}

// A prefix from a string value: "address/length" with the host bits clear.
bool readPrefixValue(Reader &reader, const char *key, Prefix &prefix, std::size_t &offset)
{
    reader.skipSpace();
    offset = reader.pos();
    if (reader.peek() != '"')
        return reader.fail(ErrorCode::MustBeText, offset, {quoted(key)});
    std::string value;
    bool plain = true;
    if (!reader.readString(value, plain))
        return false;
    const Result<ParsedPrefix> parsed = parsePrefix(value);
    if (!parsed) {
        // The core's own error, at its place inside the string when the string has no escape.
        Error error = parsed.error();
        error.position = offset
            + (plain && error.position > 0 ? byteOffsetOfCharacter(value, error.position - 1) + 1 : 0);
        return reader.fail(std::move(error));
    }
    if (parsed->source != LengthSource::Length)
        return reader.fail(ErrorCode::PrefixLengthNeeded, offset);
    prefix = parsed->prefix;
    if (!(blockOf(prefix) == prefix))
        return reader.fail(ErrorCode::HostBitsSet, offset, {toString(prefix), toString(blockOf(prefix))});
    return true;
}

bool readText(Reader &reader, const std::string &key, std::string &out)
{
    reader.skipSpace();
    if (reader.peek() != '"')
        return reader.fail(ErrorCode::MustBeText, reader.pos(), {quoted(key)});
    bool plain = true;
    return reader.readString(out, plain);
}

bool readNumber(Reader &reader, const std::string &key, std::int64_t &value)
{
    reader.skipSpace();
    if (!reader.isNumberStart())
        return reader.fail(ErrorCode::MustBeNumber, reader.pos(), {quoted(key)});
    return reader.readInteger(value);
}

bool readTags(Reader &reader, std::vector<std::string> &tags)
{
    reader.skipSpace();
    if (reader.peek() != '[')
        return reader.fail(ErrorCode::MustBeTextList, reader.pos(), {"\"tags\""});
    reader.expect('[', "\"[\"");
    if (reader.peek() == ']')
        return reader.expect(']', "\"]\"");
    for (;;) {
        reader.skipSpace();
        const std::size_t offset = reader.pos();
        if (reader.peek() != '"')
            return reader.fail(ErrorCode::MustBeTextList, offset, {"\"tags\""});
        std::string tag;
        bool plain = true;
        if (!reader.readString(tag, plain))
            return false;
        const bool repeated = std::find(tags.begin(), tags.end(), tag) != tags.end();
        const bool control = std::any_of(tag.begin(), tag.end(),
                                         [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; });
        if (tag.empty() || repeated || control)
            return reader.fail(ErrorCode::BadTag, offset, {quoted(tag)});
        tags.push_back(std::move(tag));
        const char next = reader.peek();
        if (next == ']')
            return reader.expect(']', "\"]\"");
        if (next != ',')
            return reader.unexpected("\",\" or \"]\"");
        reader.expect(',', "\",\"");
    }
}

bool readSettings(Reader &reader, PlanSettings &settings)
{
    return readObject(reader, [&](const std::string &key, std::size_t keyOffset) {
        if (key == "name")
            return readText(reader, key, settings.name);
        if (key == "description")
            return readText(reader, key, settings.description);
        if (key == "hostRule") {
            std::string rule;
            reader.skipSpace();
            const std::size_t offset = reader.pos();
            if (!readText(reader, key, rule))
                return false;
            const std::optional<PlanRule> known = planRuleFromKey(rule);
            if (!known)
                return reader.fail(ErrorCode::BadHostRule, offset, {quoted(rule)});
            settings.hostRule = *known;
            return true;
        }
        return reader.fail(ErrorCode::UnknownMember, keyOffset, {quoted(key)});
    });
}

// A block as read, with where its parts stand, for the checks that need the blocks before it.
struct BlockRead
{
    Prefix prefix;
    std::optional<Prefix> parent;
    BlockFields fields;
    std::size_t start = 0; // the "{"
    std::size_t prefixAt = 0;
    std::size_t parentAt = 0;
};

bool readBlock(Reader &reader, BlockRead &block)
{
    bool hasPrefix = false;
    std::size_t splitAt = 0;
    std::int64_t split = 0;
    reader.skipSpace();
    block.start = reader.pos();
    const bool read = readObject(reader, [&](const std::string &key, std::size_t keyOffset) {
        const std::size_t offset = reader.pos();
        if (key == "prefix") {
            hasPrefix = true;
            return readPrefixValue(reader, "prefix", block.prefix, block.prefixAt);
        }
        if (key == "parent") {
            block.parent.emplace();
            return readPrefixValue(reader, "parent", *block.parent, block.parentAt);
        }
        if (key == "name")
            return readText(reader, key, block.fields.name);
        if (key == "description")
            return readText(reader, key, block.fields.description);
        if (key == "status") {
            std::string status;
            if (!readText(reader, key, status))
                return false;
            const std::optional<BlockStatus> known = statusFromKey(status);
            if (!known)
                return reader.fail(ErrorCode::BadStatus, offset, {quoted(status)});
            block.fields.status = *known;
            return true;
        }
        if (key == "vlan") {
            std::int64_t vlan = 0;
            if (!readNumber(reader, key, vlan))
                return false;
            if (vlan < 1 || vlan > MaxVlan)
                return reader.fail(ErrorCode::BadVlan, offset, {std::to_string(vlan)});
            block.fields.vlan = static_cast<std::uint16_t>(vlan);
            return true;
        }
        if (key == "color") {
            if (!readText(reader, key, block.fields.colour))
                return false;
            if (block.fields.colour.empty() || !isColour(block.fields.colour))
                return reader.fail(ErrorCode::BadColour, offset, {quoted(block.fields.colour)});
            return true;
        }
        if (key == "tags")
            return readTags(reader, block.fields.tags);
        if (key == "split") {
            splitAt = offset;
            return readNumber(reader, key, split);
        }
        return reader.fail(ErrorCode::UnknownMember, keyOffset, {quoted(key)});
    });
    if (!read)
        return false;
    if (!hasPrefix)
        return reader.fail(ErrorCode::MemberMissing, block.start, {"\"prefix\""});
    if (splitAt != 0) {
        if (split <= block.prefix.length() || split > block.prefix.bits())
            return reader.fail(ErrorCode::BadSplitMark, splitAt, {toString(block.prefix), std::to_string(split)});
        block.fields.splitLength = static_cast<std::uint8_t>(split);
    }
    return true;
}

// Checks a block against the blocks before it and puts it into the plan. holders is the chain of
// blocks that hold the one read last, outermost first.
bool placeBlock(Reader &reader, Plan::Blocks &blocks, std::vector<Prefix> &holders, BlockRead &block)
{
    const Prefix &prefix = block.prefix;
    if (!blocks.empty()) {
        const Prefix &previous = std::prev(blocks.end())->first;
        if (previous == prefix)
            return reader.fail(ErrorCode::BlockTwice, block.prefixAt, {toString(prefix)});
        if (prefix < previous)
            return reader.fail(ErrorCode::BlockOutOfOrder, block.prefixAt, {toString(prefix), toString(previous)});
    }
    while (!holders.empty() && !veradine::contains(holders.back(), prefix))
        holders.pop_back();
    // In address order a parent comes before the blocks it holds: it is in the plan already.
    if (block.parent) {
        const Prefix &parent = *block.parent;
        const auto declared = std::find(holders.begin(), holders.end(), parent);
        if (blocks.count(parent) == 0) {
            if (holders.empty())
                return reader.fail(ErrorCode::BlockOutsideRoots, block.prefixAt, {toString(prefix)});
            return reader.fail(ErrorCode::ParentNotFound, block.parentAt, {toString(parent), toString(prefix)});
        }
        if (declared == holders.end())
            return reader.fail(ErrorCode::BlockOutsideParent, block.prefixAt, {toString(prefix), toString(parent)});
        if (declared + 1 != holders.end())
            return reader.fail(ErrorCode::SiblingsOverlap, block.prefixAt,
                               {toString(prefix), toString(*(declared + 1))});
    } else if (!holders.empty()) {
        return reader.fail(ErrorCode::SiblingsOverlap, block.prefixAt, {toString(prefix), toString(holders.front())});
    }
    if (!holders.empty()) {
        const BlockFields &parentFields = blocks.find(holders.back())->second;
        if (parentFields.splitLength != 0 && prefix.length() != parentFields.splitLength)
            return reader.fail(ErrorCode::NotInEqualSplit, block.prefixAt,
                               {toString(prefix), std::to_string(parentFields.splitLength),
                                blockLabel(holders.back(), &parentFields)});
    }
    blocks.emplace_hint(blocks.end(), prefix, std::move(block.fields));
    holders.push_back(prefix);
    return true;
}

bool readBlocks(Reader &reader, Plan &plan, const Progress &progress, std::size_t total)
{
    reader.skipSpace();
    if (reader.peek() != '[')
        return reader.fail(ErrorCode::MustBeList, reader.pos(), {"\"blocks\""});
    reader.expect('[', "\"[\"");
    if (reader.peek() == ']')
        return reader.expect(']', "\"]\"");
    Plan::Blocks &blocks = PlanBuilder::blocks(plan);
    std::vector<Prefix> holders;
    for (std::uint64_t count = 1;; ++count) {
        if (reader.peek() != '{')
            return reader.unexpected("\"{\"");
        BlockRead block;
        if (!readBlock(reader, block) || !placeBlock(reader, blocks, holders, block))
            return false;
        if (progress && count % ProgressEvery == 0 && !progress(reader.pos(), total))
            return reader.fail(ErrorCode::Cancelled, reader.pos());
        const char next = reader.peek();
        if (next == ']')
            return reader.expect(']', "\"]\"");
        if (next != ',')
            return reader.unexpected("\",\" or \"]\"");
        reader.expect(',', "\",\"");
    }
}

bool readPlan(Reader &reader, Plan &plan, const Progress &progress, std::size_t total)
{
    // The format and its version come first, so that a newer file is named as such rather than
    // refused for members this program does not know.
    if (!reader.expect('{', "\"{\""))
        return false;
    reader.skipSpace();
    const std::size_t formatAt = reader.pos();
    std::string key;
    bool plain = true;
    if (reader.peek() != '"' || !reader.readString(key, plain) || key != "format" || !reader.expect(':', "\":\""))
        return reader.fail(ErrorCode::NotAPlan, formatAt);
    std::string format;
    reader.skipSpace();
    if (reader.peek() != '"' || !reader.readString(format, plain) || format != PlanFormatName)
        return reader.fail(ErrorCode::NotAPlan, formatAt);
    if (!reader.expect(',', "\",\""))
        return false;
    reader.skipSpace();
    const std::size_t versionKeyAt = reader.pos();
    if (!reader.readString(key, plain) || !reader.expect(':', "\":\""))
        return false;
    if (key != "version")
        return reader.fail(ErrorCode::MemberMissing, versionKeyAt, {"\"version\""});
    reader.skipSpace();
    const std::size_t versionAt = reader.pos();
    std::int64_t version = 0;
    if (!readNumber(reader, key, version))
        return false;
    if (version > PlanFormatVersion)
        return reader.fail(ErrorCode::NewerPlanVersion, versionAt,
                           {std::to_string(version), std::to_string(PlanFormatVersion)});
    if (version < 1)
        return reader.fail(ErrorCode::BadPlanVersion, versionAt, {std::to_string(version)});

    bool hasSettings = false;
    bool hasBlocks = false;
    for (;;) {
        const char next = reader.peek();
        if (next == '}') {
            reader.expect('}', "\"}\"");
            break;
        }
        if (next != ',')
            return reader.unexpected("\",\" or \"}\"");
        reader.expect(',', "\",\"");
        reader.skipSpace();
        const std::size_t keyAt = reader.pos();
        if (!reader.readString(key, plain) || !reader.expect(':', "\":\""))
            return false;
        if (key == "format" || key == "version")
            return reader.fail(ErrorCode::MemberTwice, keyAt, {quoted(key)});
        if (key != "settings" && key != "blocks")
            return reader.fail(ErrorCode::UnknownMember, keyAt, {quoted(key)});
        bool &seen = key == "settings" ? hasSettings : hasBlocks;
        if (seen)
            return reader.fail(ErrorCode::MemberTwice, keyAt, {quoted(key)});
        seen = true;
        reader.skipSpace();
        if (key == "settings") {
            if (reader.peek() != '{')
                return reader.fail(ErrorCode::MustBeObject, reader.pos(), {"\"settings\""});
            if (!readSettings(reader, PlanBuilder::settings(plan)))
                return false;
        } else if (!readBlocks(reader, plan, progress, total)) {
            return false;
        }
    }
    if (!reader.atEnd())
        return reader.fail(ErrorCode::JsonTextAfterEnd, reader.pos());
    return true;
}

} // namespace

std::string writePlanText(const Plan &plan)
{
    std::string out;
    out.reserve(plan.size() * 112 + 256);
    out += "{\"format\": ";
    appendString(out, PlanFormatName);
    out += ", \"version\": " + std::to_string(PlanFormatVersion) + ",\n\"settings\": {";
    const PlanSettings &settings = plan.settings();
    if (!settings.name.empty()) {
        out += "\"name\": ";
        appendString(out, settings.name);
        out += ", ";
    }
    if (!settings.description.empty()) {
        out += "\"description\": ";
        appendString(out, settings.description);
        out += ", ";
    }
    out += "\"hostRule\": ";
    appendString(out, planRuleKey(settings.hostRule));
    out += "},\n\"blocks\": [\n";
    // The blocks come in the tree's preorder: the chain of blocks that hold the current one is a
    // stack, and its top is the block's parent.
    std::vector<Prefix> holders;
    bool first = true;
    for (const auto &[prefix, fields] : plan.blocks()) {
        while (!holders.empty() && !veradine::contains(holders.back(), prefix))
            holders.pop_back();
        if (!first)
            out += ",\n";
        first = false;
        appendBlock(out, prefix, holders.empty() ? nullptr : &holders.back(), fields);
        holders.push_back(prefix);
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}

Result<Plan> readPlanText(std::string_view text, const Progress &progress)
{
    Reader reader(text);
    Plan plan;
    bool read = false;
    if (const std::size_t bad = firstNonUtf8(text); bad != std::string_view::npos)
        reader.fail(ErrorCode::NotUtf8, bad, {byteText(static_cast<unsigned char>(text[bad]))});
    else
        read = readPlan(reader, plan, progress, text.size());
    if (read)
        return plan;
    Error error = *reader.error();
    if (error.code == ErrorCode::Cancelled)
        return Error(ErrorCode::Cancelled, 0);
    locate(text, error.position, error);
    return error;
}

Result<Plan> readPlanFile(const std::string &path, const Progress &progress)
{
    const Result<std::string> text = readWholeFile(path);
    if (!text)
        return text.error();
    return readPlanText(*text, progress);
}

std::optional<Error> writePlanFile(const std::string &path, const Plan &plan)
{
    return writeFileAtomically(path, writePlanText(plan));
}

Result<std::string> readWholeFile(const std::string &path)
{
    const auto failure = [&](int number) { return Error(ErrorCode::FileNotRead, 0, {path, std::strerror(number)}); };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return failure(EISDIR);
    }
    std::string content;
    if (status.st_size > 0)
        content.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int number = errno;
            ::close(fd);
            return failure(number);
        }
        if (got == 0)
            break;
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

std::optional<Error> writeFileAtomically(const std::string &path, std::string_view content)
{
    const auto failure = [&](int number) { return Error(ErrorCode::FileNotWritten, 0, {path, std::strerror(number)}); };
    // A link is followed: the file it names is the one replaced, and the link stays.
    std::string target = path;
    struct stat status = {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        std::array<char, PATH_MAX> resolved{};
        if (::realpath(path.c_str(), resolved.data()) != nullptr)
            target = resolved.data();
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    // A new hidden file beside it, under a name no other writer uses at the same time.
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder;
        temporary += "/.";
        temporary += base;
        temporary += ".tmp-";
        temporary += std::to_string(::getpid());
        temporary += '-';
        temporary += std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100))
            return failure(errno);
    }
    const auto abandon = [&](int number) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return failure(number);
    };
    if (::stat(target.c_str(), &status) == 0)
        ::fchmod(fd, status.st_mode & 07777);
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t put = ::write(fd, content.data() + written, content.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return abandon(errno);
        written += static_cast<std::size_t>(put);
    }
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return failure(number);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int number = errno;
        ::unlink(temporary.c_str());
        return failure(number);
    }
    // The rename itself made lasting.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

} // namespace veradine
