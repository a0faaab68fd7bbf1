/*
 * Runs the program from command line to exit code: help and version are handled before Qt starts,
 * and the event loop runs between initInstance and exitInstance.
 */
#include "controls/chinese_translation.h"
#include "controls/command_line.h"
#include "vantor/app/vantor_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    command_line::answerHelpAndVersion(argc, argv, "vantor",
        "Configuration manager for the room controller: connect with \"连  接\" on a serial port,\n"
        "or try it with \"模拟模式\" (a simulated controller kept in a room folder).\n"
        "Log, fixture-library and backup folders: beside the program when its folder is writable,\n"
        "otherwise in ~/.local/share/vantor.");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));
    chinese_translation::install(application);
    CVantorApp vantor;
    // A failed start returns 1 without entering the event loop or calling exitInstance.
    if (!vantor.initInstance())
        return 1;
    const int result = QApplication::exec();
    vantor.exitInstance();
    return result;
}
