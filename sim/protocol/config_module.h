#pragma once

namespace roomsim {
class CommandRegistry;
// System configuration transfers: part headers (0x82), packet requests (0x81), incoming
// configuration packets acknowledged with 0x80. Part 5 is packets 20-36 of part 1.
void installConfigModule(CommandRegistry& registry);
}  // namespace roomsim
