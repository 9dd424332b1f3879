// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Plans and the IPAM tools at scale: a plan of 100,097 blocks (10.0.0.0/8, its 256 /16s, 390 /25s
// in each) checked against an import of 100,000 prefixes (duplicates, blocks inside the plan's,
// free blocks and blocks outside the root), that import read as a 100,000-line NetBox CSV, merged,
// and the plan exported in each format. Each figure comes with a floor measured in the same run,
// and their ratio:
//   check    sorting the same 200,097 prefixes (the least a sort and sweep can do);
//   read     counting the lines of the same bytes;
//   export   copying as many bytes through the same buffer.

#include "plan_exchange.h"
#include "plan_import.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace veradine;

namespace {

using Clock = std::chrono::steady_clock;

Prefix v4(std::uint32_t value, int length)
{
    return Prefix(Address(Ipv4Address{value}), length);
}

// The plan's CSV: the /8, 256 /16 containers, 390 /25s in each with a name and every tenth with a
// VLAN and a description.
std::string planCsv()
{
    std::string text = "prefix,kind,name,description,vlan,color,status\n10.0.0.0/8,container,Region,,,,container\n";
    for (std::uint32_t b = 0; b < 256; ++b) {
        text += toString(v4((10u << 24) | (b << 16), 16)) + ",container,Site " + std::to_string(b) + ",,,,container\n";
        for (std::uint32_t i = 0; i < 390; ++i) {
            text += toString(v4((10u << 24) | (b << 16) | (i << 7), 25)) + ",leaf,net-" + std::to_string(i) + ",";
            text += i % 10 == 0 ? "served by the core switch," + std::to_string(1 + i % 4000) : std::string(",");
            text += ",,active\n";
        }
    }
    return text;
}

// 100,000 prefixes as NetBox's import CSV: a quarter the plan's own /25s, a quarter /26s inside
// them, a quarter the /25s the plan leaves free, a quarter outside the /8.
std::string netBoxCsv()
{
    std::string text = "prefix,status,description,vlan,tags\n";
    for (std::uint32_t n = 0; n < 100000; ++n) {
        const std::uint32_t b = n % 256, i = (n / 256) % 390;
        std::string prefix;
        switch (n % 4) {
        case 0:
            prefix = toString(v4((10u << 24) | (b << 16) | (i << 7), 25));
            break;
        case 1:
            prefix = toString(v4((10u << 24) | (b << 16) | (i << 7) | 64, 26));
            break;
        case 2:
            prefix = toString(v4((10u << 24) | (b << 16) | ((390 + i % 122) << 7), 25));
            break;
        default:
            prefix = toString(v4((172u << 24) | (16u << 16) | (n << 6), 26));
            break;
        }
        text += prefix + ",active,imported " + std::to_string(n) + "," + std::to_string(1 + n % 4094) + ",\n";
    }
    return text;
}

const Plan &bigPlan()
{
    static const Plan plan = *importPlanCsv(planCsv());
    return plan;
}

const std::string &bigTable()
{
    static const std::string text = netBoxCsv();
    return text;
}

const ImportedTable &imported()
{
    static const ImportedTable table = *readTable(bigTable());
    return table;
}

// Seconds per run of the work, measured over the same number of runs as the benchmark's.
template <class Work>
double secondsPerRun(benchmark::IterationCount runs, Work work)
{
    const Clock::time_point start = Clock::now();
    for (benchmark::IterationCount i = 0; i < runs; ++i)
        work();
    return std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(runs);
}

void report(benchmark::State &state, double seconds, double floorSeconds)
{
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["ratio"] = seconds / floorSeconds;
}

void CheckTable(benchmark::State &state)
{
    const Plan &plan = bigPlan();
    const ImportedTable &table = imported();
    std::size_t findings = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const Result<std::vector<Finding>> result = checkTable(plan, table);
        findings = result->size();
        benchmark::DoNotOptimize(findings);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count()
        / static_cast<double>(state.iterations());
    std::vector<Prefix> prefixes;
    for (const auto &entry : plan.blocks())
        prefixes.push_back(entry.first);
    for (const ImportedBlock &block : table.blocks)
        prefixes.push_back(block.prefix);
    std::vector<Prefix> shuffled = prefixes;
    std::rotate(shuffled.begin(), shuffled.begin() + static_cast<std::ptrdiff_t>(plan.size()), shuffled.end());
    const double floor = secondsPerRun(state.iterations(), [&] {
        std::vector<Prefix> copy = shuffled;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    });
    report(state, seconds, floor);
    state.counters["blocks"] = static_cast<double>(plan.size());
    state.counters["imported"] = static_cast<double>(table.blocks.size());
    state.counters["findings"] = static_cast<double>(findings);
}

void ReadNetBoxCsv(benchmark::State &state)
{
    const std::string &text = bigTable();
    std::size_t blocks = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        const Result<ImportedTable> table = readTable(text);
        blocks = table->blocks.size();
        benchmark::DoNotOptimize(blocks);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count()
        / static_cast<double>(state.iterations());
    const double floor = secondsPerRun(state.iterations(), [&] {
        std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        benchmark::DoNotOptimize(lines);
    });
    report(state, seconds, floor);
    state.counters["lines"] = static_cast<double>(blocks);
    state.counters["bytes"] = static_cast<double>(text.size());
}

void MergeTable(benchmark::State &state)
{
    // The free /25s of the import, merged as reserved (the rest would be refused).
    ImportedTable table;
    for (const ImportedBlock &block : imported().blocks) {
        if (block.line % 4 == 0) // the third of each four rows: n % 4 == 2
            table.blocks.push_back(block);
    }
    std::size_t added = 0;
    for (auto _ : state) {
        const Result<Change> change = mergeTable(bigPlan(), table, BlockStatus::Reserved);
        added = change->added.size();
        benchmark::DoNotOptimize(added);
    }
    state.counters["added"] = static_cast<double>(added);
}

void ExportPlan(benchmark::State &state)
{
    const auto format = static_cast<ExportFormat>(state.range(0));
    const Plan &plan = bigPlan();
    std::uint64_t bytes = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        OutputBuffer out([](std::string_view written) {
            benchmark::DoNotOptimize(written.data());
            return true;
        });
        writePlanExport(plan, format, out);
        bytes = out.written();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count()
        / static_cast<double>(state.iterations());
    // The floor: as many bytes put through the same buffer, 40 at a time (a row's worth).
    const std::string row(40, 'x');
    const double floor = secondsPerRun(state.iterations(), [&] {
        OutputBuffer out([](std::string_view written) {
            benchmark::DoNotOptimize(written.data());
            return true;
        });
        for (std::uint64_t left = bytes; left > 0; left -= std::min<std::uint64_t>(left, row.size()))
            out.put(
                std::string_view(row).substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(left, row.size()))));
    });
    report(state, seconds, floor);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(exportFormatKey(format));
}

} // namespace

BENCHMARK(CheckTable)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadNetBoxCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportPlan)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
