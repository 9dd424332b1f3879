// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "planner_page.h"

#include "design.h"
#include "dispatch.h"
#include "export_job.h"
#include "plan_model.h"
#include "plan_table_view.h"

#include "core_edge.h"

#include "classless.h"
#include "core_text.h"
#include "facts.h"
#include "planning.h"
#include "writers.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

using namespace veradine;

namespace {

// A count typed in decimal digits (blanks around it allowed); nullopt for anything else or a
// number past 2^128 - 1.
std::optional<Uint128> readCount(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 39)
        return std::nullopt;
    Uint128 value = 0;
    for (const QChar ch : digits) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        const Uint128 next = value * 10 + static_cast<unsigned>(ch.unicode() - u'0');
        if (next / 10 != value)
            return std::nullopt;
        value = next;
    }
    return value;
}

void explain(QWidget *control, const QString &name, const QString &text)
{
    control->setAccessibleName(name);
    control->setToolTip(text);
    control->setWhatsThis(text); // Shift+F1
    control->setAccessibleDescription(text);
}

// Decimal digits grouped in threes, "4,294,967,296".
QString grouped(const std::string &digits)
{
    return qText(groupedText(digits));
}

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(true);
    return button;
}

} // namespace

PlannerPage::PlannerPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlannerPage"));
    const QFont fixed = designFont(FontFace::Fixed, 12);

    auto *networkCaption = new QLabel(tr("Network:"), this);
    networkCaption->setObjectName(QStringLiteral("PlannerNetworkLabel"));
    m_network = new QLineEdit(QStringLiteral("192.168.0.0/24"), this);
    m_network->setObjectName(QStringLiteral("PlannerNetworkEdit"));
    m_network->setFont(fixed);
    m_network->setMaxLength(200);
    m_network->setMinimumWidth(180);
    networkCaption->setBuddy(m_network);

    auto *modeCaption = new QLabel(tr("Plan:"), this);
    modeCaption->setObjectName(QStringLiteral("PlannerModeLabel"));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("PlannerModeBox"));
    m_mode->addItems({tr("Subnets of length"), tr("N equal subnets"), tr("VLSM from host counts")});
    modeCaption->setBuddy(m_mode);

    m_parameter = new QStackedWidget(this);
    m_length = new QSpinBox;
    m_length->setObjectName(QStringLiteral("PlannerLengthSpin"));
    m_length->setRange(0, 128);
    m_length->setPrefix(QStringLiteral("/"));
    m_length->setValue(26);
    m_count = new QLineEdit(QStringLiteral("4"));
    m_count->setObjectName(QStringLiteral("PlannerCountEdit"));
    m_count->setMaxLength(39);
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_count));
    auto *none = new QWidget;
    m_parameter->addWidget(m_length);
    m_parameter->addWidget(m_count);
    m_parameter->addWidget(none);
    m_parameter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *top = new QHBoxLayout;
    top->addWidget(networkCaption);
    top->addWidget(m_network, 2);
    top->addWidget(modeCaption);
    top->addWidget(m_mode);
    top->addWidget(m_parameter, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PlannerStatusLabel"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines whatever the text, so that nothing below moves as it rewraps.
    m_status->setFixedHeight(2 * m_status->fontMetrics().lineSpacing() + 2);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto *ruleCaption = new QLabel(tr("Hosts:"), this);
    ruleCaption->setObjectName(QStringLiteral("PlannerHostRuleLabel"));
    m_hostRule = new QComboBox(this);
    m_hostRule->setObjectName(QStringLiteral("PlannerHostRuleBox"));
    m_hostRule->addItem(tr("standard"), static_cast<int>(HostRule::Standard));
    m_hostRule->addItem(tr("classic"), static_cast<int>(HostRule::Classic));
    ruleCaption->setBuddy(m_hostRule);
    top->addWidget(ruleCaption);
    top->addWidget(m_hostRule);

    // The VLSM requests: name and hosts, one row each.
    m_requestsBox = new QWidget(this);
    m_requestsBox->setObjectName(QStringLiteral("PlannerRequestsBox"));
    m_requests = new QTableWidget(0, 2, m_requestsBox);
    m_requests->setObjectName(QStringLiteral("PlannerRequestsTable"));
    m_requests->setHorizontalHeaderLabels({tr("Name"), tr("Hosts")});
    m_requests->verticalHeader()->setVisible(false);
    m_requests->horizontalHeader()->setStretchLastSection(true);
    m_requests->setTabKeyNavigation(false);
    m_requests->setMinimumWidth(170);
    m_requests->setMaximumWidth(220);
    m_requests->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_addRow = makeButton(m_requestsBox, "PlannerAddRowButton", tr("Add row"));
    m_removeRow = makeButton(m_requestsBox, "PlannerRemoveRowButton", tr("Remove row"));
    // The buttons above the list: what lies below the list (the free-space line) never moves them.
    auto *requestsLayout = new QGridLayout(m_requestsBox);
    requestsLayout->setContentsMargins(0, 0, 0, 0);
    requestsLayout->setSpacing(2);
    requestsLayout->addWidget(m_addRow, 0, 0);
    requestsLayout->addWidget(m_removeRow, 0, 1);
    requestsLayout->addWidget(m_requests, 1, 0, 1, 2);
    const auto requestKey = [this](const QList<QKeySequence> &keys, auto work) {
        auto *action = new QAction(m_requests);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        m_requests->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, work] { Dispatch::runUserAction(this, [this, work] { (this->*work)(); }); });
    };
    requestKey(
        {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
        &PlannerPage::addRequestRow);
    requestKey({QKeySequence(Qt::CTRL | Qt::Key_Delete)}, &PlannerPage::removeRequestRows);
    requestKey({QKeySequence::Paste}, &PlannerPage::pasteRequestsFromClipboard);
    setRequests({{QString(), QString()}});

    m_model = new PlanModel(this);
    m_table = new PlanTableView(m_model, this);
    m_table->setObjectName(QStringLiteral("PlannerTable"));
    m_table->setFont(fixed);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideMiddle); // a cell cut short says so; its tooltip holds it whole
    m_table->setCornerButtonEnabled(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(false);
    auto *copyAction = new QAction(tr("Copy rows"), m_table);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(copyAction);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copyAction, &QAction::triggered, this, [this] { copySelectedRows(); });

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_requestsBox);
    middle->addWidget(m_table, 1);

    m_free = new QLabel(this);
    m_free->setObjectName(QStringLiteral("PlannerFreeLabel"));
    m_free->setWordWrap(true);
    m_free->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *goCaption = new QLabel(tr("Go to:"), this);
    goCaption->setObjectName(QStringLiteral("PlannerGoToLabel"));
    m_goTo = new QLineEdit(this);
    m_goTo->setObjectName(QStringLiteral("PlannerGoToEdit"));
    m_goTo->setMaxLength(60);
    m_goTo->setPlaceholderText(tr("number or address"));
    m_goTo->setFixedWidth(QFontMetrics(m_goTo->font()).horizontalAdvance(QString(18, u'0')) + 12);
    goCaption->setBuddy(m_goTo);
    m_goButton = makeButton(this, "PlannerGoButton", tr("Go"));
    m_copy = makeButton(this, "PlannerCopyButton", tr("Copy rows"));
    m_exportCsv = makeButton(this, "PlannerExportCsvButton", tr("Export CSV..."));
    m_exportJson = makeButton(this, "PlannerExportJsonButton", tr("Export JSON..."));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(goCaption);
    bottom->addWidget(m_goTo);
    bottom->addWidget(m_goButton);
    bottom->addStretch(1);
    bottom->addWidget(m_copy);
    bottom->addWidget(m_exportCsv);
    bottom->addWidget(m_exportJson);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addWidget(m_status);
    layout->addLayout(middle, 1);
    layout->addWidget(m_free);
    layout->addLayout(bottom);

    explain(m_network, tr("Network to plan"),
            tr("The network to cut into subnets: an IPv4 or IPv6 prefix (10.0.0.0/8, 2001:db8::/32), or an IPv4 "
               "address with a netmask. Alt+P jumps here."));
    explain(m_mode, tr("Plan"),
            tr("How to cut the network: into subnets of one prefix length, into at least N equal subnets, or "
               "into subnets sized for the host counts of a list (VLSM, largest first)."));
    explain(m_length, tr("Subnet length"),
            tr("The prefix length of every subnet, at least the network's own length and at most 32 (IPv4) or "
               "128 (IPv6)."));
    explain(m_count, tr("Number of subnets"),
            tr("How many equal subnets at least: the network is cut into the next power of two."));
    explain(m_requests, tr("Host counts"),
            tr("The subnets to place: a name and the hosts each must hold. Edit a cell with F2 or by typing. "
               "Insert or Ctrl+Return adds a row below the current one, Ctrl+Delete removes the selected rows, "
               "Ctrl+V pastes a list of names and host counts (one a line, tab- or comma-separated, a header "
               "line allowed) from a spreadsheet or text. Tab leaves the list."));
    explain(m_addRow, tr("Add row"),
            tr("Adds a request row below the current one (Insert or Ctrl+Return in the list) and starts editing "
               "its name."));
    explain(m_removeRow, tr("Remove row"), tr("Removes the selected request rows (Ctrl+Delete in the list)."));
    explain(m_status, tr("Plan summary"),
            tr("What the plan holds and which host rule counts its hosts, or why it cannot be made."));
    m_statusTip = m_status->toolTip();
    explain(m_hostRule, tr("Host rule"),
            tr("Which addresses count as usable hosts: standard (a /31 holds 2 hosts, RFC 3021, and a /32 one; "
               "IPv6 /127 and /128 alike) or classic (no /31 and /32 for hosts: every subnet loses its network "
               "and broadcast addresses). VLSM sizes the subnets by it."));
    explain(m_table, tr("Subnets"),
            tr("The plan, with the command line's columns: each subnet's name, prefix, first and last usable "
               "host, broadcast (IPv4), usable hosts and, for VLSM, the hosts requested and the usable hosts left "
               "unused; blocks left over are named (free), all their hosts unused. Row headers number the subnets "
               "from 1. Ctrl+C copies the selected rows with the headers. Alt+T jumps here."));
    explain(m_free, tr("Free space"), tr("What is left of the network after the plan, as the fewest prefixes."));
    explain(m_goTo, tr("Go to subnet"),
            tr("The number of a subnet, from 1, or an address (10.45.200.17, 2001:db8::1): Enter or Go shows and "
               "selects that subnet, or the one holding the address, however large the plan. Alt+G jumps here."));
    explain(m_goButton, tr("Go"),
            tr("Shows and selects the subnet whose number is in Go to, or the subnet holding the address there."));
    explain(m_copy, tr("Copy rows"), tr("Copies the selected rows as tab-separated text, the column headers first."));
    explain(m_exportCsv, tr("Export CSV"),
            tr("Saves the whole plan as CSV, with the same fields as the command line's --csv."));
    explain(m_exportJson, tr("Export JSON"),
            tr("Saves the whole plan as JSON, with the same fields as the command line's --json."));

    QWidget::setTabOrder(m_network, m_mode);
    QWidget::setTabOrder(m_mode, m_length);
    QWidget::setTabOrder(m_length, m_count);
    QWidget::setTabOrder(m_count, m_hostRule);
    QWidget::setTabOrder(m_hostRule, m_addRow);
    QWidget::setTabOrder(m_addRow, m_removeRow);
    QWidget::setTabOrder(m_removeRow, m_requests);
    QWidget::setTabOrder(m_requests, m_table);
    QWidget::setTabOrder(m_table, m_goTo);
    QWidget::setTabOrder(m_goTo, m_goButton);
    QWidget::setTabOrder(m_goButton, m_copy);
    QWidget::setTabOrder(m_copy, m_exportCsv);
    QWidget::setTabOrder(m_exportCsv, m_exportJson);

    const QString change = QStringLiteral("PlannerChange");
    Dispatch::bind(m_network, &QLineEdit::textChanged, this, change, [this] { recompute(); });
    Dispatch::bind(m_mode, &QComboBox::currentIndexChanged, this, change, [this] {
        m_parameter->setCurrentIndex(m_mode->currentIndex());
        m_requestsBox->setVisible(mode() == Mode::Vlsm);
        recompute();
    });
    Dispatch::bind(m_length, &QSpinBox::valueChanged, this, change, [this] { recompute(); });
    Dispatch::bind(m_hostRule, &QComboBox::currentIndexChanged, this, change, [this] {
        m_model->setHostRule(hostRule());
        recompute();
    });
    Dispatch::bind(m_count, &QLineEdit::textChanged, this, change, [this] { recompute(); });
    Dispatch::bind(m_requests, &QTableWidget::itemChanged, this, change, [this] { recompute(); });
    Dispatch::bind(m_addRow, &QPushButton::clicked, this, QStringLiteral("PlannerAddRowClick"),
                   [this] { addRequestRow(); });
    Dispatch::bind(m_removeRow, &QPushButton::clicked, this, QStringLiteral("PlannerRemoveRowClick"),
                   [this] { removeRequestRows(); });
    Dispatch::bind(m_goButton, &QPushButton::clicked, this, QStringLiteral("PlannerGoClick"),
                   [this] { goToSubnet(m_goTo->text()); });
    Dispatch::bind(m_goTo, &QLineEdit::returnPressed, this, QStringLiteral("PlannerGoClick"),
                   [this] { goToSubnet(m_goTo->text()); });
    Dispatch::bind(m_copy, &QPushButton::clicked, this, QStringLiteral("PlannerCopyClick"),
                   [this] { copySelectedRows(); });
    Dispatch::bind(m_exportCsv, &QPushButton::clicked, this, QStringLiteral("PlannerExportClick"),
                   [this] { exportWithDialog(Format::Csv); });
    Dispatch::bind(m_exportJson, &QPushButton::clicked, this, QStringLiteral("PlannerExportClick"),
                   [this] { exportWithDialog(Format::Json); });

    m_requestsBox->setVisible(false);
    recompute();
}

QWidget *PlannerPage::firstControl() const
{
    return m_network;
}

QWidget *PlannerPage::lastControl() const
{
    return m_exportJson;
}

void PlannerPage::setMode(Mode mode)
{
    m_mode->setCurrentIndex(static_cast<int>(mode));
}

PlannerPage::Mode PlannerPage::mode() const
{
    return static_cast<Mode>(qBound(0, m_mode->currentIndex(), 2));
}

void PlannerPage::setRequests(const QList<QPair<QString, QString>> &rows)
{
    {
        const QSignalBlocker quiet(m_requests);
        m_requests->setRowCount(0);
        m_requests->setRowCount(static_cast<int>(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            m_requests->setItem(row, 0, new QTableWidgetItem(rows[row].first));
            m_requests->setItem(row, 1, new QTableWidgetItem(rows[row].second));
        }
    }
    if (m_model)
        recompute();
}

void PlannerPage::addRequestRow()
{
    const int row = m_requests->currentRow() >= 0 ? m_requests->currentRow() + 1 : m_requests->rowCount();
    {
        const QSignalBlocker quiet(m_requests);
        m_requests->insertRow(row);
        m_requests->setItem(row, 0, new QTableWidgetItem(QString()));
        m_requests->setItem(row, 1, new QTableWidgetItem(QString()));
    }
    m_requests->setCurrentCell(row, 0);
    m_requests->setFocus(Qt::OtherFocusReason);
    m_requests->editItem(m_requests->item(row, 0));
    recompute();
}

void PlannerPage::removeRequestRows()
{
    QList<int> rows;
    for (const QModelIndex &index : m_requests->selectionModel()->selectedIndexes())
        rows << index.row();
    if (rows.isEmpty() && m_requests->currentRow() >= 0)
        rows << m_requests->currentRow();
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    {
        const QSignalBlocker quiet(m_requests);
        for (int row : rows)
            m_requests->removeRow(row);
        if (m_requests->rowCount() == 0) {
            // Never an empty list with nowhere to type: one empty row stays.
            m_requests->setRowCount(1);
            m_requests->setItem(0, 0, new QTableWidgetItem(QString()));
            m_requests->setItem(0, 1, new QTableWidgetItem(QString()));
        }
    }
    if (!rows.isEmpty())
        m_requests->setCurrentCell(qMin(rows.last(), m_requests->rowCount() - 1), 0);
    recompute();
}

namespace {

// The fields of one line of a list: split at tabs when it has any, else at commas with CSV's
// quotes ("Sales, east",50).
QStringList listFields(const QString &line)
{
    if (line.contains(u'\t'))
        return line.split(u'\t');
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (ch == u',') {
            fields << field;
            field.clear();
        } else {
            field += ch;
        }
    }
    fields << field;
    return fields;
}

bool looksLikeHeader(const QStringList &fields)
{
    const QString first = fields.value(0).trimmed().toLower();
    const QString second = fields.value(1).trimmed().toLower();
    return first == u"name" || first == u"subnet" || first == u"network" || second.contains(u"host")
        || second == u"count" || second == u"size";
}

} // namespace

PlannerPage::RequestList PlannerPage::readRequestList(const QString &text)
{
    RequestList list;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = normal.split(u'\n');
    bool first = true;
    for (qsizetype number = 1; number <= lines.size(); ++number) {
        const QString &line = lines[number - 1];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = listFields(line);
        const QString name = fields.value(0).trimmed();
        QString hosts = fields.value(1).trimmed();
        if (first && !readCount(hosts) && looksLikeHeader(fields)) {
            first = false;
            continue;
        }
        first = false;
        // Spreadsheets group thousands: "1,000" in a tab-separated line, "1 000" anywhere.
        hosts.remove(u' ').remove(QChar(0x00a0)).remove(QChar(0x202f));
        if (line.contains(u'\t'))
            hosts.remove(u',');
        list.rows.append({name, hosts});
        if (!readCount(hosts))
            list.badLines << static_cast<int>(number);
    }
    return list;
}

void PlannerPage::pasteRequests(const QString &text)
{
    const RequestList list = readRequestList(text);
    if (list.rows.isEmpty()) {
        m_free->setText(tr("Nothing to paste: the clipboard holds no lines of names and host counts."));
        return;
    }
    // Into an empty list the rows replace its empty rows; otherwise they follow the current row.
    QList<QPair<QString, QString>> rows;
    bool empty = true;
    for (int row = 0; row < m_requests->rowCount(); ++row) {
        const QString name = m_requests->item(row, 0) ? m_requests->item(row, 0)->text() : QString();
        const QString hosts = m_requests->item(row, 1) ? m_requests->item(row, 1)->text() : QString();
        if (!name.trimmed().isEmpty() || !hosts.trimmed().isEmpty())
            empty = false;
        rows.append({name, hosts});
    }
    int at = 0;
    if (empty) {
        rows = list.rows;
    } else {
        at = m_requests->currentRow() >= 0 ? m_requests->currentRow() + 1 : static_cast<int>(rows.size());
        for (qsizetype i = 0; i < list.rows.size(); ++i)
            rows.insert(at + i, list.rows[i]);
    }
    setRequests(rows);
    m_requests->setCurrentCell(at, 0);
    // Singular and plural written out: the English texts are the program's own, with no translation.
    QString report = list.rows.size() == 1 ? tr("Pasted 1 row.") : tr("Pasted %1 rows.").arg(list.rows.size());
    if (!list.badLines.isEmpty()) {
        QStringList numbers;
        for (int line : list.badLines)
            numbers << QString::number(line);
        report += u' '
            + (list.badLines.size() == 1
                   ? tr("No whole host count on line %1 of the pasted text: mend it in the list.")
                   : tr("No whole host count on lines %1 of the pasted text: mend them in the list."))
                  .arg(numbers.join(QStringLiteral(", ")));
    }
    m_free->setText(report);
}

void PlannerPage::pasteRequestsFromClipboard()
{
    const QString text = QApplication::clipboard()->text();
    QString line = text;
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    // One value alone (a cell copied from a spreadsheet) goes into the current cell, as there.
    if (!line.contains(u'\n') && !line.contains(u'\r') && !line.contains(u'\t') && !line.contains(u',')
        && m_requests->currentItem()) {
        m_requests->currentItem()->setText(line.trimmed());
        return;
    }
    pasteRequests(text);
}

void PlannerPage::setStatusText(const QString &text)
{
    m_statusText = text;
    fitStatus();
}

void PlannerPage::fitStatus()
{
    // The status keeps its two lines; a text that needs more is cut at a word with "…", and its
    // tooltip holds it whole.
    const QRect room = m_status->contentsRect();
    const auto fits = [this, room](const QString &text) {
        return room.width() <= 0
            || m_status->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text).height()
            <= room.height();
    };
    if (fits(m_statusText)) {
        m_status->setText(m_statusText);
        m_status->setToolTip(m_statusTip);
        return;
    }
    const QStringList words = m_statusText.split(u' ');
    qsizetype low = 0;
    qsizetype high = words.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(QStringList(words.mid(0, middle)).join(u' ') + QChar(0x2026)))
            low = middle;
        else
            high = middle - 1;
    }
    m_status->setText(QStringList(words.mid(0, low)).join(u' ') + QChar(0x2026));
    m_status->setToolTip(m_statusText);
}

void PlannerPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitStatus();
}

void PlannerPage::showStatus(const QString &message)
{
    setColour(m_status, QPalette::WindowText, palette().color(QPalette::WindowText));
    setStatusText(message);
}

void PlannerPage::showProblem(const QString &message)
{
    m_model->clear();
    m_free->clear();
    setColour(m_status, QPalette::WindowText, QColor(176, 0, 0));
    if (m_statusText == message)
        return;
    setStatusText(message);
    QAccessibleEvent named(m_status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

void PlannerPage::recompute()
{
    const Result<ParsedPrefix> parsed = parsePrefix(coreText(m_network->text()));
    if (!parsed) {
        const Error &error = parsed.error();
        showProblem(error.position > 0 ? tr("Network, at character %1: %2").arg(error.position).arg(errorText(error))
                                       : tr("Network: %1").arg(errorText(error)));
        return;
    }
    const Prefix parent = networkPrefix(parsed->prefix);
    m_length->setMaximum(parent.bits());

    if (mode() == Mode::Vlsm) {
        std::vector<HostRequest> requests;
        for (int row = 0; row < m_requests->rowCount(); ++row) {
            const QString name = m_requests->item(row, 0) ? m_requests->item(row, 0)->text().trimmed() : QString();
            const QString hosts = m_requests->item(row, 1) ? m_requests->item(row, 1)->text() : QString();
            if (name.isEmpty() && hosts.trimmed().isEmpty())
                continue;
            const std::optional<Uint128> count = readCount(hosts);
            if (!count) {
                showProblem(
                    tr("Row %1 (%2): the hosts must be a whole number, not \"%3\".").arg(row + 1).arg(name, hosts));
                return;
            }
            requests.push_back(HostRequest{coreText(name), *count});
        }
        if (requests.empty()) {
            showProblem(tr("Add a row with a name and the hosts it needs."));
            return;
        }
        const Result<VlsmPlan> plan = planVlsm(parent, requests, m_model->hostRule());
        if (!plan) {
            showProblem(tr("No plan: %1.").arg(errorText(plan.error())));
            return;
        }
        // The same plan again (a blank typed, an edit put back) keeps the table where it was.
        const PlanHead head{parent, false, 0, 0};
        if (m_model->isSplit() || m_model->isEmpty() || !samePlan(m_model->vlsmPlan(), *plan)
            || !(m_head.parent == parent) || m_head.split) {
            m_model->setPlan(*plan);
            sizeColumns();
        }
        m_head = head;
        Uint128 used = 0;
        for (const Placement &placement : plan->subnets)
            used += Uint128(1) << placement.subnet.hostBits();
        const QString network = qText(toString(parent));
        const QString usedText = grouped(decimalText(used));
        const QString all = grouped(addressCountText(parent));
        showStatus((requests.size() == 1
                        ? tr("1 subnet in %1, using %2 of its %3 addresses.").arg(network, usedText, all)
                        : tr("%1 subnets in %2, using %3 of its %4 addresses.")
                              .arg(QString::number(requests.size()), network, usedText, all))
                   + u' ' + hostRuleSentence());
        QStringList free;
        for (const Prefix &block : plan->free)
            free << qText(toString(block));
        const qsizetype shown = qMin<qsizetype>(free.size(), 12);
        QString freeText = free.isEmpty() ? tr("Free: nothing, the plan fills the network.")
                                          : tr("Free: %1").arg(free.mid(0, shown).join(QStringLiteral(", ")));
        if (free.size() > shown)
            freeText += tr(" and %1 more (in the table).").arg(free.size() - shown);
        m_free->setText(freeText);
        return;
    }

    Result<Split> split = Error{};
    if (mode() == Mode::Length) {
        split = Split::make(parent, m_length->value());
    } else {
        const std::optional<Uint128> count = readCount(m_count->text());
        if (!count) {
            showProblem(tr("Type the number of subnets."));
            return;
        }
        split = Split::intoAtLeast(parent, *count);
    }
    if (!split) {
        showProblem(tr("No plan: %1.").arg(errorText(split.error())));
        return;
    }
    // Only a plan that really changed is shown anew (a keystroke that leaves it as it was keeps the
    // table's place and selection); either way the cost is the rows shown, not the split's size.
    const std::optional<Split> &shown = m_model->split();
    if (!shown || !(shown->parent() == split->parent()) || shown->length() != split->length()) {
        m_model->setSplit(*split);
        sizeColumns();
    }
    m_head = PlanHead{split->parent(), true, split->length(), split->exponent()};
    const Prefix first = split->at(0);
    showStatus(tr("%1 into %2 subnets of /%3, %4 usable hosts each.")
                   .arg(qText(toString(parent)), grouped(split->countText()))
                   .arg(split->length())
                   .arg(grouped(decimalText(hostCount(first, m_model->hostRule()))))
               + u' ' + hostRuleSentence());
    m_free->setText(tr("Free: nothing, the subnets fill the network."));
}

bool PlannerPage::goToSubnet(const QString &number)
{
    const QString text = number.trimmed();
    if (text.contains(u'.') || text.contains(u':'))
        return goToAddress(text);
    const std::optional<Uint128> wanted = readCount(text);
    std::optional<Uint128> index; // the plan row
    if (wanted && *wanted > 0)
        index = *wanted - 1;
    else if (text == PlanModel::subnetNumber(~Uint128(0)) && m_model->planRows() == ~Uint128(0))
        index = ~Uint128(0); // 2^128, the last subnet of ::/0 into /128 (one past a Uint128)
    if (!index || !m_table->goToPlanRow(*index)) {
        if (text.isEmpty())
            m_free->setText(tr("Type the number of a subnet, or an address, to go to."));
        else if (m_model->isEmpty())
            m_free->setText(tr("There is no subnet %1: there is no plan.").arg(text));
        else if (!wanted && !QRegularExpression(QStringLiteral("^[0-9]+$")).match(text).hasMatch())
            m_free->setText(tr("\"%1\" is neither a subnet number nor an address.").arg(text));
        else
            m_free->setText(
                tr("There is no subnet %1: the plan has %2.").arg(text, grouped(coreText(m_model->planRowsText()))));
        return false;
    }
    return true;
}

bool PlannerPage::goToAddress(const QString &text)
{
    const Result<Address> address = parseAddress(coreText(text.trimmed()));
    if (!address) {
        m_free->setText(tr("Go to: %1").arg(errorText(address.error())));
        return false;
    }
    const std::optional<Uint128> row = m_model->isEmpty() ? std::nullopt : m_model->rowHolding(*address);
    if (!row) {
        m_free->setText(m_model->isEmpty() ? tr("No subnet holds %1: there is no plan.").arg(qText(toString(*address)))
                                           : tr("No subnet holds %1: the plan covers %2.")
                                                 .arg(qText(toString(*address)), qText(toString(m_head.parent))));
        return false;
    }
    m_table->goToPlanRow(*row);
    m_free->setText(tr("%1 is in subnet %2, %3.")
                        .arg(qText(toString(*address)), grouped(coreText(PlanModel::subnetNumber(*row))),
                             m_model->cellText(m_model->planRow(*row), PlanModel::Subnet)));
    return true;
}

HostRule PlannerPage::hostRule() const
{
    return static_cast<HostRule>(m_hostRule->currentData().toInt());
}

void PlannerPage::setHostRule(HostRule rule)
{
    m_hostRule->setCurrentIndex(m_hostRule->findData(static_cast<int>(rule)));
}

QString PlannerPage::hostRuleSentence() const
{
    return hostRule() == HostRule::Standard ? tr("Host rule: standard (RFC 3021 /31, /32).")
                                            : tr("Host rule: classic (no /31 and /32 for hosts).");
}

bool PlannerPage::samePlan(const VlsmPlan &a, const VlsmPlan &b)
{
    if (a.subnets.size() != b.subnets.size() || a.free != b.free)
        return false;
    for (std::size_t i = 0; i < a.subnets.size(); ++i) {
        if (a.subnets[i].name != b.subnets[i].name || a.subnets[i].hosts != b.subnets[i].hosts
            || !(a.subnets[i].subnet == b.subnets[i].subnet))
            return false;
    }
    return true;
}

void PlannerPage::sizeColumns()
{
    // Each column as wide as the widest of its header and the texts of a sample of the plan's rows
    // (every row of a short plan; for a split the first, the last and rows spread between, whose
    // texts differ only in their digits): nothing is cut at the window's size, and the table scrolls
    // sideways instead. A text wider still (a column narrowed by hand) is elided in its middle, with
    // the whole in its tooltip.
    const QFontMetrics metrics(m_table->font());
    const QFontMetrics headerMetrics(m_table->horizontalHeader()->font());
    const int margin = 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 10;
    const int headerMargin = 2 * m_table->style()->pixelMetric(QStyle::PM_HeaderMargin) + 12;
    int widths[PlanModel::ColumnCount] = {};
    for (int column = 0; column < PlanModel::ColumnCount; ++column)
        widths[column] = headerMetrics.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString())
            + headerMargin;
    if (!m_model->isEmpty()) {
        const Uint128 last = m_model->lastPlanIndex();
        constexpr int Samples = 16;
        const bool every = last < Uint128(4096);
        const int count = every ? static_cast<int>(last) + 1 : Samples + 1;
        for (int i = 0; i < count; ++i) {
            const Uint128 index = every ? Uint128(i) : (i == Samples ? last : last / Samples * static_cast<Uint128>(i));
            const PlanRow row = m_model->planRow(index);
            for (int column = 0; column < PlanModel::ColumnCount; ++column)
                widths[column] = qMax(widths[column],
                                      metrics.horizontalAdvance(m_model->cellText(row, column)) + margin);
        }
        // A split's subnets all have one length: the widest address of the family bounds its
        // addresses' texts better than a sample when the digits vary (IPv6 groups drop their zeros).
        if (m_model->isSplit() && !m_model->split()->parent().isV4()) {
            const int widest = metrics.horizontalAdvance(QStringLiteral("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"))
                + margin;
            const int length = m_model->split()->length();
            widths[PlanModel::Subnet] = qMax(widths[PlanModel::Subnet],
                                             widest + metrics.horizontalAdvance(QStringLiteral("/%1").arg(length)));
            widths[PlanModel::FirstHost] = qMax(widths[PlanModel::FirstHost], widest);
            widths[PlanModel::LastHost] = qMax(widths[PlanModel::LastHost], widest);
        }
    }
    for (int column = 0; column < PlanModel::ColumnCount; ++column)
        m_table->setColumnWidth(column, widths[column]);
}

bool PlannerPage::exportTo(const QString &path, Format format, QString *error)
{
    if (m_model->isEmpty()) {
        if (error)
            *error = tr("There is no plan to export.");
        return false;
    }
    // The plan as the command line writes it for the same network and plan, byte for byte: one
    // document holding one plan, streamed to the file in the worker from a copy of the plan, so
    // that the page may change while it runs.
    const veradine::Format form = format == Format::Csv ? veradine::Format::Csv : veradine::Format::Json;
    const std::optional<Split> split = m_model->split();
    const VlsmPlan vlsm = split ? VlsmPlan{} : m_model->vlsmPlan();
    const HostRule rule = m_model->hostRule();
    const PlanHead head = m_head;
    const auto write = [form, split, vlsm, rule, head](OutputBuffer &out, const Progress &progress) {
        Document document(out, form, PlanCsvHeader);
        document.begin();
        document.element();
        PlanWriter plan(out, form, rule);
        plan.begin(head);
        if (split) {
            const Uint128 last = split->lastIndex();
            const std::uint64_t total = split->exponent() >= 64 ? ~std::uint64_t(0)
                                                                : std::uint64_t(1) << split->exponent();
            for (Uint128 index = 0; !out.closed(); ++index) {
                plan.row(splitRow(*split, index));
                if (index == last)
                    break;
                if ((index & 0xfff) == 0xfff && !progress(static_cast<std::uint64_t>(index), total)) {
                    out.close();
                    return;
                }
            }
        } else {
            const std::vector<PlanRow> rows = veradine::planRows(vlsm);
            for (std::size_t index = 0; index < rows.size() && !out.closed(); ++index) {
                plan.row(rows[index]);
                if ((index & 0xfff) == 0xfff && !progress(index, rows.size())) {
                    out.close();
                    return;
                }
            }
        }
        plan.end();
        document.end();
    };
    return runExport(this, path, tr("Exporting the plan to %1").arg(QDir::toNativeSeparators(path)), write, error);
}

void PlannerPage::exportWithDialog(Format format)
{
    const bool csv = format == Format::Csv;
    QSettings settings;
    const QString folder = settings.value(QStringLiteral("planner/exportFolder")).toString();
    const QString name = csv ? QStringLiteral("plan.csv") : QStringLiteral("plan.json");
    const QString path = QFileDialog::getSaveFileName(
        this, csv ? tr("Export the plan as CSV") : tr("Export the plan as JSON"),
        folder.isEmpty() ? name : QDir(folder).filePath(name),
        csv ? tr("CSV files (*.csv);;All files (*)") : tr("JSON files (*.json);;All files (*)"));
    if (path.isEmpty())
        return;
    settings.setValue(QStringLiteral("planner/exportFolder"), QFileInfo(path).absolutePath());
    QString error;
    if (exportTo(path, format, &error))
        m_free->setText(tr("Exported to %1.").arg(QDir::toNativeSeparators(path)));
    else if (error.isEmpty())
        m_free->setText(tr("Export cancelled; %1 was left as it was.").arg(QDir::toNativeSeparators(path)));
    else
        m_free->setText(tr("Not exported: %1").arg(error));
}

QString PlannerPage::selectedRowsText() const
{
    // The selected rows of the plan, wherever the table's window has been since they were selected.
    constexpr Uint128 MaxCopyRows = 100000;
    const Uint128 count = m_table->selectedPlanRowCount();
    if (count == 0 || count > MaxCopyRows)
        return {};
    QStringList lines;
    QStringList headers;
    for (int col = 0; col < PlanModel::ColumnCount; ++col)
        headers << m_model->headerData(col, Qt::Horizontal).toString();
    lines << headers.join(u'\t');
    for (const PlanTableView::Range &range : m_table->selectedPlanRows()) {
        for (Uint128 index = range.first;; ++index) {
            const PlanRow planRow = m_model->planRow(index);
            QStringList cells;
            for (int col = 0; col < PlanModel::ColumnCount; ++col)
                cells << m_model->cellText(planRow, col);
            lines << cells.join(u'\t');
            if (index == range.last)
                break;
        }
    }
    return lines.join(u'\n');
}

void PlannerPage::copySelectedRows()
{
    const QString text = selectedRowsText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
    else if (m_table->selectedPlanRowCount() > 0)
        m_free->setText(tr("Too many rows selected to copy: select at most 100,000, or export the plan."));
}

QTableView *PlannerPage::table() const
{
    return m_table;
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_planner_page.cpp"
