#pragma once
#include "vantor/ambient/ambient_circuits.h"
#include "vantor/link/field_table.h"

#include <QByteArray>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

// One step of an ambient-light program (95 bytes, written with 0x36; answers come as 0x35 or
// 0x36), its read request (0x35) and the test command (0xE0).
namespace ambient_step {

inline constexpr int kLength = 95;
inline constexpr int kRequestLength = 10;
inline constexpr std::uint8_t kRead = 0x35;
inline constexpr std::uint8_t kWrite = 0x36;
inline constexpr std::uint8_t kTest = 0xE0;

inline constexpr Field kProgram{4, 1};
inline constexpr Field kStep{5, 1};
inline constexpr Field kRunMode{11, 1};
inline constexpr Field kRunTime{12, 2, ByteOrder::Big};
inline constexpr Field kTotal{16, 1};
inline constexpr Field kLoops{17, 1};
inline constexpr int kFirstCircuitAt = 19;

inline constexpr int kLastProgram = 10;
inline constexpr int kLastStep = 20;
inline constexpr int kLongestRunMs = 5000;
inline constexpr int kMostLoops = 10;
inline constexpr int kFullLevel = 100;
inline constexpr int kHold = 172;
// Byte 16 of a write that leaves the program's total as it is.
inline constexpr int kTotalKept = 255;

// How a step runs (byte 11).
enum RunMode { AllAtOnce = 0, Single = 1, Double = 2 };

struct Key {
    int program = 0;
    int step = 0;
    auto operator<=>(const Key&) const = default;
};

// What the page edits of a step. Values out of range in an answer never get here.
struct Step {
    int runMode = AllAtOnce;
    int runTimeMs = 0;
    int total = 0;  // 0: not known
    int loops = 1;
    std::array<int, ambient_circuits::kCircuits> levels{};  // 0-100, or kHold
    // The total was chosen here: the write carries it instead of kTotalKept.
    bool writesTotal = false;
    bool operator==(const Step&) const = default;
};

// An answer as read: every field raw, checked by `applyTo`.
struct Answer {
    Key key;
    int runMode = 0;
    int runTimeMs = 0;
    int total = 0;
    int loops = 0;
    std::array<int, ambient_circuits::kCircuits> levels{};
};

QByteArray readRequest(std::uint8_t model, const Key& key);
QByteArray testCommand(std::uint8_t model, const Key& key);
// Only the model's live circuits are written; loop counts only for programs 9 and 10.
QByteArray writeFrame(std::uint8_t model, const Key& key, const Step& step);
// A 95-byte 0x35/0x36 frame; anything else gives nothing.
std::optional<Answer> decode(const QByteArray& frame);
// Takes the fields of an answer that are in range; circuits only where `live` says so.
void applyTo(const Answer& answer, const std::optional<ambient_circuits::Live>& live, Step& step);

bool hasLoops(int program);

}  // namespace ambient_step
