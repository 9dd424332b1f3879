// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Help for the people who learn subnetting with Veradine: the tooltips and accessible descriptions
// of the controls (fixed and computed from what the window shows) and the user guide behind F1 (the
// jump keys, F1 and Ctrl+Q from every place are in test_keyboard). The expected figures are worked
// out by hand, not by the program's arithmetic.

#include "about_box.h"
#include "help_window.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>
#include <QToolTip>
#include <QWhatsThis>

#include <memory>

using namespace fixture;

namespace {

// The words of a tooltip or What's This text, which may be rich text.
QString plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The words of the tooltip a user sees when the mouse rests over the widget.
QString tooltipOver(QWidget *widget)
{
    QToolTip::hideText();
    const QPoint centre = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return plain(shown);
}

// The What's This popup on screen, if any.
QWidget *whatsThisPopup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->inherits("QWhatsThat"))
            return widget;
    }
    return nullptr;
}

// Shift+F1 on the focused widget, as a keyboard user asks for help: the words of the What's This
// text it then shows (empty when no popup showed).
QString shiftF1(QWidget *focused)
{
    QWhatsThis::hideText();
    QTest::keyClick(focused, Qt::Key_F1, Qt::ShiftModifier);
    if (!whatsThisPopup())
        return {};
    // The popup shows the text of the widget that answered, the focused one or one it lies in.
    QString shown;
    for (QWidget *widget = focused; widget && shown.isEmpty(); widget = widget->parentWidget())
        shown = widget->whatsThis();
    QWhatsThis::hideText();
    return plain(shown);
}

// The widget a user meets: a spin edit's entry box stands for the spin edit.
QWidget *reached(QWidget *control)
{
    if (auto *spin = qobject_cast<SpinEdit *>(control))
        return spin->lineEdit();
    return control;
}

QString description(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Description) : QStringLiteral("(no interface)");
}

// Every text and value the main window shows, for "nothing changed" checks.
QStringList snapshot(const TSubnetForm &form)
{
    QStringList texts{QStringLiteral("page %1").arg(ui(form).TabbedNotebook1->pageIndex())};
    const auto inWindow = [&form](const QWidget *widget) { return widget->window() == &form; };
    for (const SpinEdit *spin : form.findChildren<SpinEdit *>())
        texts << spin->objectName() + u'=' + spin->text()
                + QStringLiteral(" [%1..%2]").arg(spin->minValue()).arg(spin->maxValue());
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>())
        if (inWindow(edit))
            texts << edit->objectName() + u'=' + edit->text();
    for (const QLabel *label : form.findChildren<QLabel *>())
        if (inWindow(label))
            texts << label->objectName() + u'=' + label->text();
    const StringGrid *grid = ui(form).SubnetStringGrid;
    texts << QStringLiteral("grid %1 x %2").arg(grid->colCount()).arg(grid->rowCount());
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int col = 0; col < grid->colCount(); ++col)
            texts << grid->cell(col, row);
    return texts;
}

// Sets the network and subnet bits, then lists the subnet on "Subnet Details".
void listSubnet(TSubnetForm &form, int o1, int o2, int o3, int o4, int bits, int subnet)
{
    setNetwork(form, o1, o2, o3, o4, bits);
    ui(form).TabbedNotebook1->setPageIndex(1);
    ui(form).SelectASubnetSpinEdit->setValue(subnet);
}

void press(QKeyCombination key)
{
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

const QString BroadcastSentence = QStringLiteral("its broadcast address, is");

} // namespace

class HelpTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void fixedTooltips_data();
    void fixedTooltips();
    void spinEditPartsShowItsTooltip();
    void maskPrefixLength_data();
    void maskPrefixLength();
    void noteGivesTheBroadcast_data();
    void noteGivesTheBroadcast();
    void helpWindowChangesNothing();
    void f1OpensThePagesChapter_data();
    void f1OpensThePagesChapter();
    void guideIsShippedWithItsPictures();
    void guideFileIsFound_data();
    void guideFileIsFound();
    void keysTheSpinEditsRefuseStayRefused();
    void workedExample();
    void shiftF1ShowsTheExplanation_data();
    void shiftF1ShowsTheExplanation();
    void everyControlOfEveryPageExplainsItself_data();
    void everyControlOfEveryPageExplainsItself();
    void tooltipsWrapOnScreen();
    void subnetNumberedBothWays_data();
    void subnetNumberedBothWays();
    void hostSubnetNamed_data();
    void hostSubnetNamed();
};

void HelpTest::fixedTooltips_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("mentions");
    const QList<std::pair<const char *, QStringList>> rows = {
        {"IPSpinEdit1", {"octet 1", "decides the class", "Alt+N"}},
        {"IPSpinEdit4", {"octet 4", "leaves the host address alone"}},
        {"NetworkClassEdit", {"A for 1-127", "B for 128-191", "C for 192-223", "E for 240-255"}},
        {"SubnetBitsAvailableEdit", {"22 for class A", "14 for B", "6 for C"}},
        {"SubnetBitsSpinEdit", {"2^n subnets", "Alt+B"}},
        {"NumberOfSubnetsEdit", {"2^(subnet bits)", "subnet 1 (all zeros)"}},
        {"NumberOfHostsPerSubnetEdit", {"without its subnet address and its broadcast address", "2^(host bits) - 2"}},
        {"UseableSubnetsEdit", {"Can't use first and last", "Total Subnets - 2"}},
        {"UseableHostsEdit", {"all usable subnets", "Useable Subnets x Hosts per Subnet"}},
        {"NetworkIPInBinaryEdit", {"network address in binary"}},
        {"HostSpinEdit1", {"octet 1", "raised", "Alt+H"}},
        {"HostIPinBinaryEdit", {"host address in binary", "fourth network octet"}},
        {"HostNetworkPortionInBinaryEdit", {"ones of the mask", "- marks the host bits", "subnet bits alone"}},
        {"HostHostPortionInBinaryEdit", {"zeros of the mask", "subnet bits alone"}},
        {"HostNetworkPortionInDecimalEdit", {"host bits cleared", "subnet bits alone"}},
        {"HostHostPortionInDecimalEdit", {"network and subnet bits cleared", "subnet bits alone"}},
        {"SelectASubnetSpinEdit", {"Subnet 1 is the all-zeros subnet", "Alt+S"}},
        {"SubnetStringGrid", {"256 rows", "Ctrl+C"}},
        {"Label26", {"256th address"}},
        {"ExitButton", {"Ctrl+Q"}},
        {"AboutButton", {"F1"}},
    };
    for (const auto &[control, mentions] : rows)
        QTest::newRow(control) << QString::fromLatin1(control) << mentions;
}

void HelpTest::fixedTooltips()
{
    // Each tooltip says what the control is in the values' own terms, and a screen reader hears
    // the same words from the part that takes the focus.
    QFETCH(QString, control);
    QFETCH(QStringList, mentions);
    auto form = shownWindow();
    auto *widget = form->findChild<QWidget *>(control);
    QVERIFY(widget);
    ui(form).TabbedNotebook1->setPageIndex(widget->isVisibleTo(form.get()) ? ui(form).TabbedNotebook1->pageIndex() : 1);
    QVERIFY(widget->isVisible());

    const QString tooltip = tooltipOver(widget);
    for (const QString &mention : mentions)
        QVERIFY2(tooltip.contains(mention),
                 qPrintable(QStringLiteral("%1 lacks \"%2\": %3").arg(control, mention, tooltip)));
    QCOMPARE(description(reached(widget)), tooltip);
}

void HelpTest::spinEditPartsShowItsTooltip()
{
    // The entry box and the arrow buttons fill the spin edit: over each of them its tooltip shows,
    // and each tells a screen reader the same.
    auto form = shownWindow();
    for (SpinEdit *spin : {ui(form).IPSpinEdit2, ui(form).SubnetBitsSpinEdit, ui(form).HostSpinEdit4}) {
        const QString expected = plain(spin->toolTip());
        QVERIFY(!expected.isEmpty());
        for (QWidget *part : std::initializer_list<QWidget *>{spin->lineEdit(), spin->upButton(), spin->downButton()}) {
            QCOMPARE(tooltipOver(part), expected);
            QCOMPARE(description(part), expected);
        }
    }
    // The octets still say which address they belong to, first.
    QVERIFY(description(ui(form).IPSpinEdit3->lineEdit()).startsWith(QStringLiteral("Network IP in Decimal")));
    QVERIFY(description(ui(form).HostSpinEdit2->lineEdit()).startsWith(QStringLiteral("Host IP Address to process")));
}

void HelpTest::maskPrefixLength_data()
{
    QTest::addColumn<int>("octet1");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("class C, 2 bits") << 199 << 2 << "255.255.255.192"
                                     << "/26";
    QTest::newRow("class A, 4 bits") << 10 << 4 << "255.240.000.000"
                                     << "/12";
    QTest::newRow("class B, 0 bits") << 172 << 0 << "255.255.000.000"
                                     << "/16";
}

void HelpTest::maskPrefixLength()
{
    // The prefix length follows the mask shown at the moment the tooltip shows, and at the moment
    // the edit gets the focus for a screen reader: start elsewhere, then move.
    QFETCH(int, octet1);
    QFETCH(int, bits);
    QFETCH(QString, mask);
    QFETCH(QString, prefix);
    auto form = shownWindow();
    setNetwork(*form, 128, 0, 0, 0, 14);
    QVERIFY(tooltipOver(ui(form).SubnetMaskEdit).contains(QStringLiteral("/30")));
    ui(form).SubnetMaskInBinaryEdit->setFocus(Qt::TabFocusReason);
    ui(form).ExitButton->setFocus(Qt::TabFocusReason);

    setNetwork(*form, octet1, 0, 0, 0, bits);
    QCOMPARE(ui(form).SubnetMaskEdit->text(), mask);
    const QString sentence = QStringLiteral("Prefix length %1").arg(prefix);
    ui(form).SubnetMaskInBinaryEdit->setFocus(Qt::TabFocusReason);
    QVERIFY2(description(ui(form).SubnetMaskInBinaryEdit).contains(sentence),
             qPrintable(description(ui(form).SubnetMaskInBinaryEdit)));
    for (QWidget *edit : std::initializer_list<QWidget *>{ui(form).SubnetMaskEdit, ui(form).SubnetMaskInBinaryEdit}) {
        const QString tooltip = tooltipOver(edit);
        QVERIFY2(tooltip.contains(sentence), qPrintable(tooltip));
        QCOMPARE(description(edit), tooltip);
    }
}

void HelpTest::noteGivesTheBroadcast_data()
{
    QTest::addColumn<QList<int>>("network"); // four octets and the subnet bits
    QTest::addColumn<int>("subnet");
    QTest::addColumn<QString>("firstListed");
    QTest::addColumn<QString>("broadcast"); // empty: the listing is not cut, so no sentence
    QTest::newRow("172.16.0.0, 5 bits, subnet 3") << QList<int>{172, 16, 0, 0, 5} << 3 << "172.016.016.000"
                                                  << "172.016.023.255";
    QTest::newRow("10.0.0.0, 2 bits, subnet 2") << QList<int>{10, 0, 0, 0, 2} << 2 << "010.064.000.000"
                                                << "010.127.255.255";
    QTest::newRow("class B, reserved last subnet") << QList<int>{172, 16, 0, 0, 1} << 2 << "172.016.128.000"
                                                   << "172.016.255.255";
    QTest::newRow("256 addresses fit") << QList<int>{172, 16, 0, 0, 8} << 5 << "172.016.004.000"
                                       << "";
    QTest::newRow("class C") << QList<int>{199, 0, 0, 0, 2} << 2 << "199.000.000.064"
                             << "";
}

void HelpTest::noteGivesTheBroadcast()
{
    QFETCH(QList<int>, network);
    QFETCH(int, subnet);
    QFETCH(QString, firstListed);
    QFETCH(QString, broadcast);
    auto form = shownWindow();
    // A cut listing first, so that a sentence left over from it would show.
    listSubnet(*form, 10, 0, 0, 0, 1, 1);
    QVERIFY(tooltipOver(ui(form).Label26).contains(BroadcastSentence));
    ui(form).TabbedNotebook1->setPageIndex(0);

    listSubnet(*form, network[0], network[1], network[2], network[3], network[4], subnet);
    QCOMPARE(ui(form).SubnetStringGrid->cell(1, 1), firstListed);
    const QString note = tooltipOver(ui(form).Label26);
    QVERIFY2(note.contains(QStringLiteral("256th address")), qPrintable(note));
    QCOMPARE(description(ui(form).Label26), note);
    if (broadcast.isEmpty()) {
        QVERIFY2(!note.contains(BroadcastSentence), qPrintable(note));
    } else {
        QVERIFY2(note.contains(BroadcastSentence + u' ' + broadcast + u'.'), qPrintable(note));
        QVERIFY2(note.contains(firstListed), qPrintable(note));
    }
    // Over the grid's cells, and to a screen reader on the grid, the same sentence.
    const QString overCells = tooltipOver(ui(form).SubnetStringGrid->viewport());
    QCOMPARE(overCells.contains(BroadcastSentence), !broadcast.isEmpty());
    ui(form).SubnetStringGrid->setFocus(Qt::TabFocusReason);
    QCOMPARE(description(ui(form).SubnetStringGrid), overCells);
}

void HelpTest::helpWindowChangesNothing()
{
    // F1 opens the guide beside the window, not modal; Escape closes it. Nothing in the main window
    // moves, not even a typed value that the focus-loss correction would bound.
    auto form = shownWindow();
    const QString folder = qEnvironmentVariable("VERADINE_GUIDE_PICTURES");
    const auto save = [&](QWidget *widget, const char *name) {
        if (!folder.isEmpty())
            QVERIFY(widget->grab().save(folder + u'/' + QLatin1String(name)));
    };
    // The guide's first picture: the window as it starts, every page's tab in its strip.
    QCOMPARE(ui(form).TabbedNotebook1->count(), 5);
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("C"));
    save(form.get(), "main-window.png");

    setNetwork(*form, 172, 16, 0, 0, 5);
    ui(form).HostSpinEdit3->setValue(19);
    ui(form).HostSpinEdit4->setValue(77);
    type(ui(form).SubnetBitsSpinEdit, QStringLiteral("30")); // above the 14 available, shown while focused
    QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("30"));
    const QStringList before = snapshot(*form);
    QVERIFY(!form->findChild<HelpWindow *>()); // created on first use only

    press(Qt::Key_F1);
    auto *help = form->findChild<HelpWindow *>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    QVERIFY(help->windowTitle().contains(QStringLiteral("Help")));
    QVERIFY(help->isWindow());
    QTRY_COMPARE(QApplication::activeWindow(), help);
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Subnet Details")));
    QCOMPARE(snapshot(*form), before);

    press(Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(snapshot(*form), before);
    QCOMPARE(focusedControl(*form), QStringLiteral("SubnetBitsSpinEdit"));

    // Opened again, it is the same window; its close button closes it too.
    press(Qt::Key_F1);
    QCOMPARE(form->findChildren<HelpWindow *>().size(), 1);
    QVERIFY(help->isVisible());
    QVERIFY(help->close());
    QVERIFY(!help->isVisible());
    QCOMPARE(snapshot(*form), before);
}

void HelpTest::f1OpensThePagesChapter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("heading"); // the guide's heading at the top of the help window
    QTest::newRow("Main") << 0 << QStringLiteral("The two pages");
    QTest::newRow("Subnet Details") << 1 << QStringLiteral("How the subnets are numbered");
    QTest::newRow("Any Prefix") << 2 << QStringLiteral("Any Prefix: a worked example");
    QTest::newRow("Planner") << 3 << QStringLiteral("Planner: a worked example");
    QTest::newRow("Practice") << 4 << QStringLiteral("Practice");
}

void HelpTest::f1OpensThePagesChapter()
{
    // F1 opens the guide at the chapter of the page shown, the first time and when the help
    // window is already open at another chapter.
    QFETCH(int, page);
    QFETCH(QString, heading);
    auto form = shownWindow();
    const auto topHeading = [](HelpWindow *help) {
        QTextBlock block = help->browser()->cursorForPosition(QPoint(2, 2)).block();
        while (block.isValid() && block.blockFormat().headingLevel() == 0)
            block = block.previous();
        return block.text();
    };
    for (int shown : {page, (page + 2) % 5, page}) {
        ui(form).TabbedNotebook1->setPageIndex(shown);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F1);
        auto *help = form->findChild<HelpWindow *>();
        QVERIFY(help && help->isVisible());
        if (shown == page)
            QCOMPARE(topHeading(help), heading);
        else
            QVERIFY(topHeading(help) != heading);
    }
    QCOMPARE(form->findChildren<HelpWindow *>().size(), 1);
}

void HelpTest::guideIsShippedWithItsPictures()
{
    // The guide the program reads is docs/user-guide.md, and every picture it shows loads.
    QVERIFY(HelpWindow::loadGuide());
    QFile shipped(QStringLiteral(":/help/user-guide.md"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QFile source(QStringLiteral(VERADINE_SOURCE_DIR "/docs/user-guide.md"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(shipped.readAll(), source.readAll());

    HelpWindow help;
    QTextDocument *document = help.browser()->document();
    QStringList pictures;
    QStringList broken;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            pictures << name;
            const QVariant data = help.browser()->loadResource(QTextDocument::ImageResource, QUrl(name));
            QImage image;
            if (data.canConvert<QByteArray>())
                image.loadFromData(data.toByteArray());
            if (image.isNull())
                broken << name;
        }
    }
    QVERIFY2(pictures.size() >= 3, qPrintable(pictures.join(u',')));
    QCOMPARE(broken, QStringList());
}

void HelpTest::guideFileIsFound_data()
{
    // Files made in a scratch folder, the program's folder in it, and where the guide is read from.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("expected");
    const QString rcc = QStringLiteral("veradine-help.rcc");
    QTest::newRow("build tree") << QStringList{"build/" + rcc} << "build"
                                << "build/" + rcc;
    QTest::newRow("installed") << QStringList{"usr/bin/veradine", "usr/share/veradine/" + rcc} << "usr/bin"
                               << "usr/share/veradine/" + rcc;
    QTest::newRow("beside wins") << QStringList{"opt/bin/" + rcc, "opt/share/veradine/" + rcc} << "opt/bin"
                                 << "opt/bin/" + rcc;
    QTest::newRow("missing") << QStringList{"usr/bin/veradine", "usr/share/doc/veradine/" + rcc} << "usr/bin"
                             << QString();
    QTest::newRow("a folder of that name") << QStringList{"bin/" + rcc + "/guide"} << "bin" << QString();
    QTest::newRow("no such program folder") << QStringList{} << "gone" << QString();
}

void HelpTest::guideFileIsFound()
{
    QFETCH(QStringList, files);
    QFETCH(QString, programFolder);
    QFETCH(QString, expected);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir root(scratch.path());
    for (const QString &file : files) {
        QVERIFY(root.mkpath(QFileInfo(file).path()));
        QFile made(root.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    const QString found = HelpWindow::guideFile(root.filePath(programFolder));
    QCOMPARE(found, expected.isEmpty() ? QString() : QFileInfo(root.filePath(expected)).absoluteFilePath());
}

void HelpTest::keysTheSpinEditsRefuseStayRefused()
{
    // Letters without Alt are no jump keys: the spin edit refuses them and keeps the focus; Alt with
    // a letter that is no jump key moves nothing either.
    auto form = shownWindow();
    ui(form).IPSpinEdit2->lineEdit()->setFocus(Qt::TabFocusReason);
    const QStringList before = snapshot(*form);
    for (QKeyCombination key :
         {QKeyCombination(Qt::Key_N), QKeyCombination(Qt::Key_S), Qt::ALT | Qt::Key_X, Qt::SHIFT | Qt::Key_H}) {
        press(key);
        QCOMPARE(focusedControl(*form), QStringLiteral("IPSpinEdit2"));
    }
    QCOMPARE(snapshot(*form), before);
}

void HelpTest::workedExample()
{
    // The guide's worked example, figured by hand, as the window shows it: 172.16.0.0 is class B
    // (16 network bits); 5 borrowed bits leave 16 - 5 = 11 host bits; subnets of 2^11 = 2,048
    // addresses; subnet 3 starts 2 x 2,048 = 4,096 addresses in, at 172.16.16.0, and ends 2,047
    // later at 172.16.23.255. Host 172.16.19.77 lies in it. With VERADINE_GUIDE_PICTURES set to a
    // folder, the pictures of the guide are saved there.
    auto form = shownWindow();
    const QString folder = qEnvironmentVariable("VERADINE_GUIDE_PICTURES");
    const auto save = [&](QWidget *widget, const char *name) {
        if (!folder.isEmpty())
            QVERIFY(widget->grab().save(folder + u'/' + QLatin1String(name)));
    };
    // The guide's first picture: the window as it starts, every page's tab in its strip.
    QCOMPARE(ui(form).TabbedNotebook1->count(), 5);
    QCOMPARE(ui(form).NetworkClassEdit->text(), QStringLiteral("C"));
    save(form.get(), "main-window.png");

    setNetwork(*form, 172, 16, 0, 0, 5);
    ui(form).HostSpinEdit3->setValue(19);
    ui(form).HostSpinEdit4->setValue(77);
    const QList<std::pair<QLineEdit *, QString>> shown = {
        {ui(form).NetworkClassEdit, "B"},
        {ui(form).SubnetBitsAvailableEdit, "14"},
        {ui(form).NumberOfSubnetsEdit, "32"},
        {ui(form).NumberOfHostsPerSubnetEdit, "2,046"},
        {ui(form).UseableSubnetsEdit, "30"},
        {ui(form).UseableHostsEdit, "61,380"},
        {ui(form).SubnetMaskInBinaryEdit, "11111111 11111111 11111000 00000000"},
        {ui(form).SubnetMaskEdit, "255.255.248.000"},
        {ui(form).NetworkIPInBinaryEdit, "10101100 00010000 00000000 00000000 "},
        {ui(form).HostNetworkPortionInDecimalEdit, "172.016.016.000"},
        {ui(form).HostHostPortionInDecimalEdit, "000.000.003.077"},
    };
    for (const auto &[edit, text] : shown)
        QCOMPARE(edit->text(), text);
    QVERIFY(tooltipOver(ui(form).SubnetMaskEdit).contains(QStringLiteral("/21")));

    save(form.get(), "guide-worked-example.png");

    ui(form).TabbedNotebook1->setPageIndex(1);
    ui(form).SelectASubnetSpinEdit->setValue(3);
    const StringGrid *grid = ui(form).SubnetStringGrid;
    QCOMPARE(grid->cell(1, 1), QStringLiteral("172.016.016.000"));
    QCOMPARE(grid->cell(3, 1), QStringLiteral("Subnet Address"));
    QCOMPARE(grid->cell(1, 2), QStringLiteral("172.016.016.001"));
    QCOMPARE(grid->cell(3, 2), QStringLiteral("Host"));
    QCOMPARE(grid->rowCount(), 257);
    QCOMPARE(grid->cell(1, 256), QStringLiteral("172.016.016.255"));
    QCOMPARE(grid->cell(3, 256), QStringLiteral("Host"));
    QVERIFY(tooltipOver(ui(form).Label26).contains(QStringLiteral("172.016.023.255")));
    save(form.get(), "guide-subnet-3.png");

    // The numbering the guide explains: subnet 1 is the all-zeros subnet at the network address,
    // subnets lie 2,048 addresses apart, subnet 32 is the all-ones one; the first and last are reserved.
    const QList<std::tuple<int, const char *, const char *>> numbering = {
        {1, "172.016.000.000", "Reserved Subnet. DO NOT USE"},
        {2, "172.016.008.000", "Subnet Address"},
        {32, "172.016.248.000", "Reserved Subnet. DO NOT USE"},
    };
    for (const auto &[subnet, start, role] : numbering) {
        ui(form).SelectASubnetSpinEdit->setValue(subnet);
        QCOMPARE(grid->cell(1, 1), QLatin1String(start));
        QCOMPARE(grid->cell(3, 1), QLatin1String(role));
    }

    // The guide tells the same numbers.
    QVERIFY(HelpWindow::loadGuide());
    QFile guide(QStringLiteral(":/help/user-guide.md"));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    for (const char *figure : {"2,046", "61,380", "255.255.248.000", "/21", "172.016.016.001", "172.016.023.255",
                               "172.016.023.254", "172.016.016.255", "000.000.003.077", "172.16.8.0", "172.16.248.0"})
        QVERIFY2(text.contains(QLatin1String(figure)), figure);
}

void HelpTest::shiftF1ShowsTheExplanation_data()
{
    QTest::addColumn<QString>("control"); // "" for the tab strip
    for (const char *control : {"IPSpinEdit1", "SubnetBitsSpinEdit", "SubnetMaskEdit", "NumberOfHostsPerSubnetEdit",
                                "HostSpinEdit4", "HostIPinBinaryEdit", "HostHostPortionInDecimalEdit",
                                "SelectASubnetSpinEdit", "SubnetStringGrid", "ExitButton", "AboutButton", ""})
        QTest::newRow(*control ? control : "tab strip") << QString::fromLatin1(control);
}

void HelpTest::shiftF1ShowsTheExplanation()
{
    // A keyboard user on any control presses Shift+F1 and reads what the mouse would show; the What's
    // This mode (a click on the control) shows it too.
    QFETCH(QString, control);
    auto form = shownWindow();
    listSubnet(*form, 172, 16, 0, 0, 5, 4);
    QWidget *widget = control.isEmpty() ? ui(form).TabbedNotebook1->tabStrip() : form->findChild<QWidget *>(control);
    QVERIFY(widget);
    ui(form).TabbedNotebook1->setPageIndex(widget->isVisibleTo(form.get()) ? ui(form).TabbedNotebook1->pageIndex() : 0);
    QVERIFY(widget->isVisible());
    QWidget *focused = reached(widget);
    focused->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);

    QString tooltip;
    if (control.isEmpty()) {
        const QPoint tab = ui(form).TabbedNotebook1->tabRect(ui(form).TabbedNotebook1->pageIndex()).center();
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, tab, widget->mapToGlobal(tab));
        QApplication::sendEvent(widget, &event);
        tooltip = plain(QToolTip::text());
        QToolTip::hideText();
    } else {
        tooltip = tooltipOver(widget);
    }
    QVERIFY(tooltip.size() > 20);
    QCOMPARE(shiftF1(focused), tooltip);

    QWhatsThis::hideText();
    const QPoint centre = control.isEmpty()
        ? ui(form).TabbedNotebook1->tabRect(ui(form).TabbedNotebook1->pageIndex()).center()
        : focused->rect().center();
    QHelpEvent click(QEvent::WhatsThis, centre, focused->mapToGlobal(centre));
    QApplication::sendEvent(focused, &click);
    QVERIFY(whatsThisPopup());
    QWhatsThis::hideText();
}

void HelpTest::everyControlOfEveryPageExplainsItself_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>(
        "mode"); // the planner's mode (each shows controls of its own); Practice: 1 for a problem of four answers
    QTest::newRow("Main") << 0 << 0;
    QTest::newRow("Subnet Details") << 1 << 0;
    QTest::newRow("Any Prefix") << 2 << 0;
    QTest::newRow("Planner, subnets of a length") << 3 << int(PlannerPage::Mode::Length);
    QTest::newRow("Planner, N equal subnets") << 3 << int(PlannerPage::Mode::Count);
    QTest::newRow("Planner, VLSM") << 3 << int(PlannerPage::Mode::Vlsm);
    QTest::newRow("Practice") << 4 << 0;
    QTest::newRow("Practice, four answers") << 4 << 1;
}

void HelpTest::everyControlOfEveryPageExplainsItself()
{
    // Every control of the page that takes the focus, whatever page built it and whenever it was
    // added, has What's This help, and Shift+F1 on it shows that help, as a click in the What's
    // This mode does.
    QFETCH(int, page);
    QFETCH(int, mode);
    auto form = shownWindow();
    Notebook *pages = ui(form).TabbedNotebook1;
    pages->setPageIndex(page);
    if (page == 2) {
        ui(form).AnyPrefix->entry()->setText(QStringLiteral("2001:db8:abcd::/46")); // Copy all enabled
        // A control added after the page was built, explained by its tooltip only.
        auto *added = new QPushButton(QStringLiteral("Added"), ui(form).AnyPrefix);
        added->setObjectName(QStringLiteral("AddedLater"));
        added->setToolTip(QStringLiteral("A control added after the page was built."));
        added->show();
    }
    if (page == 3)
        ui(form).Planner->setMode(PlannerPage::Mode(mode));
    if (page == 4 && mode == 1) {
        PracticePage *practice = ui(form).Practice;
        practice->codeEntry()->setText(QStringLiteral("C2-7KQ4"));
        practice->startTypedCode();
        practice->button(QStringLiteral("PracticeNextButton"))->click();
    }
    QStringList faults;
    int checked = 0;
    for (QWidget *control : pages->widget(page)->findChildren<QWidget *>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || control->focusProxy())
            continue; // a spin edit is reached in its entry box
        const QString name = control->objectName().isEmpty()
            ? QStringLiteral("a %1 in %2")
                  .arg(control->metaObject()->className(), control->parentWidget()->objectName())
            : control->objectName();
        if (!control->isVisible())
            continue; // hidden controls are met in the rows that show them
        if (plain(control->whatsThis()).trimmed().isEmpty()) {
            faults << name + QStringLiteral(": no What's This");
            continue;
        }
        if (!control->isEnabled())
            continue;
        control->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != control) {
            faults << name + QStringLiteral(": takes no focus");
            continue;
        }
        QWhatsThis::hideText();
        QTest::keyClick(control, Qt::Key_F1, Qt::ShiftModifier);
        if (!whatsThisPopup())
            faults << name + QStringLiteral(": Shift+F1 shows nothing");
        QWhatsThis::hideText();
        // The What's This mode: a click on the control.
        const QPoint centre = control->rect().center();
        QHelpEvent click(QEvent::WhatsThis, centre, control->mapToGlobal(centre));
        QApplication::sendEvent(control, &click);
        if (!whatsThisPopup())
            faults << name + QStringLiteral(": a What's This click shows nothing");
        QWhatsThis::hideText();
        ++checked;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QVERIFY(checked >= 2);
}

void HelpTest::tooltipsWrapOnScreen()
{
    // A tooltip of two lines' worth (narrower than the screen in one line) and the longest one,
    // asked for in the screen's far corner: each wraps into lines of readable width and stays on
    // the screen.
    auto form = shownWindow();
    listSubnet(*form, 172, 16, 0, 0, 5, 3);
    QWidget *viewport = ui(form).SubnetStringGrid->viewport();
    const QRect screen = viewport->screen()->availableGeometry();
    const QPoint corner = screen.bottomRight() - QPoint(2, 2);
    ui(form).TabbedNotebook1->setPageIndex(0);
    QWidget *useable = ui(form).UseableSubnetsEdit;
    const QPoint centre = useable->mapToGlobal(useable->rect().center());
    ui(form).TabbedNotebook1->setPageIndex(1);
    for (const auto &[widget, at] : {std::pair{viewport, corner}, std::pair{useable, centre}}) {
        ui(form).TabbedNotebook1->setPageIndex(widget == useable ? 0 : 1);
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, widget->mapFromGlobal(at), at);
        QApplication::sendEvent(widget, &event);
        QVERIFY(QToolTip::isVisible());
        QLabel *tip = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->objectName() == QLatin1String("qtooltip_label"))
                tip = qobject_cast<QLabel *>(top);
        }
        QVERIFY(tip);
        const QFontMetrics metrics = tip->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(QToolTip::text()) < screen.width() || widget == viewport,
                 "the short tooltip fits the screen in one line");
        const QString size = QStringLiteral("%1,%2 %3x%4, %5 per character")
                                 .arg(tip->x())
                                 .arg(tip->y())
                                 .arg(tip->width())
                                 .arg(tip->height())
                                 .arg(metrics.averageCharWidth());
        // Qt wraps rich text at about 80 average characters; a plain text only at the screen's width.
        QVERIFY2(tip->width() <= 85 * metrics.averageCharWidth(), qPrintable(size));
        QVERIFY2(tip->height() >= 2 * metrics.height(), qPrintable(size));
        QVERIFY2(screen.contains(tip->geometry()), qPrintable(size));
        QToolTip::hideText();
    }
}

void HelpTest::subnetNumberedBothWays_data()
{
    QTest::addColumn<QList<int>>("network"); // four octets and the subnet bits
    QTest::addColumn<int>("subnet");
    QTest::addColumn<QString>("words");
    const QList<int> example{172, 16, 0, 0, 5};
    QTest::newRow("3rd usable")
        << example << 4 << "subnet 4 of 32 — the 3rd usable subnet; subnet 1, the all-zeros subnet, is reserved";
    QTest::newRow("2nd usable") << example << 3 << "subnet 3 of 32 — the 2nd usable subnet;";
    QTest::newRow("11th usable") << example << 12 << "subnet 12 of 32 — the 11th usable subnet;";
    QTest::newRow("22nd usable") << example << 23 << "subnet 23 of 32 — the 22nd usable subnet;";
    QTest::newRow("subnet 1") << example << 1
                              << "subnet 1 of 32 — the all-zeros subnet, reserved; the 1st usable subnet is subnet 2";
    QTest::newRow("last subnet") << example << 32
                                 << "subnet 32 of 32 — the all-ones subnet, reserved; the last usable subnet, the "
                                    "30th, is subnet 31";
    QTest::newRow("1 bit") << QList<int>{172, 16, 0, 0, 1} << 2
                           << "subnet 2 of 2 — the all-ones subnet, reserved; with only 2 subnets none is usable";
    QTest::newRow("class A, 12 bits") << QList<int>{10, 0, 0, 0, 12} << 733
                                      << "subnet 733 of 4,096 — the 732nd usable subnet;";
}

void HelpTest::subnetNumberedBothWays()
{
    // "Select subnet" and the grid say which usable subnet is shown, at the moment they are read:
    // the choice is made last, while the focus rests on the spin edit.
    QFETCH(QList<int>, network);
    QFETCH(int, subnet);
    QFETCH(QString, words);
    auto form = shownWindow();
    listSubnet(*form, network[0], network[1], network[2], network[3], network[4], 2);
    SpinEdit *select = ui(form).SelectASubnetSpinEdit;
    select->lineEdit()->setFocus(Qt::TabFocusReason);
    select->setValue(subnet);

    const QString chosen = QStringLiteral("Chosen: ") + words;
    QVERIFY2(shiftF1(select->lineEdit()).contains(chosen), qPrintable(shiftF1(select->lineEdit())));
    const QString tooltip = tooltipOver(select);
    QVERIFY2(tooltip.contains(chosen), qPrintable(tooltip));
    QVERIFY(tooltip.contains(QStringLiteral("the k-th usable subnet is subnet k + 1")));
    QCOMPARE(description(select->lineEdit()), tooltip);
    const QString grid = tooltipOver(ui(form).SubnetStringGrid->viewport());
    QVERIFY2(grid.contains(QStringLiteral("Listed: ") + words), qPrintable(grid));

    // A choice out of range, typed and not yet left: the listing stays, and both say so.
    paste(select, QStringLiteral("0"));
    QCOMPARE(select->text(), QStringLiteral("0"));
    QVERIFY2(tooltipOver(select).contains(QStringLiteral("0 is out of range: choose a subnet from 1 to")),
             qPrintable(tooltipOver(select)));
    QVERIFY(tooltipOver(ui(form).SubnetStringGrid->viewport()).contains(QStringLiteral("Listed: ") + words));

    // With 0 subnet bits there is nothing to choose.
    ui(form).TabbedNotebook1->setPageIndex(0);
    ui(form).SubnetBitsSpinEdit->setValue(0);
    ui(form).TabbedNotebook1->setPageIndex(1);
    QVERIFY2(tooltipOver(select).contains(QStringLiteral("No subnet to choose: with 0 subnet bits")),
             qPrintable(tooltipOver(select)));
}

void HelpTest::hostSubnetNamed_data()
{
    QTest::addColumn<QList<int>>("network"); // four octets and the subnet bits
    QTest::addColumn<QList<int>>("host");
    QTest::addColumn<QString>("words");
    // Worked by hand: 45 x 16 + 200 / 16 = 732 subnets of /20 before it.
    QTest::newRow("class A, 12 bits") << QList<int>{10, 0, 0, 0, 12} << QList<int>{10, 45, 200, 17}
                                      << "The host address 10.45.200.17 is in subnet 733 of 4,096: 10.45.192.0/20, "
                                         "broadcast 10.45.207.255 (the 732nd usable subnet;";
    QTest::newRow("worked example") << QList<int>{172, 16, 0, 0, 5} << QList<int>{172, 16, 19, 77}
                                    << "subnet 3 of 32: 172.16.16.0/21, broadcast 172.16.23.255 (the 2nd usable";
    QTest::newRow("all-ones subnet") << QList<int>{192, 168, 1, 0, 2} << QList<int>{192, 168, 1, 200}
                                     << "subnet 4 of 4: 192.168.1.192/26, broadcast 192.168.1.255 (the all-ones "
                                        "subnet, reserved;";
    QTest::newRow("all-zeros subnet") << QList<int>{10, 0, 0, 0, 22} << QList<int>{10, 0, 0, 3}
                                      << "subnet 1 of 4,194,304: 10.0.0.0/30, broadcast 10.0.0.3 (the all-zeros";
    QTest::newRow("0 subnet bits") << QList<int>{172, 16, 0, 0, 0} << QList<int>{172, 16, 5, 5}
                                   << "With 0 subnet bits the network is not subnetted: the host address 172.16.5.5 "
                                      "lies in 172.16.0.0/16, broadcast 172.16.255.255.";
}

void HelpTest::hostSubnetNamed()
{
    // Each host display names the subnet that holds the host under the mask shown, worked out when
    // it is read: the values change while the focus rests on the display.
    QFETCH(QList<int>, network);
    QFETCH(QList<int>, host);
    QFETCH(QString, words);
    auto form = shownWindow();
    ui(form).HostIPinBinaryEdit->setFocus(Qt::TabFocusReason);
    setNetwork(*form, network[0], network[1], network[2], network[3], network[4]);
    const QList<SpinEdit *> octets = {ui(form).HostSpinEdit1, ui(form).HostSpinEdit2, ui(form).HostSpinEdit3,
                                      ui(form).HostSpinEdit4};
    for (int i = 0; i < 4; ++i)
        octets[i]->setValue(host[i]);
    QCOMPARE(QApplication::focusWidget(), ui(form).HostIPinBinaryEdit);
    QVERIFY2(shiftF1(ui(form).HostIPinBinaryEdit).contains(words), qPrintable(shiftF1(ui(form).HostIPinBinaryEdit)));
    for (QWidget *display : std::initializer_list<QWidget *>{
             ui(form).HostIPinBinaryEdit, ui(form).HostNetworkPortionInBinaryEdit, ui(form).HostHostPortionInBinaryEdit,
             ui(form).HostNetworkPortionInDecimalEdit, ui(form).HostHostPortionInDecimalEdit}) {
        const QString tooltip = tooltipOver(display);
        QVERIFY2(tooltip.contains(words), qPrintable(tooltip));
        QCOMPARE(description(display), tooltip);
    }

    // An octet being typed that is no octet: no subnet is named until it is one again.
    for (const QString &typed : {QStringLiteral("-5"), QStringLiteral("-"), QStringLiteral("12abc")}) {
        paste(ui(form).HostSpinEdit4, typed);
        QCOMPARE(ui(form).HostSpinEdit4->text(), typed);
        const QString tooltip = tooltipOver(ui(form).HostIPinBinaryEdit);
        QVERIFY2(tooltip.contains(QStringLiteral("is named here once every octet")), qPrintable(tooltip));
        QVERIFY(!tooltip.contains(QStringLiteral("broadcast")));
    }
}

QTEST_MAIN(HelpTest)
#include "test_help.moc"
