// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "plan_start.h"

#include "main_window.h"
#include "plan_document.h"
#include "plan_editor.h"
#include "planner_tab.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

void openPlansAtStart(TSubnetForm &form, const QStringList &arguments)
{
    QString file;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith(u'-'))
            file = arguments[i];
    // One look at the disk when there is nothing to offer (the usual start): the folder's
    // existence; its files are listed only when it is there.
    const QString autosaves = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/autosave");
    const bool mayHaveAutosave = QFileInfo::exists(autosaves) && !QDir(autosaves).isEmpty();
    if (file.isEmpty() && !mayHaveAutosave)
        return;

    const QStringList orphans = mayHaveAutosave ? PlanDocument::orphanedAutosaves() : QStringList();
    for (const QString &orphan : orphans) {
        const QString origin = PlanDocument::autosaveOrigin(orphan);
        QMessageBox box(QMessageBox::Question, QObject::tr("Restore the plan?"),
                        QObject::tr("Veradine ended without saving the plan %1. Its autosave of %2 is there.")
                            .arg(origin.isEmpty() ? QObject::tr("(untitled)") : QFileInfo(origin).fileName(),
                                 QFileInfo(orphan).lastModified().toString(Qt::TextDate)),
                        QMessageBox::NoButton, &form);
        box.setObjectName(QStringLiteral("PlanRestoreQuestion"));
        QPushButton *restore = box.addButton(QObject::tr("&Restore"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(QObject::tr("&Discard"), QMessageBox::DestructiveRole);
        box.addButton(QObject::tr("&Later"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        box.exec();
        if (box.clickedButton() == restore) {
            PlannerTab *tab = form.plannerTab();
            if (tab && !tab->editor()->document()->isModified())
                tab->editor()->document()->restoreAutosave(orphan, tab);
            file.clear(); // the restored plan stays in front
            break;
        }
        if (box.clickedButton() == discard)
            PlanDocument::discardAutosave(orphan);
    }
    if (!file.isEmpty())
        if (PlannerTab *tab = form.plannerTab())
            tab->editor()->openFile(file);
}
