// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class ReadOnlyEdit;

// The page "Any Prefix": one entry for an IPv4 or IPv6 prefix (address/length, IPv4 address with
// a netmask or wildcard mask, or a bare IPv4 address, which takes its classful length), and every
// figure of it, recomputed from the entry's text at each change. Text that is no prefix shows the
// reason in red beside the entry (and tells screen readers), and the figures are cleared.
//
// The figures are the core's facts of the prefix (facts.h), with the labels and texts the command
// line writes. Each is a read-only box: Tab into it selects it all, Ctrl+C copies it; its Copy
// button (at its right end) copies it with the mouse. "Copy all" copies every fact as
// "name<Tab>value" lines, as the command line's text has them.
class PrefixPage : public QWidget
{
    Q_OBJECT
public:
    explicit PrefixPage(QWidget *parent = nullptr);

    QLineEdit *entry() const { return m_entry; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *noteLabel() const { return m_note; }
    // The figure named name ("Network", "Netmask", ...), as the page labels it.
    ReadOnlyEdit *figure(const QString &objectName) const;
    QPlainTextEdit *binaryView() const { return m_binary; }
    // Whether the figure's box is too narrow for its whole text, and says so: three dots at its
    // end show the whole when clicked, and its tooltip holds the whole.
    bool shownInPart(const ReadOnlyEdit *edit) const;
    QWidget *firstControl() const;
    QWidget *lastControl() const;

    // Reads the entry and shows its figures or the reason it is no prefix.
    void recompute();
    // The facts as "name<Tab>value" lines, as the command line writes them (empty without a valid
    // prefix): what Copy all copies.
    QString figuresText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Figure
    {
        QLabel *label = nullptr;
        ReadOnlyEdit *edit = nullptr;
        QAction *more = nullptr; // the three dots of a box shown in part
        QString explanation; // its tooltip while it shows all
    };

    void showError(qsizetype position, const QString &reason);
    void clearFigures();
    // Places the figures for a prefix of that family (IPv6 gives its long ones whole rows).
    void arrange(bool v6);
    // Shows the figure's text from its start, marked when the box is too narrow for it.
    void fit(Figure &figure);

    QLineEdit *m_entry = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_note = nullptr;
    QGridLayout *m_grid = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<Figure> m_figures;
    bool m_arranged = false;
    bool m_v6 = false;
    QPlainTextEdit *m_binary = nullptr;
    QPushButton *m_copyAll = nullptr;
    QString m_copyText;
};
