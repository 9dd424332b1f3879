// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan.h"

#include "plan_internal.h"

#include "classless.h"
#include "core_text.h"
#include "planning.h"

#include <algorithm>
#include <array>
#include <bit>

namespace veradine {

namespace {

constexpr std::array<const char *, 10> Colours{"red",  "orange", "yellow", "green", "teal",
                                               "blue", "purple", "pink",   "brown", "grey"};
constexpr std::array<const char *, 4> Statuses{"container", "active", "reserved", "deprecated"};

bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

bool hasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; });
}

// The number of leading bits two addresses of a family share.
int commonLength(const Address &a, const Address &b)
{
    const Uint128 difference = a.value() ^ b.value();
    const auto high = static_cast<std::uint64_t>(difference >> 64);
    const auto low = static_cast<std::uint64_t>(difference);
    const int leading = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low); // 128 when equal
    return std::max(0, leading - (128 - a.bits()));
}

// Whether inner lies in outer and is not outer itself.
bool strictlyInside(const Prefix &inner, const Prefix &outer)
{
    return inner.length() > outer.length() && veradine::contains(outer, inner);
}

} // namespace

const char *statusKey(BlockStatus status)
{
    return Statuses[static_cast<std::size_t>(status)];
}

std::optional<BlockStatus> statusFromKey(std::string_view key)
{
    for (std::size_t i = 0; i < Statuses.size(); ++i) {
        if (key == Statuses[i])
            return static_cast<BlockStatus>(i);
    }
    return std::nullopt;
}

std::span<const char *const> colourNames()
{
    return Colours;
}

bool isColour(std::string_view text)
{
    if (text.empty())
        return true;
    if (text.size() == 7 && text[0] == '#')
        return std::all_of(text.begin() + 1, text.end(), isHexDigit);
    return std::any_of(Colours.begin(), Colours.end(), [text](const char *name) { return text == name; });
}

bool hasNotes(const BlockFields &fields)
{
    return !fields.name.empty() || !fields.description.empty() || fields.vlan != NoVlan || !fields.tags.empty();
}

std::optional<Error> checkFields(const BlockFields &fields)
{
    for (const std::string *text : {&fields.name, &fields.description, &fields.colour}) {
        if (const std::size_t bad = firstNonUtf8(*text); bad != std::string_view::npos)
            return Error(ErrorCode::NotUtf8, 0, {byteText(static_cast<unsigned char>((*text)[bad]))});
    }
    if (fields.vlan > MaxVlan)
        return Error(ErrorCode::BadVlan, 0, {std::to_string(fields.vlan)});
    if (!isColour(fields.colour))
        return Error(ErrorCode::BadColour, 0, {'"' + fields.colour + '"'});
    for (std::size_t i = 0; i < fields.tags.size(); ++i) {
        const std::string &tag = fields.tags[i];
        if (const std::size_t bad = firstNonUtf8(tag); bad != std::string_view::npos)
            return Error(ErrorCode::NotUtf8, 0, {byteText(static_cast<unsigned char>(tag[bad]))});
        if (tag.empty() || hasControlCharacter(tag)
            || std::find(fields.tags.begin(), fields.tags.begin() + static_cast<std::ptrdiff_t>(i), tag)
                != fields.tags.begin() + static_cast<std::ptrdiff_t>(i))
            return Error(ErrorCode::BadTag, 0, {'"' + tag + '"'});
    }
    return std::nullopt;
}

// ---- The plan ----

const BlockFields *Plan::find(const Prefix &prefix) const
{
    const auto it = m_blocks.find(prefix);
    return it == m_blocks.end() ? nullptr : &it->second;
}

Plan::Blocks::const_iterator Plan::afterSubtree(const Prefix &block) const
{
    // Every block inside this one comes after it and no later than its last address as a host
    // prefix (address order, the shorter first); the first key past that is the next block outside.
    return m_blocks.upper_bound(Prefix(lastOf(block), block.bits()));
}

std::optional<Prefix> Plan::parentOf(const Prefix &prefix) const
{
    auto it = m_blocks.lower_bound(prefix);
    if (it == m_blocks.begin())
        return std::nullopt;
    --it;
    const Prefix &previous = it->first;
    // The block just before the prefix holds it when any block does, unless a sibling subtree
    // lies between them: then the parent is one of that block's ancestors, no longer than the bits
    // the two share.
    if (previous.family() != prefix.family())
        return std::nullopt;
    if (veradine::contains(previous, prefix))
        return previous;
    const int longest = std::min(
        {commonLength(previous.address(), prefix.address()), prefix.length() - 1, previous.length() - 1});
    for (int length = longest; length >= 0; --length) {
        const Prefix candidate = blockOf(Prefix(prefix.address(), length));
        if (m_blocks.count(candidate) != 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<Prefix> Plan::deepestHolding(const Prefix &prefix) const
{
    if (m_blocks.count(prefix) != 0)
        return prefix;
    return parentOf(prefix);
}

std::vector<Prefix> Plan::roots() const
{
    std::vector<Prefix> result;
    for (auto it = m_blocks.begin(); it != m_blocks.end(); it = afterSubtree(it->first))
        result.push_back(it->first);
    return result;
}

std::vector<Prefix> Plan::children(const Prefix &block) const
{
    if (!block.isValid())
        return roots();
    std::vector<Prefix> result;
    const auto end = afterSubtree(block);
    for (auto it = m_blocks.upper_bound(block); it != end; it = afterSubtree(it->first))
        result.push_back(it->first);
    return result;
}

bool Plan::hasChildren(const Prefix &block) const
{
    const auto it = m_blocks.upper_bound(block);
    return it != m_blocks.end() && strictlyInside(it->first, block);
}

std::vector<Block> Plan::descendants(const Prefix &block) const
{
    std::vector<Block> result;
    const auto end = afterSubtree(block);
    for (auto it = m_blocks.upper_bound(block); it != end; ++it)
        result.push_back({it->first, it->second});
    return result;
}

std::size_t Plan::descendantCount(const Prefix &block) const
{
    return static_cast<std::size_t>(std::distance(m_blocks.upper_bound(block), afterSubtree(block)));
}

std::vector<Prefix> Plan::freeSpace(const Prefix &block) const
{
    std::vector<Prefix> result;
    if (!block.isValid())
        return result;
    const Family family = block.family();
    const auto addGap = [&](Uint128 first, Uint128 last) {
        const Result<std::vector<Prefix>> gap = rangeToPrefixes(Address::fromBits(family, first),
                                                                Address::fromBits(family, last));
        result.insert(result.end(), gap->begin(), gap->end());
    };
    Uint128 next = block.address().value();
    const Uint128 last = lastOf(block).value();
    for (const Prefix &child : children(block)) {
        if (child.address().value() > next)
            addGap(next, child.address().value() - 1);
        const Uint128 childLast = lastOf(child).value();
        if (childLast == last)
            return result;
        next = childLast + 1;
    }
    addGap(next, last);
    return result;
}

std::optional<Prefix> Plan::firstBlockWithin(const Prefix &prefix) const
{
    const auto it = m_blocks.lower_bound(prefix);
    if (it == m_blocks.end() || !veradine::contains(prefix, it->first) || it->first.length() < prefix.length())
        return std::nullopt;
    return it->first;
}

// ---- Changes ----

Change Change::inverse() const
{
    Change result;
    result.removed = added;
    result.added = removed;
    result.edits.reserve(edits.size());
    for (const FieldEdit &edit : edits)
        result.edits.push_back({edit.prefix, edit.after, edit.before});
    if (settings)
        result.settings = SettingsEdit{settings->after, settings->before};
    return result;
}

std::optional<Error> Plan::perform(const Change &change)
{
    const auto misfit = [](const Prefix &prefix) {
        return Error(ErrorCode::ChangeNotApplicable, 0, {toString(prefix)});
    };
    // Every check first, so that a change that does not fit leaves the plan as it was: each block to
    // take out or to edit is there as the change expects it, and none is named twice.
    // The blocks come in address order, often one right after another in the map (the blocks of a
    // split): the one after the last found is tried before a search.
    const auto locate = [this](const Prefix &prefix, Blocks::iterator &last) {
        if (last != m_blocks.end() && ++last != m_blocks.end() && last->first == prefix)
            return last;
        return last = m_blocks.find(prefix);
    };
    std::vector<Blocks::iterator> gone;
    gone.reserve(change.removed.size());
    auto last = m_blocks.end();
    for (const Block &block : change.removed) {
        const auto it = locate(block.prefix, last);
        if (it == m_blocks.end() || it->second != block.fields)
            return misfit(block.prefix);
        gone.push_back(it);
    }
    std::vector<Blocks::iterator> edited;
    edited.reserve(change.edits.size());
    last = m_blocks.end();
    for (const FieldEdit &edit : change.edits) {
        const auto it = locate(edit.prefix, last);
        if (it == m_blocks.end() || it->second != edit.before)
            return misfit(edit.prefix);
        edited.push_back(it);
    }
    std::vector<const void *> named;
    named.reserve(gone.size() + edited.size());
    for (const auto &list : {&gone, &edited}) {
        for (const Blocks::iterator &it : *list)
            named.push_back(&*it);
    }
    std::sort(named.begin(), named.end());
    if (const auto twice = std::adjacent_find(named.begin(), named.end()); twice != named.end())
        return misfit(static_cast<const Blocks::value_type *>(*twice)->first);
    if (change.settings && !(change.settings->before == m_settings))
        return Error(ErrorCode::ChangeNotApplicable, 0, {"settings"});

    // The new blocks first (each next one right after the one before it, in address order); one
    // that is there already takes out again those put in before it.
    std::vector<Blocks::iterator> put;
    put.reserve(change.added.size());
    auto hint = change.added.empty() ? m_blocks.end() : m_blocks.lower_bound(change.added.front().prefix);
    for (const Block &block : change.added) {
        const std::size_t size = m_blocks.size();
        if (block.prefix.isValid() && blockOf(block.prefix) == block.prefix)
            hint = m_blocks.emplace_hint(hint, block.prefix, block.fields);
        if (m_blocks.size() == size) {
            for (const Blocks::iterator &it : put)
                m_blocks.erase(it);
            return misfit(block.prefix);
        }
        put.push_back(hint);
        ++hint;
    }
    for (const Blocks::iterator &it : gone)
        m_blocks.erase(it);
    for (std::size_t i = 0; i < edited.size(); ++i)
        edited[i]->second = change.edits[i].after;
    if (change.settings)
        m_settings = change.settings->after;
    return std::nullopt;
}

Result<Change> apply(Plan &plan, const Change &change)
{
    if (std::optional<Error> error = plan.perform(change))
        return *error;
    return change.inverse();
}

Result<Change> apply(Plan &plan, Change &&change)
{
    if (std::optional<Error> error = plan.perform(change))
        return *error;
    std::swap(change.removed, change.added);
    for (FieldEdit &edit : change.edits)
        std::swap(edit.before, edit.after);
    if (change.settings)
        std::swap(change.settings->before, change.settings->after);
    return std::move(change);
}

// ---- Helpers ----

Prefix blockOf(const Prefix &prefix)
{
    return Prefix(Address::fromBits(prefix.family(), prefix.address().value() & ~lowBits(prefix.hostBits())),
                  prefix.length());
}

Address lastOf(const Prefix &prefix)
{
    return Address::fromBits(prefix.family(), prefix.address().value() | lowBits(prefix.hostBits()));
}

std::string blockLabel(const Prefix &prefix, const BlockFields *fields)
{
    std::string label = toString(prefix);
    if (fields != nullptr && !fields->name.empty())
        label += " (" + fields->name + ')';
    return label;
}

void locate(std::string_view text, std::size_t offset, Error &error)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    offset = std::max(offset, lineStart);
    error.item = line;
    error.position = characterCount(text.substr(lineStart, offset - lineStart)) + 1;
}

std::size_t firstNonUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80; // the range of the second byte, which rules out overlong forms,
        unsigned char high = 0xBF; // surrogates and code points past U+10FFFF
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (i + 1 >= text.size() || byte(i + 1) < low || byte(i + 1) > high)
            return i;
        for (std::size_t k = 2; k < length; ++k) {
            if (!continuation(i + k))
                return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

} // namespace veradine
