// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The .veradine file: a plan as UTF-8 JSON, written for people and for git (docs/plan-format.md):
//
//   {"format": "veradine-plan", "version": 1,
//   "settings": {"name": "Campus", "hostRule": "standard"},
//   "blocks": [
//   {"prefix": "10.20.0.0/16", "name": "Campus", "status": "container"},
//   {"prefix": "10.20.0.0/24", "parent": "10.20.0.0/16", "name": "staff", "status": "active", "vlan": 100},
//   ...
//   ]}
//
// One block a line, in address order, each with its members in one order and without the empty
// ones, so that a change to one block is a change to one line. "parent" is the block that holds it
// (none for a root): it is what the tree gives anyway, written out so that a hand edit that moves a
// block is caught rather than silently changing the tree.
//
// Reading takes any JSON layout of the same content, checks everything and returns the whole plan
// or the first fault in the file, with its line (Error::item) and column in characters
// (Error::position), both from 1; never a part of a plan. Writing goes to a new file in the same
// folder, which then replaces the old one: a crash leaves the old file or the new one, never half
// of one.

#include "plan.h"

#include <optional>
#include <string>
#include <string_view>

namespace veradine {

constexpr std::string_view PlanFormatName = "veradine-plan";
constexpr int PlanFormatVersion = 1;

// The plan as the file's text.
std::string writePlanText(const Plan &plan);
// The plan the text holds, or the first fault.
Result<Plan> readPlanText(std::string_view text, const Progress &progress = {});

Result<Plan> readPlanFile(const std::string &path, const Progress &progress = {});
std::optional<Error> writePlanFile(const std::string &path, const Plan &plan);

// The whole of a file, or why not (ErrorCode::FileNotRead).
Result<std::string> readWholeFile(const std::string &path);
// The text as the file's new content: written to a new file in the same folder (with the mode of
// the file it replaces), flushed to the disk, then renamed over the old one
// (ErrorCode::FileNotWritten).
std::optional<Error> writeFileAtomically(const std::string &path, std::string_view content);

} // namespace veradine
