// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The pages are laid out in two passes: first every row is measured (its height is that of its
// tallest cell, descriptions and names wrapped to their columns) and the rows are dealt onto pages,
// so that the footer can say "page n of m"; then each page is painted. Measures are taken on the
// device itself (its resolution), in device pixels, with fonts in points.
//
// Free space is shown as rows of its own inside the blocks that have children (or are split
// equally), in address order among the children. The block's prefix is never cut: indented by its
// depth (up to a limit, so that a deep tree keeps room for it), in the column's font when it fits, in a smaller one
// when it does not (down to a floor), and wrapped at any character below that floor.

#include "plan_pages.h"

#include "core_text.h"
#include "host_rules.h"
#include "plan_tree_model.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QtGlobal>

#include <algorithm>
#include <vector>

using namespace veradine;

namespace {

// Sizes in points.
constexpr qreal BodyPoints = 8.5;
constexpr qreal SmallestPrefixPoints = 5.0;
constexpr qreal SmallestHostsPoints = 6.5;
constexpr qreal IndentPoints = 5.0;
constexpr int DeepestIndent = 8;
constexpr qreal CellPaddingPoints = 2.0;
constexpr qreal RowGapPoints = 1.5;

enum Column { BlockColumn, NameColumn, DescriptionColumn, VlanColumn, StatusColumn, HostsColumn, ColumnCount };
// Shares of the page's width.
constexpr qreal ColumnShares[ColumnCount] = {0.35, 0.15, 0.22, 0.06, 0.10, 0.12};

struct Row
{
    Prefix prefix;
    int depth = 0;
    bool free = false;
    QString cells[ColumnCount];
    qreal prefixPoints = BodyPoints; // the prefix's font, smaller when it needs to be
    qreal hostsPoints = BodyPoints; // the same for the number of hosts
    qreal height = 0;
};

// Text from the plan as one line of print: control characters (a tab, a line break) as blanks.
QString printable(const std::string &text)
{
    QString out = QString::fromStdString(text);
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return out;
}

class Layout
{
    Q_DECLARE_TR_FUNCTIONS(PlanPages)

public:
    Layout(QPagedPaintDevice &device, const Plan &plan, const QString &title)
        : m_device(device)
        , m_plan(plan)
        , m_title(title)
    {
        m_body.setPointSizeF(BodyPoints);
        m_bold = m_body;
        m_bold.setBold(true);
        m_small = m_body;
        m_small.setPointSizeF(BodyPoints - 1);
        m_heading = m_bold;
        m_heading.setPointSizeF(BodyPoints + 3);
        m_width = device.width();
        m_height = device.height();
        qreal x = 0;
        for (int c = 0; c < ColumnCount; ++c) {
            m_columnX[c] = x;
            m_columnWidth[c] = m_width * ColumnShares[c];
            x += m_columnWidth[c];
        }
    }

    int paint(const veradine::Progress &progress)
    {
        collectRows();
        paginate();
        QPainter painter;
        if (!painter.begin(&m_device))
            return 0;
        const int pages = static_cast<int>(m_pages.size());
        for (int page = 0; page < pages; ++page) {
            if (progress && !progress(std::uint64_t(page), std::uint64_t(pages)))
                return -1;
            if (page > 0 && !m_device.newPage())
                return 0;
            paintPage(painter, page, pages);
        }
        painter.end();
        return pages;
    }

private:
    qreal points(qreal value) const { return value * m_device.logicalDpiY() / 72.0; }
    qreal pointsX(qreal value) const { return value * m_device.logicalDpiX() / 72.0; }

    // ---- The rows ----

    void collectRows()
    {
        const std::vector<Prefix> roots = m_plan.roots();
        for (const Prefix &root : roots)
            addBlock(root, 0);
        for (Row &row : m_rows)
            measure(row);
    }

    // The block's row, then its children and its free space in address order.
    void addBlock(const Prefix &prefix, int depth)
    {
        const BlockFields *fields = m_plan.find(prefix);
        Row row;
        row.prefix = prefix;
        row.depth = depth;
        row.cells[BlockColumn] = QString::fromStdString(toString(prefix));
        row.cells[NameColumn] = printable(fields->name);
        row.cells[DescriptionColumn] = printable(fields->description);
        if (fields->splitLength != 0) {
            const QString split = tr("split into /%1 subnets").arg(fields->splitLength);
            row.cells[DescriptionColumn] += row.cells[DescriptionColumn].isEmpty() ? split
                                                                                   : QStringLiteral(" (%1)").arg(split);
        }
        row.cells[VlanColumn] = fields->vlan == NoVlan ? QString() : QString::number(fields->vlan);
        row.cells[StatusColumn] = PlanTreeModel::statusText(fields->status);
        row.cells[HostsColumn] = hostsText(prefix);
        m_rows.push_back(std::move(row));

        // A leaf is not its own free space: free rows are the parts a block's children leave.
        const std::vector<Prefix> children = m_plan.children(prefix);
        const std::vector<Prefix> free = children.empty() && fields->splitLength == 0 ? std::vector<Prefix>()
                                                                                      : m_plan.freeSpace(prefix);
        auto child = children.begin();
        auto gap = free.begin();
        while (child != children.end() || gap != free.end()) {
            if (gap == free.end() || (child != children.end() && *child < *gap)) {
                addBlock(*child++, depth + 1);
            } else {
                addFree(*gap++, depth + 1);
            }
        }
    }

    void addFree(const Prefix &prefix, int depth)
    {
        Row row;
        row.prefix = prefix;
        row.depth = depth;
        row.free = true;
        row.cells[BlockColumn] = QString::fromStdString(toString(prefix));
        row.cells[NameColumn] = tr("free");
        row.cells[HostsColumn] = hostsText(prefix);
        m_rows.push_back(std::move(row));
    }

    QString hostsText(const Prefix &prefix) const
    {
        return QString::fromStdString(groupedText(decimalText(hostFacts(prefix, m_plan.hostRule()).count)));
    }

    qreal indent(int depth) const { return pointsX(IndentPoints) * std::min(depth, DeepestIndent); }
    qreal padding() const { return pointsX(CellPaddingPoints); }
    qreal cellWidth(int column) const { return m_columnWidth[column] - 2 * padding(); }

    // The height of the text laid out in the width, lines broken at words or, for a word longer
    // than the width, anywhere.
    qreal textHeight(const QString &text, const QFont &font, qreal width) const
    {
        if (text.isEmpty())
            return QFontMetricsF(font, &m_device).height();
        QTextLayout layout(text, font, &m_device);
        return wrap(layout, width);
    }

    void drawText(QPainter &painter, const QString &text, const QFont &font, const QPointF &at, qreal width) const
    {
        if (text.isEmpty())
            return;
        QTextLayout layout(text, font, &m_device);
        wrap(layout, width);
        layout.draw(&painter, at);
    }

    // Lays the text out in lines of the width, one under the other, broken at words or, where a word
    // is longer than the width, anywhere; returns the lines' height.
    static qreal wrap(QTextLayout &layout, qreal width)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        qreal y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }

    QFont fontOf(qreal size, bool italic) const
    {
        QFont font = m_body;
        font.setItalic(italic);
        font.setPointSizeF(size);
        return font;
    }
    QFont prefixFont(const Row &row) const { return fontOf(row.prefixPoints, row.free); }

    // The body's size, or a smaller one down to the floor, at which the text fits the width.
    qreal fittedPoints(const QString &text, qreal width) const
    {
        const qreal wide = QFontMetricsF(fontOf(BodyPoints, true), &m_device).horizontalAdvance(text);
        return wide <= width ? BodyPoints : std::max(SmallestPrefixPoints, BodyPoints * width / wide * 0.98);
    }

    void measure(Row &row)
    {
        // The prefix on one line: smaller when it does not fit, wrapped below the smallest size.
        const qreal room = cellWidth(BlockColumn) - indent(row.depth);
        QFont font = prefixFont(row);
        const qreal wide = QFontMetricsF(font, &m_device).horizontalAdvance(row.cells[BlockColumn]);
        if (wide > room) {
            row.prefixPoints = std::max(SmallestPrefixPoints, BodyPoints * room / wide * 0.98);
            font = prefixFont(row);
        }
        qreal height = textHeight(row.cells[BlockColumn], font, room);
        // The hosts likewise, down to a larger floor; an IPv6 count too long even so is broken into
        // lines after its commas.
        QString &hosts = row.cells[HostsColumn];
        row.hostsPoints = std::max(SmallestHostsPoints, fittedPoints(hosts, cellWidth(HostsColumn)));
        const QFontMetricsF hostsMetrics(fontOf(row.hostsPoints, row.free), &m_device);
        if (hostsMetrics.horizontalAdvance(hosts) > cellWidth(HostsColumn)) {
            QString lines, line;
            for (const QString &group : hosts.split(QLatin1Char(','))) {
                const QString next = line.isEmpty() ? group : line + u',' + group;
                if (!line.isEmpty() && hostsMetrics.horizontalAdvance(next + u',') > cellWidth(HostsColumn)) {
                    lines += line + u',' + QChar(QChar::LineSeparator);
                    line = group;
                } else {
                    line = next;
                }
            }
            hosts = lines + line;
        }
        height = std::max(
            height, textHeight(row.cells[HostsColumn], fontOf(row.hostsPoints, row.free), cellWidth(HostsColumn)));
        for (int c = NameColumn; c < HostsColumn; ++c)
            height = std::max(height, textHeight(row.cells[c], m_body, cellWidth(c)));
        row.height = height + points(RowGapPoints);
    }

    // ---- Pages ----

    qreal headerHeight() const
    {
        return QFontMetricsF(m_heading, &m_device).height() + points(4) + QFontMetricsF(m_bold, &m_device).height()
            + points(4);
    }
    qreal footerHeight() const { return QFontMetricsF(m_small, &m_device).height() + points(6); }

    void paginate()
    {
        const qreal room = m_height - headerHeight() - footerHeight();
        std::size_t first = 0;
        while (first < m_rows.size()) {
            qreal used = 0;
            std::size_t last = first;
            // At least one row a page, whatever its height.
            while (last < m_rows.size() && (last == first || used + m_rows[last].height <= room))
                used += m_rows[last++].height;
            m_pages.push_back({first, last});
            first = last;
        }
        if (m_pages.empty())
            m_pages.push_back({0, 0});
    }

    void paintPage(QPainter &painter, int page, int pages)
    {
        qreal y = 0;
        painter.setPen(Qt::black);
        painter.setFont(m_heading);
        const QFontMetricsF heading(m_heading, &m_device);
        painter.drawText(QPointF(0, y + heading.ascent()), heading.elidedText(m_title, Qt::ElideRight, m_width));
        y += heading.height() + points(4);

        const QString titles[ColumnCount] = {tr("Block"), tr("Name"),   tr("Description"),
                                             tr("VLAN"),  tr("Status"), tr("Usable hosts")};
        painter.setFont(m_bold);
        const QFontMetricsF bold(m_bold, &m_device);
        for (int c = 0; c < ColumnCount; ++c)
            painter.drawText(QPointF(m_columnX[c] + padding(), y + bold.ascent()), titles[c]);
        y += bold.height() + points(2);
        painter.setPen(QPen(Qt::black, points(0.6)));
        painter.drawLine(QPointF(0, y), QPointF(m_width, y));
        y += points(2);

        const auto [first, last] = m_pages[static_cast<std::size_t>(page)];
        if (m_rows.empty())
            drawText(painter, tr("The plan has no blocks."), m_body, QPointF(padding(), y), m_width);
        for (std::size_t i = first; i < last; ++i) {
            const Row &row = m_rows[i];
            painter.setPen(row.free ? QColor(90, 90, 90) : QColor(Qt::black));
            drawText(painter, row.cells[BlockColumn], prefixFont(row), QPointF(padding() + indent(row.depth), y),
                     cellWidth(BlockColumn) - indent(row.depth));
            const QFont body = fontOf(BodyPoints, row.free);
            for (int c = NameColumn; c < HostsColumn; ++c)
                drawText(painter, row.cells[c], body, QPointF(m_columnX[c] + padding(), y), cellWidth(c));
            drawText(painter, row.cells[HostsColumn], fontOf(row.hostsPoints, row.free),
                     QPointF(m_columnX[HostsColumn] + padding(), y), cellWidth(HostsColumn));
            y += row.height;
            painter.setPen(QPen(QColor(200, 200, 200), points(0.3)));
            painter.drawLine(QPointF(0, y - points(RowGapPoints) / 2), QPointF(m_width, y - points(RowGapPoints) / 2));
        }

        // The footer: the plan's name and host rule, the page.
        painter.setPen(Qt::black);
        painter.setFont(m_small);
        const QFontMetricsF small(m_small, &m_device);
        const qreal base = m_height - small.descent();
        const QString pageText = tr("Page %1 of %2").arg(page + 1).arg(pages);
        const qreal pageWidth = small.horizontalAdvance(pageText);
        QString name = printable(m_plan.settings().name);
        if (name.isEmpty())
            name = m_title;
        const QString about = tr("%1 \u2014 host rule: %2")
                                  .arg(name, QString::fromUtf8(planRuleName(m_plan.hostRule())));
        painter.drawText(QPointF(0, base), small.elidedText(about, Qt::ElideRight, m_width - pageWidth - points(12)));
        painter.drawText(QPointF(m_width - pageWidth, base), pageText);
    }

    QPagedPaintDevice &m_device;
    const Plan &m_plan;
    QString m_title;
    QFont m_body, m_bold, m_small, m_heading;
    qreal m_width = 0, m_height = 0;
    qreal m_columnX[ColumnCount] = {};
    qreal m_columnWidth[ColumnCount] = {};
    std::vector<Row> m_rows;
    std::vector<std::pair<std::size_t, std::size_t>> m_pages; // rows [first, last) of each page
};

} // namespace

int paintPlanPages(QPagedPaintDevice &device, const veradine::Plan &plan, const QString &title,
                   const veradine::Progress &progress)
{
    Layout layout(device, plan, title);
    return layout.paint(progress);
}

QString writePlanPdf(const QString &path, const veradine::Plan &plan, const QString &title, const QPageSize &size,
                     const veradine::Progress &progress)
{
    // Written aside and put in place whole: a failure leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Layout::tr("%1 cannot be written: %2").arg(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setPageSize(size);
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Veradine"));
        const int pages = paintPlanPages(writer, plan, title, progress);
        if (pages < 0) {
            file.cancelWriting();
            return {};
        }
        if (pages == 0) {
            file.cancelWriting();
            return Layout::tr("%1 cannot be written: the pages could not be laid out").arg(path);
        }
    }
    if (!file.commit())
        return Layout::tr("%1 cannot be written: %2").arg(path, file.errorString());
    return {};
}
