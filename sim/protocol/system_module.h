#pragma once

namespace roomsim {
class CommandRegistry;
// Connection, device information and the system commands (command 0x64): rate switch and
// serial settings, keep-alive, restart, guarded format / end of dimming / farewell, and the
// scene function and central-control settings records.
void installSystemModule(CommandRegistry& registry);
}  // namespace roomsim
