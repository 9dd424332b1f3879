// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>

class TSubnetForm;

// What start-up does for plans, after the window shows: opens the .veradine file named on the
// command line in the Planner, and offers the autosave of a program that was killed. When there is
// neither, it looks at one folder and builds nothing (start-up stays at the floor).
void openPlansAtStart(TSubnetForm &form, const QStringList &arguments);
