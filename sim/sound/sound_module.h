#pragma once

namespace roomsim {
class CommandRegistry;
// The sound-control effect programs 1-10 (command 0x62): per program the slice list, the
// per-group slice flags, the settings, per slice the order and per group, slice, lamp and step
// the step record; all kept in the program's file 33, so a backup, a load or a program copy
// carries them. Step copies and set-all frames change the steps without an answer; a program
// copy ends with the copy-finished report; preview start and stop are kept as "sound-preview".
void installSoundModule(CommandRegistry& registry);
}  // namespace roomsim
