// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_share.h"

namespace veradine {

std::string planShareCode(const Plan &)
{
    return {};
}

Result<Plan> planFromShareCode(std::string_view)
{
    return Error(ErrorCode::ShareCodeEmpty, 0);
}

} // namespace veradine
