// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// How short the share coder makes the reference plans, and how fast it is on a large one.
//
//   share_code_size [PLANS_DIRECTORY]     (default: the tree's tests/data/plans)
//
// For each reference plan: the bytes of its fields grouped by kind (tests/share_plan_fields.h),
// the coded bytes, the code's length in characters (base64url), the limit and the share of
// it used; then the same with the tree's shape as modelled bits (a Writer of one's own). Then the
// time to encode and decode the fields of a plan of 100,000 blocks (best of 3).

#include "share_coder.h"
#include "share_plan_fields.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Reference
{
    const char *name;
    std::size_t limit; // characters: half the web peer's link for the same plan
};

constexpr Reference references[] = {
    {"campus-v4", 1557}, {"provider-v6", 2167}, {"bare-1024", 760}, {"datacenter-v4", 2769}};

// A data centre of 100,000 racks: /26 blocks in 10.0.0.0/8 under halls of /16, each block with a
// name, a description, a VLAN, a colour and a status.
std::string largePlanFields()
{
    using plan_fields::Row;
    static const char *colors[] = {"red", "orange", "yellow", "green", "teal", "blue", "purple", "pink", "brown", "grey"};
    std::vector<Row> rows;
    Row root;
    root.address = {10};
    root.length = 8;
    root.prefix = "10.0.0.0/8";
    root.name = "DC";
    root.description = "Data centre";
    root.status = "container";
    rows.push_back(root);
    const int blocks = std::getenv("K_BLOCKS") ? std::atoi(std::getenv("K_BLOCKS")) : 100000;
    const int perHall = 1024; // /26 blocks in a /16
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
        r.name = "h" + std::to_string(hall + 1) + "-rack-" + std::to_string(rack + 1);
        r.description = "Hall " + std::to_string(hall + 1) + ", row " + std::to_string(rack / 32 + 1) + ", rack "
                        + std::to_string(rack % 32 + 1);
        r.vlan = std::to_string(100 + rack % 3900);
        r.color = colors[hall % 10];
        r.status = rack % 17 == 0 ? "reserved" : "active";
        rows.push_back(r);
    }
    return plan_fields::grouped(rows);
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char **argv)
{
    using namespace veradine::share;
    const std::string directory = argc > 1 ? argv[1] : VERADINE_PLANS_DIRECTORY;
    bool allFit = true;
    std::printf("%-14s %8s %8s %8s %8s %7s %10s %7s\n", "plan", "raw", "coded", "chars", "limit", "ratio", "streamed",
                "ratio");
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
        std::printf("%-14s %8zu %8zu %8zu %8zu %6.1f%% %10zu %6.1f%%\n", reference.name, fields.size(), coded.size(),
                    characters, reference.limit, 100.0 * static_cast<double>(characters) / static_cast<double>(reference.limit),
                    streamed, 100.0 * static_cast<double>(streamed) / static_cast<double>(reference.limit));
        allFit = allFit && characters <= reference.limit;
    }

    const std::string large = largePlanFields();
    double encodeTime = 1e9, decodeTime = 1e9;
    std::string coded;
    const int runs = std::getenv("K_RUNS") ? std::atoi(std::getenv("K_RUNS")) : 3;
    for (int run = 0; run < runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t k0 = std::clock();
        coded = encode(large);
        const auto t1 = std::chrono::steady_clock::now();
        const std::clock_t k1 = std::clock();
        const auto back = decode(coded, large.size());
        const auto t2 = std::chrono::steady_clock::now();
        const std::clock_t k2 = std::clock();
        if (std::getenv("K_CPU"))
            std::printf("cpu encode %.3f decode %.3f\n", double(k1 - k0) / CLOCKS_PER_SEC, double(k2 - k1) / CLOCKS_PER_SEC);
        if (!back.ok() || *back != large) {
            std::fprintf(stderr, "share_code_size: the large plan does not come back\n");
            return 1;
        }
        encodeTime = std::min(encodeTime, seconds(t1 - t0));
        decodeTime = std::min(decodeTime, seconds(t2 - t1));
    }
    std::printf("\n100,000 blocks: %zu bytes of fields, %zu coded (%zu characters); encode %.3f s, decode %.3f s\n",
                large.size(), coded.size(), toBase64Url(coded).size(), encodeTime, decodeTime);
    return allFit ? 0 : 1;
}
