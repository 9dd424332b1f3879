// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class TSubnetForm;

// Tooltips and accessible descriptions for the inputs and figures of both pages: what each one is
// and how it follows from the others, with the jump keys that reach it.
//
// Most texts are fixed and set once. Three depend on what the window shows and are computed, from
// the controls' texts, when the tooltip is about to show and when the control (or the grid, for the
// note beside the subnet choice) gets the focus: the prefix length of the mask, and, while a
// listing is cut at 256 rows, the last address of the listed subnet. Nothing is computed while the
// user types.
void explainControls(TSubnetForm &form);

// The computed sentences, as the tooltips show them (empty when there is nothing to say).
// "Prefix length /26 (26 one bits)." from the ones in SubnetMaskInBinaryEdit.
QString maskPrefixSentence(const TSubnetForm &form);
// The listed subnet's last address, from the first listed address and the block size (hosts per
// subnet + 2), while the listing stops short of it; empty otherwise.
QString listingBroadcastSentence(const TSubnetForm &form);
