#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
"""veradine-cli plan on the reference plans, against Python's csv, json and ipaddress.

    cli_plan.py VERADINE_CLI PLANS_DIR

For each reference plan (PLANS_DIR/*.csv that has the .veradine file written from it beside it):
  - `plan import --new` of the table writes that .veradine file byte for byte;
  - `plan show --json` lists every row of the table once, in address order, with its fields, its
    parent (the longest other row that holds it, worked out here) and its depth; between them the
    free space of every block that holds blocks or is a container, which must be exactly what
    ipaddress leaves of the block once its children are taken out, as the fewest prefixes; every
    row's hosts are those of the standard rule worked out here;
  - `plan show --csv` says the same as the JSON, row for row;
  - `plan share` and `plan open-share` give the file back byte for byte.
A failure prints the plan, the row and both values; exit status 1.
"""

import csv
import io
import ipaddress
import json
import os
import subprocess
import sys
import tempfile

failures = 0


def fail(plan, what, got, expected):
    global failures
    failures += 1
    if failures <= 30:
        print(f"FAIL {plan}: {what}: got {got!r}, expected {expected!r}", file=sys.stderr)


def run(cli, arguments, stdin=None):
    done = subprocess.run([cli, "plan"] + arguments, input=stdin, capture_output=True, check=False)
    if done.returncode != 0:
        fail(" ".join(arguments), "exit status", (done.returncode, done.stderr.decode()), 0)
    return done.stdout.decode()


def standard_hosts(net):
    """Usable hosts under the standard rule: RFC 3021 /31, /32; IPv6 without the Subnet-Router anycast."""
    if net.version == 4:
        return {32: 1, 31: 2}.get(net.prefixlen, net.num_addresses - 2)
    return {128: 1, 127: 2}.get(net.prefixlen, net.num_addresses - 1)


def free_space(block, children):
    left = [block]
    for child in children:
        pieces = []
        for net in left:
            if child.subnet_of(net):
                pieces.extend(net.address_exclude(child))
            else:
                pieces.append(net)
        left = pieces
    return sorted(ipaddress.collapse_addresses(left))


def order(net):
    return (net.version, int(net.network_address), net.prefixlen)


def check_plan(cli, folder, name, work):
    table = os.path.join(folder, name + ".csv")
    with open(table, newline="", encoding="utf-8") as handle:
        rows = list(csv.DictReader(handle))
    nets = sorted((ipaddress.ip_network(row["prefix"]) for row in rows), key=order)
    by_net = {ipaddress.ip_network(row["prefix"]): row for row in rows}

    path = os.path.join(work, name + ".veradine")
    run(cli, ["import", "--new", path, table])
    with open(path, "rb") as made, open(os.path.join(folder, name + ".veradine"), "rb") as reference:
        if made.read() != reference.read():
            fail(name, "imported file", "differs", "the reference .veradine")

    # The tree worked out here: a block's parent is the longest other block that holds it.
    parent = {}
    stack = []
    for net in nets:
        while stack and not (net.version == stack[-1].version and net.subnet_of(stack[-1])):
            stack.pop()
        parent[net] = stack[-1] if stack else None
        stack.append(net)
    children = {net: [] for net in nets}
    for net in nets:
        if parent[net] is not None:
            children[parent[net]].append(net)
    depth = {}
    for net in nets:
        depth[net] = 0 if parent[net] is None else depth[parent[net]] + 1

    expected = []

    def visit(net):
        row = by_net[net]
        status = row["status"] or ("container" if row["kind"] == "container" else "active")
        expected.append(("block", str(net), str(parent[net]) if parent[net] else None, depth[net], row["name"],
                         row["description"], status, int(row["vlan"]) if row["vlan"] else None, row["color"]))
        gaps = []
        if children[net] or status == "container":
            gaps = free_space(net, children[net])
        items = sorted([(order(child), "block", child) for child in children[net]]
                       + [(order(gap), "free", gap) for gap in gaps])
        for _, kind, item in items:
            if kind == "block":
                visit(item)
            else:
                expected.append(("free", str(item), str(net), depth[net] + 1, "", "", None, None, ""))

    for net in nets:
        if parent[net] is None:
            visit(net)

    shown = json.loads(run(cli, ["show", path, "--json"]))
    if shown["host_rule"] != "standard":
        fail(name, "host_rule", shown["host_rule"], "standard")
    got = []
    for row in shown["blocks"]:
        got.append((row["kind"], row["prefix"], row.get("parent"), row["depth"], row.get("name", ""),
                    row.get("description", ""), row.get("status"), row.get("vlan"), row.get("color", "")))
        hosts = standard_hosts(ipaddress.ip_network(row["prefix"]))
        if row["hosts"] != str(hosts):
            fail(name, f"hosts of {row['prefix']}", row["hosts"], str(hosts))
    if len(got) != len(expected):
        fail(name, "number of rows", len(got), len(expected))
    for mine, theirs in zip(got, expected):
        if mine != theirs:
            fail(name, "row", mine, theirs)
            break

    table_rows = list(csv.DictReader(io.StringIO(run(cli, ["show", path, "--csv"]))))
    if [(r["kind"], r["prefix"], r["parent"] or None, int(r["depth"])) for r in table_rows] != \
            [(e[0], e[1], e[2], e[3]) for e in expected]:
        fail(name, "CSV rows", "differ", "the JSON rows")

    code = run(cli, ["share", path]).strip()
    opened = os.path.join(work, name + "-opened.veradine")
    run(cli, ["open-share", opened, code])
    with open(opened, "rb") as one, open(path, "rb") as other:
        if one.read() != other.read():
            fail(name, "share code round trip", "differs", "the file")


def main():
    cli, folder = sys.argv[1], sys.argv[2]
    # The reference plans: each table with the .veradine file written from it beside it.
    names = sorted(entry[:-4] for entry in os.listdir(folder)
                   if entry.endswith(".csv") and os.path.exists(os.path.join(folder, entry[:-4] + ".veradine")))
    if not names:
        fail(folder, "reference plans", 0, "some")
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            check_plan(cli, folder, name, work)
    print(f"{len(names)} reference plans checked, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
