/*
 * Starts the application, centres the main frame on the primary screen and runs the event loop
 * until it ends.
 */
#include <QApplication>
#include <QScreen>

#include "controls/chinese_translation.h"
#include "controls/command_line.h"
#include "tessary/app/main_frame.h"

int main(int argc, char** argv)
{
    command_line::answerHelpAndVersion(argc, argv, "tessary",
        "Fixture-library generator: edits one fixture type and saves it as a fixture-library .dat file.");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessary"));
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    // Installed before the frame is built, so that texts translated during its construction
    // already find the translation.
    chinese_translation::install(app);
    CMainFrame frame;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.placeCentred(screen->availableGeometry());
    frame.show();
    return QApplication::exec();
}
