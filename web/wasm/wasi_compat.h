// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// What wasi-libc lacks of the POSIX calls the plan file's atomic write uses (plan_file.cpp). The
// web edition never writes files (the page saves through the browser), so these are never called;
// they only let the sources build unchanged. Each fails as the call would on a system without it.

#include <errno.h>
#include <stddef.h>
#include <sys/stat.h>

#ifdef __cplusplus
extern "C" {
#endif

static inline char *realpath(const char *path, char *resolved)
{
    (void)path;
    (void)resolved;
    errno = ENOSYS;
    return NULL;
}

static inline int fchmod(int fd, mode_t mode)
{
    (void)fd;
    (void)mode;
    errno = ENOSYS;
    return -1;
}

#ifdef __cplusplus
}
#endif
