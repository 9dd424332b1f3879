// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The reference plans (CSV: prefix,kind,name,description,vlan,color,status) serialised for the
// share coder's test and its size measurement, grouped by kind as a plan's share code groups them:
//   - grouped(): one byte string for encode(): the roots as text, the tree's shape as one byte a
//     node, then every name, every description, every VLAN and every colour (each ended by a zero
//     byte), then one letter a block for its status;
//   - streamed(): the same through a Writer, the tree's shape as modelled bits instead of bytes.
// The tree's shape: a preorder walk from each root, one symbol a node: whether the node is a block
// of the plan, and whether any block lies below it (then both halves follow). Standard C++ alone.

#include "share_coder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace plan_fields {

struct Row
{
    std::array<std::uint8_t, 16> address{}; // IPv4 in the first 4 bytes
    int length = 0;
    bool v6 = false;
    std::string prefix, name, description, vlan, color, status;
};

inline std::vector<std::string> csvFields(std::string_view line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Enough of the address forms for the reference files: dotted IPv4, IPv6 groups with one "::".
inline bool parsePrefix(const std::string &text, Row &row)
{
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    const std::string address = text.substr(0, slash);
    row.length = std::stoi(text.substr(slash + 1));
    row.v6 = address.find(':') != std::string::npos;
    if (!row.v6) {
        std::istringstream in(address);
        std::string octet;
        for (int i = 0; i < 4 && std::getline(in, octet, '.'); ++i)
            row.address[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::stoi(octet));
        return true;
    }
    std::vector<std::uint16_t> head, tail;
    bool gap = false;
    std::string group;
    auto flush = [&] {
        if (!group.empty())
            (gap ? tail : head).push_back(static_cast<std::uint16_t>(std::stoul(group, nullptr, 16)));
        group.clear();
    };
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (address[i] == ':') {
            flush();
            if (i + 1 < address.size() && address[i + 1] == ':') {
                gap = true;
                ++i;
            }
        } else {
            group += address[i];
        }
    }
    flush();
    std::array<std::uint16_t, 8> groups{};
    for (std::size_t i = 0; i < head.size(); ++i)
        groups[i] = head[i];
    for (std::size_t i = 0; i < tail.size(); ++i)
        groups[8 - tail.size() + i] = tail[i];
    for (std::size_t i = 0; i < 8; ++i) {
        row.address[2 * i] = static_cast<std::uint8_t>(groups[i] >> 8);
        row.address[2 * i + 1] = static_cast<std::uint8_t>(groups[i] & 0xFF);
    }
    return true;
}

inline std::vector<Row> readPlan(const std::string &path)
{
    std::ifstream in(path);
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        const auto f = csvFields(line);
        if (f.size() != 7)
            continue;
        Row row;
        if (!parsePrefix(f[0], row))
            continue;
        row.prefix = f[0];
        row.name = f[2];
        row.description = f[3];
        row.vlan = f[4];
        row.color = f[5];
        row.status = f[6];
        rows.push_back(std::move(row));
    }
    return rows;
}

inline bool bitAt(const Row &row, int i)
{
    return (row.address[static_cast<std::size_t>(i / 8)] >> (7 - i % 8)) & 1;
}

inline bool within(const Row &inner, const Row &outer)
{
    if (inner.v6 != outer.v6 || inner.length < outer.length)
        return false;
    for (int i = 0; i < outer.length; ++i)
        if (bitAt(inner, i) != bitAt(outer, i))
            return false;
    return true;
}

// The walk's symbols: bit 0 "a block", bit 1 "blocks below".
template <class Emit>
void walk(const std::vector<Row> &rows, std::size_t begin, std::size_t end, int length, int depth, Emit &emit)
{
    const bool block = begin < end && rows[begin].length == length;
    const std::size_t rest = block ? begin + 1 : begin;
    const bool below = rest < end;
    emit(depth, block, below);
    if (!below)
        return;
    std::size_t middle = rest;
    while (middle < end && !bitAt(rows[middle], length))
        ++middle;
    walk(rows, rest, middle, length + 1, depth + 1, emit);
    walk(rows, middle, end, length + 1, depth + 1, emit);
}

// The roots, each with the rows inside it (rows come in address order, containers first).
template <class Root>
void forEachRoot(const std::vector<Row> &rows, Root &root)
{
    std::size_t i = 0;
    while (i < rows.size()) {
        std::size_t j = i + 1;
        while (j < rows.size() && within(rows[j], rows[i]))
            ++j;
        root(i, j);
        i = j;
    }
}

inline constexpr std::string Row::*textFields[] = {&Row::name, &Row::description, &Row::vlan, &Row::color};

inline char statusLetter(const std::string &status)
{
    return status.empty() ? '-' : status[0];
}

inline std::string grouped(const std::vector<Row> &rows)
{
    std::string out;
    std::string shape;
    auto emit = [&](int, bool block, bool below) {
        shape += static_cast<char>('0' + (block ? 1 : 0) + (below ? 2 : 0));
    };
    auto root = [&](std::size_t begin, std::size_t end) {
        out += rows[begin].prefix;
        out += '\0';
        walk(rows, begin, end, rows[begin].length, 0, emit);
    };
    forEachRoot(rows, root);
    out += '\0';
    out += shape;
    for (const auto field : textFields)
        for (const auto &row : rows) {
            out += row.*field;
            out += '\0';
        }
    for (const auto &row : rows)
        out += statusLetter(row.status);
    return out;
}

// The shape as modelled bits: "a block?" and "blocks below?", each by its depth (to 31) and what
// the node's parent was; the text as in grouped().
inline std::string streamed(const std::vector<Row> &rows)
{
    using namespace veradine::share;
    Writer writer;
    std::vector<BitModel> blockBits(32 * 4), belowBits(32 * 2);
    NumberModel roots;
    std::string text;
    std::vector<int> parentAt(130, 3);
    auto emit = [&](int depth, bool block, bool below) {
        const std::size_t d = static_cast<std::size_t>(std::min(depth, 31));
        const int parent = parentAt[static_cast<std::size_t>(depth)];
        writer.bit(blockBits[d * 4 + static_cast<std::size_t>(parent)], block);
        writer.bit(belowBits[d * 2 + (block ? 1 : 0)], below);
        parentAt[static_cast<std::size_t>(depth) + 1] = (block ? 1 : 0) + (below ? 2 : 0);
    };
    std::size_t rootCount = 0;
    auto count = [&](std::size_t, std::size_t) { ++rootCount; };
    forEachRoot(rows, count);
    writer.number(roots, rootCount);
    std::string rootText;
    auto root = [&](std::size_t begin, std::size_t end) {
        rootText += rows[begin].prefix;
        rootText += '\0';
        walk(rows, begin, end, rows[begin].length, 0, emit);
    };
    forEachRoot(rows, root);
    text = rootText;
    for (const auto field : textFields)
        for (const auto &row : rows) {
            text += row.*field;
            text += '\0';
        }
    for (const auto &row : rows)
        text += statusLetter(row.status);
    writer.text(text);
    return writer.finish();
}

} // namespace plan_fields
