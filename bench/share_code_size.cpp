// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// How short the share coder makes the reference plans, and how fast it is on large ones.
//
//   share_code_size [PLANS_DIRECTORY]     (default: the tree's tests/plans)
//
// For each reference plan: the bytes of its fields grouped by kind (tests/share_plan_fields.h),
// the coded bytes, the code's length in characters (base64url), the limit and the share of
// it used; then the code's length with the tree's shape as modelled bits (a Writer of one's own).
// Then the time to encode and to decode the fields of two plans of 100,000 blocks (best of 3): a
// data centre whose fields follow patterns, as planned fields do, and one whose names and
// descriptions are random words, as an import of unplanned fields might be: the coder's slow case,
// where few bytes are guessed. Exits 1 when a plan's code is over its limit or does not come back.

#include "share_coder.h"
#include "share_plan_fields.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Reference
{
    const char *name;
    std::size_t limit; // characters: half the web peer's link for the same plan
};

constexpr Reference references[] = {
    {"campus-v4", 1557}, {"provider-v6", 2167}, {"bare-1024", 760}, {"datacenter-v4", 2769}};

const char *const colors[] = {"red", "orange", "yellow", "green", "teal", "blue", "purple", "pink", "brown", "grey"};

// 100,000 /26 blocks in 10.0.0.0/8 under halls of /16 (1,024 blocks each); the fields of each
// block come from `fill` (hall, rack).
template <class Fill>
std::vector<plan_fields::Row> largePlan(Fill fill)
{
    using plan_fields::Row;
    std::vector<Row> rows;
    Row root;
    root.address = {10};
    root.length = 8;
    root.prefix = "10.0.0.0/8";
    root.name = "DC";
    root.description = "Data centre";
    root.status = "container";
    rows.push_back(root);
    constexpr int blocks = 100000;
    constexpr int perHall = 1024;
    for (int k = 0; k < blocks; ++k) {
        const int hall = k / perHall;
        const int rack = k % perHall;
        if (rack == 0) {
            Row h;
            h.address = {10, static_cast<std::uint8_t>(hall)};
            h.length = 16;
            h.prefix = "10." + std::to_string(hall) + ".0.0/16";
            h.name = "hall-" + std::to_string(hall + 1);
            h.description = "Hall " + std::to_string(hall + 1);
            h.color = colors[hall % 10];
            h.status = "container";
            rows.push_back(h);
        }
        Row r;
        const int offset = rack * 64;
        r.address = {10, static_cast<std::uint8_t>(hall), static_cast<std::uint8_t>(offset >> 8),
                     static_cast<std::uint8_t>(offset & 255)};
        r.length = 26;
        r.prefix = "10." + std::to_string(hall) + "." + std::to_string(offset >> 8) + "." + std::to_string(offset & 255)
            + "/26";
        fill(r, hall, rack);
        rows.push_back(r);
    }
    return rows;
}

std::string patternedFields()
{
    return plan_fields::grouped(largePlan([](plan_fields::Row &r, int hall, int rack) {
        r.name = "h" + std::to_string(hall + 1) + "-rack-" + std::to_string(rack + 1);
        r.description = "Hall " + std::to_string(hall + 1) + ", row " + std::to_string(rack / 32 + 1) + ", rack "
            + std::to_string(rack % 32 + 1);
        r.vlan = std::to_string(100 + rack % 3900);
        r.color = colors[hall % 10];
        r.status = rack % 17 == 0 ? "reserved" : "active";
    }));
}

std::string randomWordFields()
{
    // A fixed generator (std::mt19937 is the same everywhere), its raw output only.
    std::mt19937 random(20261216);
    auto word = [&random](std::uint32_t shortest, std::uint32_t longest) {
        std::string w;
        const std::uint32_t length = shortest + random() % (longest - shortest + 1);
        for (std::uint32_t i = 0; i < length; ++i)
            w += static_cast<char>('a' + random() % 26);
        return w;
    };
    std::vector<std::string> vocabulary;
    for (int i = 0; i < 5000; ++i)
        vocabulary.push_back(word(3, 9));
    return plan_fields::grouped(largePlan([&](plan_fields::Row &r, int, int) {
        r.name = word(6, 10);
        const std::uint32_t words = 3 + random() % 3;
        for (std::uint32_t i = 0; i < words; ++i)
            r.description += (i ? " " : "") + vocabulary[random() % vocabulary.size()];
        r.vlan = std::to_string(1 + random() % 4094);
        r.color = colors[random() % 10];
        r.status = random() % 5 == 0 ? "reserved" : "active";
    }));
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

bool timeLarge(const char *what, const std::string &fields)
{
    using namespace veradine::share;
    double encodeTime = 1e9, decodeTime = 1e9;
    std::string coded;
    for (int run = 0; run < 3; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        coded = encode(fields);
        const auto t1 = std::chrono::steady_clock::now();
        const auto back = decode(coded, fields.size());
        const auto t2 = std::chrono::steady_clock::now();
        if (!back.ok() || *back != fields) {
            std::fprintf(stderr, "share_code_size: the %s plan does not come back\n", what);
            return false;
        }
        encodeTime = std::min(encodeTime, seconds(t1 - t0));
        decodeTime = std::min(decodeTime, seconds(t2 - t1));
    }
    std::printf("100,000 blocks, %-13s %9zu bytes of fields, %8zu characters; encode %.3f s, decode %.3f s\n", what,
                fields.size(), toBase64Url(coded).size(), encodeTime, decodeTime);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace veradine::share;
    const std::string directory = argc > 1 ? argv[1] : VERADINE_PLANS_DIR;
    bool allFit = true;
    std::printf("%-14s %8s %8s %8s %8s %7s %10s\n", "plan", "raw", "coded", "chars", "limit", "used", "streamed");
    for (const auto &reference : references) {
        const auto rows = plan_fields::readPlan(directory + "/" + reference.name + ".csv");
        if (rows.empty()) {
            std::fprintf(stderr, "share_code_size: cannot read %s/%s.csv\n", directory.c_str(), reference.name);
            return 1;
        }
        const std::string fields = plan_fields::grouped(rows);
        const std::string coded = encode(fields);
        const std::size_t characters = toBase64Url(coded).size();
        const auto back = decode(coded, fields.size());
        if (!back.ok() || *back != fields) {
            std::fprintf(stderr, "share_code_size: %s does not come back\n", reference.name);
            return 1;
        }
        const std::size_t streamed = toBase64Url(plan_fields::streamed(rows)).size();
        std::printf("%-14s %8zu %8zu %8zu %8zu %6.1f%% %10zu\n", reference.name, fields.size(), coded.size(),
                    characters, reference.limit,
                    100.0 * static_cast<double>(characters) / static_cast<double>(reference.limit), streamed);
        allFit = allFit && characters <= reference.limit;
    }
    std::printf("\n");
    const bool timed = timeLarge("patterned:", patternedFields()) && timeLarge("random words:", randomWordFields());
    return allFit && timed ? 0 : 1;
}
