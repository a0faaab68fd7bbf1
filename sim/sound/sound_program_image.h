#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

// The simulated controller's own layout of one sound-control effect program (file 33, index =
// program 1-10). The PC moves the file as opaque bytes, so a backup, a load or a program copy
// carries everything below.
namespace roomsim::sound_image {

inline constexpr int kGroups = 30;
inline constexpr int kSlices = 20;
inline constexpr int kLamps = 16;
inline constexpr int kSteps = 32;
inline constexpr int kChannels = 32;
inline constexpr int kFlagBytes = kSlices * 4;   // as on the wire (0x0E bytes 10-89)
inline constexpr int kOrderBytes = 53;           // order frame bytes 10-62
inline constexpr int kStepBytes = 49;            // step frame bytes 16-64

// What the slice-wide fields of a group say (step frame bytes 15, 24 and 30).
struct SliceFields {
    std::uint8_t totalSteps = 1;
    std::uint8_t onTimeMode = 1;
    std::uint8_t multiLamp = 0;
    bool operator==(const SliceFields&) const = default;
};

using SliceKey = std::tuple<int, int>;           // group, slice
using StepKey = std::tuple<int, int, int, int>;  // group, slice, lamp, step

struct Program {
    int firstStart = 0;
    std::vector<int> lengths;  // at most 20 slices
    std::array<std::uint8_t, kFlagBytes> flags{};
    int returnDelay = 0;
    std::uint8_t skipAcceleration = 0;
    std::uint8_t frameCount = 1;
    std::array<QByteArray, kSlices> orders;  // empty: never written
    std::map<SliceKey, SliceFields> sliceFields;
    std::map<StepKey, QByteArray> steps;     // kStepBytes each: controlled bits .. channel values

    bool operator==(const Program&) const = default;
};

// A file of 0 bytes, or one that is damaged, yields what can be read of it.
Program parse(const QByteArray& file);
QByteArray serialize(const Program& program);

}  // namespace roomsim::sound_image
