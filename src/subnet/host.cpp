// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The host address: tied to the network address and split under the subnet mask.

#include "main_window.h"

namespace {

int classPrefixLength(QChar networkClass)
{
    return networkClass == u'A' ? 8 : networkClass == u'B' ? 16 : 24;
}

} // namespace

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
    // Mask and host line have their blanks at the same places, so position i is the same bit in
    // both. A mask digit within the split boundary (class prefix plus subnet bits) belongs to the
    // network portion, one beyond it to the host portion; "-" marks a bit outside the portion.
    const int prefix = classPrefixLength(DetermineNetworkClass(IPSpinEdit1));
    const QString mask = MaskEdit->text();
    const QString hostLine = HostLineEdit->text();
    // Nothing is written while the portions are built, so the subnet bits read once hold for
    // every position.
    const qint64 boundary = prefix + qint64{SubnetBitsSpinEdit->value()};
    QString networkPortion;
    QString hostPortion;
    networkPortion.reserve(mask.size());
    hostPortion.reserve(mask.size());
    qint64 digits = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar symbol = mask[i];
        if (symbol == u' ') {
            networkPortion += u' ';
            hostPortion += u' ';
            continue;
        }
        if (symbol != u'0' && symbol != u'1')
            continue;
        ++digits;
        const bool within = digits <= boundary;
        // A host line shorter than the mask (never built by this program) counts as clear bits.
        const QChar hostBit = i < hostLine.size() ? hostLine[i] : QChar(u'0');
        if (symbol == u'1') {
            networkPortion += within ? hostBit : QChar(u'-');
            hostPortion += within ? QChar(u'-') : QChar(u'0');
        } else {
            networkPortion += within ? QChar(u'0') : QChar(u'-');
            hostPortion += within ? QChar(u'-') : hostBit;
        }
    }
    NetworkPortionEdit->setText(networkPortion);
    HostPortionEdit->setText(hostPortion);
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
