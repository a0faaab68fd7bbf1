#pragma once
#include "vantor/tabs/tab_records.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// The manual programming tab's steps: which steps the copy list offers, which step each copy
// button copies, and the copy and set-all frames (30 bytes, sub-command 0x0B).
namespace manual_steps {

inline constexpr int kSteps = 32;

// Up to three steps before the current one (from 1) and three after it (up to the total and
// below 32), in order.
std::vector<int> copyChoices(int current, int total);

enum class Copy { Previous, BeforePrevious };
// The step a copy button copies into the current one, or nothing when there is none.
std::optional<int> copySource(Copy copy, int current);

// Copies `sourceStep` of the block onto `targetStep` of the same block.
QByteArray copyFrame(std::uint8_t model, tab_records::Address block, int sourceStep, int targetStep);
// Sets every channel of `step` to `value` (0 "清零" or 255 "满值").
QByteArray setAllFrame(std::uint8_t model, tab_records::Address block, int step, std::uint8_t value);

// The step list after a change of the total: the current step if it still exists, else 1.
int stepAfterTotal(int current, int total);

}  // namespace manual_steps
