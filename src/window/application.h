// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "about_box.h"
#include "main_window.h"

// Names the running program to the desktop: application and organisation name (which place its
// settings and data), desktop entry and the title
// "Veradine" that captions the main window's error box and the About box. Also puts the style with
// a visible keyboard focus (FocusStyle) over the desktop's, and hands the core Qt's translation for
// its sentences.
void nameApplication();

// The program's forms, created at start-up in this order: the main window first, so that closing
// it ends the program, then the About box it shows. The About box goes first when they are
// destroyed.
struct ApplicationForms
{
    ApplicationForms() { SubnetForm.setAboutBox(&AboutBox); }

    TSubnetForm SubnetForm;
    TAboutBox AboutBox{&SubnetForm};
};
