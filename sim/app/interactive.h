#pragma once
#include <QString>

namespace roomsim {
class Simulator;
// Carries out one interactive command; returns the text to print. Sets `quit` for "quit".
QString runInteractiveCommand(Simulator& simulator, const QString& line, bool& quit);
}  // namespace roomsim
