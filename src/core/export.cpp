// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "export.h"

#include "classless.h"
#include "registry.h"
#include "core_text.h"

#include <QJsonArray>

namespace veradine {

const char *const PlanCsvHeader = "name,subnet,first_host,last_host,broadcast,hosts,requested,unused";

QJsonObject prefixJson(const Prefix &prefix)
{
    const Family family = prefix.address.family();
    QJsonObject object;
    object.insert(QStringLiteral("family"), prefix.address.isV4() ? QStringLiteral("ipv4") : QStringLiteral("ipv6"));
    object.insert(QStringLiteral("address"), toString(prefix.address));
    object.insert(QStringLiteral("network"), toString(network(prefix)));
    object.insert(QStringLiteral("prefix"), prefix.length);
    object.insert(QStringLiteral("netmask"), maskText(netmask(family, prefix.length)));
    object.insert(QStringLiteral("wildcard"), maskText(wildcard(family, prefix.length)));
    if (const std::optional<Address> last = broadcast(prefix))
        object.insert(QStringLiteral("broadcast"), toString(*last));
    object.insert(QStringLiteral("first_host"), toString(firstHost(prefix)));
    object.insert(QStringLiteral("last_host"), toString(lastHost(prefix)));
    object.insert(QStringLiteral("addresses"), addressCountText(prefix));
    object.insert(QStringLiteral("hosts"), decimalText(hostCount(prefix)));
    const AddressType type = prefixType(prefix);
    object.insert(QStringLiteral("type"), QLatin1String(type.type));
    object.insert(QStringLiteral("type_name"), QLatin1String(type.name));
    object.insert(QStringLiteral("rfc"), QLatin1String(type.rfc));
    if (prefix.address.isV4())
        object.insert(QStringLiteral("class"), QString(QLatin1Char(addressClass(prefix.address.v4()))));
    object.insert(QStringLiteral("reverse_dns"), QJsonArray::fromStringList(reverseZones(prefix)));
    return object;
}

namespace {

struct PlanFields
{
    QString name, subnet, firstHost, lastHost, broadcast, hosts, requested, unused;
};

PlanFields planFields(const PlanRow &row)
{
    const Prefix subnet = networkPrefix(row.subnet);
    PlanFields fields;
    fields.name = row.free ? QStringLiteral("(free)") : row.name;
    fields.subnet = toString(subnet);
    fields.firstHost = toString(firstHost(subnet));
    fields.lastHost = toString(lastHost(subnet));
    if (const std::optional<Address> last = broadcast(subnet))
        fields.broadcast = toString(*last);
    const Uint128 hosts = hostCount(subnet);
    fields.hosts = decimalText(hosts);
    if (row.free) {
        fields.unused = addressCountText(subnet);
    } else if (row.requested) {
        fields.requested = decimalText(*row.requested);
        fields.unused = *row.requested <= hosts ? decimalText(hosts - *row.requested) : QStringLiteral("0");
    }
    return fields;
}

} // namespace

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString planCsvLine(const PlanRow &row)
{
    const PlanFields f = planFields(row);
    return QStringList{csvField(f.name), f.subnet, f.firstHost, f.lastHost, f.broadcast, f.hosts, f.requested, f.unused}
        .join(u',');
}

QJsonObject planJson(const PlanRow &row)
{
    const PlanFields f = planFields(row);
    QJsonObject object;
    object.insert(QStringLiteral("name"), f.name);
    object.insert(QStringLiteral("subnet"), f.subnet);
    object.insert(QStringLiteral("first_host"), f.firstHost);
    object.insert(QStringLiteral("last_host"), f.lastHost);
    if (!f.broadcast.isEmpty())
        object.insert(QStringLiteral("broadcast"), f.broadcast);
    object.insert(QStringLiteral("hosts"), f.hosts);
    if (!f.requested.isEmpty())
        object.insert(QStringLiteral("requested"), f.requested);
    if (!f.unused.isEmpty())
        object.insert(QStringLiteral("unused"), f.unused);
    return object;
}

} // namespace veradine
