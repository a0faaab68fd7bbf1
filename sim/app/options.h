#pragma once
#include "sim/transport/simulator.h"

#include <QString>
#include <QStringList>

namespace roomsim {

struct CommandLine {
    SimulatorOptions simulator;
    bool interactive = false;
    bool help = false;
};

// Parses the program's arguments (argv[0] first). On failure returns false with a message.
bool parseCommandLine(const QStringList& arguments, CommandLine& result, QString& message);
QString helpText();

}  // namespace roomsim
