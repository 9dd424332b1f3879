// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The fields a prefix and a plan are exported with, shared by the command line's --json and --csv
// and the window's export, so that both write the same names and values.
//
// A prefix: address, network, prefix (the length, a number), netmask, wildcard, broadcast (IPv4 up
// to /30, else absent or empty), first_host, last_host, addresses, hosts (counts as decimal
// strings: 2^128 does not fit a JSON number), type, type_name, rfc, class (IPv4 only),
// reverse_dns (the zones), family ("ipv4" or "ipv6").
//
// A plan row: name, subnet, first_host, last_host, broadcast, hosts (usable), requested (the hosts
// asked for, VLSM rows only), unused (hosts - requested for VLSM rows; every address of a free
// block); a block left free is named "(free)".

#include "address.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace veradine {

QJsonObject prefixJson(const Prefix &prefix);

struct PlanRow
{
    QString name;
    Prefix subnet;
    std::optional<Uint128> requested; // VLSM rows
    bool free = false; // a block of the parent left over
};

extern const char *const PlanCsvHeader; // "name,subnet,first_host,last_host,broadcast,hosts,requested,unused"

// One CSV line (RFC 4180: a name with a comma, a quote or a line break is quoted), without the
// line break.
QString planCsvLine(const PlanRow &row);
QJsonObject planJson(const PlanRow &row);

// A field of a CSV line, quoted when it must be.
QString csvField(const QString &text);

} // namespace veradine
