// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// A plan of 100,000 blocks: a data centre 10.0.0.0/8 of halls (/16, 1,024 racks each) and 100,000
// racks (/26), every block with a name, a description, a VLAN, a colour and a status, one rack in
// eight with tags. Each case is timed beside a floor in the same iteration (both on the thread's
// CPU clock), so that the figures are ratios on whatever machine runs them:
//  - open (readPlanText of its .veradine text), save (writePlanText), its share code written
//    (planShareCode) and opened (planFromShareCode), each beside copying the file's bytes and
//    beside a std::map of 100,000 prefixes with their fields built from a sorted list (the least a
//    plan held as a map costs);
//  - a split of a rack in two, a join of a hall (1,024 racks dropped) and a field change, each made,
//    applied and undone, beside one insert and one erase in a std::map of 100,000 prefixes (the
//    join beside taking a hall's 1,024 racks out of that map and putting them back).
// Counters: "floor_*_ms" (or _us) the floors, "x_*" the case's time over each floor. The targets: open,
// save and the share code each at most 1 s, each edit at most 1 ms.
// MemoryPerBlock: the heap a plan opened from its file holds (mallinfo2, allocator's headers
// included), less the bytes of its fields' text, a block; the target is at most 256 bytes.

#include "plan.h"
#include "plan_file.h"
#include "plan_internal.h"
#include "plan_operations.h"
#include "plan_share.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace veradine;

namespace {

constexpr int Racks = 100000;
constexpr int RacksPerHall = 1024;

const char *const Colours[] = {"red", "orange", "yellow", "green", "teal", "blue", "purple", "pink", "brown", "grey"};

Prefix v4(std::uint32_t address, int length)
{
    return Prefix(Address(Ipv4Address{address}), length);
}

Prefix rackPrefix(int rack)
{
    const std::uint32_t hall = static_cast<std::uint32_t>(rack / RacksPerHall);
    const std::uint32_t offset = static_cast<std::uint32_t>(rack % RacksPerHall) * 64;
    return v4((10u << 24) | (hall << 16) | offset, 26);
}

Prefix hallPrefix(int hall)
{
    return v4((10u << 24) | (static_cast<std::uint32_t>(hall) << 16), 16);
}

Plan largePlan()
{
    Plan plan;
    PlanSettings &settings = PlanBuilder::settings(plan);
    settings.name = "Data centre";
    settings.description = "Every rack of every hall";
    Plan::Blocks &blocks = PlanBuilder::blocks(plan);
    BlockFields root;
    root.name = "DC";
    root.description = "Data centre";
    root.status = BlockStatus::Container;
    blocks.emplace(v4(10u << 24, 8), root);
    for (int rack = 0; rack < Racks; ++rack) {
        const int hall = rack / RacksPerHall;
        const int inHall = rack % RacksPerHall;
        if (inHall == 0) {
            BlockFields fields;
            fields.name = "hall-" + std::to_string(hall + 1);
            fields.description = "Hall " + std::to_string(hall + 1);
            fields.colour = Colours[hall % 10];
            fields.status = BlockStatus::Container;
            blocks.emplace_hint(blocks.end(), hallPrefix(hall), std::move(fields));
        }
        BlockFields fields;
        fields.name = "h" + std::to_string(hall + 1) + "-rack-" + std::to_string(inHall + 1);
        fields.description = "Hall " + std::to_string(hall + 1) + ", row " + std::to_string(inHall / 32 + 1) + ", rack "
            + std::to_string(inHall % 32 + 1);
        fields.vlan = static_cast<std::uint16_t>(100 + inHall % 3900);
        fields.colour = Colours[hall % 10];
        fields.status = inHall % 17 == 0 ? BlockStatus::Reserved : BlockStatus::Active;
        if (rack % 8 == 0)
            fields.tags = {"pci", "row-" + std::to_string(inHall / 32 + 1)};
        blocks.emplace_hint(blocks.end(), rackPrefix(rack), std::move(fields));
    }
    return plan;
}

const Plan &thePlan()
{
    static const Plan plan = largePlan();
    return plan;
}

const std::string &theFile()
{
    static const std::string text = writePlanText(thePlan());
    return text;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "bench_plan: %s\n", what);
    std::exit(1);
}

// Times the case and its floors, one after the other in each iteration; the case's time is the
// iteration's (manual time), the floors' are counters, with the ratios.
struct Floor
{
    const char *name;
    std::function<void()> run;
};

template <class Case>
void measure(benchmark::State &state, Case &&run, const std::vector<Floor> &floors, bool inMicroseconds = false)
{
    double own = 0;
    std::vector<double> floorTimes(floors.size(), 0.0);
    for (const Floor &floor : floors) // once untimed: what the floor sets up the first time
        floor.run();
    for (auto _ : state) {
        const double t0 = threadSeconds();
        run();
        const double t1 = threadSeconds();
        state.SetIterationTime(t1 - t0);
        own += t1 - t0;
        for (std::size_t i = 0; i < floors.size(); ++i) {
            const double f0 = threadSeconds();
            floors[i].run();
            floorTimes[i] += threadSeconds() - f0;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    for (std::size_t i = 0; i < floors.size(); ++i) {
        state.counters[std::string("floor_") + floors[i].name + (inMicroseconds ? "_us" : "_ms")] = floorTimes[i] / n
            * (inMicroseconds ? 1e6 : 1e3);
        state.counters[std::string("x_") + floors[i].name] = own / floorTimes[i];
    }
    state.counters["blocks"] = static_cast<double>(thePlan().size());
}

// ---- The floors ----

void copyFileBytes()
{
    const std::string &file = theFile();
    std::string copy(file.size(), '\0');
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::DoNotOptimize(copy.data());
}

std::vector<std::pair<Prefix, BlockFields>> sortedBlocks()
{
    return {thePlan().blocks().begin(), thePlan().blocks().end()};
}

void buildMap()
{
    static const std::vector<std::pair<Prefix, BlockFields>> list = sortedBlocks();
    std::map<Prefix, BlockFields> map;
    for (const auto &entry : list)
        map.emplace_hint(map.end(), entry);
    benchmark::DoNotOptimize(map.size());
}

const std::vector<Floor> &wholePlanFloors()
{
    static const std::vector<Floor> floors{{"copy", copyFileBytes}, {"map", buildMap}};
    return floors;
}

// One insert and one erase in a map of as many prefixes as the plan's.
const std::vector<Floor> &editFloors()
{
    static std::map<Prefix, BlockFields> map(thePlan().blocks().begin(), thePlan().blocks().end());
    static const std::vector<Floor> floors{{"map_edit", [] {
                                                const Prefix prefix = v4((10u << 24) | 200, 29);
                                                map.emplace(prefix, BlockFields{});
                                                map.erase(prefix);
                                                benchmark::DoNotOptimize(map.size());
                                            }}};
    return floors;
}

// The 1,024 racks of a hall taken out of such a map and put back: the least a join and its undo cost.
const std::vector<Floor> &joinFloors()
{
    static std::map<Prefix, BlockFields> map(thePlan().blocks().begin(), thePlan().blocks().end());
    static const std::vector<Floor> floors{{"map_1024", [] {
                                                const auto first = map.upper_bound(hallPrefix(48));
                                                const auto last = map.lower_bound(hallPrefix(49));
                                                std::vector<std::pair<Prefix, BlockFields>> taken;
                                                taken.reserve(RacksPerHall);
                                                for (auto it = first; it != last; ++it)
                                                    taken.emplace_back(it->first, std::move(it->second));
                                                map.erase(first, last);
                                                for (auto &entry : taken)
                                                    map.emplace_hint(map.end(), std::move(entry));
                                                benchmark::DoNotOptimize(map.size());
                                            }}};
    return floors;
}

// ---- The whole plan ----

void OpenPlan(benchmark::State &state)
{
    const std::string &file = theFile();
    measure(
        state,
        [&] {
            const Result<Plan> plan = readPlanText(file);
            if (!plan.ok() || plan->size() != thePlan().size())
                fail("the plan does not open");
        },
        wholePlanFloors());
    state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}

void SavePlan(benchmark::State &state)
{
    measure(
        state,
        [] {
            const std::string text = writePlanText(thePlan());
            benchmark::DoNotOptimize(text.data());
        },
        wholePlanFloors());
}

void WriteShareCode(benchmark::State &state)
{
    std::size_t length = 0;
    measure(
        state, [&] { length = planShareCode(thePlan()).size(); }, wholePlanFloors());
    state.counters["code_chars"] = static_cast<double>(length);
}

void OpenShareCode(benchmark::State &state)
{
    const std::string code = planShareCode(thePlan());
    if (!(*planFromShareCode(code) == thePlan()))
        fail("the share code does not open to the plan");
    measure(
        state,
        [&] {
            const Result<Plan> plan = planFromShareCode(code);
            if (!plan.ok())
                fail("the share code does not open");
        },
        wholePlanFloors());
}

// ---- Edits: made, applied and undone ----

Plan &editedPlan()
{
    static Plan plan = thePlan();
    return plan;
}

template <class Make>
void editAndUndo(benchmark::State &state, Make make, const std::vector<Floor> &floors = editFloors())
{
    Plan &plan = editedPlan();
    const Plan before = plan;
    measure(
        state,
        [&] {
            Result<Change> change = make(plan);
            if (!change.ok())
                fail("the edit is refused");
            Result<Change> undo = apply(plan, std::move(*change));
            if (!undo.ok() || !apply(plan, std::move(*undo)).ok())
                fail("the edit does not apply and undo");
        },
        floors, true);
    if (!(plan == before))
        fail("undo does not give the plan back");
}

void SplitRack(benchmark::State &state)
{
    editAndUndo(state, [](const Plan &plan) { return splitInTwo(plan, rackPrefix(50000)); });
}

void JoinHall(benchmark::State &state)
{
    editAndUndo(
        state, [](const Plan &plan) { return join(plan, hallPrefix(48), true); }, joinFloors());
    state.counters["blocks_dropped"] = RacksPerHall;
}

void SetRackFields(benchmark::State &state)
{
    editAndUndo(state, [](const Plan &plan) {
        BlockFields fields = *plan.find(rackPrefix(50000));
        fields.description = "Moved to row 9";
        fields.vlan = 900;
        return setFields(plan, rackPrefix(50000), fields);
    });
}

// ---- Memory ----

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

std::size_t textBytes(const Plan &plan)
{
    std::size_t bytes = 0;
    for (const auto &[prefix, fields] : plan.blocks()) {
        bytes += fields.name.size() + fields.description.size() + fields.colour.size();
        for (const std::string &tag : fields.tags)
            bytes += tag.size();
    }
    return bytes;
}

void MemoryPerBlock(benchmark::State &state)
{
    double perBlock = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        {
            const Result<Plan> plan = readPlanText(theFile());
            const std::size_t held = heapInUse() - before;
            perBlock = (static_cast<double>(held) - static_cast<double>(textBytes(*plan)))
                / static_cast<double>(plan->size());
        }
    }
    state.counters["bytes_per_block"] = perBlock;
    state.counters["blocks"] = static_cast<double>(thePlan().size());
}

} // namespace

BENCHMARK(OpenPlan)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SavePlan)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(WriteShareCode)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OpenShareCode)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SplitRack)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(JoinHall)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(SetRackFields)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(MemoryPerBlock)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
