// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class Notebook;
class PlannerPage;
class PracticePage;
class PrefixPage;
class QPushButton;
class QWidget;
class SpinEdit;

// What the keys reach, handed over by the window that installs them: the notebook whose pages they
// turn, the control each key puts the focus into, and the Exit button.
struct JumpTargets
{
    Notebook *pages = nullptr;
    SpinEdit *networkOctet1 = nullptr;
    SpinEdit *subnetBits = nullptr;
    SpinEdit *hostOctet1 = nullptr;
    SpinEdit *subnetChoice = nullptr; // on "Subnet Details"
    QPushButton *exit = nullptr;
    // The later pages, each nullptr until first shown.
    std::function<PrefixPage *()> anyPrefix;
    std::function<PlannerPage *()> planner;
    std::function<PracticePage *()> practice;
};

// Keys that reach a control from anywhere in the main window, beside the Tab order (which stays the
// design's):
//   Alt+N  the first network octet      Alt+B  the subnet bits      Alt+H  the first host octet
//   Alt+S  the subnet choice, opening "Subnet Details"
//   Alt+A  the prefix entry of "Any Prefix"            Alt+P  the network of "Planner"
//   Alt+T  the planner's table                          Alt+G  the planner's "Go to subnet"
//   Alt+R  the code entry of "Practice"
//   Ctrl+PageUp / Ctrl+PageDown  the previous / next page, in a ring
//   Ctrl+Q  Exit        F1  the user guide, at the chapter of the page shown
// Pages change through the notebook's page change, so its handler runs as for a click on a tab.
// Entering a spin edit this way selects its whole text, as Tab does. The keys belong to the main
// window: while the About box is open they do nothing.
void installJumpKeys(QWidget &window, const JumpTargets &targets);
