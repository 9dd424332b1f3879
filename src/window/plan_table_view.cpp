// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_table_view.h"

#include "plan_model.h"

#include "core_text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

using namespace veradine;

namespace {

constexpr int MaxScrollSteps = 1 << 30;

void normalise(std::vector<PlanTableView::Range> &ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<PlanTableView::Range> merged;
    for (const PlanTableView::Range &range : ranges) {
        if (!merged.empty() && (merged.back().last == ~Uint128(0) || range.first <= merged.back().last + 1))
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    }
    ranges = std::move(merged);
}

} // namespace

PlanTableView::PlanTableView(PlanModel *model, QWidget *parent)
    : QTableView(parent)
    , m_model(model)
{
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setAutoScroll(false); // a drag past the edge would move the window under the drag's rows
    // Always there, so that the rows shown (which follow the height) never decide whether it is.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_applying)
            readSelection();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_applying || !current.isValid())
            return;
        m_current = m_model->firstShown() + static_cast<Uint128>(current.row());
        m_currentColumn = current.column();
        m_hasCurrent = true;
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { planChanged(); });
    connect(model, &PlanModel::windowMoved, this, [this] {
        showSelection();
        updateScrollBar();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { showSelection(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { showSelection(); });
}

Uint128 PlanTableView::selectedPlanRowCount() const
{
    Uint128 count = 0;
    for (const Range &range : m_selected) {
        const Uint128 rows = range.last - range.first; // one less than the range's rows
        if (rows == ~Uint128(0) || count > ~Uint128(0) - rows - 1)
            return ~Uint128(0);
        count += rows + 1;
    }
    return count;
}

std::optional<Uint128> PlanTableView::currentPlanRow() const
{
    if (!m_hasCurrent || m_model->isEmpty())
        return std::nullopt;
    return m_current;
}

bool PlanTableView::goToPlanRow(Uint128 index)
{
    if (m_model->isEmpty() || index > m_model->lastPlanIndex())
        return false;
    navigate(index, 0, false, false);
    return true;
}

void PlanTableView::selectAll()
{
    if (m_model->isEmpty())
        return;
    m_selected = {Range{0, m_model->lastPlanIndex()}};
    showSelection();
}

void PlanTableView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Every row the model holds is shown whole: only the columns may need to scroll. The vertical
    // bar is the window's, so Qt's vertical step is undone.
    const bool syncing = m_syncing;
    m_syncing = true;
    const int value = verticalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    verticalScrollBar()->setValue(value);
    m_syncing = syncing;
}

void PlanTableView::navigate(Uint128 target, int column, bool extend, bool moveOnly)
{
    const Uint128 first = m_model->firstShown();
    const int shown = m_model->rowCount();
    if (target < first)
        m_model->setFirstShown(target);
    else if (target - first >= Uint128(shown))
        m_model->setFirstShown(target - static_cast<Uint128>(shown - 1));
    m_current = target;
    m_currentColumn = column;
    m_hasCurrent = true;
    if (extend)
        m_selected = {Range{std::min(m_anchor, target), std::max(m_anchor, target)}};
    else if (!moveOnly) {
        m_selected = {Range{target, target}};
        m_anchor = target;
    }
    showSelection();
    const int row = static_cast<int>(target - m_model->firstShown());
    QTableView::scrollTo(m_model->index(row, column)); // the column, when scrolled sideways
    updateScrollBar();
}

void PlanTableView::keyPressEvent(QKeyEvent *event)
{
    if (m_model->isEmpty()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const Uint128 last = m_model->lastPlanIndex();
    const Uint128 current = m_hasCurrent ? std::min(m_current, last) : m_model->firstShown();
    const Uint128 page = static_cast<Uint128>(std::max(1, m_model->rowCount() - 1));
    int column = std::clamp(m_currentColumn, 0, PlanModel::ColumnCount - 1);
    Uint128 target = current;
    bool select = true; // Ctrl with a vertical key moves the current row alone
    switch (event->key()) {
    case Qt::Key_Up:
        target = current > 0 ? current - 1 : 0;
        select = !control;
        break;
    case Qt::Key_Down:
        target = current < last ? current + 1 : last;
        select = !control;
        break;
    case Qt::Key_PageUp:
        target = current - std::min(current, page);
        select = !control;
        break;
    case Qt::Key_PageDown:
        target = last - current < page ? last : current + page;
        select = !control;
        break;
    case Qt::Key_Home:
        if (control)
            target = 0;
        else
            column = 0;
        break;
    case Qt::Key_End:
        if (control)
            target = last;
        else
            column = PlanModel::ColumnCount - 1;
        break;
    case Qt::Key_Left:
        column = std::max(0, column - 1);
        select = false;
        break;
    case Qt::Key_Right:
        column = std::min(PlanModel::ColumnCount - 1, column + 1);
        select = false;
        break;
    default:
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
    navigate(target, column, select && shift, !select);
}

void PlanTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    const Uint128 row = m_model->firstShown() + static_cast<Uint128>(index.row());
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        // From the anchor, wherever the window was when it was set.
        setFocus(Qt::MouseFocusReason);
        navigate(row, index.column(), true, false);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_anchor = row;
}

bool PlanTableView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        const bool handled = QTableView::viewportEvent(event);
        updatePageRows();
        return handled;
    }
    return QTableView::viewportEvent(event);
}

void PlanTableView::updateGeometries()
{
    const bool syncing = m_syncing;
    m_syncing = true;
    QTableView::updateGeometries();
    m_syncing = syncing;
    updateScrollBar();
}

void PlanTableView::scrollContentsBy(int dx, int dy)
{
    if (dy != 0 && !m_syncing)
        m_model->setFirstShown(firstForValue(verticalScrollBar()->value()));
    QTableView::scrollContentsBy(dx, 0);
}

void PlanTableView::readSelection()
{
    // The window's part of the selection is the selection model's; the rest stays as it was.
    const int shown = m_model->rowCount();
    std::vector<Range> ranges;
    if (shown > 0) {
        const Uint128 top = m_model->firstShown();
        const Uint128 bottom = top + static_cast<Uint128>(shown - 1);
        for (const Range &range : m_selected) {
            if (range.last < top || range.first > bottom) {
                ranges.push_back(range);
                continue;
            }
            if (range.first < top)
                ranges.push_back(Range{range.first, top - 1});
            if (range.last > bottom)
                ranges.push_back(Range{bottom + 1, range.last});
        }
        for (int row = 0; row < shown; ++row) {
            if (selectionModel()->isRowSelected(row, {}))
                ranges.push_back(Range{top + static_cast<Uint128>(row), top + static_cast<Uint128>(row)});
        }
    }
    normalise(ranges);
    m_selected = std::move(ranges);
}

void PlanTableView::showSelection()
{
    const int shown = m_model->rowCount();
    QItemSelection selection;
    const Uint128 top = m_model->firstShown();
    if (shown > 0) {
        const Uint128 bottom = top + static_cast<Uint128>(shown - 1);
        for (const Range &range : m_selected) {
            if (range.last < top || range.first > bottom)
                continue;
            const int from = static_cast<int>(std::max(range.first, top) - top);
            const int to = static_cast<int>(std::min(range.last, bottom) - top);
            selection.select(m_model->index(from, 0), m_model->index(to, PlanModel::ColumnCount - 1));
        }
    }
    m_applying = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (m_hasCurrent && shown > 0 && m_current >= top && m_current - top < Uint128(shown))
        selectionModel()->setCurrentIndex(m_model->index(static_cast<int>(m_current - top), m_currentColumn),
                                          QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_applying = false;
}

void PlanTableView::updatePageRows()
{
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    m_model->setPageRows(std::max(1, viewport()->height() / rowHeight));
}

int PlanTableView::scrollRange() const
{
    const Uint128 span = m_model->lastFirstShown();
    return span > Uint128(MaxScrollSteps) ? MaxScrollSteps : static_cast<int>(span);
}

Uint128 PlanTableView::firstForValue(int value) const
{
    const Uint128 span = m_model->lastFirstShown();
    const int range = scrollRange();
    if (range == 0 || value >= range)
        return span;
    return static_cast<Uint128>(std::max(value, 0)) * (span / static_cast<Uint128>(range));
}

int PlanTableView::valueForFirst(Uint128 first) const
{
    const Uint128 span = m_model->lastFirstShown();
    const int range = scrollRange();
    if (range == 0)
        return 0;
    if (first >= span)
        return range;
    return static_cast<int>(std::min<Uint128>(first / (span / static_cast<Uint128>(range)), range));
}

void PlanTableView::updateScrollBar()
{
    const bool syncing = m_syncing;
    m_syncing = true;
    QScrollBar *bar = verticalScrollBar();
    const int range = scrollRange();
    const bool rowSteps = m_model->lastFirstShown() <= Uint128(MaxScrollSteps);
    bar->setRange(0, range);
    bar->setSingleStep(1);
    bar->setPageStep(rowSteps ? std::max(1, m_model->rowCount()) : 1);
    bar->setValue(valueForFirst(m_model->firstShown()));
    m_syncing = syncing;
}

void PlanTableView::planChanged()
{
    m_selected.clear();
    m_anchor = 0;
    m_current = 0;
    m_hasCurrent = false;
    m_currentColumn = 0;
    // The row headers as wide as the plan's largest subnet number, wherever the window goes.
    const std::string digits = m_model->isEmpty() ? std::string("0") : decimalText(m_model->lastPlanIndex() + 1);
    verticalHeader()->setMinimumWidth(
        verticalHeader()->fontMetrics().horizontalAdvance(QString(static_cast<qsizetype>(digits.size()), u'0'))
        + 2 * verticalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4);
    updateScrollBar();
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_plan_table_view.cpp"
