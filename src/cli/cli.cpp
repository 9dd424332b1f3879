// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The command line's arguments, inputs and answers. See packaging/veradine-cli.1 for the interface.

#include "cli.h"

#include "address_text.h"
#include "classful.h"
#include "classless.h"
#include "registry.h"
#include "core_text.h"
#include "export.h"
#include "planning.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include <getopt.h>

#ifndef VERADINE_VERSION
#define VERADINE_VERSION "unknown"
#endif

namespace veradine::cli {

namespace {

enum class Mode : std::uint8_t { Info, Classful, Split, SplitCount, Vlsm, Range, Summarize, ReverseDns };
enum class Format : std::uint8_t { Text, Json, Csv };

struct Options
{
    Mode mode = Mode::Info;
    Format format = Format::Text;
    bool color = false;
    int splitLength = -1; // --split
    Uint128 splitCount = 0; // --split-count
    std::optional<Uint128> nth; // --nth, from 1
    std::optional<QString> which; // --which
    std::vector<HostRequest> requests; // --vlsm
    QString classfulNetwork; // --classful
    std::optional<qint64> bits; // --bits
    std::optional<qint64> subnet; // --subnet
    std::optional<QString> host; // --host
    std::vector<std::string> inputs; // positional, "-" for standard input; --range's argument first
};

// ---- Small helpers ----

// An input as it is echoed in a message: at most 80 characters, control characters as "?".
QString shown(const QString &text)
{
    QString result = text.left(80);
    for (QChar &ch : result) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = u'?';
    }
    if (text.size() > 80)
        result += QStringLiteral("...");
    return result;
}

// A count in decimal, 1 to 39 digits, below 2^128.
std::optional<Uint128> parseCount(QStringView text)
{
    if (text.isEmpty() || text.size() > 39)
        return std::nullopt;
    Uint128 value = 0;
    const Uint128 limit = ~Uint128{0};
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        const auto digit = static_cast<unsigned>(ch.unicode() - u'0');
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<qint64> parseSmall(QStringView text, qint64 most)
{
    const std::optional<Uint128> count = parseCount(text);
    if (!count || *count > static_cast<Uint128>(most))
        return std::nullopt;
    return static_cast<qint64>(*count);
}

QString fromLocal(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

const char *lengthSourceName(LengthSource source)
{
    switch (source) {
    case LengthSource::Length:
        return "length";
    case LengthSource::Netmask:
        return "netmask";
    case LengthSource::Wildcard:
        return "wildcard";
    case LengthSource::Classful:
        return "classful";
    case LengthSource::Host:
        return "host";
    }
    return "length";
}

// The columns of --csv for a prefix, in order; the values are prefixJson's.
constexpr std::array<const char *, 15> PrefixCsvColumns = {
    "address",   "network", "prefix", "netmask",   "wildcard", "broadcast", "first_host", "last_host",
    "addresses", "hosts",   "type",   "type_name", "rfc",      "class",     "family"};

// ---- One run ----

struct Input
{
    QString text; // trimmed
    qint64 line = 0; // the line of standard input, 0 for an argument
};

class Runner
{
public:
    Runner(Environment &env, Options options)
        : m_env(env)
        , m_out(*env.out)
        , m_options(std::move(options))
    {
    }

    int run();

private:
    // Calls answer for each input, in order: the arguments, and the lines of standard input in
    // the place of "-". Stops early when the output has been closed.
    void forEachInput(const std::function<void(const Input &)> &answer);
    void reportInput(const Input &input, const Error &error);
    void reportInput(const Input &input, const QString &reason) { reportInput(input, Error{0, reason}); }

    void begin();
    void end();
    void element(const QByteArray &json); // one element of the JSON array
    void csvRow(const QString &line);
    void label(const char *text, int width);
    void field(const char *name, const QString &value, int width = 12);

    void info(const Input &input);
    void infoBlock(const Prefix &prefix, std::optional<LengthSource> source, const QString &note);
    void listSplit(const Input &input, const Split &split);
    void split(const Input &input);
    void vlsm(const Input &input);
    void range(const Input &input);
    void reverseDns(const Input &input);
    void summarizeAll();
    void classfulPage();

    std::optional<Prefix> readPrefix(const Input &input, PrefixOptions options, LengthSource *source = nullptr);

    Environment &m_env;
    Output &m_out;
    Options m_options;
    int m_status = ExitOk;
    bool m_firstElement = true;
    bool m_firstBlock = true;
};

void Runner::forEachInput(const std::function<void(const Input &)> &answer)
{
    for (const std::string &argument : m_options.inputs) {
        if (m_out.closed())
            return;
        if (argument != "-") {
            answer(Input{fromLocal(argument).trimmed(), 0});
            continue;
        }
        if (!m_env.input)
            continue;
        std::string line;
        bool tooLong = false;
        qint64 number = 0;
        while (!m_out.closed() && m_env.input->next(line, tooLong)) {
            ++number;
            QString text = fromLocal(line);
            const qsizetype comment = text.indexOf(u'#');
            if (comment >= 0)
                text.truncate(comment);
            text = text.trimmed();
            if (tooLong) {
                reportInput(Input{text, number}, tr("the line is longer than %1 characters").arg(MaxLineLength));
                continue;
            }
            if (!text.isEmpty())
                answer(Input{text, number});
        }
    }
}

void Runner::reportInput(const Input &input, const Error &error)
{
    m_status = ExitInvalidInput;
    QString message;
    if (input.line > 0)
        message += QStringLiteral("line %1: ").arg(input.line);
    message += shown(input.text) + QStringLiteral(": ") + error.reason;
    if (error.position > 0)
        message += QStringLiteral(" (at character %1)").arg(error.position);
    message += u'\n';
    m_env.err->put(message.toUtf8());
    m_env.err->flush(); // in its place among the answers on a terminal
}

void Runner::begin()
{
    if (m_options.format == Format::Json)
        m_out.put("[");
}

void Runner::end()
{
    if (m_options.format == Format::Json)
        m_out.put(m_firstElement ? "]\n" : "\n]\n");
}

void Runner::element(const QByteArray &json)
{
    m_out.put(m_firstElement ? "\n" : ",\n");
    m_firstElement = false;
    m_out.put(json);
}

void Runner::csvRow(const QString &line)
{
    m_out.put(line.toUtf8());
    m_out.put('\n');
}

void Runner::label(const char *text, int width)
{
    const int length = static_cast<int>(std::strlen(text));
    if (m_options.color)
        m_out.put("\033[1;34m");
    m_out.put(text);
    m_out.put(':');
    if (m_options.color)
        m_out.put("\033[0m");
    for (int i = length + 1; i < width; ++i)
        m_out.put(' ');
}

void Runner::field(const char *name, const QString &value, int width)
{
    label(name, width);
    m_out.put(value.toUtf8());
    m_out.put('\n');
}

std::optional<Prefix> Runner::readPrefix(const Input &input, PrefixOptions options, LengthSource *source)
{
    const Result<ParsedPrefix> parsed = parsePrefix(input.text, options);
    if (!parsed) {
        reportInput(input, parsed.error());
        return std::nullopt;
    }
    if (source)
        *source = parsed->source;
    return parsed->prefix;
}

// ---- A prefix's facts ----

void Runner::infoBlock(const Prefix &prefix, std::optional<LengthSource> source, const QString &note)
{
    if (!m_firstBlock)
        m_out.put('\n');
    m_firstBlock = false;
    if (!note.isEmpty())
        field("Subnet", note);
    const Family family = prefix.address.family();
    field("Address", toString(prefix.address));
    field("Network", toString(networkPrefix(prefix)));
    QString length = QString::number(prefix.length);
    if (source == LengthSource::Classful)
        length += QStringLiteral(" (no length given: the classful length of class %1)")
                      .arg(QLatin1Char(addressClass(prefix.address.v4())));
    field("Prefix", length);
    field("Netmask", maskText(netmask(family, prefix.length)));
    field("Wildcard", maskText(wildcard(family, prefix.length)));
    if (prefix.address.isV4()) {
        const std::optional<Address> last = broadcast(prefix);
        field("Broadcast",
              last ? toString(*last)
                   : (prefix.length == 31 ? QStringLiteral("none (point-to-point link, RFC 3021)")
                                          : QStringLiteral("none (a single host)")));
    }
    field("First host", toString(firstHost(prefix)));
    field("Last host", toString(lastHost(prefix)));
    field("Addresses", groupedText(addressCountText(prefix)));
    field("Hosts", groupedText(decimalText(hostCount(prefix))));
    const AddressType type = prefixType(prefix);
    QString typeText = QLatin1String(type.name);
    if (*type.rfc)
        typeText += QStringLiteral(" (%1)").arg(QLatin1String(type.rfc));
    field("Type", typeText);
    if (prefix.address.isV4())
        field("Class", QString(QLatin1Char(addressClass(prefix.address.v4()))));
}

void Runner::info(const Input &input)
{
    LengthSource source = LengthSource::Length;
    const std::optional<Prefix> prefix = readPrefix(input, {}, &source);
    if (!prefix)
        return;
    switch (m_options.format) {
    case Format::Text:
        infoBlock(*prefix, source, QString());
        break;
    case Format::Json: {
        QJsonObject object = prefixJson(*prefix);
        object.insert(QStringLiteral("input"), input.text);
        object.insert(QStringLiteral("length_source"), QLatin1String(lengthSourceName(source)));
        element(compact(object));
        break;
    }
    case Format::Csv: {
        const QJsonObject object = prefixJson(*prefix);
        QStringList fields{csvField(input.text)};
        for (const char *column : PrefixCsvColumns) {
            const QJsonValue value = object.value(QLatin1String(column));
            fields << (value.isDouble() ? QString::number(value.toInt()) : csvField(value.toString()));
        }
        csvRow(fields.join(u','));
        break;
    }
    }
}

// ---- Splits ----

void Runner::listSplit(const Input &input, const Split &split)
{
    if (split.exponent() > m_env.maxListExponent) {
        reportInput(input,
                    tr("%1 subnets are too many to list (at most 2^%2); --nth or --which picks one")
                        .arg(groupedText(split.countText()))
                        .arg(m_env.maxListExponent));
        return;
    }
    switch (m_options.format) {
    case Format::Text:
        // The fast path: each line written straight into the output buffer.
        split.forEach([this](const Prefix &subnet) {
            char *at = m_out.room(MaxPrefixText + MaxAddressText + 2);
            at = writePrefix(at, subnet);
            *at++ = '\n';
            m_out.commit(at);
            return !m_out.closed();
        });
        break;
    case Format::Csv: {
        Uint128 number = 0;
        split.forEach([&](const Prefix &subnet) {
            csvRow(planCsvLine(PlanRow{decimalText(++number), subnet, std::nullopt, false}));
            return !m_out.closed();
        });
        break;
    }
    case Format::Json: {
        QJsonObject head;
        head.insert(QStringLiteral("parent"), toString(split.parent()));
        head.insert(QStringLiteral("length"), split.length());
        head.insert(QStringLiteral("count"), split.countText());
        QByteArray opening = compact(head);
        opening.chop(1); // the closing brace: the subnets follow
        opening += ",\"subnets\":[";
        element(opening);
        Uint128 number = 0;
        split.forEach([&](const Prefix &subnet) {
            if (number != 0)
                m_out.put(',');
            m_out.put('\n');
            m_out.put(compact(planJson(PlanRow{decimalText(++number), subnet, std::nullopt, false})));
            return !m_out.closed();
        });
        m_out.put("\n]}");
        break;
    }
    }
}

void Runner::split(const Input &input)
{
    const std::optional<Prefix> parent = readPrefix(input, {});
    if (!parent)
        return;
    const Result<Split> made = m_options.mode == Mode::SplitCount ? Split::intoAtLeast(*parent, m_options.splitCount)
                                                                  : Split::make(*parent, m_options.splitLength);
    if (!made) {
        reportInput(input, made.error());
        return;
    }
    const Split &split = *made;
    std::optional<Uint128> index;
    if (m_options.nth) {
        if (*m_options.nth == 0 || *m_options.nth - 1 > split.lastIndex()) {
            reportInput(input,
                        tr("--nth %1: %2 has subnets 1 to %3")
                            .arg(decimalText(*m_options.nth), toString(split.parent()), split.countText()));
            return;
        }
        index = *m_options.nth - 1;
    } else if (m_options.which) {
        const Result<Address> address = parseAddress(*m_options.which);
        if (!address) {
            reportInput(Input{*m_options.which, 0}, address.error());
            return;
        }
        index = split.indexOf(*address);
        if (!index) {
            reportInput(input, tr("%1 does not hold %2").arg(toString(split.parent()), toString(*address)));
            return;
        }
    }
    if (!index) {
        listSplit(input, split);
        return;
    }
    const Prefix subnet = split.at(*index);
    const QString number = decimalText(*index + 1);
    switch (m_options.format) {
    case Format::Text:
        infoBlock(subnet, std::nullopt,
                  QStringLiteral("%1 of %2").arg(groupedText(number), groupedText(split.countText())));
        break;
    case Format::Json: {
        QJsonObject object = prefixJson(subnet);
        object.insert(QStringLiteral("parent"), toString(split.parent()));
        object.insert(QStringLiteral("index"), number);
        object.insert(QStringLiteral("count"), split.countText());
        element(compact(object));
        break;
    }
    case Format::Csv:
        csvRow(planCsvLine(PlanRow{number, subnet, std::nullopt, false}));
        break;
    }
}

// ---- VLSM ----

void Runner::vlsm(const Input &input)
{
    const std::optional<Prefix> parent = readPrefix(input, {});
    if (!parent)
        return;
    const Result<VlsmPlan> plan = planVlsm(*parent, m_options.requests);
    if (!plan) {
        reportInput(input, Error{0, plan.error().reason});
        return;
    }
    // The placed subnets and the free blocks, merged in address order.
    std::vector<PlanRow> rows;
    std::size_t free = 0;
    for (const Placement &placement : plan->subnets) {
        while (free < plan->free.size() && plan->free[free].address < placement.subnet.address)
            rows.push_back(PlanRow{QString(), plan->free[free++], std::nullopt, true});
        rows.push_back(PlanRow{placement.name, placement.subnet, placement.hosts, false});
    }
    while (free < plan->free.size())
        rows.push_back(PlanRow{QString(), plan->free[free++], std::nullopt, true});

    switch (m_options.format) {
    case Format::Csv:
        for (const PlanRow &row : rows)
            csvRow(planCsvLine(row));
        break;
    case Format::Json: {
        QJsonArray subnets;
        for (const PlanRow &row : rows)
            subnets.append(planJson(row));
        QJsonObject object;
        object.insert(QStringLiteral("parent"), toString(networkPrefix(*parent)));
        object.insert(QStringLiteral("subnets"), subnets);
        element(compact(object));
        break;
    }
    case Format::Text: {
        static const std::array<const char *, 8> keys = {"name",      "subnet", "first_host", "last_host",
                                                         "broadcast", "hosts",  "requested",  "unused"};
        std::vector<QStringList> table{{QStringLiteral("Name"), QStringLiteral("Subnet"), QStringLiteral("First host"),
                                        QStringLiteral("Last host"), QStringLiteral("Broadcast"),
                                        QStringLiteral("Hosts"), QStringLiteral("Requested"),
                                        QStringLiteral("Unused")}};
        for (const PlanRow &row : rows) {
            const QJsonObject object = planJson(row);
            QStringList cells;
            for (const char *key : keys) {
                const QString cell = shown(object.value(QLatin1String(key)).toString());
                cells << (cell.isEmpty() ? QStringLiteral("-") : cell);
            }
            table.push_back(cells);
        }
        std::array<qsizetype, 8> widths{};
        for (const QStringList &cells : table) {
            for (std::size_t c = 0; c < widths.size(); ++c)
                widths[c] = std::max(widths[c], cells[static_cast<qsizetype>(c)].size());
        }
        if (!m_firstBlock)
            m_out.put('\n');
        m_firstBlock = false;
        for (const QStringList &cells : table) {
            QString line;
            for (std::size_t c = 0; c < widths.size(); ++c)
                line += cells[static_cast<qsizetype>(c)].leftJustified(widths[c] + 2);
            csvRow(line.trimmed());
        }
        break;
    }
    }
}

// ---- Ranges, summaries, reverse DNS ----

void Runner::range(const Input &input)
{
    const qsizetype dash = input.text.indexOf(u'-');
    if (dash < 0) {
        reportInput(input, tr("a range is written FIRST-LAST"));
        return;
    }
    const QString firstText = input.text.first(dash);
    const QString lastText = input.text.sliced(dash + 1);
    const auto leading = [](const QString &text) {
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks].isSpace())
            ++blanks;
        return blanks;
    };
    const Result<Address> first = parseAddress(firstText.trimmed());
    if (!first) {
        Error error = first.error();
        if (error.position > 0)
            error.position += leading(firstText);
        reportInput(input, error);
        return;
    }
    const Result<Address> last = parseAddress(lastText.trimmed());
    if (!last) {
        Error error = last.error();
        if (error.position > 0)
            error.position += dash + 1 + leading(lastText);
        reportInput(input, error);
        return;
    }
    const Result<std::vector<Prefix>> prefixes = rangeToPrefixes(*first, *last);
    if (!prefixes) {
        reportInput(input, prefixes.error());
        return;
    }
    switch (m_options.format) {
    case Format::Text:
        for (const Prefix &prefix : *prefixes)
            csvRow(toString(prefix));
        break;
    case Format::Csv:
        for (const Prefix &prefix : *prefixes)
            csvRow(planCsvLine(PlanRow{input.text, prefix, std::nullopt, false}));
        break;
    case Format::Json: {
        QJsonArray list;
        for (const Prefix &prefix : *prefixes)
            list.append(toString(prefix));
        QJsonObject object;
        object.insert(QStringLiteral("first"), toString(*first));
        object.insert(QStringLiteral("last"), toString(*last));
        object.insert(QStringLiteral("prefixes"), list);
        element(compact(object));
        break;
    }
    }
}

void Runner::summarizeAll()
{
    std::vector<Prefix> prefixes;
    forEachInput([&](const Input &input) {
        if (const std::optional<Prefix> prefix = readPrefix(input, PrefixOptions{false, true}))
            prefixes.push_back(*prefix);
    });
    const std::vector<Prefix> summary = summarize(std::move(prefixes));
    for (const Prefix &prefix : summary) {
        switch (m_options.format) {
        case Format::Text:
            csvRow(toString(prefix));
            break;
        case Format::Csv:
            csvRow(planCsvLine(PlanRow{QString(), prefix, std::nullopt, false}));
            break;
        case Format::Json:
            element(compact(QJsonArray{toString(prefix)}).sliced(1).chopped(1));
            break;
        }
    }
}

void Runner::reverseDns(const Input &input)
{
    const std::optional<Prefix> prefix = readPrefix(input, PrefixOptions{false, true});
    if (!prefix)
        return;
    const QStringList zones = reverseZones(*prefix);
    const QString network = toString(networkPrefix(*prefix));
    switch (m_options.format) {
    case Format::Text:
        for (const QString &zone : zones)
            csvRow(zone);
        break;
    case Format::Csv:
        for (const QString &zone : zones)
            csvRow(network + u',' + zone);
        break;
    case Format::Json: {
        QJsonObject object;
        object.insert(QStringLiteral("prefix"), network);
        object.insert(QStringLiteral("zones"), QJsonArray::fromStringList(zones));
        element(compact(object));
        break;
    }
    }
}

// ---- The classful page ----

// The host address as the main window binds it to the network: the octets the class fixes are
// the network's; each following octet up to the third that is not greater than the network's is
// raised to it, and the walk stops at the first that is greater; the fourth is kept as entered.
Ipv4Address bindHost(Ipv4Address network, Ipv4Address host, char networkClass)
{
    std::array<int, 4> n{}, h{};
    for (int i = 0; i < 4; ++i) {
        n[static_cast<std::size_t>(i)] = network.octet(i);
        h[static_cast<std::size_t>(i)] = host.octet(i);
    }
    const int fixed = networkClass == 'A' ? 1 : networkClass == 'B' ? 2 : 3;
    for (int i = 0; i < fixed; ++i)
        h[static_cast<std::size_t>(i)] = n[static_cast<std::size_t>(i)];
    for (int i = fixed; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (h[k] > n[k])
            break;
        h[k] = n[k];
    }
    return Ipv4Address{(static_cast<std::uint32_t>(h[0]) << 24) | (static_cast<std::uint32_t>(h[1]) << 16)
                       | (static_cast<std::uint32_t>(h[2]) << 8) | static_cast<std::uint32_t>(h[3])};
}

void Runner::classfulPage()
{
    const Input networkInput{m_options.classfulNetwork.trimmed(), 0};
    const Result<Ipv4Address> network = parseIpv4(networkInput.text);
    if (!network) {
        reportInput(networkInput, network.error());
        return;
    }
    const char networkClass = classful::networkClass(network->octet(0));
    const int available = classful::bitsAvailable(networkClass);
    const qint64 bits = m_options.bits.value_or(0);
    if (bits > available) {
        reportInput(networkInput,
                    tr("--bits %1: a class %2 network has %3 bits available for subnets")
                        .arg(bits)
                        .arg(QLatin1Char(networkClass))
                        .arg(available));
        return;
    }
    Ipv4Address host = *network;
    if (m_options.host) {
        const Input hostInput{m_options.host->trimmed(), 0};
        const Result<Ipv4Address> parsedHost = parseIpv4(hostInput.text);
        if (!parsedHost) {
            reportInput(hostInput, parsedHost.error());
            return;
        }
        host = bindHost(*network, *parsedHost, networkClass);
    }
    const classful::Figures figures = classful::figures(available, bits);
    const QString hostsPerSubnet = classful::countText(figures.hostsPerSubnet);
    const int subnetBound = classful::subnetChoiceBound(figures.totalSubnets);
    if (m_options.subnet && (*m_options.subnet < 1 || *m_options.subnet > subnetBound)) {
        reportInput(networkInput,
                    subnetBound == 0
                        ? tr("--subnet: with 0 subnet bits there are no subnets to list")
                        : tr("--subnet %1: the subnets are numbered 1 to %2").arg(*m_options.subnet).arg(subnetBound));
        return;
    }
    const QString maskBinary = classful::maskBinaryText(networkClass, available, bits);
    const QString hostBinary = BinaryAddressLine(host.octet(0), host.octet(1), host.octet(2), host.octet(3));
    const classful::Portions portions = classful::splitUnderMask(maskBinary, hostBinary,
                                                                 classful::networkBits(networkClass) + bits);

    struct Line
    {
        const char *key;
        const char *caption;
        QString value;
    };
    const std::vector<Line> lines = {
        {"network", "Network IP in Decimal", toString(Address(*network))},
        {"network_class", "Network Class", QString(QLatin1Char(networkClass))},
        {"network_binary", "Network IP in Binary",
         BinaryAddressLine(network->octet(0), network->octet(1), network->octet(2), network->octet(3))},
        {"bits_available", "Bits available for Subnet Mask", QString::number(available)},
        {"subnet_bits", "Use this many bits", QString::number(bits)},
        {"total_subnets", "Total Subnets", classful::countText(figures.totalSubnets)},
        {"hosts_per_subnet", "Hosts per Subnet", hostsPerSubnet},
        {"useable_subnets", "Useable Subnets", classful::countText(figures.useableSubnets)},
        {"useable_hosts", "Useable Hosts", classful::countText(figures.useableHosts)},
        {"subnet_mask_binary", "Subnet Mask in Binary", maskBinary},
        {"subnet_mask", "Subnet Mask", BinaryToPaddedDottedDecimal(maskBinary)},
        {"host", "Host IP Address to process", toString(Address(host))},
        {"host_binary", "Host IP in Binary", hostBinary},
        {"network_portion_binary", "Network Portion in Binary", portions.network},
        {"host_portion_binary", "Host Portion in Binary", portions.host},
        {"network_portion", "Network Portion", BinaryToPaddedDottedDecimal(portions.network)},
        {"host_portion", "Host Portion", BinaryToPaddedDottedDecimal(portions.host)},
    };

    struct Row
    {
        QString number, address, binary, details;
    };
    std::vector<Row> rows;
    if (m_options.subnet) {
        const classful::Listing listing = classful::listing(network->value, *m_options.subnet, subnetBound,
                                                            classful::blockSize(hostsPerSubnet));
        for (int row = 1; row <= listing.rows; ++row) {
            const std::uint32_t address = listing.address(row);
            Row cells{QString::number(row), QString(), QString(), classful::roleText(listing.role(row))};
            MakeIPAddressStrings(static_cast<quint8>(address >> 24), static_cast<quint8>(address >> 16),
                                 static_cast<quint8>(address >> 8), static_cast<quint8>(address), cells.address,
                                 cells.binary);
            rows.push_back(cells);
        }
    }

    switch (m_options.format) {
    case Format::Text:
        for (const Line &line : lines)
            field(line.caption, line.value.trimmed(), 32);
        if (m_options.subnet) {
            m_out.put('\n');
            field("Subnet", QStringLiteral("%1 of %2").arg(*m_options.subnet).arg(subnetBound), 32);
            csvRow(QStringLiteral("Host  IP Address       Binary Address                       Details"));
            for (const Row &row : rows)
                csvRow((row.number.leftJustified(6) + row.address.leftJustified(17) + row.binary.leftJustified(37)
                        + row.details)
                           .trimmed());
        }
        break;
    case Format::Json:
    case Format::Csv: {
        QJsonObject object;
        for (const Line &line : lines)
            object.insert(QLatin1String(line.key), line.value);
        if (m_options.subnet) {
            object.insert(QStringLiteral("subnet"), QString::number(*m_options.subnet));
            QJsonArray list;
            for (const Row &row : rows) {
                QJsonObject cells;
                cells.insert(QStringLiteral("host"), row.number);
                cells.insert(QStringLiteral("ip_address"), row.address);
                cells.insert(QStringLiteral("binary_address"), row.binary);
                cells.insert(QStringLiteral("details"), row.details);
                list.append(cells);
            }
            object.insert(QStringLiteral("rows"), list);
        }
        if (m_options.format == Format::Json) {
            element(compact(object));
            break;
        }
        // CSV: the figures as field,value lines; the rows follow as host,ip_address,... lines.
        csvRow(QStringLiteral("field,value"));
        for (const Line &line : lines)
            csvRow(QLatin1String(line.key) + u',' + csvField(line.value));
        if (m_options.subnet) {
            csvRow(QString());
            csvRow(QStringLiteral("host,ip_address,binary_address,details"));
            for (const Row &row : rows)
                csvRow(QStringList{row.number, row.address, row.binary, csvField(row.details)}.join(u','));
        }
        break;
    }
    }
}

// ---- The whole run ----

int Runner::run()
{
    begin();
    if (m_options.format == Format::Csv) {
        switch (m_options.mode) {
        case Mode::Info:
            csvRow(QStringLiteral("input,") + QStringList(PrefixCsvColumns.begin(), PrefixCsvColumns.end()).join(u','));
            break;
        case Mode::ReverseDns:
            csvRow(QStringLiteral("prefix,zone"));
            break;
        case Mode::Classful:
            break;
        default:
            csvRow(QLatin1String(PlanCsvHeader));
            break;
        }
    }
    switch (m_options.mode) {
    case Mode::Info:
        forEachInput([this](const Input &input) { info(input); });
        break;
    case Mode::Classful:
        classfulPage();
        break;
    case Mode::Split:
    case Mode::SplitCount:
        forEachInput([this](const Input &input) { split(input); });
        break;
    case Mode::Vlsm:
        forEachInput([this](const Input &input) { vlsm(input); });
        break;
    case Mode::Range:
        forEachInput([this](const Input &input) { range(input); });
        break;
    case Mode::Summarize:
        summarizeAll();
        break;
    case Mode::ReverseDns:
        forEachInput([this](const Input &input) { reverseDns(input); });
        break;
    }
    end();
    m_out.flush();
    m_env.err->flush();
    return m_status;
}

// ---- Arguments ----

const char
    *const Usage = "Usage: veradine-cli [OPTION]... PREFIX...\n"
                   "       veradine-cli --split LENGTH | --split-count N [--nth N | --which ADDRESS] PREFIX...\n"
                   "       veradine-cli --vlsm HOSTS[,HOSTS]... PREFIX...\n"
                   "       veradine-cli --range FIRST-LAST... | --summarize PREFIX... | --reverse-dns PREFIX...\n"
                   "       veradine-cli --classful NETWORK --bits N [--subnet S] [--host HOST]\n"
                   "IPv4 and IPv6 subnet calculator. PREFIX is ADDRESS/LENGTH, IPv4/NETMASK or a bare address\n"
                   "(an IPv4 one takes the length of its class). \"-\" reads inputs from standard input, one per\n"
                   "line (blank lines and # comments are skipped).\n"
                   "\n"
                   "Modes (the default shows each prefix's facts):\n"
                   "  -S, --split LENGTH        list the subnets of length LENGTH\n"
                   "      --split-count N       list the fewest equal subnets that number at least N\n"
                   "      --nth N               with a split: only subnet N (from 1)\n"
                   "      --which ADDRESS       with a split: only the subnet that holds ADDRESS\n"
                   "      --vlsm LIST           place subnets for the hosts in LIST (HOSTS or NAME=HOSTS, by commas)\n"
                   "  -r, --range FIRST-LAST    the fewest prefixes that cover the range exactly\n"
                   "      --summarize           the fewest prefixes that cover all the inputs exactly\n"
                   "      --reverse-dns         the reverse-DNS zones of each prefix\n"
                   "      --classful NETWORK    the main window's classful figures for NETWORK, with\n"
                   "        --bits N            N subnet bits (default 0),\n"
                   "        --subnet S          the addresses of subnet S (at most 256),\n"
                   "        --host HOST         HOST split under the mask\n"
                   "\n"
                   "Output:\n"
                   "  -j, --json                one JSON array (counts as decimal strings)\n"
                   "      --csv                 CSV with a header line\n"
                   "      --no-color            no colour (also when NO_COLOR is set, or not on a terminal)\n"
                   "  -h, --help                this help\n"
                   "  -V, --version             the version\n"
                   "\n"
                   "Exit status: 0 all answered, 1 an input was invalid (every valid one still answered),\n"
                   "2 usage error. See veradine-cli(1).\n";

enum LongOnly : int {
    OptCsv = 256,
    OptNoColor,
    OptClassful,
    OptBits,
    OptSubnet,
    OptHost,
    OptSplitCount,
    OptVlsm,
    OptSummarize,
    OptNth,
    OptWhich,
    OptReverseDns,
};

const option LongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"json", no_argument, nullptr, 'j'},
    {"csv", no_argument, nullptr, OptCsv},
    {"no-color", no_argument, nullptr, OptNoColor},
    {"no-colour", no_argument, nullptr, OptNoColor},
    {"classful", required_argument, nullptr, OptClassful},
    {"bits", required_argument, nullptr, OptBits},
    {"subnet", required_argument, nullptr, OptSubnet},
    {"host", required_argument, nullptr, OptHost},
    {"split", required_argument, nullptr, 'S'},
    {"split-count", required_argument, nullptr, OptSplitCount},
    {"vlsm", required_argument, nullptr, OptVlsm},
    {"range", required_argument, nullptr, 'r'},
    {"summarize", no_argument, nullptr, OptSummarize},
    {"nth", required_argument, nullptr, OptNth},
    {"which", required_argument, nullptr, OptWhich},
    {"reverse-dns", no_argument, nullptr, OptReverseDns},
    {nullptr, 0, nullptr, 0},
};

// A usage error: the message, then a pointer to --help.
struct UsageError
{
    QString message;
};

std::optional<UsageError> setMode(Options &options, Mode mode, bool &modeSet, const char *name)
{
    if (modeSet && options.mode != mode)
        return UsageError{QStringLiteral("%1 cannot be combined with another mode").arg(QLatin1String(name))};
    options.mode = mode;
    modeSet = true;
    return std::nullopt;
}

std::optional<UsageError> parseRequests(const QString &list, std::vector<HostRequest> &requests)
{
    const QStringList items = list.split(u',');
    if (items.size() > 4096)
        return UsageError{QStringLiteral("--vlsm: at most 4096 subnets")};
    for (const QString &item : items) {
        HostRequest request;
        QString hosts = item.trimmed();
        const qsizetype equals = hosts.lastIndexOf(u'=');
        if (equals >= 0) {
            request.name = hosts.first(equals).trimmed();
            hosts = hosts.sliced(equals + 1).trimmed();
        }
        const std::optional<Uint128> count = parseCount(hosts);
        if (!count)
            return UsageError{
                QStringLiteral("--vlsm: \"%1\" is not a number of hosts (HOSTS or NAME=HOSTS)").arg(shown(item))};
        request.hosts = *count;
        requests.push_back(request);
    }
    return std::nullopt;
}

// Reads the arguments into options; a usage error, or "stop" with a status (--help, --version).
struct Parsed
{
    std::optional<UsageError> error;
    std::optional<int> stop;
};

Parsed parseArguments(const std::vector<std::string> &args, Environment &env, Options &options)
{
    std::vector<std::string> copies(args.begin(), args.end());
    if (copies.empty())
        copies.emplace_back("veradine-cli");
    std::vector<char *> argv;
    for (std::string &copy : copies)
        argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    bool modeSet = false;
    bool noColor = false;
    bool classfulOnly = false; // --bits, --subnet or --host seen
    bool pickSeen = false; // --nth or --which seen
    optind = 0; // GNU getopt: start afresh (a test or the fuzzer calls run() again)
    opterr = 0;
    for (;;) {
        const int code = getopt_long(argc, argv.data(), ":hVjS:r:", LongOptions, nullptr);
        if (code == -1)
            break;
        const QString value = optarg ? QString::fromUtf8(optarg) : QString();
        std::optional<UsageError> error;
        switch (code) {
        case 'h':
            env.out->put(Usage);
            return {std::nullopt, ExitOk};
        case 'V':
            env.out->put("veradine-cli " VERADINE_VERSION "\n");
            return {std::nullopt, ExitOk};
        case 'j':
            if (options.format == Format::Csv)
                return {UsageError{QStringLiteral("--json and --csv exclude each other")}, {}};
            options.format = Format::Json;
            break;
        case OptCsv:
            if (options.format == Format::Json)
                return {UsageError{QStringLiteral("--json and --csv exclude each other")}, {}};
            options.format = Format::Csv;
            break;
        case OptNoColor:
            noColor = true;
            break;
        case OptClassful:
            error = setMode(options, Mode::Classful, modeSet, "--classful");
            options.classfulNetwork = value;
            break;
        case OptBits:
            options.bits = parseSmall(value.trimmed(), 1000);
            if (!options.bits)
                error = UsageError{QStringLiteral("--bits: \"%1\" is not a number of bits").arg(shown(value))};
            classfulOnly = true;
            break;
        case OptSubnet:
            options.subnet = parseSmall(value.trimmed(), std::numeric_limits<int>::max());
            if (!options.subnet)
                error = UsageError{QStringLiteral("--subnet: \"%1\" is not a subnet number").arg(shown(value))};
            classfulOnly = true;
            break;
        case OptHost:
            options.host = value;
            classfulOnly = true;
            break;
        case 'S': {
            error = setMode(options, Mode::Split, modeSet, "--split");
            const std::optional<qint64> length = parseSmall(value.trimmed(), 128);
            if (!length)
                error = UsageError{
                    QStringLiteral("--split: \"%1\" is not a prefix length (0 to 128)").arg(shown(value))};
            options.splitLength = static_cast<int>(length.value_or(0));
            break;
        }
        case OptSplitCount: {
            error = setMode(options, Mode::SplitCount, modeSet, "--split-count");
            const std::optional<Uint128> count = parseCount(value.trimmed());
            if (!count || *count == 0)
                error = UsageError{
                    QStringLiteral("--split-count: \"%1\" is not a number of subnets (1 or more)").arg(shown(value))};
            options.splitCount = count.value_or(0);
            break;
        }
        case OptVlsm:
            error = setMode(options, Mode::Vlsm, modeSet, "--vlsm");
            if (!error) {
                options.requests.clear();
                error = parseRequests(value, options.requests);
            }
            break;
        case 'r':
            error = setMode(options, Mode::Range, modeSet, "--range");
            options.inputs.push_back(optarg ? optarg : "");
            break;
        case OptSummarize:
            error = setMode(options, Mode::Summarize, modeSet, "--summarize");
            break;
        case OptReverseDns:
            error = setMode(options, Mode::ReverseDns, modeSet, "--reverse-dns");
            break;
        case OptNth:
            options.nth = parseCount(value.trimmed());
            if (!options.nth)
                error = UsageError{QStringLiteral("--nth: \"%1\" is not a subnet number").arg(shown(value))};
            pickSeen = true;
            break;
        case OptWhich:
            options.which = value;
            pickSeen = true;
            break;
        case ':':
        case '?':
        default: {
            const int at = optind - 1;
            const QString given = at > 0 && at < argc ? QString::fromUtf8(argv[static_cast<std::size_t>(at)])
                                                      : QString();
            if (code == ':')
                error = UsageError{QStringLiteral("%1 needs a value").arg(shown(given))};
            else
                error = UsageError{QStringLiteral("unknown option %1").arg(shown(given))};
            break;
        }
        }
        if (error)
            return {error, {}};
    }
    for (int i = optind; i < argc; ++i)
        options.inputs.emplace_back(argv[static_cast<std::size_t>(i)]);

    if (options.nth && options.which)
        return {UsageError{QStringLiteral("--nth and --which exclude each other")}, {}};
    if (pickSeen && options.mode != Mode::Split && options.mode != Mode::SplitCount)
        return {UsageError{QStringLiteral("--nth and --which go with --split or --split-count")}, {}};
    if (classfulOnly && options.mode != Mode::Classful)
        return {UsageError{QStringLiteral("--bits, --subnet and --host go with --classful")}, {}};
    if (options.mode == Mode::Classful && !options.inputs.empty())
        return {UsageError{QStringLiteral("--classful takes no further inputs")}, {}};
    if (options.mode != Mode::Classful && options.inputs.empty())
        return {UsageError{QStringLiteral("no input given")}, {}};
    options.color = options.format == Format::Text && env.terminal && !env.noColorVariable && !noColor;
    return {};
}

} // namespace

int run(const std::vector<std::string> &args, Environment &env)
{
    Options options;
    const Parsed parsed = parseArguments(args, env, options);
    if (parsed.stop) {
        env.out->flush();
        return *parsed.stop;
    }
    if (parsed.error) {
        env.err->put(QStringLiteral("veradine-cli: %1\nTry 'veradine-cli --help' for more information.\n")
                         .arg(parsed.error->message)
                         .toUtf8());
        env.err->flush();
        return ExitUsage;
    }
    Runner runner(env, std::move(options));
    return runner.run();
}

} // namespace veradine::cli
