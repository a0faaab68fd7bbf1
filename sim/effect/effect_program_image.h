#pragma once
#include <QByteArray>

#include <cstdint>

// The simulated controller's own layout of a mode's effect file (file 17). The PC moves the
// file as opaque bytes; a file of 0 bytes is an empty mode.
namespace roomsim::effect_image {

inline constexpr int kGroups = 30;
inline constexpr int kBlocks = 20;
inline constexpr int kSegments = 10;

inline constexpr int kCounts = 0;                                   // 30 x block count
inline constexpr int kBlockTimes = kCounts + kGroups;               // 30 x 20 x (start, end) LE16
inline constexpr int kBitmaps = kBlockTimes + kGroups * kBlocks * 4; // 20 x 4 bytes, as on the wire
inline constexpr int kSegmentCount = kBitmaps + kBlocks * 4;
inline constexpr int kSegmentTimes = kSegmentCount + 1;              // 10 x (start, end, position) LE16
inline constexpr int kRecordingLength = kSegmentTimes + kSegments * 6;
inline constexpr int kSegmentMask = kRecordingLength + 2;            // 2 bytes, as on the wire
inline constexpr int kProgramLength = kSegmentMask + 2;
inline constexpr int kCombination = kProgramLength + 2;
inline constexpr int kSize = kCombination + 1;

// The file as stored, grown to at least the full layout (zeros: nothing programmed).
QByteArray normalised(const QByteArray& file);

int le16(const QByteArray& image, int at);
void putLe16(QByteArray& image, int at, int value);

inline int blockAt(int group, int block)
{
    return kBlockTimes + ((group - 1) * kBlocks + block) * 4;
}

}  // namespace roomsim::effect_image
