#include <QApplication>
#include <QScreen>

#include "controls/chinese_translation.h"
#include "tessary/app/main_frame.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    chinese_translation::install(app);
    CMainFrame frame;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.placeCentred(screen->availableGeometry());
    frame.show();
    return QApplication::exec();
}
