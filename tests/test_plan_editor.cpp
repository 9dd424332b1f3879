// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The Planner's plan editor: the tree model against the core's plan after every step of edit
// sequences with their undo and redo (QAbstractItemModelTester watching every signal), the question
// before a join that drops notes, files saved and opened again, damaged files, the autosave of a
// killed program offered at the next start, and every action reached by keyboard alone.

#include "plan_rows.h"
#include "window_fixture.h"

#include "plan_document.h"
#include "plan_editor.h"
#include "plan_model.h"
#include "plan_start.h"
#include "plan_tree_model.h"
#include "planner_tab.h"

#include "core_edge.h"

#include "plan_exchange.h"
#include "plan_file.h"
#include "plan_operations.h"
#include "plan_share.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QUndoStack>

#include <cstdio>
#include <random>

using namespace fixture;
using namespace veradine;

namespace {

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

Prefix prefix(const char *text)
{
    return parsePrefix(text).value().prefix;
}

Plan planFrom(const QByteArray &text)
{
    Result<Plan> plan = readPlanText(std::string_view(text.constData(), std::size_t(text.size())));
    if (!plan)
        qFatal("bad plan in the test: %s", plan.error().message().c_str());
    return std::move(plan.value());
}

Plan referencePlan(const char *name)
{
    QFile file(QStringLiteral(VERADINE_PLANS_DIR "/") + QLatin1String(name) + QStringLiteral(".veradine"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("reference plan %s missing", name);
    return planFrom(file.readAll());
}

// A small plan every case can reason about by hand.
const char *const SiteFile = R"({"format": "veradine-plan", "version": 1,
"settings": {"hostRule": "standard"},
"blocks": [
{"prefix": "10.0.0.0/16", "name": "Site", "status": "container"},
{"prefix": "10.0.0.0/24", "parent": "10.0.0.0/16", "name": "staff", "status": "active", "vlan": 100},
{"prefix": "10.0.1.0/24", "parent": "10.0.0.0/16", "status": "active"},
{"prefix": "2001:db8::/32", "name": "v6", "status": "container"}
]}
)";

using planrows::expectedRows;
using planrows::modelRows;

// One step of an edit sequence, as words: an operation of the core on the plan, an in-place edit
// of the model, or undo / redo.
struct Stepper
{
    PlanDocument &document;

    QString run(const QString &step)
    {
        const QStringList words = step.split(u' ');
        const QString verb = words[0];
        const Plan &plan = document.plan();
        const auto at = [&](int i) { return prefix(words[i].toLatin1().constData()); };
        Result<Change> change = Error(ErrorCode::EmptyText, 0);
        if (verb == u"undo") {
            document.undoStack()->undo();
            return {};
        }
        if (verb == u"redo") {
            document.undoStack()->redo();
            return {};
        }
        if (verb == u"two")
            change = splitInTwo(plan, at(1));
        else if (verb == u"into")
            change = splitInto(plan, at(1), words[2].toInt());
        else if (verb == u"to")
            change = split(plan, at(1), words[2].toInt(), SplitStep::AnyBit);
        else if (verb == u"join")
            change = join(plan, at(1), true);
        else if (verb == u"remove")
            change = removeBlock(plan, at(1), true);
        else if (verb == u"allocate")
            change = allocate(plan, at(1), words[2].toInt(), BlockFields{words[3].toStdString(), {}, {}, {}});
        else if (verb == u"reserve")
            change = reserveRange(plan, parseAddress(words[1].toStdString()).value(),
                                  parseAddress(words[2].toStdString()).value(), "excluded");
        else if (verb == u"root")
            change = addBlock(plan, at(1), BlockFields{words[2].toStdString(), {}, {}, {}});
        else if (verb == u"rule") {
            PlanSettings settings = plan.settings();
            settings.hostRule = planRuleFromKey(words[1].toStdString()).value();
            change = setSettings(plan, settings);
        } else if (verb == u"vlsm") {
            std::vector<HostRequest> requests;
            for (int i = 2; i < words.size(); ++i) {
                const QStringList pair = words[i].split(u':');
                requests.push_back({pair[0].toStdString(), Uint128(pair[1].toULongLong())});
            }
            Result<VlsmChange> placed = veradine::vlsm(plan, at(1), requests);
            if (!placed)
                return qs(placed.error().message());
            change = std::move(placed.value().change);
        } else if (verb == u"name" || verb == u"vlan" || verb == u"colour" || verb == u"tags") {
            // In place, through the model, as the delegate writes it.
            const int column = verb == u"name" ? PlanTreeModel::NameColumn
                : verb == u"vlan"              ? PlanTreeModel::VlanColumn
                : verb == u"tags"              ? PlanTreeModel::TagsColumn
                                               : PlanTreeModel::ColourColumn;
            const QModelIndex index = document.model()->indexOf(at(1)).siblingAtColumn(column);
            if (!document.model()->setData(index, words.mid(2).join(u' ')))
                return QStringLiteral("refused: ") + document.model()->lastEditError();
            return {};
        }
        if (!change)
            return qs(change.error().message());
        if (!document.perform(std::move(change.value()), step))
            return QStringLiteral("not applied");
        return {};
    }
};

// The window's editor, its plan replaced by the site plan, shown and active.
struct EditorWindow
{
    EditorWindow()
    {
        editor.resize(900, 500);
        editor.document()->replacePlan(planFrom(SiteFile), QString(), false);
        editor.show();
        editor.activateWindow();
        if (!QTest::qWaitForWindowActive(&editor, 30000))
            QTest::qFail("editor did not become active", __FILE__, __LINE__);
        editor.tree()->setFocus();
    }
    PlanEditor editor;
    const Plan &plan() const { return editor.document()->plan(); }
};

void press(QKeyCombination key)
{
    // After a dialog closes, the offscreen platform does not make the window under it active again
    // by itself (a desktop does): the window is activated as the desktop would.
    if (!QApplication::focusWidget()) {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->activateWindow();
            if (!QTest::qWaitForWindowActive(modal, 5000))
                qWarning("the dialog did not become active");
        }
    }
    if (!QApplication::focusWidget()) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && !qobject_cast<QDialog *>(top) && !qobject_cast<QMenu *>(top)) {
                top->activateWindow();
                if (!QTest::qWaitForWindowActive(top, 5000))
                    qWarning("the window did not become active again");
                break;
            }
    }
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        qFatal("no focus for the key %s", qPrintable(QKeySequence(key).toString()));
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
}

// The text a modal message box showed, with its informative text.
QString boxText(QMessageBox *box)
{
    return box->text() + u'\n' + box->informativeText();
}

} // namespace

class PlanEditorTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initApplication();
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("veradine-test"));
    }
    void editSequences_data();
    void editSequences();
    void modelFigures();
    void randomEdits();
    void joinThatDropsNotesAsks();
    void inPlaceEditsAreChecked();
    void saveAndReopen();
    void damagedFiles_data();
    void damagedFiles();
    void autosaveOfAKilledProgram();
    void keyboardWalk();
    void importAndCheck();
    void shareCodes();
    void exportEveryFormat();
    void tabHoldsEditorAndSplitView();
    void longWorkCanBeCancelled();
    void editorFitsTheWindow();
};

void PlanEditorTest::editSequences_data()
{
    QTest::addColumn<QString>("plan"); // a reference plan, or "site"
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("listFirst"); // every row listed (as a view shows them all) before each step

    QTest::newRow("split, undo, redo")
        << "site" << QStringList{"two 10.0.1.0/24", "undo", "redo", "into 10.0.1.0/25 2", "undo", "undo", "redo"}
        << true;
    QTest::newRow("join and remove") << "site"
                                     << QStringList{"join 10.0.0.0/16",   "undo", "remove 10.0.0.0/24", "undo", "redo",
                                                    "remove 10.0.0.0/16", "undo"}
                                     << true;
    // Free space freed beside free space merges into the fewest prefixes (10.0.1.0/25 here).
    QTest::newRow("free rows merge")
        << "site"
        << QStringList{"into 10.0.1.0/24 2",   "remove 10.0.1.0/26",  "remove 10.0.1.64/26", "undo", "undo", "redo",
                       "remove 10.0.1.192/26", "remove 10.0.1.128/26"}
        << true;
    QTest::newRow("allocate and reserve in free space") << "site"
                                                        << QStringList{"allocate 10.0.0.0/16 26 lab",
                                                                       "allocate 10.0.0.0/16 26 lab2",
                                                                       "reserve 10.0.2.128 10.0.3.127",
                                                                       "undo",
                                                                       "undo",
                                                                       "redo",
                                                                       "reserve 10.0.255.0 10.0.255.255"}
                                                        << true;
    QTest::newRow("VLSM into a leaf and in place") << "site"
                                                   << QStringList{"vlsm 10.0.1.0/24 web:50 db:20 link:2",
                                                                  "name 10.0.1.0/26 web front",
                                                                  "vlan 10.0.1.0/26 200",
                                                                  "colour 10.0.1.0/26 teal",
                                                                  "undo",
                                                                  "undo",
                                                                  "redo"}
                                                   << true;
    QTest::newRow("tags in place") << "site" << QStringList{"tags 10.0.0.0/24 core, wifi",
                                                            "tags 2001:db8::/32 v6,lab,",
                                                            "undo",
                                                            "undo",
                                                            "redo",
                                                            "tags 10.0.0.0/24",
                                                            "undo",
                                                            "redo"}
                                   << true;
    QTest::newRow("roots of both families") << "site"
                                            << QStringList{"root 192.168.0.0/16 lab",
                                                           "root 2001:db8:1::/48 inner",
                                                           "root 10.0.0.0/8 wide",
                                                           "undo",
                                                           "undo",
                                                           "redo",
                                                           "to 192.168.0.0/16 18",
                                                           "undo"}
                                            << true;
    QTest::newRow("a split kept as a mark")
        << "site" << QStringList{"to 2001:db8::/32 48", "undo", "redo", "join 2001:db8::/32"} << true;
    QTest::newRow("lists not yet shown") << "site"
                                         << QStringList{"two 10.0.1.0/24", "two 10.0.1.0/25", "join 10.0.1.0/24",
                                                        "undo", "undo"}
                                         << false;
    QTest::newRow("campus") << "campus-v4"
                            << QStringList{"join 10.20.0.0/20", "undo", "rule aws", "two 10.20.0.0/24", "undo", "undo"}
                            << true;
    QTest::newRow("provider on nibbles") << "provider-v6" << QStringList{"remove 2001:db8::/32", "undo", "redo", "undo"}
                                         << true;
}

void PlanEditorTest::editSequences()
{
    QFETCH(QString, plan);
    QFETCH(QStringList, steps);
    QFETCH(bool, listFirst);
    PlanDocument document;
    document.replacePlan(plan == u"site" ? planFrom(SiteFile) : referencePlan(qPrintable(plan)), QString(), false);
    QAbstractItemModelTester tester(document.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(document.model(), &QAbstractItemModel::modelReset);
    Stepper stepper{document};
    // The plans the steps lead to, for undo and redo to come back to.
    std::vector<Plan> states{document.plan()};
    int at = 0;
    for (const QString &step : steps) {
        if (listFirst)
            modelRows(*document.model());
        const QString refused = stepper.run(step);
        QVERIFY2(refused.isEmpty(), qPrintable(step + QStringLiteral(": ") + refused));
        if (step == u"undo")
            --at;
        else if (step == u"redo")
            ++at;
        else {
            states.resize(std::size_t(++at));
            states.push_back(document.plan());
        }
        QVERIFY2(document.plan() == states[std::size_t(at)],
                 qPrintable(step + QStringLiteral(": not the plan expected")));
        QCOMPARE(modelRows(*document.model()), expectedRows(document.plan()));
    }
    QCOMPARE(resets.count(), 0);
    QCOMPARE(document.isModified(), at != 0);
}

// The figures of a row, worked by hand: usable hosts, first and last host and the last address
// under the plan's rule, and a free row's words.
void PlanEditorTest::modelFigures()
{
    PlanDocument document;
    document.replacePlan(planFrom(SiteFile), QString(), false);
    const PlanTreeModel &model = *document.model();
    const auto cells = [&](const char *block) {
        const QModelIndex index = model.indexOf(prefix(block));
        QStringList texts;
        for (int column = 0; column < PlanTreeModel::ColumnCount; ++column)
            texts << index.siblingAtColumn(column).data().toString();
        return texts.join(u'|');
    };
    QCOMPARE(cells("10.0.0.0/24"), "10.0.0.0/24|staff||100|active|||254|10.0.0.1|10.0.0.254|10.0.0.255");
    QCOMPARE(cells("10.0.2.0/23"), "10.0.2.0/23|free|||free|||510|10.0.2.1|10.0.3.254|10.0.3.255");
    QCOMPARE(cells("10.0.128.0/17"), "10.0.128.0/17|free|||free|||32,766|10.0.128.1|10.0.255.254|10.0.255.255");
    Stepper{document}.run(QStringLiteral("rule aws"));
    // AWS keeps the network, the next three and the broadcast address.
    QCOMPARE(cells("10.0.0.0/24"), "10.0.0.0/24|staff||100|active|||251|10.0.0.4|10.0.0.254|10.0.0.255");
    Stepper{document}.run(QStringLiteral("colour 10.0.0.0/24 blue"));
    const QModelIndex colour = model.indexOf(prefix("10.0.0.0/24")).siblingAtColumn(PlanTreeModel::ColourColumn);
    QCOMPARE(colour.data().toString(), QStringLiteral("blue")); // the name beside the swatch
    QCOMPARE(colour.data(Qt::DecorationRole).value<QColor>(), QColor(0x0072B2));
}

// A seeded random session on the editor: a row picked among those shown, then a split (in two or by
// nibble, through the editor's actions), a join or a removal, an allocation, an in-place edit, the
// host rule, undo or redo. After every step the rows equal the core's plan, the tester has seen
// every signal, and undo all the way back gives the plan the session started from.
void PlanEditorTest::randomEdits()
{
    EditorWindow window;
    PlanEditor &editor = window.editor;
    PlanDocument &document = *editor.document();
    PlanTreeModel &model = *document.model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const Plan start = document.plan();
    std::mt19937 random(20270104);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int step = 0; step < 150; ++step) {
        // Every row, listed as a view that shows them all would list them.
        QList<QModelIndex> rows;
        const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex child = model.index(row, 0, parent);
                rows << child;
                if (pick(4) > 0) // now and then a list stays unread until later
                    walk(child);
            }
        };
        walk({});
        if (rows.isEmpty())
            break;
        const QModelIndex at = rows[pick(int(rows.size()))];
        editor.tree()->setCurrentIndex(at);
        const Prefix block = model.prefixAt(at);
        const int what = pick(10);
        QString done;
        if (what == 0)
            editor.action("PlanSplitInTwo")->trigger();
        else if (what == 1 && block.isV4() ? block.length() < 28 : block.length() < 64)
            editor.action("PlanSplitByNibble")->trigger();
        else if (what == 2 && document.plan().contains(block))
            document.perform(join(document.plan(), block, true).value(), QStringLiteral("join"));
        else if (what == 3 && document.plan().contains(block) && pick(3) == 0)
            document.perform(removeBlock(document.plan(), block, true).value(), QStringLiteral("remove"));
        else if (what == 4) {
            const Prefix holder = document.plan().deepestHolding(block).value_or(block);
            const Result<Change> change = allocate(document.plan(), holder,
                                                   std::min(holder.bits(), holder.length() + 1 + pick(6)),
                                                   BlockFields{"a" + std::to_string(step), {}, {}, {}});
            if (change)
                document.perform(change.value(), QStringLiteral("allocate"));
        } else if (what == 5)
            model.setData(at.siblingAtColumn(PlanTreeModel::NameColumn), QStringLiteral("n%1").arg(step));
        else if (what == 6)
            model.setData(at.siblingAtColumn(PlanTreeModel::VlanColumn), QString::number(pick(5000)));
        else if (what == 7) {
            PlanSettings settings = document.plan().settings();
            settings.hostRule = static_cast<PlanRule>(pick(6));
            document.perform(setSettings(document.plan(), settings).value(), QStringLiteral("rule"));
        } else if (what == 8)
            document.undoStack()->undo();
        else
            document.undoStack()->redo();
        QCOMPARE(modelRows(model), expectedRows(document.plan()));
    }
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    QVERIFY(document.plan() == start);
    QCOMPARE(modelRows(model), expectedRows(start));
}

void PlanEditorTest::joinThatDropsNotesAsks()
{
    EditorWindow window;
    QVERIFY(window.editor.select(prefix("10.0.0.0/16")));
    const Plan before = window.plan();
    QString asked;
    whenModalShown<QMessageBox>([&](QMessageBox *box) { asked = boxText(box); });
    window.editor.action("PlanJoin")->trigger();
    QVERIFY2(asked.contains(QStringLiteral("1 block with names or notes would be lost")), qPrintable(asked));
    QVERIFY2(asked.contains(QStringLiteral("10.0.0.0/24 (staff)")), qPrintable(asked));
    QVERIFY(window.plan() == before); // cancelled: nothing changed

    whenModalShown<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
    });
    window.editor.action("PlanJoin")->trigger();
    QCOMPARE(window.plan().descendantCount(prefix("10.0.0.0/16")), std::size_t{0});
    QCOMPARE(window.plan().find(prefix("10.0.0.0/16"))->name, std::string("Site"));
    window.editor.document()->undoStack()->undo();
    QVERIFY(window.plan() == before);

    // A join that drops nothing written asks nothing.
    window.editor.document()->perform(splitInTwo(window.plan(), prefix("10.0.1.0/24")).value(),
                                      QStringLiteral("split"));
    QVERIFY(window.editor.select(prefix("10.0.1.0/24")));
    bool shown = false;
    QTimer watch; // closes a question that should not be there
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    watch.start(10);
    window.editor.action("PlanJoin")->trigger();
    QVERIFY(!window.plan().hasChildren(prefix("10.0.1.0/24")));
    QVERIFY(!shown);
}

void PlanEditorTest::inPlaceEditsAreChecked()
{
    PlanDocument document;
    document.replacePlan(planFrom(SiteFile), QString(), false);
    Stepper stepper{document};
    QVERIFY(stepper.run(QStringLiteral("vlan 10.0.0.0/24 4095")).startsWith(u"refused"));
    QVERIFY(stepper.run(QStringLiteral("vlan 10.0.0.0/24 0")).startsWith(u"refused"));
    QVERIFY(stepper.run(QStringLiteral("vlan 10.0.0.0/24 x1")).startsWith(u"refused"));
    QVERIFY(stepper.run(QStringLiteral("colour 10.0.0.0/24 mauve")).startsWith(u"refused"));
    QCOMPARE(document.plan().find(prefix("10.0.0.0/24"))->vlan, 100);
    QVERIFY(!document.isModified());
    QCOMPARE(stepper.run(QStringLiteral("vlan 10.0.0.0/24 4094")), QString());
    QCOMPARE(stepper.run(QStringLiteral("vlan 10.0.0.0/24")), QString()); // emptied: no VLAN
    QCOMPARE(document.plan().find(prefix("10.0.0.0/24"))->vlan, 0);
    // Tags: a comma-separated list in the order written, each once; empty pieces dropped.
    const auto tags = [&] { return document.plan().find(prefix("10.0.0.0/24"))->tags; };
    QCOMPARE(stepper.run(QStringLiteral("tags 10.0.0.0/24  wifi ,core,, ")), QString());
    QCOMPARE(tags(), (std::vector<std::string>{"wifi", "core"}));
    QCOMPARE(document.model()->indexOf(prefix("10.0.0.0/24")).siblingAtColumn(PlanTreeModel::TagsColumn).data(),
             QStringLiteral("wifi, core"));
    QVERIFY(stepper.run(QStringLiteral("tags 10.0.0.0/24 wifi, wifi")).startsWith(u"refused"));
    QCOMPARE(tags(), (std::vector<std::string>{"wifi", "core"}));
    QCOMPARE(document.undoStack()->undoText(), QStringLiteral("Edit 10.0.0.0/24"));
    QCOMPARE(stepper.run(QStringLiteral("tags 10.0.0.0/24")), QString()); // emptied: no tags
    QVERIFY(tags().empty());
    // Free space takes no edit.
    const QModelIndex free = document.model()->indexOf(prefix("10.0.2.0/23"));
    QVERIFY(!(free.siblingAtColumn(PlanTreeModel::NameColumn).flags() & Qt::ItemIsEditable));
}

void PlanEditorTest::saveAndReopen()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("site.veradine"));
    PlanDocument document;
    document.replacePlan(referencePlan("datacenter-v4"), QString(), false);
    Stepper{document}.run(QStringLiteral("name 172.16.0.0/16 renamed"));
    QVERIFY(document.isModified());
    // Unsaved work is autosaved; saving takes the autosave away.
    QVERIFY(document.autosaveNow());
    const QString autosave = document.autosavePath();
    QVERIFY(QFile::exists(autosave));
    QVERIFY(!document.autosaveNow()); // nothing new since
    QVERIFY(!document.saveAs(path));
    QVERIFY(!QFile::exists(autosave));
    QVERIFY(!document.autosaveNow()); // nothing unsaved
    QVERIFY(!document.isModified());
    QCOMPARE(document.displayName(), QStringLiteral("site.veradine"));
    QCOMPARE(PlanDocument::recentFiles().value(0), QFileInfo(path).absoluteFilePath());

    PlanDocument reopened;
    QVERIFY(!reopened.open(path));
    QVERIFY(reopened.plan() == document.plan());
    QVERIFY(!reopened.isModified());
    // The file is the core's text of the plan, byte for byte.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), writePlanText(document.plan()));
}

void PlanEditorTest::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QByteArray sound(SiteFile);
    QTest::newRow("a comma missing") << QByteArray(sound).replace("\"staff\", ", "\"staff\" ")
                                     << "Line 5, column 68: \",\" or \"}\" expected, found \"\"\"";
    QTest::newRow("cut off") << sound.left(sound.indexOf("{\"prefix\": \"10.0.1.0/24\""))
                             << "Line 6, column 1: the file ends where \"{\" is expected";
    QTest::newRow("VLAN 4095") << QByteArray(sound).replace("100", "4095")
                               << "Line 5, column 97: VLAN 4095 is not from 1 to 4094";
    QTest::newRow("not UTF-8") << QByteArray(sound).replace("staff",
                                                            "st\xFF"
                                                            "aff")
                               << "Line 5, column 63: the byte 0xFF is not UTF-8 text";
    QTest::newRow("newer version") << QByteArray(sound).replace("\"version\": 1", "\"version\": 2")
                                   << "Line 1, column 40: the plan is of format version 2, newer than this program "
                                      "reads (up to 1)";
    QTest::newRow("empty") << QByteArray() << "Line 1, column 1: the file ends where \"{\" is expected";
}

void PlanEditorTest::damagedFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("damaged.veradine"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    EditorWindow window;
    Stepper{*window.editor.document()}.run(QStringLiteral("name 10.0.0.0/24 kept"));
    window.editor.document()->undoStack()->setClean(); // as if saved: no question before the open
    const Plan before = window.plan();
    QString shown;
    whenModalShown<QMessageBox>([&](QMessageBox *error) { shown = boxText(error); });
    QVERIFY(!window.editor.openFile(path));
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QVERIFY(window.plan() == before);
    QVERIFY(window.editor.lastError().contains(message));
    QCOMPARE(window.editor.document()->undoStack()->count(), 1); // the history stays too
    QVERIFY(window.editor.document()->filePath().isEmpty());
}

// A program killed with unsaved changes leaves its autosave; the next start finds it (its lock's
// process is gone) and restores the plan as it was. The killed program is this test program run as
// a child (main below), with the real Planner tab in the real window.
void PlanEditorTest::autosaveOfAKilledProgram()
{
    // This one test reads the data folder the child writes to, as the next start would.
    QStandardPaths::setTestModeEnabled(false);
    QTemporaryDir home;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("campus.veradine"));
    QVERIFY(!writePlanFile(QFile::encodeName(path).toStdString(), referencePlan("campus-v4")));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--autosave-child"), path});
    QVERIFY(child.waitForStarted(10000));
    // The child says when its autosave is written; it then waits to be killed.
    QByteArray said;
    while (!said.contains("autosaved") && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("autosaved"), said.constData());
    child.kill();
    QVERIFY(child.waitForFinished(10000));

    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QStringList orphans = PlanDocument::orphanedAutosaves();
    QCOMPARE(orphans.size(), 1);
    QCOMPARE(PlanDocument::autosaveOrigin(orphans[0]), QFileInfo(path).absoluteFilePath());
    PlanDocument restored;
    QVERIFY(!restored.restoreAutosave(orphans[0]));
    Plan expected = referencePlan("campus-v4");
    expected = [&] {
        PlanDocument edited;
        edited.replacePlan(std::move(expected), QString(), false);
        Stepper{edited}.run(QStringLiteral("name 10.20.0.0/24 changed before the crash"));
        return edited.plan();
    }();
    QVERIFY(restored.plan() == expected);
    QVERIFY(restored.isModified());
    QCOMPARE(restored.filePath(), QFileInfo(path).absoluteFilePath());
    // Restored, it is this session's own: no longer offered.
    QVERIFY(PlanDocument::orphanedAutosaves().isEmpty());
    qunsetenv("XDG_DATA_HOME");
    QStandardPaths::setTestModeEnabled(true);
}

// Every action by keyboard alone, on the editor of the real window: the keys of the rows, their
// dialogs filled with keys, undo and redo.
void PlanEditorTest::keyboardWalk()
{
    EditorWindow window;
    const Plan &plan = window.plan();
    const auto dialogKeys = [](const std::function<void()> &keys) {
        whenModalShown<QDialog>([keys](QDialog *dialog) {
            // The keys go to the dialog once it has the focus (a loaded machine takes a moment).
            if (!QTest::qWaitFor([dialog] { return dialog->isActiveWindow() && dialog->focusWidget(); }, 5000))
                qWarning("the dialog did not take the focus");
            keys();
        });
    };
    const auto selectBlock = [&](const char *block) { QVERIFY(window.editor.select(prefix(block))); };
    QTreeView *tree = window.editor.tree();
    tree->setFocus();

    // Home: the first root; Ctrl+D splits it.
    press(Qt::Key_Home);
    QCOMPARE(qs(toString(window.editor.selectedPrefix())), QStringLiteral("10.0.0.0/16"));
    selectBlock("10.0.1.0/24");
    press(Qt::CTRL | Qt::Key_D);
    QVERIFY(plan.contains(prefix("10.0.1.128/25")));
    // Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y.
    press(Qt::CTRL | Qt::Key_Z);
    QVERIFY(!plan.hasChildren(prefix("10.0.1.0/24")));
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QVERIFY(plan.contains(prefix("10.0.1.128/25")));
    press(Qt::CTRL | Qt::Key_Z);
    press(Qt::CTRL | Qt::Key_Y);
    QVERIFY(plan.contains(prefix("10.0.1.128/25")));
    // Ctrl+J joins it back; Down walks into the free space below.
    selectBlock("10.0.1.0/24");
    press(Qt::CTRL | Qt::Key_J);
    QVERIFY(!plan.hasChildren(prefix("10.0.1.0/24")));
    // Ctrl+L: to a length, the spin stepped up from /25 to /26 with the arrow key.
    dialogKeys([] {
        press(Qt::Key_Up);
        press(Qt::Key_Return);
    });
    press(Qt::CTRL | Qt::Key_L);
    QCOMPARE(plan.children(prefix("10.0.1.0/24")).size(), std::size_t{4});
    press(Qt::CTRL | Qt::Key_Z);
    // Ctrl+Shift+D: into 2^k, k = 3 typed.
    dialogKeys([] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        press(Qt::Key_Return);
    });
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    QCOMPARE(plan.children(prefix("10.0.1.0/24")).size(), std::size_t{8});
    press(Qt::CTRL | Qt::Key_Z);
    // Ctrl+Shift+N: by nibble, /24 to /28.
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    QCOMPARE(plan.children(prefix("10.0.1.0/24")).size(), std::size_t{16});
    press(Qt::CTRL | Qt::Key_Z);
    // Ctrl+Shift+A: the next free /26 in the site, named on Tab.
    selectBlock("10.0.0.0/16");
    dialogKeys([] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("26"));
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("printers"));
        press(Qt::Key_Return);
    });
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
    QVERIFY(plan.contains(prefix("10.0.2.0/26")));
    QCOMPARE(plan.find(prefix("10.0.2.0/26"))->name, std::string("printers"));
    QCOMPARE(qs(toString(window.editor.selectedPrefix())), QStringLiteral("10.0.2.0/26"));
    // Down to the free row after it; Ctrl+Shift+V places VLSM subnets pasted as a list.
    press(Qt::Key_Down);
    QVERIFY(window.editor.selectedIsFree());
    const Prefix free = window.editor.selectedPrefix();
    QCOMPARE(qs(toString(free)), QStringLiteral("10.0.2.64/26"));
    QApplication::clipboard()->setText(QStringLiteral("cams, 20\nlink\t2\n"));
    dialogKeys([] {
        press(Qt::CTRL | Qt::Key_V);
        press(Qt::Key_Return);
    });
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    QVERIFY(plan.contains(prefix("10.0.2.64/27")));
    QCOMPARE(plan.find(prefix("10.0.2.64/27"))->name, std::string("cams"));
    // Two hosts take a /31 under the standard rule (RFC 3021).
    QVERIFY(plan.contains(prefix("10.0.2.96/31")));
    QCOMPARE(plan.find(prefix("10.0.2.96/31"))->name, std::string("link"));
    // Ctrl+R: reserve the free row's range as the dialog offers it.
    selectBlock("10.0.2.128/25");
    QVERIFY(window.editor.selectedIsFree());
    dialogKeys([] { press(Qt::Key_Return); });
    press(Qt::CTRL | Qt::Key_R);
    QCOMPARE(plan.find(prefix("10.0.2.128/25"))->status, BlockStatus::Reserved);
    // Ctrl+Shift+R: a root typed in.
    dialogKeys([] {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("192.168.0.0/16"));
        press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lab"));
        press(Qt::Key_Return);
    });
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    QCOMPARE(plan.find(prefix("192.168.0.0/16"))->name, std::string("lab"));
    // Delete removes it (no notes under it but its own name: asks, Return answers "Remove").
    QCOMPARE(qs(toString(window.editor.selectedPrefix())), QStringLiteral("192.168.0.0/16"));
    whenModalShown<QMessageBox>([](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                QTest::keyClick(button, Qt::Key_Space);
    });
    press(Qt::Key_Delete);
    QVERIFY(!plan.contains(prefix("192.168.0.0/16")));
    // The Menu key opens the row's operations, for the current row.
    selectBlock("10.0.0.0/24");
    QStringList offered;
    QString menuRow;
    whenModalShown<QMenu>([&](QMenu *menu) {
        menuRow = qs(toString(window.editor.selectedPrefix()));
        for (QAction *action : menu->actions())
            if (!action->isSeparator() && action->isEnabled())
                offered << action->text().remove(u'&');
    });
    // What the platform sends for the Menu key (or Shift+F10).
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), tree->mapToGlobal(QPoint(0, 0)));
    QTest::qWait(50);
    QCOMPARE(qs(toString(window.editor.selectedPrefix())), QStringLiteral("10.0.0.0/24"));
    QApplication::sendEvent(tree, &menuKey);
    QVERIFY2(offered.contains(QStringLiteral("Split in two")) && offered.contains(QStringLiteral("Remove"))
                 && !offered.contains(QStringLiteral("Join")),
             qPrintable(menuRow + u' ' + offered.join(u',')));
    QCOMPARE(qs(toString(window.editor.selectedPrefix())), QStringLiteral("10.0.0.0/24"));
    // F2 edits the name in place; Tab goes on to the description, then the VLAN, whose box takes
    // no more than 4094.
    selectBlock("10.0.1.0/24");
    press(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("guests"));
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("visitors' network"));
    press(Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4095"));
    press(Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits Return's edit from the event loop
    const BlockFields &edited = *plan.find(prefix("10.0.1.0/24"));
    QCOMPARE(edited.name, std::string("guests"));
    QCOMPARE(edited.description, std::string("visitors' network"));
    QCOMPARE(edited.vlan, 409);
    // Each field is a step of its own to undo.
    press(Qt::CTRL | Qt::Key_Z);
    QCOMPARE(plan.find(prefix("10.0.1.0/24"))->vlan, 0);
    QCOMPARE(plan.find(prefix("10.0.1.0/24"))->name, std::string("guests"));
    // The plan's name, from the File menu's action (it has no key of its own).
    dialogKeys([] {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Campus"));
        press(Qt::Key_Return);
    });
    window.editor.action("PlanSettings")->trigger();
    QCOMPARE(plan.settings().name, std::string("Campus"));
    QVERIFY(window.editor.statusLabel()->text().startsWith(QStringLiteral("Campus.")));
    // The host rule by keyboard: Tab from the tree to the rule, a key to choose AWS.
    tree->setFocus();
    window.editor.hostRuleBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(window.editor.hostRuleBox(), QStringLiteral("A"));
    QCOMPARE(plan.hostRule(), PlanRule::Aws);
    QVERIFY2(window.editor.statusLabel()->text().contains(QStringLiteral("AWS")),
             qPrintable(window.editor.statusLabel()->text()));
    // A refused operation says why and changes nothing.
    selectBlock("10.0.0.0/24");
    const Plan before = plan;
    dialogKeys([] {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11.0.0.0"));
        press(Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11.0.0.9"));
        press(Qt::Key_Return);
    });
    press(Qt::CTRL | Qt::Key_R);
    QVERIFY(plan == before);
    QVERIFY2(window.editor.statusLabel()->text().startsWith(QStringLiteral("Refused:")),
             qPrintable(window.editor.statusLabel()->text()));
}

// A list checked against the site plan: each finding's row selects the plan's block it is about; a
// clean list merged as reserved, in one step to undo.
void PlanEditorTest::importAndCheck()
{
    QTemporaryDir folder;
    const auto writeList = [&](const char *name, const QByteArray &text) {
        QFile file(folder.filePath(QLatin1String(name)));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the list");
        file.write(text);
        return file.fileName();
    };
    const QString findings = writeList("findings.txt",
                                       "# allocated elsewhere\n10.0.0.0/24\n10.0.1.0/25\n192.168.9.0/24\n");
    EditorWindow window;
    QStringList rows;
    QStringList selected;
    whenModalShown<QDialog>([&](QDialog *dialog) {
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("PlanImportFindings"));
        for (int row = 0; list && row < list->count(); ++row) {
            list->setCurrentRow(row);
            rows << list->item(row)->text();
            selected << qs(toString(window.editor.selectedPrefix()));
        }
    });
    QVERIFY(window.editor.importFile(findings));
    const auto rowOf = [&](const QString &words) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].contains(words))
                return i;
        return -1;
    };
    // The duplicate (line 2) and the overlap (line 3) select the plan's blocks they meet.
    const int duplicate = rowOf(QStringLiteral("Line 2:"));
    const int overlap = rowOf(QStringLiteral("Line 3:"));
    const int outside = rowOf(QStringLiteral("Line 4:"));
    QVERIFY2(duplicate >= 0 && overlap >= 0 && outside >= 0, qPrintable(rows.join(u'\n')));
    QCOMPARE(selected[duplicate], QStringLiteral("10.0.0.0/24"));
    QCOMPARE(selected[overlap], QStringLiteral("10.0.1.0/24"));
    QVERIFY2(rows[outside].contains(QStringLiteral("192.168.9.0/24")), qPrintable(rows[outside]));

    const QString clean = writeList("clean.txt", "10.0.5.0/24\n10.0.6.0/24\n");
    const Plan before = window.plan();
    whenModalShown<QDialog>(
        [](QDialog *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("PlanImportMergeReserved"))->click(); });
    QVERIFY(window.editor.importFile(clean));
    QCOMPARE(window.plan().find(prefix("10.0.5.0/24"))->status, BlockStatus::Reserved);
    QCOMPARE(window.plan().find(prefix("10.0.6.0/24"))->status, BlockStatus::Reserved);
    window.editor.document()->undoStack()->undo();
    QVERIFY(window.plan() == before);

    // A damaged table names its line and changes nothing.
    const QString damaged = writeList("damaged.txt", "10.0.5.0/24\n10.0.300.0/24\n");
    QVERIFY(!window.editor.importFile(damaged));
    QVERIFY2(window.editor.lastError().contains(QStringLiteral("Line 2")), qPrintable(window.editor.lastError()));
    QVERIFY(window.plan() == before);
}

// The share code on the clipboard opens to the same plan; a damaged code is refused with its reason
// and the plan stays.
void PlanEditorTest::shareCodes()
{
    EditorWindow window;
    window.editor.document()->replacePlan(referencePlan("campus-v4"), QString(), false);
    const Plan campus = window.plan();
    window.editor.action("PlanCopyShareCode")->trigger();
    const QString code = QApplication::clipboard()->text();
    QCOMPARE(code.toStdString(), planShareCode(campus));
    window.editor.document()->newPlan();
    QVERIFY(window.editor.openShareCodeText(QStringLiteral("https://example.org/veradine/#plan=") + code));
    QVERIFY(window.plan() == campus);
    QVERIFY(window.editor.document()->isModified()); // not saved anywhere yet
    window.editor.document()->undoStack()->setClean();

    QString cut = code;
    cut.chop(5);
    QVERIFY(!window.editor.openShareCodeText(cut));
    QVERIFY(!window.editor.lastError().isEmpty());
    QVERIFY(window.plan() == campus);
}

// Each export format through the window is the plan library's export of the same plan.
void PlanEditorTest::exportEveryFormat()
{
    QTemporaryDir folder;
    EditorWindow window;
    window.editor.document()->replacePlan(referencePlan("provider-v6"), QString(), false);
    for (ExportFormat format : {ExportFormat::NetBox, ExportFormat::PhpIpam, ExportFormat::Csv, ExportFormat::Json,
                                ExportFormat::Markdown, ExportFormat::Html}) {
        const QString path = folder.filePath(QLatin1String(exportFormatKey(format))
                                             + QLatin1String(exportFormatSuffix(format)));
        QVERIFY2(window.editor.exportTo(path, format), qPrintable(window.editor.lastError()));
        std::string expected;
        {
            OutputBuffer out(OutputBuffer::appendTo(expected));
            writePlanExport(window.plan(), format, out);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().toStdString(), expected);
    }
    // A folder that is not there: the reason, and no file.
    QVERIFY(!window.editor.exportTo(folder.filePath(QStringLiteral("none/plan.csv")), ExportFormat::Csv));
    QVERIFY(!window.editor.lastError().isEmpty());
}

// The page "Planner" of the window: the editor first, a block shown as the equal split when asked
// (Ctrl+E) and back (Alt+Left); the unsaved mark in the window's title.
void PlanEditorTest::tabHoldsEditorAndSplitView()
{
    auto form = shownWindow();
    PlannerTab *tab = form->plannerTab();
    QVERIFY(tab);
    QVERIFY(!tab->splitViewShown());
    PlanEditor *editor = tab->editor();
    editor->document()->replacePlan(planFrom(SiteFile), QString(), false);
    QCOMPARE(form->windowTitle(), QStringLiteral("Veradine"));
    QVERIFY(editor->select(prefix("10.0.1.0/24")));
    editor->tree()->setFocus();
    QVERIFY(!tab->splitViewShown());
    press(Qt::CTRL | Qt::Key_E);
    QVERIFY(tab->splitViewShown());
    QCOMPARE(tab->splitView()->networkEdit()->text(), QStringLiteral("10.0.1.0/24"));
    QCOMPARE(tab->splitView()->lengthSpin()->value(), 25);
    QCOMPARE(tab->splitView()->model()->rowCount(), 2);
    press(Qt::ALT | Qt::Key_Left);
    QVERIFY(!tab->splitViewShown());
    Stepper{*editor->document()}.run(QStringLiteral("two 10.0.1.0/24"));
    QVERIFY(form->isWindowModified());
    QCOMPARE(form->windowTitle(), QStringLiteral("Untitled plan[*] — Veradine"));
    // A .veradine file dropped on the window opens in the Planner (the unsaved plan discarded when
    // asked).
    QTemporaryDir folder;
    const QString dropped = folder.filePath(QStringLiteral("dropped.veradine"));
    QVERIFY(!writePlanFile(QFile::encodeName(dropped).toStdString(), referencePlan("bare-1024")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    whenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Discard)->click(); });
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QVERIFY(editor->document()->plan() == referencePlan("bare-1024"));
    QCOMPARE(form->windowTitle(), QStringLiteral("dropped.veradine[*] — Veradine"));
    // A file named on the command line, as start-up opens it.
    const QString named = folder.filePath(QStringLiteral("named.veradine"));
    QVERIFY(!writePlanFile(QFile::encodeName(named).toStdString(), referencePlan("campus-v4")));
    QVERIFY(PlanDocument::orphanedAutosaves().isEmpty()); // else start-up would ask about it first
    openPlansAtStart(*form, {QStringLiteral("veradine"), named});
    QVERIFY(editor->document()->plan() == referencePlan("campus-v4"));
    Stepper{*editor->document()}.run(QStringLiteral("two 10.20.0.0/24"));
    QVERIFY(form->isWindowModified());
    // Closing asks; Cancel keeps the window open.
    whenModalShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
    QVERIFY(!form->close());
    editor->document()->undoStack()->undo();
    QVERIFY(!form->isWindowModified());
}

// Work that runs long shows its progress dialog past 250 ms, and Cancel reaches the work.
void PlanEditorTest::longWorkCanBeCancelled()
{
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    bool shownLate = false;
    QElapsedTimer clock;
    clock.start();
    whenModalShown<QProgressDialog>([&](QProgressDialog *dialog) {
        shownLate = clock.elapsed() >= PlanDocument::ProgressDelayMs;
        dialog->findChild<QPushButton *>()->click();
    });
    bool cancelled = false;
    runWithProgress(&parent, QStringLiteral("Working"), [&](const Progress &progress) {
        for (std::uint64_t step = 0; step < 2000; ++step) {
            if (!progress(step, 2000)) {
                cancelled = true;
                return;
            }
            QThread::msleep(5);
        }
    });
    QVERIFY(cancelled);
    QVERIFY(shownLate);
    QVERIFY(clock.elapsed() < 5000);
    // Short work shows nothing.
    bool dialogSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            dialogSeen = dialogSeen || (qobject_cast<QProgressDialog *>(top) && top->isVisible());
    });
    watch.start(5);
    runWithProgress(&parent, QStringLiteral("Quick"), [](const Progress &progress) { progress(1, 1); });
    QVERIFY(!dialogSeen);
}

// At the window's own size, the editor's controls lie inside the page, none over another, and
// every button shows its whole caption.
void PlanEditorTest::editorFitsTheWindow()
{
    auto form = shownWindow();
    PlannerTab *tab = form->plannerTab();
    tab->editor()->document()->replacePlan(referencePlan("campus-v4"), QString(), false);
    QCoreApplication::processEvents();
    const QWidget *area = tab->editor();
    QList<QWidget *> controls;
    for (QWidget *widget : area->findChildren<QWidget *>())
        if (widget->isVisible() && !widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_")
            && widget->parentWidget() == area)
            controls << widget;
    QVERIFY(controls.size() > 12);
    QStringList faults;
    const QRect inside = area->rect();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect r = controls[i]->geometry();
        if (!inside.contains(r))
            faults << controls[i]->objectName() + QStringLiteral(" leaves the page");
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (r.intersects(controls[j]->geometry()))
                faults << controls[i]->objectName() + QStringLiteral(" overlaps ") + controls[j]->objectName();
        if (auto *button = qobject_cast<QPushButton *>(controls[i]);
            button && button->sizeHint().width() > button->width())
            faults << button->objectName() + QStringLiteral(" cuts its caption");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    if (const QByteArray folder = qgetenv("VERADINE_SCREENSHOT_DIR"); !folder.isEmpty())
        form->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/plan-editor.png"));
}

// As a child of autosaveOfAKilledProgram: the window with the plan opened from the command line in
// its Planner, one change, the autosave written; then it waits to be killed.
int autosaveChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    initApplication();
    QCoreApplication::setOrganizationName(QStringLiteral("veradine-test"));
    TSubnetForm form;
    form.show();
    PlannerTab *tab = form.plannerTab();
    PlanDocument *document = tab->editor()->document();
    if (!tab->editor()->openFile(QString::fromLocal8Bit(argv[2])))
        return 3;
    document->setAutosaveInterval(100);
    Stepper{*document}.run(QStringLiteral("name 10.20.0.0/24 changed before the crash"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [document] {
        if (!document->autosavePath().isEmpty() && QFile::exists(document->autosavePath())) {
            std::puts("autosaved");
            std::fflush(stdout);
        }
    });
    poll.start(50);
    return QApplication::exec();
}

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--autosave-child") == 0)
        return autosaveChild(argc, argv);
    QApplication app(argc, argv);
    PlanEditorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_plan_editor.moc"
