// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "focus_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr int RingWidth = 2;

bool keyboardFocused(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

// The relative luminance of a colour (WCAG 2).
double luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever stands out more against the faces the control and its surroundings show.
QColor ringColour(const QPalette &palette)
{
    double black = 21.0;
    double white = 21.0;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        const QColor face = palette.color(QPalette::Active, role);
        black = std::min(black, contrast(Qt::black, face));
        white = std::min(white, contrast(Qt::white, face));
    }
    return black >= white ? QColor(Qt::black) : QColor(Qt::white);
}

// A solid ring just inside rect.
void drawRing(QPainter *painter, const QRect &rect, const QPalette &palette)
{
    if (rect.width() <= 2 * RingWidth || rect.height() <= 2 * RingWidth)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ringColour(palette));
    const QRect inner = rect.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth);
    painter->setClipRegion(QRegion(rect).subtracted(QRegion(inner)), Qt::IntersectClip);
    painter->drawRect(rect);
    painter->restore();
}

} // namespace

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    if (element == PE_FrameFocusRect) {
        // The desktop's style draws it only after keyboard use; an item view asks for it on its
        // current cell while it has the focus.
        if (option->state & State_KeyboardFocusChange)
            drawRing(painter, option->rect, option->palette);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelLineEdit && keyboardFocused(option)) {
        // A line edit with a frame of its own; one inside a spin box or combo box is ringed with it.
        const auto *panel = qstyleoption_cast<const QStyleOptionFrame *>(option);
        if (panel && panel->lineWidth > 0)
            drawRing(painter, option->rect, option->palette);
    }
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    // A button and a tab: drawn without the desktop style's own focus mark, then ringed inside.
    if (element == CE_PushButton && keyboardFocused(option)) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            QStyleOptionButton unmarked = *button;
            unmarked.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &unmarked, painter, widget);
            drawRing(painter, option->rect.adjusted(2, 2, -2, -2), option->palette);
            return;
        }
    }
    if (element == CE_TabBarTab && keyboardFocused(option)) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            QStyleOptionTab unmarked = *tab;
            unmarked.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &unmarked, painter, widget);
            drawRing(painter, option->rect.adjusted(2, 2, -2, -2), option->palette);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // A text area or table has its frame ringed as a whole.
    if (element == CE_ShapedFrame && keyboardFocused(option) && qobject_cast<const QAbstractScrollArea *>(widget))
        drawRing(painter, option->rect, option->palette);
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                    const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_SpinBox || control == CC_ComboBox) && keyboardFocused(option))
        drawRing(painter, option->rect, option->palette);
}

void FocusStyle::install()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || qobject_cast<FocusStyle *>(QApplication::style()))
        return;
    // Over the style the desktop (or -style on the command line) chose.
    QApplication::setStyle(new FocusStyle(QStyleFactory::create(QApplication::style()->name())));
}
