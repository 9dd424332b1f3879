/* SPDX-FileCopyrightText: 2026 The Veradine Project */
/* SPDX-License-Identifier: MIT */
/*
 * Where the linker puts the code that start-up does not run: the pages built when first shown
 * ("Any Prefix", "Planner", "Practice", the plan's table, the plan editor), the help window (first
 * F1) and what only they call (the practice engine, the facts of a prefix, the writers of exports and
 * the plan library), the editing half of the spin edits' text box (keys, mouse, menu, undo: none
 * runs before the user acts), and every
 * function's cold part (the compiler's .text.unlikely: error and clean-up paths). Mixed in with the
 * rest, their 300 KB of code and 30 KB of constants would share pages with code start-up does run,
 * and the kernel maps a file's pages in blocks of up to 64 KB around each one touched: start-up
 * would carry them in its resident memory although it never runs them. Here they go after
 * everything else in their segments instead, so the first time they are needed is the first time
 * their pages are mapped.
 *
 * Of those files their own functions and constants move (.text, .rodata and its string and number
 * pools), and so do the inline functions and templates the linker takes from them (a C++ name's
 * section of its own, .text._Z*: the containers, models and dialogs only those pages instantiate;
 * 55 KB of code start-up never runs). Where start-up runs such a function too, the copy the linker
 * keeps may come from another file and stay, or from one of these and cost start-up the page it
 * lies on: bench/startup.sh measures the sum. Static initialisers (.text.startup) stay.
 *
 * GNU ld and lld read this as an addition to their default script (INSERT; gold cannot). The names
 * are the archive members CMake builds the sources into. A function compiled into a section of its
 * own (-ffunction-sections, which this project does not use) or moved by link-time optimisation
 * would stay behind: tests/later_code_placed.sh checks after every build that each member named here
 * exists and that each of its own functions lies in .text.later, so a renamed file or another
 * toolchain setting fails a test instead of quietly costing start-up memory.
 */
SECTIONS
{
  .text.later : {
    *libveradine_windows.a:prefix_page.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:planner_page.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:plan_model.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:export_job.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:plan_table_view.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:practice_page.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:help_window.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:planner_tab.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:plan_editor.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:plan_tree_model.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:plan_document.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_controls.a:text_entry_editing.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_plan.a:*.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_share_coder.a:*.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:plan_pages.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_windows.a:plan_printing.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_core.a:facts.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_core.a:planning_blocks.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_core.a:writers.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_core.a:practice*.cpp.o(.text .text._Z* .text.unlikely)
    *libveradine_*.a:*(.text.unlikely .text.*_unlikely .text.unlikely.*)
  }
}
INSERT AFTER .fini;

SECTIONS
{
  .rodata.later : {
    *libveradine_windows.a:prefix_page.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:planner_page.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:plan_model.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:export_job.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:plan_table_view.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:practice_page.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:help_window.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:planner_tab.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:plan_editor.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:plan_tree_model.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:plan_document.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_controls.a:text_entry_editing.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_plan.a:*.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_share_coder.a:*.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:plan_pages.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_windows.a:plan_printing.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_core.a:facts.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_core.a:planning_blocks.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_core.a:writers.cpp.o(.rodata .rodata.str* .rodata.cst*)
    *libveradine_core.a:practice*.cpp.o(.rodata .rodata.str* .rodata.cst*)
  }
}
/* After the exception tables' frame data, which every C++ program has (.gcc_except_table is not
 * there in a program that never catches, and lld refuses to insert after a missing section). */
INSERT AFTER .eh_frame;
