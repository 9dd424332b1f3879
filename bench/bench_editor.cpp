// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The plan editor with a plan of 102,434 blocks open (10.0.0.0/8 and 11.0.0.0/8, each in /12s, 14
// and 11 of those in 4,096 /24s), one /12 open in the tree so that 4,096 of its rows are listed: a
// split of a /24 in two, the join of it, an undo, and an in-place edit of a name, each through the
// editor's own path (action or model edit, undo stack, tree model, view) and the tree repainted at
// once. The floor, timed in the same iteration, is the same tree repainted with nothing changed;
// "own_ms" is the program's time beyond it (the bound: 16 ms). Timed on the thread's CPU
// clock; each case checks the plan it leaves. Also the document opening and saving that plan (in its
// worker thread, wall clock), beside the core reading and writing the same file alone.

#include "plan_document.h"
#include "plan_editor.h"
#include "plan_tree_model.h"

#include "plan_file.h"
#include "plan_operations.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

using namespace veradine;

namespace {

qint64 threadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64{now.tv_sec} * 1000000000 + now.tv_nsec;
}

Prefix prefix(const char *text)
{
    return parsePrefix(text).value().prefix;
}

Plan largePlan()
{
    Plan plan;
    const auto step = [&plan](Result<Change> change) {
        if (!change || !apply(plan, std::move(change.value())))
            qFatal("the benchmark's plan could not be built");
    };
    for (const auto &[root, deep] : {std::pair{"10.0.0.0/8", 14}, std::pair{"11.0.0.0/8", 11}}) {
        const Prefix network = prefix(root);
        step(addBlock(plan, network, BlockFields{"site", {}, {}, {}, NoVlan, BlockStatus::Container}));
        step(split(plan, network, 12));
        const std::vector<Prefix> twelves = plan.children(network);
        for (int i = 0; i < deep; ++i)
            step(split(plan, twelves[std::size_t(i)], 24));
    }
    return plan;
}

struct Setup
{
    Setup()
    {
        editor.resize(1000, 700);
        editor.document()->replacePlan(largePlan(), QString(), false);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qWarning("the editor was not exposed");
        // One /12 open, its 4,096 /24s listed; the block worked on is on the screen.
        editor.select(prefix("10.0.0.0/12"));
        editor.tree()->expand(editor.tree()->currentIndex());
        editor.select(block);
        editor.tree()->viewport()->repaint();
    }
    QTreeView *tree() const { return editor.tree(); }
    PlanEditor editor;
    const Prefix block = prefix("10.0.5.0/24");
};

// Times one action and the repaint after it, then the floor (the repaint alone).
template <class Action>
void timeAction(benchmark::State &state, Setup &setup, Action action, const std::function<void()> &reset)
{
    qint64 ours = 0;
    qint64 floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        setup.tree()->viewport()->repaint();
        state.ResumeTiming();
        qint64 start = threadNanoseconds();
        action();
        setup.tree()->viewport()->repaint();
        ours += threadNanoseconds() - start;
        start = threadNanoseconds();
        setup.tree()->viewport()->repaint();
        floor += threadNanoseconds() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["blocks"] = static_cast<double>(setup.editor.document()->plan().size());
    state.counters["ours_ms"] = static_cast<double>(ours) / n / 1e6;
    state.counters["floor_ms"] = static_cast<double>(floor) / n / 1e6;
    state.counters["own_ms"] = static_cast<double>(ours - floor) / n / 1e6;
    state.counters["ratio"] = floor > 0 ? static_cast<double>(ours) / static_cast<double>(floor) : 0.0;
}

void BM_EditorSplit(benchmark::State &state)
{
    Setup setup;
    QUndoStack *undo = setup.editor.document()->undoStack();
    timeAction(
        state, setup, [&] { setup.editor.action("PlanSplitInTwo")->trigger(); },
        [&] {
            if (undo->canUndo())
                undo->undo();
            setup.editor.select(setup.block);
        });
    if (!setup.editor.document()->plan().contains(prefix("10.0.5.128/25")))
        state.SkipWithError("the split did not happen");
}
BENCHMARK(BM_EditorSplit)->Unit(benchmark::kMillisecond);

void BM_EditorJoin(benchmark::State &state)
{
    Setup setup;
    QUndoStack *undo = setup.editor.document()->undoStack();
    setup.editor.action("PlanSplitInTwo")->trigger();
    timeAction(
        state, setup, [&] { setup.editor.action("PlanJoin")->trigger(); },
        [&] {
            if (undo->canUndo() && undo->index() > 1)
                undo->undo(); // the join undone: the block split again
            setup.editor.select(setup.block);
        });
    if (setup.editor.document()->plan().hasChildren(setup.block))
        state.SkipWithError("the join did not happen");
}
BENCHMARK(BM_EditorJoin)->Unit(benchmark::kMillisecond);

void BM_EditorUndo(benchmark::State &state)
{
    Setup setup;
    QUndoStack *undo = setup.editor.document()->undoStack();
    timeAction(
        state, setup, [&] { undo->undo(); },
        [&] {
            setup.editor.select(setup.block);
            setup.editor.action("PlanSplitInTwo")->trigger();
        });
    if (setup.editor.document()->plan().hasChildren(setup.block))
        state.SkipWithError("the undo did not happen");
}
BENCHMARK(BM_EditorUndo)->Unit(benchmark::kMillisecond);

void BM_EditorInPlaceEdit(benchmark::State &state)
{
    Setup setup;
    PlanTreeModel *model = setup.editor.model();
    bool flip = false;
    timeAction(
        state, setup,
        [&] {
            const QModelIndex name = model->indexOf(setup.block).siblingAtColumn(PlanTreeModel::NameColumn);
            model->setData(name, flip ? QStringLiteral("printers") : QStringLiteral("cameras"));
        },
        [&] { flip = !flip; });
    const std::string name = setup.editor.document()->plan().find(setup.block)->name;
    if (name != "printers" && name != "cameras")
        state.SkipWithError("the edit did not happen");
}
BENCHMARK(BM_EditorInPlaceEdit)->Unit(benchmark::kMillisecond);

// Opening and saving the plan as the window does (worker thread, the model reset, the recent files),
// beside the plan library reading and writing the same file on this thread: wall-clock time.
void BM_DocumentOpenAndSave(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.veradine"));
    const std::string local = QFile::encodeName(path).toStdString();
    PlanDocument document;
    document.replacePlan(largePlan(), QString(), false);
    if (document.saveAs(path)) {
        state.SkipWithError("the plan could not be saved");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double open = 0, openFloor = 0, save = 0, saveFloor = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (document.open(path))
            state.SkipWithError("the plan could not be opened");
        open += ms(Clock::now() - start);
        start = Clock::now();
        const Result<Plan> read = readPlanFile(local);
        openFloor += ms(Clock::now() - start);
        start = Clock::now();
        if (document.saveAs(path))
            state.SkipWithError("the plan could not be saved");
        save += ms(Clock::now() - start);
        start = Clock::now();
        if (!read || writePlanFile(local, read.value()))
            state.SkipWithError("the core could not read or write the plan");
        saveFloor += ms(Clock::now() - start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["blocks"] = static_cast<double>(document.plan().size());
    state.counters["open_ms"] = open / n;
    state.counters["open_floor_ms"] = openFloor / n;
    state.counters["save_ms"] = save / n;
    state.counters["save_floor_ms"] = saveFloor / n;
}
BENCHMARK(BM_DocumentOpenAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
