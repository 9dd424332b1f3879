// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// A text as the window shows it, in a form that other programs read: a dotted-decimal address
// without its padding ("010.045.192.000" becomes "10.45.192.0", which no program takes for octal),
// a figure without its thousands separators ("4,096" becomes "4096"), and no blanks at the end.
// Any other text stays as it is.
QString plainCopyText(const QString &shown);
