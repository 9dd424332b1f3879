// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "design.h"

#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

namespace {

// The first candidate that is installed, alone; all of them when none is, so that the font
// matcher still has the names to go by. Looked up once: asking the matcher for a face that is not
// installed is the slow part of building a font. An installed face needs no second name: Qt asks
// fontconfig for a fallback only should a glyph be missing, whereas every further family named
// makes it look up the fallbacks of each face and size as soon as the font is first used.
QStringList installed(const QStringList &candidates)
{
    // The plain list of installed families: hasFamily() would ask the matcher about each alias.
    const QStringList families = QFontDatabase::families();
    for (const QString &family : candidates) {
        if (families.contains(family, Qt::CaseInsensitive))
            return {family};
    }
    return candidates;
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
        // Every glyph of a fixed-pitch face has the same advance, and its digits, letters, blanks
        // and signs take no kerning and form no ligatures: the glyphs straight from the character
        // map are what the shaper would give. Skipping the shaper makes each text written to the
        // binary and dotted edits, and to the grid, cheaper to lay out.
        font.setStyleStrategy(QFont::PreferNoShaping);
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
