// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QIcon>
#include <QPixmap>

// The program icon, 32 x 32 in 16 colours: the window and task-bar icon of the main window, and
// the picture in the top-left corner of the About box. Needs a QGuiApplication.
QPixmap programIconPixmap();
QIcon programIcon();
