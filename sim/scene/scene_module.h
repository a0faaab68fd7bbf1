#pragma once

namespace roomsim {
class CommandRegistry;
// The room scenes: light-scene records (read, write, copy) and the scene keys, which trigger a
// scene or step the brightness and are answered with a key report.
void installSceneModule(CommandRegistry& registry);
}  // namespace roomsim
