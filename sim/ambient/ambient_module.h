#pragma once

namespace roomsim {
class CommandRegistry;
// The ambient-light programs of the ten sound-control programs: each step kept as
// "ambient-step/<program>/<step>" (the step's bytes 11 to 22), each program's total as
// "ambient-total/<program>"; a read (0x35) is answered with the step, a write (0x36) stored,
// a test (0xE0) noted as "ambient-test" (program, step) and counted in "ambient-tests".
void installAmbientModule(CommandRegistry& registry);
}  // namespace roomsim
