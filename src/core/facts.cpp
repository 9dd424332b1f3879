// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "facts.h"

#include "core_text.h"
#include "registry.h"

// Marks an English text for the translators' tools (lupdate reads the name); the text is translated
// where it is used, through tr().
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace veradine {

namespace {

Fact fact(const char *key, const char *label, std::string value, FactKind kind = FactKind::Text)
{
    Fact f;
    f.key = key;
    if (*label != '\0')
        f.label = tr(label).str();
    f.kind = kind;
    f.text = value;
    f.value = std::move(value);
    return f;
}

// A fact for machines alone.
Fact machineFact(const char *key, std::string value)
{
    Fact f;
    f.key = key;
    f.value = std::move(value);
    return f;
}

Fact countFact(const char *key, const char *label, std::string digits)
{
    Fact f = fact(key, label, std::move(digits), FactKind::Count);
    f.text = groupedText(f.value);
    return f;
}

std::string joined(const std::vector<std::string> &items)
{
    std::string text;
    for (const std::string &item : items) {
        if (!text.empty())
            text += ' ';
        text += item;
    }
    return text;
}

} // namespace

namespace {

std::string entriesText(std::span<const RegistryEntry> entries, bool forPeople)
{
    std::string text;
    for (const RegistryEntry &entry : entries) {
        if (!text.empty())
            text += "; ";
        text += toString(entry.block);
        text += ' ';
        text += entry.name;
        if (*entry.rfc != '\0') {
            text += " (";
            text += entry.rfc;
            text += ')';
        }
        text += ' ';
        text += forPeople ? tr(flagName(entry.flags.globallyReachable)).str()
                          : std::string(flagName(entry.flags.globallyReachable));
    }
    return text;
}

} // namespace

std::string entriesText(std::span<const RegistryEntry> entries)
{
    return entriesText(entries, true);
}

const Fact *PrefixFacts::find(std::string_view key) const
{
    for (const Fact &f : facts) {
        if (key == f.key)
            return &f;
    }
    return nullptr;
}

const char *hostRuleKey(HostRule rule)
{
    return rule == HostRule::Classic ? "classic" : "standard";
}

std::optional<HostRule> hostRuleFromKey(std::string_view key)
{
    if (key == "standard")
        return HostRule::Standard;
    if (key == "classic")
        return HostRule::Classic;
    return std::nullopt;
}

const std::vector<const char *> &prefixFactKeys()
{
    static const std::vector<const char *> keys = [] {
        std::vector<const char *> list;
        for (const Fact &f : prefixFacts(Prefix(Address(Ipv4Address{}), 0)).facts)
            list.push_back(f.key);
        return list;
    }();
    return keys;
}

PrefixFacts prefixFacts(const Prefix &prefix, HostRule rule, std::optional<LengthSource> source)
{
    const Address &address = prefix.address();
    const Family family = address.family();
    const bool v4 = address.isV4();
    const int length = prefix.length();
    const Address net = network(prefix);

    PrefixFacts result;
    std::vector<Fact> &facts = result.facts;
    facts.reserve(20);
    facts.push_back(fact("address", QT_TRANSLATE_NOOP("veradine", "Address"), toString(address)));
    Fact networkFact = fact("network", QT_TRANSLATE_NOOP("veradine", "Network"), toString(net));
    networkFact.text = toString(Prefix(net, length));
    facts.push_back(std::move(networkFact));

    Fact lengthFact = fact("prefix", QT_TRANSLATE_NOOP("veradine", "Prefix"), std::to_string(length), FactKind::Number);
    if (source == LengthSource::Classful && v4)
        lengthFact.text = tr("%1 (no length given: the classful length of class %2)")
                              .arg(length)
                              .arg(std::string(1, addressClass(address.v4())))
                              .str();
    facts.push_back(std::move(lengthFact));
    facts.push_back(fact("netmask", QT_TRANSLATE_NOOP("veradine", "Netmask"), maskText(netmask(family, length))));
    facts.push_back(fact("wildcard", QT_TRANSLATE_NOOP("veradine", "Wildcard"), maskText(wildcard(family, length))));

    Fact broadcastFact = fact("broadcast", QT_TRANSLATE_NOOP("veradine", "Broadcast"), std::string());
    if (const std::optional<Address> last = broadcast(prefix)) {
        broadcastFact.value = toString(*last);
        broadcastFact.text = broadcastFact.value;
    } else if (!v4) {
        broadcastFact.text = tr("none (IPv6)").str();
    } else if (length == 31) {
        broadcastFact.text = tr("none (point-to-point link, RFC 3021)").str();
    } else {
        broadcastFact.text = tr("none (a single host)").str();
    }
    facts.push_back(std::move(broadcastFact));

    facts.push_back(fact("first_host", QT_TRANSLATE_NOOP("veradine", "First host"), toString(firstHost(prefix, rule))));
    facts.push_back(fact("last_host", QT_TRANSLATE_NOOP("veradine", "Last host"), toString(lastHost(prefix, rule))));
    facts.push_back(countFact("addresses", QT_TRANSLATE_NOOP("veradine", "Addresses"), addressCountText(prefix)));
    facts.push_back(countFact("hosts", QT_TRANSLATE_NOOP("veradine", "Hosts"), decimalText(hostCount(prefix, rule))));
    const AddressType type = prefixType(prefix);
    Fact typeFact = fact("type", QT_TRANSLATE_NOOP("veradine", "Type"), type.type);
    typeFact.text = type.name;
    if (*type.rfc != '\0')
        typeFact.text += std::string(" (") + type.rfc + ')';
    facts.push_back(std::move(typeFact));
    facts.push_back(machineFact("type_name", type.name));
    facts.push_back(machineFact("rfc", type.rfc));
    facts.back().always = true;
    Fact classFact = fact("class", QT_TRANSLATE_NOOP("veradine", "Class"), std::string());
    if (v4) {
        classFact.value = std::string(1, addressClass(address.v4()));
        classFact.text = classFact.value;
    } else {
        classFact.text = tr("none (IPv6)").str();
    }
    facts.push_back(std::move(classFact));

    facts.push_back(machineFact("family", v4 ? "ipv4" : "ipv6"));
    Fact ruleFact = fact("host_rule", QT_TRANSLATE_NOOP("veradine", "Host rule"), hostRuleKey(rule));
    ruleFact.text = tr(hostRuleName(rule)).str();
    facts.push_back(std::move(ruleFact));

    Fact reachable = fact("globally_reachable", QT_TRANSLATE_NOOP("veradine", "Reachable"),
                          flagName(type.flags.globallyReachable));
    reachable.text = tr(reachable.value.c_str()).str();
    Fact within = machineFact("within", std::string());
    within.kind = FactKind::Entries;
    within.entries = type.within;
    if (type.isMixed()) {
        within.value = entriesText(type.within, false);
        reachable.text += ": " + entriesText(type.within, true);
    }
    facts.push_back(std::move(reachable));
    facts.push_back(std::move(within));

    Fact zones = fact("reverse_dns", QT_TRANSLATE_NOOP("veradine", "Reverse DNS"), std::string(), FactKind::List);
    zones.items = reverseZones(prefix);
    zones.value = joined(zones.items);
    zones.text = zones.value;
    facts.push_back(std::move(zones));
    facts.push_back(fact("binary", QT_TRANSLATE_NOOP("veradine", "Binary"), binaryText(net, v4 ? '.' : ':')));
    return result;
}

// ---- Plans ----

const std::array<const char *, PlanColumnCount> PlanColumnKeys = {"name",      "subnet", "first_host", "last_host",
                                                                  "broadcast", "hosts",  "requested",  "unused"};
const std::array<const char *, PlanColumnCount> PlanColumnLabels = {
    QT_TRANSLATE_NOOP("veradine", "Name"),       QT_TRANSLATE_NOOP("veradine", "Subnet"),
    QT_TRANSLATE_NOOP("veradine", "First host"), QT_TRANSLATE_NOOP("veradine", "Last host"),
    QT_TRANSLATE_NOOP("veradine", "Broadcast"),  QT_TRANSLATE_NOOP("veradine", "Hosts"),
    QT_TRANSLATE_NOOP("veradine", "Requested"),  QT_TRANSLATE_NOOP("veradine", "Unused")};
const char *const PlanCsvHeader = "name,subnet,first_host,last_host,broadcast,hosts,requested,unused";

namespace {

// A count, or none.
struct Cell
{
    bool present = false;
    Uint128 value = 0;
};

Cell unusedOf(const PlanRow &row, Uint128 hosts)
{
    switch (row.kind) {
    case PlanRowKind::Placed:
        return {true, row.requested <= hosts ? hosts - row.requested : 0};
    case PlanRowKind::Free:
        return {true, hosts};
    case PlanRowKind::Subnet:
        break;
    }
    return {};
}

std::string cell(const PlanRow &row, PlanColumn column, HostRule rule, bool forPeople)
{
    const Prefix subnet = networkPrefix(row.subnet);
    const auto count = [forPeople](Uint128 value) {
        return forPeople ? groupedText(decimalText(value)) : decimalText(value);
    };
    switch (column) {
    case PlanColumn::Name:
        if (row.kind == PlanRowKind::Free)
            return forPeople ? tr("(free)").str() : std::string("(free)");
        if (row.kind == PlanRowKind::Subnet && row.number != 0)
            return count(row.number);
        return std::string(row.name);
    case PlanColumn::Subnet:
        return toString(subnet);
    case PlanColumn::FirstHost:
        return toString(firstHost(subnet, rule));
    case PlanColumn::LastHost:
        return toString(lastHost(subnet, rule));
    case PlanColumn::Broadcast: {
        const std::optional<Address> last = broadcast(subnet);
        return last ? toString(*last) : std::string();
    }
    case PlanColumn::Hosts:
        return count(hostCount(subnet, rule));
    case PlanColumn::Requested:
        return row.kind == PlanRowKind::Placed ? count(row.requested) : std::string();
    case PlanColumn::Unused: {
        const Cell unused = unusedOf(row, hostCount(subnet, rule));
        return unused.present ? count(unused.value) : std::string();
    }
    }
    return std::string();
}

} // namespace

std::string planCellValue(const PlanRow &row, PlanColumn column, HostRule rule)
{
    return cell(row, column, rule, false);
}

std::string planCellText(const PlanRow &row, PlanColumn column, HostRule rule)
{
    return cell(row, column, rule, true);
}

std::vector<PlanRow> planRows(const VlsmPlan &plan)
{
    std::vector<PlanRow> rows;
    rows.reserve(plan.subnets.size() + plan.free.size());
    const auto freeRow = [](const Prefix &block) {
        PlanRow row;
        row.kind = PlanRowKind::Free;
        row.subnet = block;
        return row;
    };
    auto free = plan.free.begin();
    for (const Placement &placement : plan.subnets) {
        for (; free != plan.free.end() && free->address() < placement.subnet.address(); ++free)
            rows.push_back(freeRow(*free));
        PlanRow row;
        row.kind = PlanRowKind::Placed;
        row.subnet = placement.subnet;
        row.name = placement.name;
        row.requested = placement.hosts;
        rows.push_back(row);
    }
    for (; free != plan.free.end(); ++free)
        rows.push_back(freeRow(*free));
    return rows;
}

PlanRow splitRow(const Split &split, Uint128 index)
{
    PlanRow row;
    row.kind = PlanRowKind::Subnet;
    row.subnet = split.at(index);
    row.number = index + 1;
    return row;
}

} // namespace veradine
