#pragma once

namespace roomsim {
class CommandRegistry;
// The tables vantor reads at connect time and edits on the library setting page: library
// slot names, 50 lamps, 30 lamp groups, channel data, the scene module table and the names
// of the twelve-point figures.
void installTableModule(CommandRegistry& registry);
}  // namespace roomsim
