// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: the core's readers of addresses and prefixes. Whatever the text, reading never
// crashes; an error points inside the text (or at the whole of it) and has a sentence; what is
// read, written and read again is the same value; and the facts of a prefix read hold together
// (its network first, its hosts within it under both host rules, its last subnet ending where it
// ends, its range one prefix).
//
// Input: byte 0 chooses the reader's options (bit 0: wildcard masks; bit 1: a bare address is a
// host); the rest is the text, as bytes (UTF-8 or not).

#include "address.h"
#include "classless.h"
#include "core_text.h"
#include "planning.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace veradine;

namespace {

[[noreturn]] void fail(const char *what, std::string_view input)
{
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(input.size()), input.data());
    std::abort();
}

void checkError(const Error &error, std::string_view input)
{
    if (error.position > characterCount(input) + 1 || error.item != 0 || error.message().empty())
        fail("error outside the text or without a sentence", input);
}

void checkHosts(const Prefix &prefix, HostRule rule, std::string_view input)
{
    const Address first = firstHost(prefix, rule);
    const Address last = lastHost(prefix, rule);
    if (!contains(prefix, first) || !contains(prefix, last) || last < first)
        fail("hosts outside their prefix", input);
    // The hosts run from the first to the last: the count is their distance plus one, or 0.
    const Uint128 count = hostCount(prefix, rule);
    if (count != 0 && count - 1 != last.value() - first.value())
        fail("host count not the hosts' span", input);
}

void checkPrefix(const Prefix &prefix, std::string_view input)
{
    const Result<ParsedPrefix> again = parsePrefix(toString(prefix));
    if (!again || !(again->prefix == prefix))
        fail("prefix written and read again differs", input);

    const Address first = network(prefix);
    const Address last = lastAddress(prefix);
    if (last < first)
        fail("the prefix ends before it starts", input);
    checkHosts(prefix, HostRule::Standard, input);
    checkHosts(prefix, HostRule::Classic, input);

    const Result<Split> split = Split::make(prefix, std::min(prefix.length() + 6, prefix.bits()));
    if (!split || !(lastAddress(split->at(split->lastIndex())) == last))
        fail("the last subnet does not end the prefix", input);
    const std::optional<Uint128> index = split->indexOf(prefix.address());
    if (!index || !contains(split->at(*index), prefix.address()))
        fail("the subnet found does not hold the address", input);

    const Result<std::vector<Prefix>> range = rangeToPrefixes(first, last);
    if (!range || range->size() != 1 || !(range->front() == networkPrefix(prefix)))
        fail("the prefix's range is not the prefix", input);
    if (reverseZones(prefix).empty())
        fail("no reverse zone", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);

    const Result<Address> address = parseAddress(input);
    if (address) {
        const Result<Address> again = parseAddress(toString(*address));
        if (!again || !(*again == *address))
            fail("address written and read again differs", input);
        if (address->isV4() && !(*parseAddress(paddedText(address->v4())) == *address))
            fail("padded address read again differs", input);
    } else {
        checkError(address.error(), input);
    }

    const PrefixOptions options{(choice & 1u) != 0, (choice & 2u) != 0};
    const Result<ParsedPrefix> prefix = parsePrefix(input, options);
    if (prefix)
        checkPrefix(prefix->prefix, input);
    else
        checkError(prefix.error(), input);
    return 0;
}
