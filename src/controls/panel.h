// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QWidget>

// A container with a bevelled edge and a background colour. The outer bevel is drawn at the
// edge, the inner one inside it, each bevelWidth pixels wide.
class Panel : public QWidget
{
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    explicit Panel(QWidget *parent, Bevel outer, Bevel inner, int bevelWidth, const QColor &colour);

    Bevel outerBevel() const { return m_outer; }
    Bevel innerBevel() const { return m_inner; }
    int bevelWidth() const { return m_bevelWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel m_outer;
    Bevel m_inner;
    int m_bevelWidth;
};
