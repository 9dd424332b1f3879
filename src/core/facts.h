// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What the editions show of a prefix and of a plan, as one model: the facts of a prefix in their
// order, and the rows of a plan with their columns. The command line's text, CSV and JSON, the
// page "Any Prefix" (its figures and Copy all), the planner's table and the window's export all
// take their fields and texts from here, and write them through writers.h, so that the same
// prefix or plan reads the same everywhere.
//
// Each fact and each cell has two forms:
//  - the value, for machines (JSON and CSV): counts as decimal digits without grouping (as JSON
//    strings: 2^128 does not fit a JSON number), addresses in their canonical text, the prefix
//    length as a number; an empty value is absent (JSON leaves the member out, CSV the cell empty),
//    but for a fact marked always (the registry's rfc: "rfc":"" for global space);
//  - the text, for people (aligned text and the window): counts grouped ("4,096"), "none (...)"
//    where there is no value, the network with its length. The texts come through tr() (the
//    window's installed translation; English elsewhere). An empty text is not shown to people.
//
// Masks of IPv6 are always written in hexadecimal groups (maskText), binary texts whole (32 or
// 128 bits), and reverse zones all of them (a box may shorten its display; Copy all does not).

#include "address.h"
#include "classless.h"
#include "planning.h"
#include "registry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veradine {

// ---- A prefix's facts ----

enum class FactKind : std::uint8_t {
    Text, // a JSON string
    Number, // a small whole number, a bare JSON number: the prefix length
    Count, // decimal digits, a JSON string; the text groups them in threes
    List, // several texts: a JSON array of strings (items); CSV and the text join them with one blank
    Entries, // registry entries: a JSON array of objects {"block","name","rfc","globally_reachable"};
             // CSV the value: each as "block name (RFC) reachable", joined by "; "
};

struct Fact
{
    const char *key = ""; // JSON member and CSV column: "first_host"
    std::string label; // the caption for people, through tr(): "First host"
    FactKind kind = FactKind::Text;
    std::string value; // for machines; empty: absent, unless always
    bool always = false; // JSON writes the member even when the value is empty
    std::string text; // for people; empty: not shown to people
    std::vector<std::string> items; // List: each item (value and text are then the items joined by " ")
    std::span<const RegistryEntry> entries; // Entries
};

// The facts of a prefix, always the same keys in the same order whatever the family, so that a
// CSV of prefixes of both families has one header (prefixFactKeys()). The first fifteen are the
// columns the command line has always written, in their order; the later ones follow them.
//
//   key                 label           value (machines)                text (people)
//   address             Address         the address as given            the same
//   network             Network         the network address             "10.45.192.0/20"
//   prefix              Prefix          20 (a JSON number)              "20", or "8 (no length given: the
//                                                                       classful length of class A)"
//   netmask             Netmask         maskText                        the same
//   wildcard            Wildcard        maskText                        the same
//   broadcast           Broadcast       IPv4 up to /30, else absent     the address, "none (point-to-point
//                                                                       link, RFC 3021)", "none (a single
//                                                                       host)", "none (IPv6)"
//   first_host          First host      under the host rule             the same
//   last_host           Last host       under the host rule             the same
//   addresses           Addresses       "4096"                          "4,096"
//   hosts               Hosts           usable, under the rule          grouped
//   type                Type            "private-use", "mixed", ...     "Private-Use (RFC 1918)"
//   type_name           -               the registry's name             (not shown)
//   rfc                 -               "RFC 1918"                      (not shown)
//   class               Class           "A" (IPv4), absent for IPv6     "A", "none (IPv6)"
//   family              -               "ipv4" / "ipv6"                 (not shown)
//   host_rule           Host rule       "standard" / "classic"          hostRuleName(): "standard (RFC 3021
//                                                                       /31, /32)"
//   globally_reachable  Reachable       flagName(): "yes", "no", "n/a", the same, and when the prefix
//                                       "mixed"                         holds entries of the registries:
//                                                                       "mixed: 192.0.0.0/29 IPv4 Service
//                                                                       Continuity Prefix (RFC 7335) no;
//                                                                       192.0.0.9/32 ... yes; ..."
//   within              -               the registry entries inside the (not shown: in the line above)
//                                       prefix (Entries; absent when
//                                       none: AddressType::within)
//   reverse_dns         Reverse DNS     the zones (a List)              all of them, blank-separated
//   binary              Binary          the network address in binary,  the same
//                                       all its bits, octets joined by
//                                       "." (IPv4), groups of 16 by ":"
struct PrefixFacts
{
    std::vector<Fact> facts;

    // The fact with the key; nullptr when there is none.
    const Fact *find(std::string_view key) const;
};

// The facts of the prefix (its address as given, host bits and all) under the host rule; source,
// when given, is how its length was read (a classful length is said so in the prefix's text).
PrefixFacts prefixFacts(const Prefix &prefix, HostRule rule = HostRule::Standard,
                        std::optional<LengthSource> source = std::nullopt);

// Registry entries as the text of the facts says them: "192.0.0.9/32 Port Control Protocol Anycast
// (RFC 7723) yes; ..." (the reachability through tr()).
std::string entriesText(std::span<const RegistryEntry> entries);

// The keys of prefixFacts(), in order: the CSV header's columns.
const std::vector<const char *> &prefixFactKeys();

// The name of a host rule as options and JSON give it: "standard", "classic"; and back (nullopt
// for any other word).
const char *hostRuleKey(HostRule rule);
std::optional<HostRule> hostRuleFromKey(std::string_view key);

// ---- A plan's rows ----

enum class PlanRowKind : std::uint8_t {
    Subnet, // a subnet of an equal split (named by its number, from 1), or a listed prefix (a range's,
            // a summary's: number 0, named by name, which may be empty)
    Placed, // a VLSM subnet placed for a request
    Free, // a block of the parent left free: named "(free)"
};

// One row of a plan, a small value made for each row as it is written or shown (nothing is held
// per row). The name is a view: the caller keeps what it points at alive while the row is used.
struct PlanRow
{
    PlanRowKind kind = PlanRowKind::Subnet;
    Prefix subnet; // host bits cleared by the writers
    Uint128 number = 0; // Subnet rows: the subnet's number, from 1; 0: the row is named by name
    std::string_view name; // Placed rows: the request's name; Subnet rows with number 0: their name
    Uint128 requested = 0; // Placed rows: the hosts asked for
};

// The columns of a plan row, in order.
enum class PlanColumn : std::uint8_t { Name, Subnet, FirstHost, LastHost, Broadcast, Hosts, Requested, Unused };
constexpr int PlanColumnCount = 8;
// "name", "subnet", "first_host", "last_host", "broadcast", "hosts", "requested", "unused"
extern const std::array<const char *, PlanColumnCount> PlanColumnKeys;
// "Name", "Subnet", "First host", "Last host", "Broadcast", "Hosts", "Requested", "Unused" (English;
// the window passes them through its translation)
extern const std::array<const char *, PlanColumnCount> PlanColumnLabels;
// "name,subnet,first_host,last_host,broadcast,hosts,requested,unused"
extern const char *const PlanCsvHeader;

// What each column holds, for every kind of row (hosts under the plan's host rule):
//   name        Subnet: its number; Placed: the request's name; Free: "(free)" (text through tr())
//   subnet      the subnet, "10.0.0.0/26"
//   first_host, last_host   its usable hosts (a free block's too: it could be used as it is)
//   broadcast   IPv4 up to /30; else empty (absent in JSON)
//   hosts       its usable hosts
//   requested   Placed rows: the hosts asked for; else empty
//   unused      one meaning everywhere: the usable hosts no request takes. Placed rows: hosts -
//               requested; Free rows: the usable hosts of the free block (not its addresses: a
//               free /30 has 2 unused under the standard rule); Subnet rows: empty.
// value: for machines (counts ungrouped); empty when the row has none.
std::string planCellValue(const PlanRow &row, PlanColumn column, HostRule rule);
// text: for people (counts grouped, "(free)" translated); empty when the row has none.
std::string planCellText(const PlanRow &row, PlanColumn column, HostRule rule);

// The rows of a VLSM plan in address order: its placed subnets and its free blocks merged. The rows'
// names point into the plan, which must outlive them.
std::vector<PlanRow> planRows(const VlsmPlan &plan);

// The row of an equal split's subnet index (from 0).
PlanRow splitRow(const Split &split, Uint128 index);

} // namespace veradine
