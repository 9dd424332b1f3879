// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// What long text in a spin edit costs: an input method's commit of 2,000 digits, and one
// keystroke, into the subnet bits of the real main window while it already holds 0 or 8,000
// characters (the keystroke also beside 1,000,000). Read each held case as a ratio to held:0 of the
// same run: the text already in the box should cost nothing beside the commit or key itself.

#include "window_fixture.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using fixture::shownWindow;

constexpr int CommitLength = 2000;

// The subnet bits holding held digits, the cursor at their end and the focus in the box.
SpinEdit *subnetBitsHolding(TSubnetForm &form, int held)
{
    SpinEdit *spin = fixture::ui(form).SubnetBitsSpinEdit;
    fixture::paste(spin, held == 0 ? QString() : QString(held, u'7'));
    spin->lineEdit()->setFocus(Qt::TabFocusReason);
    spin->lineEdit()->deselect();
    spin->lineEdit()->end(false);
    return spin;
}

// One commit of 2,000 digits after the text held (which is put back, untimed, before each).
void BM_InputMethodCommit(benchmark::State &state)
{
    const int held = static_cast<int>(state.range(0));
    auto form = shownWindow();
    SpinEdit *spin = subnetBitsHolding(*form, held);
    const QString digits(CommitLength, u'3');
    QSignalSpy changes(spin, &SpinEdit::changed);
    qsizetype commits = 0;
    for (auto _ : state) {
        QInputMethodEvent commit;
        commit.setCommitString(digits);
        QApplication::sendEvent(spin->lineEdit(), &commit);
        state.PauseTiming();
        ++commits;
        const bool whole = spin->text().size() == held + CommitLength;
        subnetBitsHolding(*form, held);
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the commit did not go in whole");
            break;
        }
    }
    // Each commit is one change, and each reset one more (or none, from empty to empty).
    if (changes.count() > 2 * commits)
        state.SkipWithError("a commit raised more than one change");
    state.SetLabel(QStringLiteral("%1 digits into %2 held").arg(CommitLength).arg(held).toStdString());
}
BENCHMARK(BM_InputMethodCommit)->ArgName("held")->Arg(0)->Arg(8000)->Unit(benchmark::kMicrosecond);

// One digit typed after the text held, then Backspace: two keystrokes, two changes.
void BM_KeystrokeAfterLongText(benchmark::State &state)
{
    const int held = static_cast<int>(state.range(0));
    auto form = shownWindow();
    SpinEdit *spin = subnetBitsHolding(*form, held);
    TextEntry *entry = spin->lineEdit();
    for (auto _ : state) {
        QTest::keyClick(entry, Qt::Key_5);
        QTest::keyClick(entry, Qt::Key_Backspace);
    }
    if (spin->text().size() != held)
        state.SkipWithError("the keys did not leave the text as it was");
    state.SetLabel(QStringLiteral("a key and Backspace, %1 held").arg(held).toStdString());
}
BENCHMARK(BM_KeystrokeAfterLongText)->ArgName("held")->Arg(0)->Arg(8000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
