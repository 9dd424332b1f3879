// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Plans from tables: the plan's own CSV layout, one block a row, the columns
//
//   prefix,kind,name,description,vlan,color,status
//
// in any order after a header that names them (prefix is required, the others may be left out;
// other columns are passed over). kind is "container" or "leaf" (or empty): it is checked, and it
// gives the status when that cell is empty, but the tree comes from the prefixes alone. Cells
// follow RFC 4180 (quotes around a cell with a comma, a quote or a line break in it; "" for a
// quote); lines may end in CRLF. The reference plans of the tests and benchmarks are in this layout.

#include "plan.h"

#include <string_view>

namespace veradine {

// The plan the table holds, with the settings given, or the first fault, with its line (item) and
// column (position).
Result<Plan> importPlanCsv(std::string_view text, const PlanSettings &settings = {}, const Progress &progress = {});

} // namespace veradine
