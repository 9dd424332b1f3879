// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Answers questions to the core one line at a time, for the differential test that puts the same
// questions to Python's ipaddress module (core_differential.py). Each input line is a command and
// its words, separated by tabs; each answer is one line, its fields separated by tabs, or
// "error" and the reason.
//
//   parse TEXT                      canonical text of the address
//   net PREFIX                      network, broadcast or "-", first host, last host, hosts,
//                                   addresses, netmask, wildcard, prefix length
//   subnet PREFIX LENGTH INDEX      the subnet of that index, its count of subnets
//   which PREFIX LENGTH ADDRESS     the index of the subnet that holds the address, or "-"
//   range FIRST LAST                the prefixes, blank-separated
//   collapse PREFIX...              the prefixes, blank-separated
//   type ADDRESS                    type, globally reachable (1 or 0), RFC

#include "address.h"
#include "classless.h"
#include "core_text.h"
#include "planning.h"
#include "registry.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

using namespace veradine;

namespace {

std::string joined(const std::vector<std::string> &words, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += separator;
        text += words[i];
    }
    return text;
}

std::string joined(const std::vector<Prefix> &prefixes)
{
    std::vector<std::string> words;
    for (const Prefix &prefix : prefixes)
        words.push_back(toString(prefix));
    return joined(words, ' ');
}

std::vector<std::string> split(std::string_view line, char separator)
{
    std::vector<std::string> words;
    for (;;) {
        const std::size_t end = line.find(separator);
        words.emplace_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return words;
        line.remove_prefix(end + 1);
    }
}

std::string error(const Error &error)
{
    return "error\t" + error.message();
}

std::string answer(const std::vector<std::string> &words)
{
    const std::string &command = words.front();
    if (command == "parse" && words.size() == 2) {
        const Result<Address> address = parseAddress(words[1]);
        return address ? toString(*address) : error(address.error());
    }
    if (command == "net" && words.size() == 2) {
        const Result<ParsedPrefix> parsed = parsePrefix(words[1]);
        if (!parsed)
            return error(parsed.error());
        const Prefix &p = parsed->prefix;
        const std::optional<Address> last = broadcast(p);
        return joined({toString(network(p)), last ? toString(*last) : "-", toString(firstHost(p)),
                       toString(lastHost(p)), decimalText(hostCount(p)), addressCountText(p),
                       maskText(netmask(p.family(), p.length())), maskText(wildcard(p.family(), p.length())),
                       std::to_string(p.length())},
                      '\t');
    }
    if ((command == "subnet" || command == "which") && words.size() == 4) {
        const Result<ParsedPrefix> parsed = parsePrefix(words[1]);
        if (!parsed)
            return error(parsed.error());
        const Result<Split> split = Split::make(parsed->prefix, std::stoi(words[2]));
        if (!split)
            return error(split.error());
        if (command == "which") {
            const Result<Address> address = parseAddress(words[3]);
            if (!address)
                return error(address.error());
            const std::optional<Uint128> index = split->indexOf(*address);
            return index ? decimalText(*index) : "-";
        }
        Uint128 index = 0;
        for (const char digit : words[3])
            index = index * 10 + static_cast<unsigned>(digit - '0');
        return toString(split->at(index)) + '\t' + split->countText();
    }
    if (command == "range" && words.size() == 3) {
        const Result<Address> first = parseAddress(words[1]);
        const Result<Address> last = parseAddress(words[2]);
        if (!first || !last)
            return error(!first ? first.error() : last.error());
        const Result<std::vector<Prefix>> prefixes = rangeToPrefixes(*first, *last);
        return prefixes ? joined(*prefixes) : error(prefixes.error());
    }
    if (command == "collapse") {
        std::vector<Prefix> prefixes;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const Result<ParsedPrefix> parsed = parsePrefix(words[i]);
            if (!parsed)
                return error(parsed.error());
            prefixes.push_back(parsed->prefix);
        }
        return joined(summarize(prefixes));
    }
    if (command == "type" && words.size() == 2) {
        const Result<Address> address = parseAddress(words[1]);
        if (!address)
            return error(address.error());
        const AddressType type = addressType(*address);
        return joined({type.type, type.flags.globallyReachable == Flag::Yes ? "1" : "0", type.rfc}, '\t');
    }
    return "error\tunknown command";
}

} // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        out += answer(split(line, '\t'));
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
