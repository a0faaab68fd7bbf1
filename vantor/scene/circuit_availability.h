#pragma once
#include <cstdint>

// Which light circuits a controller model has. "灯1".."灯8" are switched circuits, "灯9".."灯12"
// the dimmable ones, of which a model has 0, 2 or 4.
struct CircuitAvailability {
    bool knownModel = false;      // unknown codes leave the circuit controls as they are
    int dimmableCount = 0;        // D: dimmable circuits from "灯9" on
    bool switchedUsable = false;  // "灯1".."灯8"

    static CircuitAvailability forModel(std::uint8_t modelCode);
};

inline constexpr int kSwitchedCircuits = 8;
inline constexpr int kMaxDimmableCircuits = 4;
inline constexpr int kCircuitCount = kSwitchedCircuits + kMaxDimmableCircuits;
inline constexpr int kFirstDimmableCircuit = 9;

inline bool isDimmableCircuit(int circuit) { return circuit >= kFirstDimmableCircuit && circuit <= kCircuitCount; }
inline bool isSwitchedCircuit(int circuit) { return circuit >= 1 && circuit <= kSwitchedCircuits; }
