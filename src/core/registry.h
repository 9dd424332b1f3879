// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The IANA IPv4 and IPv6 Special-Purpose Address Registries: what kind of address or prefix a
// block is.

#include "address.h"

namespace veradine {

// An entry of the IANA IPv4 or IPv6 Special-Purpose Address Registry (and the multicast blocks
// of the address-space registries), or "global" for an address in none of them.
struct AddressType
{
    const char *type = "global"; // a short kind: "private-use", "loopback", "documentation", ...
    const char *name = "Global unicast"; // the registry's name of the block
    const char *rfc = ""; // where it is defined, "RFC 1918"
    bool globallyReachable = true; // the registry's "Globally Reachable" column
};

// The most specific entry that holds the address.
AddressType addressType(const Address &address);
// The most specific entry that holds the whole prefix; a prefix that holds no entry's block in
// full and lies in none is "global"; one that lies in none but holds a block is "mixed".
AddressType prefixType(const Prefix &prefix);

} // namespace veradine
