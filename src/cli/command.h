// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Inside the command line: the options as read, and the Runner that answers the inputs. Each
// command is a member function of its own file (prefix.cpp, split.cpp, vlsm.cpp, lists.cpp,
// classful_page.cpp); they share the reading of inputs, the reporting of bad ones and the output's
// frame (cli.cpp), and write through the core's writers. The plan subcommands (veradine-cli plan
// ...) have their own arguments and files: plan.cpp, behind runPlan().

#include "cli.h"

#include "address.h"
#include "classless.h"
#include "error.h"
#include "facts.h"
#include "planning.h"
#include "writers.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veradine::cli {

enum class Mode : std::uint8_t { Facts, Classful, Split, SplitCount, Vlsm, Range, Summarize, ReverseDns };

struct Options
{
    Mode mode = Mode::Facts;
    Format format = Format::Text;
    HostRule rule = HostRule::Standard;
    bool color = false;
    int splitLength = -1; // --split
    Uint128 splitCount = 0; // --split-count
    std::optional<Uint128> nth; // --nth, from 1
    std::optional<std::string> which; // --which
    std::vector<HostRequest> requests; // --vlsm
    std::string classfulNetwork; // --classful
    std::optional<std::int64_t> bits; // --bits
    std::optional<std::int64_t> subnet; // --subnet
    std::optional<std::string> host; // --host
    // Positional inputs, "-" for standard input; --range's argument first. An address without a
    // length and the mask after it are one input, "10.45.192.0 255.255.240.0".
    std::vector<std::string> inputs;
};

// One input: an argument, or a line of standard input.
struct Input
{
    std::string text; // trimmed; from standard input without its comment
    std::size_t line = 0; // the line of standard input, 0 for an argument
};

// An input as a message echoes it: at most 80 characters, control characters as "?".
std::string shown(std::string_view text);
// The text without its leading and trailing blanks (spaces, tabs, CR, LF, FF, VT).
std::string_view trimmed(std::string_view text);
// A count in decimal, 1 to 39 digits, below 2^128.
std::optional<Uint128> parseCount(std::string_view text);

// veradine-cli plan SUBCOMMAND FILE ... (plan.cpp): args[0] is the program's name, args[1] "plan".
int runPlan(const std::vector<std::string> &args, Environment &env);

class Runner
{
public:
    Runner(Environment &env, Options options);
    int run();

private:
    // Calls answer for each input in order: the arguments, and the lines of standard input in the
    // place of "-". Stops early once the output is closed.
    void forEachInput(const std::function<void(const Input &)> &answer);
    void report(const Input &input, const Error &error);
    void report(const Input &input, std::string_view message, std::size_t position = 0);
    // The prefix of an input (a netmask or wildcard mask taken), or nullopt after reporting why not.
    std::optional<ParsedPrefix> readPrefix(const Input &input, bool bareIsHost = false);
    std::string csvHeader() const;

    // The commands.
    void facts(const Input &input);
    void factsBlock(const PrefixFacts &facts, std::string_view subnetNote);
    void split(const Input &input);
    void listSplit(const Input &input, const Split &split);
    void vlsm(const Input &input);
    void range(const Input &input);
    void summarizeAll();
    void reverseDns(const Input &input);
    void classfulPage();

    Environment &m_env;
    OutputBuffer &m_out;
    Options m_options;
    std::string m_csvHeader; // the document's
    Document m_document;
    TextStyle m_style;
    int m_status = ExitOk;
};

} // namespace veradine::cli
