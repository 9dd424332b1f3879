// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include "address.h"
#include "writers.h"

#include <QWidget>

class PlanModel;
class PlanTableView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTableWidget;

// The page "Planner": a network prefix cut into subnets of one length, into at least N equal
// subnets, or into variable-length subnets for a list of named host counts (VLSM), shown as a table
// with a line that sums up the plan, or says why it cannot be made, and the space left free.
//
// The table of an equal split is answered from the split's constant-time lookup, and the table holds
// only the rows it shows (plan_table_view.h): a split of any size shows at once and costs the same
// memory, and "Go to" reaches any subnet by its number or by an address it holds. Exports stream to
// the file in a worker with a progress dialog (export_job.h).
class PlannerPage : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Length, Count, Vlsm };
    enum class Format { Csv, Json };

    explicit PlannerPage(QWidget *parent = nullptr);

    QLineEdit *networkEdit() const { return m_network; }
    QComboBox *modeBox() const { return m_mode; }
    QSpinBox *lengthSpin() const { return m_length; }
    QLineEdit *countEdit() const { return m_count; }
    QTableWidget *requestsTable() const { return m_requests; }
    QTableView *table() const;
    PlanTableView *planTable() const { return m_table; }
    QComboBox *hostRuleBox() const { return m_hostRule; }
    PlanModel *model() const { return m_model; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *freeLabel() const { return m_free; }
    QLineEdit *goToEdit() const { return m_goTo; }
    QWidget *firstControl() const;
    QWidget *lastControl() const;

    void setMode(Mode mode);
    Mode mode() const;
    // Replaces the VLSM requests by these (name, hosts text) rows.
    void setRequests(const QList<QPair<QString, QString>> &rows);

    // A list of names and host counts as pasted: one request a line, tab- or comma-separated (CSV
    // quotes allowed), a header line allowed, blank lines ignored. Every other line is a row, as
    // given; badLines numbers (from 1) those without a whole host count, never dropping them.
    struct RequestList
    {
        QList<QPair<QString, QString>> rows;
        QList<int> badLines;
    };
    static RequestList readRequestList(const QString &text);
    // Pastes such a list into the requests (replacing an empty list, else after the current row) and
    // says what it took and which lines were bad.
    void pasteRequests(const QString &text);

    // Which addresses count as usable hosts in the plan (VLSM sizes its subnets by it).
    veradine::HostRule hostRule() const;
    void setHostRule(veradine::HostRule rule);

    // Makes the plan from the controls and shows it, or the reason there is none.
    void recompute();
    // Shows the subnet numbered number (from 1), or the subnet holding an address when the text is
    // one (it has a dot or a colon), and selects its row; false, and the reason shown, when there is
    // none.
    bool goToSubnet(const QString &number);
    bool goToAddress(const QString &address);

    // Writes the whole plan, any number of rows, to path as the command line writes it (--csv or
    // --json with the same network and plan), through runExport() (export_job.h): a progress dialog
    // with Cancel past 250 ms. On failure false and the reason in error; cancelled, false and an
    // empty error (an existing file is left as it was either way).
    bool exportTo(const QString &path, Format format, QString *error);
    // The selected rows as tab-separated text, the column headers first.
    QString selectedRowsText() const;

private:
    void resizeEvent(QResizeEvent *event) override;
    void exportWithDialog(Format format);
    void setStatusText(const QString &text);
    void fitStatus();
    void copySelectedRows();
    void showProblem(const QString &message);
    void showStatus(const QString &message);
    void addRequestRow();
    void removeRequestRows();
    void pasteRequestsFromClipboard();
    void sizeColumns();
    QString hostRuleSentence() const;
    static bool samePlan(const veradine::VlsmPlan &a, const veradine::VlsmPlan &b);

    QLineEdit *m_network = nullptr;
    QComboBox *m_mode = nullptr;
    QStackedWidget *m_parameter = nullptr;
    QSpinBox *m_length = nullptr;
    QLineEdit *m_count = nullptr;
    QWidget *m_requestsBox = nullptr;
    QTableWidget *m_requests = nullptr;
    QPushButton *m_addRow = nullptr;
    QPushButton *m_removeRow = nullptr;
    QLabel *m_status = nullptr;
    QString m_statusText; // whole, as the status may show it cut
    QString m_statusTip; // the status's own tooltip
    QComboBox *m_hostRule = nullptr;
    PlanTableView *m_table = nullptr;
    PlanModel *m_model = nullptr;
    QLabel *m_free = nullptr;
    QLineEdit *m_goTo = nullptr;
    QPushButton *m_goButton = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_exportCsv = nullptr;
    QPushButton *m_exportJson = nullptr;
    // What the plan shown is made of, as its export begins.
    veradine::PlanHead m_head;
};
