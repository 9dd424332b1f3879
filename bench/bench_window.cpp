// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// What the user's actions cost in the real main window, on the offscreen platform.
//
// Each case drives the window as the user would (a key on a spin edit, a click on a tab) or calls
// the one operation named, and checks before and after the loop that the intended path ran, so
// a case that silently measures something else is reported as an error instead of a figure.

#include "application.h"
#include "stock_window.h"
#include "window_fixture.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include <memory>
#include <utility>

namespace {

using fixture::shownWindow;

// Ends the case with an error when the window is not in the state the case needs.
bool expect(benchmark::State &state, bool holds, const char *what)
{
    if (!holds)
        state.SkipWithError(what);
    return holds;
}

void setNetworkAndBits(TSubnetForm &form, int octet1, int octet2, int subnetBits)
{
    fixture::setNetwork(form, octet1, octet2, 0, 0, subnetBits);
}

QString networkLabel(int octet1, int octet2, int subnetBits)
{
    return QStringLiteral("%1.%2.0.0/%3 bits").arg(octet1).arg(octet2).arg(subnetBits);
}

void labelWithSubnet(benchmark::State &state, const TSubnetForm &form, int octet1, int octet2, int subnetBits)
{
    const QString label = networkLabel(octet1, octet2, subnetBits)
        + QStringLiteral(", subnet %1 of %2")
              .arg(fixture::ui(form).SelectASubnetSpinEdit->text())
              .arg(fixture::ui(form).SelectASubnetSpinEdit->maxValue());
    state.SetLabel(label.toStdString());
}

// Puts the text cursor at the end of the spin edit's text, with the focus in it.
void focusAtEnd(SpinEdit *spin)
{
    spin->lineEdit()->setFocus(Qt::TabFocusReason);
    spin->lineEdit()->deselect();
    spin->lineEdit()->end(false);
}

// --- Start-up ------------------------------------------------------------------------------------

// Building the main window from its design: every control, no handler runs.
void BM_BuildWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto form = std::make_unique<TSubnetForm>();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildWindow)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Initialize on a freshly built window: the whole start-up cascade of handlers.
void BM_Initialize(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TSubnetForm>();
        state.ResumeTiming();
        form->Initialize();
        state.PauseTiming();
        const bool started = fixture::ui(form).NetworkClassEdit->text() == u'C'
            && fixture::ui(form).HostNetworkPortionInDecimalEdit->text() == QStringLiteral("199.000.000.000");
        form.reset();
        state.ResumeTiming();
        if (!expect(state, started, "Initialize did not leave the start state"))
            break;
    }
}
BENCHMARK(BM_Initialize)->Unit(benchmark::kMicrosecond)->Iterations(500);

// The first show of a freshly built window: its show notification runs Initialize, then Qt
// polishes, lays out and creates the native window.
void BM_FirstShow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto forms = std::make_unique<ApplicationForms>();
        state.ResumeTiming();
        forms->SubnetForm.show();
        state.PauseTiming();
        const bool started = fixture::ui(forms->SubnetForm).NetworkClassEdit->text() == u'C';
        forms.reset();
        state.ResumeTiming();
        if (!expect(state, started, "the first show did not run Initialize"))
            break;
    }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMicrosecond)->Iterations(200);

// --- Keystrokes on "Main" ------------------------------------------------------------------------

// One keystroke in IPSpinEdit1 that changes the class, the full nested cascade included (figures,
// mask, host address and its split). The keys alternate: Backspace turns 199 (class C) into 19
// (class A), "9" turns it back. Arguments: the subnet bits; whether the window repaints after
// each key (the rest of the frame, for comparison).
void BM_ClassChangingKeystroke(benchmark::State &state)
{
    const int subnetBits = static_cast<int>(state.range(0));
    const bool repaint = state.range(1) != 0;
    auto form = shownWindow();
    fixture::ui(form).SubnetBitsSpinEdit->setValue(subnetBits);
    focusAtEnd(fixture::ui(form).IPSpinEdit1);
    QCoreApplication::processEvents();
    if (!expect(state,
                fixture::ui(form).IPSpinEdit1->text() == QStringLiteral("199")
                    && fixture::ui(form).NetworkClassEdit->text() == u'C',
                "the start state is not 199.0.0.0, class C"))
        return;

    TextEntry *octet1 = fixture::ui(form).IPSpinEdit1->lineEdit();
    bool toClassA = true;
    for (auto _ : state) {
        if (toClassA)
            QTest::keyClick(octet1, Qt::Key_Backspace);
        else
            QTest::keyClick(octet1, Qt::Key_9);
        if (repaint)
            QCoreApplication::processEvents();
        toClassA = !toClassA;
    }

    // After an even number of keys the window is back at class C, after an odd one at class A.
    const bool atClassA = !toClassA;
    const bool followed = fixture::ui(form).NetworkClassEdit->text() == (atClassA ? u'A' : u'C')
        && fixture::ui(form).HostSpinEdit1->text() == (atClassA ? QStringLiteral("19") : QStringLiteral("199"))
        && fixture::ui(form).SubnetBitsSpinEdit->value() == subnetBits;
    expect(state, followed, "the keystrokes did not change the class and the host address");
    state.SetLabel(
        QStringLiteral("%1 subnet bits%2").arg(subnetBits).arg(repaint ? ", with repaint" : "").toStdString());
}
BENCHMARK(BM_ClassChangingKeystroke)->Unit(benchmark::kMicrosecond)->Args({0, 0})->Args({6, 0})->Args({6, 1});

// The floor of that keystroke: the same key into the entry box of the stock-widget window's
// IPSpinEdit1 (bench/stock_window.h), and, from its textChanged, the same texts written into the
// same stock QLineEdits in the order the handlers write them, with no logic in between: what Qt
// itself takes to take the key and show the thirteen new texts. The texts are taken from
// Veradine's own window in the two states before the loop. Argument: the subnet bits.
using Texts = QList<std::pair<QString, QString>>; // control name, text

// The texts of the line edits of the window, named by their control, in the order the handlers of
// a class-changing keystroke write them.
Texts controlTexts(const TSubnetForm &form)
{
    const QList<std::pair<QString, QString>> edits = {
        {QStringLiteral("NetworkClassEdit"), fixture::ui(form).NetworkClassEdit->text()},
        {QStringLiteral("SubnetBitsAvailableEdit"), fixture::ui(form).SubnetBitsAvailableEdit->text()},
        {QStringLiteral("NetworkIPInBinaryEdit"), fixture::ui(form).NetworkIPInBinaryEdit->text()},
        {QStringLiteral("NumberOfSubnetsEdit"), fixture::ui(form).NumberOfSubnetsEdit->text()},
        {QStringLiteral("NumberOfHostsPerSubnetEdit"), fixture::ui(form).NumberOfHostsPerSubnetEdit->text()},
        {QStringLiteral("UseableSubnetsEdit"), fixture::ui(form).UseableSubnetsEdit->text()},
        {QStringLiteral("UseableHostsEdit"), fixture::ui(form).UseableHostsEdit->text()},
        {QStringLiteral("SubnetMaskInBinaryEdit"), fixture::ui(form).SubnetMaskInBinaryEdit->text()},
        {QStringLiteral("SubnetMaskEdit"), fixture::ui(form).SubnetMaskEdit->text()},
        {QStringLiteral("HostSpinEdit1"), fixture::ui(form).HostSpinEdit1->lineEdit()->text()},
        {QStringLiteral("HostIPinBinaryEdit"), fixture::ui(form).HostIPinBinaryEdit->text()},
        {QStringLiteral("HostNetworkPortionInBinaryEdit"), fixture::ui(form).HostNetworkPortionInBinaryEdit->text()},
        {QStringLiteral("HostHostPortionInBinaryEdit"), fixture::ui(form).HostHostPortionInBinaryEdit->text()},
        {QStringLiteral("HostNetworkPortionInDecimalEdit"), fixture::ui(form).HostNetworkPortionInDecimalEdit->text()},
        {QStringLiteral("HostHostPortionInDecimalEdit"), fixture::ui(form).HostHostPortionInDecimalEdit->text()},
    };
    Texts texts;
    for (const auto &[name, text] : edits)
        texts.append({name, text});
    return texts;
}

// The entry box of the stock window's control of that name: the control itself, or, for a spin
// edit, its one line edit.
QLineEdit *stockEdit(const QWidget &window, const QString &name)
{
    auto *control = window.findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit;
    return control ? control->findChild<QLineEdit *>() : nullptr;
}

void BM_ClassChangingKeystrokeFloor(benchmark::State &state)
{
    const int subnetBits = static_cast<int>(state.range(0));
    Texts classC, classA;
    {
        auto form = shownWindow();
        fixture::ui(form).SubnetBitsSpinEdit->setValue(subnetBits);
        classC = controlTexts(*form);
        fixture::ui(form).IPSpinEdit1->setValue(19);
        classA = controlTexts(*form);
    }

    StockForms stock;
    QWidget &window = *stock.SubnetForm;
    window.show();
    window.activateWindow();
    if (!expect(state, QTest::qWaitForWindowActive(&window), "the stock window did not become active"))
        return;
    QList<std::pair<QLineEdit *, const QString *>> writesToA, writesToC;
    for (qsizetype i = 0; i < classC.size(); ++i) {
        QLineEdit *edit = stockEdit(window, classC[i].first);
        if (!expect(state, edit != nullptr, "a control is missing from the stock window"))
            return;
        edit->setText(classC[i].second);
        writesToA.append({edit, &classA[i].second});
        writesToC.append({edit, &classC[i].second});
    }
    QLineEdit *octet1 = stockEdit(window, QStringLiteral("IPSpinEdit1"));
    QObject::connect(octet1, &QLineEdit::textChanged, octet1, [&](const QString &text) {
        for (const auto &[edit, written] : text.size() == 2 ? writesToA : writesToC)
            edit->setText(*written);
    });
    octet1->setFocus(Qt::TabFocusReason);
    octet1->deselect();
    octet1->end(false);
    QCoreApplication::processEvents();

    bool toClassA = true;
    for (auto _ : state) {
        QTest::keyClick(octet1, toClassA ? Qt::Key_Backspace : Qt::Key_9);
        toClassA = !toClassA;
    }

    const bool atClassA = !toClassA;
    const QLineEdit *classEdit = stockEdit(window, QStringLiteral("NetworkClassEdit"));
    expect(state,
           octet1->text() == (atClassA ? QStringLiteral("19") : QStringLiteral("199"))
               && classEdit->text() == (atClassA ? u'A' : u'C'),
           "the keystrokes did not write the texts");
    state.SetLabel(QStringLiteral("%1 subnet bits, stock widgets").arg(subnetBits).toStdString());
}
BENCHMARK(BM_ClassChangingKeystrokeFloor)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(6);

// One step of SubnetBitsSpinEdit by its Up and Down keys, alternating. Arguments: the first
// network octet and the lower of the two subnet-bits values.
void BM_SubnetBitsStep(benchmark::State &state)
{
    const int octet1 = static_cast<int>(state.range(0));
    const int lowBits = static_cast<int>(state.range(1));
    auto form = shownWindow();
    setNetworkAndBits(*form, octet1, 0, lowBits);
    focusAtEnd(fixture::ui(form).SubnetBitsSpinEdit);
    if (!expect(state, fixture::ui(form).SubnetBitsSpinEdit->value() == lowBits, "the subnet bits were not taken"))
        return;

    TextEntry *bitsEntry = fixture::ui(form).SubnetBitsSpinEdit->lineEdit();
    bool up = true;
    for (auto _ : state) {
        QTest::keyClick(bitsEntry, up ? Qt::Key_Up : Qt::Key_Down);
        up = !up;
    }

    const int bits = up ? lowBits : lowBits + 1;
    const QString subnets = QString::number(qint64{1} << bits);
    QString shown = fixture::ui(form).NumberOfSubnetsEdit->text();
    shown.remove(u',');
    expect(state, fixture::ui(form).SubnetBitsSpinEdit->value() == bits && shown == subnets,
           "the steps did not reach the figures");
    state.SetLabel(QStringLiteral("%1.0.0.0, %2 <-> %3 bits").arg(octet1).arg(lowBits).arg(lowBits + 1).toStdString());
}
BENCHMARK(BM_SubnetBitsStep)->Unit(benchmark::kMicrosecond)->Args({199, 1})->Args({10, 21});

// --- The page "Subnet Details" -------------------------------------------------------------------

// The window with the page "Subnet Details" open, listing the given subnet.
std::unique_ptr<TSubnetForm> listingWindow(int octet1, int octet2, int subnetBits, int subnet)
{
    auto form = shownWindow();
    setNetworkAndBits(*form, octet1, octet2, subnetBits);
    fixture::ui(form).TabbedNotebook1->setPageIndex(1);
    if (subnet > 0)
        fixture::ui(form).SelectASubnetSpinEdit->setValue(subnet);
    QCoreApplication::processEvents();
    return form;
}

// The cases: network, subnet bits, subnet number. Class A with 22 bits has 4,194,304 subnets of 4
// addresses (the last subnet is the farthest from the network address); class A with 14 bits has
// subnets of 1,024 addresses, so the listing is full (256 rows); class C lists 64 rows.
void listingCases(benchmark::internal::Benchmark *b)
{
    b->Args({10, 0, 22, 1})->Args({10, 0, 22, 2097152})->Args({10, 0, 22, 4194304});
    b->Args({10, 0, 14, 1})->Args({10, 0, 14, 8192})->Args({10, 0, 14, 16384});
    b->Args({199, 0, 2, 2})->Args({199, 0, 2, 4});
}

// ShowSubnetDetails alone, on the open page.
void BM_ShowSubnetDetails(benchmark::State &state)
{
    const int octet1 = static_cast<int>(state.range(0)), octet2 = static_cast<int>(state.range(1));
    const int subnetBits = static_cast<int>(state.range(2)), subnet = static_cast<int>(state.range(3));
    auto form = listingWindow(octet1, octet2, subnetBits, subnet);
    if (!expect(state, fixture::ui(form).SelectASubnetSpinEdit->value() == subnet, "the subnet was not selected"))
        return;

    for (auto _ : state)
        form->ShowSubnetDetails();

    expect(state,
           fixture::ui(form).SubnetDetailsTopLabel->text()
                   == QStringLiteral("Subnet details based on settings in main tab.")
               && !fixture::ui(form).SubnetStringGrid->cell(1, 1).isEmpty(),
           "no listing was built");
    state.counters["rows"] = fixture::ui(form).SubnetStringGrid->rowCount() - 1;
    labelWithSubnet(state, *form, octet1, octet2, subnetBits);
}
BENCHMARK(BM_ShowSubnetDetails)->Unit(benchmark::kMicrosecond)->Apply(listingCases);

// One step of SelectASubnetSpinEdit by its Down and Up keys, alternating between subnet s - 1 and
// s: the user's action around ShowSubnetDetails.
void BM_SelectSubnetStep(benchmark::State &state)
{
    const int octet1 = static_cast<int>(state.range(0)), octet2 = static_cast<int>(state.range(1));
    const int subnetBits = static_cast<int>(state.range(2)), subnet = static_cast<int>(state.range(3));
    auto form = listingWindow(octet1, octet2, subnetBits, subnet);
    focusAtEnd(fixture::ui(form).SelectASubnetSpinEdit);
    if (!expect(state, subnet >= 2 && fixture::ui(form).SelectASubnetSpinEdit->value() == subnet,
                "the subnet was not selected"))
        return;

    TextEntry *choiceEntry = fixture::ui(form).SelectASubnetSpinEdit->lineEdit();
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(choiceEntry, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
    }

    expect(state, fixture::ui(form).SelectASubnetSpinEdit->value() == (down ? subnet : subnet - 1),
           "the steps were not taken");
    const QString label = networkLabel(octet1, octet2, subnetBits)
        + QStringLiteral(", subnet %1 <-> %2 of %3")
              .arg(subnet - 1)
              .arg(subnet)
              .arg(fixture::ui(form).SelectASubnetSpinEdit->maxValue());
    state.SetLabel(label.toStdString());
}
BENCHMARK(BM_SelectSubnetStep)
    ->Unit(benchmark::kMicrosecond)
    ->Args({10, 0, 22, 2})
    ->Args({10, 0, 22, 2097152})
    ->Args({10, 0, 22, 4194304})
    ->Args({10, 0, 14, 16384});

// A click on the tab "Subnet Details" while "Main" is open: the listing is built before the page
// switches. Going back to "Main" between clicks is not timed. A subnet number of 0 keeps the
// start state's selection, which shows the message instead of a listing.
void BM_OpenSubnetDetailsPage(benchmark::State &state)
{
    const int octet1 = static_cast<int>(state.range(0)), octet2 = static_cast<int>(state.range(1));
    const int subnetBits = static_cast<int>(state.range(2)), subnet = static_cast<int>(state.range(3));
    auto form = listingWindow(octet1, octet2, subnetBits, subnet);
    fixture::ui(form).TabbedNotebook1->setPageIndex(0);
    QWidget *tabs = fixture::ui(form).TabbedNotebook1->tabStrip();
    const QPoint detailsTab = fixture::ui(form).TabbedNotebook1->tabRect(1).center();
    QCoreApplication::processEvents();
    if (!expect(state, fixture::ui(form).TabbedNotebook1->pageIndex() == 0, "the page \"Main\" is not open"))
        return;

    bool opened = true;
    for (auto _ : state) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, detailsTab);
        state.PauseTiming();
        opened = opened && fixture::ui(form).TabbedNotebook1->pageIndex() == 1;
        fixture::ui(form).TabbedNotebook1->setPageIndex(0);
        state.ResumeTiming();
    }

    expect(state, opened, "the click did not open the page \"Subnet Details\"");
    if (subnet > 0)
        expect(state, fixture::ui(form).SubnetStringGrid->cell(1, 1).size() == 15, "no listing was built");
    labelWithSubnet(state, *form, octet1, octet2, subnetBits);
}
BENCHMARK(BM_OpenSubnetDetailsPage)
    ->Unit(benchmark::kMicrosecond)
    ->Args({199, 0, 0, 0})
    ->Args({10, 0, 22, 1})
    ->Args({10, 0, 22, 4194304})
    ->Args({10, 0, 14, 16384})
    ->Args({199, 0, 2, 2});

} // namespace
