#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
"""Every field veradine-cli writes, in JSON, CSV and text, against Python's ipaddress.

    cli_formats.py VERADINE_CLI [--seed N] [--count N]

A table of prefixes that have tripped calculators (/0, /31, /32, /80, /96, /127, /128,
::ffff:0:0/96, a block whose entries differ in reachability) and seeded random prefixes of both
families go through `veradine-cli --json`, `--csv` and the text output under both host rules. Every
field of each is worked out again here from ipaddress and compared, so the three formats are held
to one computation and not merely to each other. Splits, ranges, summaries and VLSM plans are
checked the same way, row by row and field by field, in JSON and CSV; a VLSM plan must also tile its
parent exactly. A failure prints the input, the field and both values; exit status 1.

Python's own conventions that Veradine does not share (the Subnet-Router anycast address left out of
IPv6 hosts, the IPv4-mapped text of Python before 3.13) are worked out here as Veradine states them
(veradine-cli(1), src/core/classless.h), and address texts are compared as addresses.
"""

import argparse
import csv
import io
import ipaddress
import json
import math
import random
import subprocess
import sys

failures = 0

TABLE = [
    "0.0.0.0/0", "10.0.0.1/31", "192.0.2.5/32", "2001:db8::/80", "2001:db8::/96", "2001:db8::/127",
    "2001:db8::1/128", "::ffff:0:0/96", "192.0.0.0/24", "::/0", "10.45.200.17/20", "172.16.5.4/12",
    "224.0.0.0/4", "fe80::1/10", "2001:db8:1::77/64", "100.64.0.0/10", "255.255.255.255/32",
]

RULE_NAMES = {"standard": "standard (RFC 3021 /31, /32)", "classic": "no /31 and /32 for hosts"}


def fail(what, given, got, expected):
    global failures
    failures += 1
    if failures <= 30:
        print(f"FAIL {what} for {given!r}: got {got!r}, expected {expected!r}", file=sys.stderr)


def run(cli, arguments):
    done = subprocess.run([cli] + arguments, capture_output=True, text=True, check=False)
    if done.returncode not in (0, 1):
        fail("exit status", arguments, done.returncode, "0 or 1")
    return done.stdout


def same_address(text, expected):
    try:
        return text is not None and ipaddress.ip_address(text) == expected
    except ValueError:
        return False


# ---- What a prefix holds, worked out from ipaddress ----

def hosts_of(net, rule):
    """First host, last host and count, as Veradine states them (classless.h, HostRule)."""
    v4 = net.version == 4
    size = net.num_addresses
    first, last = net.network_address, net.broadcast_address
    if rule == "classic":
        count = size - 2 if v4 else size - 1
        if count <= 0:
            return first, last, 0
        if v4:
            return first + 1, last - 1, count
        return first + 1, last, count
    if v4:
        if net.prefixlen <= 30:
            return first + 1, last - 1, size - 2
        return first, last, size  # RFC 3021 /31 both, /32 the one
    if net.prefixlen <= 126:
        return first + 1, last, size - 1  # the Subnet-Router anycast address is no host
    return first, last, size  # RFC 6164 /127 both, /128 the one


def reverse_zones(net):
    if net.version == 4:
        boundary = math.ceil(net.prefixlen / 8) * 8
        zones = []
        for sub in net.subnets(new_prefix=boundary):
            octets = str(sub.network_address).split(".")[: boundary // 8]
            zones.append(".".join(reversed(octets)) + (".in-addr.arpa" if octets else "in-addr.arpa"))
        return zones
    boundary = math.ceil(net.prefixlen / 4) * 4
    zones = []
    for sub in net.subnets(new_prefix=boundary):
        nibbles = f"{int(sub.network_address):032x}"[: boundary // 4]
        zones.append(".".join(reversed(nibbles)) + (".ip6.arpa" if nibbles else "ip6.arpa"))
    return zones


def binary(address):
    if address.version == 4:
        bits = f"{int(address):032b}"
        return ".".join(bits[i:i + 8] for i in range(0, 32, 8))
    bits = f"{int(address):0128b}"
    return ":".join(bits[i:i + 16] for i in range(0, 128, 16))


def expected_facts(given, rule):
    """Every fact as the machines' value (a string, or None when absent), but the registry's."""
    text = given.split("/")[0]
    address = ipaddress.ip_address(text)
    net = ipaddress.ip_network(given, strict=False)
    v4 = net.version == 4
    first, last, count = hosts_of(net, rule)
    octet = int(address) >> 24
    return {
        "address": address, "network": net.network_address, "prefix": str(net.prefixlen),
        "netmask": net.netmask, "wildcard": net.hostmask,
        "broadcast": net.broadcast_address if v4 and net.prefixlen <= 30 else None,
        "first_host": first, "last_host": last, "addresses": str(net.num_addresses), "hosts": str(count),
        "class": ("A" if octet < 128 else "B" if octet < 192 else "C" if octet < 224 else "D" if octet < 240
                  else "E") if v4 else None,
        "family": "ipv4" if v4 else "ipv6", "host_rule": rule,
        "reverse_dns": " ".join(reverse_zones(net)), "binary": binary(net.network_address),
    }


def check_facts(fields, given, rule, form):
    """fields: every key to its value as a string (None when absent), from one of the formats."""
    for key, want in expected_facts(given, rule).items():
        got = fields.get(key)
        if isinstance(want, (ipaddress.IPv4Address, ipaddress.IPv6Address)):
            if not same_address(got, want):
                fail(f"{form} {key}", given, got, str(want))
            elif key in ("netmask", "wildcard") and want.version == 6 and "." in got:
                fail(f"{form} {key} in hexadecimal groups", given, got, str(want))
        elif got != want:
            fail(f"{form} {key}", given, got, want)
    # The registry's fields are checked by its own tests; here they must be there and agree.
    if fields.get("type") is None or fields.get("type_name") is None:
        fail(f"{form} type", given, fields.get("type"), "a type")
    if fields.get("globally_reachable") not in ("yes", "no", "n/a", "mixed"):
        fail(f"{form} globally_reachable", given, fields.get("globally_reachable"), "yes/no/n/a/mixed")
    if fields.get("globally_reachable") == "mixed" and fields.get("within") is None:
        fail(f"{form} within", given, fields.get("within"), "the entries inside a mixed block")


def json_fields(obj):
    fields = {}
    for key, value in obj.items():
        if key == "reverse_dns":
            fields[key] = " ".join(value)
        elif key == "within":
            fields[key] = "; ".join(
                f"{e['block']} {e['name']}" + (f" ({e['rfc']})" if e["rfc"] else "") + f" {e['globally_reachable']}"
                for e in value)
        else:
            fields[key] = str(value)
    return fields


def text_fields(block):
    """The text's lines for people, turned back into the machines' values."""
    lines = {}
    for line in block.splitlines():
        label, _, value = line.partition(":")
        lines[label] = value.strip()
    fields = {
        "address": lines.get("Address"),
        "network": lines.get("Network", "").split("/")[0],
        "prefix": lines.get("Prefix", "").split(" ")[0],
        "netmask": lines.get("Netmask"), "wildcard": lines.get("Wildcard"),
        "broadcast": None if lines.get("Broadcast", "none").startswith("none") else lines.get("Broadcast"),
        "first_host": lines.get("First host"), "last_host": lines.get("Last host"),
        "addresses": lines.get("Addresses", "").replace(",", ""), "hosts": lines.get("Hosts", "").replace(",", ""),
        "class": None if lines.get("Class", "none").startswith("none") else lines.get("Class"),
        "reverse_dns": lines.get("Reverse DNS"), "binary": lines.get("Binary"),
        "type": lines.get("Type"), "type_name": lines.get("Type"),
        "globally_reachable": lines.get("Reachable", "").split(":")[0],
        # People read the family off the address; the text has no line of its own for it.
        "family": "ipv6" if ":" in lines.get("Address", "") else "ipv4",
    }
    rule = [key for key, name in RULE_NAMES.items() if name == lines.get("Host rule")]
    fields["host_rule"] = rule[0] if rule else lines.get("Host rule")
    if "Network" in lines and lines["Network"] != f"{fields['network']}/{fields['prefix']}":
        fail("text network with its length", lines["Address"], lines["Network"], fields["prefix"])
    if ": " in lines.get("Reachable", ""):
        fields["within"] = lines["Reachable"].split(": ", 1)[1]
    return fields


def check_prefixes(cli, prefixes):
    for rule in ("standard", "classic"):
        options = ["--host-rule", rule]
        answers = json.loads(run(cli, options + ["--json"] + prefixes))
        if len(answers) != len(prefixes):
            fail("JSON answers", rule, len(answers), len(prefixes))
            continue
        for given, obj in zip(prefixes, answers):
            if obj.get("input") != given:
                fail("JSON input", given, obj.get("input"), given)
            check_facts(json_fields(obj), given, rule, "JSON")
        rows = list(csv.reader(io.StringIO(run(cli, options + ["--csv"] + prefixes))))
        header = rows[0]
        for given, row, obj in zip(prefixes, rows[1:], answers):
            fields = {key: (value if value != "" else None) for key, value in zip(header, row)}
            check_facts(fields, given, rule, "CSV")
            # The same fields in both: every JSON member is a CSV column with the same value.
            for key, value in json_fields(obj).items():
                if fields.get(key) != (value or None):  # "rfc": "" is an empty cell
                    fail(f"CSV {key} beside JSON", given, fields.get(key), value)
        blocks = run(cli, options + prefixes).split("\n\n")
        for given, block, obj in zip(prefixes, blocks, answers):
            fields = text_fields(block)
            check_facts(fields, given, rule, "text")
            fields["type"] = obj["type_name"] + (f" ({obj['rfc']})" if obj["rfc"] else "")
            if text_fields(block)["type"] != fields["type"]:
                fail("text type", given, text_fields(block)["type"], fields["type"])


# ---- Listings ----

def check_row(row, subnet, rule, form, given, name=None, requested=None, free=False):
    """One plan row (every column as a string, None when empty) against the subnet it must be."""
    first, last, count = hosts_of(subnet, rule)
    v4 = subnet.version == 4
    expected = {
        "subnet": str(subnet), "hosts": str(count),
        "requested": None if requested is None else str(requested),
        "unused": str(count) if free else None if requested is None else str(max(count - requested, 0)),
    }
    if name is not None:
        expected["name"] = name
    for key, want in expected.items():
        got = row.get(key)
        if key == "subnet" and got is not None:
            try:
                if ipaddress.ip_network(got) == subnet:
                    continue
            except ValueError:
                pass
        if got != want:
            fail(f"{form} {key}", given, got, want)
    for key, want in (("first_host", first), ("last_host", last)):
        if not same_address(row.get(key), want):
            fail(f"{form} {key}", given, row.get(key), str(want))
    bcast = subnet.broadcast_address if v4 and subnet.prefixlen <= 30 else None
    if bcast is None and row.get("broadcast") is not None or bcast is not None and not same_address(
            row.get("broadcast"), bcast):
        fail(f"{form} broadcast", given, row.get("broadcast"), bcast)


def csv_rows(text):
    rows = list(csv.reader(io.StringIO(text)))
    if not rows or rows[0] != ["name", "subnet", "first_host", "last_host", "broadcast", "hosts", "requested",
                               "unused"]:
        fail("CSV header", text[:80], rows[0] if rows else None, "the plan's columns")
        return []
    return [{key: (value if value != "" else None) for key, value in zip(rows[0], row)} for row in rows[1:]]


def check_split(cli, parent, length, rule):
    net = ipaddress.ip_network(parent, strict=False)
    expected = list(net.subnets(new_prefix=length))
    given = f"{parent} into /{length}"
    options = ["--host-rule", rule, "--split", str(length), parent]
    plan = json.loads(run(cli, ["--json"] + options))[0]
    head = {"parent": str(net), "length": length, "count": str(len(expected)), "host_rule": rule}
    for key, want in head.items():
        if plan.get(key) != want and not (key == "parent" and ipaddress.ip_network(plan.get(key)) == net):
            fail(f"JSON split {key}", given, plan.get(key), want)
    rows = plan["subnets"]
    if len(rows) != len(expected):
        fail("JSON split rows", given, len(rows), len(expected))
    for number, (row, subnet) in enumerate(zip(rows, expected), 1):
        check_row(row, subnet, rule, "JSON split", given, name=str(number))
    rows = csv_rows(run(cli, ["--csv"] + options))
    if len(rows) != len(expected):
        fail("CSV split rows", given, len(rows), len(expected))
    for number, (row, subnet) in enumerate(zip(rows, expected), 1):
        check_row(row, subnet, rule, "CSV split", given, name=str(number))


def check_range(cli, first, last):
    given = f"{first}-{last}"
    expected = list(ipaddress.summarize_address_range(first, last))
    got = json.loads(run(cli, ["--json", "--range", given]))[0]
    if [ipaddress.ip_network(p) for p in got["prefixes"]] != expected:
        fail("JSON range", given, got["prefixes"], [str(p) for p in expected])
    if not same_address(got["first"], first) or not same_address(got["last"], last):
        fail("JSON range ends", given, (got["first"], got["last"]), (str(first), str(last)))
    rows = csv_rows(run(cli, ["--csv", "--range", given]))
    if len(rows) != len(expected):
        fail("CSV range rows", given, len(rows), len(expected))
    for row, subnet in zip(rows, expected):
        check_row(row, subnet, "standard", "CSV range", given, name=given)


def check_summary(cli, prefixes):
    nets = [ipaddress.ip_network(p, strict=False) for p in prefixes]
    expected = list(ipaddress.collapse_addresses(n for n in nets if n.version == 4)) + list(
        ipaddress.collapse_addresses(n for n in nets if n.version == 6))
    given = " ".join(prefixes)
    got = json.loads(run(cli, ["--json", "--summarize"] + prefixes))
    if [ipaddress.ip_network(p) for p in got] != expected:
        fail("JSON summary", given, got, [str(p) for p in expected])
    rows = csv_rows(run(cli, ["--csv", "--summarize"] + prefixes))
    if len(rows) != len(expected):
        fail("CSV summary rows", given, len(rows), len(expected))
    for row, subnet in zip(rows, expected):
        check_row(row, subnet, "standard", "CSV summary", given, name=None)
        if row.get("name") is not None:
            fail("CSV summary name", given, row.get("name"), None)


def smallest_length(hosts, bits, rule):
    """The longest length whose subnets hold the hosts under the rule."""
    make = ipaddress.IPv4Network if bits == 32 else ipaddress.IPv6Network
    for length in range(bits, -1, -1):
        if hosts_of(make((0, length)), rule)[2] >= hosts:
            return length
    return None


def check_vlsm(cli, parent, requests, rule):
    net = ipaddress.ip_network(parent, strict=False)
    bits = net.max_prefixlen
    request_list = ",".join(f"{name}={hosts}" for name, hosts in requests)
    given = f"{request_list} in {parent} ({rule})"
    options = ["--host-rule", rule, "--vlsm", request_list, parent]
    done = subprocess.run([cli, "--json"] + options, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        fail("VLSM status", given, done.stderr.strip(), "a plan")
        return
    plan = json.loads(done.stdout)[0]
    if ipaddress.ip_network(plan.get("parent")) != net or plan.get("host_rule") != rule:
        fail("JSON VLSM head", given, (plan.get("parent"), plan.get("host_rule")), (str(net), rule))
    csv_plan = csv_rows(run(cli, ["--csv"] + options))
    if len(csv_plan) != len(plan["subnets"]):
        fail("CSV VLSM rows", given, len(csv_plan), len(plan["subnets"]))
    asked = dict(requests)
    for form, rows in (("JSON VLSM", plan["subnets"]), ("CSV VLSM", csv_plan)):
        covered = []
        for row in rows:
            subnet = ipaddress.ip_network(row["subnet"])
            covered.append(subnet)
            if row["name"] == "(free)":
                check_row(row, subnet, rule, form, given, name="(free)", free=True)
                continue
            hosts = asked.get(row["name"])
            if hosts is None:
                fail(f"{form} name", given, row["name"], list(asked))
                continue
            check_row(row, subnet, rule, form, given, name=row["name"], requested=hosts)
            if subnet.prefixlen != smallest_length(hosts, bits, rule):
                fail(f"{form} length for {hosts} hosts", given, subnet.prefixlen, smallest_length(hosts, bits, rule))
        # The rows tile the parent: in address order, each inside it, none overlapping, all of it.
        if covered != sorted(covered) or any(not c.subnet_of(net) for c in covered):
            fail(f"{form} order", given, [str(c) for c in covered], "inside the parent, in order")
        at = int(net.network_address)
        for c in covered:
            if int(c.network_address) != at:
                fail(f"{form} tiling", given, str(c), f"a block at {ipaddress.ip_address(at)}")
                break
            at += c.num_addresses
        if at != int(net.network_address) + net.num_addresses:
            fail(f"{form} tiling", given, at, "the parent's end")
        if sorted(r["name"] for r in rows if r["name"] != "(free)") != sorted(asked):
            fail(f"{form} placed", given, [r["name"] for r in rows], list(asked))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("--count", type=int, default=200)
    options = parser.parse_args()
    rng = random.Random(options.seed)

    prefixes = list(TABLE)
    for _ in range(options.count):
        if rng.random() < 0.5:
            prefixes.append(f"{ipaddress.IPv4Address(rng.getrandbits(32))}/{rng.randint(0, 32)}")
        else:
            prefixes.append(f"{ipaddress.IPv6Address(rng.getrandbits(128))}/{rng.randint(0, 128)}")
    check_prefixes(options.cli, prefixes)

    for parent, length in (("10.0.0.0/28", 31), ("192.168.1.77/25", 26), ("10.0.0.0/30", 32),
                           ("2001:db8::/62", 64), ("2001:db8::/125", 127), ("0.0.0.0/0", 4)):
        for rule in ("standard", "classic"):
            check_split(options.cli, parent, length, rule)
    for _ in range(20):
        v4 = rng.random() < 0.5
        bits = 32 if v4 else 128
        parent = rng.randint(0, bits - 1)
        length = min(bits, parent + rng.randint(0, 6))
        address = ipaddress.ip_address(rng.getrandbits(bits)) if v4 else ipaddress.IPv6Address(rng.getrandbits(128))
        check_split(options.cli, f"{address}/{parent}", length, rng.choice(("standard", "classic")))

    for first, last in (("192.168.0.10", "192.168.0.20"), ("0.0.0.0", "255.255.255.255"), ("::", "::1"),
                        ("2001:db8::1", "2001:db8::ffff")):
        check_range(options.cli, ipaddress.ip_address(first), ipaddress.ip_address(last))
    for _ in range(30):
        bits = 32 if rng.random() < 0.5 else 128
        a, b = sorted((rng.getrandbits(bits), rng.getrandbits(bits)))
        make = ipaddress.IPv4Address if bits == 32 else ipaddress.IPv6Address
        check_range(options.cli, make(a), make(b))

    check_summary(options.cli, ["192.168.0.0/24", "192.168.1.0/24", "192.168.2.0/23", "192.168.4.0/22"])
    check_summary(options.cli, ["2001:db8::/33", "2001:db8:8000::/33", "10.0.0.1/32", "10.0.0.0/32"])
    for _ in range(20):
        base = rng.getrandbits(24) << 8
        check_summary(options.cli, [f"{ipaddress.IPv4Address(base + rng.randint(0, 255))}/{rng.randint(26, 32)}"
                                    for _ in range(rng.randint(1, 12))])

    check_vlsm(options.cli, "10.0.0.0/24", [("a", 100), ("b", 50), ("c", 2)], "standard")
    check_vlsm(options.cli, "192.0.2.0/29", [("a", 2), ("b", 2), ("c", 2), ("d", 2)], "standard")
    check_vlsm(options.cli, "192.0.2.0/28", [("a", 2), ("b", 2), ("c", 1)], "classic")
    check_vlsm(options.cli, "2001:db8::/48", [("lan", 300), ("p2p", 2), ("loop", 1)], "standard")
    for _ in range(20):
        rule = rng.choice(("standard", "classic"))
        v4 = rng.random() < 0.5
        parent = f"10.{rng.randint(0, 255)}.0.0/16" if v4 else f"2001:db8:{rng.randint(0, 65535):x}::/112"
        requests = [(f"s{i}", rng.randint(1, 2000)) for i in range(rng.randint(1, 8))]
        check_vlsm(options.cli, parent, requests, rule)

    if failures:
        print(f"{failures} disagreements", file=sys.stderr)
        return 1
    print(f"0 disagreements ({len(prefixes)} prefixes in three formats, listings, plans)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
