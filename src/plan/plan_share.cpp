// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The plan's stream inside a share code (the coder, share_coder.h, holds it and its CRC-32):
//
//   kind             a number, 80 ("P"): a plan, not another stream of the coder's;
//   version          a number, 1 (PlanStreamVersion); a reader refuses a newer one as such;
//   host rule        a number, PlanRule's value;
//   roots            a number; then each root: its family (a bit), its length (a number), its
//                    network bits (one bit each), then its tree's shape;
//   per block        in address order (the tree's preorder): its status (two bits), its split mark
//                    (a bit, and the length below the block's as a number), its VLAN (a bit, and the
//                    step from the last VLAN written as a number), its number of tags;
//   text             the plan's name and description, then every block's name, every description,
//                    every colour and every tag, each string ended by a zero byte (a zero byte in a
//                    string is written 0x01 0x01, a 0x01 byte 0x01 0x02).
//
// The tree's shape is a preorder walk of the binary tree of prefixes from each root down to its
// blocks: at each node below the root, whether it is a block of the plan, then (above a host
// prefix) whether any block lies below it, in which case its two halves follow. Each of these
// decisions is modelled by the depth and by what the node's parent was, so that a regular tree
// (every /26 of a /16) costs a small fraction of a bit a node. Fields come grouped by kind because
// the coder compares each string with the one before it.
//
// Version 1 is what this file writes. A later version may add members or change the layout after
// the version number; it keeps reading version 1 as written here.
//
// Reading checks what it reads as a file's reader does: roots in order and disjoint, blocks that
// form the tree (each node's "blocks below" must hold one), every block's fields (checkFields, a
// split mark's length, the children of a split block of its length), and the text as UTF-8. What
// no writer writes is a damaged code. The work is bounded by the code's length (each decision
// costs the coder a fraction of a bit at least) and the plan held by MaxPlanSize.

#include "plan_share.h"

#include "core_text.h"
#include "plan_internal.h"
#include "share_coder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace veradine {

namespace {

constexpr std::uint64_t PlanStreamKind = 'P';
constexpr std::uint64_t PlanStreamVersion = 1;
// The most a code may make, counted as 64 bytes a block, a byte a node of the tree's shape, the
// size of a string for each tag (before any is read) and the bytes of the text: a plan of a million
// blocks without fields, or 100,000 blocks with some 600 bytes of text each. Refused beyond
// (ErrorCode::ShareCodeTooLarge).
constexpr std::uint64_t MaxPlanSize = std::uint64_t{64} << 20;
constexpr std::uint64_t BlockSize = 64;
constexpr int MaxDepthContext = 63;

// The models both sides keep, the same on each.
struct Models
{
    share::NumberModel kind, version, rule, roots, rootLength, splitBelow, vlanStep;
    share::BitModel family;
    std::array<std::array<share::BitModel, 128>, 2> rootBits;
    std::array<share::BitModel, (MaxDepthContext + 1) * 4> isBlock;
    std::array<share::BitModel, (MaxDepthContext + 1) * 2> hasBelow;
    std::array<share::BitModel, 2 * 4 * 4> status; // [has children][last status][bit tree node]
    std::array<share::BitModel, 2> split; // [has children]
    std::array<share::BitModel, 2> vlan; // [the last block had one]
    std::array<share::NumberModel, 2> tags; // [the last block had some]

    share::BitModel &blockBit(int depth, int parent)
    {
        return isBlock[static_cast<std::size_t>(std::min(depth, MaxDepthContext) * 4 + parent)];
    }
    share::BitModel &belowBit(int depth, bool block)
    {
        return hasBelow[static_cast<std::size_t>(std::min(depth, MaxDepthContext) * 2 + (block ? 1 : 0))];
    }
    share::BitModel &statusBit(bool children, int last, int node)
    {
        return status[static_cast<std::size_t>(((children ? 1 : 0) * 4 + last) * 4 + node)];
    }
};

// The symbol of a node for its children's context: bit 0 "a block", bit 1 "blocks below"; 3 at a
// root (a block with blocks below).
constexpr int RootSymbol = 3;

Uint128 halfBit(int bits, int length)
{
    return Uint128{1} << (bits - 1 - length);
}

bool bitAt(const Prefix &prefix, int index)
{
    return ((prefix.address().value() >> (prefix.bits() - 1 - index)) & 1u) != 0;
}

std::uint64_t zigzag(int step)
{
    return step >= 0 ? static_cast<std::uint64_t>(step) * 2 : static_cast<std::uint64_t>(-step) * 2 - 1;
}

int unzigzag(std::uint64_t value)
{
    return (value & 1u) != 0 ? -static_cast<int>((value + 1) / 2) : static_cast<int>(value / 2);
}

void appendEscaped(std::string &out, std::string_view text)
{
    for (const char c : text) {
        if (c == '\0' || c == '\1') {
            out += '\1';
            out += static_cast<char>(c + 1);
        } else {
            out += c;
        }
    }
    out += '\0';
}

// ---- Writing ----

class StreamWriter
{
public:
    explicit StreamWriter(const Plan &plan)
        : m_plan(plan)
    {
        m_prefixes.reserve(plan.size());
        for (const auto &[prefix, fields] : plan.blocks())
            m_prefixes.push_back(prefix);
    }

    std::string code()
    {
        m_out.number(m_models.kind, PlanStreamKind);
        m_out.number(m_models.version, PlanStreamVersion);
        m_out.number(m_models.rule, static_cast<std::uint64_t>(m_plan.hostRule()));
        const std::vector<Prefix> roots = m_plan.roots();
        m_out.number(m_models.roots, roots.size());
        std::size_t begin = 0;
        for (const Prefix &root : roots) {
            const bool v6 = !root.isV4();
            m_out.bit(m_models.family, v6);
            m_out.number(m_models.rootLength, static_cast<std::uint64_t>(root.length()));
            for (int i = 0; i < root.length(); ++i)
                m_out.bit(m_models.rootBits[v6 ? 1 : 0][static_cast<std::size_t>(i)], bitAt(root, i));
            const std::size_t end = endOf(begin, root);
            m_bits = root.bits();
            if (root.length() < m_bits)
                m_out.bit(m_models.belowBit(0, true), end > begin + 1);
            if (end > begin + 1)
                node(begin + 1, end, root.length(), 0, RootSymbol);
            begin = end;
        }
        fieldBits();
        m_out.text(texts());
        return share::toBase64Url(m_out.finish());
    }

private:
    // The first index past the blocks inside the prefix, from begin.
    std::size_t endOf(std::size_t begin, const Prefix &prefix) const
    {
        const auto first = m_prefixes.begin() + static_cast<std::ptrdiff_t>(begin);
        return static_cast<std::size_t>(
            std::partition_point(first, m_prefixes.end(), [&](const Prefix &p) { return contains(prefix, p); })
            - m_prefixes.begin());
    }

    // The halves of a node of length `length` holding the blocks [begin, end) below it.
    void node(std::size_t begin, std::size_t end, int length, int depth, int symbol)
    {
        const auto first = m_prefixes.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = m_prefixes.begin() + static_cast<std::ptrdiff_t>(end);
        const auto middle = std::partition_point(first, last, [&](const Prefix &p) { return !bitAt(p, length); });
        const auto split = static_cast<std::size_t>(middle - m_prefixes.begin());
        half(begin, split, length + 1, depth + 1, symbol);
        half(split, end, length + 1, depth + 1, symbol);
    }

    void half(std::size_t begin, std::size_t end, int length, int depth, int parent)
    {
        const bool block = begin < end && m_prefixes[begin].length() == length;
        const std::size_t rest = block ? begin + 1 : begin;
        const bool below = rest < end;
        m_out.bit(m_models.blockBit(depth, parent), block);
        // A host prefix has nothing below it.
        if (length < m_bits)
            m_out.bit(m_models.belowBit(depth, block), below);
        if (below)
            node(rest, end, length, depth, (block ? 1 : 0) + 2);
    }

    void fieldBits()
    {
        int lastStatus = 0;
        bool lastVlan = false, lastTags = false;
        int vlan = 0;
        for (const auto &[prefix, fields] : m_plan.blocks()) {
            const bool children = m_plan.hasChildren(prefix);
            const int status = static_cast<int>(fields.status);
            m_out.bit(m_models.statusBit(children, lastStatus, 1), (status & 2) != 0);
            m_out.bit(m_models.statusBit(children, lastStatus, 2 + (status >> 1)), (status & 1) != 0);
            lastStatus = status;
            m_out.bit(m_models.split[children ? 1 : 0], fields.splitLength != 0);
            if (fields.splitLength != 0)
                m_out.number(m_models.splitBelow, static_cast<std::uint64_t>(fields.splitLength - prefix.length() - 1));
            m_out.bit(m_models.vlan[lastVlan ? 1 : 0], fields.vlan != NoVlan);
            lastVlan = fields.vlan != NoVlan;
            if (lastVlan) {
                m_out.number(m_models.vlanStep, zigzag(fields.vlan - vlan));
                vlan = fields.vlan;
            }
            m_out.number(m_models.tags[lastTags ? 1 : 0], fields.tags.size());
            lastTags = !fields.tags.empty();
        }
    }

    std::string texts() const
    {
        std::string text;
        appendEscaped(text, m_plan.settings().name);
        appendEscaped(text, m_plan.settings().description);
        for (const auto &[prefix, fields] : m_plan.blocks())
            appendEscaped(text, fields.name);
        for (const auto &[prefix, fields] : m_plan.blocks())
            appendEscaped(text, fields.description);
        for (const auto &[prefix, fields] : m_plan.blocks())
            appendEscaped(text, fields.colour);
        for (const auto &[prefix, fields] : m_plan.blocks())
            for (const std::string &tag : fields.tags)
                appendEscaped(text, tag);
        return text;
    }

    const Plan &m_plan;
    std::vector<Prefix> m_prefixes;
    share::Writer m_out;
    Models m_models;
    int m_bits = 32; // of the root being walked
};

// ---- Reading ----

class StreamReader
{
public:
    explicit StreamReader(std::string_view code)
        : m_code(code)
        , m_in(code)
    {
    }

    Result<Plan> plan()
    {
        Plan plan;
        if (m_in.number(m_models.kind) != PlanStreamKind)
            m_in.refuse();
        const std::uint64_t version = m_in.number(m_models.version);
        // A newer stream cannot be read past its version: say so rather than check it. A number no
        // version will reach is damage.
        if (!m_in.stopped() && version > PlanStreamVersion && version < 256)
            return Error(ErrorCode::ShareCodeNewerFormat, 0, {"1." + std::to_string(version)});
        if (version != PlanStreamVersion)
            m_in.refuse();
        PlanSettings &settings = PlanBuilder::settings(plan);
        settings.hostRule = static_cast<PlanRule>(
            m_in.number(m_models.rule, static_cast<std::uint64_t>(PlanRule::OracleCloud)));
        readRoots();
        readFieldBits();
        readTexts(settings);
        if (!m_in.stopped())
            checkSplits();
        const bool stoppedEarly = m_in.stopped();
        auto end = m_in.finish();
        if (!end.ok()) {
            // What was read before the end does not hold together, and the code is not as long as
            // it says (byte 1, its length modulo 256): it was cut. (Bytes after a code's end would
            // change only the last decisions, those of its CRC, which finish() reads.)
            if (end.error().code == ErrorCode::ShareCodeDamaged && stoppedEarly && lengthDiffers())
                return Error(ErrorCode::ShareCodeCutOff, 0);
            return end.error();
        }
        Plan::Blocks &blocks = PlanBuilder::blocks(plan);
        for (Block &block : m_blocks)
            blocks.emplace_hint(blocks.end(), block.prefix, std::move(block.fields));
        return plan;
    }

private:
    bool lengthDiffers() const
    {
        return m_code.size() >= 2 && static_cast<std::uint8_t>(m_code[1]) != ((m_code.size() - 2) & 0xFFu);
    }

    // Counts what the plan will hold against MaxPlanSize; false (and the code refused) beyond.
    bool spend(std::uint64_t size)
    {
        m_size += size;
        if (m_size <= MaxPlanSize)
            return true;
        m_in.refuse(ErrorCode::ShareCodeTooLarge, groupedText(std::to_string(MaxPlanSize)));
        return false;
    }

    void readRoots()
    {
        const std::uint64_t count = m_in.number(m_models.roots);
        std::optional<Prefix> previous;
        for (std::uint64_t r = 0; r < count && !m_in.stopped(); ++r) {
            const bool v6 = m_in.bit(m_models.family);
            const int bits = v6 ? 128 : 32;
            const auto length = static_cast<int>(m_in.number(m_models.rootLength, static_cast<std::uint64_t>(bits)));
            Uint128 value = 0;
            for (int i = 0; i < length; ++i)
                if (m_in.bit(m_models.rootBits[v6 ? 1 : 0][static_cast<std::size_t>(i)]))
                    value |= halfBit(bits, i);
            const Prefix root(Address::fromBits(v6 ? Family::V6 : Family::V4, value), length);
            if (m_in.stopped())
                return;
            // Roots in address order, none inside another.
            if (previous && (root <= *previous || contains(*previous, root))) {
                m_in.refuse();
                return;
            }
            previous = root;
            m_bits = bits;
            if (!addBlock(root, NoHolder))
                return;
            const std::size_t index = m_blocks.size() - 1;
            const bool below = length < bits && m_in.bit(m_models.belowBit(0, true));
            if (below && !node(root, 0, RootSymbol, index))
                m_in.refuse();
        }
    }

    static constexpr std::size_t NoHolder = SIZE_MAX;

    bool addBlock(const Prefix &prefix, std::size_t holder)
    {
        if (!spend(BlockSize))
            return false;
        m_blocks.push_back({prefix, {}});
        m_holders.push_back(holder);
        return true;
    }

    // The halves of the node; whether any block was found below it.
    bool node(const Prefix &prefix, int depth, int symbol, std::size_t holder)
    {
        const int length = prefix.length() + 1;
        const Uint128 value = prefix.address().value();
        const bool low = half(Prefix(Address::fromBits(prefix.family(), value), length), depth + 1, symbol, holder);
        const bool high = half(
            Prefix(Address::fromBits(prefix.family(), value | halfBit(m_bits, prefix.length())), length), depth + 1,
            symbol, holder);
        return low || high;
    }

    bool half(const Prefix &prefix, int depth, int parent, std::size_t holder)
    {
        if (m_in.stopped() || !spend(1))
            return false;
        const bool block = m_in.bit(m_models.blockBit(depth, parent));
        const bool below = prefix.length() < m_bits && m_in.bit(m_models.belowBit(depth, block));
        if (block) {
            if (!addBlock(prefix, holder))
                return false;
            holder = m_blocks.size() - 1;
        }
        // "Blocks below" that holds none is what no writer writes.
        if (below && !node(prefix, depth, (block ? 1 : 0) + 2, holder) && !m_in.stopped())
            m_in.refuse();
        return block || below;
    }

    void readFieldBits()
    {
        std::vector<bool> children(m_blocks.size(), false);
        for (const std::size_t holder : m_holders)
            if (holder != NoHolder)
                children[holder] = true;
        int lastStatus = 0;
        bool lastVlan = false, lastTags = false;
        int vlan = 0;
        for (std::size_t i = 0; i < m_blocks.size() && !m_in.stopped(); ++i) {
            Block &block = m_blocks[i];
            BlockFields &fields = block.fields;
            const bool parent = children[i];
            const bool high = m_in.bit(m_models.statusBit(parent, lastStatus, 1));
            const bool low = m_in.bit(m_models.statusBit(parent, lastStatus, 2 + (high ? 1 : 0)));
            lastStatus = (high ? 2 : 0) + (low ? 1 : 0);
            fields.status = static_cast<BlockStatus>(lastStatus);
            if (m_in.bit(m_models.split[parent ? 1 : 0])) {
                const auto below = m_in.number(m_models.splitBelow,
                                               static_cast<std::uint64_t>(block.prefix.hostBits() - 1));
                fields.splitLength = static_cast<std::uint8_t>(block.prefix.length() + 1 + static_cast<int>(below));
                if (block.prefix.hostBits() == 0)
                    m_in.refuse();
            }
            lastVlan = m_in.bit(m_models.vlan[lastVlan ? 1 : 0]);
            if (lastVlan) {
                vlan += unzigzag(m_in.number(m_models.vlanStep, 2 * MaxVlan));
                if (vlan < 1 || vlan > MaxVlan)
                    m_in.refuse();
                fields.vlan = static_cast<std::uint16_t>(vlan);
            }
            // A tag is counted as the string that holds it, before any is made.
            const std::uint64_t tags = m_in.number(m_models.tags[lastTags ? 1 : 0], MaxPlanSize);
            if (!spend(tags * sizeof(std::string)))
                return;
            fields.tags.resize(static_cast<std::size_t>(tags));
            lastTags = tags != 0;
        }
    }

    // One string of the text, up to its zero byte; false once the code is refused or stopped.
    bool readString(std::string &out)
    {
        std::string byte;
        while (true) {
            byte.clear();
            m_in.text(byte, 1);
            if (byte.empty() || !spend(1))
                return false;
            char c = byte[0];
            if (c == '\0')
                return true;
            if (c == '\1') {
                byte.clear();
                m_in.text(byte, 1);
                if (byte.empty())
                    return false;
                if (byte[0] != '\1' && byte[0] != '\2') {
                    m_in.refuse();
                    return false;
                }
                c = static_cast<char>(byte[0] - 1);
            }
            out += c;
        }
    }

    void readTexts(PlanSettings &settings)
    {
        if (m_in.stopped() || !readString(settings.name) || !readString(settings.description))
            return;
        if (firstNonUtf8(settings.name) != std::string::npos
            || firstNonUtf8(settings.description) != std::string::npos) {
            m_in.refuse();
            return;
        }
        for (std::string BlockFields::*text : {&BlockFields::name, &BlockFields::description, &BlockFields::colour})
            for (Block &block : m_blocks)
                if (!readString(block.fields.*text))
                    return;
        for (Block &block : m_blocks)
            for (std::string &tag : block.fields.tags)
                if (!readString(tag))
                    return;
        for (const Block &block : m_blocks)
            if (checkFields(block.fields)) {
                m_in.refuse();
                return;
            }
    }

    // A block split equally holds blocks of the split's length alone.
    void checkSplits()
    {
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            const std::size_t holder = m_holders[i];
            if (holder == NoHolder)
                continue;
            const std::uint8_t split = m_blocks[holder].fields.splitLength;
            if (split != 0 && m_blocks[i].prefix.length() != split) {
                m_in.refuse();
                return;
            }
        }
    }

    std::string_view m_code;
    share::Reader m_in;
    Models m_models;
    std::vector<Block> m_blocks; // in address order
    std::vector<std::size_t> m_holders; // for each block, the block that holds it (its parent)
    std::uint64_t m_size = 0;
    int m_bits = 32; // of the root being read
};

// Blanks and line breaks: what may surround a code pasted from a mail or a terminal.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::size_t characters(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }));
}

// Where the code lies in the text: the text without the blanks around it, or the value of "plan="
// in a link's fragment (or at the start).
std::pair<std::size_t, std::size_t> codeSpan(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    constexpr std::string_view key = "plan=";
    const std::string_view trimmed = text.substr(begin, end - begin);
    std::size_t at = std::string_view::npos;
    if (trimmed.substr(0, key.size()) == key) {
        at = 0;
    } else if (const std::size_t hash = trimmed.find('#'); hash != std::string_view::npos) {
        for (std::size_t k = trimmed.find(key, hash); k != std::string_view::npos; k = trimmed.find(key, k + 1))
            if (trimmed[k - 1] == '#' || trimmed[k - 1] == '&') {
                at = k;
                break;
            }
    }
    if (at == std::string_view::npos)
        return {begin, end};
    const std::size_t codeBegin = begin + at + key.size();
    const std::size_t amp = trimmed.find('&', at + key.size());
    return {codeBegin, amp == std::string_view::npos ? end : begin + amp};
}

Result<Plan> readCode(std::string_view binary)
{
    StreamReader reader(binary);
    return reader.plan();
}

// The last character's bits past the last whole byte, cleared: what a code cut there held whole.
std::string wholeBytesOnly(std::string_view code)
{
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out(code);
    const int spare = code.size() % 4 == 2 ? 4 : 2;
    const std::size_t index = alphabet.find(out.back());
    out.back() = alphabet[index & ~((std::size_t{1} << spare) - 1)];
    return out;
}

} // namespace

std::string planShareCode(const Plan &plan)
{
    StreamWriter writer(plan);
    return writer.code();
}

Result<Plan> planFromShareCode(std::string_view text)
{
    const auto [begin, end] = codeSpan(text);
    const std::string_view code = text.substr(begin, end - begin);
    auto result = [&]() -> Result<Plan> {
        const auto binary = share::fromBase64Url(code);
        if (binary.ok())
            return readCode(*binary);
        // A code cut short often ends in a character with bits set past its last whole byte: what
        // the whole bytes hold says whether it was cut.
        if (binary.error().code == ErrorCode::ShareCodeDamaged && binary.error().position == code.size()) {
            const auto whole = share::fromBase64Url(wholeBytesOnly(code));
            if (whole.ok()) {
                auto held = readCode(*whole);
                if (!held.ok() && held.error().code == ErrorCode::ShareCodeCutOff)
                    return held.error();
            }
        }
        return binary.error();
    }();
    if (!result.ok() && result.error().position != 0) {
        Error error = result.error();
        error.position += characters(text.substr(0, begin));
        return error;
    }
    return result;
}

} // namespace veradine
