#pragma once

namespace roomsim {
class CommandRegistry;
// Motion (0x61/0x80) and gradient (0x61/0x81) figures: a write keeps the figure's 12 points and
// its name under its number, and the name is what the figure name pages report from then on; a
// read answers the kept figure, or the default figure with no name. The mode byte is not part
// of a figure's address: the controller keeps one figure per number.
void installFigureModule(CommandRegistry& registry);
}  // namespace roomsim
