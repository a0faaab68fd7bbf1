#pragma once

namespace roomsim {
class CommandRegistry;
struct ControllerState;
// The tables vantor reads at connect time and edits on the library setting page: library
// slot names, 50 lamps, 30 lamp groups, channel data, the scene module table and the names
// of the twelve-point figures.
void installTableModule(CommandRegistry& registry);

// What the stored lamp and group records say about a group's fixtures (all 0 when the group
// or its lamps were never written): the library slot and channel count of its first lamp with
// a slot, and how many of lamps 1-50 it holds.
struct GroupFixtures {
    int librarySlot = 0;
    int channelCount = 0;
    int fixtureCount = 0;
};
GroupFixtures groupFixtures(const ControllerState& state, int group);
}  // namespace roomsim
