// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// --vlsm: subnets placed for host counts, and the blocks left free.

#include "command.h"

namespace veradine::cli {

void Runner::vlsm(const Input &input)
{
    const std::optional<ParsedPrefix> parent = readPrefix(input);
    if (!parent)
        return;
    const Result<VlsmPlan> plan = planVlsm(parent->prefix, m_options.requests, m_options.rule);
    if (!plan) {
        report(input, plan.error());
        return;
    }
    const std::vector<PlanRow> rows = planRows(*plan);
    if (m_options.format != Format::Csv)
        m_document.element();
    PlanWriter writer(m_out, m_options.format, m_options.rule);
    if (m_options.format == Format::Text) {
        for (const PlanRow &row : rows)
            writer.measure(row);
    }
    writer.begin(PlanHead{networkPrefix(parent->prefix), false, 0, 0});
    for (const PlanRow &row : rows) {
        if (m_out.closed())
            break;
        writer.row(row);
    }
    writer.end();
}

} // namespace veradine::cli
