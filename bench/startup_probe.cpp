// The program's start-up as src/main.cpp does it (keep the two in step), ending as soon as the
// main window has been shown: the event loop runs once, the timer quits it.

#include "about/about_box.h"
#include "window/app_title.h"
#include "window/main_window.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veradine"));
    setApplicationTitle(QStringLiteral("Veradine"));

    TSubnetForm SubnetForm;
    TAboutBox AboutBox(&SubnetForm);
    SubnetForm.setAboutBox(&AboutBox);

    SubnetForm.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
