// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: the share coder's readers. Whatever the input, reading never crashes, never
// runs on and never makes more than its limit; and a code is opened only when it is exactly what
// the encoder writes for what it opens (so no damaged code opens as other bytes): the bytes it
// gives encode to the same code again. The same for the text form, for the base64url layer alone,
// and for a Reader driven as a caller drives it (bits, numbers, text, in a fixed order).

#include "share_coder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace veradine::share;

namespace {

constexpr std::size_t limit = 1 << 16;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void checkError(const veradine::Error &error, std::size_t textSize)
{
    if (error.message().empty())
        fail("a refusal without a sentence");
    if (error.position > textSize)
        fail("a refusal points past the text");
    if (error.code == veradine::ErrorCode::CharacterNotInShareCode && error.position == 0)
        fail("a character refused without its position");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    // The code as bytes.
    const auto bytes = decode(input, limit);
    if (bytes.ok()) {
        if (bytes->size() > limit)
            fail("decode made more than its limit");
        if (encode(*bytes) != input)
            fail("decode opened a code the encoder does not write");
    } else {
        checkError(bytes.error(), size);
    }

    // The code as text.
    const auto text = decodeText(input, limit);
    if (text.ok()) {
        if (encodeText(*text) != input)
            fail("decodeText opened a text the encoder does not write");
    } else {
        checkError(text.error(), size);
    }
    const auto binary = fromBase64Url(input);
    if (binary.ok() && toBase64Url(*binary) != input)
        fail("base64url has two spellings of the same bytes");

    // A caller's stream: a bit, a number up to 5,000, that many bytes of text (at most 64), again.
    Reader reader(input);
    BitModel flag;
    NumberModel counts;
    std::string read;
    for (int step = 0; step < 256 && !reader.stopped(); ++step) {
        if (!reader.bit(flag))
            continue;
        const std::uint64_t count = reader.number(counts, 5000);
        reader.text(read, static_cast<std::size_t>(count % 65));
    }
    if (read.size() > 256 * 64)
        fail("the reader made more text than asked for");
    const auto end = reader.finish();
    if (!end.ok())
        checkError(end.error(), size);
    return 0;
}
