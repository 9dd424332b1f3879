// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "about_box.h"

#include "design.h"
#include "dispatch.h"
#include "panel.h"
#include "program_icon.h"
#include "version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

using namespace DesignColour;

// The design is laid out in pixels at 96 dpi; Qt scales these logical pixels with the screen.
constexpr int ClientWidth = 304;
constexpr int ClientHeight = 225;
constexpr int Panel1Height = 197;
constexpr int CommentsWidth = 94;

// The maker's lines.
const char *const CopyrightLine = "Copyright \u00A9 2026";
const char *const AuthorLine = "by the Veradine contributors";
const char *const MakerName = "The Veradine Project";
const char *const MakerStreet = "Example Street 1";
const char *const MakerTown = "Exampletown, Region, Country 00000";
const char *const MakerPhone = "Tel/Fax: +00 000 000 000";
const char *const MakerMail = "E-mail: veradine@example.invalid";
const char *const LicenceLine = "Licenced To: every user of Veradine";

// MS Sans Serif 8 pt bold, 11 pixels high.
QFont boxFont()
{
    return designFont(FontFace::Sans, 11, true);
}

// A label sized to its text, with its top-left corner at position.
QLabel *makeLabel(QWidget *parent, const char *name, QPoint position, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(boxFont());
    label->move(position);
    label->adjustSize();
    return label;
}

// A picture area; the picture is drawn at its natural size from the top-left corner, clipped by
// the area.
QLabel *makePicture(QWidget *parent, const char *name, QRect area)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setGeometry(area);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return picture;
}

// A push button of the OK kind: its glyph stands 2 pixels from the left edge and the caption is
// centred in the space to the right of the glyph (a plain QPushButton centres both together).
class GlyphButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        constexpr int GlyphInset = 2;
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QIcon glyph = option.icon;
        const QString caption = option.text;
        option.icon = QIcon();
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButtonBevel, option);

        int captionLeft = 0;
        if (!glyph.isNull()) {
            const QSize size = iconSize();
            const QRect glyphRect(QPoint(GlyphInset, (height() - size.height()) / 2), size);
            glyph.paint(&painter, glyphRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            captionLeft = glyphRect.right() + 1;
        }
        painter.drawItemText(QRect(captionLeft, 0, width() - captionLeft, height()),
                             Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                             QPalette::ButtonText);

        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};

// The 60 x 87 true-colour picture of the box, kept at 24 bits a pixel.
QPixmap aboutPicture()
{
    return QPixmap::fromImage(
        QImage(QStringLiteral(":/about/about_picture.png")).convertToFormat(QImage::Format_RGB888));
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    buildWindow();
    Dispatch::bind(OKButton, &QPushButton::clicked, this, QStringLiteral("OKButtonClick"),
                   [this] { OKButtonClick(OKButton); });
}

void TAboutBox::buildWindow()
{
    // A dialog frame: fixed size, and a title bar whose only button is the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(ClientWidth, ClientHeight);
    setWindowTitle(QStringLiteral("About"));
    const QColor buttonFace = palette().color(QPalette::Button);
    setColour(this, QPalette::Window, Aqua);
    setAutoFillBackground(true);

    Panel1 = new Panel(this, Panel::Bevel::Lowered, Panel::Bevel::Raised, 2, buttonFace);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, ClientWidth, Panel1Height);
    // Everything on Panel1 writes in black; Panel2 below sets its labels back to the window text.
    setColour(Panel1, QPalette::WindowText, Black);

    OKButton = new GlyphButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 198, 77, 27);
    OKButton->setFont(boxFont());
    // The default button: Enter closes the box. Escape closes it as well (QDialog's reject, left as
    // it is): AboutButtonClick ignores how the box was closed, so every way of closing has the same
    // effect, and a dialog that ignored Escape would only surprise.
    OKButton->setDefault(true);
    setColour(OKButton, QPalette::ButtonText, Black);

    ProgramIcon = makePicture(Panel1, "ProgramIcon", {8, 8, 65, 57});
    ProgramIcon->setAccessibleName(QStringLiteral("Program icon"));
    ProductName = makeLabel(Panel1, "ProductName", {88, 16}, QString());
    Version = makeLabel(Panel1, "Version", {88, 40}, QStringLiteral("Version: "));
    Copyright = makeLabel(Panel1, "Copyright", {8, 72}, QString::fromUtf8(CopyrightLine));
    Comments = makeLabel(Panel1, "Comments", {120, 72}, QString::fromUtf8(AuthorLine));
    Comments->setWordWrap(true);
    Comments->resize(CommentsWidth, Comments->heightForWidth(CommentsWidth));
    LicencedTo = makeLabel(Panel1, "LicencedTo", {4, 180}, QStringLiteral("Licenced To: "));
    Image1 = makePicture(Panel1, "Image1", {237, 8, 60, 57});
    Image1->setAccessibleName(QStringLiteral("Picture"));

    Panel2 = new Panel(Panel1, Panel::Bevel::Raised, Panel::Bevel::Lowered, 3, Yellow);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(24, 96, 261, 81);
    setColour(Panel2, QPalette::WindowText, QGuiApplication::palette().color(QPalette::WindowText));
    Label3 = makeLabel(Panel2, "Label3", {16, 60}, QString::fromUtf8(MakerMail));
    Label5 = makeLabel(Panel2, "Label5", {16, 48}, QString::fromUtf8(MakerPhone));
    Label4 = makeLabel(Panel2, "Label4", {16, 32}, QString::fromUtf8(MakerTown));
    Label2 = makeLabel(Panel2, "Label2", {16, 20}, QString::fromUtf8(MakerStreet));
    Label1 = makeLabel(Panel2, "Label1", {8, 8}, QString::fromUtf8(MakerName));
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    loadPictures();
    Dispatch::runHandler(this, QStringLiteral("FormShow"), [this] { FormShow(this); });
    placeOnScreen();
    OKButton->setFocus(Qt::ActiveWindowFocusReason);
}

// The pictures are decoded when the box is first shown rather than at start-up, where they would
// only delay the main window.
void TAboutBox::loadPictures()
{
    if (!Image1->pixmap().isNull())
        return;
    ProgramIcon->setPixmap(programIconPixmap());
    Image1->setPixmap(aboutPicture());
    OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, OKButton));
}

// Centred on the screen the main window is on (the primary screen when there is none), whatever
// QDialog would pick relative to its parent.
void TAboutBox::placeOnScreen()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void TAboutBox::FormShow(QObject *)
{
    const QString title = QGuiApplication::applicationDisplayName();
    setWindowTitle(QStringLiteral("About ") + title);
    ProductName->setText(title);
    ProductName->adjustSize();
    Version->setText(QStringLiteral("Version ") + QLatin1String(ApplicationVersion));
    Version->adjustSize();
    LicencedTo->setText(QString::fromUtf8(LicenceLine));
    LicencedTo->adjustSize();
}

void TAboutBox::OKButtonClick(QObject *)
{
    close();
}
