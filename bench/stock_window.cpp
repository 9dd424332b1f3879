// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "stock_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "program_icon.xpm"

namespace {

const QColor Aqua(0, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);
const QColor Black(0, 0, 0);

// The design's faces, named as a stock window names an installed face: the fixed-pitch one for
// the binary and dotted texts, the sans one for everything else.
QFont face(bool fixed, int pixelHeight, bool bold = false)
{
    QFont font(fixed ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    font.setStyleHint(fixed ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(fixed);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void colour(QWidget *widget, QPalette::ColorRole role, const QColor &value, bool fill)
{
    QPalette pal = widget->palette();
    pal.setColor(role, value);
    widget->setPalette(pal);
    widget->setAutoFillBackground(fill);
}

QFrame *panel(QWidget *parent, const char *name, QFrame::Shadow shadow, int width, const QColor &background)
{
    auto *frame = named(new QFrame(parent), name);
    frame->setFrameStyle(QFrame::Panel | shadow);
    frame->setLineWidth(width);
    colour(frame, QPalette::Window, background, true);
    return frame;
}

QLabel *label(QWidget *parent, const char *name, QPoint position, const QString &text)
{
    auto *caption = named(new QLabel(text, parent), name);
    caption->move(position);
    caption->adjustSize();
    return caption;
}

QLabel *dot(QWidget *parent, const char *name, QPoint position)
{
    auto *caption = named(new QLabel(QStringLiteral("."), parent), name);
    caption->setGeometry(QRect(position, QSize(11, 37)));
    caption->setFont(face(false, 32, true));
    colour(caption, QPalette::Window, Red, true);
    return caption;
}

void edit(QWidget *parent, const char *name, QRect geometry, const QFont &font, const char *text)
{
    auto *line = named(new QLineEdit(QString::fromLatin1(text), parent), name);
    line->setReadOnly(true);
    line->setGeometry(geometry);
    line->setFont(font);
    colour(line, QPalette::Base, Silver, false);
}

// A spin edit as stock parts: the entry box and the two arrow buttons in one widget.
void spin(QWidget *parent, const char *name, QRect geometry, const char *text)
{
    auto *box = named(new QWidget(parent), name);
    box->setGeometry(geometry);
    box->setFont(face(false, 16));
    auto *line = new QLineEdit(QString::fromLatin1(text), box);
    box->setFocusProxy(line);
    constexpr int arrowWidth = 16;
    const int half = geometry.height() / 2;
    line->setGeometry(0, 0, geometry.width() - arrowWidth, geometry.height());
    for (bool up : {true, false}) {
        auto *arrow = new QToolButton(box);
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        arrow->setAutoRepeatDelay(400);
        arrow->setAutoRepeatInterval(100);
        arrow->setGeometry(geometry.width() - arrowWidth, up ? 0 : half, arrowWidth,
                           up ? half : geometry.height() - half);
    }
}

void buildMainPage(QWidget *page, const QColor &buttonFace)
{
    QFrame *panel2 = panel(page, "Panel2", QFrame::Raised, 3, buttonFace);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel2);

    label(panel2, "Label1", {16, 8}, QStringLiteral("Network IP in Decimal"));
    label(panel2, "Label2", {48, 80}, QStringLiteral("Network Class"));
    label(panel2, "Label3", {308, 16}, QStringLiteral("Network IP in Binary"));
    label(panel2, "Label7", {24, 112}, QStringLiteral("Bits availabe for Subnet Mask"));
    label(panel2, "Label8", {24, 140}, QStringLiteral("Use this many bits"));
    label(panel2, "Label10", {4, 228}, QStringLiteral("Subnet Mask "));
    label(panel2, "Label9", {288, 224}, QStringLiteral("Subnet Mask in Binary"));
    label(panel2, "Label12", {288, 116}, QStringLiteral("Hosts per Subnet"));
    label(panel2, "Label11", {288, 72}, QStringLiteral("Total Subnets"));
    label(panel2, "Label14", {396, 56}, QStringLiteral("Useable Subnets "));
    label(panel2, "Label15", {396, 116}, QStringLiteral("Useable Hosts"));
    label(panel2, "Label13", {396, 72}, QStringLiteral("Can't use first and last"));
    label(panel2, "Label19", {4, 176}, QStringLiteral("Host IP Address to process"));
    label(panel2, "Label21", {288, 184}, QStringLiteral("Host IP in Binary"));
    label(panel2, "Label20", {284, 264}, QStringLiteral("Network Portion in Binary"));
    label(panel2, "Label22", {284, 304}, QStringLiteral("Host Portion in Binary"));
    label(panel2, "Label23", {4, 268}, QStringLiteral("Network Portion"));
    label(panel2, "Label24", {4, 308}, QStringLiteral("Host Portion"));

    const QFont sans13 = face(false, 13);
    const QFont fixed13 = face(true, 13);
    edit(panel2, "NetworkClassEdit", {136, 68, 41, 45}, face(false, 32), "C");
    edit(panel2, "NetworkIPInBinaryEdit", {308, 32, 300, 24}, fixed13, "11000111 00000000 00000000 00000000 ");
    edit(panel2, "SubnetBitsAvailableEdit", {204, 108, 37, 24}, sans13, "6");
    spin(panel2, "SubnetBitsSpinEdit", {136, 136, 57, 30}, "0");
    edit(panel2, "SubnetMaskEdit", {4, 243, 205, 24}, fixed13, "255.255.255.000");
    edit(panel2, "SubnetMaskInBinaryEdit", {284, 239, 300, 24}, fixed13, "11111111 11111111 11111111 00000000");
    edit(panel2, "NumberOfHostsPerSubnetEdit", {288, 132, 93, 24}, sans13, "0");
    edit(panel2, "NumberOfSubnetsEdit", {288, 88, 93, 24}, sans13, "0");
    edit(panel2, "UseableSubnetsEdit", {396, 88, 105, 24}, sans13, "0");
    edit(panel2, "UseableHostsEdit", {396, 132, 93, 24}, sans13, "256");
    spin(panel2, "IPSpinEdit1", {8, 28, 57, 30}, "199");
    spin(panel2, "IPSpinEdit2", {76, 28, 57, 30}, "0");
    spin(panel2, "IPSpinEdit3", {144, 28, 57, 30}, "0");
    spin(panel2, "IPSpinEdit4", {208, 28, 57, 30}, "0");
    spin(panel2, "HostSpinEdit1", {4, 192, 57, 30}, "199");
    spin(panel2, "HostSpinEdit2", {72, 192, 57, 30}, "0");
    spin(panel2, "HostSpinEdit3", {140, 192, 57, 30}, "0");
    spin(panel2, "HostSpinEdit4", {204, 192, 57, 30}, "0");
    edit(panel2, "HostIPinBinaryEdit", {284, 199, 300, 24}, fixed13, "11000111 00000000 00000000 00000000 ");
    edit(panel2, "HostNetworkPortionInBinaryEdit", {284, 279, 300, 24}, fixed13, "11000111 00000000 00000000 --------");
    edit(panel2, "HostHostPortionInBinaryEdit", {284, 319, 300, 24}, fixed13, "-------- -------- -------- 00000000");
    edit(panel2, "HostNetworkPortionInDecimalEdit", {4, 283, 173, 24}, fixed13, "199.000.000.000");
    edit(panel2, "HostHostPortionInDecimalEdit", {4, 321, 173, 24}, fixed13, "000.000.000.000");

    dot(panel2, "Label4", {64, 24});
    dot(panel2, "Label5", {132, 24});
    dot(panel2, "Label6", {200, 24});
    dot(panel2, "Label16", {60, 188});
    dot(panel2, "Label17", {128, 188});
    dot(panel2, "Label18", {196, 188});
}

void buildDetailsPage(QWidget *page)
{
    auto *top = named(new QLabel(QStringLiteral("Subnet details based on settings in main tab."), page),
                      "SubnetDetailsTopLabel");
    top->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    top->setFixedHeight(16);
    colour(top, QPalette::Window, Red, true);

    auto *grid = named(new QTableWidget(5, 5, page), "SubnetStringGrid");
    grid->setFont(face(true, 11));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(64);
    grid->verticalHeader()->setDefaultSectionSize(24);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QFrame *panel3 = panel(page, "Panel3", QFrame::Raised, 1, Red);
    panel3->setFixedHeight(37);
    label(panel3, "Label25", {8, 9}, QStringLiteral("Select subnet"));
    spin(panel3, "SelectASubnetSpinEdit", {92, 4, 85, 30}, "0");
    QLabel *rowLimitNote = label(
        panel3, "Label26", {192, 8},
        QStringLiteral("If the number of hosts is > 256, then only the first 256 hosts are displayed."));
    colour(rowLimitNote, QPalette::Window, Grey, true);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(panel3);
    layout->addWidget(grid, 1);
}

std::unique_ptr<QWidget> buildSubnetForm()
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("SubnetForm"));
    form->setWindowTitle(QStringLiteral("Veradine"));
    form->setWindowIcon(QIcon(QPixmap(program_icon_xpm)));
    form->resize(630, 443);
    colour(form.get(), QPalette::Window, Aqua, true);
    form->setFont(face(false, 13));

    QFrame *panel1 = panel(form.get(), "Panel1", QFrame::Raised, 3, Yellow);
    panel1->setGeometry(0, 0, 630, 49);
    auto *exitButton = named(new QPushButton(QStringLiteral("Exit"), panel1), "ExitButton");
    exitButton->setGeometry(540, 4, 87, 37);
    exitButton->setFont(face(false, 32));
    auto *aboutButton = named(new QPushButton(QStringLiteral("About"), panel1), "AboutButton");
    aboutButton->setGeometry(4, 4, 81, 33);
    aboutButton->setFont(face(false, 16));

    auto *resizeStrip = named(new QWidget(form.get()), "Splitter2");
    resizeStrip->setCursor(Qt::SplitHCursor);
    resizeStrip->setGeometry(0, 49, 3, 394);

    auto *notebook = named(new QTabWidget(form.get()), "TabbedNotebook1");
    notebook->setGeometry(3, 49, 627, 394);
    notebook->tabBar()->setFont(face(false, 11));
    auto *mainPage = new QWidget(notebook);
    auto *detailsPage = new QWidget(notebook);
    buildMainPage(mainPage, form->palette().color(QPalette::Button));
    buildDetailsPage(detailsPage);
    notebook->addTab(mainPage, QStringLiteral("Main"));
    notebook->addTab(detailsPage, QStringLiteral("Subnet Details"));
    detailsPage->setEnabled(false);
    // The pages "Any Prefix", "Planner" and "Practice" are built when first shown: three empty pages
    // at start-up.
    notebook->addTab(new QWidget(notebook), QStringLiteral("Any Prefix"));
    notebook->addTab(new QWidget(notebook), QStringLiteral("Planner"));
    notebook->addTab(new QWidget(notebook), QStringLiteral("Practice"));

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->virtualGeometry();
        form->move(desktop.x() + qMax(0, (desktop.width() - 638) / 2),
                   desktop.y() + qMax(0, (desktop.height() - 470) / 2));
    }
    return form;
}

QLabel *boxLabel(QWidget *parent, const char *name, QPoint position, const QString &text)
{
    auto *caption = named(new QLabel(text, parent), name);
    caption->setFont(face(false, 11, true));
    caption->move(position);
    caption->adjustSize();
    return caption;
}

std::unique_ptr<QDialog> buildAboutBox(QWidget *owner)
{
    auto box = std::make_unique<QDialog>(owner);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                        | Qt::MSWindowsFixedSizeDialogHint);
    box->setFixedSize(304, 225);
    box->setWindowTitle(QStringLiteral("About"));
    const QColor buttonFace = box->palette().color(QPalette::Button);
    colour(box.get(), QPalette::Window, Aqua, true);

    QFrame *panel1 = panel(box.get(), "Panel1", QFrame::Sunken, 2, buttonFace);
    panel1->setGeometry(0, 0, 304, 197);
    colour(panel1, QPalette::WindowText, Black, true);
    auto *ok = named(new QPushButton(QStringLiteral("OK"), box.get()), "OKButton");
    ok->setGeometry(111, 198, 77, 27);
    ok->setFont(face(false, 11, true));
    ok->setDefault(true);
    colour(ok, QPalette::ButtonText, Black, false);

    named(new QLabel(panel1), "ProgramIcon")->setGeometry(8, 8, 65, 57);
    boxLabel(panel1, "ProductName", {88, 16}, QString());
    boxLabel(panel1, "Version", {88, 40}, QStringLiteral("Version: "));
    boxLabel(panel1, "Copyright", {8, 72}, QStringLiteral("Copyright \u00A9 2026"));
    QLabel *comments = boxLabel(panel1, "Comments", {120, 72}, QStringLiteral("by the Veradine contributors"));
    comments->setWordWrap(true);
    comments->resize(94, comments->heightForWidth(94));
    boxLabel(panel1, "LicencedTo", {4, 180}, QStringLiteral("Licenced To: "));
    named(new QLabel(panel1), "Image1")->setGeometry(237, 8, 60, 57);

    QFrame *panel2 = panel(panel1, "Panel2", QFrame::Sunken, 3, Yellow);
    panel2->setGeometry(24, 96, 261, 81);
    boxLabel(panel2, "Label3", {16, 60}, QStringLiteral("E-mail: veradine@example.invalid"));
    boxLabel(panel2, "Label5", {16, 48}, QStringLiteral("Tel/Fax: +00 000 000 000"));
    boxLabel(panel2, "Label4", {16, 32}, QStringLiteral("Exampletown, Region, Country 00000"));
    boxLabel(panel2, "Label2", {16, 20}, QStringLiteral("Example Street 1"));
    boxLabel(panel2, "Label1", {8, 8}, QStringLiteral("The Veradine Project"));
    return box;
}

} // namespace

StockForms::StockForms()
    : SubnetForm(buildSubnetForm())
    , AboutBox(buildAboutBox(SubnetForm.get()))
{
}

StockForms::~StockForms()
{
    AboutBox.reset();
}
