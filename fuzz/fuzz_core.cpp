// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// libFuzzer target: the core's readers of addresses and prefixes. Whatever the text, reading never
// crashes; an error points inside the text (or at the whole of it); what is read, written and read
// again is the same value; and the facts of a prefix read hold together (its network first, its
// hosts within it, its last subnet ending where it ends, its range one prefix).
//
// Input: byte 0 chooses the reader's options (bit 0: wildcard masks; bit 1: a bare address is a
// host) and whether the rest is UTF-8 or raw UTF-16 code units; the rest is the text.

#include "address.h"
#include "classless.h"
#include "planning.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace veradine;

namespace {

[[noreturn]] void fail(const char *what, const QString &input)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, qPrintable(input));
    std::abort();
}

void checkError(const Error &error, const QString &input)
{
    if (error.position < 0 || error.position > input.size() + 1 || error.reason.isEmpty())
        fail("error outside the text or without a reason", input);
}

void checkPrefix(const Prefix &prefix, const QString &input)
{
    const Result<ParsedPrefix> again = parsePrefix(toString(prefix));
    if (!again || !(again->prefix == prefix))
        fail("prefix written and read again differs", input);

    const Address first = network(prefix);
    const Address last = lastAddress(prefix);
    if (last < first || !contains(prefix, firstHost(prefix)) || !contains(prefix, lastHost(prefix))
        || lastHost(prefix) < firstHost(prefix))
        fail("hosts outside their prefix", input);

    const Result<Split> split = Split::make(prefix, std::min(prefix.length + 6, prefix.address.bits()));
    if (!split || !(lastAddress(split->at(split->lastIndex())) == last))
        fail("the last subnet does not end the prefix", input);
    const std::optional<Uint128> index = split->indexOf(prefix.address);
    if (!index || !contains(split->at(*index), prefix.address))
        fail("the subnet found does not hold the address", input);

    const Result<std::vector<Prefix>> range = rangeToPrefixes(first, last);
    if (!range || range->size() != 1 || !(range->front() == networkPrefix(prefix)))
        fail("the prefix's range is not the prefix", input);
    if (reverseZones(prefix).isEmpty())
        fail("no reverse zone", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    ++data;
    --size;
    QString input;
    if (choice & 4u) {
        input.resize(static_cast<qsizetype>(size / 2));
        std::memcpy(static_cast<void *>(input.data()), data, size / 2 * 2);
    } else {
        input = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    }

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
