// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The printed plan: a PDF of a plan of a few hundred blocks on A4 and on Letter, read back as text
// with pdftotext (Debian's poppler-utils), must hold every block's prefix and name, its free space,
// the usable hosts under the plan's rule, the header row and the footer on every page, over more
// than one page, and a long IPv6 prefix deep in the tree whole. The print dialogs come from the
// print module, which is not mapped until the first print.

#include "plan.h"
#include "plan_operations.h"
#include "plan_pages.h"
#include "plan_printing.h"
#include "plan_test_support.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace veradine;

namespace {

using plan_test::prefixOf;

void applied(Plan &plan, const Result<Change> &change)
{
    if (!change || !apply(plan, *change))
        qFatal("the test's plan does not build");
}

BlockFields named(const std::string &name, const std::string &description = {}, std::uint16_t vlan = NoVlan)
{
    BlockFields fields;
    fields.name = name;
    fields.description = description;
    fields.vlan = vlan;
    return fields;
}

const char *const LongV6 = "2001:db8:1234:5678:9abc:def0:1234:5600/120";
const char *const LongDescription =
    "Lecture halls of the east wing, floors one to four, with the wireless access points of the "
    "corridors and the two seminar rooms that share their switches; moved from the old library in "
    "spring, renumbered with the rest of the campus, kept apart from staff traffic (lastword)";

// 10.0.0.0/16: the first half in /20s, each in /24s named "net-<n>" with VLANs, the second half free;
// an IPv6 /48 with a chain of blocks down to a /120, the plan under AWS's rule.
Plan generatedPlan()
{
    Plan plan;
    PlanSettings settings;
    settings.name = "Campus print test";
    settings.hostRule = PlanRule::Aws;
    applied(plan, setSettings(plan, settings));
    applied(plan, addBlock(plan, prefixOf("10.0.0.0/16"), named("Campus", "The whole campus")));
    int n = 0;
    for (int hall = 0; hall < 8; ++hall) {
        const Prefix twenty = prefixOf(("10.0." + std::to_string(hall * 16) + ".0/20").c_str());
        applied(plan, addBlock(plan, twenty, named("hall-" + std::to_string(hall))));
        for (int net = 0; net < 16; ++net, ++n) {
            const std::string text = "10.0." + std::to_string(hall * 16 + net) + ".0/24";
            applied(plan,
                    addBlock(plan, prefixOf(text.c_str()),
                             named("net-" + std::to_string(n), n == 5 ? LongDescription : "",
                                   static_cast<std::uint16_t>(100 + n))));
        }
    }
    const char *chain[] = {"2001:db8:1234::/48",
                           "2001:db8:1234:5678::/64",
                           "2001:db8:1234:5678:9abc::/80",
                           "2001:db8:1234:5678:9abc:def0::/96",
                           "2001:db8:1234:5678:9abc:def0:1234:0/112",
                           LongV6,
                           "2001:db8:1234:5678:9abc:def0:1234:5600/124",
                           "2001:db8:1234:5678:9abc:def0:1234:560f/128"};
    int level = 0;
    for (const char *prefix : chain)
        applied(plan, addBlock(plan, prefixOf(prefix), named("v6-level-" + std::to_string(level++))));
    return plan;
}

// The PDF's text, one string a page (pdftotext ends each page with a form feed).
QStringList pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestPlanPrint : public QObject
{
    Q_OBJECT

private slots:
    void pdfHoldsThePlan_data();
    void pdfHoldsThePlan();
    void emptyPlan();
    void unwritablePath();
    void cancelledPdfKeepsTheOldFile();
    void previewLoadsTheModule();
};

void TestPlanPrint::pdfHoldsThePlan_data()
{
    QTest::addColumn<QPageSize>("size");
    QTest::newRow("A4") << QPageSize(QPageSize::A4);
    QTest::newRow("Letter") << QPageSize(QPageSize::Letter);
}

void TestPlanPrint::pdfHoldsThePlan()
{
    QFETCH(QPageSize, size);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const Plan plan = generatedPlan();
    QVERIFY(plan.size() > 100);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    QCOMPARE(writePlanPdf(path, plan, QStringLiteral("Campus plan"), size), QString());

    const QStringList pages = pdfPages(path);
    QVERIFY2(pages.size() > 1, qPrintable(QString("%1 pages").arg(pages.size())));
    const QString all = pages.join(QLatin1Char('\n'));
    // pdftotext may part a long text that is set tight into words (poppler releases differ); what
    // must hold is that none of its characters is missing.
    const QString squeezed = QString(all).remove(QRegularExpression(QStringLiteral("\\s")));
    for (const auto &[prefix, fields] : plan.blocks()) {
        const QString text = QString::fromStdString(toString(prefix));
        QVERIFY2(squeezed.contains(text), qPrintable(text + " is not printed whole"));
        QVERIFY2(all.contains(QString::fromStdString(fields.name)), qPrintable(text + "'s name is not printed"));
    }
    // Every free part of a block with children, as deep as the tree goes (the /128s of the /124).
    for (const auto &[prefix, fields] : plan.blocks()) {
        if (!plan.hasChildren(prefix))
            continue;
        for (const Prefix &free : plan.freeSpace(prefix)) {
            const QString text = QString::fromStdString(toString(free));
            QVERIFY2(squeezed.contains(text), qPrintable("the free " + text + " is not printed whole"));
        }
    }
    // The second half of the campus is free; a /24 counts 251 usable hosts under AWS's rule.
    QVERIFY(all.contains(QLatin1String("10.0.128.0/17")));
    QVERIFY(all.contains(QLatin1String("251")));
    QVERIFY(all.contains(QLatin1String("(lastword)")));
    for (int i = 0; i < pages.size(); ++i) {
        const QString &page = pages[i];
        for (const char *header : {"Block", "Name", "Description", "VLAN", "Status", "Usable hosts"})
            QVERIFY2(page.contains(QLatin1String(header)),
                     qPrintable(QString("page %1 lacks %2").arg(i + 1).arg(header)));
        QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())),
                 qPrintable(QString("page %1's footer").arg(i + 1)));
        QVERIFY(page.contains(QLatin1String("Campus print test")));
        QVERIFY(page.contains(QLatin1String("AWS")));
    }
}

void TestPlanPrint::emptyPlan()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.pdf"));
    QCOMPARE(writePlanPdf(path, Plan(), QStringLiteral("Nothing yet"), QPageSize(QPageSize::A4)), QString());
    const QStringList pages = pdfPages(path);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(QLatin1String("The plan has no blocks.")));
    QVERIFY(pages[0].contains(QLatin1String("Page 1 of 1")));
}

// A file that cannot be written is an error text.
void TestPlanPrint::unwritablePath()
{
    QTemporaryDir dir;
    QVERIFY(!writePlanPdf(dir.filePath(QStringLiteral("no-such-folder/plan.pdf")), generatedPlan(), QStringLiteral("x"),
                          QPageSize(QPageSize::A4))
                 .isEmpty());
}

// Stopped after its first page, a PDF leaves the file that was there as it was, and says no error;
// run to its end, the progress is told every page.
void TestPlanPrint::cancelledPdfKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    const Plan plan = generatedPlan();
    std::uint64_t told = 0;
    const auto stopAfterOne = [&](std::uint64_t done, std::uint64_t) { return ++told, done < 1; };
    QCOMPARE(writePlanPdf(path, plan, QStringLiteral("x"), QPageSize(QPageSize::A4), stopAfterOne), QString());
    QCOMPARE(told, std::uint64_t(2));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the old file"));
    kept.close();

    std::uint64_t pages = 0, last = 0;
    const auto count = [&](std::uint64_t done, std::uint64_t total) { return last = done, pages = total, true; };
    QCOMPARE(writePlanPdf(path, plan, QStringLiteral("x"), QPageSize(QPageSize::A4), count), QString());
    QVERIFY(pages > 1);
    QCOMPARE(last, pages - 1);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll().startsWith("%PDF"));
}

// The print preview comes from the module, loaded at the first call and not before.
void TestPlanPrint::previewLoadsTheModule()
{
    QVERIFY(!mapped("libQt6PrintSupport"));
    QVERIFY(!mapped("veradine-print"));
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // By its class name: the test links no Qt Print Support either.
        QWidget *preview = QApplication::activeModalWidget();
        if (preview != nullptr && preview->inherits("QPrintPreviewDialog")) {
            shown = preview->objectName();
            preview->close();
        }
    });
    closer.start(50);
    const QString error = printPlan(nullptr, generatedPlan(), QStringLiteral("Campus plan"), true);
    QCOMPARE(error, QString());
    QCOMPARE(shown, QStringLiteral("planPrintPreview"));
    QVERIFY(mapped("veradine-print"));
    QVERIFY(mapped("libQt6PrintSupport"));
}

QTEST_MAIN(TestPlanPrint)
#include "test_plan_print.moc"
