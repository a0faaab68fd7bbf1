#pragma once

namespace roomsim {
class CommandRegistry;
// The effect-light channel test: per fixture slot 1 to 30 its channel count
// ("effect-test-channels/<slot>", one byte, 12 until set; set it to try other fixtures) and its
// 32 channel values ("effect-test/<slot>"), read and written (only the slot's count of values
// taken), cleared or filled by slot or all at once.
void installEffectTestModule(CommandRegistry& registry);
}  // namespace roomsim
