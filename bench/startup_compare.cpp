// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Holds the stock-widget floor (stock_window.h) beside Veradine's own windows as first shown and
// reports every difference in what they show: for each named control its kind, place and size,
// text and face, the glyphs its text is laid out in and where they stand, and for each window the
// number of line edits, tool buttons, labels, push buttons, tab strips and item views. Exits 0
// when the floor shows what Veradine shows, 1 otherwise, so bench/startup.sh never compares
// start-up against a window that has drifted from the program.
//
// The floor's faces are plain stock fonts, shaped in full; Veradine lays out the texts of its
// fixed-pitch face without the shaper (design.cpp). The glyph comparison is what shows that this
// changes no glyph and no position: in the texts the windows show at start-up, and, for each
// read-only edit, in every text of the characters it can come to show.

#include "application.h"
#include "stock_window.h"
#include "text_entry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QToolButton>

#include <cstdio>

namespace {

// A spin edit's entry box: a stock line edit in the floor, the program's own text box in Veradine.
bool isEntryBox(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const TextEntry *>(object);
}

QString entryText(const QObject *object)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(object))
        return edit->text();
    return static_cast<const TextEntry *>(object)->text();
}

// The entry boxes among a widget's direct children.
QList<const QWidget *> entryBoxes(const QWidget *widget)
{
    QList<const QWidget *> boxes;
    for (const QObject *child : widget->children()) {
        if (isEntryBox(child))
            boxes << static_cast<const QWidget *>(child);
    }
    return boxes;
}

QString kind(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget))
        return static_cast<const QLineEdit *>(widget)->isReadOnly() ? QStringLiteral("read-only edit")
                                                                    : QStringLiteral("edit");
    if (qobject_cast<const QPushButton *>(widget))
        return QStringLiteral("push button");
    if (qobject_cast<const QLabel *>(widget))
        return QStringLiteral("label");
    // A stock QTabWidget, or a notebook of the program's own built round a stock tab strip.
    if (qobject_cast<const QTabWidget *>(widget) || widget->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly))
        return QStringLiteral("tabbed notebook");
    if (qobject_cast<const QAbstractItemView *>(widget))
        return QStringLiteral("item view");
    if (entryBoxes(widget).size() == 1 && widget->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly).size() == 2)
        return QStringLiteral("spin edit");
    return QStringLiteral("widget");
}

QString text(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    const QList<const QWidget *> boxes = entryBoxes(widget);
    return boxes.size() == 1 ? entryText(boxes.front()) : QString();
}

// What a named control shows, as one line.
QString describe(const QWidget *widget)
{
    const QFontInfo font(widget->font());
    // A page not shown yet may not have been laid out: only the shown controls' places count.
    const bool shown = widget->isVisibleTo(widget->window());
    const QRect place = shown ? widget->geometry() : QRect();
    return QStringLiteral("%1 at (%2, %3) %4 x %5, \"%6\", %7 %8 px%9%10")
        .arg(kind(widget))
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .arg(text(widget))
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString())
        .arg(shown ? QString() : QStringLiteral(", hidden"));
}

// The glyphs of the text in the font, each with its place on the line.
QString glyphs(const QString &sample, const QFont &font)
{
    QTextLayout layout(sample, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList placed;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            placed << QStringLiteral("%1@%2").arg(indexes[i]).arg(positions[i].x());
    }
    return placed.join(u' ');
}

// The texts a read-only edit can come to show, beyond those at start-up: every pair of the
// characters of addresses and figures, a class letter, and the word shown for a figure too large
// to compute.
QStringList programTexts()
{
    const QString characters = QStringLiteral("0123456789,-. ");
    QStringList texts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                         QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("overflow")};
    for (QChar first : characters) {
        for (QChar second : characters)
            texts << QString(first) + second;
    }
    return texts;
}

// The texts among programTexts() that the read-only edit's font lays out otherwise than the same
// font with Qt's full shaping would.
QStringList shapedOtherwise(const QLineEdit *edit)
{
    QFont shaped = edit->font();
    shaped.setStyleStrategy(QFont::PreferDefault);
    QStringList differing;
    for (const QString &sample : programTexts()) {
        if (glyphs(sample, edit->font()) != glyphs(sample, shaped))
            differing << QStringLiteral("\"%1\"").arg(sample);
    }
    return differing;
}

QMap<QString, QString> namedControls(const QWidget *window)
{
    QMap<QString, QString> controls;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() == window && !widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            controls.insert(widget->objectName(),
                            describe(widget) + QStringLiteral(", glyphs ") + glyphs(text(widget), widget->font()));
    }
    return controls;
}

QMap<QString, int> stockParts(const QWidget *window)
{
    QMap<QString, int> parts;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window)
            continue;
        if (isEntryBox(widget))
            ++parts[QStringLiteral("line edit")];
        else if (qobject_cast<const QToolButton *>(widget)
                 && widget->parentWidget()->objectName().contains(u"SpinEdit"))
            ++parts[QStringLiteral("QToolButton of a spin edit")];
        else if (qobject_cast<const QPushButton *>(widget))
            ++parts[QStringLiteral("QPushButton")];
        else if (qobject_cast<const QLabel *>(widget))
            ++parts[QStringLiteral("QLabel")];
        else if (qobject_cast<const QTabBar *>(widget))
            ++parts[QStringLiteral("QTabBar")];
        else if (qobject_cast<const QAbstractItemView *>(widget))
            ++parts[QStringLiteral("item view")];
    }
    return parts;
}

int compare(const char *window, const QWidget *program, const QWidget *floor)
{
    int differences = 0;
    const QMap<QString, QString> expected = namedControls(program);
    const QMap<QString, QString> actual = namedControls(floor);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QString shown = actual.value(it.key(), QStringLiteral("(missing)"));
        if (shown != it.value()) {
            std::printf("%s %s:\n  Veradine %s\n  floor    %s\n", window, qPrintable(it.key()), qPrintable(it.value()),
                        qPrintable(shown));
            ++differences;
        }
    }
    for (const QLineEdit *edit : program->findChildren<QLineEdit *>()) {
        if (edit->window() != program || !edit->isReadOnly())
            continue;
        const QStringList differing = shapedOtherwise(edit);
        if (!differing.isEmpty()) {
            std::printf("%s %s lays out otherwise than the shaper would: %s\n", window, qPrintable(edit->objectName()),
                        qPrintable(differing.join(QStringLiteral(", "))));
            ++differences;
        }
    }
    const QMap<QString, int> programParts = stockParts(program);
    const QMap<QString, int> floorParts = stockParts(floor);
    if (programParts != floorParts) {
        QStringList parts = programParts.keys() + floorParts.keys();
        parts.removeDuplicates();
        for (const QString &part : parts)
            std::printf("%s %s: Veradine %d, floor %d\n", window, qPrintable(part), programParts.value(part),
                        floorParts.value(part));
        ++differences;
    }
    return differences;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();
    ApplicationForms program;
    program.SubnetForm.show();
    StockForms floor;
    floor.SubnetForm->show();
    QCoreApplication::processEvents();

    const int differences = compare("main window", &program.SubnetForm, floor.SubnetForm.get())
        + compare("About box", &program.AboutBox, floor.AboutBox.get());
    std::printf("startup_compare: %s\n",
                differences == 0 ? "the floor shows what Veradine shows" : "the floor differs from Veradine");
    return differences == 0 ? 0 : 1;
}
