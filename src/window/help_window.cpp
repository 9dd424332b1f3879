// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "help_window.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString GuideFolder = QStringLiteral(":/help/");
const QString GuideFile = QStringLiteral("user-guide.md");

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" Help"));
    setModal(false);
    resize(720, 600);

    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({GuideFolder});
    QFile guide(GuideFolder + GuideFile);
    QString markdown;
    if (guide.open(QIODevice::ReadOnly))
        markdown = QString::fromUtf8(guide.readAll());
    // Pictures are named relative to the guide, so they resolve against the resource folder.
    m_browser->document()->setBaseUrl(QUrl(QStringLiteral("qrc:/help/")));
    m_browser->setMarkdown(markdown);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

HelpWindow *HelpWindow::showFor(QWidget *owner)
{
    auto *help = owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(owner);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}
