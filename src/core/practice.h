// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Practice: problems drawn from the core, answers checked as a person writes them, the working
// shown step by step, a short code that gives a whole class the same problems, and the score of a
// session.
//
// A code ("C2-7KQ4") names a set (C classful, L classless), a level (1 to 3) and a seed (four
// characters of Crockford's base 32). Problem n of a code is the same on every machine and in every
// later version: it comes from a fixed generator in integer arithmetic (SplitMix64), never from the
// standard library's distributions. The answers and the working are computed by the core when asked.
//
// A page drives it like this:
//   Session session(*parseCode(typed));          // or Session(Code::fresh(Set::Classful, 1))
//   const Problem &problem = session.problem();  // text(), partCount(), label(i)
//   Check check = session.answer(answers);       // one text per part
//   if (check.verdict != Verdict::Right) show(check.message) and mark check.part;
//   session.showWorking();                       // the steps, as lines
//   session.next();                              // or session.skip()
//   clipboard(session.summary());

#include "address.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veradine::practice {

// ---- Codes ----

enum class Set : std::uint8_t { Classful, Classless };

struct Code
{
    Set set = Set::Classful;
    int level = 1; // 1 to 3
    std::uint32_t seed = 0; // 20 bits: four characters of Crockford's base 32

    static constexpr std::uint32_t SeedCount = 1u << 20;
    // A code with a seed from the system's random source, for a new session.
    static Code fresh(Set set, int level);

    friend bool operator==(const Code &, const Code &) = default;
};

// "C2-7KQ4": the set's letter, the level, a dash, the seed.
std::string codeText(const Code &code);
// Reads a code as a person types it: blanks anywhere ignored ("c2 7kq4"), letters in either case,
// the dash after the level optional (a hyphen, an en dash or a minus sign). An error names the
// offending character's position and says why.
Result<Code> parseCode(std::string_view text);

// The name of a set, for the page and the summary: "classful", "classless".
std::string setName(Set set);

// ---- Problems ----

enum class Kind : std::uint8_t {
    // classful, in the main page's terms
    ClassAndBits,
    Subnets,
    Hosts,
    Mask,
    SubnetAddresses,
    BitsForSubnets,
    BitsForHosts,
    HostSubnet,
    // classless
    PrefixForSubnets,
    PrefixForHosts,
    PointToPoint,
    ContainingSubnet,
    Ipv6Count,
    Ipv6Subnet,
    NibbleZones,
    Vlsm,
};

// A short name of the kind of problem: "Subnet mask", "VLSM placement".
std::string kindName(Kind kind);

// What an answer part takes: the forms its question asks for and no other, so that a box never
// takes an answer that leaves out the skill it asks for; another form gets a message that names the
// form asked for. Every kind accepts blanks around the answer.
enum class AnswerKind : std::uint8_t {
    Count, // a whole number: "2046", "2,046", "2 046" (also thin and no-break spaces), "2^11",
           // "2^11-2" or "2^11 − 2"; not "2046.0", "-2", "20,46", "3^2"
    ClassLetter, // "B", "b", "class B"
    Ipv4Address, // dotted decimal, padded or not: "172.16.16.1", "172.016.016.001"; not with "/21"
    Mask, // an IPv4 mask in dotted decimal: "255.255.248.0", "255.255.248.000"; not "/21" or "21"
    PrefixLength, // "21", "/21"; not a mask
    Prefix, // address/length of either family, IPv6 in any RFC 4291 form; not an address alone, nor
            // an IPv4 address with a mask
    ReverseZone, // "8.b.d.0.1.0.0.2.ip6.arpa", trailing dot optional, either case
};

enum class Verdict : std::uint8_t {
    Right,
    Wrong, // read, but not the answer
    Malformed, // not readable as an answer of its kind (an empty answer among them)
};

struct PartCheck
{
    Verdict verdict = Verdict::Right;
    std::string message; // empty when right; never the answer itself
    std::size_t position = 0; // malformed: the offending character, from 1 (0: the answer as a whole)
};

struct Check
{
    Verdict verdict = Verdict::Right; // Malformed if any part is, else Wrong if any part is
    int part = -1; // the first part that is malformed, else the first that is wrong; -1 when right
    std::string message; // that part's label and message: "Broadcast address: the third octet is wrong"
    std::vector<PartCheck> parts; // one per part
};

// A read answer or an expected one.
struct Value
{
    Uint128 number = 0; // Count (and a class letter's code)
    Prefix prefix; // Ipv4Address: the address; Mask, PrefixLength: the length; Prefix: both
    std::string text; // ReverseZone: lower case, no trailing dot
};

struct Part
{
    std::string label; // "Useable subnets"
    AnswerKind kind = AnswerKind::Count;
    Value expected;
    bool padded = false; // an IPv4 answer is shown as the main page shows it, "172.016.016.000"
    // A hint for a wrong answer that says what the answer given is (optional): empty for none.
    std::function<std::string(const Value &)> hint;
};

class Problem
{
public:
    Problem() = default;
    Problem(Kind kind, std::string text, std::vector<Part> parts, std::function<std::vector<std::string>()> working);

    Kind kind() const { return m_kind; }
    // The problem in words, with every number it needs.
    const std::string &text() const { return m_text; }
    int partCount() const { return static_cast<int>(m_parts.size()); }
    const Part &part(int index) const { return m_parts.at(static_cast<std::size_t>(index)); }
    std::string label(int index) const { return part(index).label; }

    // The answer of a part as the program writes it, for showing once a problem is skipped.
    std::string answerText(int index) const;

    PartCheck checkPart(int index, std::string_view answer) const;
    // One answer per part; missing ones count as empty.
    Check check(const std::vector<std::string> &answers) const;

    // The worked steps, formula first, then each number: computed by the core on every call.
    std::vector<std::string> working() const;

private:
    Kind m_kind = Kind::ClassAndBits;
    std::string m_text;
    std::vector<Part> m_parts;
    std::function<std::vector<std::string>()> m_working;
};

// Problem index (from 0) of a code: the same problem for the same code and index, always.
Problem problemAt(const Code &code, int index);

// The problems built from given numbers (the generator draws the numbers, then calls these). The
// classful network is taken as the class's network of the address (its host bits cleared).
namespace make {
Problem classAndBits(Ipv4Address network);
Problem subnets(Ipv4Address network, int subnetBits);
Problem hosts(Ipv4Address network, int subnetBits);
Problem mask(Ipv4Address network, int subnetBits);
Problem subnetAddresses(Ipv4Address network, int subnetBits, std::int64_t subnet); // subnet from 1
Problem bitsForSubnets(Ipv4Address network, std::int64_t useableSubnets);
Problem bitsForHosts(Ipv4Address network, std::int64_t hostsPerSubnet);
Problem hostSubnet(Ipv4Address network, int subnetBits, Ipv4Address host);
Problem prefixForSubnets(const Prefix &parent, Uint128 subnets);
Problem prefixForHosts(Uint128 hosts);
Problem pointToPoint(const Prefix &prefix);
Problem containingSubnet(const Address &address, int length);
Problem ipv6Count(const Prefix &parent);
Problem ipv6Subnet(const Address &address, int length);
Problem nibbleZones(const Prefix &prefix);
Problem vlsm(const Prefix &parent, const std::vector<std::pair<std::string, Uint128>> &requests);
} // namespace make

// Reads an answer of the kind (prefixes and prefix lengths of the family); an error says why it
// cannot be read.
Result<Value> readAnswer(AnswerKind kind, std::string_view answer, Family family = Family::V4);

// ---- Sessions ----

enum class Outcome : std::uint8_t {
    Open, // not answered right yet
    RightFirstTime, // right with no wrong try and no working shown before
    RightAfterHelp, // right after a wrong try or after the working was shown
    Skipped,
};

struct ProblemRecord
{
    Outcome outcome = Outcome::Open;
    int wrongTries = 0; // malformed answers are not counted: they are typing slips, not tries
    bool workingShown = false; // before the right answer
};

struct Score
{
    int rightFirstTime = 0;
    int rightAfterHelp = 0;
    int skipped = 0;
    int open = 0;
};

// A run through the problems of a code. The problems are drawn when first reached.
class Session
{
public:
    static constexpr int DefaultLength = 10;
    explicit Session(const Code &code, int length = DefaultLength);

    const Code &code() const { return m_code; }
    int length() const { return static_cast<int>(m_records.size()); }
    int current() const { return m_current; } // from 0; length() when the session is over
    bool finished() const { return m_current >= length(); }
    const Problem &problem() const; // the current one (finished(): the last)
    const ProblemRecord &record(int index) const { return m_records.at(static_cast<std::size_t>(index)); }

    // Checks the current problem's answers and keeps the outcome. Once a problem is right or
    // skipped, further answers are checked but change nothing.
    Check answer(const std::vector<std::string> &answers);
    // The current problem's working; shown before the right answer, it counts as help.
    std::vector<std::string> showWorking();
    // Gives up the current problem (if it is not right already) and moves on.
    void skip();
    // Moves on; a problem left open stays open.
    void next();

    Score score() const;
    // Plain text for a teacher: the code, each problem's outcome, the totals.
    std::string summary() const;

private:
    Code m_code;
    int m_current = 0;
    std::vector<ProblemRecord> m_records;
    std::vector<Problem> m_problems; // drawn so far
};

} // namespace veradine::practice
