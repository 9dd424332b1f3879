#include "about/about_box.h"
#include "window/app_title.h"
#include "window/main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veradine"));
    QGuiApplication::setDesktopFileName(QStringLiteral("veradine"));
    setApplicationTitle(QStringLiteral("Veradine"));

    TSubnetForm SubnetForm;
    TAboutBox AboutBox(&SubnetForm);
    SubnetForm.setAboutBox(&AboutBox);

    SubnetForm.show();
    return QApplication::exec();
}
