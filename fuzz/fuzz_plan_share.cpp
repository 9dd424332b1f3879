// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: plan share codes. Whatever the text, opening it never crashes and never runs
// on; a plan it opens is sound (its file reads back as the same plan) and is exactly what its code
// says (its own code is the text given, or opens to the same plan from a link). And the plans the
// input holds as a table or a file (what the fuzzer finds there) come back whole from their code,
// which stops opening once any one of its characters is changed.

#include "plan_file.h"
#include "plan_import.h"
#include "plan_share.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace veradine;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void checkError(const Error &error, std::size_t textSize)
{
    if (error.message().empty())
        fail("a refusal without a sentence");
    if (error.position > textSize)
        fail("a refusal points past the text");
}

void checkSound(const Plan &plan)
{
    for (const auto &[prefix, fields] : plan.blocks())
        if (checkFields(fields))
            fail("a share code opened a block with unsound fields");
    const Result<Plan> file = readPlanText(writePlanText(plan));
    if (!file.ok() || !(*file == plan))
        fail("a share code opened a plan its file does not hold");
}

void roundTrip(const Plan &plan, std::uint8_t choice)
{
    const std::string code = planShareCode(plan);
    const Result<Plan> back = planFromShareCode(code);
    if (!back.ok() || !(*back == plan))
        fail("a plan does not come back from its code");
    if (code.empty())
        return;
    std::string changed = code;
    const std::size_t at = choice % code.size();
    changed[at] = changed[at] == 'A' ? 'w' : 'A';
    if (planFromShareCode(changed).ok())
        fail("a code with a character changed opened");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::uint8_t choice = size == 0 ? 0 : data[size - 1];

    const Result<Plan> opened = planFromShareCode(input);
    if (opened.ok()) {
        checkSound(*opened);
        const std::string again = planShareCode(*opened);
        if (again != input) {
            const Result<Plan> reopened = planFromShareCode(again);
            if (!reopened.ok() || !(*reopened == *opened) || input.find(again) == std::string_view::npos)
                fail("a text opened as a plan whose code it does not hold");
        }
    } else {
        checkError(opened.error(), size);
    }

    if (const Result<Plan> table = importPlanCsv(input); table.ok())
        roundTrip(*table, choice);
    if (const Result<Plan> file = readPlanText(input); file.ok())
        roundTrip(*file, choice);
    return 0;
}
