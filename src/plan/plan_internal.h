// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// For the plan library's own readers (the file, the imports): they build a plan whole, block by
// block in address order, after checking it themselves, so they fill its map directly rather than
// through changes.

#include "plan.h"

#include <string>
#include <string_view>

namespace veradine {

class PlanBuilder
{
public:
    static Plan::Blocks &blocks(Plan &plan) { return plan.m_blocks; }
    static PlanSettings &settings(Plan &plan) { return plan.m_settings; }
};

// Sets the error's line (item) and column in characters (position), both from 1, from the byte
// offset of the fault in the text. A byte order mark at the start is no character.
void locate(std::string_view text, std::size_t offset, Error &error);

// A byte as messages show it: "0xFF".
inline std::string byteText(unsigned char byte)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    return std::string("0x") + Digits[byte >> 4] + Digits[byte & 15];
}

} // namespace veradine
