# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# The web edition's toolchain: Debian's clang for wasm32-wasi, with Debian's wasi-libc and libc++ for
# wasm32 (libc++-N-dev-wasm32, libclang-rt-N-dev-wasm32) and lld's wasm-ld: nothing downloaded.
# Debian puts the WASI headers and libraries in the multiarch folders (/usr/include/wasm32-wasi,
# /usr/lib/wasm32-wasi), where clang finds them without a --sysroot; another layout's sysroot may be
# given as -DWASI_SYSROOT=... (a wasi-sdk-style tree, e.g. /usr/share/wasi-sysroot).
set(CMAKE_SYSTEM_NAME WASI)
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(WASI_SYSROOT "" CACHE PATH "A WASI sysroot; empty: the compiler's own search (Debian's multiarch folders)")
if(WASI_SYSROOT)
  set(CMAKE_SYSROOT "${WASI_SYSROOT}")
endif()
# No exceptions (nothing in the core throws), and the linker drops what the page does not call.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")
# try_compile links a library, not a program (a WASI program needs main or the reactor's entry).
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
