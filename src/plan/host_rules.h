// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// Which addresses of a subnet a plan counts as usable hosts: the core's two rules, and those of the
// clouds, which keep a few addresses of every subnet for themselves and allow subnets of some sizes
// only. Every usable-host figure of a plan, its VLSM and its "hosts needed" follow the plan's rule.
//
// IPv4:
//  - standard: the core's HostRule::Standard (RFC 3021: both addresses of a /31, the one of a /32);
//  - classic: the core's HostRule::Classic (no /31 or /32 for hosts);
//  - AWS: 5 reserved (network, +1 router, +2 DNS, +3 future use, broadcast), subnets /16 to /28;
//  - Azure: 5 reserved (network, +1 gateway, +2 and +3 DNS, broadcast), subnets /2 to /29;
//  - Google Cloud: 4 reserved (network, +1 gateway, second-to-last, broadcast), subnets /8 to /29;
//  - Oracle Cloud: 3 reserved (network, +1 gateway, broadcast), subnets /16 to /30.
// IPv6, what each provider documents for its subnets:
//  - AWS: subnets /44 to /64, and the first four and the last address of each reserved, as in IPv4;
//  - Azure: subnets of exactly /64, the same five addresses reserved as in IPv4;
//  - Google Cloud and Oracle Cloud: subnets of exactly /64, with no reservation documented beyond
//    the standard rule's: every address but the Subnet-Router anycast address (the first) is usable.
// A prefix outside the sizes a cloud allows still gets its figures (a VPC's /16 under AWS counts
// 65,531 addresses); fitsRule() says whether the cloud would take it as a subnet.

#include "address.h"
#include "classless.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace veradine {

enum class PlanRule : std::uint8_t { Standard, Classic, Aws, Azure, GoogleCloud, OracleCloud };

// The rule's key in files and on the command line: "standard", "classic", "aws", "azure", "gcp", "oci".
const char *planRuleKey(PlanRule rule);
std::optional<PlanRule> planRuleFromKey(std::string_view key);
// The rule as outputs name it: "AWS (5 addresses reserved in every subnet, /16 to /28)".
const char *planRuleName(PlanRule rule);

// The subnet lengths a cloud allows for the family, shortest and longest; the core's rules allow
// every length.
struct SubnetLengths
{
    int shortest = 0; // the largest subnet
    int longest = 0; // the smallest subnet
};
SubnetLengths subnetLengths(PlanRule rule, Family family);
// Whether the prefix's length is one the rule allows for a subnet.
bool fitsRule(const Prefix &prefix, PlanRule rule);

// The usable hosts of a prefix under the rule; when there are none, the first and the last host are
// the prefix's network and last address.
struct HostFacts
{
    Uint128 count = 0;
    Address first;
    Address last;
};
HostFacts hostFacts(const Prefix &prefix, PlanRule rule);

// The longest prefix length (the smallest subnet) that holds hosts usable hosts under the rule and
// that the rule allows for a subnet; nullopt when no allowed length holds them (or hosts is 0).
std::optional<int> subnetLengthForHosts(Family family, Uint128 hosts, PlanRule rule);

} // namespace veradine
