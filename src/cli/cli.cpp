// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The command line's arguments, the reading of its inputs and the frame of its output. The
// commands are in their own files. See packaging/veradine-cli.1 for the interface.

#include "command.h"

#include "core_text.h"

#include <limits>

#include <getopt.h>

#ifndef VERADINE_VERSION
#define VERADINE_VERSION "unknown"
#endif

namespace veradine::cli {

// ---- Small helpers ----

std::string shown(std::string_view text)
{
    constexpr std::size_t Most = 80;
    const std::size_t cut = byteOffsetOfCharacter(text, Most);
    std::string result(text.substr(0, cut));
    for (char &ch : result) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = '?';
    }
    if (cut < text.size())
        result += "...";
    return result;
}

namespace {

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

} // namespace

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<Uint128> parseCount(std::string_view text)
{
    if (text.empty() || text.size() > 39)
        return std::nullopt;
    Uint128 value = 0;
    const Uint128 limit = ~Uint128{0};
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        const auto digit = static_cast<unsigned>(ch - '0');
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// ---- The run ----

Runner::Runner(Environment &env, Options options)
    : m_env(env)
    , m_out(*env.out)
    , m_options(std::move(options))
    , m_csvHeader(csvHeader())
    , m_document(m_out, m_options.format, m_csvHeader)
{
    m_style.colour = m_options.color;
}

void Runner::forEachInput(const std::function<void(const Input &)> &answer)
{
    for (const std::string &argument : m_options.inputs) {
        if (m_out.closed())
            return;
        if (argument != "-") {
            answer(Input{std::string(trimmed(argument)), 0});
            continue;
        }
        if (!m_env.input)
            continue;
        std::string line;
        bool tooLong = false;
        std::size_t number = 0;
        while (!m_out.closed() && m_env.input->next(line, tooLong)) {
            ++number;
            if (tooLong) {
                report(Input{std::string(trimmed(line)), number},
                       Sentence("the line is longer than %1 characters").arg(MaxLineLength).str());
                continue;
            }
            std::string_view text = line;
            if (const std::size_t comment = text.find('#'); comment != std::string_view::npos)
                text = text.substr(0, comment);
            text = trimmed(text);
            if (!text.empty())
                answer(Input{std::string(text), number});
        }
    }
}

void Runner::report(const Input &input, std::string_view message, std::size_t position)
{
    m_status = ExitInvalidInput;
    std::string text;
    if (input.line > 0)
        text += "line " + std::to_string(input.line) + ": ";
    text += shown(input.text);
    text += ": ";
    text += message;
    if (position > 0)
        text += " (at character " + std::to_string(position) + ")";
    text += '\n';
    m_env.err->put(text);
    m_env.err->flush(); // in its place among the answers on a terminal
}

void Runner::report(const Input &input, const Error &error)
{
    report(input, error.message(), error.position);
}

std::optional<ParsedPrefix> Runner::readPrefix(const Input &input, bool bareIsHost)
{
    const Result<ParsedPrefix> parsed = parsePrefix(input.text, PrefixOptions{true, bareIsHost});
    if (!parsed) {
        report(input, parsed.error());
        return std::nullopt;
    }
    return *parsed;
}

std::string Runner::csvHeader() const
{
    switch (m_options.mode) {
    case Mode::Facts: {
        std::string header = "input";
        for (const char *key : prefixFactKeys()) {
            header += ',';
            header += key;
        }
        return header + ",length_source";
    }
    case Mode::ReverseDns:
        return "prefix,zone";
    case Mode::Classful:
        return std::string();
    case Mode::Split:
    case Mode::SplitCount:
    case Mode::Vlsm:
    case Mode::Range:
    case Mode::Summarize:
        break;
    }
    return PlanCsvHeader;
}

int Runner::run()
{
    m_document.begin();
    switch (m_options.mode) {
    case Mode::Facts:
        forEachInput([this](const Input &input) { facts(input); });
        break;
    case Mode::Classful:
        classfulPage();
        break;
    case Mode::Split:
    case Mode::SplitCount:
        forEachInput([this](const Input &input) { split(input); });
        break;
    case Mode::Vlsm:
        forEachInput([this](const Input &input) { vlsm(input); });
        break;
    case Mode::Range:
        forEachInput([this](const Input &input) { range(input); });
        break;
    case Mode::Summarize:
        summarizeAll();
        break;
    case Mode::ReverseDns:
        forEachInput([this](const Input &input) { reverseDns(input); });
        break;
    }
    m_document.end();
    m_out.flush();
    m_env.err->flush();
    return m_status;
}

// ---- Arguments ----

namespace {

const char
    *const Usage = "Usage: veradine-cli [OPTION]... PREFIX...\n"
                   "       veradine-cli --split LENGTH | --split-count N [--nth N | --which ADDRESS] PREFIX...\n"
                   "       veradine-cli --vlsm HOSTS[,HOSTS]... PREFIX...\n"
                   "       veradine-cli --range FIRST-LAST... | --summarize PREFIX... | --reverse-dns PREFIX...\n"
                   "       veradine-cli --classful NETWORK --bits N [--subnet S] [--host HOST]\n"
                   "       veradine-cli plan SUBCOMMAND FILE ...   (address plans: veradine-cli plan --help)\n"
                   "IPv4 and IPv6 subnet calculator. PREFIX is ADDRESS/LENGTH, IPv4/NETMASK, IPv4/WILDCARD, or a\n"
                   "bare address (an IPv4 one takes the length of its class); a netmask or wildcard mask given as\n"
                   "the next argument after an IPv4 address belongs to it (10.45.192.0 255.255.240.0 is a /20).\n"
                   "\"-\" reads inputs from standard input, one per line (blank lines and # comments are skipped).\n"
                   "\n"
                   "Modes (the default shows each prefix's facts):\n"
                   "  -S, --split LENGTH        list the subnets of length LENGTH\n"
                   "      --split-count N       list the fewest equal subnets that number at least N\n"
                   "      --nth N               with a split: only subnet N (from 1)\n"
                   "      --which ADDRESS       with a split: only the subnet that holds ADDRESS\n"
                   "      --vlsm LIST           place subnets for the hosts in LIST (HOSTS or NAME=HOSTS, by commas)\n"
                   "  -r, --range FIRST-LAST    the fewest prefixes that cover the range exactly\n"
                   "      --summarize           the fewest prefixes that cover all the inputs exactly\n"
                   "      --reverse-dns         the reverse-DNS zones of each prefix\n"
                   "      --classful NETWORK    the main window's classful figures for NETWORK, with\n"
                   "        --bits N            N subnet bits (default 0),\n"
                   "        --subnet S          the addresses of subnet S (at most 256),\n"
                   "        --host HOST         HOST split under the mask\n"
                   "\n"
                   "Hosts:\n"
                   "      --host-rule RULE      standard (default): both addresses of a /31 and the one of a /32\n"
                   "                            are hosts (RFC 3021; /127 and /128 likewise); classic: no /31 and\n"
                   "                            /32 for hosts, every subnet loses its first and last address\n"
                   "\n"
                   "Output:\n"
                   "  -j, --json                one JSON array (counts as decimal strings)\n"
                   "      --csv                 CSV with a header line\n"
                   "      --no-color            no colour (also when NO_COLOR is set, or not on a terminal)\n"
                   "  -h, --help                this help\n"
                   "  -V, --version             the version\n"
                   "\n"
                   "Exit status: 0 all answered, 1 an input was invalid (every valid one still answered),\n"
                   "2 usage error. See veradine-cli(1).\n";

enum LongOnly : int {
    OptCsv = 256,
    OptNoColor,
    OptClassful,
    OptBits,
    OptSubnet,
    OptHost,
    OptSplitCount,
    OptVlsm,
    OptSummarize,
    OptNth,
    OptWhich,
    OptReverseDns,
    OptHostRule,
};

const option LongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"json", no_argument, nullptr, 'j'},
    {"csv", no_argument, nullptr, OptCsv},
    {"no-color", no_argument, nullptr, OptNoColor},
    {"no-colour", no_argument, nullptr, OptNoColor},
    {"classful", required_argument, nullptr, OptClassful},
    {"bits", required_argument, nullptr, OptBits},
    {"subnet", required_argument, nullptr, OptSubnet},
    {"host", required_argument, nullptr, OptHost},
    {"split", required_argument, nullptr, 'S'},
    {"split-count", required_argument, nullptr, OptSplitCount},
    {"vlsm", required_argument, nullptr, OptVlsm},
    {"range", required_argument, nullptr, 'r'},
    {"summarize", no_argument, nullptr, OptSummarize},
    {"nth", required_argument, nullptr, OptNth},
    {"which", required_argument, nullptr, OptWhich},
    {"reverse-dns", no_argument, nullptr, OptReverseDns},
    {"host-rule", required_argument, nullptr, OptHostRule},
    {nullptr, 0, nullptr, 0},
};

// A usage error's message (then a pointer to --help), or none.
using UsageError = std::optional<std::string>;

UsageError setMode(Options &options, Mode mode, bool &modeSet, const char *name)
{
    if (modeSet && options.mode != mode)
        return std::string(name) + " cannot be combined with another mode";
    options.mode = mode;
    modeSet = true;
    return std::nullopt;
}

std::optional<std::int64_t> parseSmall(std::string_view text, std::int64_t most)
{
    const std::optional<Uint128> count = parseCount(text);
    if (!count || *count > static_cast<Uint128>(most))
        return std::nullopt;
    return static_cast<std::int64_t>(*count);
}

UsageError parseRequests(std::string_view list, std::vector<HostRequest> &requests)
{
    std::size_t items = 1;
    for (const char ch : list)
        items += ch == ',' ? 1 : 0;
    if (items > 4096)
        return std::string("--vlsm: at most 4096 subnets");
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        HostRequest request;
        std::string_view hosts = trimmed(item);
        if (const std::size_t equals = hosts.rfind('='); equals != std::string_view::npos) {
            request.name = std::string(trimmed(hosts.substr(0, equals)));
            hosts = trimmed(hosts.substr(equals + 1));
        }
        const std::optional<Uint128> count = parseCount(hosts);
        if (!count)
            return "--vlsm: \"" + shown(item) + "\" is not a number of hosts (HOSTS or NAME=HOSTS)";
        request.hosts = *count;
        requests.push_back(std::move(request));
        if (comma == std::string_view::npos)
            return std::nullopt;
        list.remove_prefix(comma + 1);
    }
}

// Whether the word is an IPv4 address alone, without a length.
bool isBareIpv4(std::string_view word)
{
    word = trimmed(word);
    return !word.empty() && parseIpv4(word).ok();
}

// Whether the word is a netmask or a wildcard mask in dotted decimal.
bool isMask(std::string_view word)
{
    const Result<Ipv4Address> mask = parseIpv4(trimmed(word));
    return mask && (lengthOfNetmask(*mask) || lengthOfWildcard(*mask));
}

// The positional arguments as inputs: an IPv4 address without a length and a mask right after it
// (as ipcalc-ng and sipcalc read "10.45.192.0 255.255.240.0") make one input.
void addInputs(Options &options, const std::vector<const char *> &words)
{
    const bool prefixes = options.mode != Mode::Range;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        if (prefixes && i + 1 < words.size() && isBareIpv4(word) && isMask(words[i + 1])) {
            word = std::string(trimmed(word)) + ' ' + std::string(trimmed(words[i + 1]));
            ++i;
        }
        options.inputs.push_back(std::move(word));
    }
}

// Reads the arguments into options; a usage error, or "stop" with a status (--help, --version).
struct Parsed
{
    UsageError error;
    std::optional<int> stop;
};

Parsed parseArguments(const std::vector<std::string> &args, Environment &env, Options &options)
{
    std::vector<std::string> copies(args.begin(), args.end());
    if (copies.empty())
        copies.emplace_back("veradine-cli");
    std::vector<char *> argv;
    for (std::string &copy : copies)
        argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    bool modeSet = false;
    bool noColor = false;
    bool classfulOnly = false; // --bits, --subnet or --host seen
    bool pickSeen = false; // --nth or --which seen
    std::vector<const char *> ranges; // --range's values
    optind = 0; // GNU getopt: start afresh (a test or the fuzzer calls run() again)
    opterr = 0;
    for (;;) {
        const int code = getopt_long(argc, argv.data(), ":hVjS:r:", LongOptions, nullptr);
        if (code == -1)
            break;
        const std::string_view value = optarg ? std::string_view(optarg) : std::string_view();
        UsageError error;
        switch (code) {
        case 'h':
            env.out->put(Usage);
            return {std::nullopt, ExitOk};
        case 'V':
            env.out->put("veradine-cli " VERADINE_VERSION "\n");
            return {std::nullopt, ExitOk};
        case 'j':
            if (options.format == Format::Csv)
                return {std::string("--json and --csv exclude each other"), {}};
            options.format = Format::Json;
            break;
        case OptCsv:
            if (options.format == Format::Json)
                return {std::string("--json and --csv exclude each other"), {}};
            options.format = Format::Csv;
            break;
        case OptNoColor:
            noColor = true;
            break;
        case OptHostRule:
            if (const std::optional<HostRule> rule = hostRuleFromKey(trimmed(value)))
                options.rule = *rule;
            else
                error = "--host-rule: \"" + shown(value) + "\" is not a host rule (standard or classic)";
            break;
        case OptClassful:
            error = setMode(options, Mode::Classful, modeSet, "--classful");
            options.classfulNetwork = std::string(value);
            break;
        case OptBits:
            options.bits = parseSmall(trimmed(value), 1000);
            if (!options.bits)
                error = "--bits: \"" + shown(value) + "\" is not a number of bits";
            classfulOnly = true;
            break;
        case OptSubnet:
            options.subnet = parseSmall(trimmed(value), std::numeric_limits<int>::max());
            if (!options.subnet)
                error = "--subnet: \"" + shown(value) + "\" is not a subnet number";
            classfulOnly = true;
            break;
        case OptHost:
            options.host = std::string(value);
            classfulOnly = true;
            break;
        case 'S': {
            error = setMode(options, Mode::Split, modeSet, "--split");
            const std::optional<std::int64_t> length = parseSmall(trimmed(value), 128);
            if (!length)
                error = "--split: \"" + shown(value) + "\" is not a prefix length (0 to 128)";
            options.splitLength = static_cast<int>(length.value_or(0));
            break;
        }
        case OptSplitCount: {
            error = setMode(options, Mode::SplitCount, modeSet, "--split-count");
            const std::optional<Uint128> count = parseCount(trimmed(value));
            if (!count || *count == 0)
                error = "--split-count: \"" + shown(value) + "\" is not a number of subnets (1 or more)";
            options.splitCount = count.value_or(0);
            break;
        }
        case OptVlsm:
            error = setMode(options, Mode::Vlsm, modeSet, "--vlsm");
            if (!error) {
                options.requests.clear();
                error = parseRequests(value, options.requests);
            }
            break;
        case 'r':
            error = setMode(options, Mode::Range, modeSet, "--range");
            ranges.push_back(optarg ? optarg : "");
            break;
        case OptSummarize:
            error = setMode(options, Mode::Summarize, modeSet, "--summarize");
            break;
        case OptReverseDns:
            error = setMode(options, Mode::ReverseDns, modeSet, "--reverse-dns");
            break;
        case OptNth:
            options.nth = parseCount(trimmed(value));
            if (!options.nth)
                error = "--nth: \"" + shown(value) + "\" is not a subnet number";
            pickSeen = true;
            break;
        case OptWhich:
            options.which = std::string(value);
            pickSeen = true;
            break;
        case ':':
        case '?':
        default: {
            const int at = optind - 1;
            const std::string given = at > 0 && at < argc ? argv[static_cast<std::size_t>(at)] : "";
            error = (code == ':' ? shown(given) + " needs a value" : "unknown option " + shown(given));
            break;
        }
        }
        if (error)
            return {error, {}};
    }
    std::vector<const char *> words(ranges.begin(), ranges.end());
    for (int i = optind; i < argc; ++i)
        words.push_back(argv[static_cast<std::size_t>(i)]);
    addInputs(options, words);

    if (options.nth && options.which)
        return {std::string("--nth and --which exclude each other"), {}};
    if (pickSeen && options.mode != Mode::Split && options.mode != Mode::SplitCount)
        return {std::string("--nth and --which go with --split or --split-count"), {}};
    if (classfulOnly && options.mode != Mode::Classful)
        return {std::string("--bits, --subnet and --host go with --classful"), {}};
    if (options.mode == Mode::Classful && !options.inputs.empty())
        return {std::string("--classful takes no further inputs"), {}};
    if (options.mode != Mode::Classful && options.inputs.empty())
        return {std::string("no input given"), {}};
    options.color = options.format == Format::Text && env.terminal && !env.noColorVariable && !noColor;
    return {};
}

} // namespace

int run(const std::vector<std::string> &args, Environment &env)
{
    if (args.size() >= 2 && args[1] == "plan")
        return runPlan(args, env);
    Options options;
    const Parsed parsed = parseArguments(args, env, options);
    if (parsed.stop) {
        env.out->flush();
        return *parsed.stop;
    }
    if (parsed.error) {
        env.err->put("veradine-cli: " + *parsed.error + "\nTry 'veradine-cli --help' for more information.\n");
        env.err->flush();
        return ExitUsage;
    }
    Runner runner(env, std::move(options));
    return runner.run();
}

} // namespace veradine::cli
