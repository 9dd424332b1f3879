#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
"""Checks the JSON Schema of the .veradine file (docs/veradine-plan.schema.json) against files.

Every plan in the folder (tests/plans/*.veradine, written by Veradine from the reference plans)
must hold to the schema, and so must a plan with every member; copies damaged in ways a schema can
see (a VLAN out of range, a status or colour that is none, an unknown member, a missing prefix, a
newer version, ...) must not. Exits 77 (skipped) when Python's jsonschema module is missing
(Debian: python3-jsonschema).

Usage: test_plan_schema.py SCHEMA PLANS_FOLDER
"""
import copy
import json
import pathlib
import sys

try:
    import jsonschema
except ImportError:
    print("skipped: Python's jsonschema module is missing (Debian: python3-jsonschema)")
    sys.exit(77)


def main():
    schema = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = []

    plans = sorted(pathlib.Path(sys.argv[2]).glob("*.veradine"))
    if not plans:
        failures.append("no plans to check in " + sys.argv[2])
    for path in plans:
        for error in validator.iter_errors(json.loads(path.read_text(encoding="utf-8"))):
            failures.append(f"{path.name}: {error.json_path}: {error.message}")

    full = {
        "format": "veradine-plan", "version": 1,
        "settings": {"name": "Campus", "description": "All sites", "hostRule": "aws"},
        "blocks": [
            {"prefix": "10.20.0.0/16", "name": "Campus", "status": "container", "split": 20},
            {"prefix": "10.20.16.0/20", "parent": "10.20.0.0/16", "name": "Zürich \"east\"", "description": "line\nbreak",
             "status": "reserved", "vlan": 4094, "color": "#1a2B3c", "tags": ["wifi", "東京"]},
            {"prefix": "::ffff:192.0.2.0/120"},
            {"prefix": "2001:db8::/32", "status": "deprecated", "color": "teal"},
        ],
    }
    for error in validator.iter_errors(full):
        failures.append(f"a plan with every member: {error.json_path}: {error.message}")

    def block(plan):
        return plan["blocks"][1]

    damaged = {
        "VLAN 4095": lambda p: block(p).update(vlan=4095),
        "VLAN 0": lambda p: block(p).update(vlan=0),
        "VLAN as text": lambda p: block(p).update(vlan="100"),
        "unknown status": lambda p: block(p).update(status="used"),
        "unknown colour": lambda p: block(p).update(color="mauve"),
        "short colour": lambda p: block(p).update(color="#abc"),
        "unknown member": lambda p: block(p).update(nmae="x"),
        "prefix missing": lambda p: block(p).pop("prefix"),
        "prefix without length": lambda p: block(p).update(prefix="10.20.16.0"),
        "prefix length 33": lambda p: block(p).update(prefix="10.20.16.0/33"),
        "octet 300": lambda p: block(p).update(prefix="10.20.300.0/24"),
        "IPv6 length 129": lambda p: block(p).update(prefix="2001:db8::/129"),
        "empty tag": lambda p: block(p).update(tags=[""]),
        "tag twice": lambda p: block(p).update(tags=["a", "a"]),
        "tag with a line break": lambda p: block(p).update(tags=["a\nb"]),
        "split 0": lambda p: block(p).update(split=0),
        "newer version": lambda p: p.update(version=2),
        "other format": lambda p: p.update(format="other-plan"),
        "format missing": lambda p: p.pop("format"),
        "unknown host rule": lambda p: p["settings"].update(hostRule="gcloud"),
        "unknown setting": lambda p: p["settings"].update(rule="aws"),
        "unknown top member": lambda p: p.update(roots=[]),
        "blocks not a list": lambda p: p.update(blocks={}),
    }
    for name, damage in damaged.items():
        plan = copy.deepcopy(full)
        damage(plan)
        if validator.is_valid(plan):
            failures.append(f"the schema takes a damaged plan: {name}")

    for failure in failures:
        print(failure)
    print(f"{len(plans)} plans and a full one checked, {len(damaged)} damaged ones refused"
          if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
