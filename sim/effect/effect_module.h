#pragma once

namespace roomsim {
class CommandRegistry;
// The scene effect modes 1-16: per mode the lamp groups' time blocks, their enable bitmaps,
// the recording segments, the program length and the scene programs of the time blocks (one
// record per tab of the block editor), all kept in the mode's effect file (file 17), so a
// backup, a load or a copy of the mode carries them. Preview start and stop are noted, never
// stored or answered; a mode copy ends with the copy-finished report; a block paste, a manual
// step copy or set-all is not answered.
void installEffectModule(CommandRegistry& registry);
}  // namespace roomsim
