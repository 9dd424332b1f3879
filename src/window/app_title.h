// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The application title: names the program in the task bar, captions the error box and is read
// by the About box.
QString applicationTitle();
void setApplicationTitle(const QString &title);
