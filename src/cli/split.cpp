// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// --split and --split-count: every subnet of an equal split, or one of them (--nth, --which).

#include "command.h"

#include "core_text.h"

namespace veradine::cli {

void Runner::listSplit(const Input &input, const Split &split)
{
    if (split.exponent() > m_env.maxListExponent) {
        report(input,
               Sentence("%1 subnets are too many to list (at most 2^%2); --nth or --which picks one")
                   .arg(groupedText(split.countText()))
                   .arg(m_env.maxListExponent)
                   .str());
        return;
    }
    if (m_options.format == Format::Text) {
        // The fast path: each line written straight into the buffer.
        split.forEach([this](const Prefix &subnet) {
            writePrefixLine(m_out, subnet);
            return !m_out.closed();
        });
        return;
    }
    if (m_options.format == Format::Json)
        m_document.element();
    PlanWriter writer(m_out, m_options.format, m_options.rule);
    writer.begin(PlanHead{split.parent(), true, split.length(), split.exponent()});
    PlanRow row;
    row.kind = PlanRowKind::Subnet;
    split.forEach([&](const Prefix &subnet) {
        row.subnet = subnet;
        ++row.number;
        writer.row(row);
        return !m_out.closed();
    });
    writer.end();
}

void Runner::split(const Input &input)
{
    const std::optional<ParsedPrefix> parent = readPrefix(input);
    if (!parent)
        return;
    const Result<Split> made = m_options.mode == Mode::SplitCount
        ? Split::intoAtLeast(parent->prefix, m_options.splitCount)
        : Split::make(parent->prefix, m_options.splitLength);
    if (!made) {
        report(input, made.error());
        return;
    }
    const Split &split = *made;
    std::optional<Uint128> index;
    std::optional<Address> asked; // the address --which asked about, shown as the row's address
    if (m_options.nth) {
        if (*m_options.nth == 0 || *m_options.nth - 1 > split.lastIndex()) {
            report(input,
                   Sentence("--nth %1: %2 has subnets 1 to %3")
                       .arg(decimalText(*m_options.nth), toString(split.parent()), split.countText())
                       .str());
            return;
        }
        index = *m_options.nth - 1;
    } else if (m_options.which) {
        const Input which{std::string(trimmed(*m_options.which)), 0};
        const Result<Address> address = parseAddress(which.text);
        if (!address) {
            report(which, address.error());
            return;
        }
        index = split.indexOf(*address);
        if (!index) {
            report(input, Sentence("%1 does not hold %2").arg(toString(split.parent()), toString(*address)).str());
            return;
        }
        asked = *address;
    }
    if (!index) {
        listSplit(input, split);
        return;
    }
    const PlanRow row = splitRow(split, *index);
    const Prefix shown = asked ? Prefix(*asked, row.subnet.length()) : row.subnet;
    switch (m_options.format) {
    case Format::Text:
        factsBlock(
            prefixFacts(shown, m_options.rule),
            Sentence("%1 of %2").arg(groupedText(decimalText(row.number)), groupedText(split.countText())).str());
        break;
    case Format::Json: {
        m_document.element();
        JsonObject object(m_out);
        object.facts(prefixFacts(shown, m_options.rule));
        object.string("parent", toString(split.parent()));
        object.count("index", row.number);
        object.string("count", split.countText());
        break;
    }
    case Format::Csv: {
        PlanWriter writer(m_out, Format::Csv, m_options.rule);
        writer.row(row);
        break;
    }
    }
}

} // namespace veradine::cli
