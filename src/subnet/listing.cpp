// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The page "Subnet Details": the addresses of one subnet, at most 256 of them.

#include "main_window.h"

#include "address_text.h"
#include "classful.h"
#include "core_edge.h"

#include <array>
#include <cstdint>

namespace {

using namespace veradine;

constexpr std::array<int, 4> ColumnWidths = {40, 110, 260, 200};
const QString NoSubnetsMessage = QStringLiteral("No subnets to display or subnet choice set at 0.");

quint8 lowOctet(int value)
{
    return static_cast<quint8>(static_cast<std::uint32_t>(value) & 0xFFu);
}

// text := the row number in decimal, its digits written straight into the text.
void makeRowNumberString(int row, QString &text)
{
    std::array<char16_t, 10> digits{};
    std::size_t count = 0;
    auto rest = static_cast<std::uint32_t>(row);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + rest % 10u);
        rest /= 10u;
    } while (rest != 0);
    if (text.size() != static_cast<qsizetype>(count) || !text.isDetached())
        text = QString(static_cast<qsizetype>(count), Qt::Uninitialized);
    for (QChar &ch : text)
        ch = digits[--count];
}

// The text of a row's role, converted once: a listing writes one per row.
const QString &roleCellText(classful::Role role)
{
    static const std::array<QString, 5> texts = {
        qText(classful::roleText(classful::Role::SubnetAddress)), qText(classful::roleText(classful::Role::Host)),
        qText(classful::roleText(classful::Role::Broadcast)), qText(classful::roleText(classful::Role::Reserved)),
        qText(classful::roleText(classful::Role::None))};
    return texts[static_cast<std::size_t>(role)];
}

} // namespace

void IncrementIPAddress(quint8 &Octet1, quint8 &Octet2, quint8 &Octet3, quint8 &Octet4)
{
    if (Octet4 < 255) {
        ++Octet4;
        return;
    }
    Octet4 = 0;
    if (Octet3 < 255) {
        ++Octet3;
        return;
    }
    Octet3 = 0;
    if (Octet2 < 255) {
        ++Octet2;
        return;
    }
    Octet2 = 0;
    Octet1 = static_cast<quint8>(Octet1 + 1);
}

void TSubnetForm::ClearSubnetStringGrid()
{
    StringGrid *grid = SubnetStringGrid;
    const StringGrid::Batch batch(*grid); // the cells written here are announced once, at the end
    grid->setColCount(4);
    const std::array<QString, 4> headers = {QStringLiteral("Host"), QStringLiteral("IP Address"),
                                            QStringLiteral("Binary Address"), QStringLiteral("Details")};
    for (int col = 0; col < 4; ++col) {
        grid->setCell(col, 0, headers[static_cast<std::size_t>(col)]);
        grid->setColWidth(col, ColumnWidths[static_cast<std::size_t>(col)]);
    }
    for (int col = 0; col < grid->colCount(); ++col) {
        for (int row = 1; row < grid->rowCount(); ++row)
            grid->setCell(col, row, QString());
    }
}

void TSubnetForm::ShowSubnetDetails()
{
    SubnetDetailsTopLabel->setText(DetailsHeading);
    // The grid announces the clearing and the rows written below once, when the listing is done.
    const StringGrid::Batch batch(*SubnetStringGrid);
    ClearSubnetStringGrid();

    // The block size comes from the hosts-per-subnet figure as shown; the listing starts at the
    // entered network address (host bits as entered) advanced to the selected subnet.
    const std::uint32_t network = (std::uint32_t{lowOctet(IPSpinEdit1->value())} << 24)
        | (std::uint32_t{lowOctet(IPSpinEdit2->value())} << 16) | (std::uint32_t{lowOctet(IPSpinEdit3->value())} << 8)
        | lowOctet(IPSpinEdit4->value());
    const classful::Listing listing = classful::listing(
        network, SelectASubnetSpinEdit->value(), SelectASubnetSpinEdit->maxValue(),
        classful::blockSize(coreText(NumberOfHostsPerSubnetEdit->text())));
    SubnetStringGrid->setRowCount(listing.rows + 1);

    quint8 octet1 = static_cast<quint8>(listing.first >> 24), octet2 = static_cast<quint8>(listing.first >> 16),
           octet3 = static_cast<quint8>(listing.first >> 8), octet4 = static_cast<quint8>(listing.first);
    QString number;
    QString dotted;
    QString binary;
    for (int row = 1; row <= listing.rows; ++row) {
        makeRowNumberString(row, number);
        SubnetStringGrid->setCell(0, row, number);
        MakeIPAddressStrings(octet1, octet2, octet3, octet4, dotted, binary);
        SubnetStringGrid->setCell(1, row, dotted);
        SubnetStringGrid->setCell(2, row, binary);
        SubnetStringGrid->setCell(3, row, roleCellText(listing.role(row)));
        IncrementIPAddress(octet1, octet2, octet3, octet4);
    }
    // A new listing opens at its subnet address, under the header row, wherever the last one was
    // scrolled to.
    SubnetStringGrid->scrollToTop();
}

void TSubnetForm::SelectASubnetSpinEditChange(QObject *)
{
    CheckIPSpinEditValue(SelectASubnetSpinEdit);
    const int selected = SelectASubnetSpinEdit->value();
    if (selected > 0 && selected <= SelectASubnetSpinEdit->maxValue())
        ShowSubnetDetails();
    else
        SubnetDetailsTopLabel->setText(NoSubnetsMessage);
}

void TSubnetForm::TabbedNotebook1Change(QObject *Sender, int, bool &)
{
    // Only opening "Subnet Details" from "Main" builds the listing; going back builds nothing.
    if (TabbedNotebook1->pageIndex() == 0) {
        ClearSubnetStringGrid();
        SelectASubnetSpinEditChange(Sender);
    }
}
