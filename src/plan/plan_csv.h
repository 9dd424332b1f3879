// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// For the plan library's table readers (plan_import.cpp, plan_exchange.cpp): RFC 4180 records read
// one at a time, and the rows of the plan's own CSV layout.

#include "core_text.h"
#include "plan.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veradine {

struct CsvCell
{
    std::string text;
    std::size_t offset = 0; // of its first byte (its opening quote when quoted)
    bool quoted = false;
};

// RFC 4180 records, read one at a time: cells separated by the delimiter (a comma unless told),
// quotes around a cell with the delimiter, a quote or a line break in it ("" for a quote), lines
// ending in LF or CRLF. A byte order mark at the start is passed over.
class CsvReader
{
public:
    explicit CsvReader(std::string_view text, char delimiter = ',')
        : m_text(text)
        , m_delimiter(delimiter)
    {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    std::size_t pos() const { return m_pos; }
    // The line the next record starts on, from 1.
    std::size_t line() const { return m_line; }

    // The next record's cells; false with the error (its byte offset as the position) at a fault.
    // A blank line is a record of one empty cell.
    bool next(std::vector<CsvCell> &cells, std::optional<Error> &error)
    {
        const std::size_t start = m_pos;
        const bool read = record(cells, error);
        m_line += static_cast<std::size_t>(std::count(m_text.begin() + static_cast<std::ptrdiff_t>(start),
                                                      m_text.begin() + static_cast<std::ptrdiff_t>(m_pos), '\n'));
        return read;
    }

private:
    bool record(std::vector<CsvCell> &cells, std::optional<Error> &error)
    {
        cells.clear();
        const char stops[] = {m_delimiter, '\n', '\0'};
        for (;;) {
            CsvCell cell;
            cell.offset = m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                cell.quoted = true;
                ++m_pos;
                for (;;) {
                    const std::size_t quote = m_text.find('"', m_pos);
                    if (quote == std::string_view::npos) {
                        error = Error(ErrorCode::CsvUnclosedQuote, cell.offset);
                        return false;
                    }
                    cell.text.append(m_text.substr(m_pos, quote - m_pos));
                    m_pos = quote + 1;
                    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                        cell.text += '"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                if (m_pos < m_text.size() && m_text[m_pos] != m_delimiter && m_text[m_pos] != '\n'
                    && !(m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')) {
                    error = Error(ErrorCode::CsvTextAfterQuote, m_pos, {quotedCharacterAt(m_text, m_pos)});
                    return false;
                }
            } else {
                const std::size_t end = std::min(m_text.find_first_of(std::string_view(stops, 2), m_pos),
                                                 m_text.size());
                std::size_t stop = end;
                if (stop > m_pos && m_text[stop - 1] == '\r' && (stop == m_text.size() || m_text[stop] == '\n'))
                    --stop;
                cell.text.assign(m_text.substr(m_pos, stop - m_pos));
                m_pos = stop;
            }
            cells.push_back(std::move(cell));
            if (m_pos < m_text.size() && m_text[m_pos] == m_delimiter) {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == '\r')
                ++m_pos;
            if (m_pos < m_text.size() && m_text[m_pos] == '\n')
                ++m_pos;
            return true;
        }
    }

    std::string_view m_text;
    char m_delimiter = ',';
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
};

// One row of a table in the plan's CSV layout (plan_import.h).
struct PlanCsvRow
{
    Block block;
    std::size_t offset = 0; // of the prefix cell
    std::size_t line = 0; // from 1
};

// The rows of a table in the plan's CSV layout, in the table's order (a block given twice is left
// for the caller), or the first fault with its line and column.
Result<std::vector<PlanCsvRow>> readPlanCsvRows(std::string_view text, const Progress &progress = {});

} // namespace veradine
