// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The planner's split view as a user meets it with large plans and long lists: the export of any
// number of rows in a worker (equal to veradine-cli's output, cancelled without touching the old
// file, the window alive meanwhile).

#include "export_job.h"
#include "plan_model.h"
#include "planner_page.h"
#include "window_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

using namespace fixture;

namespace {

constexpr int PlannerIndex = 3;

PlannerPage *openPlanner(TSubnetForm &form)
{
    ui(form).TabbedNotebook1->setPageIndex(PlannerIndex);
    return ui(form).Planner;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// veradine-cli's output for arguments, hashed as it comes (it can be hundreds of megabytes).
QByteArray cliHash(const QStringList &arguments, qint64 *size)
{
    QProcess cli;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *size = 0;
    QObject::connect(&cli, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray chunk = cli.readAllStandardOutput();
        *size += chunk.size();
        hash.addData(chunk);
    });
    cli.start(QStringLiteral(VERADINE_CLI), arguments);
    if (!cli.waitForFinished(120000) || cli.exitCode() != 0)
        return {};
    const QByteArray rest = cli.readAllStandardOutput();
    *size += rest.size();
    hash.addData(rest);
    return hash.result().toHex();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class SplitViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initApplication(); }

    void exportOfMillionsOfRowsEqualsTheCommandLine_data();
    void exportOfMillionsOfRowsEqualsTheCommandLine();
    void cancelledExportLeavesTheOldFile();
    void failedExportSaysWhy();
};

void SplitViewTest::exportOfMillionsOfRowsEqualsTheCommandLine_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("option");
    QTest::newRow("CSV") << static_cast<int>(PlannerPage::Format::Csv) << "--csv";
    QTest::newRow("JSON") << static_cast<int>(PlannerPage::Format::Json) << "--json";
}

void SplitViewTest::exportOfMillionsOfRowsEqualsTheCommandLine()
{
    // 10.0.0.0/11 into /32: 2,097,152 rows, past the old limit of 1,048,576, written whole while the
    // window's thread goes on (a timer of the window keeps firing), and equal to the command line's.
    QFETCH(int, format);
    QFETCH(QString, option);
    auto form = shownWindow();
    PlannerPage *planner = openPlanner(*form);
    planner->networkEdit()->setText(QStringLiteral("10.0.0.0/11"));
    planner->lengthSpin()->setValue(32);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan"));
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    QString error = QStringLiteral("not run");
    QVERIFY2(planner->exportTo(path, static_cast<PlannerPage::Format>(format), &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QVERIFY2(ticks > 0, "the window's thread was held while the export ran");
    qint64 size = 0;
    const QByteArray expected = cliHash({option, QStringLiteral("--split"), QStringLiteral("32"),
                                         QStringLiteral("10.0.0.0/11")},
                                        &size);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QFileInfo(path).size(), size);
    QCOMPARE(fileHash(path), expected);
    QVERIFY(size > 2097152 * 30);
}

void SplitViewTest::cancelledExportLeavesTheOldFile()
{
    // An export that goes on until it is told to stop: its dialog shows past 250 ms, the user presses
    // Cancel there, the next progress call says no, and the file holds what it held before.
    auto form = shownWindow();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.csv"));
    writeFile(path, "the old plan\n");
    bool dialogShown = false;
    QString dialogText;
    whenModalShown<QProgressDialog>([&](QProgressDialog *dialog) {
        dialogShown = true;
        dialogText = dialog->labelText();
        if (auto *cancel = dialog->findChild<QPushButton *>())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    bool sawNo = false;
    QString error = QStringLiteral("not run");
    const bool written = runExport(
        form.get(), path, QStringLiteral("Exporting the test"),
        [&sawNo](veradine::OutputBuffer &out, const veradine::Progress &progress) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            for (std::uint64_t row = 0; std::chrono::steady_clock::now() < until; ++row) {
                out.put("a row of the export\n");
                if (!progress(row, 1000000)) {
                    sawNo = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        },
        &error);
    QVERIFY(dialogShown);
    QCOMPARE(dialogText, QStringLiteral("Exporting the test"));
    QVERIFY(sawNo);
    QVERIFY(!written);
    QCOMPARE(error, QString());
    QCOMPARE(readFile(path), QByteArray("the old plan\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"plan.csv"}); // no temporary left behind

    // A short export shows no dialog and replaces the file.
    dialogShown = false;
    QVERIFY(runExport(
        form.get(), path, QStringLiteral("quick"),
        [](veradine::OutputBuffer &out, const veradine::Progress &) { out.put("the new plan\n"); }, &error));
    QCOMPARE(readFile(path), QByteArray("the new plan\n"));
    QTest::qWait(50);
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QProgressDialog *>(top) || !top->isVisible());
}

void SplitViewTest::failedExportSaysWhy()
{
    auto form = shownWindow();
    QString error;
    QVERIFY(!runExport(
        form.get(), QStringLiteral("/nonexistent/folder/plan.csv"), QStringLiteral("x"),
        [](veradine::OutputBuffer &out, const veradine::Progress &) { out.put("x"); }, &error));
    QVERIFY2(error.contains(QStringLiteral("No such file")), qPrintable(error));
}

QTEST_MAIN(SplitViewTest)
#include "test_split_view.moc"
