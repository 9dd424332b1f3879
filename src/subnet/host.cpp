// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The host address: tied to the network address and split under the subnet mask.

#include "main_window.h"

#include "classful.h"
#include "core_edge.h"

using namespace veradine;

void TSubnetForm::MakeHostIPCorrespondToNetworkIP()
{
    // The octets the class fixes are copied; the walk then raises each following octet that is not
    // greater than the network's, left to right, and stops at the first one that is greater.
    const QChar networkClass = DetermineNetworkClass(IPSpinEdit1);
    HostSpinEdit1->setValue(IPSpinEdit1->value());
    if (networkClass == u'A') {
        Check2ndIPBlock();
        return;
    }
    HostSpinEdit2->setValue(IPSpinEdit2->value());
    if (networkClass == u'B') {
        Check3rdIPBlock();
        return;
    }
    HostSpinEdit3->setValue(IPSpinEdit3->value());
    Check4thIPBlock();
}

void TSubnetForm::Check2ndIPBlock()
{
    if (HostSpinEdit2->value() > IPSpinEdit2->value())
        return;
    HostSpinEdit2->setValue(IPSpinEdit2->value());
    Check3rdIPBlock();
}

void TSubnetForm::Check3rdIPBlock()
{
    if (HostSpinEdit3->value() > IPSpinEdit3->value())
        return;
    HostSpinEdit3->setValue(IPSpinEdit3->value());
    Check4thIPBlock();
}

void TSubnetForm::Check4thIPBlock()
{
    if (HostSpinEdit4->value() > IPSpinEdit4->value())
        return;
    HostSpinEdit4->setValue(IPSpinEdit4->value());
}

void TSubnetForm::ApplySubnetMaskToIP(const QLineEdit *MaskEdit, const QLineEdit *HostLineEdit,
                                      ReadOnlyEdit *NetworkPortionEdit, ReadOnlyEdit *HostPortionEdit)
{
    // The split boundary is the class's network bits plus the subnet bits; the mask and the host
    // line are read back as shown (mask and host line have their blanks at the same places).
    const std::int64_t boundary = classful::networkBits(DetermineNetworkClass(IPSpinEdit1).toLatin1())
        + std::int64_t{SubnetBitsSpinEdit->value()};
    const classful::Portions portions = classful::splitUnderMask(coreText(MaskEdit->text()),
                                                                 coreText(HostLineEdit->text()), boundary);
    NetworkPortionEdit->setText(qText(portions.network));
    HostPortionEdit->setText(qText(portions.host));
}

void TSubnetForm::ProcessHostIPChange()
{
    ShowIPInBinary(HostSpinEdit1->value(), HostSpinEdit2->value(), HostSpinEdit3->value(), HostSpinEdit4->value(),
                   HostIPinBinaryEdit);
    ApplySubnetMaskToIP(SubnetMaskInBinaryEdit, HostIPinBinaryEdit, HostNetworkPortionInBinaryEdit,
                        HostHostPortionInBinaryEdit);
    ConvertBinaryIPToDecimalAndDisplay(HostNetworkPortionInBinaryEdit, HostNetworkPortionInDecimalEdit);
    ConvertBinaryIPToDecimalAndDisplay(HostHostPortionInBinaryEdit, HostHostPortionInDecimalEdit);
}

void TSubnetForm::HostSpinEdit1Change(QObject *)
{
    CheckIPSpinEditValue(HostSpinEdit1);
    MakeHostIPCorrespondToNetworkIP();
    ProcessHostIPChange();
}

void TSubnetForm::HostSpinEdit2Change(QObject *)
{
    CheckIPSpinEditValue(HostSpinEdit2);
    MakeHostIPCorrespondToNetworkIP();
    ProcessHostIPChange();
}

void TSubnetForm::HostSpinEdit3Change(QObject *)
{
    CheckIPSpinEditValue(HostSpinEdit3);
    MakeHostIPCorrespondToNetworkIP();
    ProcessHostIPChange();
}

void TSubnetForm::HostSpinEdit4Change(QObject *)
{
    CheckIPSpinEditValue(HostSpinEdit4);
    ProcessHostIPChange();
}
