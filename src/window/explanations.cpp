// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "explanations.h"

#include "main_window.h"

#include "address.h"
#include "classful.h"

#include <QEvent>
#include <QHelpEvent>
#include <QTabBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// A tooltip and the same words for screen readers. A spin edit's entry box and arrow buttons show
// the spin edit's own tooltip (a tooltip event climbs to the parent when the child has none), but a
// screen reader asks the part that has the focus, so each part carries the description too.
void explain(QWidget *control, const QString &text)
{
    control->setToolTip(text);
    control->setAccessibleDescription(text);
    if (auto *spin = qobject_cast<SpinEdit *>(control)) {
        spin->setAccessibleDescription(text);
        spin->upButton()->setAccessibleDescription(text);
        spin->downButton()->setAccessibleDescription(text);
    }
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

const QString NoteText = QStringLiteral(
    "A subnet of more than 256 addresses is listed to its 256th address only, so its broadcast "
    "address is not in the grid: it is the first listed address plus Hosts per Subnet + 1.");

const QString GridText = QStringLiteral(
    "Subnet details: the addresses of the selected subnet, at most 256 rows, each in dotted decimal "
    "and in binary with its role: Subnet Address, Host, Broadcast Address, or Reserved Subnet for "
    "subnet 1 (all zeros) and the last (all ones). Select cells and press Ctrl+C, or right-click, "
    "to copy them.");

// Refreshes the computed tooltips and descriptions just before they are read: when a tooltip is
// about to show, and when a control with a computed text (or the grid, beside the note) gets the
// focus. No control on the typing path carries this filter.
class LiveExplanations : public QObject
{
public:
    explicit LiveExplanations(TSubnetForm &form)
        : QObject(&form)
        , m_form(form)
    {
        for (QObject *watched :
             std::initializer_list<QObject *>{form.SubnetMaskEdit, form.SubnetMaskInBinaryEdit, form.Label26,
                                              form.SubnetStringGrid, form.SubnetStringGrid->viewport()})
            watched->installEventFilter(this);
        refresh();
    }

    void refresh()
    {
        const QString prefix = QLatin1Char(' ') + maskPrefixSentence(m_form);
        explain(m_form.SubnetMaskEdit, MaskEditText + prefix);
        explain(m_form.SubnetMaskInBinaryEdit, MaskBinaryText + prefix);
        QString broadcast = listingBroadcastSentence(m_form);
        if (!broadcast.isEmpty())
            broadcast.prepend(QLatin1Char(' '));
        explain(m_form.Label26, NoteText + broadcast);
        explain(m_form.SubnetStringGrid, GridText + broadcast);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            refresh();
        } else if (event->type() == QEvent::ToolTip) {
            refresh();
            // The grid's cells carry no tooltips of their own; over them the grid's tooltip shows.
            if (watched == m_form.SubnetStringGrid->viewport()) {
                const auto *help = static_cast<QHelpEvent *>(event);
                QToolTip::showText(help->globalPos(), m_form.SubnetStringGrid->toolTip(),
                                   m_form.SubnetStringGrid->viewport());
                return true;
            }
        }
        return false;
    }

private:
    TSubnetForm &m_form;
};

} // namespace

QString maskPrefixSentence(const TSubnetForm &form)
{
    const qsizetype ones = form.SubnetMaskInBinaryEdit->text().count(u'1');
    return QStringLiteral("Prefix length /%1 (%1 one bits).").arg(ones);
}

QString listingBroadcastSentence(const TSubnetForm &form)
{
    const StringGrid *grid = form.SubnetStringGrid;
    if (grid->rowCount() != veradine::classful::MaxListedAddresses + 1)
        return {};
    const veradine::Result<veradine::Ipv4Address> first = veradine::parseIpv4(grid->cell(1, 1));
    const qint64 block = veradine::classful::blockSize(form.NumberOfHostsPerSubnetEdit->text());
    if (!first || block <= veradine::classful::MaxListedAddresses)
        return {};
    // The last address of the block wraps past 255.255.255.255 as the listing does.
    const veradine::Ipv4Address last{first->value + static_cast<std::uint32_t>(block - 1)};
    return QStringLiteral("This subnet spans %1 addresses (Hosts per Subnet + 2) from %2, so its last address, "
                          "its broadcast address, is %3.")
        .arg(veradine::classful::countText(block), grid->cell(1, 1), veradine::paddedText(last));
}

void explainControls(TSubnetForm &form)
{
    const QList<SpinEdit *> network = {form.IPSpinEdit1, form.IPSpinEdit2, form.IPSpinEdit3, form.IPSpinEdit4};
    const QList<SpinEdit *> host = {form.HostSpinEdit1, form.HostSpinEdit2, form.HostSpinEdit3, form.HostSpinEdit4};
    for (qsizetype i = 0; i < network.size(); ++i) {
        const QString range = i == 0 ? QStringLiteral("1-255") : QStringLiteral("0-255");
        explain(network[i], NetworkOctetText.arg(i + 1).arg(range));
        explain(host[i], HostOctetText.arg(i + 1).arg(range));
    }

    explain(form.NetworkClassEdit,
            QStringLiteral("Network Class, from the first network octet alone: A for 1-127, B for 128-191, C for "
                           "192-223, D for 224-239, E for 240-255. Class A keeps one octet for the network, B two, "
                           "C, D and E three."));
    explain(form.NetworkIPInBinaryEdit,
            QStringLiteral("The network address in binary, eight digits per octet, most significant bit first."));
    explain(form.SubnetBitsAvailableEdit,
            QStringLiteral("Bits available for the subnet mask: the host bits of the class less 2, so that every "
                           "subnet keeps at least 2 host bits: 22 for class A, 14 for B, 6 for C, D and E. It is the "
                           "most that Use this many bits takes."));
    explain(form.SubnetBitsSpinEdit,
            QStringLiteral("Use this many bits: how many host bits to borrow for subnets, from 0 to the bits "
                           "available. n bits make 2^n subnets; 0 means the network is not subnetted. Alt+B jumps "
                           "here."));
    explain(form.NumberOfSubnetsEdit,
            QStringLiteral("Total Subnets: 2^(subnet bits), every subnet counted, subnet 1 (all zeros) and the last "
                           "(all ones) included. 0 when no bits are borrowed."));
    explain(form.NumberOfHostsPerSubnetEdit,
            QStringLiteral("Hosts per Subnet: the usable host addresses of one subnet, already without its subnet "
                           "address and its broadcast address: 2^(host bits) - 2, where the host bits are the bits "
                           "available + 2 - the subnet bits. One subnet spans Hosts per Subnet + 2 addresses."));
    explain(form.UseableSubnetsEdit,
            QStringLiteral("Can't use first and last: Useable Subnets is Total Subnets - 2, leaving out subnet 1 "
                           "(all zeros) and the last subnet (all ones)."));
    explain(form.UseableHostsEdit,
            QStringLiteral("Useable Hosts: the host addresses of all usable subnets together, Useable Subnets x "
                           "Hosts per Subnet. With 0 subnet bits it counts every address of the network, "
                           "2^(bits available + 2): 256 for class C."));
    explain(form.HostIPinBinaryEdit,
            QStringLiteral("The host address in binary, eight digits per octet.") + StaleHostText);
    explain(form.HostNetworkPortionInBinaryEdit,
            QStringLiteral("Network Portion in Binary: the host address's bits under the ones of the mask (the "
                           "class's network bits and the subnet bits); - marks the host bits.")
                + StaleHostText);
    explain(form.HostHostPortionInBinaryEdit,
            QStringLiteral("Host Portion in Binary: the host address's bits under the zeros of the mask; - marks "
                           "the network and subnet bits.")
                + StaleHostText);
    explain(form.HostNetworkPortionInDecimalEdit,
            QStringLiteral("Network Portion: the host address with its host bits cleared, the address of the "
                           "subnet the host is in.")
                + StaleHostText);
    explain(form.HostHostPortionInDecimalEdit,
            QStringLiteral("Host Portion: the host address with its network and subnet bits cleared, the host's "
                           "number within its subnet.")
                + StaleHostText);
    explain(form.SelectASubnetSpinEdit,
            QStringLiteral("Select subnet: the subnet to list, from 1 to Total Subnets. Subnet 1 is the all-zeros "
                           "subnet, starting at the network address; subnet n starts (n - 1) x (Hosts per Subnet + 2) "
                           "addresses later. Subnet 1 and the last are reserved. Alt+S jumps here from either "
                           "page."));
    explain(form.ExitButton, QStringLiteral("Ends Veradine. Ctrl+Q does the same from either page."));
    explain(form.AboutButton, QStringLiteral("Version and maker of Veradine. F1 opens the user guide."));
    const QString pages = QStringLiteral(" Ctrl+PageUp and Ctrl+PageDown change the page; F1 opens the user guide.");
    form.TabbedNotebook1->setTabToolTip(0,
                                        QStringLiteral("The network, its subnet figures and mask, and a host "
                                                       "address split under the mask.")
                                            + pages);
    form.TabbedNotebook1->setTabToolTip(1, QStringLiteral("The addresses of one subnet.") + pages);
    form.TabbedNotebook1->setTabToolTip(
        2, TSubnetForm::tr("Any IPv4 or IPv6 prefix and all its figures (Alt+A).") + pages);
    form.TabbedNotebook1->setTabToolTip(3,
                                        TSubnetForm::tr("Cut a network into subnets: of one length, N equal ones, or "
                                                        "sized for host counts (Alt+P).")
                                            + pages);
    form.TabbedNotebook1->setTabToolTip(
        4,
        TSubnetForm::tr("Practise: problems with your answers checked, the working shown, and a code a class can "
                        "share (Alt+R).")
            + pages);

    new LiveExplanations(form);
}
