#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
"""The free space of a .veradine plan, worked out by Python's ipaddress (independent of the core):
for each block with blocks in it, the fewest prefixes its children leave, as JSON {block: [free]}.
Usage: free_space.py PLAN.veradine"""
import ipaddress, json, sys

blocks = [ipaddress.ip_network(b["prefix"], strict=False) for b in json.load(open(sys.argv[1]))["blocks"]]
parents = {}
for block in blocks:
    holders = [o for o in blocks if o != block and o.version == block.version and block.subnet_of(o)]
    if holders:
        parents.setdefault(max(holders, key=lambda o: o.prefixlen), []).append(block)
free = {}
for block, children in parents.items():
    rest = [block]
    for child in children:
        rest = [piece for r in rest for piece in (r.address_exclude(child) if child.subnet_of(r) else [r])]
    free[str(block)] = sorted(str(r) for r in ipaddress.collapse_addresses(rest)) if rest else []
json.dump(free, sys.stdout)
