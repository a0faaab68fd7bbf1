#pragma once

namespace roomsim {
class CommandRegistry;
// Installs the behaviour of every page into a controller (see sim/core/command_registry.h).
void installAllModules(CommandRegistry& registry);
}  // namespace roomsim
