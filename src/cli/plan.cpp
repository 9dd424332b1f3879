// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// veradine-cli plan SUBCOMMAND FILE ...: address plans kept as .veradine files, for scripts. Each
// subcommand reads the file, asks the plan library for the change (plan_operations.h), applies it
// and writes the file again, whole and atomically; a request the library refuses leaves the file
// as it was. Reads (show, check, share, ...) write text for people, or --json / --csv.
//
// Exit statuses as the rest of the command line: 0 done, 1 the request was refused (the reason on
// standard error, the file untouched), 2 usage (nothing read or written).

#include "command.h"

#include "core_text.h"
#include "plan.h"
#include "plan_file.h"
#include "plan_import.h"
#include "plan_operations.h"
#ifdef VERADINE_CLI_EXCHANGE
#include "plan_exchange.h"
#endif
#ifdef VERADINE_CLI_SHARE
#include "plan_share.h"
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veradine::cli {

namespace {

// ---- The file system ----

class SystemFiles final : public PlanFiles
{
public:
    Result<std::string> read(const std::string &path) override
    {
        if (path != "-")
            return readWholeFile(path);
        std::string content;
        std::array<char, 65536> buffer{};
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Error(ErrorCode::FileNotRead, 0, {"standard input", std::strerror(errno)});
            if (n == 0)
                return content;
            content.append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    std::optional<Error> write(const std::string &path, std::string_view content) override
    {
        return writeFileAtomically(path, content);
    }
    bool exists(const std::string &path) override
    {
        struct stat status = {};
        return ::lstat(path.c_str(), &status) == 0;
    }
};

// ---- Subcommands and options ----

enum class Sub : std::uint8_t {
    Create,
    Show,
    Split,
    Join,
    Allocate,
    Reserve,
    Set,
    Remove,
    Vlsm,
    Import,
    Check,
    Export,
    Share,
    OpenShare
};

enum Opt : unsigned {
    OJson = 1u << 0,
    OCsv = 1u << 1,
    OName = 1u << 2,
    ODescription = 1u << 3,
    OVlan = 1u << 4,
    OStatus = 1u << 5,
    OColour = 1u << 6,
    OTags = 1u << 7,
    OHostRule = 1u << 8,
    OForce = 1u << 9,
    OLength = 1u << 10,
    OInto = 1u << 11,
    OInTwo = 1u << 12,
    OAnyBit = 1u << 13,
    OReason = 1u << 14,
    OFormat = 1u << 15,
    OAs = 1u << 16,
    ONew = 1u << 17,
    OOutput = 1u << 18,
    OLink = 1u << 19,
    ODepth = 1u << 20,
    ONoFree = 1u << 21,
};

constexpr unsigned BlockFieldOptions = OName | ODescription | OVlan | OStatus | OColour | OTags;

struct SubInfo
{
    const char *name;
    Sub sub;
    std::size_t least; // positional arguments, FILE included
    std::size_t most;
    unsigned options; // besides --json (every subcommand) and --no-color
    const char *usage; // after "veradine-cli plan "
};

constexpr std::size_t Many = static_cast<std::size_t>(-1);

const SubInfo Subcommands[] = {
    {"create", Sub::Create, 1, Many, OName | ODescription | OHostRule | OForce,
     "create FILE [PREFIX]... [--name NAME] [--description TEXT] [--host-rule RULE] [--force]"},
    {"show", Sub::Show, 1, 2, OCsv | ODepth | ONoFree, "show FILE [BLOCK] [--depth N] [--no-free] [--json | --csv]"},
    {"split", Sub::Split, 2, 2, OLength | OInto | OInTwo | OAnyBit,
     "split FILE BLOCK [--in-two | --into 2^K | --length N] [--any-bit]"},
    {"join", Sub::Join, 2, 2, OForce, "join FILE BLOCK [--force]"},
    {"allocate", Sub::Allocate, 3, 3, BlockFieldOptions, "allocate FILE BLOCK LENGTH [FIELD OPTION]..."},
    {"reserve", Sub::Reserve, 2, 2, OReason, "reserve FILE FIRST-LAST|PREFIX [--reason TEXT]"},
    {"set", Sub::Set, 1, 2, BlockFieldOptions | OHostRule,
     "set FILE BLOCK FIELD OPTION...  |  set FILE [--name NAME] [--description TEXT] [--host-rule RULE]"},
    {"remove", Sub::Remove, 2, 2, OForce, "remove FILE BLOCK [--force]"},
    {"vlsm", Sub::Vlsm, 3, Many, 0, "vlsm FILE SPACE [NAME=]HOSTS[,[NAME=]HOSTS]..."},
    {"import", Sub::Import, 2, 2, OFormat | OAs | ONew | OForce,
     "import FILE TABLE [--format FORMAT] [--as active|reserved] [--new [--force]]"},
    {"check", Sub::Check, 2, 2, OFormat, "check FILE TABLE [--format FORMAT]"},
    {"export", Sub::Export, 1, 1, OFormat | OOutput, "export FILE --format FORMAT [--output PATH]"},
    {"share", Sub::Share, 1, 1, OLink, "share FILE [--link ADDRESS]"},
    {"open-share", Sub::OpenShare, 2, 2, OForce, "open-share FILE CODE|LINK|- [--force]"},
};

const char *const PlanUsageTail =
    "Address plans kept as .veradine files. BLOCK and SPACE are prefixes (10.20.0.0/24); TABLE and\n"
    "CODE may be \"-\" for standard input. Every subcommand reads FILE and, when it changes the plan,\n"
    "writes it again whole (nothing is written when the request is refused).\n"
    "\n"
    "Field options (allocate, set):  --name NAME  --description TEXT  --vlan 1-4094|none\n"
    "  --status container|active|reserved|deprecated  --colour NAME|#rrggbb  --tags TAG[,TAG]...\n"
    "Host rules (create, set):       --host-rule standard|classic|aws|azure|gcp|oci\n"
    "Table formats (import, check):  --format auto|netbox|phpipam|list|csv\n"
    "Export formats:                 --format netbox|phpipam|csv|json|markdown|html\n"
    "  -j, --json   JSON output (show, check, share and every change)\n"
    "\n"
    "Exit status: 0 done, 1 the request was refused (the file untouched), 2 usage error.\n"
    "See veradine-cli(1), PLAN COMMANDS.\n";

enum PlanLong : int {
    PCsv = 256,
    PNoColor,
    PName,
    PDescription,
    PVlan,
    PStatus,
    PColour,
    PTags,
    PHostRule,
    PForce,
    PLength,
    PInto,
    PInTwo,
    PAnyBit,
    PReason,
    PFormat,
    PAs,
    PNew,
    POutput,
    PLink,
    PDepth,
    PNoFree,
};

const option PlanOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"json", no_argument, nullptr, 'j'},
    {"csv", no_argument, nullptr, PCsv},
    {"no-color", no_argument, nullptr, PNoColor},
    {"no-colour", no_argument, nullptr, PNoColor},
    {"name", required_argument, nullptr, PName},
    {"description", required_argument, nullptr, PDescription},
    {"vlan", required_argument, nullptr, PVlan},
    {"status", required_argument, nullptr, PStatus},
    {"colour", required_argument, nullptr, PColour},
    {"color", required_argument, nullptr, PColour},
    {"tags", required_argument, nullptr, PTags},
    {"host-rule", required_argument, nullptr, PHostRule},
    {"force", no_argument, nullptr, PForce},
    {"drop-notes", no_argument, nullptr, PForce},
    {"length", required_argument, nullptr, PLength},
    {"into", required_argument, nullptr, PInto},
    {"in-two", no_argument, nullptr, PInTwo},
    {"any-bit", no_argument, nullptr, PAnyBit},
    {"reason", required_argument, nullptr, PReason},
    {"format", required_argument, nullptr, PFormat},
    {"as", required_argument, nullptr, PAs},
    {"new", no_argument, nullptr, PNew},
    {"output", required_argument, nullptr, POutput},
    {"link", required_argument, nullptr, PLink},
    {"depth", required_argument, nullptr, PDepth},
    {"no-free", no_argument, nullptr, PNoFree},
    {nullptr, 0, nullptr, 0},
};

struct Request
{
    const SubInfo *sub = nullptr;
    Format format = Format::Text;
    unsigned seen = 0;
    std::optional<std::string> name, description, colour, tags, reason, tableFormat, output, link;
    std::optional<std::uint16_t> vlan;
    std::optional<BlockStatus> status;
    std::optional<PlanRule> hostRule;
    std::optional<int> length, intoExponent, depth;
    BlockStatus as = BlockStatus::Active;
    bool force = false, inTwo = false, anyBit = false, isNew = false, noFree = false;
    std::vector<std::string> words; // FILE and the arguments after it
};

using UsageError = std::optional<std::string>;

// A number from 0 to most, written in decimal ("24"; "/24" too where slash is allowed).
std::optional<int> parseNumber(std::string_view text, int most, bool slash = false)
{
    text = trimmed(text);
    if (slash && !text.empty() && text.front() == '/')
        text.remove_prefix(1);
    const std::optional<Uint128> value = parseCount(text);
    if (!value || *value > static_cast<Uint128>(most))
        return std::nullopt;
    return static_cast<int>(*value);
}

UsageError readOption(int code, std::string_view value, Request &request)
{
    const std::string quoted = '"' + shown(value) + '"';
    switch (code) {
    case 'j':
        if (request.format == Format::Csv)
            return std::string("--json and --csv exclude each other");
        request.format = Format::Json;
        request.seen |= OJson;
        return std::nullopt;
    case PCsv:
        if (request.format == Format::Json)
            return std::string("--json and --csv exclude each other");
        request.format = Format::Csv;
        request.seen |= OCsv;
        return std::nullopt;
    case PNoColor:
        return std::nullopt; // plan output has no colour
    case PName:
        request.name = std::string(value);
        request.seen |= OName;
        return std::nullopt;
    case PDescription:
        request.description = std::string(value);
        request.seen |= ODescription;
        return std::nullopt;
    case PVlan: {
        request.seen |= OVlan;
        const std::string_view word = trimmed(value);
        if (word.empty() || word == "none") {
            request.vlan = NoVlan;
            return std::nullopt;
        }
        const std::optional<int> vlan = parseNumber(word, 65535);
        if (!vlan)
            return "--vlan: " + quoted + " is not a VLAN id (1 to 4094, or none)";
        request.vlan = static_cast<std::uint16_t>(*vlan);
        return std::nullopt;
    }
    case PStatus:
        request.seen |= OStatus;
        request.status = statusFromKey(trimmed(value));
        if (!request.status)
            return "--status: " + Error(ErrorCode::BadStatus, 0, {quoted}).message();
        return std::nullopt;
    case PColour:
        request.colour = std::string(trimmed(value));
        request.seen |= OColour;
        return std::nullopt;
    case PTags:
        request.tags = std::string(value);
        request.seen |= OTags;
        return std::nullopt;
    case PHostRule:
        request.seen |= OHostRule;
        request.hostRule = planRuleFromKey(trimmed(value));
        if (!request.hostRule)
            return "--host-rule: " + Error(ErrorCode::BadHostRule, 0, {quoted}).message();
        return std::nullopt;
    case PForce:
        request.force = true;
        request.seen |= OForce;
        return std::nullopt;
    case PLength:
        request.seen |= OLength;
        request.length = parseNumber(value, 128, true);
        if (!request.length)
            return "--length: " + quoted + " is not a prefix length (0 to 128)";
        return std::nullopt;
    case PInto: {
        request.seen |= OInto;
        const std::optional<Uint128> count = parseCount(trimmed(value));
        if (!count || *count < 2 || (*count & (*count - 1)) != 0)
            return "--into: " + quoted + " is not a number of subnets that is a power of 2 (2, 4, 8, ...)";
        int exponent = 0;
        while ((Uint128{1} << exponent) != *count)
            ++exponent;
        request.intoExponent = exponent;
        return std::nullopt;
    }
    case PInTwo:
        request.inTwo = true;
        request.seen |= OInTwo;
        return std::nullopt;
    case PAnyBit:
        request.anyBit = true;
        request.seen |= OAnyBit;
        return std::nullopt;
    case PReason:
        request.reason = std::string(value);
        request.seen |= OReason;
        return std::nullopt;
    case PFormat:
        request.tableFormat = std::string(trimmed(value));
        request.seen |= OFormat;
        return std::nullopt;
    case PAs:
        request.seen |= OAs;
        if (trimmed(value) == "active")
            request.as = BlockStatus::Active;
        else if (trimmed(value) == "reserved")
            request.as = BlockStatus::Reserved;
        else
            return "--as: " + quoted + " is not active or reserved";
        return std::nullopt;
    case PNew:
        request.isNew = true;
        request.seen |= ONew;
        return std::nullopt;
    case POutput:
        request.output = std::string(value);
        request.seen |= OOutput;
        return std::nullopt;
    case PLink:
        request.link = std::string(trimmed(value));
        request.seen |= OLink;
        return std::nullopt;
    case PDepth:
        request.seen |= ODepth;
        request.depth = parseNumber(value, 128);
        if (!request.depth)
            return "--depth: " + quoted + " is not a depth (0 to 128)";
        return std::nullopt;
    case PNoFree:
        request.noFree = true;
        request.seen |= ONoFree;
        return std::nullopt;
    default:
        return std::string("unknown option");
    }
}

// The option's name as given on the command line, for messages.
const char *optionName(unsigned bit)
{
    static const std::pair<unsigned, const char *> Names[] = {
        {OCsv, "--csv"},
        {OName, "--name"},
        {ODescription, "--description"},
        {OVlan, "--vlan"},
        {OStatus, "--status"},
        {OColour, "--colour"},
        {OTags, "--tags"},
        {OHostRule, "--host-rule"},
        {OForce, "--force"},
        {OLength, "--length"},
        {OInto, "--into"},
        {OInTwo, "--in-two"},
        {OAnyBit, "--any-bit"},
        {OReason, "--reason"},
        {OFormat, "--format"},
        {OAs, "--as"},
        {ONew, "--new"},
        {OOutput, "--output"},
        {OLink, "--link"},
        {ODepth, "--depth"},
        {ONoFree, "--no-free"},
    };
    for (const auto &[option, name] : Names) {
        if (option == bit)
            return name;
    }
    return "?";
}

struct Parsed
{
    UsageError error;
    bool help = false;
};

Parsed parsePlanArguments(const std::vector<std::string> &args, Request &request)
{
    if (args.size() < 3)
        return {std::string("plan needs a subcommand"), false};
    const std::string &word = args[2];
    if (word == "--help" || word == "-h" || word == "help")
        return {std::nullopt, true};
    for (const SubInfo &sub : Subcommands) {
        if (word == sub.name)
            request.sub = &sub;
    }
    if (!request.sub)
        return {"\"" + shown(word) + "\" is not a plan subcommand", false};

    // getopt over the program's name and what follows the subcommand.
    std::vector<std::string> copies;
    copies.push_back(args[0]);
    copies.insert(copies.end(), args.begin() + 3, args.end());
    std::vector<char *> argv;
    for (std::string &copy : copies)
        argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());
    optind = 0;
    opterr = 0;
    for (;;) {
        const int code = getopt_long(argc, argv.data(), ":hj", PlanOptions, nullptr);
        if (code == -1)
            break;
        if (code == 'h')
            return {std::nullopt, true};
        if (code == ':' || code == '?') {
            const int at = optind - 1;
            const std::string given = at > 0 && at < argc ? argv[static_cast<std::size_t>(at)] : "";
            return {code == ':' ? shown(given) + " needs a value" : "unknown option " + shown(given), false};
        }
        if (UsageError error = readOption(code, optarg ? std::string_view(optarg) : std::string_view(), request))
            return {error, false};
    }
    for (int i = optind; i < argc; ++i)
        request.words.emplace_back(argv[static_cast<std::size_t>(i)]);

    const SubInfo &sub = *request.sub;
    const std::string prefix = std::string("plan ") + sub.name + ": ";
    const unsigned unknown = request.seen & ~(sub.options | OJson);
    if (unknown != 0) {
        const unsigned bit = unknown & (~unknown + 1);
        return {prefix + optionName(bit) + " does not go with this subcommand", false};
    }
    if (request.words.size() < sub.least)
        return {prefix + (request.words.empty() ? "no plan file given" : "an argument is missing"), false};
    if (request.words.size() > sub.most)
        return {prefix + "too many arguments (\"" + shown(request.words[sub.most]) + "\")", false};
    // A plan from standard input can be read ("git show HEAD:campus.veradine | veradine-cli plan show -"),
    // not changed.
    const bool reads = sub.sub == Sub::Show || sub.sub == Sub::Check || sub.sub == Sub::Export || sub.sub == Sub::Share;
    if (request.words.front() == "-" && !reads)
        return {prefix + "the plan to change is a file, not standard input (\"-\")", false};
    if (sub.sub == Sub::Check && request.words.front() == "-" && request.words[1] == "-")
        return {prefix + "the plan and the table cannot both be standard input", false};
    if (std::popcount(request.seen & (OLength | OInto | OInTwo)) > 1)
        return {prefix + "--in-two, --into and --length exclude each other", false};
    if (sub.sub == Sub::Set) {
        const bool block = request.words.size() == 2;
        if (block && (request.seen & OHostRule))
            return {prefix + "--host-rule is the plan's: give no BLOCK", false};
        const unsigned blockOnly = OVlan | OStatus | OColour | OTags;
        if (!block && (request.seen & blockOnly))
            return {prefix + optionName(request.seen & blockOnly & (~(request.seen & blockOnly) + 1))
                        + " is a block's field: give the BLOCK",
                    false};
        if ((request.seen & (BlockFieldOptions | OHostRule)) == 0)
            return {prefix + "nothing to set", false};
    }
    if (sub.sub == Sub::Export && (request.seen & OJson))
        return {prefix + "--json does not go with this subcommand (--format json exports JSON)", false};
    if (sub.sub == Sub::Export && !request.tableFormat)
        return {prefix + "--format is missing (netbox, phpipam, csv, json, markdown or html)", false};
#ifdef VERADINE_CLI_EXCHANGE
    if (sub.sub == Sub::Export && !exportFormatFromKey(*request.tableFormat))
        return {"--format: \"" + shown(*request.tableFormat)
                    + "\" is not an export format (netbox, phpipam, csv, json, markdown or html)",
                false};
    if ((sub.sub == Sub::Import || sub.sub == Sub::Check) && request.tableFormat
        && !tableFormatFromKey(*request.tableFormat))
        return {"--format: \"" + shown(*request.tableFormat)
                    + "\" is not a table format (auto, netbox, phpipam, list or csv)",
                false};
#endif
    if ((request.seen & OForce) && sub.sub == Sub::Import && !request.isNew)
        return {prefix + "--force goes with --new", false};
    if ((request.seen & OAs) && request.isNew)
        return {prefix + "--as goes with an import into an existing plan, not with --new", false};
    return {};
}

// ---- Writing ----

void putLine(OutputBuffer &out, std::string_view text)
{
    out.put(text);
    out.put('\n');
}

// The width of a text in characters (UTF-8), counted byte by byte only when it is not ASCII.
std::size_t widthOf(std::string_view text)
{
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80)
            return characterCount(text);
    }
    return text.size();
}

// The text, then blanks up to the width in characters (nothing when it is as wide or wider).
void putPadded(OutputBuffer &out, std::string_view text, std::size_t width)
{
    out.put(text);
    const std::size_t used = widthOf(text);
    if (used >= width)
        return;
    char *at = out.room(width - used);
    std::memset(at, ' ', width - used);
    out.commit(at + (width - used));
}

// One line of an aligned table: the cells, each but the last padded with blanks to its column's
// width in characters and followed by two blanks, the first indented; written in one piece.
constexpr std::size_t TreeColumns = 8; // prefix, name, status, VLAN, hosts, colour, tags, description

void putTableRow(OutputBuffer &out, std::size_t indent, const std::array<std::string_view, TreeColumns> &cells,
                 const std::array<std::size_t, TreeColumns - 1> &widths)
{
    constexpr std::size_t Count = TreeColumns;
    std::size_t most = indent + 1;
    for (std::size_t i = 0; i < Count; ++i)
        most += cells[i].size() + 2 + (i + 1 < Count ? widths[i] : 0);
    char *at = out.room(most);
    std::memset(at, ' ', indent);
    at += indent;
    for (std::size_t i = 0; i < Count; ++i) {
        std::memcpy(at, cells[i].data(), cells[i].size());
        at += cells[i].size();
        if (i + 1 == Count)
            break;
        const std::size_t used = (i == 0 ? indent : 0) + widthOf(cells[i]);
        const std::size_t blanks = (widths[i] > used ? widths[i] - used : 0) + 2;
        std::memset(at, ' ', blanks);
        at += blanks;
    }
    *at++ = '\n';
    out.commit(at);
}

std::string joined(const std::vector<std::string> &items, std::string_view separator)
{
    std::string result;
    for (const std::string &item : items) {
        if (!result.empty())
            result += separator;
        result += item;
    }
    return result;
}

// The usable hosts of every prefix of one family and length under the rule, as text, worked out
// once for each length.
class HostsTexts
{
public:
    explicit HostsTexts(PlanRule rule)
        : m_rule(rule)
    {
    }
    const std::string &digits(const Prefix &prefix) { return entry(prefix).digits; }
    const std::string &grouped(const Prefix &prefix) { return entry(prefix).grouped; }

private:
    struct Entry
    {
        bool made = false;
        std::string digits, grouped;
    };
    Entry &entry(const Prefix &prefix)
    {
        const auto length = static_cast<std::size_t>(prefix.length());
        Entry &entry = prefix.isV4() ? m_v4[length] : m_v6[length];
        if (!entry.made) {
            entry.made = true;
            entry.digits = decimalText(hostFacts(prefix, m_rule).count);
            entry.grouped = groupedText(entry.digits);
        }
        return entry;
    }
    PlanRule m_rule;
    std::array<Entry, 33> m_v4{};
    std::array<Entry, 129> m_v6{};
};

// A block's fields as JSON members, named as the file names them.
void blockMembers(JsonObject &object, const BlockFields &fields)
{
    if (!fields.name.empty())
        object.string("name", fields.name);
    if (!fields.description.empty())
        object.string("description", fields.description);
    object.string("status", statusKey(fields.status));
    if (fields.vlan != NoVlan)
        object.number("vlan", fields.vlan);
    if (!fields.colour.empty())
        object.string("color", fields.colour);
    if (!fields.tags.empty())
        object.strings("tags", fields.tags);
    if (fields.splitLength != 0)
        object.number("split", fields.splitLength);
}

// The whole plan as a change that adds it (for reporting a new plan).
Change everyBlockAdded(const Plan &plan)
{
    Change change;
    change.added.reserve(plan.size());
    for (const auto &[prefix, fields] : plan.blocks())
        change.added.push_back({prefix, fields});
    return change;
}

// ---- The tree as rows ----

struct TreeRow
{
    Prefix prefix;
    const BlockFields *fields = nullptr; // none: free space
    std::optional<Prefix> parent;
    int depth = 0;
};

// Calls visit(const TreeRow &) for the blocks of the plan (or of the subtree of top) in address
// order, each free prefix among them in its place (inside the blocks that have children, are split
// or are containers), down to maxDepth; stops when visit returns false. The free space is what
// Plan::freeSpace() gives, worked out on the way from the gaps between the children, so that a
// plan is walked in one pass in address order.
template <class Visit>
void walkTree(const Plan &plan, const std::optional<Prefix> &top, int maxDepth, bool free, Visit visit)
{
    struct Level
    {
        Prefix block;
        bool free = false; // its free space is shown
        bool full = false; // the children seen so far reach its end
        Uint128 next = 0; // the first address after the children seen so far
    };
    std::vector<Level> levels;
    TreeRow row;
    // The free prefixes of the innermost level from its next address to last.
    const auto gap = [&](Uint128 last) {
        Level &level = levels.back();
        if (!level.free || level.full || last < level.next)
            return true;
        const Family family = level.block.family();
        const Result<std::vector<Prefix>> pieces = rangeToPrefixes(Address::fromBits(family, level.next),
                                                                   Address::fromBits(family, last));
        row.fields = nullptr;
        row.parent = level.block;
        row.depth = static_cast<int>(levels.size());
        if (row.depth > maxDepth || !pieces)
            return true;
        for (const Prefix &piece : *pieces) {
            row.prefix = piece;
            if (!visit(row))
                return false;
        }
        return true;
    };

    const Plan::Blocks &blocks = plan.blocks();
    auto it = top ? blocks.find(*top) : blocks.begin();
    const std::optional<Prefix> topParent = top ? plan.parentOf(*top) : std::nullopt;
    for (; it != blocks.end(); ++it) {
        const auto &[prefix, fields] = *it;
        if (top && !veradine::contains(*top, prefix))
            break;
        while (!levels.empty() && !veradine::contains(levels.back().block, prefix)) {
            if (!gap(lastOf(levels.back().block).value()))
                return;
            levels.pop_back();
        }
        if (!levels.empty()) {
            if (prefix.address().value() > 0 && !gap(prefix.address().value() - 1))
                return;
            Level &parent = levels.back();
            const Uint128 last = lastOf(prefix).value();
            parent.full = parent.full || last == lastOf(parent.block).value();
            parent.next = parent.full ? parent.next : last + 1;
        }
        row.prefix = prefix;
        row.fields = &fields;
        row.parent = levels.empty() ? topParent : std::optional<Prefix>(levels.back().block);
        row.depth = static_cast<int>(levels.size());
        if (row.depth <= maxDepth && !visit(row))
            return;
        const auto following = std::next(it);
        const bool hasChildren = following != blocks.end() && veradine::contains(prefix, following->first);
        Level level{prefix, false, false, prefix.address().value()};
        level.free = free && row.depth < maxDepth
            && (fields.splitLength != 0 || fields.status == BlockStatus::Container || hasChildren);
        levels.push_back(level);
    }
    while (!levels.empty()) {
        if (!gap(lastOf(levels.back().block).value()))
            return;
        levels.pop_back();
    }
}

// ---- The command ----

class PlanCommand
{
public:
    PlanCommand(Environment &env, Request request, PlanFiles &files)
        : m_env(env)
        , m_out(*env.out)
        , m_request(std::move(request))
        , m_files(files)
        , m_path(m_request.words.front())
    {
    }
    int run();

private:
    // Reporting: each sets the status to 1.
    void fail(const std::string &text);
    void failArgument(std::string_view argument, const Error &error);
    void failFile(const std::string &path, const Error &error);
    void failRequest(const Error &error);

    std::optional<Plan> load();
    std::optional<Prefix> block(const std::string &argument);
    bool save(const Plan &plan);
    // Applies the change, writes the file and reports what changed; false (reported) on failure.
    bool commit(Plan &plan, const Result<Change> &change);
    // extra writes members of the subcommand's own into the JSON object.
    void reportChange(const Change &change, const std::optional<Prefix> &only = std::nullopt,
                      const std::function<void(JsonObject &)> &extra = {});
    std::optional<BlockFields> fieldsWithOptions(BlockFields fields);

    void create();
    void show(const Plan &plan);
    void split(Plan &plan);
    void allocate(Plan &plan);
    void reserve(Plan &plan);
    void set(Plan &plan);
    void vlsm(Plan &plan);
    void importTable();
    void check(const Plan &plan);
    void exportPlan(const Plan &plan);
    void share(const Plan &plan);
    void openShare();
    bool mayCreate(); // FILE does not exist yet, or --force

    Environment &m_env;
    OutputBuffer &m_out;
    Request m_request;
    PlanFiles &m_files;
    std::string m_path;
    int m_status = ExitOk;
};

void PlanCommand::fail(const std::string &text)
{
    m_status = ExitInvalidInput;
    m_env.err->put(text);
    m_env.err->put('\n');
    m_env.err->flush();
}

void PlanCommand::failArgument(std::string_view argument, const Error &error)
{
    std::string text = shown(argument) + ": " + error.message();
    if (error.position > 0)
        text += " (at character " + std::to_string(error.position) + ")";
    fail(text);
}

void PlanCommand::failFile(const std::string &path, const Error &error)
{
    if (error.code == ErrorCode::FileNotRead || error.code == ErrorCode::FileNotWritten) {
        fail(error.message());
        return;
    }
    std::string where = path == "-" ? std::string("standard input") : shown(path);
    if (error.item > 0) {
        where += ':' + std::to_string(error.item);
        if (error.position > 0)
            where += ':' + std::to_string(error.position);
    }
    fail(where + ": " + error.message());
}

void PlanCommand::failRequest(const Error &error)
{
    std::string text = shown(m_path) + ": " + error.message();
    if (error.code == ErrorCode::DropsFields)
        text += " (--force drops them)";
    else if (error.code == ErrorCode::NotOnNibble)
        text += " (--any-bit)";
    fail(text);
}

std::optional<Plan> PlanCommand::load()
{
    const Result<std::string> text = m_files.read(m_path);
    if (!text) {
        failFile(m_path, text.error());
        return std::nullopt;
    }
    Result<Plan> plan = readPlanText(*text);
    if (!plan) {
        failFile(m_path, plan.error());
        return std::nullopt;
    }
    return std::move(plan.value());
}

std::optional<Prefix> PlanCommand::block(const std::string &argument)
{
    const Result<ParsedPrefix> parsed = parsePrefix(trimmed(argument));
    if (!parsed) {
        failArgument(argument, parsed.error());
        return std::nullopt;
    }
    const Prefix prefix = parsed->prefix;
    if (parsed->source == LengthSource::Classful) {
        fail(shown(argument) + ": " + Error(ErrorCode::LengthMissing, 0).message());
        return std::nullopt;
    }
    if (!(blockOf(prefix) == prefix)) {
        failArgument(argument, Error(ErrorCode::HostBitsSet, 0, {toString(prefix), toString(blockOf(prefix))}));
        return std::nullopt;
    }
    return prefix;
}

bool PlanCommand::save(const Plan &plan)
{
    if (std::optional<Error> error = m_files.write(m_path, writePlanText(plan))) {
        failFile(m_path, *error);
        return false;
    }
    return true;
}

bool PlanCommand::commit(Plan &plan, const Result<Change> &change)
{
    if (!change) {
        failRequest(change.error());
        return false;
    }
    if (change->empty())
        return true;
    const Result<Change> undo = apply(plan, *change);
    if (!undo) {
        failRequest(undo.error());
        return false;
    }
    return save(plan);
}

// Text: the blocks the change added (or only the one given), one a line. JSON: the blocks added,
// the prefixes removed and those whose fields changed.
void PlanCommand::reportChange(const Change &change, const std::optional<Prefix> &only,
                               const std::function<void(JsonObject &)> &extra)
{
    if (m_request.format != Format::Json) {
        for (const Block &added : change.added) {
            if (!only || added.prefix == *only)
                writePrefixLine(m_out, added.prefix);
        }
        return;
    }
    JsonObject object(m_out);
    object.string("file", m_path);
    if (only)
        object.string("block", toString(*only));
    object.key("added");
    m_out.put('[');
    for (std::size_t i = 0; i < change.added.size(); ++i) {
        m_out.put(i == 0 ? "\n" : ",\n");
        JsonObject block(m_out);
        block.string("prefix", toString(change.added[i].prefix));
        blockMembers(block, change.added[i].fields);
    }
    m_out.put(change.added.empty() ? "]" : "\n]");
    std::vector<std::string> removed, changed;
    for (const Block &gone : change.removed)
        removed.push_back(toString(gone.prefix));
    for (const FieldEdit &edit : change.edits)
        changed.push_back(toString(edit.prefix));
    object.strings("removed", removed);
    object.strings("changed", changed);
    object.key("settings_changed");
    m_out.put(change.settings ? "true" : "false");
    if (extra)
        extra(object);
    object.close();
    m_out.put('\n');
}

std::optional<BlockFields> PlanCommand::fieldsWithOptions(BlockFields fields)
{
    const Request &r = m_request;
    if (r.name)
        fields.name = *r.name;
    if (r.description)
        fields.description = *r.description;
    if (r.vlan)
        fields.vlan = *r.vlan;
    if (r.status)
        fields.status = *r.status;
    if (r.colour)
        fields.colour = *r.colour;
    if (r.tags) {
        fields.tags.clear();
        std::string_view list = *r.tags;
        while (!trimmed(list).empty()) {
            const std::size_t comma = list.find(',');
            fields.tags.emplace_back(trimmed(list.substr(0, comma)));
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
    }
    if (std::optional<Error> error = checkFields(fields)) {
        failRequest(*error);
        return std::nullopt;
    }
    return fields;
}

bool PlanCommand::mayCreate()
{
    if (m_request.force || !m_files.exists(m_path))
        return true;
    fail(shown(m_path) + ": the file exists already (--force replaces it)");
    return false;
}

// ---- create ----

void PlanCommand::create()
{
    if (!mayCreate())
        return;
    Plan plan;
    PlanSettings settings;
    settings.name = m_request.name.value_or("");
    settings.description = m_request.description.value_or("");
    settings.hostRule = m_request.hostRule.value_or(PlanRule::Standard);
    Result<Change> made = setSettings(plan, settings);
    if (!made) {
        failRequest(made.error());
        return;
    }
    if (!made->empty())
        apply(plan, *made);
    for (std::size_t i = 1; i < m_request.words.size(); ++i) {
        const std::optional<Prefix> root = block(m_request.words[i]);
        if (!root)
            return;
        BlockFields fields;
        fields.status = BlockStatus::Container;
        const Result<Change> added = addBlock(plan, *root, fields);
        if (!added) {
            failArgument(m_request.words[i], added.error());
            return;
        }
        apply(plan, *added);
    }
    if (!save(plan))
        return;
    if (m_request.format == Format::Json) {
        JsonObject object(m_out);
        object.string("file", m_path);
        std::vector<std::string> roots;
        for (const Prefix &root : plan.roots())
            roots.push_back(toString(root));
        object.strings("roots", roots);
        object.string("host_rule", planRuleKey(plan.hostRule()));
        object.close();
        m_out.put('\n');
    }
}

// ---- show ----

void PlanCommand::show(const Plan &plan)
{
    std::optional<Prefix> top;
    if (m_request.words.size() > 1) {
        top = block(m_request.words[1]);
        if (!top)
            return;
        if (!plan.contains(*top)) {
            failRequest(Error(ErrorCode::BlockNotFound, 0, {toString(*top)}));
            return;
        }
    }
    const int maxDepth = m_request.depth.value_or(1 << 20);
    const bool free = !m_request.noFree;
    HostsTexts hosts(plan.hostRule());
    const auto live = [this] { return !m_out.closed(); };

    if (m_request.format == Format::Json) {
        JsonObject head(m_out);
        head.string("name", plan.settings().name);
        head.string("description", plan.settings().description);
        head.string("host_rule", planRuleKey(plan.hostRule()));
        head.string("host_rule_name", planRuleName(plan.hostRule()));
        head.key("blocks");
        m_out.put('[');
        bool first = true;
        walkTree(plan, top, maxDepth, free, [&](const TreeRow &row) {
            m_out.put(first ? "\n" : ",\n");
            first = false;
            JsonObject object(m_out);
            object.string("prefix", toString(row.prefix));
            if (row.parent)
                object.string("parent", toString(*row.parent));
            object.number("depth", row.depth);
            object.string("kind", row.fields ? "block" : "free");
            if (row.fields)
                blockMembers(object, *row.fields);
            object.key("hosts");
            putJsonString(m_out, hosts.digits(row.prefix));
            return live();
        });
        m_out.put(first ? "]" : "\n]");
        head.close();
        m_out.put('\n');
        return;
    }

    if (m_request.format == Format::Csv) {
        putLine(m_out, "prefix,parent,depth,kind,name,description,status,vlan,color,tags,split,hosts");
        walkTree(plan, top, maxDepth, free, [&](const TreeRow &row) {
            char text[MaxPrefixText + 1];
            m_out.put(std::string_view(text, static_cast<std::size_t>(writePrefix(text, row.prefix) - text)));
            m_out.put(',');
            if (row.parent)
                m_out.put(toString(*row.parent));
            m_out.put(',');
            m_out.put(std::to_string(row.depth));
            if (row.fields) {
                const BlockFields &f = *row.fields;
                m_out.put(",block,");
                putCsvField(m_out, f.name);
                m_out.put(',');
                putCsvField(m_out, f.description);
                m_out.put(',');
                m_out.put(statusKey(f.status));
                m_out.put(',');
                if (f.vlan != NoVlan)
                    m_out.put(std::to_string(f.vlan));
                m_out.put(',');
                putCsvField(m_out, f.colour);
                m_out.put(',');
                putCsvField(m_out, joined(f.tags, ","));
                m_out.put(',');
                if (f.splitLength != 0)
                    m_out.put(std::to_string(f.splitLength));
                m_out.put(',');
            } else {
                m_out.put(",free,,,,,,,,");
            }
            putLine(m_out, hosts.digits(row.prefix));
            return live();
        });
        return;
    }

    // Text: an aligned table, its widths measured over every row first.
    static constexpr std::size_t Widest = 40; // a longer cell pushes its own row only
    enum Column : std::size_t { CPrefix, CName, CStatus, CVlan, CHosts, CColour, CTags, CCount };
    static const std::array<const char *, CCount> Heads = {"Prefix", "Name",   "Status", "VLAN",
                                                           "Hosts",  "Colour", "Tags"};
    std::array<std::size_t, CCount> widths{};
    for (std::size_t i = 0; i < CCount; ++i)
        widths[i] = std::strlen(Heads[i]);
    const auto widen = [&](Column column, std::size_t width) {
        widths[column] = std::max(widths[column], std::min(width, Widest));
    };
    char prefixText[MaxPrefixText + 1];
    const auto prefixView = [&](const Prefix &prefix) {
        return std::string_view(prefixText, static_cast<std::size_t>(writePrefix(prefixText, prefix) - prefixText));
    };
    walkTree(plan, top, maxDepth, free, [&](const TreeRow &row) {
        widen(CPrefix, 2 * static_cast<std::size_t>(row.depth) + prefixView(row.prefix).size());
        widen(CHosts, hosts.grouped(row.prefix).size());
        if (row.fields) {
            const BlockFields &f = *row.fields;
            widen(CName, widthOf(f.name));
            widen(CStatus,
                  std::strlen(statusKey(f.status))
                      + (f.splitLength != 0 ? 2 + std::to_string(f.splitLength).size() : 0));
            widen(CColour, f.colour.size());
            std::size_t tags = 0;
            for (const std::string &tag : f.tags)
                tags += widthOf(tag) + (tags > 0 ? 1 : 0);
            widen(CTags, tags);
        } else {
            widen(CName, 6);
        }
        return true;
    });
    if (!plan.settings().name.empty())
        writeTextLine(m_out, "Plan", plan.settings().name);
    if (!plan.settings().description.empty())
        writeTextLine(m_out, "Description", plan.settings().description);
    writeTextLine(m_out, "Host rule", planRuleName(plan.hostRule()));
    putTableRow(m_out, 0, {"Prefix", "Name", "Status", "VLAN", "Hosts", "Colour", "Tags", "Description"}, widths);
    walkTree(plan, top, maxDepth, free, [&](const TreeRow &row) {
        const std::size_t indent = 2 * static_cast<std::size_t>(row.depth);
        const std::string_view prefix = prefixView(row.prefix);
        const std::string_view hostsText = hosts.grouped(row.prefix);
        if (!row.fields) {
            putTableRow(m_out, indent, {prefix, "(free)", "-", "-", hostsText, "-", "-", "-"}, widths);
            return live();
        }
        const BlockFields &f = *row.fields;
        const auto orDash = [](std::string_view text) { return text.empty() ? std::string_view("-") : text; };
        char number[8];
        const std::string_view vlan = f.vlan == NoVlan
            ? std::string_view("-")
            : std::string_view(number,
                               static_cast<std::size_t>(std::to_chars(number, number + 8, f.vlan).ptr - number));
        std::string marked, tags;
        std::string_view status = statusKey(f.status);
        if (f.splitLength != 0) {
            marked = std::string(status) + " /" + std::to_string(f.splitLength);
            status = marked;
        }
        if (!f.tags.empty())
            tags = joined(f.tags, ",");
        putTableRow(
            m_out, indent,
            {prefix, orDash(f.name), status, vlan, hostsText, orDash(f.colour), orDash(tags), orDash(f.description)},
            widths);
        return live();
    });
}

// ---- split, allocate, reserve, set, vlsm ----

void PlanCommand::split(Plan &plan)
{
    const std::optional<Prefix> target = block(m_request.words[1]);
    if (!target)
        return;
    int length = defaultSplitLength(*target);
    if (m_request.inTwo)
        length = target->length() + 1;
    else if (m_request.intoExponent)
        length = target->length() + *m_request.intoExponent;
    else if (m_request.length)
        length = *m_request.length;
    const Result<Change> change = veradine::split(plan, *target, length,
                                                  m_request.anyBit ? SplitStep::AnyBit : SplitStep::Nibble);
    if (commit(plan, change))
        reportChange(*change);
}

void PlanCommand::allocate(Plan &plan)
{
    const std::optional<Prefix> within = block(m_request.words[1]);
    if (!within)
        return;
    const std::optional<int> length = parseNumber(m_request.words[2], 128, true);
    if (!length) {
        fail(shown(m_request.words[2]) + ": " + "not a prefix length (0 to 128)");
        return;
    }
    const Result<Prefix> free = nextFree(plan, *within, *length);
    if (!free) {
        failRequest(free.error());
        return;
    }
    const std::optional<BlockFields> fields = fieldsWithOptions(BlockFields{});
    if (!fields)
        return;
    const Result<Change> change = veradine::allocate(plan, *within, *length, *fields);
    if (commit(plan, change))
        reportChange(*change, *free);
}

void PlanCommand::reserve(Plan &plan)
{
    const std::string &argument = m_request.words[1];
    const std::string_view text = trimmed(argument);
    Address first, last;
    if (text.find('/') != std::string_view::npos) {
        const std::optional<Prefix> prefix = block(argument);
        if (!prefix)
            return;
        first = prefix->address();
        last = lastOf(*prefix);
    } else {
        const std::size_t dash = text.find('-');
        if (dash == std::string_view::npos) {
            fail(shown(argument) + ": a range is written FIRST-LAST (or as a prefix)");
            return;
        }
        const Result<Address> from = parseAddress(trimmed(text.substr(0, dash)));
        const Result<Address> to = parseAddress(trimmed(text.substr(dash + 1)));
        if (!from || !to) {
            Error error = from ? to.error() : from.error();
            if (from && error.position > 0)
                error.position += characterCount(text.substr(0, dash + 1));
            failArgument(argument, error);
            return;
        }
        first = *from;
        last = *to;
    }
    const Result<Change> change = reserveRange(plan, first, last, m_request.reason.value_or(""));
    if (commit(plan, change))
        reportChange(*change);
}

void PlanCommand::set(Plan &plan)
{
    if (m_request.words.size() == 1) {
        PlanSettings settings = plan.settings();
        if (m_request.name)
            settings.name = *m_request.name;
        if (m_request.description)
            settings.description = *m_request.description;
        if (m_request.hostRule)
            settings.hostRule = *m_request.hostRule;
        const Result<Change> change = setSettings(plan, settings);
        if (commit(plan, change))
            reportChange(*change);
        return;
    }
    const std::optional<Prefix> target = block(m_request.words[1]);
    if (!target)
        return;
    const BlockFields *current = plan.find(*target);
    if (!current) {
        failRequest(Error(ErrorCode::BlockNotFound, 0, {toString(*target)}));
        return;
    }
    const std::optional<BlockFields> fields = fieldsWithOptions(*current);
    if (!fields)
        return;
    const Result<Change> change = setFields(plan, *target, *fields);
    if (commit(plan, change))
        reportChange(*change);
}

void PlanCommand::vlsm(Plan &plan)
{
    const std::optional<Prefix> space = block(m_request.words[1]);
    if (!space)
        return;
    std::vector<HostRequest> requests;
    for (std::size_t w = 2; w < m_request.words.size(); ++w) {
        std::string_view list = m_request.words[w];
        for (;;) {
            const std::size_t comma = list.find(',');
            const std::string_view item = trimmed(list.substr(0, comma));
            HostRequest request;
            std::string_view hosts = item;
            if (const std::size_t equals = item.rfind('='); equals != std::string_view::npos) {
                request.name = std::string(trimmed(item.substr(0, equals)));
                hosts = trimmed(item.substr(equals + 1));
            }
            const std::optional<Uint128> count = parseCount(hosts);
            if (!count) {
                fail(shown(item) + ": not a number of hosts (HOSTS or NAME=HOSTS)");
                return;
            }
            request.hosts = *count;
            requests.push_back(std::move(request));
            if (requests.size() > 4096) {
                fail("at most 4096 subnets at once");
                return;
            }
            if (comma == std::string_view::npos)
                break;
            list.remove_prefix(comma + 1);
        }
    }
    const Result<VlsmChange> placed = veradine::vlsm(plan, *space, requests);
    if (!placed) {
        Error error = placed.error();
        failRequest(error);
        return;
    }
    const Result<Change> change = placed->change;
    if (!commit(plan, change))
        return;
    if (m_request.format == Format::Json) {
        // The subnets placed with the hosts asked for and usable under the plan's rule, and what is
        // left of the space.
        reportChange(placed->change, std::nullopt, [&](JsonObject &object) {
            object.string("host_rule", planRuleKey(plan.hostRule()));
            object.key("subnets");
            m_out.put('[');
            for (std::size_t i = 0; i < placed->placed.subnets.size(); ++i) {
                const Placement &subnet = placed->placed.subnets[i];
                const Uint128 hosts = hostFacts(subnet.subnet, plan.hostRule()).count;
                m_out.put(i == 0 ? "\n" : ",\n");
                JsonObject row(m_out);
                row.string("name", subnet.name);
                row.string("subnet", toString(subnet.subnet));
                row.count("hosts", hosts);
                row.count("requested", subnet.hosts);
                row.count("unused", hosts > subnet.hosts ? hosts - subnet.hosts : 0);
            }
            m_out.put(placed->placed.subnets.empty() ? "]" : "\n]");
            std::vector<std::string> left;
            for (const Prefix &prefix : placed->placed.free)
                left.push_back(toString(prefix));
            object.strings("free", left);
        });
        return;
    }
    // The subnets placed, with the free blocks left, as a table under the plan's host rule.
    writeTextLine(m_out, "Host rule", planRuleName(plan.hostRule()));
    struct Line
    {
        std::string name, subnet, first, last, hosts, requested, unused;
    };
    std::vector<Line> lines;
    lines.push_back({"Name", "Subnet", "First host", "Last host", "Hosts", "Requested", "Unused"});
    std::size_t f = 0;
    const std::vector<Prefix> &left = placed->placed.free;
    const auto add = [&](const Prefix &prefix, const std::string &name, std::optional<Uint128> requested) {
        const HostFacts facts = hostFacts(prefix, plan.hostRule());
        lines.push_back({name.empty() ? std::string("-") : name, toString(prefix), toString(facts.first),
                         toString(facts.last), groupedText(decimalText(facts.count)),
                         requested ? groupedText(decimalText(*requested)) : std::string("-"),
                         groupedText(decimalText(requested && facts.count > *requested ? facts.count - *requested
                                                     : requested                       ? 0
                                                                                       : facts.count))});
    };
    for (const Placement &subnet : placed->placed.subnets) {
        while (f < left.size() && left[f] < subnet.subnet)
            add(left[f++], "(free)", std::nullopt);
        add(subnet.subnet, subnet.name, subnet.hosts);
    }
    while (f < left.size())
        add(left[f++], "(free)", std::nullopt);
    std::array<std::size_t, 7> widths{};
    for (const Line &line : lines) {
        const std::array<const std::string *, 7> cells = {&line.name,  &line.subnet,    &line.first, &line.last,
                                                          &line.hosts, &line.requested, &line.unused};
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], characterCount(*cells[i]));
    }
    for (const Line &line : lines) {
        const std::array<const std::string *, 7> cells = {&line.name,  &line.subnet,    &line.first, &line.last,
                                                          &line.hosts, &line.requested, &line.unused};
        for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
            putPadded(m_out, *cells[i], widths[i]);
            m_out.put("  ");
        }
        putLine(m_out, *cells.back());
    }
}

// ---- Tables and share codes ----

#ifdef VERADINE_CLI_EXCHANGE
// The table format asked for (checked when the arguments were read), Auto when none was.
TableFormat tableFormatOf(const Request &request)
{
    return tableFormatFromKey(request.tableFormat.value_or("auto")).value_or(TableFormat::Auto);
}
#endif

void PlanCommand::importTable()
{
    const std::string &tablePath = m_request.words[1];
#ifdef VERADINE_CLI_EXCHANGE
    const TableFormat format = tableFormatOf(m_request);
#endif
    std::optional<Plan> existing;
    if (m_request.isNew) {
        if (!mayCreate())
            return;
    } else {
        existing = load();
        if (!existing)
            return;
    }
    const Result<std::string> text = m_files.read(tablePath);
    if (!text) {
        failFile(tablePath, text.error());
        return;
    }
#ifdef VERADINE_CLI_EXCHANGE
    Result<ImportedTable> table = readTable(*text, format);
    if (!table) {
        failFile(tablePath, table.error());
        return;
    }
    if (m_request.isNew && table->format == TableFormat::PlanCsv) {
        // The plan's own table holds the whole tree, containers and all.
        Result<Plan> plan = importPlanCsv(*text);
        if (!plan) {
            failFile(tablePath, plan.error());
            return;
        }
        if (save(*plan))
            reportChange(everyBlockAdded(*plan));
        return;
    }
    if (m_request.isNew) {
        // Every row a block: the roots are those no other row holds.
        Plan plan;
        std::vector<ImportedBlock> rows = table->blocks;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ImportedBlock &a, const ImportedBlock &b) { return a.prefix < b.prefix; });
        Change all;
        for (const ImportedBlock &row : rows) {
            const Result<Change> added = addBlock(plan, blockOf(row.prefix), row.fields);
            if (!added) {
                Error error = added.error();
                error.item = row.line;
                failFile(tablePath, error);
                return;
            }
            apply(plan, *added);
            all.added.insert(all.added.end(), added->added.begin(), added->added.end());
        }
        std::sort(all.added.begin(), all.added.end(),
                  [](const Block &a, const Block &b) { return a.prefix < b.prefix; });
        if (save(plan))
            reportChange(all);
        return;
    }
    const Result<Change> change = mergeTable(*existing, *table, m_request.as);
    if (!change) {
        failFile(tablePath, change.error()); // its sentence names the table's line
        return;
    }
    if (commit(*existing, change))
        reportChange(*change);
#else
    // Without the table readers, the plan's own CSV alone, into a new plan.
    if (!m_request.isNew
        || (m_request.tableFormat && *m_request.tableFormat != "csv" && *m_request.tableFormat != "auto")) {
        fail(std::string("plan import: only the plan's own CSV into a new plan (--new) is available in this build"));
        return;
    }
    Result<Plan> plan = importPlanCsv(*text);
    if (!plan) {
        failFile(tablePath, plan.error());
        return;
    }
    if (save(*plan))
        reportChange(everyBlockAdded(*plan));
#endif
}

void PlanCommand::check([[maybe_unused]] const Plan &plan)
{
#ifdef VERADINE_CLI_EXCHANGE
    const std::string &tablePath = m_request.words[1];
    const TableFormat format = tableFormatOf(m_request);
    const Result<std::string> text = m_files.read(tablePath);
    if (!text) {
        failFile(tablePath, text.error());
        return;
    }
    const Result<ImportedTable> table = readTable(*text, format);
    if (!table) {
        failFile(tablePath, table.error());
        return;
    }
    const Result<std::vector<Finding>> findings = checkTable(plan, *table);
    if (!findings) {
        failFile(tablePath, findings.error());
        return;
    }
    static const std::array<const char *, 4> Kinds = {"overlap", "duplicate", "outside_roots", "free"};
    if (m_request.format == Format::Json) {
        JsonObject object(m_out);
        object.string("file", m_path);
        object.string("table", tablePath);
        object.string("format", tableFormatKey(table->format));
        object.number("blocks", static_cast<std::int64_t>(table->blocks.size()));
        object.key("findings");
        m_out.put('[');
        for (std::size_t i = 0; i < findings->size(); ++i) {
            const Finding &finding = (*findings)[i];
            m_out.put(i == 0 ? "\n" : ",\n");
            JsonObject item(m_out);
            item.string("kind", Kinds[static_cast<std::size_t>(finding.kind)]);
            item.string("block", toString(finding.block));
            if (finding.line > 0)
                item.number("line", static_cast<std::int64_t>(finding.line));
            if (finding.other.isValid())
                item.string("other", toString(finding.other));
            if (finding.otherLine > 0)
                item.number("other_line", static_cast<std::int64_t>(finding.otherLine));
            item.string("message", finding.what.message());
        }
        m_out.put(findings->empty() ? "]" : "\n]");
        object.close();
        m_out.put('\n');
        return;
    }
    for (const Finding &finding : *findings) {
        if (m_out.closed())
            return;
        putLine(m_out, finding.what.message()); // it names the table's lines itself
    }
#else
    fail("plan check: not available in this build (the table readers are missing)");
#endif
}

void PlanCommand::exportPlan([[maybe_unused]] const Plan &plan)
{
#ifdef VERADINE_CLI_EXCHANGE
    const std::optional<ExportFormat> format = exportFormatFromKey(*m_request.tableFormat); // checked already
    if (!format)
        return;
    if (!m_request.output || *m_request.output == "-") {
        writePlanExport(plan, *format, m_out);
        return;
    }
    std::string content;
    {
        OutputBuffer buffer(OutputBuffer::appendTo(content));
        writePlanExport(plan, *format, buffer);
    }
    if (std::optional<Error> error = m_files.write(*m_request.output, content))
        failFile(*m_request.output, *error);
#else
    fail("plan export: not available in this build (the exporters are missing)");
#endif
}

void PlanCommand::share([[maybe_unused]] const Plan &plan)
{
#ifdef VERADINE_CLI_SHARE
    const std::string code = planShareCode(plan);
    std::string link;
    if (m_request.link)
        link = *m_request.link + "#plan=" + code;
    if (m_request.format == Format::Json) {
        JsonObject object(m_out);
        object.string("code", code);
        object.number("length", static_cast<std::int64_t>(code.size()));
        if (!link.empty())
            object.string("link", link);
        object.close();
        m_out.put('\n');
        return;
    }
    putLine(m_out, link.empty() ? code : link);
#else
    fail("plan share: not available in this build (the share coder is missing)");
#endif
}

void PlanCommand::openShare()
{
#ifdef VERADINE_CLI_SHARE
    if (!mayCreate())
        return;
    const std::string &argument = m_request.words[1];
    std::string code = argument;
    if (argument == "-") {
        const Result<std::string> text = m_files.read("-");
        if (!text) {
            failFile("-", text.error());
            return;
        }
        code = *text;
    }
    const Result<Plan> plan = planFromShareCode(code);
    if (!plan) {
        failArgument(argument == "-" ? std::string("standard input") : argument, plan.error());
        return;
    }
    if (!save(*plan))
        return;
    if (m_request.format == Format::Json)
        reportChange(everyBlockAdded(*plan));
#else
    fail("plan open-share: not available in this build (the share coder is missing)");
#endif
}

int PlanCommand::run()
{
    const Sub sub = m_request.sub->sub;
    switch (sub) {
    case Sub::Create:
        create();
        break;
    case Sub::Import:
        importTable();
        break;
    case Sub::OpenShare:
        openShare();
        break;
    default: {
        std::optional<Plan> plan = load();
        if (!plan)
            break;
        switch (sub) {
        case Sub::Show:
            show(*plan);
            break;
        case Sub::Split:
            split(*plan);
            break;
        case Sub::Join:
        case Sub::Remove: {
            const std::optional<Prefix> target = block(m_request.words[1]);
            if (!target)
                break;
            const Result<Change> change = sub == Sub::Join ? join(*plan, *target, m_request.force)
                                                           : removeBlock(*plan, *target, m_request.force);
            if (commit(*plan, change) && m_request.format == Format::Json)
                reportChange(*change);
            break;
        }
        case Sub::Allocate:
            allocate(*plan);
            break;
        case Sub::Reserve:
            reserve(*plan);
            break;
        case Sub::Set:
            set(*plan);
            break;
        case Sub::Vlsm:
            vlsm(*plan);
            break;
        case Sub::Check:
            check(*plan);
            break;
        case Sub::Export:
            exportPlan(*plan);
            break;
        case Sub::Share:
            share(*plan);
            break;
        default:
            break;
        }
    }
    }
    m_out.flush();
    m_env.err->flush();
    return m_status;
}

} // namespace

int runPlan(const std::vector<std::string> &args, Environment &env)
{
    Request request;
    const Parsed parsed = parsePlanArguments(args, request);
    if (parsed.help) {
        env.out->put("Usage:\n");
        for (const SubInfo &sub : Subcommands) {
            env.out->put("  veradine-cli plan ");
            env.out->put(sub.usage);
            env.out->put('\n');
        }
        env.out->put(PlanUsageTail);
        env.out->flush();
        return ExitOk;
    }
    if (parsed.error) {
        env.err->put("veradine-cli: " + *parsed.error + "\nTry 'veradine-cli plan --help' for more information.\n");
        env.err->flush();
        return ExitUsage;
    }
    SystemFiles system;
    PlanFiles &files = env.files ? *env.files : system;
    PlanCommand command(env, std::move(request), files);
    return command.run();
}

} // namespace veradine::cli
