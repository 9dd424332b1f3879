#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
"""Puts the same questions to Veradine's core (through core_probe) and to Python's ipaddress
module, an independent implementation, on seeded random cases, and reports every disagreement.

Where the two differ on purpose, the case is named here with the reason and left out of the
comparison, and the count of such cases is printed:
  - the core reads zero-padded IPv4 octets ("010.000.000.001") as decimal, as the window writes
    them; ipaddress refuses leading zeros (since 3.9.5);
  - ipaddress accepts an IPv6 zone ("fe80::1%eth0"); the core refuses it with a reason;
  - ipaddress before 3.13 writes IPv4-mapped addresses in hex ("::ffff:c000:201"); RFC 5952,
    section 5, and the core write "::ffff:192.0.2.1";
  - hosts: the core counts both addresses of an IPv4 /31 (RFC 3021) and of an IPv6 /127
    (RFC 6164) and leaves out the IPv6 Subnet-Router anycast address (RFC 4291, 2.6.1), as
    ipaddress' hosts() does; a /31 or /32 has no broadcast address in the core, where ipaddress
    gives its last address, so the broadcast is compared up to /30 only;
  - globally reachable: the core follows the IANA registries' "Globally Reachable" column as of
    2025; ipaddress' is_global follows older lists that changed between 3.11 and 3.13. The blocks
    where they differ are listed in GLOBAL_DISAGREEMENTS with the RFC, and multicast (whose reach
    depends on its scope) is not compared.

Usage: core_differential.py PROBE [--seed N] [--cases N]
Exit status 0 when everything compared agrees, 1 otherwise.
"""

import argparse
import ipaddress
import itertools
import random
import subprocess
import sys

GLOBAL_DISAGREEMENTS = [
    # (block, reason)
    ("192.0.0.0/24", "RFC 6890: IETF Protocol Assignments, not globally reachable"),
    ("192.88.99.0/24", "RFC 7526: deprecated 6to4 relay anycast"),
    ("2001::/23", "RFC 2928 and its sub-blocks (RFC 7723, 8155, 7450, 7535, 7343): reachability per entry"),
    ("64:ff9b:1::/48", "RFC 8215: local-use IPv4/IPv6 translation"),
    ("2002::/16", "RFC 3056: 6to4, reachability N/A in the registry"),
    ("3fff::/20", "RFC 9637: documentation, newer than some ipaddress versions"),
    ("5f00::/16", "RFC 9602: SRv6 SIDs, newer than some ipaddress versions"),
    ("fec0::/10", "RFC 3879: deprecated site-local"),
    ("100::/64", "RFC 6666: discard-only"),
    ("100:0:0:1::/64", "RFC 9780: dummy IPv6 prefix"),
    ("::ffff:0:0/96", "RFC 4291: IPv4-mapped, not reachable as such; newer ipaddress versions judge the "
                      "embedded IPv4 address"),
]
GLOBAL_SKIP = [ipaddress.ip_network(block) for block, _ in GLOBAL_DISAGREEMENTS]

# Blocks the random addresses of the type test are drawn from, besides the whole spaces.
INTERESTING = [
    "0.0.0.0/8", "10.0.0.0/8", "100.64.0.0/10", "127.0.0.0/8", "169.254.0.0/16", "172.16.0.0/12",
    "192.0.0.0/24", "192.0.2.0/24", "192.168.0.0/16", "198.18.0.0/15", "198.51.100.0/24",
    "203.0.113.0/24", "224.0.0.0/4", "240.0.0.0/4", "255.255.255.0/24",
    "::/120", "::ffff:0:0/96", "64:ff9b::/96", "2001::/32", "2001:db8::/32", "2002::/16",
    "fc00::/7", "fe80::/10", "ff00::/8", "2620:4f:8000::/48",
]


def text(address):
    """The address as RFC 5952 writes it: an IPv4-mapped one with its dotted quad, which
    ipaddress before 3.13 writes in hex."""
    if address.version == 6 and address.ipv4_mapped is not None:
        return "::ffff:%s" % address.ipv4_mapped
    return str(address)


def net_text(network):
    return "%s/%d" % (text(network.network_address), network.prefixlen)


class Checker:
    def __init__(self):
        self.questions = []
        self.expected = []  # (label, question, expected answer or a function checking the answer)
        self.named = {}

    def ask(self, label, question, expected):
        self.questions.append("\t".join(question))
        self.expected.append((label, question, expected))

    def name(self, reason):
        self.named[reason] = self.named.get(reason, 0) + 1


def random_v4(rng):
    return ipaddress.IPv4Address(rng.getrandbits(32))


def random_v6(rng):
    # Runs of zero groups are common in real addresses; make them common here too.
    groups = [rng.choice([0, 0, rng.getrandbits(16), rng.getrandbits(4)]) for _ in range(8)]
    value = 0
    for g in groups:
        value = (value << 16) | g
    return ipaddress.IPv6Address(value)


def address_in(rng, block):
    network = ipaddress.ip_network(block)
    return network.network_address + rng.getrandbits(network.max_prefixlen - network.prefixlen)


def spelled_v6(rng, address):
    """The address in one of the many forms RFC 4291 allows."""
    groups = [int(address) >> (112 - 16 * i) & 0xFFFF for i in range(8)]
    form = rng.randrange(4)
    if form == 0:
        return address.exploded.upper() if rng.random() < 0.5 else address.exploded
    if form == 1:
        return ":".join("%x" % g for g in groups)
    if form == 2 and groups[:6] == [0, 0, 0, 0, 0, 0xFFFF]:
        return "::ffff:%s" % ipaddress.IPv4Address(int(address) & 0xFFFFFFFF)
    if form == 3:
        text = ":".join("%x" % g for g in groups[:6])
        return "%s:%s" % (text, ipaddress.IPv4Address(int(address) & 0xFFFFFFFF))
    return address.compressed


def check_parse(checker, rng, cases):
    for _ in range(cases):
        kind = rng.randrange(4)
        if kind == 0:
            address = random_v4(rng)
            checker.ask("parse v4", ["parse", str(address)], str(address))
        elif kind == 1:
            address = random_v4(rng)
            padded = ".".join("%03d" % int(o) for o in str(address).split("."))
            checker.name("padded IPv4 octets are decimal (ipaddress refuses leading zeros)")
            checker.ask("parse padded v4", ["parse", padded], str(address))
        elif kind == 2:
            address = random_v6(rng)
            if rng.random() < 0.2:
                address = ipaddress.IPv6Address((0xFFFF << 32) | int(random_v4(rng)))
            spelled = spelled_v6(rng, address)
            if address.ipv4_mapped is not None:
                checker.name("IPv4-mapped written with its dotted quad (RFC 5952, 5)")
            checker.ask("parse v6", ["parse", spelled], text(ipaddress.ip_address(spelled)))
        else:
            # Garbage from the characters addresses are made of: both must agree on validity.
            garbage = "".join(rng.choice("0123456789abcdefABCDEF:.") for _ in range(rng.randrange(1, 20)))
            if any(len(p) > 1 and p.startswith("0") and p.isdigit() for p in garbage.replace(":", ".").split(".")):
                checker.name("leading zeros in a dotted quad")
                continue
            try:
                expected = text(ipaddress.ip_address(garbage))
            except ValueError:
                expected = "error"
            checker.ask("parse garbage", ["parse", garbage], expected)


def net_answer(network):
    v4 = network.version == 4
    host_bits = network.max_prefixlen - network.prefixlen
    hosts = network.hosts()
    first = next(iter(hosts), network.network_address)
    if network.num_addresses <= 256:
        every = list(network.hosts()) or [network.network_address]
        last, count = every[-1], len(every)
    else:
        last = network.broadcast_address - 1 if v4 else network.broadcast_address
        count = network.num_addresses - (2 if v4 else 1)
    broadcast = str(network.broadcast_address) if v4 and host_bits >= 2 else "-"
    expected = [text(network.network_address), broadcast, text(first), text(last), str(count),
                str(network.num_addresses), None, None, str(network.prefixlen)]
    masks = {6: network.netmask, 7: network.hostmask}

    def verdict(answer):
        fields = answer.split("\t")
        if len(fields) != len(expected):
            return "not an answer: %r" % answer
        for i, field in enumerate(fields):
            if i in masks:
                # Masks by value, and IPv6 masks always in hex groups: ipaddress 3.13 writes a mask
                # such as ::ffff:ffff:ffff as if it were an IPv4-mapped address.
                if ipaddress.ip_address(field) != masks[i] or (not v4 and "." in field):
                    return "mask %s: ipaddress %s, core %s" % (i, masks[i], field)
            elif field != expected[i]:
                return "field %d: ipaddress %r, core %r" % (i, expected[i], field)
        return None

    return verdict


def check_net(checker, rng, cases):
    for _ in range(cases):
        v4 = rng.random() < 0.5
        address = random_v4(rng) if v4 else random_v6(rng)
        bits = 32 if v4 else 128
        length = rng.choice([rng.randrange(bits + 1), bits, bits - 1, bits - 2])
        network = ipaddress.ip_network("%s/%d" % (address, length), strict=False)
        if not v4 and length >= 127 and network.num_addresses == 2:
            checker.name("both addresses of an IPv6 /127 are hosts (RFC 6164)")
        checker.ask("net", ["net", "%s/%d" % (text(address), length)], net_answer(network))


def check_split(checker, rng, cases):
    for _ in range(cases):
        v4 = rng.random() < 0.5
        bits = 32 if v4 else 128
        address = random_v4(rng) if v4 else random_v6(rng)
        parent_length = rng.randrange(bits + 1)
        length = min(bits, parent_length + rng.randrange(0, 13))
        parent = ipaddress.ip_network("%s/%d" % (address, parent_length), strict=False)
        count = 2 ** (length - parent_length)
        index = rng.randrange(min(count, 256))
        subnet = next(itertools.islice(parent.subnets(new_prefix=length), index, None))
        checker.ask("split", ["subnet", net_text(parent), str(length), str(index)], "%s\t%d" % (net_text(subnet), count))
        inside = parent.network_address + rng.getrandbits(bits - parent_length)
        holder = ipaddress.ip_network("%s/%d" % (inside, length), strict=False)
        which = (int(holder.network_address) - int(parent.network_address)) >> (bits - length)
        checker.ask("which", ["which", net_text(parent), str(length), text(inside)], str(which))


def check_range(checker, rng, cases):
    for _ in range(cases):
        v4 = rng.random() < 0.5
        bits = 32 if v4 else 128
        make = ipaddress.IPv4Address if v4 else ipaddress.IPv6Address
        start = rng.getrandbits(bits)
        span = rng.getrandbits(rng.randrange(1, bits + 1))
        end = min(start + span, 2 ** bits - 1)
        first, last = make(start), make(end)
        expected = " ".join(net_text(n) for n in ipaddress.summarize_address_range(first, last))
        checker.ask("range", ["range", text(first), text(last)], expected)


def check_collapse(checker, rng, cases):
    for _ in range(cases):
        v4 = rng.random() < 0.5
        bits = 32 if v4 else 128
        # Neighbours and overlaps are what collapsing is about: draw them from a small block.
        base = (random_v4(rng) if v4 else random_v6(rng))
        block = ipaddress.ip_network("%s/%d" % (base, bits - 10), strict=False)
        prefixes = []
        for _ in range(rng.randrange(1, 12)):
            inside = block.network_address + rng.getrandbits(10)
            prefixes.append(ipaddress.ip_network("%s/%d" % (inside, rng.randrange(bits - 10, bits + 1)),
                                                 strict=False))
        expected = " ".join(net_text(n) for n in ipaddress.collapse_addresses(prefixes))
        checker.ask("collapse", ["collapse"] + [net_text(p) for p in prefixes], expected)


def check_type(checker, rng, cases):
    for _ in range(cases):
        choice = rng.randrange(3)
        if choice == 0:
            address = random_v4(rng)
        elif choice == 1:
            address = random_v6(rng)
        else:
            address = address_in(rng, rng.choice(INTERESTING))

        def verdict(answer, address=address):
            fields = answer.split("\t")
            if len(fields) != 3:
                return "not an answer"
            kind, reachable = fields[0], fields[1] == "1"
            if address.version == 6 and address.ipv4_mapped is not None:
                # Newer ipaddress versions answer for the embedded IPv4 address; the registry
                # calls the whole block IPv4-mapped.
                return None if kind == "IPv4-mapped" else "IPv4-mapped: the core says %s" % kind
            pairs = [("loopback", kind == "loopback", address.is_loopback),
                     ("link-local", kind == "link-local", address.is_link_local),
                     ("multicast", kind == "multicast", address.is_multicast)]
            if address.version == 4:
                pairs.append(("reserved", kind in ("reserved", "limited broadcast"), address.is_reserved))
                pairs.append(("unspecified", kind == "this host", address.is_unspecified))
            else:
                pairs.append(("unspecified", kind == "unspecified", address.is_unspecified))
            for name, ours, theirs in pairs:
                if ours != theirs:
                    return "%s: ipaddress says %s, the core says %s" % (name, theirs, kind)
            if not address.is_multicast and not any(address in block for block in GLOBAL_SKIP):
                if reachable != address.is_global:
                    return "globally reachable: ipaddress says %s, the core says %s (%s)" % (
                        address.is_global, reachable, kind)
            return None

        if address.is_multicast or any(address in block for block in GLOBAL_SKIP):
            checker.name("reachability not compared (multicast, or a block named in GLOBAL_DISAGREEMENTS)")
        checker.ask("type", ["type", text(address)], verdict)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("--cases", type=int, default=10000, help="cases per family of functions")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    checker = Checker()
    for check in (check_parse, check_net, check_split, check_range, check_collapse, check_type):
        check(checker, rng, args.cases)

    result = subprocess.run([args.probe], input="\n".join(checker.questions) + "\n", capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        print("core_probe failed with status %d: %s" % (result.returncode, result.stderr), file=sys.stderr)
        return 1
    answers = result.stdout.split("\n")[:-1]
    if len(answers) != len(checker.expected):
        print("core_probe gave %d answers to %d questions" % (len(answers), len(checker.expected)), file=sys.stderr)
        return 1

    failures = 0
    counts = {}
    for answer, (label, question, expected) in zip(answers, checker.expected):
        counts[label] = counts.get(label, 0) + 1
        if callable(expected):
            problem = expected(answer)
        else:
            got = "error" if answer.startswith("error\t") else answer
            problem = None if got == expected else "ipaddress: %r, core: %r" % (expected, answer)
        if problem:
            failures += 1
            if failures <= 20:
                print("DISAGREE %s %s: %s" % (label, " ".join(question), problem))

    print("Python %s, seed %d" % (sys.version.split()[0], args.seed))
    for label in sorted(counts):
        print("  %-16s %6d cases" % (label, counts[label]))
    for reason in sorted(checker.named):
        print("  named: %s (%d cases)" % (reason, checker.named[reason]))
    print("%d passed, %d failed" % (len(answers) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
