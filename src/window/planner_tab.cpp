// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "planner_tab.h"

#include "explanations.h"
#include "plan_document.h"
#include "plan_editor.h"
#include "plan_tree_model.h"
#include "planner_page.h"
#include "version.h"

#include "core_edge.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

using namespace veradine;

PlannerTab::PlannerTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlannerTab"));
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("PlannerTabStack"));
    m_editor = new PlanEditor(m_stack);
    m_stack->addWidget(m_editor);

    m_splitHolder = new QWidget(m_stack);
    m_splitHolder->setObjectName(QStringLiteral("PlannerSplitHolder"));
    m_back = new QPushButton(tr("← Back to the plan"), m_splitHolder);
    m_back->setObjectName(QStringLiteral("PlannerBackButton"));
    const QString backText = tr("Returns from the equal-split and VLSM view to the plan editor (Alt+Left).");
    m_back->setAccessibleName(tr("Back to the plan"));
    m_back->setAccessibleDescription(backText);
    m_back->setToolTip(wrappedTip(backText));
    m_back->setWhatsThis(wrappedTip(backText));
    connect(m_back, &QPushButton::clicked, this, &PlannerTab::showEditor);
    auto *back = new QAction(tr("Back to the plan"), m_splitHolder);
    back->setObjectName(QStringLiteral("PlannerBackAction"));
    back->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left)});
    back->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QAction::triggered, this, &PlannerTab::showEditor);
    m_splitHolder->addAction(back);
    m_splitCaption = new QLabel(m_splitHolder);
    m_splitCaption->setObjectName(QStringLiteral("PlannerSplitCaption"));
    m_splitView = new PlannerPage(m_splitHolder);
    auto *top = new QHBoxLayout;
    top->addWidget(m_back);
    top->addWidget(m_splitCaption, 1);
    auto *splitLayout = new QVBoxLayout(m_splitHolder);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    splitLayout->addLayout(top);
    splitLayout->addWidget(m_splitView, 1);
    m_stack->addWidget(m_splitHolder);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    connect(m_editor, &PlanEditor::showSplitRequested, this, &PlannerTab::showBlockAsSplit);
    connect(m_editor->document(), &PlanDocument::stateChanged, this, &PlannerTab::updateTitle);
    updateTitle();
}

bool PlannerTab::splitViewShown() const
{
    return m_stack->currentWidget() == m_splitHolder;
}

void PlannerTab::showEditor()
{
    m_stack->setCurrentWidget(m_editor);
    m_editor->tree()->setFocus(Qt::OtherFocusReason);
}

void PlannerTab::showSplitView()
{
    m_stack->setCurrentWidget(m_splitHolder);
}

void PlannerTab::showBlockAsSplit(const Prefix &block, int length)
{
    m_splitCaption->setText(tr("%1 as an equal split or VLSM").arg(qText(toString(block))));
    m_splitView->setMode(PlannerPage::Mode::Length);
    // The split view knows the core's two rules; a cloud's rule is the plan's alone.
    const PlanRule rule = m_editor->model()->plan().hostRule();
    if (rule == PlanRule::Standard || rule == PlanRule::Classic)
        m_splitView->setHostRule(rule == PlanRule::Standard ? HostRule::Standard : HostRule::Classic);
    m_splitView->lengthSpin()->setValue(length);
    m_splitView->networkEdit()->setText(qText(toString(block)));
    m_splitView->recompute();
    showSplitView();
    m_splitView->table()->setFocus(Qt::OtherFocusReason);
}

void PlannerTab::updateTitle()
{
    QWidget *top = window();
    if (!top || top == this)
        return;
    const PlanDocument *document = m_editor->document();
    const QString program = QString::fromLatin1(ApplicationTitle);
    if (document->filePath().isEmpty() && !document->isModified())
        top->setWindowTitle(program);
    else
        top->setWindowTitle(document->displayName() + QStringLiteral("[*] — ") + program);
    top->setWindowModified(document->isModified());
}

// The class's meta-object code, compiled with the rest of the page so that it lies with it after
// start-up's code.
#include "moc_planner_tab.cpp"
