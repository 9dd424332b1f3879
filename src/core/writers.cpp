// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "writers.h"

#include "core_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace veradine {

// ---- The buffer ----

OutputBuffer::OutputBuffer(Sink sink, std::size_t capacity)
    : m_sink(std::move(sink))
    , m_capacity(std::max<std::size_t>(capacity, 1024))
{
    m_data.reset(new char[m_capacity]);
}

OutputBuffer::~OutputBuffer()
{
    flush();
}

OutputBuffer::Sink OutputBuffer::appendTo(std::string &text)
{
    return [&text](std::string_view bytes) {
        text.append(bytes);
        return true;
    };
}

char *OutputBuffer::room(std::size_t n)
{
    if (m_capacity - m_used < n) {
        flush();
        if (m_capacity < n) {
            m_capacity = n;
            m_data.reset(new char[m_capacity]);
        }
    }
    return m_data.get() + m_used;
}

void OutputBuffer::put(std::string_view text)
{
    while (!text.empty()) {
        if (m_used == m_capacity)
            flush();
        const std::size_t n = std::min(text.size(), m_capacity - m_used);
        std::memcpy(m_data.get() + m_used, text.data(), n);
        m_used += n;
        text.remove_prefix(n);
    }
}

void OutputBuffer::flush()
{
    const std::size_t used = m_used;
    m_used = 0;
    if (m_closed || used == 0)
        return;
    if (!m_sink || !m_sink(std::string_view(m_data.get(), used))) {
        m_closed = true;
        return;
    }
    m_written += used;
}

void OutputBuffer::close()
{
    m_used = 0;
    m_closed = true;
}

// ---- Pieces ----

namespace {

char *writeDecimal(char *at, Uint128 value)
{
    if (value <= std::numeric_limits<std::uint64_t>::max())
        return std::to_chars(at, at + 20, static_cast<std::uint64_t>(value)).ptr;
    // Beyond 64 bits: the low 19 digits of each step from a 64-bit remainder.
    constexpr std::uint64_t Chunk = 10'000'000'000'000'000'000ULL;
    char digits[40];
    int n = 0;
    while (value > std::numeric_limits<std::uint64_t>::max()) {
        auto low = static_cast<std::uint64_t>(value % Chunk);
        value /= Chunk;
        for (int i = 0; i < 19; ++i) {
            digits[n++] = static_cast<char>('0' + low % 10);
            low /= 10;
        }
    }
    at = std::to_chars(at, at + 20, static_cast<std::uint64_t>(value)).ptr;
    while (n > 0)
        *at++ = digits[--n];
    return at;
}

char *writeLiteral(char *at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The length of the valid UTF-8 sequence that starts at text[at], or 0 when none does.
std::size_t utf8Sequence(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

void putJsonString(OutputBuffer &out, std::string_view text)
{
    out.put('"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x20 && ch != '"' && ch != '\\' && ch < 0x80) {
            ++i;
            continue;
        }
        if (ch >= 0x80) {
            if (const std::size_t length = utf8Sequence(text, i); length > 0) {
                i += length;
                continue;
            }
        }
        out.put(text.substr(start, i - start));
        switch (ch) {
        case '"':
            out.put("\\\"");
            break;
        case '\\':
            out.put("\\\\");
            break;
        case '\n':
            out.put("\\n");
            break;
        case '\r':
            out.put("\\r");
            break;
        case '\t':
            out.put("\\t");
            break;
        default:
            if (ch >= 0x80) {
                out.put("\\ufffd"); // a byte of no valid UTF-8 sequence
            } else {
                static constexpr char Hex[] = "0123456789abcdef";
                const char escaped[] = {'\\', 'u', '0', '0', Hex[ch >> 4], Hex[ch & 15]};
                out.put(std::string_view(escaped, sizeof escaped));
            }
            break;
        }
        start = ++i;
    }
    out.put(text.substr(start));
    out.put('"');
}

void putCsvField(OutputBuffer &out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.put(text);
        return;
    }
    out.put('"');
    std::size_t start = 0;
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', start)) {
        out.put(text.substr(start, quote + 1 - start));
        out.put('"');
        start = quote + 1;
    }
    out.put(text.substr(start));
    out.put('"');
}

void putDecimal(OutputBuffer &out, Uint128 value)
{
    out.commit(writeDecimal(out.room(40), value));
}

void putGrouped(OutputBuffer &out, Uint128 value)
{
    char digits[40];
    const auto count = static_cast<std::size_t>(writeDecimal(digits, value) - digits);
    char *at = out.room(56);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            *at++ = ',';
        *at++ = digits[i];
    }
    out.commit(at);
}

// ---- JSON objects ----

JsonObject::JsonObject(OutputBuffer &out)
    : m_out(out)
{
    m_out.put('{');
}

void JsonObject::key(std::string_view name)
{
    if (!m_first)
        m_out.put(',');
    m_first = false;
    putJsonString(m_out, name);
    m_out.put(':');
}

void JsonObject::string(std::string_view name, std::string_view value)
{
    key(name);
    putJsonString(m_out, value);
}

void JsonObject::number(std::string_view name, std::int64_t value)
{
    key(name);
    char *at = m_out.room(24);
    m_out.commit(std::to_chars(at, at + 24, value).ptr);
}

void JsonObject::count(std::string_view name, Uint128 value)
{
    key(name);
    m_out.put('"');
    putDecimal(m_out, value);
    m_out.put('"');
}

void JsonObject::strings(std::string_view name, const std::vector<std::string> &values)
{
    key(name);
    m_out.put('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_out.put(',');
        putJsonString(m_out, values[i]);
    }
    m_out.put(']');
}

void JsonObject::facts(const PrefixFacts &facts)
{
    for (const Fact &fact : facts.facts) {
        if (fact.value.empty() && !fact.always)
            continue;
        switch (fact.kind) {
        case FactKind::Number:
            key(fact.key);
            m_out.put(fact.value);
            break;
        case FactKind::List:
            strings(fact.key, fact.items);
            break;
        case FactKind::Entries: {
            key(fact.key);
            m_out.put('[');
            bool first = true;
            for (const RegistryEntry &entry : fact.entries) {
                if (!first)
                    m_out.put(',');
                first = false;
                JsonObject object(m_out);
                object.string("block", toString(entry.block));
                object.string("name", entry.name);
                object.string("rfc", entry.rfc);
                object.string("globally_reachable", flagName(entry.flags.globallyReachable));
            }
            m_out.put(']');
            break;
        }
        case FactKind::Text:
        case FactKind::Count:
            string(fact.key, fact.value);
            break;
        }
    }
}

void JsonObject::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_out.put('}');
}

// ---- Documents ----

Document::Document(OutputBuffer &out, Format format, std::string_view csvHeader)
    : m_out(out)
    , m_format(format)
    , m_csvHeader(csvHeader)
{
}

void Document::begin()
{
    if (m_format == Format::Json) {
        m_out.put('[');
    } else if (m_format == Format::Csv && !m_csvHeader.empty()) {
        m_out.put(m_csvHeader);
        m_out.put('\n');
    }
}

void Document::element()
{
    if (m_format == Format::Json)
        m_out.put(m_first ? "\n" : ",\n");
    else if (m_format == Format::Text && !m_first)
        m_out.put('\n');
    m_first = false;
}

void Document::end()
{
    if (m_format == Format::Json)
        m_out.put(m_first ? "]\n" : "\n]\n");
}

// ---- A prefix's facts ----

void writeTextLine(OutputBuffer &out, std::string_view label, std::string_view text, const TextStyle &style)
{
    if (style.colour)
        out.put("\033[1;34m");
    out.put(label);
    out.put(':');
    if (style.colour)
        out.put("\033[0m");
    const std::size_t used = characterCount(label) + 1;
    const std::size_t width = std::max(used + 1, static_cast<std::size_t>(std::max(style.labelWidth, 0)));
    for (std::size_t i = used; i < width; ++i)
        out.put(' ');
    out.put(text);
    out.put('\n');
}

void writeFactsText(OutputBuffer &out, const PrefixFacts &facts, const TextStyle &style)
{
    for (const Fact &fact : facts.facts) {
        if (!fact.text.empty() && !fact.label.empty())
            writeTextLine(out, fact.label, fact.text, style);
    }
}

std::string factsCopyText(const PrefixFacts &facts)
{
    std::string text;
    for (const Fact &fact : facts.facts) {
        if (fact.text.empty() || fact.label.empty())
            continue;
        if (!text.empty())
            text += '\n';
        text += fact.label;
        text += '\t';
        text += fact.text;
    }
    return text;
}

void writeFactsCsvHeader(OutputBuffer &out)
{
    bool first = true;
    for (const char *key : prefixFactKeys()) {
        if (!first)
            out.put(',');
        first = false;
        out.put(key);
    }
}

void writeFactsCsvRow(OutputBuffer &out, const PrefixFacts &facts)
{
    bool first = true;
    for (const Fact &fact : facts.facts) {
        if (!first)
            out.put(',');
        first = false;
        putCsvField(out, fact.value);
    }
}

// ---- A plan ----

void writePrefixLine(OutputBuffer &out, const Prefix &prefix)
{
    char *at = writePrefix(out.room(MaxPrefixText + 1), prefix);
    *at++ = '\n';
    out.commit(at);
}

namespace {

// The most a plan row's fields other than its name take, with separators and keys.
constexpr std::size_t RowRoom = 512;

// A text for an aligned table: control characters as "?", "-" for nothing.
std::string tableCell(std::string text)
{
    if (text.empty())
        return "-";
    for (char &ch : text) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = '?';
    }
    return text;
}

} // namespace

PlanWriter::PlanWriter(OutputBuffer &out, Format format, HostRule rule)
    : m_out(out)
    , m_format(format)
    , m_rule(rule)
{
    for (int c = 0; c < PlanColumnCount; ++c)
        m_widths[static_cast<std::size_t>(c)] = characterCount(tr(PlanColumnLabels[static_cast<std::size_t>(c)]).str());
}

void PlanWriter::measure(const PlanRow &row)
{
    m_measured = true;
    for (int c = 0; c < PlanColumnCount; ++c) {
        std::size_t &width = m_widths[static_cast<std::size_t>(c)];
        width = std::max(width, characterCount(tableCell(planCellText(row, static_cast<PlanColumn>(c), m_rule))));
    }
}

void PlanWriter::begin(const PlanHead &head)
{
    m_split = head.split;
    m_firstRow = true;
    switch (m_format) {
    case Format::Text:
        if (m_split)
            return;
        writeTextLine(m_out, tr("Host rule").str(), tr(hostRuleName(m_rule)).str(), TextStyle{0, false});
        if (!m_measured) {
            // The widest texts of the family, for rows not measured.
            const std::size_t address = head.parent.isV4() ? 15 : 39;
            const std::size_t count = head.parent.isV4() ? 13 : 51;
            const std::array<std::size_t, PlanColumnCount> widest = {12,      address + 4, address, address,
                                                                     address, count,       count,   count};
            for (std::size_t c = 0; c < widest.size(); ++c)
                m_widths[c] = std::max(m_widths[c], widest[c]);
        }
        {
            std::array<std::string, PlanColumnCount> labels;
            for (std::size_t c = 0; c < labels.size(); ++c)
                labels[c] = tr(PlanColumnLabels[c]).str();
            tableLine(labels);
        }
        return;
    case Format::Csv:
        return;
    case Format::Json: {
        m_out.put("{\"parent\":");
        char text[MaxPrefixText + 2];
        char *end = writePrefix(text + 1, networkPrefix(head.parent));
        text[0] = '"';
        *end++ = '"';
        m_out.put(std::string_view(text, static_cast<std::size_t>(end - text)));
        if (m_split) {
            m_out.put(",\"length\":");
            putDecimal(m_out, static_cast<Uint128>(head.length));
            m_out.put(",\"count\":\"");
            m_out.put(powerOfTwoText(head.exponent));
            m_out.put('"');
        }
        m_out.put(",\"host_rule\":\"");
        m_out.put(hostRuleKey(m_rule));
        m_out.put("\",\"subnets\":[");
        return;
    }
    }
}

void PlanWriter::tableLine(const std::array<std::string, PlanColumnCount> &cells)
{
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        line += cells[c];
        if (c + 1 < cells.size())
            line.append(m_widths[c] + 2 - std::min(m_widths[c] + 1, characterCount(cells[c])), ' ');
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    line += '\n';
    m_out.put(line);
}

void PlanWriter::row(const PlanRow &row)
{
    if (m_format == Format::Text) {
        if (m_split) {
            writePrefixLine(m_out, networkPrefix(row.subnet));
            return;
        }
        std::array<std::string, PlanColumnCount> cells;
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = tableCell(planCellText(row, static_cast<PlanColumn>(c), m_rule));
        tableLine(cells);
        return;
    }

    const Shape &shape = shapeOf(row.subnet);
    const Family family = shape.family;
    const Uint128 network = row.subnet.address().value() & ~lowBits(row.subnet.hostBits());
    const Uint128 last = network | lowBits(row.subnet.hostBits());
    const bool hasUnused = row.kind != PlanRowKind::Subnet;
    const Uint128 unused = row.kind == PlanRowKind::Free ? shape.hosts
        : row.requested <= shape.hosts                   ? shape.hosts - row.requested
                                                         : 0;
    const bool json = m_format == Format::Json;
    if (json) {
        m_out.put(m_firstRow ? "\n{\"name\":" : ",\n{\"name\":");
        m_firstRow = false;
    }
    // The name.
    if (row.kind == PlanRowKind::Free) {
        m_out.put(json ? "\"(free)\"" : "(free)");
    } else if (row.kind == PlanRowKind::Subnet && row.number != 0) {
        char *at = m_out.room(44);
        if (json)
            *at++ = '"';
        at = writeDecimal(at, row.number);
        if (json)
            *at++ = '"';
        m_out.commit(at);
    } else if (json) {
        putJsonString(m_out, row.name);
    } else {
        putCsvField(m_out, row.name);
    }

    const std::string_view hosts(shape.hostsText.data(), shape.hostsSize);
    char *at = m_out.room(RowRoom);
    if (json) {
        at = writeLiteral(at, ",\"subnet\":\"");
        at = writePrefix(at, Prefix(Address::fromBits(family, network), shape.length));
        at = writeLiteral(at, "\",\"first_host\":\"");
        at = writeAddress(at, Address::fromBits(family, network + shape.firstOffset));
        at = writeLiteral(at, "\",\"last_host\":\"");
        at = writeAddress(at, Address::fromBits(family, network + shape.lastOffset));
        if (shape.broadcast) {
            at = writeLiteral(at, "\",\"broadcast\":\"");
            at = writeAddress(at, Address::fromBits(family, last));
        }
        at = writeLiteral(at, "\",\"hosts\":\"");
        at = writeLiteral(at, hosts);
        if (row.kind == PlanRowKind::Placed) {
            at = writeLiteral(at, "\",\"requested\":\"");
            at = writeDecimal(at, row.requested);
        }
        if (hasUnused) {
            at = writeLiteral(at, "\",\"unused\":\"");
            at = writeDecimal(at, unused);
        }
        at = writeLiteral(at, "\"}");
    } else {
        *at++ = ',';
        at = writePrefix(at, Prefix(Address::fromBits(family, network), shape.length));
        *at++ = ',';
        at = writeAddress(at, Address::fromBits(family, network + shape.firstOffset));
        *at++ = ',';
        at = writeAddress(at, Address::fromBits(family, network + shape.lastOffset));
        *at++ = ',';
        if (shape.broadcast)
            at = writeAddress(at, Address::fromBits(family, last));
        *at++ = ',';
        at = writeLiteral(at, hosts);
        *at++ = ',';
        if (row.kind == PlanRowKind::Placed)
            at = writeDecimal(at, row.requested);
        *at++ = ',';
        if (hasUnused)
            at = writeDecimal(at, unused);
        *at++ = '\n';
    }
    m_out.commit(at);
}

const PlanWriter::Shape &PlanWriter::shapeOf(const Prefix &subnet)
{
    if (m_shape.valid && m_shape.family == subnet.family() && m_shape.length == subnet.length())
        return m_shape;
    // The figures of the first subnet of the length: every other differs from it by its network alone.
    const Prefix first(Address::fromBits(subnet.family(), 0), subnet.length());
    m_shape.valid = true;
    m_shape.family = subnet.family();
    m_shape.length = subnet.length();
    m_shape.firstOffset = firstHost(first, m_rule).value();
    m_shape.lastOffset = lastHost(first, m_rule).value();
    m_shape.broadcast = broadcast(first).has_value();
    m_shape.hosts = hostCount(first, m_rule);
    m_shape.hostsSize = static_cast<std::size_t>(writeDecimal(m_shape.hostsText.data(), m_shape.hosts)
                                                 - m_shape.hostsText.data());
    return m_shape;
}

void PlanWriter::end()
{
    if (m_format == Format::Json)
        m_out.put(m_firstRow ? "]}" : "\n]}");
}

} // namespace veradine
