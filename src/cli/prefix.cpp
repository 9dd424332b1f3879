// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The default command: the facts of each prefix.

#include "command.h"

namespace veradine::cli {

void Runner::factsBlock(const PrefixFacts &facts, std::string_view subnetNote)
{
    m_document.element();
    if (!subnetNote.empty())
        writeTextLine(m_out, "Subnet", subnetNote, m_style);
    writeFactsText(m_out, facts, m_style);
}

void Runner::facts(const Input &input)
{
    const std::optional<ParsedPrefix> parsed = readPrefix(input);
    if (!parsed)
        return;
    const PrefixFacts facts = prefixFacts(parsed->prefix, m_options.rule, parsed->source);
    switch (m_options.format) {
    case Format::Text:
        factsBlock(facts, {});
        break;
    case Format::Json: {
        m_document.element();
        JsonObject object(m_out);
        object.string("input", input.text);
        object.string("length_source", lengthSourceKey(parsed->source));
        object.facts(facts);
        break;
    }
    case Format::Csv:
        putCsvField(m_out, input.text);
        m_out.put(',');
        writeFactsCsvRow(m_out, facts);
        m_out.put(',');
        m_out.put(lengthSourceKey(parsed->source));
        m_out.put('\n');
        break;
    }
}

} // namespace veradine::cli
