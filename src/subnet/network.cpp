// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The network side of the page "Main": class, bits available, subnet figures and mask.

#include "main_window.h"

#include "address_text.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int ClassABits = 22;
constexpr int ClassBBits = 14;
constexpr int ClassCBits = 6;

// The figures are exact 64-bit integers. A power of two with a negative exponent is 0. A figure
// that does not fit 64 bits (only while the user types a subnet-bits value far outside its bounds)
// is empty and shown as "overflow" until the value is corrected.
using Figure = std::optional<qint64>;

Figure power2(qint64 exponent)
{
    if (exponent < 0)
        return 0;
    if (exponent > 62)
        return std::nullopt;
    return qint64{1} << exponent;
}

Figure minus(Figure a, qint64 b)
{
    qint64 result = 0;
    if (!a || qSubOverflow(*a, b, &result))
        return std::nullopt;
    return result;
}

Figure times(Figure a, Figure b)
{
    qint64 result = 0;
    if (!a || !b || qMulOverflow(*a, *b, &result))
        return std::nullopt;
    return result;
}

QString countText(Figure figure)
{
    if (!figure)
        return QStringLiteral("overflow");
    QString text = QString::number(*figure);
    TGeneralSubroutines::AddCommasToNumberString(text);
    return text;
}

} // namespace

QChar TSubnetForm::DetermineNetworkClass(const SpinEdit *Spin) const
{
    const int value = Spin->value();
    if (value >= 0 && value <= 127)
        return u'A';
    if (value >= 128 && value <= 191)
        return u'B';
    if (value >= 192 && value <= 223)
        return u'C';
    if (value >= 224 && value <= 239)
        return u'D';
    return u'E';
}

void TSubnetForm::CheckIPSpinEditValue(SpinEdit *Spin)
{
    if (Spin->text().isEmpty())
        Spin->setValue(0);
    if (Spin->value() > Spin->maxValue())
        Spin->setValue(Spin->maxValue());
}

void TSubnetForm::ProcessNetworkIPChange()
{
    const QChar networkClass = DetermineNetworkClass(IPSpinEdit1);
    NetworkClassEdit->setText(QString(networkClass));
    const int bitsAvailable = networkClass == u'A' ? ClassABits : networkClass == u'B' ? ClassBBits : ClassCBits;
    SubnetBitsSpinEdit->setMaxValue(bitsAvailable);
    SubnetBitsAvailableEdit->setText(QString::number(bitsAvailable));
    if (SubnetBitsSpinEdit->value() > bitsAvailable)
        SubnetBitsSpinEdit->setValue(bitsAvailable);
    ShowIPInBinary(IPSpinEdit1->value(), IPSpinEdit2->value(), IPSpinEdit3->value(), IPSpinEdit4->value(),
                   NetworkIPInBinaryEdit);
}

void TSubnetForm::SubnetBitsSpinEditChange(QObject *)
{
    const qint64 bound = SubnetBitsSpinEdit->maxValue();
    const qint64 bits = SubnetBitsSpinEdit->value();

    Figure totalSubnets = 0, hostsPerSubnet = 0, useableSubnets = 0, useableHosts = 0;
    if (bits != 0) {
        totalSubnets = power2(bits);
        hostsPerSubnet = minus(power2(bound + 2 - bits), 2);
        useableSubnets = minus(totalSubnets, 2);
        useableHosts = times(useableSubnets, hostsPerSubnet);
    } else {
        useableHosts = power2(bound + 2);
    }

    NumberOfSubnetsEdit->setText(countText(totalSubnets));
    SelectASubnetSpinEdit->setMaxValue(static_cast<int>(
        qMin<qint64>(totalSubnets.value_or(std::numeric_limits<int>::max()), std::numeric_limits<int>::max())));
    NumberOfHostsPerSubnetEdit->setText(countText(hostsPerSubnet));
    UseableSubnetsEdit->setText(countText(useableSubnets));
    UseableHostsEdit->setText(countText(useableHosts));
    DetermineSubnetMaskInBinary();
    ConvertBinaryIPToDecimalAndDisplay(SubnetMaskInBinaryEdit, SubnetMaskEdit);
}

void TSubnetForm::DetermineSubnetMaskInBinary()
{
    const QChar networkClass = DetermineNetworkClass(IPSpinEdit1);
    // Built from the right: positions 1 and 2 are always clear, then positions 3 to M + 2 hold
    // the v subnet bits at their top, then the class's blocks of ones. The characters are
    // gathered right to left and turned round once at the end.
    const qint64 bound = SubnetBitsSpinEdit->maxValue();
    const qint64 bits = SubnetBitsSpinEdit->value();
    QString mask;
    mask.reserve(35);
    mask += QStringLiteral("00");
    for (qint64 position = 3; position <= bound + 2; ++position) {
        if (position % 8 == 1)
            mask += u' ';
        mask += position < bound + 3 - bits ? u'0' : u'1';
    }
    const qsizetype blocks = networkClass == u'A' ? 1 : networkClass == u'B' ? 2 : 3;
    for (qsizetype block = 0; block < blocks; ++block)
        mask += QStringLiteral(" 11111111");
    std::reverse(mask.begin(), mask.end());
    SubnetMaskInBinaryEdit->setText(mask);
}

void TSubnetForm::IPSpinEdit1Change(QObject *Sender)
{
    CheckIPSpinEditValue(IPSpinEdit1);
    ProcessNetworkIPChange();
    SubnetBitsSpinEditChange(Sender);
    MakeHostIPCorrespondToNetworkIP();
}

void TSubnetForm::IPSpinEdit2Change(QObject *Sender)
{
    CheckIPSpinEditValue(IPSpinEdit2);
    ProcessNetworkIPChange();
    SubnetBitsSpinEditChange(Sender);
    MakeHostIPCorrespondToNetworkIP();
}

void TSubnetForm::IPSpinEdit3Change(QObject *Sender)
{
    CheckIPSpinEditValue(IPSpinEdit3);
    ProcessNetworkIPChange();
    SubnetBitsSpinEditChange(Sender);
    MakeHostIPCorrespondToNetworkIP();
}

void TSubnetForm::IPSpinEdit4Change(QObject *Sender)
{
    CheckIPSpinEditValue(IPSpinEdit4);
    ProcessNetworkIPChange();
    SubnetBitsSpinEditChange(Sender);
    // The fourth octet leaves the host address alone.
}
