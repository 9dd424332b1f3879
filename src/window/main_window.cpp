// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "main_window.h"

#include "about_box.h"
#include "address_text.h"
#include "design.h"
#include "dispatch.h"
#include "explanations.h"
#include "jump_keys.h"
#include "plan_editor.h"
#include "planner_page.h"
#include "planner_tab.h"
#include "practice_page.h"
#include "prefix_page.h"
#include "program_icon.h"
#include "version.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

using namespace DesignColour;

// The design is laid out in pixels at 96 dpi; Qt scales these logical pixels with the screen.
constexpr int ClientWidth = 630;
constexpr int ClientHeight = 443;
// The frame size serves placeOnDesktop alone, which centres the window by it; the form itself is
// resized to the client size. The frame is 8 pixels wider (638 - 630) and 27 taller (470 - 443)
// than the client area.
constexpr int FrameWidth = 638;
constexpr int FrameHeight = 470;
constexpr int TopPanelHeight = 49;
constexpr int SplitterWidth = 3;

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <typename Control>
Control *named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The design argument is the text the box holds until something else is written into it; the name
// argument becomes the object name.
ReadOnlyEdit *makeEdit(QWidget *parent, const char *name, QRect geometry, const QFont &font, const char *design)
{
    auto *edit = named(new ReadOnlyEdit(parent), name);
    edit->setGeometry(geometry);
    edit->setFont(font);
    edit->setText(QString::fromLatin1(design));
    setColour(edit, QPalette::Base, Silver);
    return edit;
}

SpinEdit *makeSpin(QWidget *parent, const char *name, QRect geometry, int minValue, int maxValue, int value)
{
    auto *spin = named(new SpinEdit(parent), name);
    spin->setGeometry(geometry);
    spin->setFont(designFont(FontFace::Sans, 16));
    spin->setMinValue(minValue);
    spin->setMaxValue(maxValue);
    spin->setText(QString::number(value)); // design value: no handler is bound yet
    return spin;
}

// The label is sized once, from the caption and the font it has at this moment. Nothing resizes it
// afterwards, so a longer caption or a larger font set later would be cut off unless adjustSize is
// called again.
QLabel *makeLabel(QWidget *parent, const char *name, QPoint position, const QString &caption)
{
    auto *label = named(new QLabel(caption, parent), name);
    label->move(position);
    label->adjustSize();
    return label;
}

QLabel *makeDotLabel(QWidget *parent, const char *name, QPoint position)
{
    auto *label = named(new QLabel(QStringLiteral("."), parent), name);
    // The first octet box starts at x 8 and is 57 wide, so it ends just before x 65, and the
    // second starts at 76. A dot label of width 11 placed at x 64 therefore covers the last pixel
    // column of the first box and stops short of the second.
    label->setGeometry(QRect(position, QSize(11, 37)));
    label->setFont(designFont(FontFace::Sans, 32, true));
    fillBackground(label, Red);
    return label;
}

// Names a control for screen readers and other assistive technology. A spin edit passes the name
// on to its parts.
template <typename Control>
void nameForAssistiveTechnology(Control *control, const QString &name, const QString &description = {})
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

// A notebook page whose controls are built just before it is first shown, so that start-up pays
// nothing for a page the user may never open.
class LaterPage : public QWidget
{
public:
    // The build function is stored here, not run. It later receives this widget as the holder to
    // fill.
    LaterPage(QWidget *parent, std::function<void(QWidget *)> build)
        : QWidget(parent)
        , m_build(std::move(build))
    {
    }

    void setVisible(bool visible) override
    {
        if (visible && m_build) {
            std::exchange(m_build, nullptr)(this);
            explainLaterPage(this);
        }
        QWidget::setVisible(visible);
    }

private:
    // Doubles as the record of whether the page is built: it is non-empty until the first showing
    // and empty from then on.
    std::function<void(QWidget *)> m_build;
};

// Creates the page inside its holder and lets it fill the holder without margins. The holder owns
// the page; the returned pointer is for the caller to keep and must not be deleted by it.
template <typename Page>
Page *fillPage(QWidget *holder)
{
    auto *page = new Page(holder);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return page;
}

} // namespace

TSubnetForm::TSubnetForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SubnetForm"));
    setAcceptDrops(true);
    buildWindow();
    setFocusOrder();
    nameControls();
    explainControls(*this, explainedControls());
    bindHandlers();
    installJumpKeys(*this, jumpTargets());
}

// The accessible names, taken from the captions beside the controls.
void TSubnetForm::nameControls()
{
    // These two texts serve as descriptions shared by the four octets of an address, so that a
    // single box such as "Network octet 2" can be told apart from its host counterpart by purpose
    // as well as by name.
    const QString networkAddress = QStringLiteral("Network IP in Decimal");
    const QString hostAddress = QStringLiteral("Host IP Address to process");
    const QList<std::pair<QWidget *, QString>> names = {
        {NetworkClassEdit, QStringLiteral("Network Class")},
        {NetworkIPInBinaryEdit, QStringLiteral("Network IP in Binary")},
        {SubnetBitsAvailableEdit, QStringLiteral("Bits available for Subnet Mask")},
        {SubnetMaskEdit, QStringLiteral("Subnet Mask")},
        {SubnetMaskInBinaryEdit, QStringLiteral("Subnet Mask in Binary")},
        {NumberOfHostsPerSubnetEdit, QStringLiteral("Hosts per Subnet")},
        {NumberOfSubnetsEdit, QStringLiteral("Total Subnets")},
        {UseableHostsEdit, QStringLiteral("Useable Hosts")},
        {HostIPinBinaryEdit, QStringLiteral("Host IP in Binary")},
        {HostNetworkPortionInBinaryEdit, QStringLiteral("Network Portion in Binary")},
        {HostHostPortionInBinaryEdit, QStringLiteral("Host Portion in Binary")},
        {HostNetworkPortionInDecimalEdit, QStringLiteral("Network Portion")},
        {HostHostPortionInDecimalEdit, QStringLiteral("Host Portion")},
        {SubnetStringGrid, QStringLiteral("Subnet details")},
        {TabbedNotebook1->tabStrip(), QStringLiteral("Pages")},
    };
    for (const auto &[control, name] : names)
        nameForAssistiveTechnology(control, name);
    // Spin edits are named through their own type and not in the list above. setAccessibleName is
    // not virtual in QWidget, so a call through a QWidget pointer would bypass the SpinEdit
    // version that passes the name on to its parts.
    nameForAssistiveTechnology(SubnetBitsSpinEdit, QStringLiteral("Use this many bits"));
    nameForAssistiveTechnology(SelectASubnetSpinEdit, QStringLiteral("Select subnet"));
    nameForAssistiveTechnology(UseableSubnetsEdit, QStringLiteral("Useable Subnets"),
                               QStringLiteral("Can't use first and last"));
    const QList<SpinEdit *> network = {IPSpinEdit1, IPSpinEdit2, IPSpinEdit3, IPSpinEdit4};
    const QList<SpinEdit *> host = {HostSpinEdit1, HostSpinEdit2, HostSpinEdit3, HostSpinEdit4};
    // Both lists hold four boxes in the same order, so one index serves both. The index counts
    // from 0 and the spoken name from 1: index 0 gives "Network octet 1" and "Host octet 1".
    for (qsizetype i = 0; i < network.size(); ++i) {
        nameForAssistiveTechnology(network[i], QStringLiteral("Network octet %1").arg(i + 1), networkAddress);
        nameForAssistiveTechnology(host[i], QStringLiteral("Host octet %1").arg(i + 1), hostAddress);
    }
}

// What the help texts are given: the controls they explain and read.
ExplainedControls TSubnetForm::explainedControls() const
{
    // The structure borrows pointers to controls this form owns, so it must be filled after
    // buildWindow and not be used once the form is gone.
    ExplainedControls explained;
    explained.networkOctets = {IPSpinEdit1, IPSpinEdit2, IPSpinEdit3, IPSpinEdit4};
    explained.networkClass = NetworkClassEdit;
    explained.networkInBinary = NetworkIPInBinaryEdit;
    explained.bitsAvailable = SubnetBitsAvailableEdit;
    explained.subnetBits = SubnetBitsSpinEdit;
    explained.totalSubnets = NumberOfSubnetsEdit;
    explained.hostsPerSubnet = NumberOfHostsPerSubnetEdit;
    explained.usableSubnets = UseableSubnetsEdit;
    explained.usableHosts = UseableHostsEdit;
    explained.mask = SubnetMaskEdit;
    explained.maskInBinary = SubnetMaskInBinaryEdit;
    explained.hostOctets = {HostSpinEdit1, HostSpinEdit2, HostSpinEdit3, HostSpinEdit4};
    explained.hostInBinary = HostIPinBinaryEdit;
    explained.networkPortionInBinary = HostNetworkPortionInBinaryEdit;
    explained.hostPortionInBinary = HostHostPortionInBinaryEdit;
    explained.networkPortion = HostNetworkPortionInDecimalEdit;
    explained.hostPortion = HostHostPortionInDecimalEdit;
    explained.subnetChoice = SelectASubnetSpinEdit;
    // Label26 is the note in buildDetailsPage about listings stopping at 256 hosts.
    explained.rowLimitNote = Label26;
    explained.grid = SubnetStringGrid;
    explained.exit = ExitButton;
    explained.about = AboutButton;
    explained.pages = TabbedNotebook1;
    return explained;
}

// What the jump keys are given: the controls they reach.
JumpTargets TSubnetForm::jumpTargets()
{
    JumpTargets targets;
    targets.pages = TabbedNotebook1;
    targets.networkOctet1 = IPSpinEdit1;
    targets.subnetBits = SubnetBitsSpinEdit;
    targets.hostOctet1 = HostSpinEdit1;
    targets.subnetChoice = SelectASubnetSpinEdit;
    targets.exit = ExitButton;
    targets.anyPrefix = [this] { return AnyPrefix; };
    // The planner's jump keys reach the split view, which the tab then shows.
    targets.planner = [this] {
        PlanTab->showSplitView();
        return Planner;
    };
    targets.practice = [this] { return Practice; };
    return targets;
}

// findChildren searches the whole tree below the form, so spin edits on a page that was built
// later are detached as well.
TSubnetForm::~TSubnetForm()
{
    // Qt delivers the last focus-out to the children after this object's own part is gone: detach
    // every handler first, so a spin edit's focus-loss correction cannot reach a dead window.
    for (SpinEdit *spin : findChildren<SpinEdit *>())
        disconnect(spin, nullptr, this, nullptr);
    disconnect(TabbedNotebook1, nullptr, this, nullptr);
}

void TSubnetForm::buildWindow()
{
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    setWindowIcon(programIcon());
    resize(ClientWidth, ClientHeight);
    // No smaller than the design: the classful pages and the Exit button stand where it puts them,
    // so a smaller window would cut them off; the later pages scroll what does not fit.
    setMinimumSize(ClientWidth, ClientHeight);
    fillBackground(this, Aqua);
    setFont(designFont(FontFace::Sans, 13));

    Panel1 = named(new Panel(this, Panel::Bevel::Raised, Panel::Bevel::Raised, 3, Yellow), "Panel1");
    ExitButton = named(new QPushButton(QStringLiteral("Exit"), Panel1), "ExitButton");
    ExitButton->setGeometry(540, 4, 87, 37);
    ExitButton->setFont(designFont(FontFace::Sans, 32));
    AboutButton = named(new QPushButton(QStringLiteral("About"), Panel1), "AboutButton");
    AboutButton->setGeometry(4, 4, 81, 33);
    AboutButton->setFont(designFont(FontFace::Sans, 16));
    // A focused button answers Enter as well as Space.
    ExitButton->setAutoDefault(true);
    AboutButton->setAutoDefault(true);

    // The strip left of the notebook: it shows the resize cursor, and nothing lies left of it to resize.
    Splitter2 = named(new QWidget(this), "Splitter2");
    Splitter2->setCursor(Qt::SplitHCursor);

    TabbedNotebook1 = named(new Notebook(this), "TabbedNotebook1");
    TabbedNotebook1->tabStrip()->setFont(designFont(FontFace::Sans, 11));

    // Parented at once, so the labels size themselves in the window font rather than the default one.
    auto *mainPage = new QWidget(TabbedNotebook1);
    auto *detailsPage = new QWidget(TabbedNotebook1);
    buildMainPage(mainPage);
    buildDetailsPage(detailsPage);
    TabbedNotebook1->addPage(mainPage, QStringLiteral("Main"));
    TabbedNotebook1->addPage(detailsPage, QStringLiteral("Subnet Details"));
    addLaterPages();
    TabbedNotebook1->setDesignPageIndex(1);

    layoutControls();
}

void TSubnetForm::addLaterPages()
{
    TabbedNotebook1->addPage(
        new LaterPage(TabbedNotebook1, [this](QWidget *holder) { AnyPrefix = fillPage<PrefixPage>(holder); }),
        tr("Any Prefix"));
    TabbedNotebook1->addPage(new LaterPage(TabbedNotebook1,
                                           [this](QWidget *holder) {
                                               PlanTab = fillPage<PlannerTab>(holder);
                                               Planner = PlanTab->splitView();
                                           }),
                             tr("Planner"));
    TabbedNotebook1->addPage(
        new LaterPage(TabbedNotebook1, [this](QWidget *holder) { Practice = fillPage<PracticePage>(holder); }),
        tr("Practice"));
}

// The controls sit at fixed coordinates inside Panel2. The layout stretches the panel with the
// page, but the controls neither move nor grow.
void TSubnetForm::buildMainPage(QWidget *page)
{
    Panel2 = named(new Panel(page, Panel::Bevel::Raised, Panel::Bevel::Lowered, 3, palette().color(QPalette::Button)),
                   "Panel2");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel2);

    Label1 = makeLabel(Panel2, "Label1", {16, 8}, QStringLiteral("Network IP in Decimal"));
    Label2 = makeLabel(Panel2, "Label2", {48, 80}, QStringLiteral("Network Class"));
    Label3 = makeLabel(Panel2, "Label3", {308, 16}, QStringLiteral("Network IP in Binary"));
    Label7 = makeLabel(Panel2, "Label7", {24, 112}, QStringLiteral("Bits availabe for Subnet Mask"));
    Label8 = makeLabel(Panel2, "Label8", {24, 140}, QStringLiteral("Use this many bits"));
    Label10 = makeLabel(Panel2, "Label10", {4, 228}, QStringLiteral("Subnet Mask "));
    Label9 = makeLabel(Panel2, "Label9", {288, 224}, QStringLiteral("Subnet Mask in Binary"));
    Label12 = makeLabel(Panel2, "Label12", {288, 116}, QStringLiteral("Hosts per Subnet"));
    Label11 = makeLabel(Panel2, "Label11", {288, 72}, QStringLiteral("Total Subnets"));
    Label14 = makeLabel(Panel2, "Label14", {396, 56}, QStringLiteral("Useable Subnets "));
    Label15 = makeLabel(Panel2, "Label15", {396, 116}, QStringLiteral("Useable Hosts"));
    Label13 = makeLabel(Panel2, "Label13", {396, 72}, QStringLiteral("Can't use first and last"));
    Label19 = makeLabel(Panel2, "Label19", {4, 176}, QStringLiteral("Host IP Address to process"));
    Label21 = makeLabel(Panel2, "Label21", {288, 184}, QStringLiteral("Host IP in Binary"));
    Label20 = makeLabel(Panel2, "Label20", {284, 264}, QStringLiteral("Network Portion in Binary"));
    Label22 = makeLabel(Panel2, "Label22", {284, 304}, QStringLiteral("Host Portion in Binary"));
    Label23 = makeLabel(Panel2, "Label23", {4, 268}, QStringLiteral("Network Portion"));
    Label24 = makeLabel(Panel2, "Label24", {4, 308}, QStringLiteral("Host Portion"));

    const QFont sans13 = designFont(FontFace::Sans, 13);
    const QFont fixed13 = designFont(FontFace::Fixed, 13);
    NetworkClassEdit = makeEdit(Panel2, "NetworkClassEdit", {136, 68, 41, 45}, designFont(FontFace::Sans, 32),
                                "NetworkClassEdit");
    NetworkIPInBinaryEdit = makeEdit(Panel2, "NetworkIPInBinaryEdit", {308, 32, 300, 24}, fixed13,
                                     "NetworkIPInBinaryEdit");
    SubnetBitsAvailableEdit = makeEdit(Panel2, "SubnetBitsAvailableEdit", {204, 108, 37, 24}, sans13,
                                       "SubnetBitsAvailableEdit");
    // The limits allow 0 to 32 bits. The box starts at 1 and is set to 0 by Initialize.
    SubnetBitsSpinEdit = makeSpin(Panel2, "SubnetBitsSpinEdit", {136, 136, 57, 30}, 0, 32, 1);
    SubnetMaskEdit = makeEdit(Panel2, "SubnetMaskEdit", {4, 243, 205, 24}, fixed13, "SubnetMaskEdit");
    SubnetMaskInBinaryEdit = makeEdit(Panel2, "SubnetMaskInBinaryEdit", {284, 239, 300, 24}, fixed13,
                                      "SubnetMaskInBinaryEdit");
    NumberOfHostsPerSubnetEdit = makeEdit(Panel2, "NumberOfHostsPerSubnetEdit", {288, 132, 93, 24}, sans13,
                                          "NumberOfHostsPerSubnetEdit");
    NumberOfSubnetsEdit = makeEdit(Panel2, "NumberOfSubnetsEdit", {288, 88, 93, 24}, sans13, "NumberOfSubnetsEdit");
    UseableSubnetsEdit = makeEdit(Panel2, "UseableSubnetsEdit", {396, 88, 105, 24}, sans13, "NumberOfSubnetsEdit");
    UseableHostsEdit = makeEdit(Panel2, "UseableHostsEdit", {396, 132, 93, 24}, sans13, "NumberOfHostsPerSubnetEdit");
    // The first octet has a lower limit of 1 and the other three 0; the host row below follows the
    // same pattern. The values in Initialize have to stay within these limits.
    IPSpinEdit1 = makeSpin(Panel2, "IPSpinEdit1", {8, 28, 57, 30}, 1, 255, 1);
    IPSpinEdit2 = makeSpin(Panel2, "IPSpinEdit2", {76, 28, 57, 30}, 0, 255, 1);
    IPSpinEdit3 = makeSpin(Panel2, "IPSpinEdit3", {144, 28, 57, 30}, 0, 255, 1);
    IPSpinEdit4 = makeSpin(Panel2, "IPSpinEdit4", {208, 28, 57, 30}, 0, 255, 1);
    HostSpinEdit1 = makeSpin(Panel2, "HostSpinEdit1", {4, 192, 57, 30}, 1, 255, 1);
    HostSpinEdit2 = makeSpin(Panel2, "HostSpinEdit2", {72, 192, 57, 30}, 0, 255, 1);
    HostSpinEdit3 = makeSpin(Panel2, "HostSpinEdit3", {140, 192, 57, 30}, 0, 255, 1);
    HostSpinEdit4 = makeSpin(Panel2, "HostSpinEdit4", {204, 192, 57, 30}, 0, 255, 1);
    HostIPinBinaryEdit = makeEdit(Panel2, "HostIPinBinaryEdit", {284, 199, 300, 24}, fixed13, "HostIPinBinaryEdit");
    HostNetworkPortionInBinaryEdit = makeEdit(Panel2, "HostNetworkPortionInBinaryEdit", {284, 279, 300, 24}, fixed13,
                                              "HostNetworkPortionInBinaryEdit");
    HostHostPortionInBinaryEdit = makeEdit(Panel2, "HostHostPortionInBinaryEdit", {284, 319, 300, 24}, fixed13,
                                           "HostHostPortionInBinaryEdit");
    HostNetworkPortionInDecimalEdit = makeEdit(Panel2, "HostNetworkPortionInDecimalEdit", {4, 283, 173, 24}, fixed13,
                                               "HostNetworkPortionInDecimalEdit");
    HostHostPortionInDecimalEdit = makeEdit(Panel2, "HostHostPortionInDecimalEdit", {4, 321, 173, 24}, fixed13,
                                            "HostHostPortionInDecimalEdit");

    // The dots between the octet boxes, drawn over them.
    Label4 = makeDotLabel(Panel2, "Label4", {64, 24});
    // The dot labels are created after the boxes because later siblings are stacked on top;
    // created earlier, they would lie beneath the boxes they overlap.
    Label5 = makeDotLabel(Panel2, "Label5", {132, 24});
    Label6 = makeDotLabel(Panel2, "Label6", {200, 24});
    Label16 = makeDotLabel(Panel2, "Label16", {60, 188});
    Label17 = makeDotLabel(Panel2, "Label17", {128, 188});
    Label18 = makeDotLabel(Panel2, "Label18", {196, 188});
}

void TSubnetForm::buildDetailsPage(QWidget *page)
{
    SubnetDetailsTopLabel = named(new QLabel(QStringLiteral("SubnetDetailsTopLabel"), page), "SubnetDetailsTopLabel");
    SubnetDetailsTopLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SubnetDetailsTopLabel->setFixedHeight(16);
    fillBackground(SubnetDetailsTopLabel, Red);

    SubnetStringGrid = named(new StringGrid(page), "SubnetStringGrid");
    SubnetStringGrid->setFont(designFont(FontFace::Fixed, 11));

    Panel3 = named(new Panel(page, Panel::Bevel::Raised, Panel::Bevel::None, 1, Red), "Panel3");
    Panel3->setFixedHeight(37);
    Label25 = makeLabel(Panel3, "Label25", {8, 9}, QStringLiteral("Select subnet"));
    SelectASubnetSpinEdit = makeSpin(Panel3, "SelectASubnetSpinEdit", {92, 4, 85, 30}, 1, 1, 0);
    // The note that a listing stops at 256 addresses, on grey.
    Label26 = makeLabel(
        Panel3, "Label26", {192, 8},
        QStringLiteral("If the number of hosts is > 256, then only the first 256 hosts are displayed."));
    // The grey covers just the text, since makeLabel has already shrunk the label to fit its
    // caption.
    fillBackground(Label26, Grey);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SubnetDetailsTopLabel);
    layout->addWidget(Panel3);
    // The grid alone has a stretch factor, while the heading and the panel have fixed heights of
    // 16 and 37. With no margins or spacing, the grid gets the page height less 53 pixels.
    layout->addWidget(SubnetStringGrid, 1);
}

void TSubnetForm::setFocusOrder()
{
    // A spin edit moves as one piece with its entry box (its focus proxy): left behind at the end of
    // the chain, it would be a stop of its own after the last control, in place of ExitButton.
    const QList<QWidget *> order = {
        ExitButton,
        AboutButton,
        TabbedNotebook1->tabStrip(),
        NetworkClassEdit,
        NetworkIPInBinaryEdit,
        SubnetBitsAvailableEdit,
        SubnetBitsSpinEdit,
        SubnetMaskEdit,
        SubnetMaskInBinaryEdit,
        NumberOfHostsPerSubnetEdit,
        NumberOfSubnetsEdit,
        UseableSubnetsEdit,
        UseableHostsEdit,
        IPSpinEdit1,
        IPSpinEdit2,
        IPSpinEdit3,
        IPSpinEdit4,
        HostSpinEdit1,
        HostSpinEdit2,
        HostSpinEdit3,
        HostSpinEdit4,
        HostIPinBinaryEdit,
        HostNetworkPortionInBinaryEdit,
        HostHostPortionInBinaryEdit,
        HostNetworkPortionInDecimalEdit,
        HostHostPortionInDecimalEdit,
        SubnetStringGrid,
        SelectASubnetSpinEdit,
    };
    // Each call puts one control directly after its predecessor, so the pairs must be linked from
    // front to back; linking them in another order can pull finished parts of the chain apart. The
    // controls of the later pages are not listed because they do not exist yet when the
    // constructor gets here.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TSubnetForm::bindHandlers()
{
    using Handler = void (TSubnetForm::*)(QObject *);
    // The inner function copies the spin edit and the method pointer, because it runs long after
    // this method has returned. The handler receives the spin edit as its sender argument.
    const auto bindChange = [this](SpinEdit *spin, const QString &name, Handler handler) {
        Dispatch::bind(spin, &SpinEdit::changed, this, name, [this, spin, handler] { (this->*handler)(spin); });
    };
    bindChange(IPSpinEdit1, QStringLiteral("IPSpinEdit1Change"), &TSubnetForm::IPSpinEdit1Change);
    bindChange(IPSpinEdit2, QStringLiteral("IPSpinEdit2Change"), &TSubnetForm::IPSpinEdit2Change);
    bindChange(IPSpinEdit3, QStringLiteral("IPSpinEdit3Change"), &TSubnetForm::IPSpinEdit3Change);
    bindChange(IPSpinEdit4, QStringLiteral("IPSpinEdit4Change"), &TSubnetForm::IPSpinEdit4Change);
    bindChange(SubnetBitsSpinEdit, QStringLiteral("SubnetBitsSpinEditChange"), &TSubnetForm::SubnetBitsSpinEditChange);
    bindChange(HostSpinEdit1, QStringLiteral("HostSpinEdit1Change"), &TSubnetForm::HostSpinEdit1Change);
    bindChange(HostSpinEdit2, QStringLiteral("HostSpinEdit2Change"), &TSubnetForm::HostSpinEdit2Change);
    bindChange(HostSpinEdit3, QStringLiteral("HostSpinEdit3Change"), &TSubnetForm::HostSpinEdit3Change);
    bindChange(HostSpinEdit4, QStringLiteral("HostSpinEdit4Change"), &TSubnetForm::HostSpinEdit4Change);
    bindChange(SelectASubnetSpinEdit, QStringLiteral("SelectASubnetSpinEditChange"),
               &TSubnetForm::SelectASubnetSpinEditChange);

    // The signal carries a pointer to the notebook's flag and the handler takes it by reference,
    // so a refusal is written straight back to the notebook. The jump keys rely on this: after
    // setPageIndex they compare pageIndex and leave the focus alone if the page did not change.
    Dispatch::bind(
        TabbedNotebook1, &Notebook::pageChanging, this, QStringLiteral("TabbedNotebook1Change"),
        [this](int newTab, bool *allowChange) { TabbedNotebook1Change(TabbedNotebook1, newTab, *allowChange); });
    Dispatch::bind(ExitButton, &QPushButton::clicked, this, QStringLiteral("ExitButtonClick"),
                   [this] { ExitButtonClick(ExitButton); });
    Dispatch::bind(AboutButton, &QPushButton::clicked, this, QStringLiteral("AboutButtonClick"),
                   [this] { AboutButtonClick(AboutButton); });
}

void TSubnetForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// The top panel follows the width at its own height; the resize strip and the notebook share the rest.
void TSubnetForm::layoutControls()
{
    // At the design size of 630 by 443 the panel gets 630 by 49, the strip 3 by 394 at y 49, and
    // the notebook 627 by 394 at x 3.
    Panel1->setGeometry(0, 0, width(), TopPanelHeight);
    // A window lower than the top panel would give a negative height here; it is held at 0, as is
    // the notebook's width below.
    const int below = qMax(0, height() - TopPanelHeight);
    Splitter2->setGeometry(0, TopPanelHeight, SplitterWidth, below);
    TabbedNotebook1->setGeometry(SplitterWidth, TopPanelHeight, qMax(0, width() - SplitterWidth), below);
}

void TSubnetForm::placeOnDesktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The virtual geometry spans all screens of the desktop, so the window is centred on them
    // together. With two screens of 1920 by 1080 side by side, x is (3840 - 638) / 2 = 1601 and
    // the window straddles the join.
    const QRect desktop = screen->virtualGeometry();
    // move positions the outer frame, which is why the frame size is used and not the client size.
    // On a desktop smaller than the frame the offset is held at 0, which keeps the top left corner
    // in view.
    move(desktop.x() + qMax(0, (desktop.width() - FrameWidth) / 2),
         desktop.y() + qMax(0, (desktop.height() - FrameHeight) / 2));
}

void TSubnetForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They and later shows from the program stop here, so values the user has entered
    // are not reset.
    if (m_shown || event->spontaneous())
        return;
    // The first show only: restoring a minimised window raises no show notification here.
    m_shown = true;
    // The handlers have been bound since the constructor, so changes that FormShow makes to the
    // controls can reach them, unlike the design values.
    Dispatch::runHandler(this, QStringLiteral("FormShow"), [this] { FormShow(this); });
    placeOnDesktop();
    // Exit is the fallback: focus already given to a control in this window, for instance by
    // FormShow, is left where it is.
    if (!focusWidget())
        ExitButton->setFocus(Qt::ActiveWindowFocusReason);
}

void TSubnetForm::FormShow(QObject *)
{
    Initialize();
}

void TSubnetForm::Initialize()
{
    TabbedNotebook1->setPageIndex(0);
    SubnetDetailsTopLabel->setText(DetailsHeading);
    IPSpinEdit1->setValue(199);
    IPSpinEdit2->setValue(0);
    IPSpinEdit3->setValue(0);
    IPSpinEdit4->setValue(0);
    SubnetBitsSpinEdit->setValue(0);
    // This is the one spin edit here whose starting value equals its design value, 1; the others
    // are given a different number.
    HostSpinEdit1->setValue(1);
    HostSpinEdit2->setValue(0);
    HostSpinEdit3->setValue(0);
    HostSpinEdit4->setValue(0);
}

void TSubnetForm::ExitButtonClick(QObject *)
{
    // Ctrl+Q clicks the Exit button, so the key and the mouse both end up here.
    close();
}

PlannerTab *TSubnetForm::plannerTab()
{
    TabbedNotebook1->setPageIndex(3);
    return PlanTab;
}

void TSubnetForm::closeEvent(QCloseEvent *event)
{
    if (PlanTab && !PlanTab->editor()->maybeSave()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

namespace {

QString droppedPlan(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".veradine"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

} // namespace

void TSubnetForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedPlan(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TSubnetForm::dropEvent(QDropEvent *event)
{
    const QString path = droppedPlan(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    if (PlannerTab *tab = plannerTab()) {
        tab->showEditor();
        tab->editor()->openFile(path);
    }
}

void TSubnetForm::AboutButtonClick(QObject *)
{
    // Without an About box the click does nothing. exec runs its own event loop and returns when
    // the box is closed, and the same box is used again for the next click.
    if (m_aboutBox)
        m_aboutBox->exec();
}

void TSubnetForm::ShowIPInBinary(int Octet1, int Octet2, int Octet3, int Octet4, ReadOnlyEdit *Target)
{
    Target->setText(BinaryAddressLine(Octet1, Octet2, Octet3, Octet4));
}

// Works from the text displayed in Source and not from the octets, so Source must be filled with
// its binary line before this is called; otherwise Target shows a conversion of whatever text was
// there before.
void TSubnetForm::ConvertBinaryIPToDecimalAndDisplay(const QLineEdit *Source, ReadOnlyEdit *Target)
{
    Target->setText(BinaryToPaddedDottedDecimal(Source->text()));
}
