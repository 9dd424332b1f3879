// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// What a screen reader finds in Veradine, read through Qt's accessibility interfaces: a name for
// every control a user can reach, the texts of the read-only edits, the cells of the grid, and the
// About box.

#include "about_box.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

using namespace fixture;

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *iface = accessible(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// The widget a user meets: a spin edit's entry box stands for the spin edit.
QWidget *reached(QWidget *control)
{
    if (auto *spin = qobject_cast<SpinEdit *>(control))
        return spin->lineEdit();
    return control;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }
    void namesFromCaptions_data();
    void namesFromCaptions();
    void everyReachableControlIsNamed();
    void readOnlyEditsExposeTheirText();
    void readOnlyEditsRefuseWrites_data();
    void readOnlyEditsRefuseWrites();
    void gridExposesItsCells();
    void tabPressChangesPage_data();
    void tabPressChangesPage();
    void aboutBoxIsNamed();
};

void AccessibilityTest::namesFromCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const QList<std::pair<const char *, const char *>> names = {
        {"ExitButton", "Exit"},
        {"AboutButton", "About"},
        {"NetworkClassEdit", "Network Class"},
        {"NetworkIPInBinaryEdit", "Network IP in Binary"},
        {"SubnetBitsAvailableEdit", "Bits available for Subnet Mask"},
        {"SubnetBitsSpinEdit", "Use this many bits"},
        {"SubnetMaskEdit", "Subnet Mask"},
        {"SubnetMaskInBinaryEdit", "Subnet Mask in Binary"},
        {"NumberOfHostsPerSubnetEdit", "Hosts per Subnet"},
        {"NumberOfSubnetsEdit", "Total Subnets"},
        {"UseableSubnetsEdit", "Useable Subnets"},
        {"UseableHostsEdit", "Useable Hosts"},
        {"IPSpinEdit1", "Network octet 1"},
        {"IPSpinEdit4", "Network octet 4"},
        {"HostSpinEdit1", "Host octet 1"},
        {"HostSpinEdit4", "Host octet 4"},
        {"HostIPinBinaryEdit", "Host IP in Binary"},
        {"HostNetworkPortionInBinaryEdit", "Network Portion in Binary"},
        {"HostHostPortionInBinaryEdit", "Host Portion in Binary"},
        {"HostNetworkPortionInDecimalEdit", "Network Portion"},
        {"HostHostPortionInDecimalEdit", "Host Portion"},
        {"SubnetStringGrid", "Subnet details"},
        {"SelectASubnetSpinEdit", "Select subnet"},
    };
    for (const auto &[control, name] : names)
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(name);
}

void AccessibilityTest::namesFromCaptions()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    auto form = shownWindow();
    auto *widget = form->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(accessibleName(reached(widget)), name);
}

void AccessibilityTest::everyReachableControlIsNamed()
{
    // Everything that takes the focus, on both pages, and the arrow buttons of the spin edits; the
    // octets also say which address they belong to.
    auto form = shownWindow();
    QStringList unnamed;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        const bool focusable = (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
        const bool arrow = qobject_cast<SpinEdit *>(widget->parentWidget())
            && widget != reached(widget->parentWidget());
        if (!focusable && !arrow)
            continue;
        if (widget->objectName().startsWith(QStringLiteral("Scroll")))
            continue; // the tab strip's own scroll buttons, shown only when the tabs do not fit
        if (accessibleName(widget).trimmed().isEmpty()) {
            const QWidget *named = widget->objectName().isEmpty() ? widget->parentWidget() : widget;
            unnamed << QStringLiteral("%1 (%2)").arg(named->objectName(), widget->metaObject()->className());
        }
    }
    QCOMPARE(unnamed, QStringList());
    // (Their descriptions go on to explain the octet; the address they belong to comes first.)
    QVERIFY(accessible(ui(form).IPSpinEdit2->lineEdit())
                ->text(QAccessible::Description)
                .startsWith(QStringLiteral("Network IP in Decimal")));
    QVERIFY(accessible(ui(form).HostSpinEdit3->lineEdit())
                ->text(QAccessible::Description)
                .startsWith(QStringLiteral("Host IP Address to process")));

    // The pages are announced by their captions.
    QAccessibleInterface *strip = accessible(ui(form).TabbedNotebook1->tabStrip());
    QStringList tabs;
    for (int i = 0; i < strip->childCount(); ++i)
        tabs << strip->child(i)->text(QAccessible::Name);
    QVERIFY2(tabs.contains(QStringLiteral("Main")) && tabs.contains(QStringLiteral("Subnet Details")),
             qPrintable(tabs.join(u',')));
}

void AccessibilityTest::readOnlyEditsExposeTheirText()
{
    auto form = shownWindow();
    setNetwork(*form, 172, 16, 0, 0, 4);
    for (ReadOnlyEdit *edit : form->findChildren<ReadOnlyEdit *>()) {
        QAccessibleInterface *iface = accessible(edit);
        QVERIFY(iface);
        QVERIFY2(iface->state().readOnly, qPrintable(edit->objectName()));
        QCOMPARE(iface->text(QAccessible::Value), edit->text());
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), edit->text());
    }
    QCOMPARE(accessible(ui(form).SubnetMaskEdit)->text(QAccessible::Value), QStringLiteral("255.255.240.000"));
    // The spin edits are editable and expose what they show.
    QAccessibleInterface *octet = accessible(ui(form).IPSpinEdit1->lineEdit());
    QVERIFY(!octet->state().readOnly);
    QCOMPARE(octet->text(QAccessible::Value), QStringLiteral("172"));
}

void AccessibilityTest::readOnlyEditsRefuseWrites_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("value written") << "value";
    QTest::newRow("text inserted") << "insert";
    QTest::newRow("text replaced") << "replace";
    QTest::newRow("text deleted") << "delete";
}

// What a screen reader can ask of an edit, none of which may change a read-only one.
void AccessibilityTest::readOnlyEditsRefuseWrites()
{
    QFETCH(QString, how);
    auto form = shownWindow();
    setNetwork(*form, 172, 16, 0, 0, 4);
    for (ReadOnlyEdit *edit : form->findChildren<ReadOnlyEdit *>()) {
        const QString before = edit->text();
        QAccessibleInterface *iface = accessible(edit);
        QVERIFY2(iface, qPrintable(edit->objectName()));
        if (how == QStringLiteral("value")) {
            iface->setText(QAccessible::Value, QStringLiteral("Y"));
        } else {
            // A screen reader edits through this interface; without it the row would test nothing.
            QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
            QVERIFY2(editable, qPrintable(edit->objectName() + QStringLiteral(" offers no text editing")));
            if (how == QStringLiteral("insert"))
                editable->insertText(0, QStringLiteral("Y"));
            else if (how == QStringLiteral("replace"))
                editable->replaceText(0, 2, QStringLiteral("Y"));
            else if (how == QStringLiteral("delete"))
                editable->deleteText(0, 2);
            else
                QFAIL(qPrintable(QStringLiteral("no way to write called ") + how));
        }
        QCOMPARE(edit->text(), before);
    }
}

void AccessibilityTest::gridExposesItsCells()
{
    auto form = shownWindow();
    ui(form).SubnetBitsSpinEdit->setValue(2);
    ui(form).TabbedNotebook1->setPageIndex(1);
    ui(form).SelectASubnetSpinEdit->setValue(2);

    QAccessibleInterface *iface = accessible(ui(form).SubnetStringGrid);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), ui(form).SubnetStringGrid->rowCount());
    QCOMPARE(table->columnCount(), ui(form).SubnetStringGrid->colCount());
    // Every cell reads as the grid shows it: the header row, the first and the last address.
    const int last = ui(form).SubnetStringGrid->rowCount() - 1;
    for (int row : {0, 1, last}) {
        for (int col = 0; col < ui(form).SubnetStringGrid->colCount(); ++col) {
            QAccessibleInterface *cell = table->cellAt(row, col);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), ui(form).SubnetStringGrid->cell(col, row));
        }
    }
    QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("199.000.000.064"));
    QCOMPARE(table->cellAt(last, 3)->text(QAccessible::Name), QStringLiteral("Broadcast Address"));
}

void AccessibilityTest::tabPressChangesPage_data()
{
    // A screen reader's "Press" on a tab runs the page change as a click does: the handler while
    // the old page holds, then the focus-loss correction of a control left on the old page, then
    // the new page, alone visible and enabled. Which came first shows on the grid: subnet bits
    // typed past their bound and corrected only after the listing leave a listing made from the
    // typed value (9 bits: blocks of 2^(6 + 2 - 9) - 2 + 2 = 0 addresses, so the header row alone).
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QString>("typedBits"); // typed into SubnetBitsSpinEdit (focused) before the press
    QTest::addColumn<int>("rows"); // the grid's rows afterwards; 0: the grid as it was, not listed
    QTest::newRow("Subnet Details from Main") << 0 << 1 << "" << 65;
    QTest::newRow("Subnet Details from Main, bits past their bound") << 0 << 1 << "9" << 1;
    QTest::newRow("Main from Subnet Details") << 1 << 0 << "" << 0;
    QTest::newRow("Main while shown") << 0 << 0 << "" << 0;
    QTest::newRow("Subnet Details while shown") << 1 << 1 << "" << 0;
}

void AccessibilityTest::tabPressChangesPage()
{
    QFETCH(int, from);
    QFETCH(int, pressed);
    QFETCH(QString, typedBits);
    QFETCH(int, rows);
    auto form = shownWindow();
    Notebook *notebook = ui(form).TabbedNotebook1;
    ui(form).SubnetBitsSpinEdit->setValue(2);
    ui(form).SelectASubnetSpinEdit->setValue(1); // lists subnet 1, on the hidden page
    notebook->setPageIndex(from);
    ui(form).SubnetStringGrid->setCell(1, 1, QStringLiteral("stale"));
    const int rowsBefore = ui(form).SubnetStringGrid->rowCount();
    if (!typedBits.isEmpty()) {
        ui(form).SubnetBitsSpinEdit->lineEdit()->setFocus(Qt::TabFocusReason);
        paste(ui(form).SubnetBitsSpinEdit, typedBits);
    }

    QAccessibleInterface *strip = accessible(notebook->tabStrip());
    QVERIFY(strip);
    QAccessibleInterface *tab = strip->child(pressed);
    QVERIFY(tab && tab->actionInterface());
    QCOMPARE(tab->text(QAccessible::Name), pressed == 0 ? QStringLiteral("Main") : QStringLiteral("Subnet Details"));
    QVERIFY(tab->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    QCOMPARE(notebook->pageIndex(), pressed);
    QCOMPARE(qobject_cast<QTabBar *>(notebook->tabStrip())->currentIndex(), pressed);
    for (int page = 0; page < notebook->count(); ++page) {
        QCOMPARE(notebook->widget(page)->isVisible(), page == pressed);
        QCOMPARE(notebook->widget(page)->isEnabled(), page == pressed);
    }
    QVERIFY(ui(form).SelectASubnetSpinEdit->isEnabled() == (pressed == 1));
    // Leaving Main lists the subnet afresh, from what Main showed at the press; anything else
    // leaves the grid alone.
    const StringGrid &grid = *ui(form).SubnetStringGrid;
    if (rows == 0) {
        QCOMPARE(grid.rowCount(), rowsBefore);
        QCOMPARE(grid.cell(1, 1), QStringLiteral("stale"));
    } else {
        QCOMPARE(grid.rowCount(), rows);
        if (rows > 1) {
            QCOMPARE(grid.cell(1, 1), QStringLiteral("199.000.000.000"));
            QCOMPARE(grid.cell(1, rows - 1), QStringLiteral("199.000.000.063"));
        }
    }
    // The typed bits were corrected on the way, and the figures follow the corrected value.
    if (!typedBits.isEmpty()) {
        QCOMPARE(ui(form).SubnetBitsSpinEdit->text(), QStringLiteral("6"));
        QCOMPARE(ui(form).NumberOfSubnetsEdit->text(), QStringLiteral("64"));
    }
}

void AccessibilityTest::aboutBoxIsNamed()
{
    TAboutBox box;
    QStringList unnamed;
    for (QWidget *widget : box.findChildren<QWidget *>()) {
        if ((qobject_cast<QLabel *>(widget) || qobject_cast<QPushButton *>(widget))
            && accessibleName(widget).trimmed().isEmpty() && widget->objectName() != QStringLiteral("ProductName"))
            unnamed << widget->objectName(); // ProductName is empty until the box is shown
    }
    QCOMPARE(unnamed, QStringList());
    QCOMPARE(accessibleName(box.OKButton), QStringLiteral("OK"));
    QCOMPARE(accessible(box.OKButton)->role(), QAccessible::Button);
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
