/*
 * Scans the arguments by hand and builds a console-only application just when an option matches.
 * An ordinary run returns with no application object created, leaving the caller free to make its
 * own, since Qt allows one at a time.
 */
#include "controls/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>

namespace command_line {

void answerHelpAndVersion(int argc, char** argv, const char* programName, const char* description)
{
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            asked = asked || std::strcmp(argv[i], option) == 0;
    }
    if (!asked)
        return;
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(programName));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1"));
    QCommandLineParser options;
    options.setApplicationDescription(QString::fromUtf8(description));
    options.addHelpOption();
    options.addVersionOption();
    options.process(core);  // prints and exits
}

}  // namespace command_line
