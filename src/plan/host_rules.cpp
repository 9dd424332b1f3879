// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "host_rules.h"

#include "planning.h"

#include <algorithm>
#include <array>

namespace veradine {

namespace {

// What a cloud keeps of every subnet, counted from its two ends, and the sizes it allows.
struct CloudRule
{
    int leading = 0; // addresses kept from the start (the network address among them)
    int trailing = 0; // from the end (the broadcast address among them)
    SubnetLengths lengths;
};

struct RuleEntry
{
    PlanRule rule;
    const char *key;
    const char *name;
    CloudRule v4;
    CloudRule v6;
};

// Standard and Classic count through the core; their entries here only name them.
constexpr std::array<RuleEntry, 6> rules{{
    {PlanRule::Standard, "standard", "standard (RFC 3021 /31, /32)", {}, {}},
    {PlanRule::Classic, "classic", "no /31 and /32 for hosts", {}, {}},
    {PlanRule::Aws,
     "aws",
     "AWS (5 addresses reserved in every subnet, /16 to /28)",
     {4, 1, {16, 28}},
     {4, 1, {44, 64}}},
    {PlanRule::Azure,
     "azure",
     "Azure (5 addresses reserved in every subnet, /2 to /29)",
     {4, 1, {2, 29}},
     {4, 1, {64, 64}}},
    {PlanRule::GoogleCloud,
     "gcp",
     "Google Cloud (4 addresses reserved in every subnet, /8 to /29)",
     {2, 2, {8, 29}},
     {1, 0, {64, 64}}},
    {PlanRule::OracleCloud,
     "oci",
     "Oracle Cloud (3 addresses reserved in every subnet, /16 to /30)",
     {2, 1, {16, 30}},
     {1, 0, {64, 64}}},
}};

const RuleEntry &entry(PlanRule rule)
{
    return rules[static_cast<std::size_t>(rule)];
}

bool isCoreRule(PlanRule rule)
{
    return rule == PlanRule::Standard || rule == PlanRule::Classic;
}

HostRule coreRule(PlanRule rule)
{
    return rule == PlanRule::Classic ? HostRule::Classic : HostRule::Standard;
}

const CloudRule &cloudRule(PlanRule rule, Family family)
{
    return family == Family::V4 ? entry(rule).v4 : entry(rule).v6;
}

} // namespace

const char *planRuleKey(PlanRule rule)
{
    return entry(rule).key;
}

std::optional<PlanRule> planRuleFromKey(std::string_view key)
{
    for (const RuleEntry &candidate : rules) {
        if (key == candidate.key)
            return candidate.rule;
    }
    return std::nullopt;
}

const char *planRuleName(PlanRule rule)
{
    return entry(rule).name;
}

SubnetLengths subnetLengths(PlanRule rule, Family family)
{
    if (isCoreRule(rule))
        return {0, addressBits(family)};
    return cloudRule(rule, family).lengths;
}

bool fitsRule(const Prefix &prefix, PlanRule rule)
{
    const SubnetLengths lengths = subnetLengths(rule, prefix.family());
    return prefix.length() >= lengths.shortest && prefix.length() <= lengths.longest;
}

HostFacts hostFacts(const Prefix &prefix, PlanRule rule)
{
    if (isCoreRule(rule))
        return {hostCount(prefix, coreRule(rule)), firstHost(prefix, coreRule(rule)), lastHost(prefix, coreRule(rule))};
    const CloudRule &cloud = cloudRule(rule, prefix.family());
    const Address first = network(prefix);
    const Address last = lastAddress(prefix);
    const Uint128 kept = static_cast<Uint128>(cloud.leading) + static_cast<Uint128>(cloud.trailing);
    // 2^hostBits addresses, less those kept; hostBits is at most 128, so count from the last
    // offset (2^hostBits - 1) to stay inside 128 bits.
    const Uint128 lastOffset = lowBits(prefix.hostBits());
    if (lastOffset < kept)
        return {0, first, last};
    return {lastOffset - kept + 1, Address::fromBits(prefix.family(), first.value() + cloud.leading),
            Address::fromBits(prefix.family(), last.value() - cloud.trailing)};
}

std::optional<int> subnetLengthForHosts(Family family, Uint128 hosts, PlanRule rule)
{
    if (hosts == 0)
        return std::nullopt;
    if (isCoreRule(rule))
        return lengthForHosts(family, hosts, coreRule(rule));
    const CloudRule &cloud = cloudRule(rule, family);
    const Uint128 kept = static_cast<Uint128>(cloud.leading) + static_cast<Uint128>(cloud.trailing);
    const int bits = addressBits(family);
    // The fewest host bits whose 2^bits addresses hold the hosts and the addresses kept.
    int hostBits = 0;
    while (hostBits < bits && lowBits(hostBits) < hosts + kept - 1)
        ++hostBits;
    if (lowBits(hostBits) < hosts + kept - 1 || hosts + kept - 1 < hosts)
        return std::nullopt;
    const int length = std::min(bits - hostBits, cloud.lengths.longest);
    if (length < cloud.lengths.shortest)
        return std::nullopt;
    return length;
}

} // namespace veradine
