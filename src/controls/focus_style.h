// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QProxyStyle>

// The desktop's style with a focus mark that can be seen: when the focus came by the keyboard, the
// focused control (a button, a tab, a grid cell, an edit, a spin box, a combo box, a text area) is
// ringed by a solid line 2 pixels wide, black or white, whichever stands out more against the
// control's faces (black: 5:1 and more against each face of the classful pages). Everything else is drawn by the
// desktop's style as before; the mark follows that style's rule of showing only after keyboard use.
class FocusStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // Puts the style on the application, over the desktop's own. Call before any window is built.
    static void install();
};
