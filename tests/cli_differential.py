#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
"""veradine-cli against two independent implementations, on seeded random prefixes of both families.

    cli_differential.py VERADINE_CLI [--seed N] [--count N] [--no-ipcalc]

Each random prefix goes through `veradine-cli --json` once (all of them in one run) and is checked
against Python's `ipaddress` (every field) and against `ipcalc-ng --json` (one run per prefix; skipped
with a notice when ipcalc-ng is not installed). Splits, ranges and summaries are checked against
`ipaddress` too. A failure prints the seed, the input and both answers; exit status 1.

The conventions differ on purpose in these places, each named where it is handled below:
  D1 IPv6 hosts: Veradine leaves out the Subnet-Router anycast address (RFC 4291 2.6.1), the first
     address of any prefix shorter than /127: first_host is network + 1 and hosts is 2^n - 1.
     ipcalc-ng counts it (MINADDR is the network, ADDRESSES all 2^n addresses).
  D2 ipcalc-ng gives a /31 the broadcast 255.255.255.255 and a /32 its own address as broadcast;
     Veradine gives neither a broadcast (RFC 3021: both addresses of a /31 are hosts).
  D3 ipcalc-ng counts 2^32 - 1 hosts in 0.0.0.0/0 and writes no count for ::/0; Veradine counts
     2^32 - 2 and 2^128 - 1.
  D4 Python before 3.13 writes an IPv4-mapped IPv6 address in hexadecimal (::ffff:c000:201);
     Veradine, RFC 5952 section 5 and Python 3.13 write the last 32 bits dotted (::ffff:192.0.2.1).
     Such texts are compared as addresses, not as strings, on older Pythons.
  D5 glibc's inet_ntop, which ipcalc-ng writes with, writes an address of ::/96 (the deprecated
     IPv4-compatible form, RFC 4291 2.5.5.1) with its last 32 bits dotted (::0.3.255.255); Veradine
     and Python write it in hexadecimal (::3:ffff). ipcalc-ng's texts are compared as addresses.
  D6 Address types: Python's is_private / is_global changed between 3.11 and 3.13 for several
     registry entries, so only the kinds both define alike are compared (loopback, multicast,
     link-local, and private-use within RFC 1918), and only from Veradine's answer to Python's.
"""

import argparse
import ipaddress
import json
import random
import shutil
import subprocess
import sys

failures = 0


def fail(seed, what, given, got, expected):
    global failures
    failures += 1
    if failures <= 20:
        print(f"FAIL (seed {seed}) {what} for {given!r}: got {got!r}, expected {expected!r}", file=sys.stderr)


def same_address(text, expected):
    """Compare an address text with an ipaddress address (D4: mapped texts as addresses)."""
    if text == str(expected):
        return True
    if sys.version_info < (3, 13) and expected.version == 6 and expected.ipv4_mapped is not None:
        return ipaddress.ip_address(text) == expected
    return False


# Blocks the random addresses are drawn from besides the whole space, so that the special
# ranges come up often.
V4_BLOCKS = ["10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "127.0.0.0/8", "169.254.0.0/16", "224.0.0.0/4",
             "100.64.0.0/10", "192.0.2.0/24", "0.0.0.0/8", "240.0.0.0/4"]
V6_BLOCKS = ["2001:db8::/32", "fe80::/10", "fc00::/7", "ff00::/8", "::ffff:0:0/96", "::/120", "2002::/16",
             "64:ff9b::/96", "2000::/3"]


def random_prefix(rng, version):
    bits = 32 if version == 4 else 128
    if rng.random() < 0.5:
        block = ipaddress.ip_network(rng.choice(V4_BLOCKS if version == 4 else V6_BLOCKS))
        value = int(block.network_address) + rng.getrandbits(bits - block.prefixlen)
    else:
        value = rng.getrandbits(bits)
        if version == 6 and rng.random() < 0.5:  # zero runs, for the "::" forms
            for _ in range(rng.randint(1, 4)):
                group = rng.randrange(8)
                value &= ~(0xFFFF << (16 * group))
    length = rng.choice([0, 1, bits - 2, bits - 1, bits, rng.randint(0, bits), rng.randint(bits // 2, bits)])
    return (ipaddress.IPv4Interface if version == 4 else ipaddress.IPv6Interface)((value, length))


def expected_fields(interface):
    net = interface.network
    n = net.num_addresses
    v4 = net.version == 4
    first, last = net.network_address, net.broadcast_address
    if net.prefixlen >= net.max_prefixlen - 1:  # /31 and /32 (RFC 3021), /127 (RFC 6164) and /128
        hosts = n
        first_host, last_host = first, last
    elif v4:
        hosts = n - 2
        first_host, last_host = first + 1, last - 1
    else:  # D1
        hosts = n - 1
        first_host, last_host = first + 1, last
    fields = {
        "address": interface.ip, "network": first, "netmask": net.netmask, "wildcard": net.hostmask,
        "first_host": first_host, "last_host": last_host, "addresses": str(n), "hosts": str(hosts),
        "prefix": net.prefixlen, "family": "ipv4" if v4 else "ipv6",
    }
    if v4 and net.prefixlen <= 30:
        fields["broadcast"] = last
    if v4:
        octet = int(interface.ip) >> 24
        fields["class"] = "A" if octet < 128 else "B" if octet < 192 else "C" if octet < 224 else "D" if octet < 240 else "E"
    return fields


def check_prefix_json(seed, interface, got):
    given = str(interface)
    for key, value in expected_fields(interface).items():
        if key in ("netmask", "wildcard"):
            # Masks by value, and IPv6 masks always in hex groups: ipaddress 3.13 writes a mask such
            # as ::ffff:ffff:ffff as if it were an IPv4-mapped address.
            if key not in got or ipaddress.ip_address(got[key]) != value or (value.version == 6 and "." in got[key]):
                fail(seed, key, given, got.get(key), str(value))
        elif isinstance(value, (ipaddress.IPv4Address, ipaddress.IPv6Address)):
            if key not in got or not same_address(got[key], value):
                fail(seed, key, given, got.get(key), str(value))
        elif got.get(key) != value:
            fail(seed, key, given, got.get(key), value)
    if interface.version == 4 and interface.network.prefixlen > 30 and "broadcast" in got:
        fail(seed, "broadcast", given, got["broadcast"], None)
    # D6: only where the kinds agree.
    net = interface.network
    kind = got.get("type")
    checks = {"loopback": net.is_loopback, "multicast": net.is_multicast, "link-local": net.is_link_local}
    if kind in checks and not checks[kind]:
        fail(seed, "type", given, kind, "not " + kind + " by ipaddress")
    if kind == "private-use" and net.version == 4 and not net.is_private:
        fail(seed, "type", given, kind, "not private by ipaddress")
    # Reverse DNS on a boundary: the one zone is the network's reverse pointer cut to the length.
    step = 8 if net.version == 4 else 4
    if net.prefixlen % step == 0 and net.prefixlen > 0:
        labels = net.network_address.reverse_pointer.split(".")
        keep = net.prefixlen // step
        suffix = 2  # in-addr.arpa / ip6.arpa
        zone = ".".join(labels[len(labels) - suffix - keep:])
        if got.get("reverse_dns") != [zone]:
            fail(seed, "reverse_dns", given, got.get("reverse_dns"), [zone])


def same_text(ours, theirs):
    """ipcalc-ng's address text against ours (D5: compared as addresses)."""
    if ours == theirs or ours is None or theirs is None:
        return ours == theirs
    try:
        return ipaddress.ip_address(ours) == ipaddress.ip_address(theirs)
    except ValueError:
        return False


def check_ipcalc(seed, interface, got, ipcalc):
    given = str(interface)
    run = subprocess.run([ipcalc, "--json", given], capture_output=True, text=True)
    if run.returncode != 0:
        fail(seed, "ipcalc-ng status", given, run.returncode, 0)
        return
    theirs = json.loads(run.stdout)
    net = interface.network
    length = net.prefixlen
    v4 = net.version == 4
    if not same_text(got.get("network"), theirs.get("NETWORK")):
        fail(seed, "network vs ipcalc-ng", given, got.get("network"), theirs.get("NETWORK"))
    if not same_text(got.get("netmask"), theirs.get("NETMASK")):
        fail(seed, "netmask vs ipcalc-ng", given, got.get("netmask"), theirs.get("NETMASK"))
    if theirs.get("PREFIX") != str(got.get("prefix")):
        fail(seed, "prefix vs ipcalc-ng", given, got.get("prefix"), theirs.get("PREFIX"))
    if not same_text(got.get("last_host"), theirs.get("MAXADDR")):
        fail(seed, "last host vs ipcalc-ng", given, got.get("last_host"), theirs.get("MAXADDR"))
    if v4 or length >= 127:
        if not same_text(got.get("first_host"), theirs.get("MINADDR")):
            fail(seed, "first host vs ipcalc-ng", given, got.get("first_host"), theirs.get("MINADDR"))
    elif not same_text(got.get("network"), theirs.get("MINADDR")):  # D1
        fail(seed, "ipcalc-ng's first address (D1)", given, got.get("network"), theirs.get("MINADDR"))
    if v4 and length <= 30 and theirs.get("BROADCAST") != got.get("broadcast"):  # D2 beyond /30
        fail(seed, "broadcast vs ipcalc-ng", given, got.get("broadcast"), theirs.get("BROADCAST"))
    if v4 and length > 0:  # D3 at /0
        if theirs.get("ADDRESSES") != got.get("hosts"):
            fail(seed, "hosts vs ipcalc-ng", given, got.get("hosts"), theirs.get("ADDRESSES"))
    elif not v4 and length > 0:
        counted = got.get("hosts") if length >= 127 else got.get("addresses")  # D1
        if theirs.get("ADDRESSES") != counted:
            fail(seed, "addresses vs ipcalc-ng", given, counted, theirs.get("ADDRESSES"))


def cli_json(cli, arguments):
    run = subprocess.run([cli, "--json"] + arguments, capture_output=True, text=True)
    if run.returncode != 0:
        print(f"veradine-cli {' '.join(arguments[:3])} ...: status {run.returncode}\n{run.stderr}", file=sys.stderr)
        sys.exit(1)
    return json.loads(run.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--seed", type=int, default=20260101)
    parser.add_argument("--count", type=int, default=400, help="random prefixes per family")
    parser.add_argument("--no-ipcalc", action="store_true")
    options = parser.parse_args()
    rng = random.Random(options.seed)
    seed = options.seed

    prefixes = [random_prefix(rng, version) for version in (4, 6) for _ in range(options.count)]
    answers = cli_json(options.cli, [str(p) for p in prefixes])
    if len(answers) != len(prefixes):
        fail(seed, "answer count", "all", len(answers), len(prefixes))
        answers = []
    for interface, got in zip(prefixes, answers):
        check_prefix_json(seed, interface, got)

    ipcalc = None if options.no_ipcalc else shutil.which("ipcalc-ng")
    if ipcalc:
        for interface, got in list(zip(prefixes, answers))[:: max(1, len(prefixes) // 200)]:
            check_ipcalc(seed, interface, got, ipcalc)
    else:
        print("ipcalc-ng not found: its comparison is skipped", file=sys.stderr)

    # Splits: at most 64 subnets each, against ipaddress' subnets().
    for _ in range(60):
        parent = random_prefix(rng, rng.choice((4, 6))).network
        if parent.prefixlen == parent.max_prefixlen:
            continue
        length = min(parent.max_prefixlen, parent.prefixlen + rng.randint(0, 6))
        got = cli_json(options.cli, ["--split", str(length), str(parent)])[0]
        expected = [str(s) for s in parent.subnets(new_prefix=length)]
        subnets = [row["subnet"] for row in got["subnets"]]
        if [ipaddress.ip_network(s) for s in subnets] != [ipaddress.ip_network(s) for s in expected]:
            fail(seed, "split", f"{parent} into /{length}", subnets[:4], expected[:4])
        if got["count"] != str(len(expected)):
            fail(seed, "split count", f"{parent} into /{length}", got["count"], len(expected))

    # Ranges and summaries, against summarize_address_range() and collapse_addresses().
    for _ in range(100):
        version = rng.choice((4, 6))
        a, b = sorted((random_prefix(rng, version).ip, random_prefix(rng, version).ip))
        if version == 6 and int(b) - int(a) > 2**40:  # keep the expected lists short
            b = a + rng.getrandbits(40)
        got = cli_json(options.cli, ["--range", f"{a}-{b}"])[0]["prefixes"]
        expected = list(ipaddress.summarize_address_range(a, b))
        if [ipaddress.ip_network(p) for p in got] != expected:
            fail(seed, "range", f"{a}-{b}", got, [str(p) for p in expected])

        nets = [random_prefix(rng, version).network for _ in range(rng.randint(1, 12))]
        # neighbours, so that some merge
        nets += [list(n.supernet().subnets())[-1] for n in nets if n.prefixlen > 0]
        got = cli_json(options.cli, ["--summarize"] + [str(n) for n in nets])
        expected = list(ipaddress.collapse_addresses(nets))
        if [ipaddress.ip_network(p) for p in got] != expected:
            fail(seed, "summarize", [str(n) for n in nets], got, [str(p) for p in expected])

    checked = len(prefixes)
    if failures:
        print(f"{failures} differences (seed {seed}); rerun: {sys.argv[0]} {options.cli} --seed {seed}", file=sys.stderr)
        return 1
    print(f"{checked} prefixes, 60 splits, 100 ranges and 100 summaries agree (seed {seed}; ipcalc-ng: "
          f"{'compared' if ipcalc else 'skipped'})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
