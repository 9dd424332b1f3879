// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Codes, the generator that turns a code into problems, and the session's score.
//
// The generator's sequence is part of the program's promise: a class that shares a code expects
// the same problems in every later version. Do not change what it draws, or in which order,
// without a new set letter; the test's table of known codes catches any change.

#include "practice.h"

#include "classful.h"
#include "core_text.h"
#include "practice_internal.h"

#include <algorithm>
#include <array>
#include <random>

namespace veradine::practice {

namespace {

// Crockford's base 32: the digits and the letters but I, L, O and U.
constexpr char CodeDigits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

char32_t upper(char32_t ch)
{
    return ch >= U'a' && ch <= U'z' ? ch - U'a' + U'A' : ch;
}

// The dash of a code, and the dashes a word processor or a slide puts in its place: the hyphen,
// the non-breaking hyphen, the figure dash, the en dash and the minus sign.
bool isDash(char32_t ch)
{
    return ch == U'-' || ch == 0x2010 || ch == 0x2011 || ch == 0x2012 || ch == 0x2013 || ch == 0x2212;
}

int codeDigitValue(char32_t ch)
{
    const char32_t c = upper(ch);
    for (int i = 0; i < 32; ++i) {
        if (c == static_cast<char32_t>(CodeDigits[i]))
            return i;
    }
    return -1;
}

} // namespace

Code Code::fresh(Set set, int level)
{
    std::random_device source;
    // 2^20 divides 2^32: the remainder is as even as the source.
    const auto seed = static_cast<std::uint32_t>(source() % SeedCount);
    return Code{set, std::clamp(level, 1, 3), seed};
}

std::string codeText(const Code &code)
{
    std::string text;
    text += code.set == Set::Classful ? 'C' : 'L';
    text += static_cast<char>('0' + std::clamp(code.level, 1, 3));
    text += '-';
    for (int shift = 15; shift >= 0; shift -= 5)
        text += CodeDigits[(code.seed >> shift) & 31];
    return text;
}

Result<Code> parseCode(std::string_view text)
{
    const Trimmed trimmed = trim(text);
    const std::vector<Character> chars = characters(trimmed.text);
    if (chars.empty())
        return Error(ErrorCode::EmptyCode, 0);
    Code code;
    int seedDigits = 0;
    int read = 0; // characters of the code read, the dash not counted
    bool dash = false; // the one dash after the level, read
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t ch = chars[i].value;
        const std::size_t position = trimmed.offset + i + 1;
        const auto quoted = [&] { return quotedCharacterAt(trimmed.text, chars[i].offset); };
        // Blanks anywhere, as a code read out or copied from a slide has them ("C2 7KQ4").
        if (isBlank(ch))
            continue;
        if (read == 2 && !dash && isDash(ch)) {
            dash = true;
            continue;
        }
        if (read == 0) {
            const char32_t letter = upper(ch);
            if (letter != U'C' && letter != U'L')
                return Error(ErrorCode::CodeSetLetter, position, {quoted()});
            code.set = letter == U'C' ? Set::Classful : Set::Classless;
        } else if (read == 1) {
            if (ch < U'1' || ch > U'3')
                return Error(ErrorCode::CodeLevel, position, {quoted()});
            code.level = static_cast<int>(ch - U'0');
        } else if (read < 6) {
            const int value = codeDigitValue(ch);
            if (value < 0) {
                const char32_t letter = upper(ch);
                if (letter == U'O')
                    return Error(ErrorCode::CodeLetterO, position);
                if (letter == U'I' || letter == U'L')
                    return Error(ErrorCode::CodeLetterIL, position, {letter == U'I' ? "I" : "L"});
                if (letter == U'U')
                    return Error(ErrorCode::CodeLetterU, position);
                return Error(ErrorCode::CharacterNotInCode, position, {quoted()});
            }
            code.seed = code.seed << 5 | static_cast<std::uint32_t>(value);
            ++seedDigits;
        } else {
            return Error(ErrorCode::CodeTooLong, position);
        }
        ++read;
    }
    if (seedDigits < 4)
        return Error(ErrorCode::CodeTooShort, trimmed.offset + chars.size() + 1);
    return code;
}

std::string setName(Set set)
{
    return set == Set::Classful ? tr("classful") : tr("classless");
}

std::string kindName(Kind kind)
{
    switch (kind) {
    case Kind::ClassAndBits:
        return tr("Class and bits available");
    case Kind::Subnets:
        return tr("Total and useable subnets");
    case Kind::Hosts:
        return tr("Hosts per subnet and useable hosts");
    case Kind::Mask:
        return tr("Subnet mask");
    case Kind::SubnetAddresses:
        return tr("A subnet's addresses");
    case Kind::BitsForSubnets:
        return tr("Bits for a number of subnets");
    case Kind::BitsForHosts:
        return tr("Bits for a number of hosts");
    case Kind::HostSubnet:
        return tr("The subnet of a host");
    case Kind::PrefixForSubnets:
        return tr("Prefix for a number of subnets");
    case Kind::PrefixForHosts:
        return tr("Prefix for a number of hosts");
    case Kind::PointToPoint:
        return tr("/30, /31 and /32");
    case Kind::ContainingSubnet:
        return tr("The subnet of an address");
    case Kind::Ipv6Count:
        return tr("IPv6 subnet counts");
    case Kind::Ipv6Subnet:
        return tr("The IPv6 subnet of an address");
    case Kind::NibbleZones:
        return tr("Reverse zones on nibble boundaries");
    case Kind::Vlsm:
        return tr("VLSM placement");
    }
    return {};
}

// ---- The generator ----

namespace {

// The kinds of a set's level, in the order the generator knows them.
std::vector<Kind> kindsOf(Set set, int level)
{
    if (set == Set::Classful) {
        switch (level) {
        case 1:
            return {Kind::ClassAndBits, Kind::Subnets, Kind::Hosts};
        case 2:
            return {Kind::Mask, Kind::SubnetAddresses, Kind::BitsForSubnets, Kind::Hosts};
        default:
            return {Kind::HostSubnet, Kind::BitsForHosts, Kind::SubnetAddresses, Kind::BitsForSubnets};
        }
    }
    switch (level) {
    case 1:
        return {Kind::PrefixForSubnets, Kind::PrefixForHosts, Kind::PointToPoint};
    case 2:
        return {Kind::ContainingSubnet, Kind::Ipv6Count, Kind::Ipv6Subnet, Kind::PointToPoint};
    default:
        return {Kind::Vlsm, Kind::NibbleZones, Kind::ContainingSubnet, Kind::Ipv6Subnet};
    }
}

// The state of a stream of the code: one per problem, and one (index -1) per round of kinds.
std::uint64_t streamState(const Code &code, std::int64_t stream)
{
    return 0x5645524144494E45u ^ (static_cast<std::uint64_t>(code.set) << 62)
        ^ (static_cast<std::uint64_t>(code.level) << 56) ^ (static_cast<std::uint64_t>(code.seed) << 32)
        ^ static_cast<std::uint64_t>(stream);
}

// The kind of problem index: the level's kinds, shuffled anew for each round through them.
Kind kindAt(const Code &code, int index)
{
    std::vector<Kind> kinds = kindsOf(code.set, code.level);
    const int count = static_cast<int>(kinds.size());
    Rng rng(streamState(code, -1 - index / count));
    for (int i = count - 1; i > 0; --i) // Fisher and Yates
        std::swap(kinds[static_cast<std::size_t>(i)], kinds[rng.below(static_cast<std::uint64_t>(i) + 1)]);
    return kinds[static_cast<std::size_t>(index % count)];
}

// A classful network: classes C and B at level 1, A to C above.
Ipv4Address drawNetwork(Rng &rng, int level)
{
    const char letter = level == 1 ? "CB"[rng.below(2)] : "ABC"[rng.below(3)];
    // One draw per statement: the order of draws within one expression is not fixed by C++.
    const std::uint32_t first = static_cast<std::uint32_t>(letter == 'A'       ? rng.between(1, 126)
                                                               : letter == 'B' ? rng.between(128, 191)
                                                                               : rng.between(192, 223));
    std::uint32_t value = first << 24;
    if (letter == 'B')
        value |= static_cast<std::uint32_t>(rng.below(256)) << 16;
    else if (letter == 'C')
        value |= static_cast<std::uint32_t>(rng.below(65536)) << 8;
    return Ipv4Address{value};
}

int drawSubnetBits(Rng &rng, Ipv4Address network, int level)
{
    const int available = classful::bitsAvailable(classful::networkClass(network.octet(0)));
    return static_cast<int>(rng.between(2, level == 1 ? std::min(available, 8) : available));
}

// A number of hosts (or subnets, with reserve 2) that needs exactly bits bits: more than
// 2^(bits - 1) - reserve, at most 2^bits - reserve, and at least 1.
std::int64_t drawNeeding(Rng &rng, int bits, int reserve)
{
    const std::int64_t high = (std::int64_t{1} << bits) - reserve;
    const std::int64_t low = std::max<std::int64_t>(1, (std::int64_t{1} << (bits - 1)) - reserve + 1);
    return rng.between(low, high);
}

// A private IPv4 address: 10/8, 172.16/12 or 192.168/16.
Ipv4Address drawPrivate(Rng &rng)
{
    switch (rng.below(3)) {
    case 0:
        return Ipv4Address{0x0A000000u | static_cast<std::uint32_t>(rng.below(1u << 24))};
    case 1:
        return Ipv4Address{0xAC100000u | static_cast<std::uint32_t>(rng.below(1u << 20))};
    default:
        return Ipv4Address{0xC0A80000u | static_cast<std::uint32_t>(rng.below(1u << 16))};
    }
}

// An address of 2001:db8::/32, the documentation prefix (RFC 3849).
Address drawDocumentationV6(Rng &rng)
{
    const Uint128 middle = rng.next();
    const Uint128 low = rng.next() >> 32;
    return Address(Ipv6Address{static_cast<Uint128>(0x20010DB8u) << 96 | middle << 32 | low});
}

Problem draw(Kind kind, Rng &rng, int level)
{
    switch (kind) {
    case Kind::ClassAndBits:
        return make::classAndBits(drawNetwork(rng, level));
    case Kind::Subnets:
    case Kind::Hosts:
    case Kind::Mask: {
        const Ipv4Address network = drawNetwork(rng, level);
        const int bits = drawSubnetBits(rng, network, level);
        return kind == Kind::Subnets ? make::subnets(network, bits)
            : kind == Kind::Hosts    ? make::hosts(network, bits)
                                     : make::mask(network, bits);
    }
    case Kind::SubnetAddresses: {
        const Ipv4Address network = drawNetwork(rng, level);
        const int bits = drawSubnetBits(rng, network, level);
        return make::subnetAddresses(network, bits, rng.between(2, (std::int64_t{1} << bits) - 1));
    }
    case Kind::BitsForSubnets: {
        const Ipv4Address network = drawNetwork(rng, level);
        return make::bitsForSubnets(network, drawNeeding(rng, drawSubnetBits(rng, network, level), 2));
    }
    case Kind::BitsForHosts: {
        const Ipv4Address network = drawNetwork(rng, level);
        const int available = classful::bitsAvailable(classful::networkClass(network.octet(0)));
        const int hostBits = static_cast<int>(rng.between(2, available)); // leaves at least 2 subnet bits
        return make::bitsForHosts(network, drawNeeding(rng, hostBits, 2));
    }
    case Kind::HostSubnet: {
        const Ipv4Address network = drawNetwork(rng, level);
        const int bits = drawSubnetBits(rng, network, level);
        const int hostBits = 32 - classful::networkBits(classful::networkClass(network.octet(0))) - bits;
        const std::uint32_t subnet = static_cast<std::uint32_t>(rng.between(1, (std::int64_t{1} << bits) - 2));
        const std::uint32_t offset = static_cast<std::uint32_t>(rng.between(1, (std::int64_t{1} << hostBits) - 2));
        return make::hostSubnet(network, bits, Ipv4Address{network.value + (subnet << hostBits) + offset});
    }
    case Kind::PrefixForSubnets: {
        const Ipv4Address base = drawPrivate(rng);
        const int parentLength = base.octet(0) == 192 ? 24 : 16;
        const int bits = static_cast<int>(rng.between(1, std::min(8, 30 - parentLength)));
        return make::prefixForSubnets(Prefix{Address(base), parentLength},
                                      static_cast<Uint128>(drawNeeding(rng, bits, 0)));
    }
    case Kind::PrefixForHosts:
        return make::prefixForHosts(static_cast<Uint128>(drawNeeding(rng, static_cast<int>(rng.between(2, 12)), 2)));
    case Kind::PointToPoint: {
        static constexpr std::array<std::uint32_t, 3> Documentation = {0xC0000200u, 0xC6336400u, 0xCB007100u};
        const std::uint32_t block = Documentation[rng.below(3)];
        const std::uint32_t address = block | static_cast<std::uint32_t>(rng.below(256));
        return make::pointToPoint(Prefix{Address(Ipv4Address{address}), static_cast<int>(rng.between(30, 32))});
    }
    case Kind::ContainingSubnet: {
        const Ipv4Address address = drawPrivate(rng);
        const int length = static_cast<int>(level == 2 ? rng.between(22, 30) : rng.between(17, 30));
        return make::containingSubnet(Address(address), length);
    }
    case Kind::Ipv6Count: {
        const Address address = drawDocumentationV6(rng);
        return make::ipv6Count(Prefix{address, static_cast<int>(rng.between(32, 56))});
    }
    case Kind::Ipv6Subnet: {
        static constexpr std::array<int, 4> Lengths = {48, 52, 56, 60};
        const Address address = drawDocumentationV6(rng);
        return make::ipv6Subnet(address, Lengths[rng.below(Lengths.size())]);
    }
    case Kind::NibbleZones: {
        const Address address = drawDocumentationV6(rng);
        const int boundary = static_cast<int>(4 * rng.between(8, 15));
        const int length = boundary + static_cast<int>(rng.between(1, 3));
        return make::nibbleZones(Prefix{address, length});
    }
    case Kind::Vlsm: {
        // Three or four subnets of different sizes (2^2 to 2^7 addresses): they always fit a /24,
        // and no two tie for the same place.
        const Ipv4Address base = drawPrivate(rng);
        std::array<int, 6> sizes = {2, 3, 4, 5, 6, 7};
        for (int i = 5; i > 0; --i)
            std::swap(sizes[static_cast<std::size_t>(i)], sizes[rng.below(static_cast<std::uint64_t>(i) + 1)]);
        const int count = static_cast<int>(rng.between(3, 4));
        const std::array<std::string, 4> names = {tr("Sales"), tr("Lab"), tr("Office"), tr("Link")};
        std::vector<std::pair<std::string, Uint128>> requests;
        for (int i = 0; i < count; ++i) {
            requests.emplace_back(names[static_cast<std::size_t>(i)],
                                  static_cast<Uint128>(drawNeeding(rng, sizes[static_cast<std::size_t>(i)], 2)));
        }
        return make::vlsm(Prefix{Address(base), 24}, requests);
    }
    }
    return {};
}

} // namespace

Problem problemAt(const Code &code, int index)
{
    const Code tidy{code.set, std::clamp(code.level, 1, 3), code.seed % Code::SeedCount};
    const int at = std::max(index, 0);
    Rng rng(streamState(tidy, at));
    return draw(kindAt(tidy, at), rng, tidy.level);
}

// ---- Sessions ----

Session::Session(const Code &code, int length)
    : m_code(code)
{
    const int count = std::clamp(length, 1, 1000);
    m_records.resize(static_cast<std::size_t>(count));
    m_problems.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        m_problems.push_back(problemAt(code, i));
}

const Problem &Session::problem() const
{
    return m_problems[static_cast<std::size_t>(std::min(m_current, length() - 1))];
}

Check Session::answer(const std::vector<std::string> &answers)
{
    const Check check = problem().check(answers);
    if (finished())
        return check;
    ProblemRecord &record = m_records[static_cast<std::size_t>(m_current)];
    if (record.outcome != Outcome::Open)
        return check;
    if (check.verdict == Verdict::Right)
        record.outcome = record.wrongTries == 0 && !record.workingShown ? Outcome::RightFirstTime
                                                                        : Outcome::RightAfterHelp;
    else if (check.verdict == Verdict::Wrong)
        ++record.wrongTries;
    return check;
}

std::vector<std::string> Session::showWorking()
{
    if (!finished()) {
        ProblemRecord &record = m_records[static_cast<std::size_t>(m_current)];
        if (record.outcome == Outcome::Open)
            record.workingShown = true;
    }
    return problem().working();
}

void Session::skip()
{
    if (finished())
        return;
    ProblemRecord &record = m_records[static_cast<std::size_t>(m_current)];
    if (record.outcome == Outcome::Open)
        record.outcome = Outcome::Skipped;
    next();
}

void Session::next()
{
    if (!finished())
        ++m_current;
}

Score Session::score() const
{
    Score score;
    for (const ProblemRecord &record : m_records) {
        switch (record.outcome) {
        case Outcome::Open:
            ++score.open;
            break;
        case Outcome::RightFirstTime:
            ++score.rightFirstTime;
            break;
        case Outcome::RightAfterHelp:
            ++score.rightAfterHelp;
            break;
        case Outcome::Skipped:
            ++score.skipped;
            break;
        }
    }
    return score;
}

std::string Session::summary() const
{
    std::string text = tr("Veradine practice, code %1 (%2, level %3)")
                           .arg(codeText(m_code), setName(m_code.set))
                           .arg(m_code.level)
                           .str();
    text += "\n\n";
    for (int i = 0; i < length(); ++i) {
        const ProblemRecord &r = record(i);
        std::string outcome;
        switch (r.outcome) {
        case Outcome::Open:
            outcome = tr("not answered");
            break;
        case Outcome::RightFirstTime:
            outcome = tr("right first time");
            break;
        case Outcome::RightAfterHelp:
            outcome = tr("right after help");
            break;
        case Outcome::Skipped:
            outcome = tr("skipped");
            break;
        }
        std::string notes;
        if (r.wrongTries > 0)
            notes = tr("wrong tries: %1").arg(r.wrongTries);
        if (r.workingShown)
            notes += (notes.empty() ? "" : ", ") + tr("working shown").str();
        if (!notes.empty())
            outcome += " (" + notes + ")";
        text +=
            tr("%1. %2: %3").arg(i + 1).arg(kindName(m_problems[static_cast<std::size_t>(i)].kind()), outcome).str();
        text += '\n';
    }
    const Score s = score();
    text += '\n';
    for (const std::string &line : {tr("Right first time: %1 of %2").arg(s.rightFirstTime).arg(length()).str(),
                                    tr("Right after help: %1").arg(s.rightAfterHelp).str(),
                                    tr("Skipped: %1").arg(s.skipped).str(), tr("Not answered: %1").arg(s.open).str()})
        text += line + '\n';
    return text;
}

} // namespace veradine::practice
