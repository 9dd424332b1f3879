// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

// The colours the windows are designed in.
namespace DesignColour {
inline const QColor Aqua(0, 255, 255);
inline const QColor Yellow(255, 255, 0);
inline const QColor Red(255, 0, 0);
inline const QColor Silver(192, 192, 192);
inline const QColor Grey(128, 128, 128);
inline const QColor Black(0, 0, 0);
} // namespace DesignColour

// The two faces the windows are designed in: "MS Sans Serif" and "Courier New", or, where those
// are missing, the first installed face of the same kind and metrics (Liberation, then DejaVu).
enum class FontFace { Sans, Fixed };

// The face at the given character height in pixels. Needs a QGuiApplication.
QFont designFont(FontFace face, int pixelHeight, bool bold = false);

// Sets one colour of widget's palette (inherited by its children).
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// Fills widget's background with colour.
void fillBackground(QWidget *widget, const QColor &colour);
