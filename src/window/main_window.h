// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#pragma once

// The main window of Veradine.
//
// How the pieces fit, in layers that each build as a library of their own, lowest first (an
// include that runs upward does not build):
//  - text/      the string routines and the text forms of addresses and numbers (Qt Core only);
//  - core/      addresses and prefixes of both families and every computation on them, the
//               arithmetic of this window's pages among them (classful.h): functions of values
//               that keep no state (Qt Core only);
//  - controls/  the controls the windows are built from, which keep every behaviour the handlers
//               rely on: a write that changes a control's text raises its handler at once, nested
//               inside the write, with no guard against re-entry; the chains end because nested
//               runs write the values already shown. Handlers are bound with Dispatch::bind, which
//               reports an escaping error in the error box. Also the design's faces and colours
//               and the program icon. The controls know nothing of any window;
//  - window/, subnet/, about/  the windows: this one, its subnet arithmetic, the About box and
//               start-up;
//  - main.cpp   the program.
//
// The controls hold all state: spin edit values and bounds, edit texts, the notebook's page, the
// grid's cells. The window keeps no copies; every operation reads the controls afresh and writes
// texts, values and bounds back: a handler reads its inputs from the controls, turns them into
// values once, calls the core and writes the texts. Handlers and operations are members of
// TSubnetForm, one source per area:
//      subnet/network.cpp  class, bits available, subnet figures and mask (the network side);
//      subnet/host.cpp     the host address tied to the network and split under the mask;
//      subnet/listing.cpp  the addresses of one subnet on the page "Subnet Details";
//      window/main_window.cpp  building the window, start values, Exit and About;
//      window/prefix_page.cpp, window/planner_page.cpp (with plan_model.cpp)  the pages "Any Prefix"
//                          and "Planner", classless and IPv6, each built when first shown;
//      window/practice_page.cpp  the page "Practice", on the core's problems, built when first shown.

#include "general_subroutines.h"
#include "notebook.h"
#include "panel.h"
#include "read_only_edit.h"
#include "spin_edit.h"
#include "string_grid.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

struct ExplainedControls;
struct JumpTargets;
class PlannerPage;
class PlannerTab;
class PracticePage;
class PrefixPage;
class TAboutBox;

// Adds one to the address held in the four octets, with carry from octet 4 to octet 1; the
// address after 255.255.255.255 is 0.0.0.0.
void IncrementIPAddress(quint8 &Octet1, quint8 &Octet2, quint8 &Octet3, quint8 &Octet4);

class TSubnetForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSubnetForm(QWidget *parent = nullptr);
    ~TSubnetForm() override;

    // The About box that AboutButtonClick shows; the window does not own it.
    void setAboutBox(TAboutBox *aboutBox) { m_aboutBox = aboutBox; }

    // The general string routines (text/general_subroutines.h).
    TGeneralSubroutines GeneralSubroutines;

    // The heading of the page "Subnet Details" over a listing, also its start text.
    static inline const QString DetailsHeading = QStringLiteral("Subnet details based on settings in main tab.");

    // Start-up, Exit and About (window/main_window.cpp).
    void FormShow(QObject *Sender);
    void Initialize();
    void ExitButtonClick(QObject *Sender);
    void AboutButtonClick(QObject *Sender);

    // The page "Planner", shown (and built, the first time); the plan files open there.
    PlannerTab *plannerTab();

    // Address text forms written into edits.
    void ShowIPInBinary(int Octet1, int Octet2, int Octet3, int Octet4, ReadOnlyEdit *Target);
    void ConvertBinaryIPToDecimalAndDisplay(const QLineEdit *Source, ReadOnlyEdit *Target);

    // The network side (subnet/network.cpp).
    QChar DetermineNetworkClass(const SpinEdit *Spin) const;
    void CheckIPSpinEditValue(SpinEdit *Spin);
    void ProcessNetworkIPChange();
    void SubnetBitsSpinEditChange(QObject *Sender);
    void DetermineSubnetMaskInBinary();
    void IPSpinEdit1Change(QObject *Sender);
    void IPSpinEdit2Change(QObject *Sender);
    void IPSpinEdit3Change(QObject *Sender);
    void IPSpinEdit4Change(QObject *Sender);

    // The host side (subnet/host.cpp).
    void MakeHostIPCorrespondToNetworkIP();
    void Check2ndIPBlock();
    void Check3rdIPBlock();
    void Check4thIPBlock();
    void ApplySubnetMaskToIP(const QLineEdit *MaskEdit, const QLineEdit *HostLineEdit, ReadOnlyEdit *NetworkPortionEdit,
                             ReadOnlyEdit *HostPortionEdit);
    void ProcessHostIPChange();
    void HostSpinEdit1Change(QObject *Sender);
    void HostSpinEdit2Change(QObject *Sender);
    void HostSpinEdit3Change(QObject *Sender);
    void HostSpinEdit4Change(QObject *Sender);

    // The subnet listing (subnet/listing.cpp).
    void ClearSubnetStringGrid();
    void ShowSubnetDetails();
    void SelectASubnetSpinEditChange(QObject *Sender);
    void TabbedNotebook1Change(QObject *Sender, int NewTab, bool &AllowChange);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A plan with unsaved changes asks before the window closes; a .veradine file dropped on the
    // window opens in the Planner.
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildWindow();
    void buildMainPage(QWidget *page);
    void buildDetailsPage(QWidget *page);
    void addLaterPages();
    void bindHandlers();
    void setFocusOrder();
    void layoutControls();
    void placeOnDesktop();
    void nameControls();
    ExplainedControls explainedControls() const;
    JumpTargets jumpTargets();

    // The controls, named as the form names them; the window's own methods reach them directly,
    // the help texts and the jump keys through what the window hands them when it installs them.
    Panel *Panel1 = nullptr;
    QPushButton *ExitButton = nullptr;
    QPushButton *AboutButton = nullptr;
    QWidget *Splitter2 = nullptr; // the strip left of the notebook that shows the resize cursor
    Notebook *TabbedNotebook1 = nullptr;
    Panel *Panel2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label10 = nullptr, *Label9 = nullptr, *Label12 = nullptr, *Label11 = nullptr, *Label14 = nullptr,
           *Label15 = nullptr, *Label13 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr,
           *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label21 = nullptr,
           *Label20 = nullptr, *Label22 = nullptr, *Label23 = nullptr, *Label24 = nullptr;
    ReadOnlyEdit *NetworkClassEdit = nullptr;
    ReadOnlyEdit *NetworkIPInBinaryEdit = nullptr;
    ReadOnlyEdit *SubnetBitsAvailableEdit = nullptr;
    SpinEdit *SubnetBitsSpinEdit = nullptr;
    ReadOnlyEdit *SubnetMaskEdit = nullptr;
    ReadOnlyEdit *SubnetMaskInBinaryEdit = nullptr;
    ReadOnlyEdit *NumberOfHostsPerSubnetEdit = nullptr;
    ReadOnlyEdit *NumberOfSubnetsEdit = nullptr;
    ReadOnlyEdit *UseableSubnetsEdit = nullptr;
    ReadOnlyEdit *UseableHostsEdit = nullptr;
    SpinEdit *IPSpinEdit1 = nullptr, *IPSpinEdit2 = nullptr, *IPSpinEdit3 = nullptr, *IPSpinEdit4 = nullptr;
    SpinEdit *HostSpinEdit1 = nullptr, *HostSpinEdit2 = nullptr, *HostSpinEdit3 = nullptr, *HostSpinEdit4 = nullptr;
    ReadOnlyEdit *HostIPinBinaryEdit = nullptr;
    ReadOnlyEdit *HostNetworkPortionInBinaryEdit = nullptr;
    ReadOnlyEdit *HostHostPortionInBinaryEdit = nullptr;
    ReadOnlyEdit *HostNetworkPortionInDecimalEdit = nullptr;
    ReadOnlyEdit *HostHostPortionInDecimalEdit = nullptr;
    QLabel *SubnetDetailsTopLabel = nullptr;
    StringGrid *SubnetStringGrid = nullptr;
    Panel *Panel3 = nullptr;
    QLabel *Label25 = nullptr;
    SpinEdit *SelectASubnetSpinEdit = nullptr;
    QLabel *Label26 = nullptr; // the note that a listing stops at 256 addresses
    // The pages "Any Prefix" (2), "Planner" (3) and "Practice" (4), built when first shown: nullptr
    // until then.
    PrefixPage *AnyPrefix = nullptr;
    PlannerPage *Planner = nullptr; // the equal-split and VLSM view inside PlanTab
    PracticePage *Practice = nullptr;
    PlannerTab *PlanTab = nullptr; // the plan editor and the split view

    TAboutBox *m_aboutBox = nullptr;
    bool m_shown = false;
};
