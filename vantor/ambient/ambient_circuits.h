#pragma once
#include <array>
#include <cstdint>
#include <optional>

// The ambient-light circuits a controller drives, shown as lamps 9 to 12 of the page.
namespace ambient_circuits {

inline constexpr int kCircuits = 4;
inline constexpr int kFirstLamp = 9;
inline constexpr int kLamps = 12;

using Live = std::array<bool, kCircuits>;

// Which of lamps 9 to 12 the model drives; nothing for a code outside the known models, which
// leaves the page's lamps as they were and writes no circuit.
std::optional<Live> liveFor(std::uint8_t modelCode);

}  // namespace ambient_circuits
