// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// --range, --summarize and --reverse-dns: lists of prefixes and of zones.

#include "command.h"

#include "core_text.h"

namespace veradine::cli {

void Runner::range(const Input &input)
{
    const std::size_t dash = input.text.find('-');
    if (dash == std::string::npos) {
        report(input, "a range is written FIRST-LAST");
        return;
    }
    const std::string_view whole = input.text;
    const std::string_view firstText = whole.substr(0, dash);
    const std::string_view lastText = whole.substr(dash + 1);
    // Positions in the whole input, in characters.
    const auto offsetOf = [](std::string_view text) {
        std::size_t blanks = 0;
        while (blanks < text.size() && trimmed(text.substr(blanks, 1)).empty())
            ++blanks;
        return blanks;
    };
    const Result<Address> first = parseAddress(trimmed(firstText));
    if (!first) {
        Error error = first.error();
        if (error.position > 0)
            error.position += characterCount(firstText.substr(0, offsetOf(firstText)));
        report(input, error);
        return;
    }
    const Result<Address> last = parseAddress(trimmed(lastText));
    if (!last) {
        Error error = last.error();
        if (error.position > 0)
            error.position += characterCount(whole.substr(0, dash + 1 + offsetOf(lastText)));
        report(input, error);
        return;
    }
    const Result<std::vector<Prefix>> prefixes = rangeToPrefixes(*first, *last);
    if (!prefixes) {
        report(input, prefixes.error());
        return;
    }
    switch (m_options.format) {
    case Format::Text:
        for (const Prefix &prefix : *prefixes)
            writePrefixLine(m_out, prefix);
        break;
    case Format::Csv: {
        PlanWriter writer(m_out, Format::Csv, m_options.rule);
        PlanRow row;
        row.name = input.text;
        for (const Prefix &prefix : *prefixes) {
            row.subnet = prefix;
            writer.row(row);
        }
        break;
    }
    case Format::Json: {
        m_document.element();
        JsonObject object(m_out);
        object.string("first", toString(*first));
        object.string("last", toString(*last));
        object.key("prefixes");
        m_out.put('[');
        for (std::size_t i = 0; i < prefixes->size(); ++i) {
            if (i > 0)
                m_out.put(',');
            putJsonString(m_out, toString((*prefixes)[i]));
        }
        m_out.put(']');
        break;
    }
    }
}

void Runner::summarizeAll()
{
    std::vector<Prefix> prefixes;
    forEachInput([&](const Input &input) {
        if (const std::optional<ParsedPrefix> parsed = readPrefix(input, true))
            prefixes.push_back(parsed->prefix);
    });
    const std::vector<Prefix> summary = summarize(std::move(prefixes));
    PlanWriter writer(m_out, Format::Csv, m_options.rule);
    PlanRow row;
    for (const Prefix &prefix : summary) {
        if (m_out.closed())
            return;
        switch (m_options.format) {
        case Format::Text:
            writePrefixLine(m_out, prefix);
            break;
        case Format::Csv:
            row.subnet = prefix;
            writer.row(row);
            break;
        case Format::Json:
            m_document.element();
            putJsonString(m_out, toString(prefix));
            break;
        }
    }
}

void Runner::reverseDns(const Input &input)
{
    const std::optional<ParsedPrefix> parsed = readPrefix(input, true);
    if (!parsed)
        return;
    const std::vector<std::string> zones = reverseZones(parsed->prefix);
    const std::string network = toString(networkPrefix(parsed->prefix));
    switch (m_options.format) {
    case Format::Text:
        for (const std::string &zone : zones) {
            m_out.put(zone);
            m_out.put('\n');
        }
        break;
    case Format::Csv:
        for (const std::string &zone : zones) {
            m_out.put(network);
            m_out.put(',');
            putCsvField(m_out, zone);
            m_out.put('\n');
        }
        break;
    case Format::Json: {
        m_document.element();
        JsonObject object(m_out);
        object.string("prefix", network);
        object.strings("zones", zones);
        break;
    }
    }
}

} // namespace veradine::cli
