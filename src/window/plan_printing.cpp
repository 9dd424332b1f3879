// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The print module is looked for beside the program (the build tree), in the package's private
// library folder relative to the program (VERADINE_PRINT_MODULE_DIR, from the install layout), and
// one folder up (the test programs of the build tree); it is loaded once and kept.

#include "plan_printing.h"

#include "plan_pages.h"
#include "print_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

#ifndef VERADINE_PRINT_MODULE_DIR
#define VERADINE_PRINT_MODULE_DIR "../lib/veradine"
#endif

namespace {

class PlanPrinting
{
    Q_DECLARE_TR_FUNCTIONS(PlanPrinting)

public:
    // The module's entry, or nullptr with the reason in *error.
    static PrintPlanEntry load(QString *error)
    {
        const QString here = QCoreApplication::applicationDirPath();
        const QStringList folders{here, QDir(here).filePath(QStringLiteral(VERADINE_PRINT_MODULE_DIR)),
                                  QDir(here).filePath(QStringLiteral(".."))};
        // Kept for the rest of the run (a QLibrary does not unload what it loaded when it goes).
        static QLibrary library;
        QString reason;
        for (const QString &folder : folders) {
            library.setFileName(QDir::cleanPath(QDir(folder).filePath(QLatin1String(PrintModuleName))));
            if (library.load()) {
                if (auto entry = reinterpret_cast<PrintPlanEntry>(library.resolve(PrintPlanEntryName)))
                    return entry;
                reason = library.errorString();
                library.unload();
            } else if (reason.isEmpty()) {
                reason = library.errorString();
            }
        }
        *error = tr("Printing needs the print module %1, which was not found or could not be loaded (%2). It is "
                    "installed with Veradine; reinstalling the package brings it back.")
                     .arg(QLatin1String(PrintModuleName), reason);
        return nullptr;
    }
};

} // namespace

QString printPlan(QWidget *parent, const veradine::Plan &plan, const QString &title, bool preview)
{
    static PrintPlanEntry entry = nullptr;
    if (entry == nullptr) {
        QString error;
        entry = PlanPrinting::load(&error);
        if (entry == nullptr)
            return error;
    }
    QString error;
    const PlanPagesPainter paint = [](QPagedPaintDevice &device, const veradine::Plan &pages, const QString &heading) {
        return paintPlanPages(device, pages, heading);
    };
    entry(parent, plan, title, preview, paint, &error);
    return error;
}
