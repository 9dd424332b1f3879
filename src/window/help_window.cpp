// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

#include "help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QResource>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Shows a Markdown user guide, kept in a separate resource file, in a dialog that its owner window
// keeps and reuses. showFor finds or creates the dialog; its constructor has loadGuide register
// the file that guideFile located, and then reads the guide through its resource path. If either
// step fails, the browser shows a short notice in place of the guide.
const QString GuideFolder = QStringLiteral(":/help/");
const QString GuideFile = QStringLiteral("user-guide.md");
const QString ResourceFile = QStringLiteral("veradine-help.rcc");

QString missingGuide()
{
    return QStringLiteral("# The user guide is missing\n\n"
                          "It is read from %1, beside the program or in share/veradine of its installation, "
                          "and neither place has it. Reinstalling Veradine brings it back.\n")
        .arg(ResourceFile);
}

} // namespace

QString HelpWindow::guideFile(const QString &programFolder)
{
    const QDir folder(programFolder);
    // The first match wins, so a file beside the program is preferred. For the folder /usr/bin the
    // second candidate is /usr/bin/../share/veradine/veradine-help.rcc.
    for (const QString &candidate : {ResourceFile, QStringLiteral("../share/veradine/") + ResourceFile}) {
        const QFileInfo file(folder.filePath(candidate));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

bool HelpWindow::loadGuide()
{
    // The static is initialised once, so a failure is remembered too: a file added later is not
    // noticed until the program restarts.
    static const bool loaded = [] {
        const QString file = guideFile(QCoreApplication::applicationDirPath());
        return !file.isEmpty() && QResource::registerResource(file);
    }();
    return loaded;
}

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
    QString markdown = missingGuide();
    QFile guide(GuideFolder + GuideFile);
    if (loadGuide() && guide.open(QIODevice::ReadOnly))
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
    // Closing the dialog hides it without deleting it, so this search finds it again with its
    // guide loaded.
    auto *help = owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(owner);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}
