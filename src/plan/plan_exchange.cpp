// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_exchange.h"

#include "plan_csv.h"
#include "plan_internal.h"
#include "plan_operations.h"

#include "core_text.h"
#include "planning.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace veradine {

namespace {

constexpr std::array<const char *, 5> TableKeys{"auto", "netbox", "phpipam", "list", "csv"};
constexpr std::array<const char *, 6> ExportKeys{"netbox", "phpipam", "csv", "json", "markdown", "html"};
constexpr std::size_t Absent = ~std::size_t{0};
constexpr std::uint64_t ProgressStep = 4096;

// ---- Reading: small pieces ----

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r';
}

// The text without blanks around it, and how many bytes were cut in front.
std::string_view trimmed(std::string_view text, std::size_t *front = nullptr)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::size_t end = text.size();
    while (end > start && isBlank(text[end - 1]))
        --end;
    if (front != nullptr)
        *front = start;
    return text.substr(start, end - start);
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    for (char &ch : result) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return result;
}

// The byte offset in the whole text of the character the core's error points at (position from 1,
// 0 for the whole), in a piece of text that starts at byte offset start.
std::size_t offsetInPiece(std::string_view piece, std::size_t start, const Error &error)
{
    if (error.position == 0)
        return start;
    return start + std::min(byteOffsetOfCharacter(piece, error.position - 1), piece.size());
}

// The byte offset of a character of a cell's text: exact unless the cell has a doubled quote (then
// the cell's start).
std::size_t offsetInCell(const CsvCell &cell, std::size_t byteInText)
{
    if (cell.text.find('"') != std::string::npos)
        return cell.offset;
    return cell.offset + (cell.quoted ? 1 : 0) + byteInText;
}

// A prefix from a piece of text: address/length or a netmask (a bare address too when bareIsHost);
// its host bits must be clear. The error's position is a byte offset in the piece.
Result<Prefix> prefixFrom(std::string_view piece, bool bareIsHost)
{
    std::size_t front = 0;
    const std::string_view text = trimmed(piece, &front);
    PrefixOptions options;
    options.bareIsHost = bareIsHost;
    const Result<ParsedPrefix> parsed = parsePrefix(text, options);
    if (!parsed) {
        Error error = parsed.error();
        error.position = offsetInPiece(text, front, error);
        return error;
    }
    if (parsed->source != LengthSource::Length && parsed->source != LengthSource::Netmask
        && parsed->source != LengthSource::Host)
        return Error(ErrorCode::PrefixLengthNeeded, front);
    const Prefix prefix = parsed->prefix;
    if (!(blockOf(prefix) == prefix))
        return Error(ErrorCode::HostBitsSet, front, {toString(prefix), toString(blockOf(prefix))});
    return prefix;
}

std::optional<std::uint16_t> vlanNumber(std::string_view text)
{
    unsigned value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxVlan)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Tags given as one cell, separated by commas (NetBox's way): each once, blanks around them cut.
std::vector<std::string> tagsFrom(std::string_view text)
{
    std::vector<std::string> tags;
    while (!text.empty()) {
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string tag(trimmed(text.substr(0, comma)));
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return tags;
}

// The delimiter of a table: of a comma, a semicolon and a tab, the one its first line has most of
// (a comma when none); NetBox and phpIPAM both write the others on request.
char delimiterOf(std::string_view text)
{
    const std::string_view first = text.substr(0, text.find('\n'));
    const auto count = [&](char ch) { return std::count(first.begin(), first.end(), ch); };
    const auto commas = count(','), semicolons = count(';'), tabs = count('\t');
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

// ---- Reading the tables ----

class TableReader
{
public:
    TableReader(std::string_view text, const Progress &progress)
        : m_text(text)
        , m_progress(progress)
    {
    }

    Error located(Error error) const
    {
        locate(m_text, error.position, error);
        return error;
    }

    // A plain list: one prefix, address or range a line, '#' to the end of a line a comment.
    Result<ImportedTable> list()
    {
        ImportedTable table;
        table.format = TableFormat::List;
        std::size_t pos = m_text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        for (std::size_t line = 1; pos < m_text.size() || line == 1; ++line) {
            const std::size_t end = std::min(m_text.find('\n', pos), m_text.size());
            std::string_view content = m_text.substr(pos, end - pos);
            content = content.substr(0, content.find('#'));
            if (std::optional<Error> error = listLine(content, pos, line, table.blocks))
                return located(*error);
            pos = end + 1;
            if (m_progress && line % ProgressStep == 0 && !m_progress(pos, m_text.size()))
                return Error(ErrorCode::Cancelled, 0);
        }
        return table;
    }

    // NetBox's prefix CSV: the import layout (prefix, status, description, vlan, tags, ...: the
    // names of its fields) or the list's export (Prefix, Status, Description, VLAN, Tags, ...: the
    // columns' titles), found by name in any order and either case.
    Result<ImportedTable> netBox()
    {
        return csv(TableFormat::NetBox, {"prefix", "status", "description", "vlan", "tags"}, "prefix");
    }

    // phpIPAM's subnet CSV: its import template (Section, Subnet, Mask, Description, VLAN, Domain,
    // VRF) or its subnet export (Section, Subnet as address/mask, Description, VLAN, VLAN Domain,
    // ...), by name in either case. Folders (a Subnet cell "name (folder)") hold no addresses and
    // are passed over.
    Result<ImportedTable> phpIpam()
    {
        Result<ImportedTable> table = csv(TableFormat::PhpIpam, {"subnet", "mask", "description", "vlan", ""},
                                          "Subnet");
        if (table)
            markMasters(table.value().blocks);
        return table;
    }

    Result<ImportedTable> planCsv()
    {
        Result<std::vector<PlanCsvRow>> rows = readPlanCsvRows(m_text, m_progress);
        if (!rows)
            return rows.error();
        ImportedTable table;
        table.format = TableFormat::PlanCsv;
        table.blocks.reserve(rows->size());
        for (PlanCsvRow &row : rows.value())
            table.blocks.push_back({row.block.prefix, std::move(row.block.fields), row.line});
        return table;
    }

private:
    enum Column : std::size_t { PrefixColumn, StatusOrMaskColumn, DescriptionColumn, VlanColumn, TagsColumn };

    std::optional<Error> listLine(std::string_view content, std::size_t start, std::size_t line,
                                  std::vector<ImportedBlock> &blocks) const
    {
        std::size_t front = 0;
        const std::string_view text = trimmed(content, &front);
        if (text.empty())
            return std::nullopt;
        const std::size_t at = start + front;
        const std::size_t dash = text.find('-');
        if (dash == std::string_view::npos) {
            const Result<Prefix> prefix = prefixFrom(text, true);
            if (!prefix) {
                Error error = prefix.error();
                error.position += at;
                return error;
            }
            blocks.push_back({*prefix, {}, line});
            return std::nullopt;
        }
        const auto address = [&](std::string_view piece, std::size_t pieceStart) -> Result<Address> {
            std::size_t cut = 0;
            const std::string_view part = trimmed(piece, &cut);
            const Result<Address> parsed = parseAddress(part);
            if (!parsed) {
                Error error = parsed.error();
                error.position = offsetInPiece(part, at + pieceStart + cut, error);
                return error;
            }
            return parsed;
        };
        const Result<Address> first = address(text.substr(0, dash), 0);
        if (!first)
            return first.error();
        const Result<Address> last = address(text.substr(dash + 1), dash + 1);
        if (!last)
            return last.error();
        const Result<std::vector<Prefix>> prefixes = rangeToPrefixes(*first, *last);
        if (!prefixes) {
            Error error = prefixes.error();
            error.position = at;
            return error;
        }
        for (const Prefix &prefix : *prefixes)
            blocks.push_back({prefix, {}, line});
        return std::nullopt;
    }

    Result<ImportedTable> csv(TableFormat format, std::array<const char *, 5> names, const char *required)
    {
        ImportedTable table;
        table.format = format;
        CsvReader reader(m_text, delimiterOf(m_text));
        std::vector<CsvCell> cells;
        std::optional<Error> error;
        if (!reader.next(cells, error))
            return located(*error);
        std::array<std::size_t, 5> columns{};
        columns.fill(Absent);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string name = lowered(trimmed(cells[i].text));
            for (std::size_t c = 0; c < names.size(); ++c) {
                if (*names[c] != '\0' && name == names[c] && columns[c] == Absent)
                    columns[c] = i;
            }
            if (format == TableFormat::NetBox && name == "prefix (flat)" && columns[PrefixColumn] == Absent)
                columns[PrefixColumn] = i;
        }
        if (columns[PrefixColumn] == Absent)
            return located(
                Error(ErrorCode::CsvColumnMissing, cells.front().offset, {'"' + std::string(required) + '"'}));
        const std::size_t width = cells.size();

        for (std::uint64_t count = 1; !reader.atEnd(); ++count) {
            const std::size_t start = reader.pos();
            const std::size_t line = reader.line();
            if (!reader.next(cells, error))
                return located(*error);
            if (std::all_of(cells.begin(), cells.end(), [](const CsvCell &cell) { return cell.text.empty(); })
                && (cells.size() == 1 || cells.size() == width))
                continue; // a blank line, or a row of nothing
            if (cells.size() != width)
                return located(
                    Error(ErrorCode::CsvFieldCount, start, {std::to_string(cells.size()), std::to_string(width)}));
            const auto cell = [&](Column column) -> const CsvCell * {
                return columns[column] == Absent ? nullptr : &cells[columns[column]];
            };
            ImportedBlock block;
            block.line = line;
            const std::optional<Error> fault = format == TableFormat::NetBox ? netBoxRow(cell, block)
                                                                             : phpIpamRow(cell, block);
            if (fault)
                return located(*fault);
            if (block.prefix.isValid())
                table.blocks.push_back(std::move(block));
            if (m_progress && count % ProgressStep == 0 && !m_progress(reader.pos(), m_text.size()))
                return Error(ErrorCode::Cancelled, 0);
        }
        return table;
    }

    template <class CellOf>
    static std::optional<Error> prefixCell(const CellOf &cell, std::string_view text, ImportedBlock &block)
    {
        const Result<Prefix> prefix = prefixFrom(text, false);
        if (!prefix) {
            Error error = prefix.error();
            error.position = offsetInCell(*cell(PrefixColumn), error.position);
            return error;
        }
        block.prefix = *prefix;
        return std::nullopt;
    }

    template <class CellOf>
    static std::optional<Error> netBoxRow(const CellOf &cell, ImportedBlock &block)
    {
        if (std::optional<Error> error = prefixCell(cell, cell(PrefixColumn)->text, block))
            return error;
        if (const CsvCell *status = cell(StatusOrMaskColumn)) {
            // The import takes the key ("active"), the export writes the label ("Active").
            const std::string key = lowered(trimmed(status->text));
            if (!key.empty()) {
                const std::optional<BlockStatus> known = statusFromKey(key);
                if (!known)
                    return Error(ErrorCode::BadStatus, status->offset, {'"' + status->text + '"'});
                block.fields.status = *known;
            }
        }
        if (const CsvCell *description = cell(DescriptionColumn))
            block.fields.description = description->text;
        if (const CsvCell *vlan = cell(VlanColumn)) {
            // The import takes the VID ("100"), the export writes the VLAN as "name (VID)".
            std::string_view text = trimmed(vlan->text);
            if (text.size() > 2 && text.back() == ')') {
                const std::size_t open = text.rfind('(');
                if (open != std::string_view::npos)
                    text = text.substr(open + 1, text.size() - open - 2);
            }
            if (!text.empty() && text != "\xE2\x80\x94") { // NetBox's dash for none
                const std::optional<std::uint16_t> number = vlanNumber(text);
                if (!number)
                    return Error(ErrorCode::BadVlan, vlan->offset, {vlan->text});
                block.fields.vlan = *number;
            }
        }
        if (const CsvCell *tags = cell(TagsColumn))
            block.fields.tags = tagsFrom(tags->text);
        return std::nullopt;
    }

    template <class CellOf>
    static std::optional<Error> phpIpamRow(const CellOf &cell, ImportedBlock &block)
    {
        const CsvCell &subnet = *cell(PrefixColumn);
        const std::string_view subnetText = trimmed(subnet.text);
        if (subnetText.size() >= 9 && subnetText.substr(subnetText.size() - 9) == " (folder)")
            return std::nullopt;
        const CsvCell *mask = cell(StatusOrMaskColumn);
        if (subnetText.find('/') != std::string_view::npos || mask == nullptr || trimmed(mask->text).empty()) {
            if (std::optional<Error> error = prefixCell(cell, subnet.text, block))
                return error;
        } else {
            // Address and mask in two cells: read as "address/mask", each fault placed in its cell.
            std::size_t front = 0, maskFront = 0;
            const std::string address(trimmed(subnet.text, &front));
            const std::string joined = address + '/' + std::string(trimmed(mask->text, &maskFront));
            const Result<Prefix> prefix = prefixFrom(joined, false);
            if (!prefix) {
                Error error = prefix.error();
                if (error.position > address.size())
                    error.position = offsetInCell(*mask, maskFront + error.position - address.size() - 1);
                else
                    error.position = offsetInCell(subnet, front + error.position);
                return error;
            }
            block.prefix = *prefix;
        }
        if (const CsvCell *description = cell(DescriptionColumn))
            block.fields.description = description->text;
        if (const CsvCell *vlan = cell(VlanColumn)) {
            const std::string text = lowered(trimmed(vlan->text));
            if (!text.empty() && text != "na" && text != "n/a" && text != "nan") {
                const std::optional<std::uint16_t> number = vlanNumber(text);
                if (!number)
                    return Error(ErrorCode::BadVlan, vlan->offset, {vlan->text});
                block.fields.vlan = *number;
            }
        }
        return std::nullopt;
    }

    // phpIPAM has no status: a subnet that holds others is a master subnet, a container; the rest
    // are in use.
    static void markMasters(std::vector<ImportedBlock> &blocks)
    {
        std::vector<std::size_t> order(blocks.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return blocks[a].prefix < blocks[b].prefix; });
        for (std::size_t i = 0; i < order.size(); ++i) {
            std::size_t next = i + 1;
            while (next < order.size() && blocks[order[next]].prefix == blocks[order[i]].prefix)
                ++next;
            if (next < order.size() && contains(blocks[order[i]].prefix, blocks[order[next]].prefix)) {
                for (std::size_t same = i; same < next; ++same)
                    blocks[order[same]].fields.status = BlockStatus::Container;
            }
        }
    }

    std::string_view m_text;
    const Progress &m_progress;
};

// Whether the line is one a plain list may hold: blank, a comment, or a prefix, address or range.
bool isListLine(std::string_view line)
{
    const std::string_view text = trimmed(line.substr(0, line.find('#')));
    if (text.empty())
        return true;
    if (const std::size_t dash = text.find('-'); dash != std::string_view::npos)
        return parseAddress(trimmed(text.substr(0, dash))).ok() && parseAddress(trimmed(text.substr(dash + 1))).ok();
    return prefixFrom(text, true).ok();
}

// The format a table's first line shows.
std::optional<TableFormat> guessFormat(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string_view first = text.substr(0, text.find('\n'));
    if (trimmed(first).empty() || trimmed(first).front() == '#' || isListLine(first))
        return TableFormat::List;
    CsvReader reader(text, delimiterOf(text));
    std::vector<CsvCell> cells;
    std::optional<Error> error;
    if (!reader.next(cells, error))
        return std::nullopt;
    bool prefix = false, subnet = false, planColumn = false;
    for (const CsvCell &cell : cells) {
        const std::string name = lowered(trimmed(cell.text));
        prefix = prefix || name == "prefix" || name == "prefix (flat)";
        subnet = subnet || name == "subnet";
        // Columns of the plan's layout that NetBox's have not.
        planColumn = planColumn || cell.text == "kind" || cell.text == "name" || cell.text == "color";
    }
    if (prefix && planColumn)
        return TableFormat::PlanCsv;
    if (prefix)
        return TableFormat::NetBox;
    if (subnet)
        return TableFormat::PhpIpam;
    // One cell and no header known: a list with a fault in its first line, which its reader names.
    if (first.find_first_of(",;\t") == std::string_view::npos)
        return TableFormat::List;
    return std::nullopt;
}

// ---- Checking ----

struct Entry
{
    Prefix prefix;
    const BlockFields *fields = nullptr;
    std::size_t line = 0; // 0 for the plan's blocks
    bool plan = false;
    bool planLeaf = false; // a plan block that holds no plan block
};

Address addressAt(const Prefix &prefix, Uint128 value)
{
    return Address::fromBits(prefix.family(), value);
}

std::string lineText(std::size_t line)
{
    return std::to_string(line);
}

// Whether a block takes its addresses for itself: anything but a container, and not a block split
// equally (its subnets not held as blocks are free).
bool allocates(const BlockFields &fields)
{
    return fields.status != BlockStatus::Container && fields.splitLength == 0;
}

class Checker
{
public:
    Checker(const Plan &plan, const ImportedTable &table)
        : m_plan(plan)
    {
        m_entries.reserve(plan.size() + table.blocks.size());
        for (auto it = plan.blocks().begin(); it != plan.blocks().end(); ++it) {
            const auto next = std::next(it);
            const bool leaf = next == plan.blocks().end() || !contains(it->first, next->first);
            m_entries.push_back({it->first, &it->second, 0, true, leaf});
        }
        for (const ImportedBlock &block : table.blocks)
            m_entries.push_back({block.prefix, &block.fields, block.line, false, false});
        // The plan's blocks first among equal prefixes, then the table's in the order of their lines.
        std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            if (const auto order = a.prefix <=> b.prefix; order != 0)
                return order < 0;
            if (a.plan != b.plan)
                return a.plan;
            return a.line < b.line;
        });
    }

    Result<std::vector<Finding>> run(const Progress &progress)
    {
        const bool planless = m_plan.empty();
        std::vector<std::size_t> stack; // the entries that hold the current one, outermost first
        std::size_t planHolders = 0; // of them, the plan's
        std::vector<bool> reported(m_entries.size(), false); // an imported block's overlap with the plan
        std::vector<std::size_t> roots;

        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Entry &entry = m_entries[i];
            while (!stack.empty() && !contains(m_entries[stack.back()].prefix, entry.prefix)) {
                planHolders -= m_entries[stack.back()].plan ? 1 : 0;
                stack.pop_back();
            }
            if (!stack.empty() && m_entries[stack.back()].prefix == entry.prefix) {
                duplicate(entry, m_entries[stack.back()]);
                continue;
            }
            if (!stack.empty()) {
                const std::size_t holderIndex = stack.back();
                const Entry &holder = m_entries[holderIndex];
                if (!entry.plan && holder.plan && holder.planLeaf && allocates(*holder.fields))
                    overlapsPlan(entry, holder.prefix, holder.fields);
                else if (!entry.plan && !holder.plan && holder.fields->status != BlockStatus::Container)
                    add(FindingKind::Overlap, entry, holder.prefix, holder.line,
                        Error(ErrorCode::ImportOverlapsImport, 0,
                              {toString(entry.prefix), lineText(entry.line), toString(holder.prefix),
                               lineText(holder.line)}));
                else if (entry.plan && !holder.plan && holder.fields->status != BlockStatus::Container
                         && !reported[holderIndex]) {
                    reported[holderIndex] = true;
                    overlapsPlan(holder, entry.prefix, entry.fields);
                }
            }
            if (!entry.plan && !planless && planHolders == 0)
                add(FindingKind::OutsideRoots, entry, Prefix(), 0,
                    Error(ErrorCode::ImportOutsideRoots, 0, {toString(entry.prefix), lineText(entry.line)}));
            if (stack.empty() || (entry.plan && planHolders == 0))
                roots.push_back(i);
            stack.push_back(i);
            planHolders += entry.plan ? 1 : 0;
            if (progress && i % ProgressStep == ProgressStep - 1 && !progress(i, 2 * m_entries.size()))
                return Error(ErrorCode::Cancelled, 0);
        }
        if (!freeSpace(roots, planless, progress))
            return Error(ErrorCode::Cancelled, 0);
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding &a, const Finding &b) { return a.kind < b.kind; });
        return std::move(m_findings);
    }

private:
    void add(FindingKind kind, const Entry &entry, const Prefix &other, std::size_t otherLine, Error what)
    {
        m_findings.push_back({kind, entry.prefix, entry.line, other, otherLine, std::move(what)});
    }

    void overlapsPlan(const Entry &imported, const Prefix &block, const BlockFields *fields)
    {
        add(FindingKind::Overlap, imported, block, 0,
            Error(ErrorCode::ImportOverlapsPlan, 0,
                  {toString(imported.prefix), lineText(imported.line), blockLabel(block, fields)}));
    }

    void duplicate(const Entry &entry, const Entry &first)
    {
        if (first.plan)
            add(FindingKind::Duplicate, entry, first.prefix, 0,
                Error(ErrorCode::ImportDuplicatesPlan, 0, {toString(entry.prefix), lineText(entry.line)}));
        else
            add(FindingKind::Duplicate, entry, first.prefix, first.line,
                Error(ErrorCode::ImportDuplicatesImport, 0,
                      {toString(entry.prefix), lineText(entry.line), lineText(first.line)}));
    }

    // The addresses of each root that no block inside it takes for itself, as the fewest prefixes.
    // A block takes its addresses when it is no container and not split equally, and, for the plan's
    // blocks, when it holds no block of the plan (the plan's tree divides a parent among its
    // children; an IPAM's active prefix is in use as a whole, whatever it holds).
    bool freeSpace(const std::vector<std::size_t> &roots, bool planless, const Progress &progress)
    {
        for (const std::size_t rootIndex : roots) {
            const Entry &root = m_entries[rootIndex];
            if (!planless && !root.plan)
                continue;
            const Uint128 rootLast = lastOf(root.prefix).value();
            Uint128 cursor = root.prefix.address().value();
            bool full = false; // the cursor went past the root's last address
            for (std::size_t next = rootIndex + 1;
                 next < m_entries.size() && contains(root.prefix, m_entries[next].prefix); ++next) {
                const Entry &entry = m_entries[next];
                if (entry.prefix == root.prefix || !allocates(*entry.fields) || (entry.plan && !entry.planLeaf))
                    continue;
                const Uint128 first = entry.prefix.address().value();
                const Uint128 last = lastOf(entry.prefix).value();
                if (full || last < cursor)
                    continue;
                if (first > cursor)
                    gap(root, cursor, first - 1);
                full = last == rootLast;
                cursor = full ? last : last + 1;
                if (progress && next % ProgressStep == 0 && !progress(m_entries.size() + next, 2 * m_entries.size()))
                    return false;
            }
            if (!full)
                gap(root, cursor, rootLast);
        }
        return true;
    }

    void gap(const Entry &root, Uint128 first, Uint128 last)
    {
        const Result<std::vector<Prefix>> prefixes = rangeToPrefixes(addressAt(root.prefix, first),
                                                                     addressAt(root.prefix, last));
        if (!prefixes)
            return;
        const std::string rootLabel = root.plan ? blockLabel(root.prefix, root.fields) : toString(root.prefix);
        for (const Prefix &prefix : *prefixes)
            m_findings.push_back({FindingKind::Free, prefix, 0, root.prefix, root.line,
                                  Error(ErrorCode::ImportFree, 0, {toString(prefix), rootLabel})});
    }

    const Plan &m_plan;
    std::vector<Entry> m_entries;
    std::vector<Finding> m_findings;
};

// ---- Writing: small pieces ----

void putPrefix(OutputBuffer &out, const Prefix &prefix)
{
    out.commit(writePrefix(out.room(64), prefix));
}

void putAddress(OutputBuffer &out, const Address &address)
{
    out.commit(writeAddress(out.room(64), address));
}

void putNumber(OutputBuffer &out, unsigned value)
{
    char *at = out.room(16);
    out.commit(std::to_chars(at, at + 16, value).ptr);
}

// "name: description", or whichever of the two there is: what the IPAM tools' one description
// field gets.
std::string summary(const BlockFields &fields)
{
    if (fields.name.empty())
        return fields.description;
    if (fields.description.empty())
        return fields.name;
    return fields.name + ": " + fields.description;
}

// The first characters of UTF-8 text, at most count of them.
std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    return text.substr(0, std::min(byteOffsetOfCharacter(text, count), text.size()));
}

// A tag as NetBox's slug of it (how its import finds a tag): lower case, letters, digits, '-' and '_',
// blanks and runs of '-' as one '-'.
std::string slugOf(std::string_view tag)
{
    std::string slug;
    bool dash = false;
    for (const char ch : tag) {
        const char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '_') {
            if (dash && !slug.empty())
                slug += '-';
            dash = false;
            slug += lower;
        } else if (lower == '-' || lower == ' ' || lower == '\t') {
            dash = true;
        }
    }
    return slug;
}

// NetBox keeps a description of at most 200 characters; a longer one goes whole to the comments.
constexpr std::size_t NetBoxDescriptionLength = 200;

void writeNetBox(const Plan &plan, OutputBuffer &out, const std::function<bool()> &step)
{
    // The fields of NetBox's prefix import that a plan fills, in the order of its import form.
    out.put("prefix,vlan,status,description,comments,tags\n");
    for (const auto &[prefix, fields] : plan.blocks()) {
        if (!step())
            return;
        putPrefix(out, prefix);
        out.put(',');
        if (fields.vlan != NoVlan)
            putNumber(out, fields.vlan);
        out.put(',');
        out.put(statusKey(fields.status));
        out.put(',');
        const std::string text = summary(fields);
        if (characterCount(text) > NetBoxDescriptionLength) {
            putCsvField(out, std::string(firstCharacters(text, NetBoxDescriptionLength - 1)) + "\xE2\x80\xA6");
            out.put(',');
            putCsvField(out, text);
        } else {
            putCsvField(out, text);
            out.put(',');
        }
        out.put(',');
        std::string tags;
        for (const std::string &tag : fields.tags) {
            const std::string slug = slugOf(tag);
            if (!slug.empty())
                tags += (tags.empty() ? "" : ",") + slug;
        }
        putCsvField(out, tags);
        out.put('\n');
    }
}

// phpIPAM's import refuses ';', '\'' and '"' in a description and reads one line a record.
std::string phpIpamText(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char ch : text) {
        if (ch == ';')
            result += ',';
        else if (ch == '"' || ch == '\'')
            result += '`';
        else if (ch == '\n' || ch == '\r' || ch == '\t')
            result += ' ';
        else
            result += ch;
    }
    return result;
}

void writePhpIpam(const Plan &plan, OutputBuffer &out, const std::function<bool()> &step)
{
    // The columns of phpIPAM's subnet import template, in its order.
    out.put("Section,Subnet,Mask,Description,VLAN,Domain,VRF\n");
    const std::string section = phpIpamText(plan.settings().name.empty() ? "Veradine" : plan.settings().name);
    for (const auto &[prefix, fields] : plan.blocks()) {
        if (!step())
            return;
        putCsvField(out, section);
        out.put(',');
        putAddress(out, prefix.address());
        out.put(',');
        putNumber(out, static_cast<unsigned>(prefix.length()));
        out.put(',');
        putCsvField(out, phpIpamText(summary(fields)));
        out.put(',');
        if (fields.vlan != NoVlan)
            putNumber(out, fields.vlan);
        out.put(",,\n");
    }
}

// The blocks with their depth in the tree and their parent.
template <class Visit>
bool forEachInTree(const Plan &plan, const std::function<bool()> &step, Visit visit)
{
    std::vector<Prefix> holders;
    for (const auto &[prefix, fields] : plan.blocks()) {
        if (!step())
            return false;
        while (!holders.empty() && !contains(holders.back(), prefix))
            holders.pop_back();
        visit(prefix, fields, holders.size(), holders.empty() ? nullptr : &holders.back());
        holders.push_back(prefix);
    }
    return true;
}

void writePlanCsv(const Plan &plan, OutputBuffer &out, const std::function<bool()> &step)
{
    out.put("prefix,kind,name,description,vlan,color,status\n");
    for (auto it = plan.blocks().begin(); it != plan.blocks().end(); ++it) {
        if (!step())
            return;
        const auto next = std::next(it);
        const bool container = next != plan.blocks().end() && contains(it->first, next->first);
        putPrefix(out, it->first);
        out.put(container ? ",container," : ",leaf,");
        putCsvField(out, it->second.name);
        out.put(',');
        putCsvField(out, it->second.description);
        out.put(',');
        if (it->second.vlan != NoVlan)
            putNumber(out, it->second.vlan);
        out.put(',');
        putCsvField(out, it->second.colour);
        out.put(',');
        out.put(statusKey(it->second.status));
        out.put('\n');
    }
}

void writeJson(const Plan &plan, OutputBuffer &out, const std::function<bool()> &step)
{
    const PlanRule rule = plan.hostRule();
    out.put("{\"format\":\"veradine-plan-export\",\"version\":1,\"name\":");
    putJsonString(out, plan.settings().name);
    out.put(",\"description\":");
    putJsonString(out, plan.settings().description);
    out.put(",\"hostRule\":");
    putJsonString(out, planRuleKey(rule));
    out.put(",\"hostRuleName\":");
    putJsonString(out, planRuleName(rule));
    out.put(",\"blocks\":[");
    bool first = true;
    const bool whole = forEachInTree(
        plan, step, [&](const Prefix &prefix, const BlockFields &fields, std::size_t depth, const Prefix *parent) {
            out.put(first ? "\n" : ",\n");
            first = false;
            JsonObject object(out);
            object.key("prefix");
            out.put('"');
            putPrefix(out, prefix);
            out.put('"');
            if (parent != nullptr) {
                object.key("parent");
                out.put('"');
                putPrefix(out, *parent);
                out.put('"');
            }
            object.number("depth", static_cast<std::int64_t>(depth));
            object.string("name", fields.name);
            object.string("description", fields.description);
            if (fields.vlan != NoVlan)
                object.number("vlan", fields.vlan);
            else {
                object.key("vlan");
                out.put("null");
            }
            object.string("status", statusKey(fields.status));
            object.string("color", fields.colour);
            object.strings("tags", fields.tags);
            const HostFacts hosts = hostFacts(prefix, rule);
            object.count("hosts", hosts.count);
            if (hosts.count > 0) {
                object.key("firstHost");
                out.put('"');
                putAddress(out, hosts.first);
                out.put('"');
                object.key("lastHost");
                out.put('"');
                putAddress(out, hosts.last);
                out.put('"');
            }
        });
    if (whole)
        out.put(first ? "]}\n" : "\n]}\n");
}

// Text in a Markdown table's cell: its punctuation escaped, line breaks as blanks.
void putMarkdownCell(OutputBuffer &out, std::string_view text)
{
    for (const char ch : text) {
        if (std::strchr("\\`*_[]<>|~&", ch) != nullptr && ch != '\0') {
            out.put('\\');
            out.put(ch);
        } else if (ch == '\n' || ch == '\r' || ch == '\t') {
            out.put(' ');
        } else {
            out.put(ch);
        }
    }
}

void putHtml(OutputBuffer &out, std::string_view text)
{
    for (const char ch : text) {
        switch (ch) {
        case '&':
            out.put("&amp;");
            break;
        case '<':
            out.put("&lt;");
            break;
        case '>':
            out.put("&gt;");
            break;
        case '"':
            out.put("&quot;");
            break;
        case '\'':
            out.put("&#39;");
            break;
        default:
            out.put(ch);
        }
    }
}

std::string joined(const std::vector<std::string> &texts)
{
    std::string result;
    for (const std::string &text : texts)
        result += (result.empty() ? "" : ", ") + text;
    return result;
}

std::string titleOf(const Plan &plan)
{
    return plan.settings().name.empty() ? std::string("Address plan") : plan.settings().name;
}

constexpr std::array<const char *, 8> TableTitles{"Prefix", "Name",   "Description", "VLAN",
                                                  "Status", "Colour", "Tags",        "Usable hosts"};

void writeMarkdown(const Plan &plan, OutputBuffer &out, const std::function<bool()> &step)
{
    out.put("# ");
    putMarkdownCell(out, titleOf(plan));
    out.put("\n\n");
    if (!plan.settings().description.empty()) {
        putMarkdownCell(out, plan.settings().description);
        out.put("\n\n");
    }
    out.put("Usable hosts follow the host rule ");
    putMarkdownCell(out, planRuleName(plan.hostRule()));
    out.put(".\n\n|");
    for (const char *title : TableTitles) {
        out.put(' ');
        out.put(title);
        out.put(" |");
    }
    out.put("\n| --- | --- | --- | ---: | --- | --- | --- | ---: |\n");
    forEachInTree(plan, step, [&](const Prefix &prefix, const BlockFields &fields, std::size_t depth, const Prefix *) {
        out.put("| ");
        for (std::size_t i = 0; i < depth; ++i)
            out.put("\xC2\xA0\xC2\xA0"); // two no-break spaces a level: kept in the cell
        putPrefix(out, prefix);
        out.put(" | ");
        putMarkdownCell(out, fields.name);
        out.put(" | ");
        putMarkdownCell(out, fields.description);
        out.put(" | ");
        if (fields.vlan != NoVlan)
            putNumber(out, fields.vlan);
        out.put(" | ");
        out.put(statusKey(fields.status));
        out.put(" | ");
        putMarkdownCell(out, fields.colour);
        out.put(" | ");
        putMarkdownCell(out, joined(fields.tags));
        out.put(" | ");
        putGrouped(out, hostFacts(prefix, plan.hostRule()).count);
        out.put(" |\n");
    });
}

void writeHtml(const Plan &plan, OutputBuffer &out, const std::function<bool()> &step)
{
    const std::string title = titleOf(plan);
    out.put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    putHtml(out, title);
    out.put("</title>\n<style>\n"
            "table { border-collapse: collapse; }\n"
            "th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }\n"
            "td.number { text-align: right; }\n"
            "</style>\n</head>\n<body>\n<h1>");
    putHtml(out, title);
    out.put("</h1>\n");
    if (!plan.settings().description.empty()) {
        out.put("<p>");
        putHtml(out, plan.settings().description);
        out.put("</p>\n");
    }
    out.put("<p>Usable hosts follow the host rule ");
    putHtml(out, planRuleName(plan.hostRule()));
    out.put(".</p>\n<table>\n<thead>\n<tr>");
    for (const char *heading : TableTitles) {
        out.put("<th>");
        out.put(heading);
        out.put("</th>");
    }
    out.put("</tr>\n</thead>\n<tbody>\n");
    const bool whole = forEachInTree(
        plan, step, [&](const Prefix &prefix, const BlockFields &fields, std::size_t depth, const Prefix *) {
            out.put("<tr><td");
            if (depth > 0) {
                out.put(" style=\"padding-left: ");
                putNumber(out, static_cast<unsigned>(std::min<std::size_t>(depth, 64)));
                out.put(".5em\"");
            }
            out.put('>');
            putPrefix(out, prefix);
            out.put("</td><td>");
            putHtml(out, fields.name);
            out.put("</td><td>");
            putHtml(out, fields.description);
            out.put("</td><td class=\"number\">");
            if (fields.vlan != NoVlan)
                putNumber(out, fields.vlan);
            out.put("</td><td>");
            out.put(statusKey(fields.status));
            out.put("</td><td>");
            putHtml(out, fields.colour);
            out.put("</td><td>");
            putHtml(out, joined(fields.tags));
            out.put("</td><td class=\"number\">");
            putGrouped(out, hostFacts(prefix, plan.hostRule()).count);
            out.put("</td></tr>\n");
        });
    if (whole)
        out.put("</tbody>\n</table>\n</body>\n</html>\n");
}

} // namespace

const char *tableFormatKey(TableFormat format)
{
    return TableKeys[static_cast<std::size_t>(format)];
}

std::optional<TableFormat> tableFormatFromKey(std::string_view key)
{
    for (std::size_t i = 0; i < TableKeys.size(); ++i) {
        if (key == TableKeys[i])
            return static_cast<TableFormat>(i);
    }
    return std::nullopt;
}

const char *exportFormatKey(ExportFormat format)
{
    return ExportKeys[static_cast<std::size_t>(format)];
}

std::optional<ExportFormat> exportFormatFromKey(std::string_view key)
{
    for (std::size_t i = 0; i < ExportKeys.size(); ++i) {
        if (key == ExportKeys[i])
            return static_cast<ExportFormat>(i);
    }
    return std::nullopt;
}

const char *exportFormatSuffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Json:
        return ".json";
    case ExportFormat::Markdown:
        return ".md";
    case ExportFormat::Html:
        return ".html";
    case ExportFormat::NetBox:
    case ExportFormat::PhpIpam:
    case ExportFormat::Csv:
        break;
    }
    return ".csv";
}

Result<ImportedTable> readTable(std::string_view text, TableFormat format, const Progress &progress)
{
    TableReader reader(text, progress);
    if (const std::size_t bad = firstNonUtf8(text); bad != std::string_view::npos)
        return reader.located(Error(ErrorCode::NotUtf8, bad, {byteText(static_cast<unsigned char>(text[bad]))}));
    if (format == TableFormat::Auto) {
        const std::optional<TableFormat> guessed = guessFormat(text);
        if (!guessed)
            return reader.located(Error(ErrorCode::TableFormatUnknown, text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0));
        format = *guessed;
    }
    switch (format) {
    case TableFormat::NetBox:
        return reader.netBox();
    case TableFormat::PhpIpam:
        return reader.phpIpam();
    case TableFormat::PlanCsv:
        return reader.planCsv();
    case TableFormat::List:
    case TableFormat::Auto:
        break;
    }
    return reader.list();
}

Result<std::vector<Finding>> checkTable(const Plan &plan, const ImportedTable &table, const Progress &progress)
{
    Checker checker(plan, table);
    return checker.run(progress);
}

Result<Change> mergeTable(const Plan &plan, const ImportedTable &table, BlockStatus as)
{
    // What the check finds against the plan (an overlap, a block outside the roots) keeps the table
    // out: the first such block by line is the reason. A block the plan has already stays as it is,
    // and a prefix the table gives twice is taken from its first line.
    const Result<std::vector<Finding>> findings = checkTable(plan, table);
    if (!findings)
        return findings.error();
    const Finding *refusal = nullptr;
    for (const Finding &finding : *findings) {
        if ((finding.kind == FindingKind::Overlap || finding.kind == FindingKind::OutsideRoots)
            && (refusal == nullptr || finding.line < refusal->line))
            refusal = &finding;
    }
    if (refusal != nullptr) {
        Error error = refusal->what;
        error.item = refusal->line;
        return error;
    }

    std::vector<const ImportedBlock *> order;
    order.reserve(table.blocks.size());
    for (const ImportedBlock &block : table.blocks)
        order.push_back(&block);
    std::stable_sort(order.begin(), order.end(),
                     [](const ImportedBlock *a, const ImportedBlock *b) { return a->prefix < b->prefix; });

    Plan work = plan;
    Change merged;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ImportedBlock &block = *order[i];
        if ((i > 0 && order[i - 1]->prefix == block.prefix) || work.contains(block.prefix))
            continue;
        BlockFields fields = block.fields;
        if (fields.status != BlockStatus::Container)
            fields.status = as;
        Result<Change> change = addBlock(work, block.prefix, std::move(fields));
        if (!change) {
            Error error = change.error();
            error.item = block.line;
            error.position = 0;
            return error;
        }
        for (const Block &added : change->added)
            merged.added.push_back(added);
        if (const Result<Change> applied = apply(work, std::move(change.value())); !applied)
            return applied.error();
    }
    std::sort(merged.added.begin(), merged.added.end(),
              [](const Block &a, const Block &b) { return a.prefix < b.prefix; });
    return merged;
}

void writePlanExport(const Plan &plan, ExportFormat format, OutputBuffer &out, const Progress &progress)
{
    std::uint64_t done = 0;
    bool cancelled = false;
    const std::uint64_t total = plan.size();
    const std::function<bool()> step = [&] {
        if (out.closed() || cancelled)
            return false;
        if (progress && ++done % ProgressStep == 0 && !progress(done, total))
            cancelled = true;
        return !cancelled;
    };
    switch (format) {
    case ExportFormat::NetBox:
        writeNetBox(plan, out, step);
        break;
    case ExportFormat::PhpIpam:
        writePhpIpam(plan, out, step);
        break;
    case ExportFormat::Csv:
        writePlanCsv(plan, out, step);
        break;
    case ExportFormat::Json:
        writeJson(plan, out, step);
        break;
    case ExportFormat::Markdown:
        writeMarkdown(plan, out, step);
        break;
    case ExportFormat::Html:
        writeHtml(plan, out, step);
        break;
    }
    if (cancelled) {
        out.close(); // nothing half-written reaches the sink
        return;
    }
    out.flush();
}

} // namespace veradine
