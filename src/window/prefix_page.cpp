// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "prefix_page.h"

#include "design.h"
#include "dispatch.h"
#include "read_only_edit.h"

#include "core_edge.h"
#include "explanations.h"

#include "address.h"
#include "classless.h"
#include "facts.h"
#include "writers.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using namespace veradine;

namespace {

// A small "two sheets" picture for the Copy buttons inside the figures.
QIcon copyIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 1, 8, 10);
    painter.drawRect(6, 5, 8, 10);
    return QIcon(picture);
}

// Where a figure stands in the grid: its row, its column (0 left, 1 right) and whether its box
// runs to the right edge (2 columns) or not (1).
struct Place
{
    int row;
    int column;
    int span;
};

// Three dots: the box shows its text in part.
QIcon shownInPartIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    for (int x : {2, 7, 12})
        painter.drawEllipse(QRect(x, 10, 3, 3));
    return QIcon(picture);
}

// A figure's whole text: what the box shows, or the longer text it stands for (all the zones).
QString wholeText(const ReadOnlyEdit *edit)
{
    const QString full = edit->property("fullText").toString();
    return full.isEmpty() ? edit->text() : full;
}

// The width a line edit has for its text: inside its frame and Qt's margin of 2 on each side, and
// left of the buttons of its visible actions (each 16 + 6 wide, with a gap of a quarter of 16).
int textRoom(const QLineEdit *edit)
{
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const int icon = edit->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, edit);
    int buttons = 0;
    for (const QAction *action : edit->actions())
        buttons += action->isVisible() ? icon + 6 + icon / 4 : 0;
    const QMargins margins = edit->textMargins();
    return edit->width() - 2 * frame - 2 * 2 - margins.left() - margins.right() - buttons;
}

struct FigureRow
{
    const char *name;
    const char *key; // the fact it shows (facts.h), whose label captions it
    const char *explanation;
    Place v4; // an IPv4 prefix's figures are short: two columns
    Place v6; // an IPv6 address and a count to 2^128 take a whole row each
};

// The figures: the facts of a prefix meant for people, as the command line writes them. The
// address as given is the entry itself, and the binary fact has the view below. Tab follows the
// reading order of the places.
const FigureRow Figures[] = {
    {"PrefixNetworkEdit",
     "network",
     QT_TRANSLATE_NOOP("PrefixPage", "The network: the address with its host bits cleared, and the prefix length."),
     {0, 0, 1},
     {0, 0, 2}},
    {"PrefixLengthEdit",
     "prefix",
     QT_TRANSLATE_NOOP("PrefixPage", "The prefix length: the number of network bits; the rest are host bits."),
     {0, 1, 1},
     {1, 0, 1}},
    {"PrefixNetmaskEdit",
     "netmask",
     QT_TRANSLATE_NOOP("PrefixPage", "The netmask: ones for the network bits, zeros for the host bits."),
     {1, 0, 1},
     {2, 0, 2}},
    {"PrefixClassEdit",
     "class",
     QT_TRANSLATE_NOOP("PrefixPage",
                       "The classful class of an IPv4 address from its first octet: 0-127 A, 128-191 B, 192-223 C, "
                       "224-239 D, 240-255 E. IPv6 has no classes."),
     {1, 1, 1},
     {1, 1, 1}},
    {"PrefixWildcardEdit",
     "wildcard",
     QT_TRANSLATE_NOOP("PrefixPage", "The wildcard (inverse) mask, as access lists use it: ones for the host bits."),
     {2, 0, 1},
     {3, 0, 2}},
    {"PrefixAddressesEdit",
     "addresses",
     QT_TRANSLATE_NOOP("PrefixPage", "Every address of the prefix, 2 to the power of the host bits, exactly."),
     {2, 1, 1},
     {6, 0, 2}},
    {"PrefixBroadcastEdit",
     "broadcast",
     QT_TRANSLATE_NOOP("PrefixPage",
                       "The IPv4 broadcast address, the last address, up to /30. A /31 point-to-point link "
                       "(RFC 3021) and a /32 have none, and neither has IPv6."),
     {3, 0, 1},
     {8, 0, 1}},
    {"PrefixHostsEdit",
     "hosts",
     QT_TRANSLATE_NOOP("PrefixPage",
                       "Addresses a host can use: IPv4 leaves out the network and broadcast addresses up to /30, "
                       "uses both of a /31 (RFC 3021) and the one of a /32; IPv6 leaves out the Subnet-Router "
                       "anycast address up to /126, and uses both of a /127 (RFC 6164)."),
     {3, 1, 1},
     {7, 0, 2}},
    {"PrefixFirstHostEdit",
     "first_host",
     QT_TRANSLATE_NOOP("PrefixPage", "The first usable host address."),
     {4, 0, 1},
     {4, 0, 2}},
    {"PrefixReachableEdit",
     "globally_reachable",
     QT_TRANSLATE_NOOP("PrefixPage",
                       "Whether the prefix is globally reachable, as the IANA special-purpose address registries "
                       "say: yes, no, n/a, or mixed, with the blocks inside it that differ."),
     {4, 1, 1},
     {8, 1, 1}},
    {"PrefixLastHostEdit",
     "last_host",
     QT_TRANSLATE_NOOP("PrefixPage", "The last usable host address."),
     {5, 0, 1},
     {5, 0, 2}},
    {"PrefixHostRuleEdit",
     "host_rule",
     QT_TRANSLATE_NOOP("PrefixPage",
                       "Which addresses count as usable hosts: the standard rule, with RFC 3021 for a /31 and the one "
                       "address of a /32."),
     {6, 0, 2},
     {9, 0, 2}},
    {"PrefixTypeEdit",
     "type",
     QT_TRANSLATE_NOOP("PrefixPage",
                       "The block of the IANA special-purpose address registries that holds the prefix, with the "
                       "RFC that defines it."),
     {7, 0, 2},
     {10, 0, 2}},
    {"PrefixReverseEdit",
     "reverse_dns",
     QT_TRANSLATE_NOOP("PrefixPage",
                       "The reverse-DNS zones that cover the prefix: in-addr.arpa on octet boundaries, ip6.arpa on "
                       "nibble boundaries."),
     {8, 0, 2},
     {11, 0, 2}},
};

// The bits of the address as typed and of its network, in groups, with "|" between the network
// bits and the host bits, and under them a line of "n" and "h" that says the same for each bit:
// the host bits the address has set show against the network's zeros. IPv6 takes two rows of 64.
QString binaryLines(const Address &typed, const Prefix &prefix)
{
    const Address net = network(prefix);
    const int bits = net.bits();
    const int group = net.isV4() ? 8 : 16;
    const int perLine = net.isV4() ? 32 : 64;
    const QString addressCaption = PrefixPage::tr("Address");
    const QString networkCaption = PrefixPage::tr("Network");
    const qsizetype captionWidth = qMax(addressCaption.size(), networkCaption.size()) + 1;
    QStringList lines;
    for (int start = 0; start < bits; start += perLine) {
        QString address = addressCaption.leftJustified(captionWidth);
        QString networkBits = networkCaption.leftJustified(captionWidth);
        QString roles(captionWidth, u' ');
        const auto mark = [&](QChar separator) {
            address += separator;
            networkBits += separator;
            roles += separator;
        };
        for (int bit = start; bit < start + perLine; ++bit) {
            if (bit == prefix.length())
                mark(u'|');
            else if (bit > start && bit % group == 0)
                mark(u'.');
            const int shift = bits - 1 - bit;
            address += ((typed.value() >> shift) & 1) ? u'1' : u'0';
            networkBits += ((net.value() >> shift) & 1) ? u'1' : u'0';
            roles += bit < prefix.length() ? u'n' : u'h';
        }
        if (prefix.length() == start + perLine && prefix.length() == bits)
            mark(u'|');
        lines << address << networkBits << roles;
    }
    return lines.join(u'\n');
}

// The longest text the entry takes in (a paste beyond it is cut there, and the page says so), and
// the longest it reads as a prefix: an IPv6 address with an embedded IPv4 part and a mask of
// either kind fits many times over.
constexpr int EntryCapacity = 32767;
constexpr int LongestPrefixText = 200;

// A value of an error as the message line echoes it: a long one (a pasted run of digits) by its
// start, its end and its length, so that the message stays readable.
std::string echoed(const std::string &value)
{
    constexpr std::size_t Longest = 24;
    if (value.size() <= Longest)
        return value;
    return value.substr(0, 10) + "..." + value.substr(value.size() - 6) + " ("
        + PrefixPage::tr("%1 characters").arg(QLocale().toString(qulonglong(value.size()))).toStdString() + ")";
}

} // namespace

PrefixPage::PrefixPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AnyPrefixPage"));
    const QFont fixed = designFont(FontFace::Fixed, 12);

    auto *entryCaption = new QLabel(tr("Prefix:"), this);
    entryCaption->setObjectName(QStringLiteral("PrefixEntryLabel"));
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("PrefixEntry"));
    m_entry->setFont(fixed);
    m_entry->setMaxLength(EntryCapacity);
    m_entry->setPlaceholderText(tr("10.20.0.0/22 or 2001:db8::/48"));
    m_entry->setClearButtonEnabled(true);
    m_entry->setMinimumWidth(240);
    entryCaption->setBuddy(m_entry);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("PrefixErrorLabel"));
    m_error->setWordWrap(true);
    setColour(m_error, QPalette::WindowText, QColor(176, 0, 0));
    m_error->setAccessibleName(tr("Error"));

    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(entryCaption);
    entryRow->addWidget(m_entry);
    entryRow->addWidget(m_error, 1);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("PrefixNoteLabel"));
    m_note->setWordWrap(true);

    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(2);
    m_grid->setColumnStretch(1, 3);
    m_grid->setColumnStretch(3, 2);
    const QIcon icon = copyIcon();
    const QIcon moreIcon = shownInPartIcon();
    // The captions are the facts' own labels, as the command line and Copy all write them.
    const PrefixFacts sample = prefixFacts(Prefix(Address(Ipv4Address{}), 0));
    for (const FigureRow &row : Figures) {
        const QString caption = qText(sample.find(row.key)->label);
        Figure figure;
        figure.label = new QLabel(caption, this);
        figure.edit = new ReadOnlyEdit(this);
        ReadOnlyEdit *edit = figure.edit;
        edit->setObjectName(QString::fromLatin1(row.name));
        figure.label->setObjectName(
            QString::fromLatin1(row.name).replace(QStringLiteral("Edit"), QStringLiteral("Label")));
        figure.label->setBuddy(edit);
        edit->setFont(fixed);
        edit->setAccessibleName(caption);
        figure.explanation = tr(row.explanation) + u' ' + tr("Tab here selects it; Ctrl+C copies it.");
        edit->setToolTip(figure.explanation);
        edit->setAccessibleDescription(figure.explanation);
        QAction *copy = edit->addAction(icon, QLineEdit::TrailingPosition);
        copy->setText(tr("Copy %1").arg(caption));
        copy->setToolTip(copy->text());
        connect(copy, &QAction::triggered, edit, [edit] {
            if (!edit->text().isEmpty())
                QApplication::clipboard()->setText(wholeText(edit));
        });
        // Shown while the box is too narrow for its whole text: a click shows all of it.
        figure.more = edit->addAction(moreIcon, QLineEdit::TrailingPosition);
        figure.more->setText(tr("%1 in full").arg(caption));
        figure.more->setToolTip(tr("Shown in part: click for all of it"));
        figure.more->setVisible(false);
        connect(figure.more, &QAction::triggered, edit, [edit] {
            QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), wrappedTip(wholeText(edit)), edit);
        });
        edit->installEventFilter(this); // refits on a resize, scrolls into view on focus
        m_figures.append(figure);
    }

    auto *binaryCaption = new QLabel(tr("Binary (n network bits | h host bits)"), this);
    binaryCaption->setObjectName(QStringLiteral("PrefixBinaryLabel"));
    m_binary = new QPlainTextEdit(this);
    m_binary->setObjectName(QStringLiteral("PrefixBinaryView"));
    m_binary->setReadOnly(true);
    m_binary->setFont(designFont(FontFace::Fixed, 11));
    m_binary->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_binary->setTabChangesFocus(true);
    m_binary->setAccessibleName(tr("Binary"));
    const QString binaryText = tr(
        "The address as typed and its network in binary, one above the other: the network is the address with its "
        "host bits cleared. A bar separates the network bits from the host bits, and the line under each pair marks "
        "each bit n (network) or h (host). Select and press Ctrl+C to copy.");
    m_binary->setToolTip(binaryText);
    m_binary->setAccessibleDescription(binaryText);
    m_binary->installEventFilter(this);
    binaryCaption->setBuddy(m_binary);

    m_copyAll = new QPushButton(tr("Copy all"), this);
    m_copyAll->setObjectName(QStringLiteral("PrefixCopyAllButton"));
    m_copyAll->setAccessibleName(tr("Copy all"));
    const QString copyAllText = tr("Copies every figure, one per line: its name, a Tab and its value, as the command "
                                   "line writes them (the address as given and all of the binary included).");
    m_copyAll->setToolTip(copyAllText);
    m_copyAll->setAccessibleDescription(copyAllText);
    m_copyAll->setAutoDefault(true);
    connect(m_copyAll, &QPushButton::clicked, this, [this] {
        const QString text = figuresText();
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
    });

    auto *binaryRow = new QHBoxLayout;
    binaryRow->addWidget(binaryCaption);
    binaryRow->addStretch(1);
    binaryRow->addWidget(m_copyAll);

    // Below the entry the figures scroll, so that all of them stay in reach in a small window.
    auto *figures = new QWidget;
    figures->setObjectName(QStringLiteral("PrefixFiguresArea"));
    auto *figuresLayout = new QVBoxLayout(figures);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->setSpacing(3);
    figuresLayout->addWidget(m_note);
    figuresLayout->addLayout(m_grid);
    figuresLayout->addLayout(binaryRow);
    figuresLayout->addWidget(m_binary);
    figuresLayout->addStretch(1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PrefixFiguresScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(figures);
    figures->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addLayout(entryRow);
    layout->addWidget(m_scroll, 1);

    const QString entryText = tr(
        "Any prefix: an IPv4 or IPv6 address with /length (10.20.0.0/22, 2001:db8:42::/48), an IPv4 address with a "
        "netmask or wildcard mask (10.20.0.0/255.255.252.0, 10.20.0.0 0.0.3.255), or a bare IPv4 address, which "
        "takes the length of its class. The figures follow as you type. Alt+A jumps here.");
    m_entry->setAccessibleName(tr("Prefix"));
    m_entry->setToolTip(entryText);
    m_entry->setAccessibleDescription(entryText);

    arrange(false);

    Dispatch::bind(m_entry, &QLineEdit::textChanged, this, QStringLiteral("PrefixEntryChange"),
                   [this] { recompute(); });
    recompute();
}

QWidget *PrefixPage::firstControl() const
{
    return m_entry;
}

QWidget *PrefixPage::lastControl() const
{
    return m_copyAll;
}

ReadOnlyEdit *PrefixPage::figure(const QString &objectName) const
{
    for (const Figure &figure : m_figures) {
        if (figure.edit->objectName() == objectName)
            return figure.edit;
    }
    return nullptr;
}

bool PrefixPage::shownInPart(const ReadOnlyEdit *edit) const
{
    for (const Figure &figure : m_figures) {
        if (figure.edit == edit)
            return figure.more->isVisible();
    }
    return false;
}

void PrefixPage::arrange(bool v6)
{
    if (m_arranged && m_v6 == v6)
        return;
    m_arranged = true;
    m_v6 = v6;
    QList<std::pair<Place, const Figure *>> order;
    for (qsizetype i = 0; i < m_figures.size(); ++i) {
        const Figure &figure = m_figures[i];
        const Place place = v6 ? Figures[i].v6 : Figures[i].v4;
        m_grid->removeWidget(figure.label);
        m_grid->removeWidget(figure.edit);
        m_grid->addWidget(figure.label, place.row, place.column * 2);
        m_grid->addWidget(figure.edit, place.row, place.column * 2 + 1, 1, place.span == 2 ? 3 - place.column * 2 : 1);
        order.append({place, &figure});
    }
    // The Tab order: the entry, the figures in reading order, the binary view, Copy all.
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
        return std::pair(a.first.row, a.first.column) < std::pair(b.first.row, b.first.column);
    });
    QWidget *previous = m_entry;
    for (const auto &[place, figure] : std::as_const(order)) {
        QWidget::setTabOrder(previous, figure->edit);
        previous = figure->edit;
    }
    QWidget::setTabOrder(previous, m_binary);
    QWidget::setTabOrder(m_binary, m_copyAll);
    // Three lines for IPv4 (address, network, roles), six for IPv6's two rows of 64 bits.
    const QFontMetrics metrics(m_binary->font());
    const int lines = v6 ? 6 : 3;
    m_binary->setFixedHeight(metrics.lineSpacing() * (lines + 1) + 2 * m_binary->frameWidth());
}

void PrefixPage::fit(Figure &figure)
{
    ReadOnlyEdit *edit = figure.edit;
    edit->setCursorPosition(0); // from its start
    const QString whole = wholeText(edit);
    const bool wasShortened = figure.more->isVisible();
    figure.more->setVisible(false);
    const bool shortened = whole != edit->text()
        || edit->fontMetrics().horizontalAdvance(edit->text()) > textRoom(edit);
    figure.more->setVisible(shortened);
    if (!shortened && !wasShortened)
        return;
    const QString tip = shortened ? wrappedTip(tr("Shown in part: %1").arg(whole)) + wrappedTip(figure.explanation)
                                  : figure.explanation;
    edit->setToolTip(tip);
}

bool PrefixPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        m_scroll->ensureWidgetVisible(static_cast<QWidget *>(watched), 4, 4);
    } else if (event->type() == QEvent::FocusOut) {
        if (auto *edit = qobject_cast<ReadOnlyEdit *>(watched))
            edit->setCursorPosition(0); // left, a box shows its text from the start again
    } else if (event->type() == QEvent::Resize) {
        for (Figure &figure : m_figures) {
            if (figure.edit == watched)
                fit(figure);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PrefixPage::clearFigures()
{
    for (Figure &figure : m_figures) {
        figure.edit->setText(QString());
        figure.edit->setProperty("fullText", QVariant());
        fit(figure);
    }
    m_binary->setPlainText(QString());
    m_copyText.clear();
    m_note->clear();
    m_note->hide();
    m_copyAll->setEnabled(false);
}

void PrefixPage::showError(qsizetype position, const QString &reason)
{
    const QString message = position > 0 ? tr("At character %1: %2").arg(position).arg(reason) : reason;
    if (m_error->text() == message)
        return;
    m_error->setText(message);
    // Screen readers hear the new message: the label's name and the entry's description change.
    m_error->setAccessibleName(message.isEmpty() ? tr("Error") : message);
    m_entry->setAccessibleDescription(message.isEmpty() ? m_entry->toolTip() : message);
    QAccessibleEvent named(m_error, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent described(m_entry, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void PrefixPage::recompute()
{
    const QString text = m_entry->text();
    if (text.trimmed().isEmpty()) {
        clearFigures();
        showError(0, QString());
        m_note->setText(tr("Type a prefix, for example 192.168.10.0/24 or 2001:db8::/32."));
        m_note->show();
        return;
    }
    // Two lines pasted at once are two prefixes, or one and something else: the entry reads one.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\r\\v\\f\\x{2028}\\x{2029}]"));
    const qsizetype lineBreak = text.indexOf(lineBreaks);
    if (lineBreak >= 0) {
        clearFigures();
        showError(lineBreak + 1,
                  tr("a line break. The entry reads one prefix, on one line: paste one line at a time."));
        return;
    }
    if (text.size() > LongestPrefixText) {
        clearFigures();
        QString reason = tr("the text has %1 characters, more than any prefix (at most %2), so it is not read.")
                             .arg(QLocale().toString(text.size()))
                             .arg(LongestPrefixText);
        if (text.size() >= m_entry->maxLength())
            reason += u' '
                + tr("The entry holds %1 characters at most: the rest of what was pasted was cut off.")
                      .arg(QLocale().toString(m_entry->maxLength()));
        showError(0, reason);
        return;
    }
    const Result<ParsedPrefix> parsed = parsePrefix(coreText(text), PrefixOptions{true, false});
    if (!parsed) {
        clearFigures();
        Error error = parsed.error();
        for (std::string &value : error.values)
            value = echoed(value);
        showError(static_cast<qsizetype>(error.position), errorText(error));
        return;
    }
    showError(0, QString());
    const Prefix given = parsed->prefix;
    const Prefix prefix = networkPrefix(given);

    QStringList notes;
    switch (parsed->source) {
    case LengthSource::Classful:
        notes << tr("No length given: %1 is a class %2 address, so its classful length /%3 is taken.")
                     .arg(qText(toString(given.address())))
                     .arg(QLatin1Char(addressClass(given.address().v4())))
                     .arg(prefix.length());
        break;
    case LengthSource::Netmask:
        notes << tr("Length /%1 from the netmask.").arg(prefix.length());
        break;
    case LengthSource::Wildcard:
        notes << tr("Length /%1 from the wildcard mask.").arg(prefix.length());
        break;
    default:
        break;
    }
    if (given.address() != prefix.address())
        notes << tr("%1 has host bits set: its network is %2.")
                     .arg(qText(toString(given.address())), qText(toString(prefix)));
    m_note->setText(notes.join(u' '));
    m_note->setVisible(!m_note->text().isEmpty());

    arrange(!prefix.address().isV4());
    const PrefixFacts facts = prefixFacts(given, HostRule::Standard, parsed->source);
    for (const FigureRow &row : Figures)
        figure(QString::fromLatin1(row.name))->setText(qText(facts.find(row.key)->text));
    // Up to 128 zones: the first and the last stand for them in the box; its Copy button copies all.
    const Fact *zones = facts.find("reverse_dns");
    ReadOnlyEdit *reverse = figure(QStringLiteral("PrefixReverseEdit"));
    reverse->setProperty("fullText", zones->items.size() > 1 ? qText(zones->text) : QString());
    if (zones->items.size() > 1)
        reverse->setText(tr("%1 ... %2 (%3 zones)")
                             .arg(qText(zones->items.front()), qText(zones->items.back()))
                             .arg(zones->items.size()));
    for (Figure &shown : m_figures)
        fit(shown);
    m_binary->setPlainText(binaryLines(given.address(), prefix));
    m_copyText = qText(factsCopyText(facts));
    m_copyAll->setEnabled(true);
}

QString PrefixPage::figuresText() const
{
    return m_copyText;
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_prefix_page.cpp"
