// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The print module: Qt Print Support's preview and print dialogs for a plan, in a library the
// program loads when printing is first asked for (plan_printing.cpp), so that the program itself
// neither links nor maps Qt Print Support at start-up.

#include "print_entry.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

class PrintModule
{
    Q_DECLARE_TR_FUNCTIONS(PrintModule)

public:
    static QString failed() { return tr("The plan could not be printed: the printer took no pages."); }
};

} // namespace

extern "C" Q_DECL_EXPORT void veradinePrintPlan(QWidget *parent, const veradine::Plan &plan, const QString &title,
                                                bool preview, PlanPagesPainter paint, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageOrientation(QPageLayout::Portrait);
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("planPrintPreview"));
        dialog.setWindowTitle(title);
        bool painted = true;
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter *target) { painted = paint(*target, plan, title) > 0 && painted; });
        dialog.exec();
        if (!painted && error != nullptr)
            *error = PrintModule::failed();
        return;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("planPrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (paint(printer, plan, title) == 0 && error != nullptr)
        *error = PrintModule::failed();
}
