// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Answers questions to the core one line at a time, for the differential test that puts the same
// questions to Python's ipaddress module (core_differential.py). Each input line is a command and
// its words, separated by tabs; each answer is one line, its fields separated by tabs, or
// "error" and the reason.
//
//   parse TEXT                      canonical text of the address
//   net PREFIX                      network, broadcast or "-", first host, last host, hosts,
//                                   addresses, netmask, wildcard, prefix length
//   subnet PREFIX LENGTH INDEX      the subnet of that index, its count of subnets
//   which PREFIX LENGTH ADDRESS     the index of the subnet that holds the address, or "-"
//   range FIRST LAST                the prefixes, blank-separated
//   collapse PREFIX...              the prefixes, blank-separated
//   type ADDRESS                    type, globally reachable (1 or 0), RFC

#include "address.h"
#include "classless.h"
#include "registry.h"
#include "core_text.h"
#include "planning.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

using namespace veradine;

namespace {

QString joined(const std::vector<Prefix> &prefixes)
{
    QStringList list;
    for (const Prefix &prefix : prefixes)
        list << toString(prefix);
    return list.join(u' ');
}

QString error(const Error &error)
{
    return QStringLiteral("error\t") + error.reason;
}

QString answer(const QStringList &words)
{
    const QString &command = words.first();
    if (command == u"parse" && words.size() == 2) {
        const Result<Address> address = parseAddress(words[1]);
        return address ? toString(*address) : error(address.error());
    }
    if (command == u"net" && words.size() == 2) {
        const Result<ParsedPrefix> parsed = parsePrefix(words[1]);
        if (!parsed)
            return error(parsed.error());
        const Prefix &p = parsed->prefix;
        const std::optional<Address> last = broadcast(p);
        return QStringList{toString(network(p)),
                           last ? toString(*last) : QStringLiteral("-"),
                           toString(firstHost(p)),
                           toString(lastHost(p)),
                           decimalText(hostCount(p)),
                           addressCountText(p),
                           maskText(netmask(p.address.family(), p.length)),
                           maskText(wildcard(p.address.family(), p.length)),
                           QString::number(p.length)}
            .join(u'\t');
    }
    if ((command == u"subnet" || command == u"which") && words.size() == 4) {
        const Result<ParsedPrefix> parsed = parsePrefix(words[1]);
        if (!parsed)
            return error(parsed.error());
        const Result<Split> split = Split::make(parsed->prefix, words[2].toInt());
        if (!split)
            return error(split.error());
        if (command == u"which") {
            const Result<Address> address = parseAddress(words[3]);
            if (!address)
                return error(address.error());
            const std::optional<Uint128> index = split->indexOf(*address);
            return index ? decimalText(*index) : QStringLiteral("-");
        }
        Uint128 index = 0;
        for (const QChar digit : words[3])
            index = index * 10 + static_cast<unsigned>(digit.unicode() - u'0');
        return toString(split->at(index)) + u'\t' + split->countText();
    }
    if (command == u"range" && words.size() == 3) {
        const Result<Address> first = parseAddress(words[1]);
        const Result<Address> last = parseAddress(words[2]);
        if (!first || !last)
            return error(!first ? first.error() : last.error());
        const Result<std::vector<Prefix>> prefixes = rangeToPrefixes(*first, *last);
        return prefixes ? joined(*prefixes) : error(prefixes.error());
    }
    if (command == u"collapse") {
        std::vector<Prefix> prefixes;
        for (qsizetype i = 1; i < words.size(); ++i) {
            const Result<ParsedPrefix> parsed = parsePrefix(words[i]);
            if (!parsed)
                return error(parsed.error());
            prefixes.push_back(parsed->prefix);
        }
        return joined(summarize(prefixes));
    }
    if (command == u"type" && words.size() == 2) {
        const Result<Address> address = parseAddress(words[1]);
        if (!address)
            return error(address.error());
        const AddressType type = addressType(*address);
        return QStringList{QString::fromLatin1(type.type),
                           type.globallyReachable ? QStringLiteral("1") : QStringLiteral("0"),
                           QString::fromLatin1(type.rfc)}
            .join(u'\t');
    }
    return QStringLiteral("error\tunknown command");
}

} // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string out;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).split(u'\t');
        out += answer(words).toStdString();
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
