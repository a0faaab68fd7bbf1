#pragma once

namespace roomsim {

class CommandRegistry;

// The DMX recorder of each effect mode (command 0x61, sub-command 0): erase, record with
// progress reports, stop and store the length, play, delete. See sim/README.md.
void installRecorderModule(CommandRegistry& registry);

}  // namespace roomsim
