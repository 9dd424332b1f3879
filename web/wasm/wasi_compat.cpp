// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Stand-ins for the calls wasi_compat.h declares, weak so that a C library that has them keeps its
// own. Each fails with ENOSYS.

#include "wasi_compat.h"

#include <cerrno>
#include <cstdint>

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

// Debian 12's compiler runtime for wasm32 (libclang_rt.builtins-wasm32.a) was built with the stack
// protector, so its 128-bit division (umodti3, udivti3: the core's counts to 2^128) refers to the
// guard and its failure handler, which wasi-libc does not define. A fixed guard does what a
// protector can in a module with no address-space randomisation; a smashed stack traps.
extern "C" {
__attribute__((weak)) std::uintptr_t __stack_chk_guard = 0x5eadb10cu;

__attribute__((weak, noreturn)) void __stack_chk_fail()
{
    __builtin_trap();
}
}
