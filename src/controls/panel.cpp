// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "panel.h"

#include "design.h"

#include <QPainter>

Panel::Panel(QWidget *parent, Bevel outer, Bevel inner, int bevelWidth, const QColor &colour)
    : QWidget(parent)
    , m_outer(outer)
    , m_inner(inner)
    , m_bevelWidth(bevelWidth)
{
    fillBackground(this, colour);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect rect = this->rect();
    for (Bevel bevel : {m_outer, m_inner}) {
        if (bevel == Bevel::None)
            continue;
        const QColor light = bevel == Bevel::Raised ? palette().color(QPalette::Light)
                                                    : palette().color(QPalette::Dark);
        const QColor dark = bevel == Bevel::Raised ? palette().color(QPalette::Dark) : palette().color(QPalette::Light);
        for (int i = 0; i < m_bevelWidth && rect.width() > 1 && rect.height() > 1; ++i) {
            painter.setPen(light);
            painter.drawLine(rect.topLeft(), rect.topRight());
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.setPen(dark);
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            painter.drawLine(rect.topRight(), rect.bottomRight());
            rect.adjust(1, 1, -1, -1);
        }
    }
}
