// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The bit counts planning.cpp and planning_blocks.cpp share.

#include "address.h"

#include <bit>
#include <cstdint>

namespace veradine::planning {

// The number of bits needed to write the value: 0 for 0, 128 for 2^127 and above.
inline int bitWidth(Uint128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 64 + std::bit_width(high);
    return std::bit_width(static_cast<std::uint64_t>(value));
}

inline int trailingZeros(Uint128 value, int width)
{
    const auto low = static_cast<std::uint64_t>(value);
    if (low != 0)
        return std::countr_zero(low);
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::countr_zero(high) : width;
}

} // namespace veradine::planning
