// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What wasi-libc may lack of the POSIX calls the plan file's atomic write uses (plan_file.cpp):
// Debian 12's declares neither realpath() nor fchmod(), Debian 13's declares them. The web edition
// never writes files (the page saves through the browser), so they are never called; declared here
// (wasi_compat.cpp defines them, weakly, failing as on a system without them), they let the
// sources build unchanged.

#include <stddef.h>
#include <sys/stat.h>

#ifdef __cplusplus
extern "C" {
#endif

char *realpath(const char *path, char *resolved);
int fchmod(int fd, mode_t mode);

#ifdef __cplusplus
}
#endif
