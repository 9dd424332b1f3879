// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class TSubnetForm;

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
void explainControls(TSubnetForm &form);

// A tooltip or What's This text as rich text, so that Qt wraps it at a readable width.
QString wrappedTip(const QString &text);

// The computed sentences, as the tooltips show them (empty when there is nothing to say).
// "Prefix length /26 (26 one bits)." from the ones in SubnetMaskInBinaryEdit.
QString maskPrefixSentence(const TSubnetForm &form);
// The listed subnet's last address, from the first listed address and the block size (hosts per
// subnet + 2), while the listing stops short of it; empty otherwise.
QString listingBroadcastSentence(const TSubnetForm &form);
// The subnet chosen in SelectASubnetSpinEdit, numbered both ways: "Chosen: subnet 4 of 32 — the 3rd
// usable subnet; subnet 1, the all-zeros subnet, is reserved."
QString chosenSubnetSentence(const TSubnetForm &form);
// The same for the subnet whose addresses the grid lists: "Listed: subnet 4 of 32 — ...".
QString listedSubnetSentence(const TSubnetForm &form);
// The subnet that holds the host address under the mask shown: "The host address 10.45.200.17 is
// in subnet 733 of 4,096: 10.45.192.0/20, broadcast 10.45.207.255 (...)".
QString hostSubnetSentence(const TSubnetForm &form);
