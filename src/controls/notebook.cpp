// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "notebook.h"

#include "dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QTextDocument>

Notebook::Notebook(QWidget *parent)
    : QWidget(parent)
    , m_strip(new QTabBar(this))
{
    // Laid out and drawn as a tab widget would be: a strip of tabs over a framed page area. The
    // strip is the notebook's one stop in the Tab order.
    m_strip->setDrawBase(false);
    m_strip->setExpanding(true);
    m_strip->setFocusPolicy(Qt::TabFocus);
    m_strip->installEventFilter(this);
    connect(m_strip, &QTabBar::currentChanged, this, &Notebook::stripIndexChanged);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding, QSizePolicy::TabWidget));
}

QWidget *Notebook::widget(int index) const
{
    return index >= 0 && index < count() ? m_pages[index] : nullptr;
}

QWidget *Notebook::tabStrip() const
{
    return m_strip;
}

QRect Notebook::tabRect(int index) const
{
    return m_strip->tabRect(index);
}

void Notebook::setTabToolTip(int index, const QString &toolTip)
{
    // Rich text, so that Qt wraps a long tooltip; the same words are the tab's What's This help.
    const QString rich = Qt::mightBeRichText(toolTip)
        ? toolTip
        : QStringLiteral("<p>") + toolTip.toHtmlEscaped() + QStringLiteral("</p>");
    m_strip->setTabToolTip(index, rich);
    m_strip->setTabWhatsThis(index, rich);
}

void Notebook::addPage(QWidget *page, const QString &caption)
{
    page->setParent(this);
    m_pages.append(page);
    const bool first = m_index < 0;
    if (first)
        m_index = 0;
    page->setEnabled(first);
    page->setVisible(first);
    {
        // The strip makes its first tab current by itself.
        const QScopedValueRollback quiet(m_movingStrip, true);
        m_strip->addTab(caption);
    }
    layoutParts();
}

void Notebook::setDesignPageIndex(int index)
{
    if (widget(index))
        switchTo(index);
}

void Notebook::setPageIndex(int index)
{
    if (index == pageIndex() || index < 0 || index >= count())
        return;

    bool allow = true;
    emit pageChanging(index, &allow);
    Dispatch::rethrowPending();
    if (!allow)
        return;

    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != m_strip && isAncestorOf(focused)) {
        m_strip->setFocus(Qt::OtherFocusReason);
        Dispatch::rethrowPending();
    }
    switchTo(index);
}

void Notebook::switchTo(int index)
{
    QWidget *leaving = widget(m_index);
    QWidget *entering = widget(index);
    entering->setEnabled(true);
    entering->raise();
    entering->show();
    if (leaving && leaving != entering) {
        leaving->hide();
        leaving->setEnabled(false);
    }
    m_index = index;
    showStripIndex(index);
    emit pageChanged(index);
}

void Notebook::showStripIndex(int index)
{
    const QScopedValueRollback moving(m_movingStrip, true);
    m_strip->setCurrentIndex(index);
}

// The strip changed its index by itself (QTabBar::setCurrentIndex, which is what an assistive
// technology's press on a tab calls): no page has moved yet. Put the strip back on the current
// page, then run the change as every change of page runs.
void Notebook::stripIndexChanged(int index)
{
    if (m_movingStrip || index == m_index)
        return;
    showStripIndex(m_index);
    Dispatch::runUserAction(this, [this, index] { setPageIndex(index); });
}

bool Notebook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_strip)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        const int index = m_strip->tabAt(mouse->position().toPoint());
        Dispatch::runUserAction(this, [this, index] {
            m_strip->setFocus(Qt::MouseFocusReason);
            Dispatch::rethrowPending();
            if (index >= 0)
                setPageIndex(index);
        });
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F1 && static_cast<QKeyEvent *>(event)->modifiers() == Qt::ShiftModifier) {
            // Shift+F1 shows the What's This help of the strip: that of the current tab.
            m_strip->setWhatsThis(m_strip->tabWhatsThis(m_strip->currentIndex()));
            return false;
        }
        int index = -1;
        if (key == Qt::Key_Left || key == Qt::Key_Up)
            index = pageIndex() - 1;
        else if (key == Qt::Key_Right || key == Qt::Key_Down)
            index = pageIndex() + 1;
        else if (key == Qt::Key_Home)
            index = 0;
        else if (key == Qt::Key_End)
            index = count() - 1;
        else
            return false;
        Dispatch::runUserAction(this, [this, index] { setPageIndex(index); });
        return true;
    }
    case QEvent::Wheel:
        return true; // the wheel does not turn pages here
    default:
        return false;
    }
}

void Notebook::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool back = event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp
        || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    const bool forward = !back && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown);
    if (ctrl && count() > 1 && (forward || back)) {
        const int index = (pageIndex() + (forward ? 1 : count() - 1)) % count();
        Dispatch::runUserAction(this, [this, index] { setPageIndex(index); });
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Notebook::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest: // the strip's size hint changed (its font, its tabs)
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Show:
        layoutParts();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Notebook::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void Notebook::initFrameOption(QStyleOptionTabWidgetFrame *option) const
{
    option->initFrom(this);
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option->shape = QTabBar::RoundedNorth;
    option->tabBarSize = m_strip->sizeHint();
    option->tabBarRect = m_strip->geometry();
    option->selectedTabRect = m_strip->tabRect(m_strip->currentIndex()).translated(m_strip->pos());
}

void Notebook::layoutParts()
{
    QStyleOptionTabWidgetFrame option;
    initFrameOption(&option);
    m_strip->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this));
    m_panelRect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
    const QRect contents = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    for (QWidget *page : std::as_const(m_pages))
        page->setGeometry(contents);
    update();
}

void Notebook::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    initFrameOption(&option);
    option.rect = m_panelRect;
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}
