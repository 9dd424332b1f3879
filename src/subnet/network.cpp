// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The network side of the page "Main": class, bits available, subnet figures and mask.

#include "main_window.h"

#include "classful.h"
#include "core_edge.h"

using namespace veradine;

QChar TSubnetForm::DetermineNetworkClass(const SpinEdit *Spin) const
{
    return QLatin1Char(classful::networkClass(Spin->value()));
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
    const int bitsAvailable = classful::bitsAvailable(networkClass.toLatin1());
    SubnetBitsSpinEdit->setMaxValue(bitsAvailable);
    SubnetBitsAvailableEdit->setText(QString::number(bitsAvailable));
    if (SubnetBitsSpinEdit->value() > bitsAvailable)
        SubnetBitsSpinEdit->setValue(bitsAvailable);
    ShowIPInBinary(IPSpinEdit1->value(), IPSpinEdit2->value(), IPSpinEdit3->value(), IPSpinEdit4->value(),
                   NetworkIPInBinaryEdit);
}

void TSubnetForm::SubnetBitsSpinEditChange(QObject *)
{
    const classful::Figures figures = classful::figures(SubnetBitsSpinEdit->maxValue(), SubnetBitsSpinEdit->value());
    NumberOfSubnetsEdit->setText(qText(classful::countText(figures.totalSubnets)));
    SelectASubnetSpinEdit->setMaxValue(classful::subnetChoiceBound(figures.totalSubnets));
    NumberOfHostsPerSubnetEdit->setText(qText(classful::countText(figures.hostsPerSubnet)));
    UseableSubnetsEdit->setText(qText(classful::countText(figures.useableSubnets)));
    UseableHostsEdit->setText(qText(classful::countText(figures.useableHosts)));
    DetermineSubnetMaskInBinary();
    ConvertBinaryIPToDecimalAndDisplay(SubnetMaskInBinaryEdit, SubnetMaskEdit);
}

void TSubnetForm::DetermineSubnetMaskInBinary()
{
    const QChar networkClass = DetermineNetworkClass(IPSpinEdit1);
    SubnetMaskInBinaryEdit->setText(qText(classful::maskBinaryText(
        networkClass.toLatin1(), SubnetBitsSpinEdit->maxValue(), SubnetBitsSpinEdit->value())));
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
