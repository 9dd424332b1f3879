// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_import.h"

#include "plan_csv.h"
#include "plan_internal.h"

#include "core_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace veradine {

namespace {

enum Column : std::size_t {
    PrefixColumn,
    KindColumn,
    NameColumn,
    DescriptionColumn,
    VlanColumn,
    ColorColumn,
    StatusColumn
};
constexpr std::array<const char *, 7> ColumnNames{"prefix", "kind", "name", "description", "vlan", "color", "status"};
constexpr std::size_t Absent = ~std::size_t{0};

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

// The block of one record; false with the error at a fault.
bool readRow(const std::vector<CsvCell> &cells, const std::array<std::size_t, 7> &columns, PlanCsvRow &row,
             std::optional<Error> &error)
{
    const auto cell = [&](Column column) -> const CsvCell * {
        return columns[column] == Absent ? nullptr : &cells[columns[column]];
    };
    const auto text = [&](Column column) { return cell(column) == nullptr ? std::string() : cell(column)->text; };
    const auto fault = [&](Column column, ErrorCode code, std::initializer_list<std::string> values = {}) {
        error = Error(code, cell(column)->offset, values);
        return false;
    };

    const CsvCell &prefixCell = *cell(PrefixColumn);
    row.offset = prefixCell.offset;
    const Result<ParsedPrefix> parsed = parsePrefix(prefixCell.text);
    if (!parsed) {
        // The core's own error, at its place in the cell when the cell has no doubled quote.
        Error failure = parsed.error();
        const bool plain = prefixCell.text.find('"') == std::string::npos;
        failure.position = prefixCell.offset + (prefixCell.quoted ? 1 : 0)
            + (plain && failure.position > 0 ? byteOffsetOfCharacter(prefixCell.text, failure.position - 1) : 0);
        error = std::move(failure);
        return false;
    }
    if (parsed->source != LengthSource::Length && parsed->source != LengthSource::Netmask)
        return fault(PrefixColumn, ErrorCode::PrefixLengthNeeded);
    const Prefix prefix = parsed->prefix;
    if (!(blockOf(prefix) == prefix))
        return fault(PrefixColumn, ErrorCode::HostBitsSet, {toString(prefix), toString(blockOf(prefix))});
    row.block.prefix = prefix;

    BlockFields &fields = row.block.fields;
    const std::string kind = text(KindColumn);
    if (!kind.empty() && kind != "container" && kind != "leaf")
        return fault(KindColumn, ErrorCode::BadKind, {quoted(kind)});
    fields.name = text(NameColumn);
    fields.description = text(DescriptionColumn);
    if (const std::string vlan = text(VlanColumn); !vlan.empty()) {
        unsigned value = 0;
        const auto [end, problem] = std::from_chars(vlan.data(), vlan.data() + vlan.size(), value);
        if (problem != std::errc() || end != vlan.data() + vlan.size() || value < 1 || value > MaxVlan)
            return fault(VlanColumn, ErrorCode::BadVlan, {vlan});
        fields.vlan = static_cast<std::uint16_t>(value);
    }
    fields.colour = text(ColorColumn);
    if (!isColour(fields.colour))
        return fault(ColorColumn, ErrorCode::BadColour, {quoted(fields.colour)});
    if (const std::string status = text(StatusColumn); !status.empty()) {
        const std::optional<BlockStatus> known = statusFromKey(status);
        if (!known)
            return fault(StatusColumn, ErrorCode::BadStatus, {quoted(status)});
        fields.status = *known;
    } else {
        fields.status = kind == "container" ? BlockStatus::Container : BlockStatus::Active;
    }
    return true;
}

} // namespace

Result<std::vector<PlanCsvRow>> readPlanCsvRows(std::string_view text, const Progress &progress)
{
    const auto located = [&](Error error) {
        locate(text, error.position, error);
        return error;
    };
    if (const std::size_t bad = firstNonUtf8(text); bad != std::string_view::npos)
        return located(Error(ErrorCode::NotUtf8, bad, {byteText(static_cast<unsigned char>(text[bad]))}));

    CsvReader reader(text);
    std::vector<CsvCell> cells;
    std::optional<Error> error;
    if (!reader.next(cells, error))
        return located(*error);
    std::array<std::size_t, 7> columns{};
    columns.fill(Absent);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t c = 0; c < ColumnNames.size(); ++c) {
            if (cells[i].text == ColumnNames[c] && columns[c] == Absent)
                columns[c] = i;
        }
    }
    if (columns[PrefixColumn] == Absent)
        return located(Error(ErrorCode::CsvColumnMissing, cells.front().offset, {"\"prefix\""}));
    const std::size_t width = cells.size();

    std::vector<PlanCsvRow> rows;
    for (std::uint64_t count = 1; !reader.atEnd(); ++count) {
        const std::size_t start = reader.pos();
        const std::size_t line = reader.line();
        if (!reader.next(cells, error))
            return located(*error);
        if (cells.size() == 1 && cells.front().text.empty() && width > 1)
            continue; // a blank line
        if (cells.size() != width)
            return located(
                Error(ErrorCode::CsvFieldCount, start, {std::to_string(cells.size()), std::to_string(width)}));
        PlanCsvRow row;
        row.line = line;
        if (!readRow(cells, columns, row, error))
            return located(*error);
        rows.push_back(std::move(row));
        if (progress && count % 4096 == 0 && !progress(reader.pos(), text.size()))
            return Error(ErrorCode::Cancelled, 0);
    }
    return rows;
}

Result<Plan> importPlanCsv(std::string_view text, const PlanSettings &settings, const Progress &progress)
{
    Result<std::vector<PlanCsvRow>> read = readPlanCsvRows(text, progress);
    if (!read)
        return read.error();
    std::vector<PlanCsvRow> &rows = read.value();

    // The tree comes from the prefixes: in their order, a block twice is the only fault left.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PlanCsvRow &a, const PlanCsvRow &b) { return a.block.prefix < b.block.prefix; });
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].block.prefix == rows[i - 1].block.prefix) {
            const PlanCsvRow &later = rows[i].offset > rows[i - 1].offset ? rows[i] : rows[i - 1];
            Error error(ErrorCode::BlockTwice, later.offset, {toString(later.block.prefix)});
            locate(text, error.position, error);
            return error;
        }
    }
    Plan plan;
    PlanBuilder::settings(plan) = settings;
    Plan::Blocks &blocks = PlanBuilder::blocks(plan);
    for (PlanCsvRow &row : rows)
        blocks.emplace_hint(blocks.end(), row.block.prefix, std::move(row.block.fields));
    return plan;
}

} // namespace veradine
