// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "program_icon.h"

#include "program_icon.xpm"

QPixmap programIconPixmap()
{
    return QPixmap(program_icon_xpm);
}

QIcon programIcon()
{
    return QIcon(programIconPixmap());
}
