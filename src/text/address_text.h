// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QtGlobal>

// Text forms of an IPv4 address:
//  - binary address line: eight binary digits per octet, octet 1 first, each group followed by
//    one blank ("11000111 00000000 00000000 00000001 ", 36 characters);
//  - padded dotted decimal: each octet with at least three digits, joined by "." ("199.000.000.001").

// The eight binary digits of an octet, most significant first. A value outside 0..255 (a number
// the user is still typing) gives the low eight bits of its two's complement, so a group always
// takes exactly eight characters and the blanks of an address line stay at 9, 18 and 27.
QString OctetToBinaryString(int Octet);

// The binary address line of four octets.
QString BinaryAddressLine(int Octet1, int Octet2, int Octet3, int Octet4);

// The padded dotted decimal of the 32 bit positions in Binary: blanks are dropped, "1" is a set
// bit and any other character a clear one. Positions missing from a short text count as clear;
// characters after the 32nd position are ignored.
QString BinaryToPaddedDottedDecimal(const QString &Binary);

// Dotted := padded dotted decimal, Binary := binary address line of the four octets.
void MakeIPAddressStrings(quint8 Octet1, quint8 Octet2, quint8 Octet3, quint8 Octet4, QString &Dotted, QString &Binary);
