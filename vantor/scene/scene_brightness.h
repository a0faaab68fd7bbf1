#pragma once
#include <QtGlobal>

// Brightness values are 0..100 in even steps; the combo boxes list "0", "2", .., "100". A
// circuit slider is vertical with its top at full brightness (position p means 100 - p); the
// global slider's position is the brightness itself.
namespace scene_brightness {

inline constexpr int kMax = 100;
inline constexpr int kComboEntries = kMax / 2 + 1;

inline int evenFloor(int value) { return qBound(0, value, kMax) & ~1; }

inline int circuitBrightnessAt(int position) { return evenFloor(kMax - position); }
inline int circuitPositionFor(int brightness) { return kMax - qBound(0, brightness, kMax); }
// While dragging, the combo follows without rounding the stored value.
inline int circuitComboEntryAt(int position) { return qBound(0, kMax - position, kMax) / 2; }

inline int globalBrightnessAt(int position) { return evenFloor(position); }
inline int globalComboEntryAt(int position) { return qBound(0, position, kMax) / 2; }

inline int comboEntryFor(int brightness) { return qBound(0, brightness, kMax) / 2; }
inline int brightnessForComboEntry(int entry) { return 2 * qBound(0, entry, kComboEntries - 1); }

}  // namespace scene_brightness
