// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The writers of facts and plans (facts.h) as aligned text, CSV and JSON, streaming into a byte
// buffer: each row is written straight into the buffer, nothing is built per row, so a listing of
// any length takes the buffer's memory and no more.
//
// Byte for byte, the command line writes, for one input:
//     Document doc(out, format, PlanCsvHeader);  doc.begin();
//     doc.element();  PlanWriter plan(out, format, rule);  plan.begin(head);  plan.row(...)...;  plan.end();
//     doc.end();  out.flush();
// and the window's export of the same plan does the same, so that the two files are equal.
//
// CSV follows RFC 4180 (a field with a comma, a quote, a CR or an LF is quoted, its quotes doubled),
// lines end in "\n". JSON is UTF-8, compact, one element (and one plan row) per line; counts are
// strings of decimal digits.

#include "address.h"
#include "facts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veradine {

enum class Format : std::uint8_t { Text, Csv, Json };

// ---- The buffer ----

// A byte buffer handed to a sink whenever it fills and on flush(). The sink (a file descriptor's
// write loop in the command line, a file in the window, a string in tests) takes the bytes and says
// whether it took all of them; once it says no (a closed pipe, a full disk, a cancelled export) the
// buffer is closed: nothing more reaches the sink, and writers stop as soon as they see closed().
class OutputBuffer
{
public:
    using Sink = std::function<bool(std::string_view bytes)>;
    static constexpr std::size_t DefaultCapacity = 128 * 1024;

    explicit OutputBuffer(Sink sink, std::size_t capacity = DefaultCapacity);
    ~OutputBuffer(); // flushes
    OutputBuffer(const OutputBuffer &) = delete;
    OutputBuffer &operator=(const OutputBuffer &) = delete;

    // A sink that appends to text (tests, small outputs).
    static Sink appendTo(std::string &text);

    // Room for at least n more bytes at the returned pointer (flushing first when needed);
    // commit(end) takes what was written up to end.
    char *room(std::size_t n);
    void commit(char *end) { m_used = static_cast<std::size_t>(end - m_data.get()); }

    void put(std::string_view text);
    void put(char ch)
    {
        if (m_used == m_capacity)
            flush();
        m_data[m_used++] = ch;
    }
    void flush();
    // Drops what is buffered and hands nothing more to the sink.
    void close();

    bool closed() const { return m_closed; }
    // The bytes handed to the sink so far (for progress).
    std::uint64_t written() const { return m_written; }

private:
    Sink m_sink;
    // Not cleared when made: only the pages written are ever touched (a short answer touches one).
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    std::uint64_t m_written = 0;
    bool m_closed = false;
};

// ---- Pieces ----

// A JSON string, quoted and escaped ("\"", "\\", control characters as \n, \t or \u00XX).
void putJsonString(OutputBuffer &out, std::string_view text);
// A CSV field, quoted when it must be.
void putCsvField(OutputBuffer &out, std::string_view text);
// Decimal digits of a count, and a count grouped in threes ("4,294,967,296").
void putDecimal(OutputBuffer &out, Uint128 value);
void putGrouped(OutputBuffer &out, Uint128 value);

// A JSON object written member by member: "{" at construction, "}" at close() (or destruction).
class JsonObject
{
public:
    explicit JsonObject(OutputBuffer &out);
    ~JsonObject() { close(); }
    JsonObject(const JsonObject &) = delete;
    JsonObject &operator=(const JsonObject &) = delete;

    void string(std::string_view key, std::string_view value);
    void number(std::string_view key, std::int64_t value);
    void count(std::string_view key, Uint128 value); // a string of decimal digits
    void strings(std::string_view key, const std::vector<std::string> &values);
    // Each fact meant for machines with a value, as a member (Number bare, List an array).
    void facts(const PrefixFacts &facts);
    // The key and its ":"; the caller writes the value.
    void key(std::string_view key);
    void close();

private:
    OutputBuffer &m_out;
    bool m_first = true;
    bool m_open = true;
};

// ---- Documents ----

// The frame of a whole output: JSON is one array with an element per answer ("[", then "\n" before
// the first element and ",\n" before each further one, "\n]\n" at the end; "[]\n" when empty); CSV
// is a header line, then the rows of every answer; text puts a blank line between blocks.
class Document
{
public:
    Document(OutputBuffer &out, Format format, std::string_view csvHeader);
    void begin(); // JSON "[", CSV the header line
    void element(); // before each answer: JSON the separator; text a blank line after the first block
    void end(); // JSON "]"
    bool empty() const { return m_first; }

private:
    OutputBuffer &m_out;
    Format m_format;
    std::string_view m_csvHeader;
    bool m_first = true;
};

// ---- A prefix's facts ----

struct TextStyle
{
    int labelWidth = 12; // "Label:" padded with blanks to this width
    bool colour = false; // labels in bold blue (ANSI), for a terminal
};

// Each fact meant for people, one per line: "Network:    10.45.192.0/20".
void writeFactsText(OutputBuffer &out, const PrefixFacts &facts, const TextStyle &style = {});
// One line of "label: text" for people (the lines above are made of these).
void writeTextLine(OutputBuffer &out, std::string_view label, std::string_view text, const TextStyle &style = {});
// The text the window's Copy all copies: each fact meant for people as "label\ttext", lines joined
// by "\n" (no line break after the last).
std::string factsCopyText(const PrefixFacts &facts);
// CSV: the columns of prefixFactKeys() (header) and one row of values, each without the line break,
// each field after the first preceded by ",", so that a caller may put columns of its own in front.
void writeFactsCsvHeader(OutputBuffer &out);
void writeFactsCsvRow(OutputBuffer &out, const PrefixFacts &facts);

// ---- A plan ----

// What a plan's JSON object says before its rows.
struct PlanHead
{
    Prefix parent; // host bits cleared
    bool split = false; // an equal split (its length and count are written), else a VLSM plan
    int length = 0; // split: the subnets' length
    int exponent = 0; // split: 2^exponent subnets
};

// The rows of one plan:
//   text  a split: each subnet alone on a line ("10.0.0.0/26"); a VLSM plan: "Host rule: ..." and
//         an aligned table with a header row ("-" for an empty cell), whose widths measure() takes
//         from every row before begin() (without measure(), the family's widest texts);
//   CSV   one line per row, the columns of PlanColumnKeys (the header is the Document's);
//   JSON  {"parent":"10.0.0.0/24",["length":26,"count":"4",]"host_rule":"standard","subnets":[
//         {"name":"a","subnet":"10.0.0.0/26","first_host":...,"hosts":"62","requested":"50","unused":"12"},
//         ...
//         ]}  — a member whose value is empty is left out.
class PlanWriter
{
public:
    PlanWriter(OutputBuffer &out, Format format, HostRule rule);
    void measure(const PlanRow &row);
    void begin(const PlanHead &head);
    void row(const PlanRow &row);
    void end();

private:
    // What every subnet of one family and length has alike, worked out by the core once for the
    // length (the hosts' offsets from the network, the count and its digits), so that a row costs
    // only its own addresses' texts.
    struct Shape
    {
        bool valid = false;
        Family family = Family::V4;
        int length = -1;
        Uint128 firstOffset = 0, lastOffset = 0; // of the first and last host from the network
        bool broadcast = false; // the last address is the broadcast
        Uint128 hosts = 0;
        std::array<char, 40> hostsText{};
        std::size_t hostsSize = 0;
    };
    const Shape &shapeOf(const Prefix &subnet);
    void tableLine(const std::array<std::string, PlanColumnCount> &cells);

    OutputBuffer &m_out;
    Format m_format;
    HostRule m_rule;
    bool m_split = false;
    bool m_measured = false;
    bool m_firstRow = true;
    std::array<std::size_t, PlanColumnCount> m_widths{};
    Shape m_shape;
};

// One prefix alone on a line ("10.0.0.0/26"), as the text listings write them.
void writePrefixLine(OutputBuffer &out, const Prefix &prefix);

} // namespace veradine
