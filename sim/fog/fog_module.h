#pragma once

namespace roomsim {
class CommandRegistry;
// The fog machine of each effect mode: its settings ("fog-settings/<mode>": state, address high
// and low, channel count, run mode), each phase's total ("fog-total/<mode>/<phase>") and its
// steps ("fog-step/<mode>/<phase>/<step>": duration low and high, ten channel values); steps
// filled with 0 or 255 and copied from one step to others. Reads are answered, writes are not.
void installFogModule(CommandRegistry& registry);
}  // namespace roomsim
