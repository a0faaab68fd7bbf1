#include <QApplication>

#include "tessary/app/main_frame.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    CMainFrame frame;
    frame.show();
    return QApplication::exec();
}
