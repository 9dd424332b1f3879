// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_exchange.h"

#include <array>

namespace veradine {

namespace {

constexpr std::array<const char *, 5> TableKeys{"auto", "netbox", "phpipam", "list", "csv"};
constexpr std::array<const char *, 6> ExportKeys{"netbox", "phpipam", "csv", "json", "markdown", "html"};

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

// Not built yet: every reader refuses, the export writes nothing.
Result<ImportedTable> readTable(std::string_view, TableFormat, const Progress &)
{
    return Error(ErrorCode::Cancelled, 0);
}

Result<std::vector<Finding>> checkTable(const Plan &, const ImportedTable &, const Progress &)
{
    return Error(ErrorCode::Cancelled, 0);
}

Result<Change> mergeTable(const Plan &, const ImportedTable &, BlockStatus)
{
    return Error(ErrorCode::Cancelled, 0);
}

void writePlanExport(const Plan &, ExportFormat, OutputBuffer &, const Progress &) {}

} // namespace veradine
