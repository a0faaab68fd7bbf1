#pragma once
#include "vantor/timeline/time_line_types.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The sound family's (command 0x62) program records of the sound page: the slice list, the
// per-group slice flags, the settings, preview and the program copy. Times are 16-bit
// little-endian seconds.
namespace sound_frames {

inline constexpr std::uint8_t kSoundCommand = 0x62;
inline constexpr int kPrograms = 10;
inline constexpr int kSlices = 20;
inline constexpr int kGroups = 30;

inline bool isProgram(int program)
{
    return program >= 1 && program <= kPrograms;
}

// "1" to "8", "喝彩", "倒彩".
QString programName(int program);
// 1 to 10 without the current program.
std::vector<int> sourcePrograms(int current);

// The program a frame names (byte 7); 0 when none.
int programOf(const QByteArray& frame);
// Byte 5 = 1: the controller sent a write back.
bool isWriteEcho(const QByteArray& frame);

// Slice list (sub 0x0D, 64 bytes): byte 9 the number of slices, bytes 10-11 the first start,
// bytes 12 + 2i the length of slice i + 1.
struct Slices {
    int firstStart = 0;
    std::vector<int> lengths;  // at most 20
    bool operator==(const Slices&) const = default;
};
QByteArray slicesRead(std::uint8_t model, int program);
QByteArray slicesWrite(std::uint8_t model, int program, const Slices& slices);
Slices parseSlices(const QByteArray& frame);
// The master row's slices as the list sends them.
Slices slicesOf(const TimeLineRow& master);

// Per-group slice flags (sub 0x0E, 95 bytes): bitmaps of the 20 slices from byte 10, a set bit
// meaning the group's slice plays its edited effect.
using SceneEffectFlags = std::array<std::array<bool, kSlices>, kGroups>;  // true: the scene effect
QByteArray flagsRead(std::uint8_t model, int program);
QByteArray flagsWrite(std::uint8_t model, int program, const SceneEffectFlags& flags);
SceneEffectFlags parseFlags(const QByteArray& frame);

// Settings (sub 0x10, 32 bytes).
struct Settings {
    static constexpr int kMostReturnDelay = 20000;
    static constexpr int kMostSkip = 100;
    static constexpr int kFewestFrames = 1;
    static constexpr int kMostFrames = 10;
    int returnDelay = 0;
    int skipAcceleration = 0;
    int frameCount = 1;
    bool operator==(const Settings&) const = default;
};
QByteArray settingsRead(std::uint8_t model, int program);
QByteArray settingsWrite(std::uint8_t model, int program, const Settings& settings);
Settings parseSettings(const QByteArray& frame);

QByteArray previewFrame(std::uint8_t model, int program, bool start);
// Program copy (sub 0x0B, 30 bytes): the whole program `source` onto `target`.
QByteArray copyProgramFrame(std::uint8_t model, int source, int target);

// Selects an ambient program (command 0x35, 10 bytes: byte 4 the program, byte 5 = 1).
QByteArray selectAmbientFrame(std::uint8_t model, int program);

}  // namespace sound_frames
