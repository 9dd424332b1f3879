#pragma once

#include <QFont>

// The two faces the windows are designed in: "MS Sans Serif" and "Courier New", or, where those
// are missing, the first installed face of the same kind and metrics (Liberation, then DejaVu).
enum class FontFace { Sans, Fixed };

// The face at the given character height in pixels. Needs a QGuiApplication.
QFont designFont(FontFace face, int pixelHeight, bool bold = false);
