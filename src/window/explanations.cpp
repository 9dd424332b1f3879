// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "explanations.h"

#include "main_window.h"
#include "notebook.h"
#include "read_only_edit.h"
#include "spin_edit.h"
#include "string_grid.h"

#include "core_edge.h"

#include "address.h"
#include "classful.h"
#include "classless.h"
#include "planning.h"

#include <QChildEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

namespace {

// A tooltip, the same words as the control's What's This help (Shift+F1 on the focused control, or
// the What's This mode), and for screen readers. The tooltip and the What's This text are rich text,
// so that Qt wraps them at a readable width; the description stays plain. A spin edit's entry box
// and arrow buttons show the spin edit's own tooltip (a tooltip event climbs to the parent when the
// child has none), but a screen reader and Shift+F1 ask the part that has the focus, so each part
// carries the description and the What's This text too.
void explain(QWidget *control, const QString &text)
{
    const QString rich = wrappedTip(text);
    control->setToolTip(rich);
    control->setWhatsThis(rich);
    control->setAccessibleDescription(text);
    if (auto *spin = qobject_cast<SpinEdit *>(control)) {
        for (QWidget *part : std::initializer_list<QWidget *>{spin->lineEdit(), spin->upButton(), spin->downButton()}) {
            part->setAccessibleDescription(text);
            part->setWhatsThis(rich);
        }
    }
}

bool isShiftF1(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::ShiftModifier;
}

// A figure as the main page writes it ("2,046"), and an address or prefix in its usual text.
QString countWords(qint64 n)
{
    return qText(veradine::classful::countText(n));
}

template <class Value>
QString textOf(const Value &value)
{
    return qText(veradine::toString(value));
}

// "1st", "2nd", "3rd", "4th", "11th", "21st".
QString ordinal(qint64 n)
{
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    const char *suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
        : last == 1                                       ? "st"
        : last == 2                                       ? "nd"
        : last == 3                                       ? "rd"
                                                          : "th";
    return countWords(n) + QLatin1String(suffix);
}

// What a subnet number means among the usable ones: "the 3rd usable subnet", "the all-zeros
// subnet, reserved".
QString usableWords(qint64 subnet, qint64 total)
{
    if (subnet == 1)
        return TSubnetForm::tr("the all-zeros subnet, reserved");
    if (subnet == total)
        return TSubnetForm::tr("the all-ones subnet, reserved");
    return TSubnetForm::tr("the %1 usable subnet").arg(ordinal(subnet - 1));
}

// "subnet 4 of 32 — the 3rd usable subnet; subnet 1, the all-zeros subnet, is reserved", with
// words of their own for the two reserved subnets. subnet lies in 1 to total.
QString numberingWords(qint64 subnet, qint64 total)
{
    const QString head = TSubnetForm::tr("subnet %1 of %2 — %3")
                             .arg(countWords(subnet), countWords(total), usableWords(subnet, total));
    if (total <= 2)
        return head + TSubnetForm::tr("; with only %1 subnets none is usable").arg(total);
    if (subnet == 1)
        return head + TSubnetForm::tr("; the 1st usable subnet is subnet 2");
    if (subnet == total)
        return head
            + TSubnetForm::tr("; the last usable subnet, the %1, is subnet %2")
                  .arg(ordinal(total - 2), countWords(total - 1));
    return head + TSubnetForm::tr("; subnet 1, the all-zeros subnet, is reserved");
}

// The value of an octet spin edit when its text is a whole number from 0 to 255 written plainly;
// nullopt while the user is typing something else.
std::optional<std::uint8_t> tidyOctet(const SpinEdit *spin)
{
    const int value = spin->value();
    if (value < 0 || value > 255 || spin->text() != QString::number(value))
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

std::optional<veradine::Ipv4Address> tidyAddress(const std::array<SpinEdit *, 4> &octets)
{
    std::uint32_t value = 0;
    for (const SpinEdit *spin : octets) {
        const std::optional<std::uint8_t> octet = tidyOctet(spin);
        if (!octet)
            return std::nullopt;
        value = (value << 8) | *octet;
    }
    return veradine::Ipv4Address{value};
}

const QString NetworkOctetText = QStringLiteral(
    "Network IP in Decimal, octet %1 of 4 (%2). The first octet alone decides the class: 1-127 A, "
    "128-191 B, 192-223 C, 224-239 D, 240-255 E. Changing octets 1 to 3 also brings the host address "
    "into this network; octet 4 leaves the host address alone. Alt+N jumps to octet 1.");

const QString HostOctetText = QStringLiteral(
    "Host IP Address to process, octet %1 of 4 (%2). It follows the network: the octets the class "
    "fixes are copied from the network address, then, left to right, an octet not greater than the "
    "network's octet is raised to it, until one is greater. Change a host octet to split the address "
    "under the current mask again. Alt+H jumps to octet 1.");

const QString StaleHostText = QStringLiteral(
    " A change of the subnet bits alone, or of the fourth network octet, leaves it as it was: change a "
    "host octet to recompute.");

const QString MaskEditText = QStringLiteral(
    "Subnet Mask in dotted decimal, each octet padded to three digits: 255 for every octet the class "
    "gives the network, then the borrowed subnet bits as ones.");

const QString MaskBinaryText = QStringLiteral(
    "Subnet Mask in Binary: ones for the network part of the class (8 bits for A, 16 for B, 24 for C, "
    "D and E) and for the borrowed subnet bits, zeros for the host bits.");

const QString RowLimitNoteText = QStringLiteral(
    "A subnet of more than 256 addresses is listed to its 256th address only, so its broadcast "
    "address is not in the grid: it is the first listed address plus Hosts per Subnet + 1.");

const QString GridText = QStringLiteral(
    "Subnet details: the addresses of the selected subnet, at most 256 rows, each in dotted decimal "
    "and in binary with its role: Subnet Address, Host, Broadcast Address, or Reserved Subnet for "
    "subnet 1 (all zeros) and the last (all ones). Select cells and press Ctrl+C, or right-click, "
    "to copy them.");

const QString SelectText = QStringLiteral(
    "Select subnet: the subnet to list, from 1 to Total Subnets. Subnet 1 is the all-zeros subnet, starting at the "
    "network address; subnet n starts (n - 1) x (Hosts per Subnet + 2) addresses later. Subnet 1 and the last are "
    "reserved, so the k-th usable subnet is subnet k + 1. Alt+S jumps here from either page.");

const QString HostBinaryText = QStringLiteral("The host address in binary, eight digits per octet.");
const QString NetworkPortionBinaryText = QStringLiteral(
    "Network Portion in Binary: the host address's bits under the ones of the mask (the class's network "
    "bits and the subnet bits); - marks the host bits.");
const QString HostPortionBinaryText = QStringLiteral("Host Portion in Binary: the host address's bits under the zeros "
                                                     "of the mask; - marks the network and subnet bits.");
const QString NetworkPortionDecimalText = QStringLiteral(
    "Network Portion: the host address with its host bits cleared, the address of the subnet the host is in.");
const QString HostPortionDecimalText = QStringLiteral(
    "Host Portion: the host address with its network and subnet bits cleared, the host's number within its subnet.");

// Refreshes the computed texts just before they are read: when a tooltip or What's This help is
// about to show, when Shift+F1 asks for it, and when a control with a computed text (or the grid,
// beside the note) gets the focus. Of the controls on the typing path only the subnet choice
// carries this filter, and it does nothing for the keys typed there.
class LiveExplanations : public QObject
{
public:
    LiveExplanations(QWidget &window, const ExplainedControls &controls)
        : QObject(&window)
        , m_controls(controls)
    {
        SpinEdit *select = controls.subnetChoice;
        for (QObject *watched : std::initializer_list<QObject *>{
                 controls.mask, controls.maskInBinary, controls.rowLimitNote, controls.grid, controls.grid->viewport(),
                 select, select->lineEdit(), select->upButton(), select->downButton(), controls.hostInBinary,
                 controls.networkPortionInBinary, controls.hostPortionInBinary, controls.networkPortion,
                 controls.hostPortion})
            watched->installEventFilter(this);
        refresh();
    }

    void refresh()
    {
        const QString prefix = QLatin1Char(' ') + maskPrefixSentence(m_controls);
        explain(m_controls.mask, MaskEditText + prefix);
        explain(m_controls.maskInBinary, MaskBinaryText + prefix);
        QString broadcast = listingBroadcastSentence(m_controls);
        if (!broadcast.isEmpty())
            broadcast.prepend(QLatin1Char(' '));
        explain(m_controls.rowLimitNote, RowLimitNoteText + broadcast);
        explain(m_controls.grid, GridText + QLatin1Char(' ') + listedSubnetSentence(m_controls) + broadcast);
        explain(m_controls.subnetChoice, SelectText + QLatin1Char(' ') + chosenSubnetSentence(m_controls));

        const QString host = StaleHostText + QLatin1Char(' ') + hostSubnetSentence(m_controls);
        explain(m_controls.hostInBinary, HostBinaryText + host);
        explain(m_controls.networkPortionInBinary, NetworkPortionBinaryText + host);
        explain(m_controls.hostPortionInBinary, HostPortionBinaryText + host);
        explain(m_controls.networkPortion, NetworkPortionDecimalText + host);
        explain(m_controls.hostPortion, HostPortionDecimalText + host);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::WhatsThis:
        case QEvent::QueryWhatsThis:
            refresh();
            break;
        case QEvent::KeyPress:
            if (isShiftF1(event))
                refresh();
            break;
        case QEvent::ToolTip:
            refresh();
            // The grid's cells carry no tooltips of their own; over them the grid's tooltip shows.
            if (watched == m_controls.grid->viewport()) {
                const auto *help = static_cast<QHelpEvent *>(event);
                QToolTip::showText(help->globalPos(), m_controls.grid->toolTip(), m_controls.grid->viewport());
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    const ExplainedControls m_controls;
};

// Keeps the What's This texts of a later page's widgets equal to their tooltips (see
// explainLaterPage). It watches every widget on the page for a new tooltip and for children added.
class ToolTipsAsWhatsThis : public QObject
{
public:
    explicit ToolTipsAsWhatsThis(QWidget *page)
        : QObject(page)
        , m_page(page)
    {
        watch(page);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange) {
            auto *widget = static_cast<QWidget *>(watched);
            update(widget);
            for (QWidget *inside : widget->findChildren<QWidget *>())
                update(inside);
        } else if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                watch(static_cast<QWidget *>(child));
        }
        return false;
    }

private:
    void watch(QWidget *widget)
    {
        widget->installEventFilter(this); // once: installing again only moves it to the front
        update(widget);
        for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            watch(child);
    }

    void update(QWidget *widget) const
    {
        static const char *const Given = "whatsThisFromToolTip";
        const QString current = widget->whatsThis();
        if (!current.isEmpty() && current != widget->property(Given).toString())
            return; // set by the page itself
        QString tip;
        for (const QWidget *around = widget; around && tip.isEmpty(); around = around->parentWidget()) {
            tip = around->toolTip();
            if (around == m_page)
                break;
        }
        const QString text = tip.isEmpty() || Qt::mightBeRichText(tip) ? tip : wrappedTip(tip);
        widget->setProperty(Given, text);
        widget->setWhatsThis(text);
    }

    QWidget *m_page;
};

} // namespace

void explainLaterPage(QWidget *page)
{
    new ToolTipsAsWhatsThis(page);
}

QString wrappedTip(const QString &text)
{
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString chosenSubnetSentence(const ExplainedControls &controls)
{
    const SpinEdit *select = controls.subnetChoice;
    const int total = select->maxValue();
    const int subnet = select->value();
    if (total < 1)
        return TSubnetForm::tr("No subnet to choose: with 0 subnet bits the network is not subnetted.");
    if (subnet < 1 || subnet > total)
        return TSubnetForm::tr("%1 is out of range: choose a subnet from 1 to %2.")
            .arg(QString::number(subnet), QString::number(total));
    return TSubnetForm::tr("Chosen: %1.").arg(numberingWords(subnet, total));
}

QString listedSubnetSentence(const ExplainedControls &controls)
{
    // Which subnet the rows belong to follows from the first listed address, the network address as
    // entered and the block size, the numbers the listing was made from.
    const StringGrid *grid = controls.grid;
    const qint64 total = controls.subnetChoice->maxValue();
    const qint64 block = veradine::classful::blockSize(coreText(controls.hostsPerSubnet->text()));
    const veradine::Result<veradine::Ipv4Address> first = veradine::parseIpv4(coreText(grid->cell(1, 1)));
    std::uint32_t network = 0;
    for (const SpinEdit *spin : controls.networkOctets)
        network = (network << 8) | (static_cast<std::uint32_t>(spin->value()) & 0xFFu);
    if (grid->rowCount() < 2 || !first || total < 1 || block <= 0)
        return TSubnetForm::tr("No subnet is listed.");
    const std::uint32_t offset = first->value - network;
    if (offset % static_cast<std::uint64_t>(block) != 0
        || offset / static_cast<std::uint64_t>(block) >= static_cast<std::uint64_t>(total))
        return TSubnetForm::tr("No subnet is listed.");
    return TSubnetForm::tr("Listed: %1.").arg(numberingWords(offset / block + 1, total));
}

QString hostSubnetSentence(const ExplainedControls &controls)
{
    using namespace veradine;
    const std::optional<Ipv4Address> network = tidyAddress(controls.networkOctets);
    const std::optional<Ipv4Address> host = tidyAddress(controls.hostOctets);
    if (!network || !host)
        return TSubnetForm::tr("The subnet that holds the host address is named here once every octet of the "
                               "network and host addresses is a whole number from 0 to 255.");
    // The network of the class, cut at the mask shown.
    const int classBits = classful::networkBits(classful::networkClass(network->octet(0)));
    const auto maskLength = static_cast<int>(controls.maskInBinary->text().count(u'1'));
    const Prefix parent = networkPrefix(Prefix{Address(*network), classBits});
    const Result<Split> split = Split::make(parent, qMax(maskLength, classBits));
    const std::optional<Uint128> index = split ? split->indexOf(Address(*host)) : std::nullopt;
    if (!index)
        return TSubnetForm::tr("The host address %1 lies outside the network %2.")
            .arg(textOf(Address(*host)), textOf(parent));
    const Prefix subnet = split->at(*index);
    if (split->exponent() == 0)
        return TSubnetForm::tr("With 0 subnet bits the network is not subnetted: the host address %1 lies in %2, "
                               "broadcast %3.")
            .arg(textOf(Address(*host)), textOf(subnet), textOf(lastAddress(subnet)));
    const auto number = static_cast<qint64>(*index) + 1;
    const qint64 total = qint64{1} << split->exponent();
    return TSubnetForm::tr("The host address %1 is in subnet %2 of %3: %4, broadcast %5 (%6; Subnet Details lists "
                           "it as subnet %2).")
        .arg(textOf(Address(*host)), countWords(number), countWords(total), textOf(subnet), textOf(lastAddress(subnet)),
             usableWords(number, total));
}

QString maskPrefixSentence(const ExplainedControls &controls)
{
    const qsizetype ones = controls.maskInBinary->text().count(u'1');
    return QStringLiteral("Prefix length /%1 (%1 one bits).").arg(ones);
}

QString listingBroadcastSentence(const ExplainedControls &controls)
{
    const StringGrid *grid = controls.grid;
    if (grid->rowCount() != veradine::classful::MaxListedAddresses + 1)
        return {};
    const veradine::Result<veradine::Ipv4Address> first = veradine::parseIpv4(coreText(grid->cell(1, 1)));
    const qint64 block = veradine::classful::blockSize(coreText(controls.hostsPerSubnet->text()));
    if (!first || block <= veradine::classful::MaxListedAddresses)
        return {};
    // The last address of the block wraps past 255.255.255.255 as the listing does.
    const veradine::Ipv4Address last{first->value + static_cast<std::uint32_t>(block - 1)};
    return QStringLiteral("This subnet spans %1 addresses (Hosts per Subnet + 2) from %2, so its last address, "
                          "its broadcast address, is %3.")
        .arg(countWords(block), grid->cell(1, 1), qText(veradine::paddedText(last)));
}

void explainControls(QWidget &window, const ExplainedControls &controls)
{
    for (std::size_t i = 0; i < controls.networkOctets.size(); ++i) {
        const QString range = i == 0 ? QStringLiteral("1-255") : QStringLiteral("0-255");
        explain(controls.networkOctets[i], NetworkOctetText.arg(i + 1).arg(range));
        explain(controls.hostOctets[i], HostOctetText.arg(i + 1).arg(range));
    }

    explain(controls.networkClass,
            QStringLiteral("Network Class, from the first network octet alone: A for 1-127, B for 128-191, C for "
                           "192-223, D for 224-239, E for 240-255. Class A keeps one octet for the network, B two, "
                           "C, D and E three."));
    explain(controls.networkInBinary,
            QStringLiteral("The network address in binary, eight digits per octet, most significant bit first."));
    explain(controls.bitsAvailable,
            QStringLiteral("Bits available for the subnet mask: the host bits of the class less 2, so that every "
                           "subnet keeps at least 2 host bits: 22 for class A, 14 for B, 6 for C, D and E. It is the "
                           "most that Use this many bits takes."));
    explain(controls.subnetBits,
            QStringLiteral("Use this many bits: how many host bits to borrow for subnets, from 0 to the bits "
                           "available. n bits make 2^n subnets; 0 means the network is not subnetted. Alt+B jumps "
                           "here."));
    explain(controls.totalSubnets,
            QStringLiteral("Total Subnets: 2^(subnet bits), every subnet counted, subnet 1 (all zeros) and the last "
                           "(all ones) included. 0 when no bits are borrowed."));
    explain(controls.hostsPerSubnet,
            QStringLiteral("Hosts per Subnet: the usable host addresses of one subnet, already without its subnet "
                           "address and its broadcast address: 2^(host bits) - 2, where the host bits are the bits "
                           "available + 2 - the subnet bits. One subnet spans Hosts per Subnet + 2 addresses."));
    explain(controls.usableSubnets,
            QStringLiteral("Can't use first and last: Useable Subnets is Total Subnets - 2, leaving out subnet 1 "
                           "(all zeros) and the last subnet (all ones)."));
    explain(controls.usableHosts,
            QStringLiteral("Useable Hosts: the host addresses of all usable subnets together, Useable Subnets x "
                           "Hosts per Subnet. With 0 subnet bits it counts every address of the network, "
                           "2^(bits available + 2): 256 for class C."));
    explain(controls.exit, QStringLiteral("Ends Veradine. Ctrl+Q does the same from either page."));
    explain(controls.about, QStringLiteral("Version and maker of Veradine. F1 opens the user guide."));
    const QString pages = QStringLiteral(" Ctrl+PageUp and Ctrl+PageDown change the page; F1 opens the user guide.");
    controls.pages->setTabToolTip(0,
                                  QStringLiteral("The network, its subnet figures and mask, and a host "
                                                 "address split under the mask.")
                                      + pages);
    controls.pages->setTabToolTip(1, QStringLiteral("The addresses of one subnet.") + pages);
    controls.pages->setTabToolTip(2, TSubnetForm::tr("Any IPv4 or IPv6 prefix and all its figures (Alt+A).") + pages);
    controls.pages->setTabToolTip(3,
                                  TSubnetForm::tr("Cut a network into subnets: of one length, N equal ones, or "
                                                  "sized for host counts (Alt+P).")
                                      + pages);
    controls.pages->setTabToolTip(
        4,
        TSubnetForm::tr("Practise: problems with your answers checked, the working shown, and a code a class can "
                        "share (Alt+R).")
            + pages);

    new LiveExplanations(window, controls);
}
