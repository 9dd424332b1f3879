// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Stand-ins for the calls wasi_compat.h declares, weak so that a C library that has them keeps its
// own. Each fails with ENOSYS.

#include "wasi_compat.h"

#include <cerrno>

extern "C" {

__attribute__((weak)) char *realpath(const char *, char *)
{
    errno = ENOSYS;
    return nullptr;
}

__attribute__((weak)) int fchmod(int, mode_t)
{
    errno = ENOSYS;
    return -1;
}
}
