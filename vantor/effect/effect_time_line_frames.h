#pragma once
#include "vantor/timeline/time_line_types.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The effect family's (command 0x61) time-line records: group blocks, enable bitmaps, program
// length and preview, recording segments, and the whole-mode copy and block paste. Times are
// 16-bit little-endian seconds.
namespace effect_frames {

inline constexpr std::uint8_t kEffectCommand = 0x61;
inline constexpr int kModes = 16;

inline bool isMode(int mode)
{
    return mode >= 1 && mode <= kModes;
}

struct BlockEntry {
    int group = 0;
    int start = 0;
    int end = 0;
    bool operator==(const BlockEntry&) const = default;
};

// One of the three 527-byte answers to the all-groups read (AA F8 F9 AA).
struct GroupBlocksPacket {
    static constexpr int kGroupsPerPacket = 10;
    static constexpr int kPackets = 3;
    // 14 + 5 * count must stay within the 527 bytes.
    static constexpr int kMaxEntries = 102;
    int packetNo = 0;      // 1 groups 1-10, 2 groups 11-20, 3 groups 21-30
    int claimedCount = 0;  // the count byte as sent
    std::vector<BlockEntry> entries;

    // The packet claimed more entries than it can carry: some of its groups' blocks are missing.
    bool truncated() const { return claimedCount > kMaxEntries; }
    int firstGroup() const { return (packetNo - 1) * kGroupsPerPacket + 1; }
    int lastGroup() const { return packetNo * kGroupsPerPacket; }
};
// Nothing when the packet number is not 1 to 3.
std::optional<GroupBlocksPacket> parseGroupBlocksPacket(const QByteArray& packet);

// One group's blocks (sub-command 0x0D, 112 bytes): write and answer.
struct GroupBlocks {
    int group = 0;
    std::vector<TimeBlock> blocks;  // at most 20
};
QByteArray groupBlocksWrite(std::uint8_t model, int mode, const TimeLineRow& row);
// Nothing when the group is outside 1-30; entries past the 20th are dropped.
std::optional<GroupBlocks> parseGroupBlocks(const QByteArray& frame);
// The read of one group's blocks (20 bytes, byte 5 = 0, group in byte 8), answered with the
// 112-byte record: all of the group's blocks, however many the bulk packets could carry.
QByteArray groupBlocksRead(std::uint8_t model, int mode, int group);
// A record sent back as written (action byte 1), which carries its mode in byte 7.
bool isWriteEcho(const QByteArray& frame);
int modeOf(const QByteArray& frame);
// The read of all groups' blocks (20 bytes, byte 5 = 2); answered by the three packets.
QByteArray allGroupBlocksRead(std::uint8_t model, int mode);

// Enable bitmaps (sub-command 0x11, 95 bytes): [group - 1][block - 1], true = enabled.
using EnableBitmaps = std::array<std::array<bool, time_line::kBlocksPerRow>, time_line::kGroupRows>;
QByteArray enableBitmapsWrite(std::uint8_t model, int mode, const EnableBitmaps& enabled);
QByteArray enableBitmapsRead(std::uint8_t model, int mode);
EnableBitmaps parseEnableBitmaps(const QByteArray& frame);

// Program length and play combination (sub-command 0x10, 32 bytes).
enum class ProgramAction : std::uint8_t { Read = 0, Write = 1, StartPreview = 2, StopPreview = 3 };
inline constexpr int kRecordingPlusProgramming = 3;
QByteArray programLengthWrite(std::uint8_t model, int mode, int lengthSeconds);
QByteArray previewFrame(std::uint8_t model, int mode, bool start);

// Recording segments of the master row (sub-command 0x91, 80 bytes).
struct Segments {
    int count = 0;  // 0 to 10
    std::array<TimeBlock, time_line::kMaxSegments> segments{};
    std::array<bool, time_line::kMaxSegments> enabled{};
    int recordingLength = 0;  // at most 2000
    bool operator==(const Segments&) const = default;
};
QByteArray segmentsWrite(std::uint8_t model, int mode, const Segments& segments);
QByteArray segmentsRead(std::uint8_t model, int mode);
// The count is cut to 10 and the recording length to 2000 s.
Segments parseSegments(const QByteArray& frame);
// Segment enable mask alone (sub-command 0xA6, 20 bytes, mode in byte 6).
QByteArray segmentMaskWrite(std::uint8_t model, int mode, const std::array<bool, time_line::kMaxSegments>& enabled);
std::array<bool, time_line::kMaxSegments> parseSegmentMask(const QByteArray& frame);

// Copy a whole mode onto another (sub-command 0x0B, 30 bytes, byte 5 = 4).
QByteArray copyModeFrame(std::uint8_t model, int sourceMode, int targetMode);
// Copy one block's program onto another block (sub-command 0xAA, 30 bytes).
struct BlockAddress {
    int mode = 0;
    int row = 0;
    int block = 0;
};
QByteArray pasteBlockFrame(std::uint8_t model, const BlockAddress& source, const BlockAddress& target);

}  // namespace effect_frames
