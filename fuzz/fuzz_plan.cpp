// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: the plan's readers, the .veradine file and the CSV import. Whatever the bytes,
// reading never crashes and gives a whole plan or one error; an error names a line and a column
// inside the text and has a sentence; a plan read is written, read again and written again to the
// same plan and the same bytes. The IPAM tables too (plan_exchange.h): read in each format, checked,
// merged into an empty plan, whose plan CSV export reads again.

#include "plan_exchange.h"
#include "plan_file.h"
#include "plan_import.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace veradine;

namespace {

[[noreturn]] void fail(const char *what, std::string_view input)
{
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(std::min<std::size_t>(input.size(), 400)),
                 input.data());
    std::abort();
}

void checkError(const Error &error, std::string_view input)
{
    const std::size_t lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
    if (error.item < 1 || error.item > lines || error.position < 1 || error.position > input.size() + 1)
        fail("an error outside the text", input);
    if (error.message().empty())
        fail("an error without a sentence", input);
}

void checkPlan(const Plan &plan, std::string_view input)
{
    const std::string text = writePlanText(plan);
    const Result<Plan> again = readPlanText(text);
    if (!again)
        fail("a plan written does not read again", input);
    if (!(*again == plan))
        fail("a plan written and read again differs", input);
    if (writePlanText(*again) != text)
        fail("a plan written twice differs", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    if (const Result<Plan> plan = readPlanText(input))
        checkPlan(*plan, input);
    else
        checkError(plan.error(), input);
    if (const Result<Plan> table = importPlanCsv(input))
        checkPlan(*table, input);
    else if (table.error().code != ErrorCode::Cancelled)
        checkError(table.error(), input);
    for (const TableFormat format :
         {TableFormat::Auto, TableFormat::NetBox, TableFormat::PhpIpam, TableFormat::List, TableFormat::PlanCsv}) {
        const Result<ImportedTable> table = readTable(input, format);
        if (!table) {
            checkError(table.error(), input);
            continue;
        }
        if (!checkTable(Plan(), *table))
            fail("a table read is not checked", input);
        const Result<Change> merged = mergeTable(Plan(), *table, BlockStatus::Reserved);
        if (!merged)
            continue; // overlaps in the table
        Plan plan;
        if (!apply(plan, *merged))
            fail("a merge does not apply", input);
        std::string csv;
        {
            OutputBuffer out(OutputBuffer::appendTo(csv));
            writePlanExport(plan, ExportFormat::Csv, out);
        }
        if (!importPlanCsv(csv))
            fail("a plan CSV export does not read again", input);
    }
    return 0;
}
