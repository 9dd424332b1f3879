# SPDX-FileCopyrightText: 2026 The Veradine Project
# SPDX-License-Identifier: MIT
# The coder of plan share codes as a library of its own: standard C++ alone, linking nothing but the
# core (for its errors, standard C++ too), so that its test, its fuzzer and the web edition (wasm32)
# build it without the rest of the tree.
# Included from the top-level CMakeLists.txt (include(src/plan/share_coder.cmake)); the plan
# library links it.
add_library(veradine_share_coder STATIC
  ${CMAKE_CURRENT_LIST_DIR}/share_coder.h ${CMAKE_CURRENT_LIST_DIR}/share_coder.cpp)
target_include_directories(veradine_share_coder PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(veradine_share_coder PUBLIC veradine_core)
set_target_properties(veradine_share_coder PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
