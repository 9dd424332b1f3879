// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <array>

class Notebook;
class QLabel;
class QPushButton;
class QWidget;
class ReadOnlyEdit;
class SpinEdit;
class StringGrid;

// The controls that carry the texts, handed over by the main window when it installs them; the
// computed sentences read them too.
struct ExplainedControls
{
    // The page "Main": the network address and what follows from it.
    std::array<SpinEdit *, 4> networkOctets{};
    ReadOnlyEdit *networkClass = nullptr;
    ReadOnlyEdit *networkInBinary = nullptr;
    ReadOnlyEdit *bitsAvailable = nullptr;
    SpinEdit *subnetBits = nullptr;
    ReadOnlyEdit *totalSubnets = nullptr;
    ReadOnlyEdit *hostsPerSubnet = nullptr;
    ReadOnlyEdit *usableSubnets = nullptr;
    ReadOnlyEdit *usableHosts = nullptr;
    ReadOnlyEdit *mask = nullptr;
    ReadOnlyEdit *maskInBinary = nullptr;
    // The page "Main": the host address split under the mask.
    std::array<SpinEdit *, 4> hostOctets{};
    ReadOnlyEdit *hostInBinary = nullptr;
    ReadOnlyEdit *networkPortionInBinary = nullptr;
    ReadOnlyEdit *hostPortionInBinary = nullptr;
    ReadOnlyEdit *networkPortion = nullptr;
    ReadOnlyEdit *hostPortion = nullptr;
    // The page "Subnet Details".
    SpinEdit *subnetChoice = nullptr;
    QLabel *rowLimitNote = nullptr; // "only the first 256 hosts are displayed"
    StringGrid *grid = nullptr;
    // The window's buttons and pages.
    QPushButton *exit = nullptr;
    QPushButton *about = nullptr;
    Notebook *pages = nullptr;
};

// Tooltips and accessible descriptions for the inputs and figures of both pages: what each one is
// and how it follows from the others, with the jump keys that reach it.
//
// Every text is also the control's What's This help (Shift+F1, or the What's This mode).
//
// Most texts are fixed and set once. Some depend on what the window shows and are computed, from
// the controls' texts, when the tooltip or the What's This help is about to show and when the
// control (or the grid, for the note beside the subnet choice) gets the focus: the prefix length of
// the mask; while a listing is cut at 256 rows, the last address of the listed subnet; the chosen
// and the listed subnet, numbered among all subnets and among the usable ones; and the subnet that
// holds the host address. Nothing is computed while the user types.
void explainControls(QWidget &window, const ExplainedControls &controls);

// What's This help (Shift+F1, or the What's This mode) for a page built when first shown: every
// widget on it, now or added later, shows its tooltip as its What's This text, and keeps showing
// it as the tooltip changes; a widget without a tooltip of its own (the entry box inside a spin
// edit, a combo box's parts) shows that of the nearest widget around it on the page that has one.
// A What's This text the page sets itself stays.
void explainLaterPage(QWidget *page);

// A tooltip or What's This text as rich text, so that Qt wraps it at a readable width.
QString wrappedTip(const QString &text);

// The computed sentences, as the tooltips show them (empty when there is nothing to say).
// "Prefix length /26 (26 one bits)." from the ones of the mask in binary.
QString maskPrefixSentence(const ExplainedControls &controls);
// The listed subnet's last address, from the first listed address and the block size (hosts per
// subnet + 2), while the listing stops short of it; empty otherwise.
QString listingBroadcastSentence(const ExplainedControls &controls);
// The subnet chosen in the subnet choice, numbered both ways: "Chosen: subnet 4 of 32 — the 3rd
// usable subnet; subnet 1, the all-zeros subnet, is reserved."
QString chosenSubnetSentence(const ExplainedControls &controls);
// The same for the subnet whose addresses the grid lists: "Listed: subnet 4 of 32 — ...".
QString listedSubnetSentence(const ExplainedControls &controls);
// The subnet that holds the host address under the mask shown: "The host address 10.45.200.17 is
// in subnet 733 of 4,096: 10.45.192.0/20, broadcast 10.45.207.255 (...)".
QString hostSubnetSentence(const ExplainedControls &controls);
