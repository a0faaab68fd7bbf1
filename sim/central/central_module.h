#pragma once

namespace roomsim {
class CommandRegistry;
// Central control: per code, the byte sequences of each medium (written, erased, read as one
// 64-byte answer), cheer and boo, learning (answered at once with a learned code, as if the
// remote or panel had been pressed) and the test frame (kept as "central-test").
void installCentralModule(CommandRegistry& registry);
}  // namespace roomsim
