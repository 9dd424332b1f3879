// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "design.h"

#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace {

// The candidates that are installed, in order of preference; all of them when none is, so that
// the font matcher still has the names to go by. Looked up once: asking the matcher for a face
// that is not installed is the slow part of building a font.
QStringList installed(const QStringList &candidates)
{
    // The plain list of installed families: hasFamily() would ask the matcher about each alias.
    const QStringList families = QFontDatabase::families();
    QStringList found;
    for (const QString &family : candidates) {
        if (families.contains(family, Qt::CaseInsensitive))
            found << family;
    }
    return found.isEmpty() ? candidates : found;
}

const QStringList &families(FontFace face)
{
    static const QStringList sans = installed({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                               QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                               QStringLiteral("DejaVu Sans")});
    static const QStringList fixed = installed({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                                QStringLiteral("Cousine"), QStringLiteral("DejaVu Sans Mono")});
    return face == FontFace::Sans ? sans : fixed;
}

} // namespace

QFont designFont(FontFace face, int pixelHeight, bool bold)
{
    QFont font;
    font.setFamilies(families(face));
    if (face == FontFace::Sans) {
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(role, colour);
    widget->setPalette(pal);
}

void fillBackground(QWidget *widget, const QColor &colour)
{
    setColour(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}
