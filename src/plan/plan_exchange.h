// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Plans and the IPAM tools: what is allocated already read from a table (NetBox's prefix CSV,
// phpIPAM's subnet CSV, a plain list of prefixes or ranges, the plan's own CSV), checked against a
// plan (overlaps, duplicates, blocks outside every root, the free space of each root) or merged
// into it, and a plan written in the layouts those tools import, as CSV and JSON, and as Markdown
// and HTML tables for a wiki or a ticket. docs/plan-format.md ("Exchange with NetBox and phpIPAM")
// gives each layout, column by column, and the rules of the check:
//  - prefixes never cross, so an overlap is a block inside another that takes its addresses for
//    itself: a plan's block that holds no block of the plan and is no container, or an imported
//    block that is no container (phpIPAM's master subnets and NetBox's containers are containers);
//  - the free space of a root is what no such block inside it takes, as the fewest prefixes;
//  - checked against an empty plan, the table's outermost blocks are the roots.
// The check sorts the plan's blocks and the table's together and sweeps them once: n log n.

#include "plan.h"
#include "writers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace veradine {

// ---- Import ----

enum class TableFormat : std::uint8_t { Auto, NetBox, PhpIpam, List, PlanCsv };
const char *tableFormatKey(TableFormat format); // "auto", "netbox", "phpipam", "list", "csv"
std::optional<TableFormat> tableFormatFromKey(std::string_view key);

struct ImportedBlock
{
    Prefix prefix;
    BlockFields fields;
    std::size_t line = 0; // from 1
};

struct ImportedTable
{
    TableFormat format = TableFormat::Auto; // the format read (never Auto once read)
    std::vector<ImportedBlock> blocks; // in the table's order
};

// NetBox prefix CSV (import layout and the export's "all data" layout), phpIPAM subnet CSV, a plain
// list (one prefix or range "a - b" / "a-b" a line, '#' comments), or the plan's own CSV; Auto
// guesses from the header. Faults: Error with item = line, position = column (characters, from 1).
Result<ImportedTable> readTable(std::string_view text, TableFormat format = TableFormat::Auto,
                                const Progress &progress = {});

// ---- Check and merge ----

enum class FindingKind : std::uint8_t { Overlap, Duplicate, OutsideRoots, Free };

struct Finding
{
    FindingKind kind = FindingKind::Overlap;
    Prefix block; // the imported block (or, for Free, the free prefix)
    std::size_t line = 0; // its line in the table (0 for Free)
    Prefix other; // the block it overlaps / duplicates (plan block or imported one); for Free the root
    std::size_t otherLine = 0; // the other's line when it is an imported block, 0 when it is the plan's
    Error what; // the sentence, from the core's catalogue (message() gives English)
};

Result<std::vector<Finding>> checkTable(const Plan &plan, const ImportedTable &table, const Progress &progress = {});

// The imported blocks that fit added to the plan with the status given (Active or Reserved;
// containers stay containers); what does not fit is refused with the first reason. A block the plan
// has already is left as it is, a prefix the table gives twice is taken from its first line. When
// the check finds an overlap or a block outside the roots (of a plan that has roots), or a block
// breaks the plan's rules, nothing is merged: the error is the first such block's, item its line.
Result<Change> mergeTable(const Plan &plan, const ImportedTable &table, BlockStatus as);

// ---- Export ----

enum class ExportFormat : std::uint8_t { NetBox, PhpIpam, Csv, Json, Markdown, Html };
const char *exportFormatKey(ExportFormat format); // "netbox", "phpipam", "csv", "json", "markdown", "html"
std::optional<ExportFormat> exportFormatFromKey(std::string_view key);
const char *exportFormatSuffix(ExportFormat format); // ".csv", ".json", ".md", ".html"

// Streams the plan into out (writers.h OutputBuffer), every block in address order, and flushes it;
// stops when out is closed or progress says no (then out is closed: what it still held is dropped).
void writePlanExport(const Plan &plan, ExportFormat format, OutputBuffer &out, const Progress &progress = {});

} // namespace veradine
