// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// How Veradine looks on a real X server: the main window on both pages and the About box, grabbed
// from the screen and checked for size, placement, colours and digit groups that line up.
//
// Run through run_under_xvfb.sh (CTest does), once at scale 1 and once with QT_SCALE_FACTOR=2: the
// checks are in logical pixels (the 96 dpi design) and every picture coordinate is scaled by the
// window's device pixel ratio, so the same test shows that the layout scales in proportion.
// The pictures go to $VERADINE_SCREENSHOT_DIR (default: ./screenshots).

#include "about_box.h"
#include "plan_document.h"
#include "plan_editor.h"
#include "plan_file.h"
#include "plan_tree_model.h"
#include "planner_page.h"
#include "planner_tab.h"
#include "practice_page.h"
#include "prefix_page.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace fixture;

namespace {

const QColor Aqua(0, 255, 255);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);

// Where the design puts a control: its parent's name and its rectangle there. A width or height of
// 0 stands for "to the right or bottom edge of the notebook page": the page area is the style's (its
// tabs are drawn as this desktop draws them), within a few pixels of the design's 619 x 363 at (4, 27).
struct Placement
{
    const char *parent;
    QRect rect;
};

// The controls of the main window whose place and size the design gives.
const QList<QPair<const char *, Placement>> &mainWindowDesign()
{
    static const QList<QPair<const char *, Placement>> design = {
        {"Panel1", {"SubnetForm", {0, 0, 630, 49}}},
        {"ExitButton", {"Panel1", {540, 4, 87, 37}}},
        {"AboutButton", {"Panel1", {4, 4, 81, 33}}},
        {"Splitter2", {"SubnetForm", {0, 49, 3, 394}}},
        {"TabbedNotebook1", {"SubnetForm", {3, 49, 627, 394}}},
        {"NetworkClassEdit", {"Panel2", {136, 68, 41, 45}}},
        {"NetworkIPInBinaryEdit", {"Panel2", {308, 32, 300, 24}}},
        {"SubnetBitsAvailableEdit", {"Panel2", {204, 108, 37, 24}}},
        {"SubnetBitsSpinEdit", {"Panel2", {136, 136, 57, 30}}},
        {"SubnetMaskEdit", {"Panel2", {4, 243, 205, 24}}},
        {"SubnetMaskInBinaryEdit", {"Panel2", {284, 239, 300, 24}}},
        {"NumberOfHostsPerSubnetEdit", {"Panel2", {288, 132, 93, 24}}},
        {"NumberOfSubnetsEdit", {"Panel2", {288, 88, 93, 24}}},
        {"UseableSubnetsEdit", {"Panel2", {396, 88, 105, 24}}},
        {"UseableHostsEdit", {"Panel2", {396, 132, 93, 24}}},
        {"IPSpinEdit1", {"Panel2", {8, 28, 57, 30}}},
        {"IPSpinEdit2", {"Panel2", {76, 28, 57, 30}}},
        {"IPSpinEdit3", {"Panel2", {144, 28, 57, 30}}},
        {"IPSpinEdit4", {"Panel2", {208, 28, 57, 30}}},
        {"HostSpinEdit1", {"Panel2", {4, 192, 57, 30}}},
        {"HostSpinEdit2", {"Panel2", {72, 192, 57, 30}}},
        {"HostSpinEdit3", {"Panel2", {140, 192, 57, 30}}},
        {"HostSpinEdit4", {"Panel2", {204, 192, 57, 30}}},
        {"HostIPinBinaryEdit", {"Panel2", {284, 199, 300, 24}}},
        {"HostNetworkPortionInBinaryEdit", {"Panel2", {284, 279, 300, 24}}},
        {"HostHostPortionInBinaryEdit", {"Panel2", {284, 319, 300, 24}}},
        {"HostNetworkPortionInDecimalEdit", {"Panel2", {4, 283, 173, 24}}},
        {"HostHostPortionInDecimalEdit", {"Panel2", {4, 321, 173, 24}}},
        {"Label4", {"Panel2", {64, 24, 11, 37}}},
        {"Label5", {"Panel2", {132, 24, 11, 37}}},
        {"Label6", {"Panel2", {200, 24, 11, 37}}},
        {"Label16", {"Panel2", {60, 188, 11, 37}}},
        {"Label17", {"Panel2", {128, 188, 11, 37}}},
        {"Label18", {"Panel2", {196, 188, 11, 37}}},
        {"Panel2", {"page 0", {0, 0, 0, 0}}},
        {"SubnetDetailsTopLabel", {"page 1", {0, 0, 0, 16}}},
        {"Panel3", {"page 1", {0, 16, 0, 37}}},
        {"SubnetStringGrid", {"page 1", {0, 53, 0, 0}}},
        {"SelectASubnetSpinEdit", {"Panel3", {92, 4, 85, 30}}},
    };
    return design;
}

// The labels that size themselves to their captions: only their top-left corners are designed.
const QList<QPair<const char *, QPoint>> &labelPositions()
{
    static const QList<QPair<const char *, QPoint>> positions = {
        {"Label1", {16, 8}},     {"Label3", {308, 16}}, {"Label14", {396, 56}},  {"Label11", {288, 72}},
        {"Label13", {396, 72}},  {"Label2", {48, 80}},  {"Label7", {24, 112}},   {"Label12", {288, 116}},
        {"Label15", {396, 116}}, {"Label8", {24, 140}}, {"Label19", {4, 176}},   {"Label21", {288, 184}},
        {"Label9", {288, 224}},  {"Label10", {4, 228}}, {"Label20", {284, 264}}, {"Label23", {4, 268}},
        {"Label22", {284, 304}}, {"Label24", {4, 308}}, {"Label25", {8, 9}},     {"Label26", {192, 8}},
    };
    return positions;
}

QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("VERADINE_SCREENSHOT_DIR", QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

// A suffix for the picture files: "" at scale 1, "@2x" at scale 2.
QString scaleSuffix(qreal dpr)
{
    return dpr == 1.0 ? QString() : QStringLiteral("@%1x").arg(dpr);
}

// What the X server shows of a top-level window, in device pixels, once two grabs in a row agree:
// the window has been drawn and nothing is still on its way.
QImage grabFromScreen(QWidget *window)
{
    const auto grab = [window] {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage previous;
    QImage current;
    const bool settled = QTest::qWaitFor(
        [&] {
            previous = std::exchange(current, grab());
            return !current.isNull() && current == previous;
        },
        5000);
    if (!settled)
        qWarning("the window was still changing on the screen");
    return current;
}

// The colour of the logical pixel at p (the middle of its device pixels).
QColor colourAt(const QImage &picture, QPoint p, qreal dpr)
{
    const QPoint device(int(p.x() * dpr + dpr / 2), int(p.y() * dpr + dpr / 2));
    return picture.pixelColor(device);
}

QString describe(const QColor &colour)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The device x of the first ink of each blank-separated group of text in row band of an edit;
// a run of ink is a new group when the gap before it is wider than gapWidth device pixels.
QList<int> groupStarts(const QImage &picture, QRect band, int gapWidth)
{
    const QColor background = picture.pixelColor(band.right(), band.center().y());
    auto inked = [&](int x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QColor c = picture.pixelColor(x, y);
            if (qAbs(c.lightness() - background.lightness()) > 64)
                return true;
        }
        return false;
    };
    QList<int> starts;
    int lastInk = -1000;
    for (int x = band.left(); x <= band.right(); ++x) {
        if (!inked(x))
            continue;
        if (x - lastInk > gapWidth)
            starts << x;
        lastInk = x;
    }
    return starts;
}

// Controls that leave their parent, and text labels smaller than their text asks.
QStringList clippedControls(const QList<QWidget *> &controls)
{
    QStringList clipped;
    for (QWidget *control : controls) {
        if (!control->parentWidget()->rect().contains(control->geometry()))
            clipped << QStringLiteral("%1 leaves its parent").arg(control->objectName());
        const auto *label = qobject_cast<QLabel *>(control);
        if (label && label->pixmap().isNull() && !label->wordWrap()) {
            const QSize wanted = label->sizeHint();
            if (wanted.width() > label->width() || wanted.height() > label->height())
                clipped << QStringLiteral("%1 needs %2 x %3, has %4 x %5")
                               .arg(label->objectName())
                               .arg(wanted.width())
                               .arg(wanted.height())
                               .arg(label->width())
                               .arg(label->height());
        }
    }
    return clipped;
}

// The contents of the scroll area the widget lies in, if any.
const QWidget *scrolledContents(const QWidget *widget)
{
    for (const QWidget *inner = widget; inner; inner = inner->parentWidget()) {
        if (const auto *scroll = qobject_cast<const QScrollArea *>(inner))
            return scroll->widget();
    }
    return nullptr;
}

// The width a line edit draws its text in: inside its frame and Qt's text margin of 2, left of the
// first of the buttons at its right end.
int textRoom(const QLineEdit *edit)
{
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    int right = edit->width() - frame - 2;
    for (const QToolButton *button : edit->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (button->isVisible())
            right = qMin(right, button->x());
    }
    return right - (frame + 2) - edit->textMargins().left();
}

} // namespace

class LookTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowSizeAndScale();
    void controlsWhereDesigned_data();
    void controlsWhereDesigned();
    void labelsWhereDesigned();
    void mainPageColours_data();
    void mainPageColours();
    void detailsPageColours();
    void digitGroupsLineUp();
    void nothingClipped();
    void laterPages_data();
    void laterPages();
    void minimumSizeKeepsEverythingInReach();
    void anyPrefixShowsLongValuesWhole_data();
    void anyPrefixShowsLongValuesWhole();
    void planEditor();
    void aboutBox();
    void focusVisible_data();
    void focusVisible();

private:
    QWidget *find(const char *name) const;
    QRect inWindow(const QWidget *widget) const;

    std::unique_ptr<TSubnetForm> m_form;
    std::unique_ptr<TAboutBox> m_about;
    QImage m_mainPage; // page "Main" as first shown
    QImage m_detailsPage; // page "Subnet Details" listing a subnet
    qreal m_dpr = 1.0;
    QPoint m_pageOrigin; // the notebook's page area in the window
};

void LookTest::initTestCase()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        QSKIP("needs a real X server: run it through tests/run_under_xvfb.sh");
    initApplication();

    m_form = shownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_dpr = m_form->devicePixelRatioF();
    m_pageOrigin = inWindow(ui(m_form).TabbedNotebook1->widget(0)).topLeft();
    const QString dir = screenshotDir();

    m_mainPage = grabFromScreen(m_form.get());
    QVERIFY(m_mainPage.save(dir + QStringLiteral("/main-window%1.png").arg(scaleSuffix(m_dpr))));

    // Subnet 2 of 199.0.0.0 with 2 subnet bits: a listing with rows to show.
    ui(m_form).SubnetBitsSpinEdit->setValue(2);
    ui(m_form).TabbedNotebook1->setPageIndex(1);
    ui(m_form).SelectASubnetSpinEdit->setValue(2);
    m_detailsPage = grabFromScreen(m_form.get());
    QVERIFY(m_detailsPage.save(dir + QStringLiteral("/subnet-details%1.png").arg(scaleSuffix(m_dpr))));
    ui(m_form).TabbedNotebook1->setPageIndex(0);
    ui(m_form).SubnetBitsSpinEdit->setValue(0);
}

void LookTest::cleanupTestCase()
{
    m_about.reset();
    m_form.reset();
}

QWidget *LookTest::find(const char *name) const
{
    if (qstrcmp(name, "SubnetForm") == 0)
        return m_form.get();
    if (qstrcmp(name, "page 0") == 0)
        return ui(m_form).TabbedNotebook1->widget(0);
    if (qstrcmp(name, "page 1") == 0)
        return ui(m_form).TabbedNotebook1->widget(1);
    return m_form->findChild<QWidget *>(QString::fromLatin1(name));
}

QRect LookTest::inWindow(const QWidget *widget) const
{
    return QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size());
}

void LookTest::windowSizeAndScale()
{
    // The design is 96 dpi; Qt turns any other density into a device pixel ratio.
    QCOMPARE(m_form->size(), QSize(630, 443));
    QCOMPARE(m_form->logicalDpiX(), 96);
    const qreal requested = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    QCOMPARE(m_dpr, requested);
    QCOMPARE(m_mainPage.size(), QSize(630, 443) * m_dpr);
    QCOMPARE(m_detailsPage.size(), QSize(630, 443) * m_dpr);

    // The notebook's page area: the style draws the tabs and the frame, but the pages stay within a few
    // pixels of the design, so that every control placed on them keeps its place and fits.
    const QRect design(3 + 4, 49 + 27, 619, 363);
    const QRect page = inWindow(ui(m_form).TabbedNotebook1->widget(0));
    QCOMPARE(inWindow(ui(m_form).TabbedNotebook1->widget(1)), page);
    QVERIFY2(qAbs(page.left() - design.left()) <= 4 && qAbs(page.top() - design.top()) <= 4
                 && qAbs(page.right() - design.right()) <= 4 && qAbs(page.bottom() - design.bottom()) <= 4,
             qPrintable(QStringLiteral("page area at (%1, %2), %3 x %4")
                            .arg(page.x())
                            .arg(page.y())
                            .arg(page.width())
                            .arg(page.height())));
}

void LookTest::controlsWhereDesigned_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    for (const auto &[name, placement] : mainWindowDesign())
        QTest::newRow(name) << QString::fromLatin1(placement.parent) << placement.rect;
}

void LookTest::controlsWhereDesigned()
{
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    const QWidget *control = find(QTest::currentDataTag());
    QVERIFY(control);
    const QWidget *parentWidget = find(qPrintable(parent));
    QVERIFY(parentWidget);
    QCOMPARE(control->parentWidget(), parentWidget);
    if (rect.width() == 0)
        rect.setWidth(parentWidget->width() - rect.x());
    if (rect.height() == 0)
        rect.setHeight(parentWidget->height() - rect.y());
    QCOMPARE(control->geometry(), rect);
}

void LookTest::labelsWhereDesigned()
{
    for (const auto &[name, position] : labelPositions()) {
        const auto *label = m_form->findChild<QLabel *>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        QVERIFY2(label->pos() == position, name);
    }
}

void LookTest::mainPageColours_data()
{
    QTest::addColumn<QPoint>("where"); // logical pixel in the window
    QTest::addColumn<QColor>("colour");

    // Sample points from the design, away from text and bevels.
    QTest::newRow("window, strip left of the notebook") << QPoint(1, 200) << Aqua;
    QTest::newRow("top panel, between the buttons") << QPoint(300, 24) << Yellow;
    QTest::newRow("dot label between network octets 1 and 2") << m_pageOrigin + QPoint(64 + 5, 24 + 3) << Red;
    QTest::newRow("dot label between host octets 3 and 4") << m_pageOrigin + QPoint(196 + 5, 188 + 3) << Red;
    QTest::newRow("page panel, empty right part")
        << m_pageOrigin + QPoint(600, 100) << QGuiApplication::palette().color(QPalette::Button);

    // Every read-only edit is silver inside its frame, right of its text.
    for (const auto &[name, placement] : mainWindowDesign()) {
        const QString n = QString::fromLatin1(name);
        if (qstrcmp(placement.parent, "Panel2") == 0 && n.endsWith(QStringLiteral("Edit")) && !n.contains("Spin")) {
            const QRect r = placement.rect.translated(m_pageOrigin);
            QTest::newRow(name) << QPoint(r.right() - 4, r.center().y()) << Silver;
        }
    }
    // The spin edits keep the desktop's window background for text entry.
    const QRect spin = QRect(8, 28, 57, 30).translated(m_pageOrigin);
    QTest::newRow("IPSpinEdit1, entry part")
        << QPoint(spin.right() - 20, spin.center().y()) << QGuiApplication::palette().color(QPalette::Base);
}

void LookTest::mainPageColours()
{
    QFETCH(QPoint, where);
    QFETCH(QColor, colour);
    const QColor seen = colourAt(m_mainPage, where, m_dpr);
    QVERIFY2(seen == colour,
             qPrintable(QStringLiteral("%1 at (%2, %3), expected %4")
                            .arg(describe(seen))
                            .arg(where.x())
                            .arg(where.y())
                            .arg(describe(colour))));
}

void LookTest::detailsPageColours()
{
    struct Sample
    {
        const char *what;
        QPoint where;
        QColor colour;
    };
    const QList<Sample> samples = {
        {"top label, left of its centred text", m_pageOrigin + QPoint(3, 8), Red},
        {"Panel3, left of Label25", m_pageOrigin + QPoint(0 + 4, 16 + 20), Red},
        {"Panel3, between the spin edit and Label26", m_pageOrigin + QPoint(184, 16 + 20), Red},
        {"Label26, its top-left corner", m_pageOrigin + QPoint(192, 16 + 8), Grey},
        {"window, strip left of the notebook", QPoint(1, 300), Aqua},
        {"top panel", QPoint(300, 24), Yellow},
    };
    for (const Sample &sample : samples) {
        const QColor seen = colourAt(m_detailsPage, sample.where, m_dpr);
        QVERIFY2(seen == sample.colour,
                 qPrintable(
                     QStringLiteral("%1: %2, expected %3").arg(sample.what, describe(seen), describe(sample.colour))));
    }
}

void LookTest::digitGroupsLineUp()
{
    // The binary texts share a fixed-pitch font, so the four groups of eight digits stand in the same
    // columns in every edit: the host address over the mask over its two portions.
    const QList<ReadOnlyEdit *> stacked = {ui(m_form).HostIPinBinaryEdit, ui(m_form).SubnetMaskInBinaryEdit,
                                           ui(m_form).HostNetworkPortionInBinaryEdit,
                                           ui(m_form).HostHostPortionInBinaryEdit};
    for (ReadOnlyEdit *edit : stacked + QList<ReadOnlyEdit *>{ui(m_form).NetworkIPInBinaryEdit})
        QVERIFY2(QFontInfo(edit->font()).fixedPitch(), qPrintable(edit->objectName()));

    const QFontMetrics metrics(ui(m_form).SubnetMaskInBinaryEdit->font());
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0')) * m_dpr;
    const int gap = int(advance * 0.75);
    // The text row of an edit, in device pixels of the picture.
    auto band = [this](const QLineEdit *edit) {
        const QRect r = inWindow(edit);
        const QRect text(r.left() + 2, r.top() + 4, r.width() - 4, r.height() - 8);
        return QRect(text.topLeft() * m_dpr, text.size() * m_dpr);
    };

    QList<QList<int>> starts;
    for (const ReadOnlyEdit *edit : stacked) {
        starts << groupStarts(m_mainPage, band(edit), gap);
        QVERIFY2(starts.last().size() == 4,
                 qPrintable(QStringLiteral("%1: %2 groups in \"%3\"")
                                .arg(edit->objectName())
                                .arg(starts.last().size())
                                .arg(edit->text())));
    }
    // The network address, in an edit placed 24 pixels further right, measured from its own left.
    QList<int> network = groupStarts(m_mainPage, band(ui(m_form).NetworkIPInBinaryEdit), gap);
    QCOMPARE(network.size(), 4);
    const int shift = int((ui(m_form).NetworkIPInBinaryEdit->x() - ui(m_form).SubnetMaskInBinaryEdit->x()) * m_dpr);
    for (int &x : network)
        x -= shift;
    starts << network;

    // Glyphs differ in their side bearings ("1", "0", "-"), so columns agree to within a third of a cell;
    // groups are nine cells apart.
    const qreal tolerance = advance / 3 + 1;
    for (int group = 0; group < 4; ++group) {
        for (const QList<int> &row : starts) {
            QVERIFY2(qAbs(row[group] - starts[0][group]) <= tolerance,
                     qPrintable(QStringLiteral("group %1 starts at %2, against %3")
                                    .arg(group + 1)
                                    .arg(row[group])
                                    .arg(starts[0][group])));
        }
        if (group > 0)
            QVERIFY(qAbs(starts[1][group] - starts[1][group - 1] - 9 * advance) <= tolerance);
    }
}

void LookTest::nothingClipped()
{
    // On both pages each control lies within its parent, and each label is as large as its text asks.
    QList<QWidget *> controls;
    for (const auto &[name, placement] : mainWindowDesign())
        controls << find(name);
    for (const auto &[name, position] : labelPositions())
        controls << find(name);
    QStringList clipped = clippedControls(controls);
    for (QPushButton *button : {ui(m_form).ExitButton, ui(m_form).AboutButton}) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        if (textWidth > button->width())
            clipped << QStringLiteral("%1 text is %2 wide").arg(button->objectName()).arg(textWidth);
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
}

void LookTest::laterPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("picture");
    QTest::newRow("Any Prefix") << 2 << QStringLiteral("any-prefix");
    QTest::newRow("Planner") << 3 << QStringLiteral("planner");
    QTest::newRow("Practice") << 4 << QStringLiteral("practice");
}

// A caption as it is drawn: an "&" marks the next letter as the Alt key, and is not drawn itself.
static QString shownText(const QString &caption)
{
    return QString(caption).replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

void LookTest::laterPages()
{
    // The pages "Any Prefix" and "Planner" with figures and a plan: every control lies inside the page,
    // no two overlap, every label and button shows its whole text, and the figures their whole value.
    QFETCH(int, page);
    QFETCH(QString, picture);
    ui(m_form).TabbedNotebook1->setPageIndex(page);
    QWidget *area = ui(m_form).TabbedNotebook1->widget(page);
    if (page == 2) {
        ui(m_form).AnyPrefix->entry()->setText(QStringLiteral("10.20.0.0/22"));
    } else if (page == 4) {
        // The second problem of a known code, the one with the most answer boxes, with a wrong
        // answer checked and the working shown.
        PracticePage *practice = ui(m_form).Practice;
        practice->codeEntry()->setText(QStringLiteral("C2-7KQ4"));
        practice->startTypedCode();
        practice->button(QStringLiteral("PracticeNextButton"))->click();
        const QStringList answers = {"62.9.64.0", "62.9.64.1", "62.9.127.254", "62.9.127.254"};
        for (int i = 0; i < answers.size(); ++i)
            practice->answerBox(i)->setText(answers[i]);
        practice->button(QStringLiteral("PracticeCheckButton"))->click();
        practice->button(QStringLiteral("PracticeWorkingButton"))->click();
    } else {
        ui(m_form).Planner->networkEdit()->setText(QStringLiteral("192.168.0.0/24"));
        ui(m_form).Planner->setMode(PlannerPage::Mode::Vlsm);
        // The guide's worked example (the list starts empty).
        ui(m_form).Planner->setRequests({{"Sales", "50"}, {"Office", "20"}, {"Lab", "10"}, {"Link", "2"}});
    }
    const QImage shot = grabFromScreen(m_form.get());
    QVERIFY(shot.save(screenshotDir() + QStringLiteral("/%1%2.png").arg(picture, scaleSuffix(m_dpr))));
    QCOMPARE(shot.size(), QSize(630, 443) * m_dpr);

    // The controls a user sees, not the parts inside them (a table's viewport, a spin box's entry).
    QList<QWidget *> controls;
    for (QWidget *widget : area->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"))
            continue;
        if (widget->objectName().endsWith(QStringLiteral("Page"))
            || (widget->objectName().endsWith(QStringLiteral("Box")) && !qobject_cast<QComboBox *>(widget)))
            continue;
        controls << widget;
    }
    QVERIFY(controls.size() > 8);
    QStringList faults;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // A control in a scrolled area lies within what the area scrolls, which lies within the page.
        const QWidget *bounds = scrolledContents(controls[i]);
        const QRect inside = bounds ? QRect(bounds->mapTo(area, QPoint(0, 0)), bounds->size()) : area->rect();
        const QRect r(controls[i]->mapTo(area, QPoint(0, 0)), controls[i]->size());
        if (!inside.contains(r))
            faults << QStringLiteral("%1 leaves the page").arg(controls[i]->objectName());
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect other(controls[j]->mapTo(area, QPoint(0, 0)), controls[j]->size());
            if (r.intersects(other) && !controls[i]->isAncestorOf(controls[j])
                && !controls[j]->isAncestorOf(controls[i]))
                faults << QStringLiteral("%1 overlaps %2").arg(controls[i]->objectName(), controls[j]->objectName());
        }
        if (auto *label = qobject_cast<QLabel *>(controls[i]); label && !label->wordWrap()
            && label->fontMetrics().horizontalAdvance(shownText(label->text())) > label->contentsRect().width())
            faults << QStringLiteral("%1 cuts its text").arg(label->objectName());
        if (auto *label = qobject_cast<QLabel *>(controls[i]); label && label->wordWrap()
            && label->heightForWidth(label->contentsRect().width()) > label->contentsRect().height())
            faults << QStringLiteral("%1 cuts its lines").arg(label->objectName());
        if (auto *button = qobject_cast<QPushButton *>(controls[i]);
            button && button->fontMetrics().horizontalAdvance(shownText(button->text())) > button->width())
            faults << QStringLiteral("%1 cuts its text").arg(button->objectName());
        if (auto *edit = qobject_cast<QLineEdit *>(controls[i]);
            edit && edit->isReadOnly() && edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width() - 30)
            faults << QStringLiteral("%1 cuts \"%2\"").arg(edit->objectName(), edit->text());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    ui(m_form).TabbedNotebook1->setPageIndex(0);
}

void LookTest::minimumSizeKeepsEverythingInReach()
{
    // The window goes no smaller than its design, where the Exit button and every control of the
    // classful pages stand whole; asked for less, it stays at that size.
    const QSize design(630, 443);
    QCOMPARE(m_form->minimumSize(), design);
    m_form->resize(400, 300);
    QCOMPARE(m_form->size(), design);
    const QRect exit = inWindow(ui(m_form).ExitButton);
    QVERIFY2(m_form->rect().contains(exit), qPrintable(QStringLiteral("Exit at %1, %2").arg(exit.x()).arg(exit.y())));
    m_form->resize(design);
}

void LookTest::anyPrefixShowsLongValuesWhole_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QSize>("size"); // of the window
    QTest::addColumn<QStringList>("whole"); // figure=text: shown whole, from its start
    // The longest texts of each kind: an address with every group of four digits, a count to
    // 2^128, a netmask and a wildcard of eight groups.
    const QList<std::pair<const char *, QStringList>> cases = {
        {"2001:db8:abcd::/46",
         {"PrefixNetworkEdit=2001:db8:abcc::/46", "PrefixAddressesEdit=4,835,703,278,458,516,698,824,704",
          "PrefixHostsEdit=4,835,703,278,458,516,698,824,703", "PrefixWildcardEdit=::3:ffff:ffff:ffff:ffff:ffff",
          "PrefixLastHostEdit=2001:db8:abcf:ffff:ffff:ffff:ffff:ffff"}},
        {"::/0",
         {"PrefixAddressesEdit=340,282,366,920,938,463,463,374,607,431,768,211,456",
          "PrefixWildcardEdit=ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
          "PrefixLastHostEdit=ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"}},
        {"2001:db8:1234:5678:9abc:def0:1234:5678/127",
         {"PrefixNetworkEdit=2001:db8:1234:5678:9abc:def0:1234:5678/127",
          "PrefixNetmaskEdit=ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe",
          "PrefixFirstHostEdit=2001:db8:1234:5678:9abc:def0:1234:5678",
          "PrefixLastHostEdit=2001:db8:1234:5678:9abc:def0:1234:5679"}},
        {"255.255.255.255/0", {"PrefixAddressesEdit=4,294,967,296", "PrefixBroadcastEdit=255.255.255.255"}},
    };
    const QSize minimum = m_form->minimumSize();
    for (const auto &[prefix, whole] : cases) {
        QTest::addRow("%s, default size", prefix) << QString::fromLatin1(prefix) << QSize(630, 443) << whole;
        QTest::addRow("%s, minimum size", prefix) << QString::fromLatin1(prefix) << minimum << whole;
    }
}

void LookTest::anyPrefixShowsLongValuesWhole()
{
    // Every figure of Any Prefix is readable whole: its text fits its box, or the box says that it
    // shows it in part and offers the whole (its tooltip, its Copy button). Addresses, masks and
    // counts always fit, shown from their start. Each figure lies where the page can show it: no
    // wider than the page, and scrolled to when the focus comes to it.
    QFETCH(QString, prefix);
    QFETCH(QSize, size);
    QFETCH(QStringList, whole);
    m_form->resize(size);
    ui(m_form).TabbedNotebook1->setPageIndex(2);
    PrefixPage *page = ui(m_form).AnyPrefix;
    page->entry()->setText(prefix);
    QCOMPARE(page->errorLabel()->text(), QString());
    const QImage shot = grabFromScreen(m_form.get());
    QCOMPARE(shot.size(), size * m_dpr);
    if (prefix == QLatin1String("2001:db8:abcd::/46") && size == QSize(630, 443))
        QVERIFY(shot.save(screenshotDir() + QStringLiteral("/any-prefix-ipv6%1.png").arg(scaleSuffix(m_dpr))));

    QStringList faults;
    for (const QString &pair : whole) {
        const ReadOnlyEdit *edit = page->figure(pair.section(u'=', 0, 0));
        QVERIFY2(edit, qPrintable(pair));
        if (edit->text() != pair.section(u'=', 1))
            faults << QStringLiteral("%1 shows \"%2\"").arg(edit->objectName(), edit->text());
    }
    const QWidget *pageArea = ui(m_form).TabbedNotebook1->widget(2);
    for (ReadOnlyEdit *edit : page->findChildren<ReadOnlyEdit *>()) {
        if (edit->text().isEmpty())
            continue;
        const QString name = edit->objectName();
        const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
        const bool fits = needed <= textRoom(edit);
        const bool longList = name == u"PrefixReverseEdit" || name == u"PrefixReachableEdit"
            || name == u"PrefixTypeEdit" || name == u"PrefixHostRuleEdit";
        if (!fits && !longList)
            faults << QStringLiteral("%1 needs %2 pixels for \"%3\", has %4")
                          .arg(name)
                          .arg(needed)
                          .arg(edit->text())
                          .arg(textRoom(edit));
        if (!fits && longList) {
            // Said and offered: the three dots at its end, the whole in its tooltip and its Copy.
            const QString full = edit->property("fullText").toString().isEmpty()
                ? edit->text()
                : edit->property("fullText").toString();
            if (!page->shownInPart(edit))
                faults << name + QStringLiteral(" is cut without a word");
            if (!QTextDocumentFragment::fromHtml(edit->toolTip()).toPlainText().contains(full))
                faults << name + QStringLiteral("'s tooltip lacks the whole text");
            QApplication::clipboard()->clear();
            edit->actions().first()->trigger();
            if (QApplication::clipboard()->text() != full)
                faults << name + QStringLiteral("'s Copy copies something else");
        }
        // Within the page's width, and scrolled to when it takes the focus.
        const QRect r(edit->mapTo(pageArea, QPoint(0, 0)), edit->size());
        if (r.left() < 0 || r.right() >= pageArea->width())
            faults << name + QStringLiteral(" runs past the page's sides");
        edit->setFocus(Qt::TabFocusReason);
        const QRect seen(edit->mapTo(pageArea, QPoint(0, 0)), edit->size());
        if (!pageArea->rect().contains(seen))
            faults << name + QStringLiteral(" stays out of sight with the focus");
    }
    ui(m_form).TabbedNotebook1->setPageIndex(0);
    m_form->resize(630, 443);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// The campus plan of the reference plans with an IPv6 site beside it: blocks of both families, the
// longest texts an IPv6 block shows (a /64's hosts and last address).
const char *const SiteV6Blocks = R"(,
{"prefix": "2001:db8:abcd::/48", "name": "Site v6", "description": "The campus's IPv6 site", "status": "container"},
{"prefix": "2001:db8:abcd:1000::/52", "parent": "2001:db8:abcd::/48", "name": "Library v6", "status": "container", "color": "teal"},
{"prefix": "2001:db8:abcd:1234::/64", "parent": "2001:db8:abcd:1000::/52", "name": "lab-wifi-clients",
 "description": "Library lab, wireless clients", "status": "active", "vlan": 240, "color": "blue", "tags": ["wifi", "lab"]})";

void LookTest::planEditor()
{
    // The Planner's plan editor with a plan of both families: every column's header shows its whole
    // caption, every text of the longest IPv6 row is shown whole or elided with the whole in its
    // tooltip, and the editor's buttons lie inside the window, none over another, each with its whole
    // caption.
    QFile file(QStringLiteral(VERADINE_PLANS_DIR "/campus-v4.veradine"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    text.insert(text.lastIndexOf("\n]"), SiteV6Blocks);
    veradine::Result<veradine::Plan> plan = veradine::readPlanText(std::string_view(text.constData(), text.size()));
    QVERIFY2(plan.ok(), plan.ok() ? "" : plan.error().message().c_str());

    ui(m_form).TabbedNotebook1->setPageIndex(3);
    PlannerTab *tab = m_form->plannerTab();
    const bool splitViewWasShown = tab->splitViewShown();
    tab->showEditor();
    PlanEditor *editor = tab->editor();
    editor->document()->replacePlan(std::move(plan.value()), QStringLiteral("campus.veradine"), false);
    const veradine::Prefix longest = veradine::parsePrefix("2001:db8:abcd:1234::/64").value().prefix;
    QVERIFY(editor->select(veradine::parsePrefix("10.20.0.0/24").value().prefix));
    QVERIFY(editor->select(longest));
    QTreeView *tree = editor->tree();
    QCoreApplication::processEvents(); // the tree laid out, its block column widened
    // One row more below it: the last row of a view scrolled by rows may be cut at its bottom edge.
    tree->scrollTo(tree->indexBelow(tree->currentIndex()), QAbstractItemView::PositionAtBottom);
    tree->horizontalScrollBar()->setValue(0);
    const QImage shot = grabFromScreen(m_form.get());
    QVERIFY(shot.save(screenshotDir() + QStringLiteral("/plan-editor%1.png").arg(scaleSuffix(m_dpr))));
    QCOMPARE(shot.size(), QSize(630, 443) * m_dpr);

    QStringList faults;
    const QHeaderView *header = tree->header();
    const int headerMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = tree->model()->headerData(column, Qt::Horizontal).toString();
        const int needed = header->fontMetrics().horizontalAdvance(caption) + 2 * headerMargin;
        if (needed > header->sectionSize(column))
            faults << QStringLiteral("header \"%1\" needs %2 pixels, has %3")
                          .arg(caption)
                          .arg(needed)
                          .arg(header->sectionSize(column));
    }
    const QModelIndex row = tree->currentIndex().siblingAtColumn(0);
    QCOMPARE(row.data(PlanTreeModel::PrefixTextRole).toString(), QStringLiteral("2001:db8:abcd:1234::/64"));
    const int textMargin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    for (int column = 0; column < tree->model()->columnCount(); ++column) {
        const QModelIndex cell = row.siblingAtColumn(column);
        const QString shown = cell.data().toString();
        if (shown.isEmpty())
            continue;
        int needed = tree->fontMetrics().horizontalAdvance(shown) + textMargin;
        if (!cell.data(Qt::DecorationRole).isNull())
            needed += tree->iconSize().isValid() ? tree->iconSize().width() + 4
                                                 : tree->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
        const bool block = column == PlanTreeModel::BlockColumn;
        const QString whole = block ? row.data(PlanTreeModel::PrefixTextRole).toString() : shown;
        if (needed > tree->visualRect(cell).width() && !cell.data(Qt::ToolTipRole).toString().contains(whole))
            faults << QStringLiteral("\"%1\" is cut and its tooltip lacks it").arg(shown);
    }
    const QList<QPushButton *> buttons = editor->findChildren<QPushButton *>();
    QVERIFY(buttons.size() > 8);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]->isVisible())
            faults << buttons[i]->objectName() + QStringLiteral(" is hidden");
        const QRect r = inWindow(buttons[i]);
        if (!m_form->rect().contains(r))
            faults << buttons[i]->objectName() + QStringLiteral(" leaves the window");
        for (qsizetype j = i + 1; j < buttons.size(); ++j)
            if (r.intersects(inWindow(buttons[j])))
                faults << buttons[i]->objectName() + QStringLiteral(" overlaps ") + buttons[j]->objectName();
        if (buttons[i]->fontMetrics().horizontalAdvance(shownText(buttons[i]->text())) > buttons[i]->width())
            faults << buttons[i]->objectName() + QStringLiteral(" cuts its text");
    }
    if (splitViewWasShown)
        tab->showSplitView();
    ui(m_form).TabbedNotebook1->setPageIndex(0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void LookTest::aboutBox()
{
    m_about = std::make_unique<TAboutBox>(m_form.get());
    m_about->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_about.get()));
    const QImage picture = grabFromScreen(m_about.get());
    QVERIFY(picture.save(screenshotDir() + QStringLiteral("/about-box%1.png").arg(scaleSuffix(m_dpr))));
    const qreal dpr = m_about->devicePixelRatioF();
    QCOMPARE(dpr, m_dpr);

    QCOMPARE(m_about->size(), QSize(304, 225));
    QCOMPARE(picture.size(), QSize(304, 225) * dpr);
    QCOMPARE(m_about->windowTitle(), QStringLiteral("About Veradine"));

    struct Sample
    {
        const char *what;
        QPoint where;
        QColor colour;
    };
    const QList<Sample> samples = {
        {"window, left of OK", QPoint(50, 212), Aqua},
        {"window, right of OK", QPoint(260, 212), Aqua},
        {"Panel1", QPoint(100, 80 + 8), QGuiApplication::palette().color(QPalette::Button)},
        {"Panel2, right of the maker's lines", QPoint(24 + 250, 96 + 40), Yellow},
    };
    for (const Sample &sample : samples) {
        const QColor seen = colourAt(picture, sample.where, dpr);
        QVERIFY2(seen == sample.colour,
                 qPrintable(
                     QStringLiteral("%1: %2, expected %3").arg(sample.what, describe(seen), describe(sample.colour))));
    }

    const QStringList clipped = clippedControls(m_about->findChildren<QWidget *>());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    m_about->close();
}

void LookTest::focusVisible_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control"); // an object name, "tab strip" or "planner table"
    const QList<std::pair<int, const char *>> rows = {
        {0, "tab strip"},        {0, "ExitButton"},          {0, "AboutButton"},
        {0, "IPSpinEdit1"},      {0, "SubnetBitsSpinEdit"},  {0, "SubnetMaskEdit"},
        {0, "UseableHostsEdit"}, {0, "HostSpinEdit4"},       {0, "HostHostPortionInDecimalEdit"},
        {1, "tab strip"},        {1, "SubnetStringGrid"},    {1, "SelectASubnetSpinEdit"},
        {2, "PrefixEntry"},      {2, "PrefixCopyAllButton"}, {3, "PlannerNetworkEdit"},
        {3, "PlannerModeBox"},   {3, "PlannerLengthSpin"},   {3, "planner table"},
    };
    for (const auto &[page, control] : rows)
        QTest::addRow("page %d, %s", page, control) << page << QString::fromLatin1(control);
}

void LookTest::focusVisible()
{
    // Reached by the keyboard, each control is marked: the pixels that change when it takes the
    // focus stand out at 3:1 or more against what was there before, and there are at least as many
    // as a line 2 pixels wide and 20 long.
    QFETCH(int, page);
    QFETCH(QString, control);
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const auto contrast = [&luminance](const QColor &a, const QColor &b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };

    ui(m_form).TabbedNotebook1->setPageIndex(page);
    if (page == 2)
        ui(m_form).AnyPrefix->entry()->setText(QStringLiteral("10.20.0.0/22")); // so that Copy all is enabled
    if (page == 3)
        ui(m_form).Planner->setMode(PlannerPage::Mode::Length); // the mode with the length box
    QWidget *area = ui(m_form).TabbedNotebook1->widget(page);
    QWidget *target = control == QLatin1String("tab strip") ? ui(m_form).TabbedNotebook1->tabStrip()
        : control == QLatin1String("planner table")         ? static_cast<QWidget *>(ui(m_form).Planner->table())
                                                            : area->window()->findChild<QWidget *>(control);
    QVERIFY(target);
    QVERIFY(target->isVisible());
    QRect marked = control == QLatin1String("tab strip") ? ui(m_form).TabbedNotebook1->tabRect(page) : target->rect();
    marked = QRect(target->mapTo(m_form.get(), marked.topLeft()), marked.size()).adjusted(-2, -2, 2, 2);

    QWidget *elsewhere = target == ui(m_form).ExitButton ? ui(m_form).AboutButton : ui(m_form).ExitButton;
    // The window has been used with the keyboard: a Tab key has moved the focus.
    elsewhere->setFocus(Qt::TabFocusReason);
    QTest::keyClick(elsewhere, Qt::Key_Tab);
    elsewhere->setFocus(Qt::TabFocusReason);
    const QImage before = grabFromScreen(m_form.get());
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    // A selected text is no focus mark: leave the entry boxes with their texts unselected.
    for (QLineEdit *edit : target->findChildren<QLineEdit *>())
        edit->deselect();
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        edit->deselect();
    const QImage after = grabFromScreen(m_form.get());
    const QString name = QStringLiteral("focus-%1-%2%3.png").arg(page).arg(control, scaleSuffix(m_dpr));
    QVERIFY(after.save(screenshotDir() + u'/' + QString(name).replace(u' ', u'-')));
    elsewhere->setFocus(Qt::TabFocusReason);
    ui(m_form).TabbedNotebook1->setPageIndex(0);

    const QRect device(QPoint(int(marked.left() * m_dpr), int(marked.top() * m_dpr)), marked.size() * m_dpr);
    int standingOut = 0;
    for (int y = qMax(0, device.top()); y <= qMin(after.height() - 1, device.bottom()); ++y) {
        for (int x = qMax(0, device.left()); x <= qMin(after.width() - 1, device.right()); ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb is = after.pixel(x, y);
            if (was != is && contrast(QColor(was), QColor(is)) >= 3.0)
                ++standingOut;
        }
    }
    const int wanted = int(2 * m_dpr * 20 * m_dpr);
    QVERIFY2(standingOut >= wanted,
             qPrintable(QStringLiteral("%1 pixels stand out at 3:1, %2 wanted").arg(standingOut).arg(wanted)));
}

QTEST_MAIN(LookTest)
#include "test_look.moc"
