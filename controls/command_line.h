#pragma once

// --help and --version answered before any window exists, so they work without a display.
// Returns only when neither was asked for.
namespace command_line {
void answerHelpAndVersion(int argc, char** argv, const char* programName, const char* description);
}
