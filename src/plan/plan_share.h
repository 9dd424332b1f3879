// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// A plan's share code: the whole plan (its settings, every block and every field) as one URL-safe
// line that every edition of Veradine opens to the same plan. The web page's links are
// <page address>#plan=<CODE>.
//
// The code is the share coder's (share_coder.h, format 1) over a stream of the plan's own, which
// begins with its own version number, so that the stream can grow while the coder stays frozen.
// plan_share.cpp describes the stream.

#include "plan.h"

#include <string>
#include <string_view>

namespace veradine {

// The whole plan (settings, every block and every field) as one URL-safe line.
std::string planShareCode(const Plan &plan);

// The plan a share code holds, or why not (the core's share-code errors). Takes the code alone or a
// link whose fragment holds "plan=" and the code ("https://host/veradine/#plan=CODE"); blanks and
// line breaks around the code are ignored. A code that is cut off or damaged is refused, never
// opened as another plan; the plan it opens passes the checks a file's plan passes.
Result<Plan> planFromShareCode(std::string_view text);

} // namespace veradine
