// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The About box: its texts on every show, how it closes, and its modality over the main window.

#include "about_box.h"
#include "window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>

using namespace fixture;

class AboutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void layout();
    void okGlyphAtLeftCaptionCentredBeside();
    void textsOnEveryShow();
    void closes_data();
    void closes();
    void modalOverMainWindow();
};

void AboutTest::layout()
{
    TAboutBox box;
    QCOMPARE(box.size(), QSize(304, 225));
    QCOMPARE(box.minimumSize(), box.maximumSize());
    const QList<QPair<QWidget *, QRect>> placed = {
        {box.Panel1, {0, 0, 304, 197}}, {box.OKButton, {111, 198, 77, 27}}, {box.ProgramIcon, {8, 8, 65, 57}},
        {box.Image1, {237, 8, 60, 57}}, {box.Panel2, {24, 96, 261, 81}},
    };
    for (const auto &[widget, geometry] : placed)
        QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(box.Label1->parentWidget(), box.Panel2);
    QCOMPARE(box.LicencedTo->pos(), QPoint(4, 180));
    QVERIFY(box.OKButton->isDefault());
    QCOMPARE(box.OKButton->text(), QStringLiteral("OK"));
    QVERIFY(box.OKButton->font().bold());
    QCOMPARE(box.OKButton->font().pixelSize(), 11);
    for (QLabel *label : {box.Copyright, box.Comments, box.Label1, box.Label2, box.Label3, box.Label4, box.Label5})
        QVERIFY2(!label->text().trimmed().isEmpty(), qPrintable(label->objectName()));
}

void AboutTest::okGlyphAtLeftCaptionCentredBeside()
{
    // The glyph stands 2 pixels from the button's left edge and the caption is centred in the
    // space to its right. A plain red glyph in place of the style's shows where it is drawn; the
    // caption is what is drawn dark and grey (not the blue of the default button's frame).
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPixmap red(box.OKButton->iconSize());
    red.fill(Qt::red);
    box.OKButton->setIcon(QIcon(red));
    const QImage image = box.OKButton->grab().toImage();
    QCOMPARE(image.size(), QSize(77, 27));

    QRect glyph;
    int captionLeft = image.width();
    int captionRight = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                glyph |= QRect(x, y, 1, 1);
            else if (qGray(c.rgb()) < 110 && qAbs(c.red() - c.blue()) < 40) {
                captionLeft = qMin(captionLeft, x);
                captionRight = qMax(captionRight, x);
            }
        }
    }
    QCOMPARE(glyph.size(), box.OKButton->iconSize());
    QCOMPARE(glyph.left(), 2);
    QVERIFY2(qAbs(glyph.center().y() - image.height() / 2) <= 1, qPrintable(QString::number(glyph.top())));
    QVERIFY2(captionLeft > glyph.right(), qPrintable(QString::number(captionLeft)));
    const double captionCentre = (captionLeft + captionRight + 1) / 2.0;
    const double spaceCentre = (glyph.right() + 1 + image.width()) / 2.0;
    QVERIFY2(qAbs(captionCentre - spaceCentre) <= 1.5,
             qPrintable(QStringLiteral("caption from %1 to %2, space centre %3")
                            .arg(captionLeft)
                            .arg(captionRight)
                            .arg(spaceCentre)));
}

void AboutTest::textsOnEveryShow()
{
    TAboutBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    for (int show = 0; show < 2; ++show) {
        box.Version->setText(QStringLiteral("stale"));
        QStringList seen;
        QWidget *focused = nullptr;
        whenModalShown<TAboutBox>([&](TAboutBox *shown) {
            seen = {shown->windowTitle(), shown->ProductName->text(), shown->Version->text()};
            focused = shown->focusWidget(); // the focus it will have once the desktop activates it
            QVERIFY(shown->LicencedTo->text().startsWith(QStringLiteral("Licenced To: ")));
            shown->OKButton->click();
        });
        box.exec();
        // The version is the project's, as the build states it (project() in CMakeLists.txt).
        QCOMPARE(seen, (QStringList{"About Veradine", "Veradine", "Version " VERADINE_PROJECT_VERSION}));
        // Only the upper 57 rows of the 60 x 87 picture show.
        QCOMPARE(box.Image1->pixmap().size(), QSize(60, 87));
        QCOMPARE(box.ProgramIcon->pixmap().size(), QSize(32, 32));
        QVERIFY(!box.OKButton->icon().isNull());
        QCOMPARE(focused, box.OKButton);
        QVERIFY(!box.isVisible());
    }
}

void AboutTest::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "click";
    QTest::newRow("Enter right after opening") << "enter";
    QTest::newRow("title-bar close button") << "close";
    QTest::newRow("Escape") << "escape";
}

void AboutTest::closes()
{
    QFETCH(QString, how);
    TAboutBox box;
    bool closedByAction = false;
    whenModalShown<TAboutBox>([&](TAboutBox *shown) {
        if (how == u"click")
            QTest::mouseClick(shown->OKButton, Qt::LeftButton);
        else if (how == u"enter")
            QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
        else if (how == u"escape")
            QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
        else
            shown->windowHandle()->close();
        closedByAction = !shown->isVisible();
    });
    box.exec();
    QVERIFY(closedByAction);
}

void AboutTest::modalOverMainWindow()
{
    auto form = shownWindow();
    TAboutBox box(form.get());
    form->setAboutBox(&box);
    ui(form).IPSpinEdit1->lineEdit()->setFocus();
    const QString before = ui(form).IPSpinEdit1->text();
    QWindow *mainWindow = form->windowHandle();
    const QPoint aboutButton = ui(form).AboutButton->mapTo(form.get(), ui(form).AboutButton->rect().center());

    bool modal = false;
    int opened = 0;
    connect(&box, &QDialog::finished, &box, [&] { ++opened; });
    whenModalShown<TAboutBox>([&](TAboutBox *shown) {
        modal = QApplication::activeModalWidget() == shown;
        // Input meant for the main window goes nowhere while the box is open.
        QTest::keyClick(mainWindow, Qt::Key_5);
        QTest::mouseClick(mainWindow, Qt::LeftButton, {}, aboutButton);
        shown->OKButton->click();
    });
    QTest::mouseClick(mainWindow, Qt::LeftButton, {}, aboutButton);
    QVERIFY(modal);
    QCOMPARE(opened, 1);
    QVERIFY(!box.isVisible());
    QCOMPARE(ui(form).IPSpinEdit1->text(), before);
}

QTEST_MAIN(AboutTest)
#include "test_about.moc"
