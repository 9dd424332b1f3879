// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Streaming a large split as text: every /32 of 10.0.0.0/8, 16,777,216 lines, written into a
// memory buffer by the core, beside the floor of copying the same bytes. bench/core.sh adds the
// same loop through Python's ipaddress and prints the ratios.

#include "address.h"
#include "planning.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

using namespace veradine;

namespace {

constexpr std::size_t BufferSize = 1 << 20;

// Writes "network/length\n" for every subnet into a buffer that is emptied whenever it fills, as a
// program writing to a pipe would; returns the bytes written.
std::size_t streamSplit(const Split &split, std::vector<char> &buffer)
{
    std::size_t total = 0;
    char *out = buffer.data();
    char *const limit = buffer.data() + buffer.size() - MaxPrefixText - 8;
    split.forEach([&](const Prefix &subnet) {
        out = writePrefix(out, subnet);
        *out++ = '\n';
        if (out > limit) {
            total += static_cast<std::size_t>(out - buffer.data());
            benchmark::DoNotOptimize(buffer.data());
            out = buffer.data();
        }
        return true;
    });
    return total + static_cast<std::size_t>(out - buffer.data());
}

// Every /32 of the network.
Split hostsOf(std::string_view network)
{
    return *Split::make(parsePrefix(network)->prefix, 32);
}

void StreamSplitText(benchmark::State &state)
{
    std::vector<char> buffer(BufferSize);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = streamSplit(hostsOf("10.0.0.0/8"), buffer);
    state.counters["lines"] = 16777216;
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The floor: the same number of bytes copied from text already made into the same buffer.
void CopySameBytes(benchmark::State &state)
{
    std::vector<char> buffer(BufferSize);
    const std::size_t bytes = streamSplit(hostsOf("10.0.0.0/8"), buffer);
    std::vector<char> text(BufferSize);
    streamSplit(hostsOf("10.0.0.0/14"), text); // fills the buffer once
    for (auto _ : state) {
        std::size_t left = bytes;
        while (left > 0) {
            const std::size_t chunk = std::min(left, BufferSize - MaxPrefixText - 8);
            std::memcpy(buffer.data(), text.data(), chunk);
            benchmark::DoNotOptimize(buffer.data());
            left -= chunk;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(StreamSplitText)->Unit(benchmark::kMillisecond);
BENCHMARK(CopySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
