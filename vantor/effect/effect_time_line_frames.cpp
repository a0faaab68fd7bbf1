/*
 * Builds and reads the controller frames that carry a mode's time line. Each builder gets a
 * zero-filled frame with the common header from frame(), writes its own fields at fixed offsets
 * and ends in finish(), which has to come last because the checksum covers what was written before
 * it. The parsers read the same offsets back and cut any count from the wire to the size of the
 * array or packet before looping. They test neither the sub-command nor the action byte, so the
 * caller must already have matched a frame to its parser. Nothing here keeps state between calls.
 */
#include "vantor/effect/effect_time_line_frames.h"

#include "common/controller_protocol.h"
#include "vantor/link/field_table.h"

#include <algorithm>

namespace effect_frames {

using namespace time_line;

namespace {

constexpr std::uint8_t kGroupBlocksSub = 0x0D;
constexpr std::uint8_t kEnableSub = 0x11;
constexpr std::uint8_t kProgramSub = 0x10;
constexpr std::uint8_t kSegmentsSub = 0x91;
constexpr std::uint8_t kSegmentMaskSub = 0xA6;
constexpr std::uint8_t kCopySub = 0x0B;
constexpr std::uint8_t kPasteSub = 0xAA;
constexpr std::uint8_t kRead = 0;
constexpr std::uint8_t kWrite = 1;
constexpr std::uint8_t kReadAllGroups = 2;
constexpr std::uint8_t kCopyAction = 4;

// Header bytes shared by the family's frames.
constexpr Field kAction{5, 1};
constexpr Field kMode{7, 1};

// Block entry: group, start, end.
constexpr int kEntrySize = 5;
constexpr Field kEntryGroup{0, 1};
constexpr Field kEntryStart{1, 2, ByteOrder::Little};
constexpr Field kEntryEnd{3, 2, ByteOrder::Little};

// Group-blocks packet.
constexpr Field kPacketNo{12, 1};
constexpr Field kPacketCount{13, 1};
constexpr int kPacketFirstEntry = 14;
constexpr int kPacketLength = 527;

// Group blocks frame 0x0D.
constexpr int kGroupBlocksLength = 112;
constexpr Field kGroup{8, 1};
constexpr Field kBlockCount{9, 1};
// Twenty entries of 5 bytes take bytes 10 to 109, clear of the checksum in byte 111.
constexpr int kFirstEntry = 10;
constexpr int kReadAllLength = 20;

// Enable bitmaps 0x11.
constexpr int kEnableLength = 95;
constexpr Field kBitmapBlocks{9, 1};
constexpr int kFirstBitmap = 10;
// One bit per group, so 30 groups need 4 bytes, and twenty blocks reach from byte 10 to byte 89.
constexpr int kBitmapSize = 4;

// Program length 0x10.
constexpr int kProgramLength = 32;
constexpr Field kCombination{9, 1};
constexpr Field kLength{10, 2, ByteOrder::Little};

// Segments 0x91.
constexpr int kSegmentsLength = 80;
constexpr Field kSegmentCount{9, 1};
constexpr int kFirstSegment = 10;
constexpr int kSegmentSize = 4;
// Ten segments of 4 bytes end at byte 49; the recording length, the 2-byte mask and the ten 2-byte
// positions (bytes 54 to 73) follow without overlap.
constexpr Field kRecordingLength{50, 2, ByteOrder::Little};
constexpr int kSegmentMask = 52;
constexpr int kFirstPosition = 54;

// Segment mask 0xA6.
constexpr int kSegmentMaskLength = 20;
constexpr Field kMaskMode{6, 1};
constexpr int kMaskOnly = 7;

// Copy 0x0B and paste 0xAA.
constexpr int kCopyLength = 30;
// Addresses take 5 bytes each, from 10, 15 and 20: a mode and four 0xFF bytes in a copy, or mode,
// row, block and two 0xFF bytes in a paste.
constexpr Field kCopySource{10, 1};
constexpr int kCopyTargets[] = {15, 20};
constexpr int kPasteSource = 10;
constexpr int kPasteTargets[] = {15, 20};
constexpr int kFillAfterAddress[] = {11, 16, 21};
constexpr int kPasteFill[] = {13, 18, 23};

// Moves an entry-relative field to its place in the frame: kEntryStart at base 15 becomes bytes 16
// and 17.
Field at(Field field, int base)
{
    return Field{base + field.offset, field.width, field.order};
}

// The length has to fit the single byte at offset 1; the longest frame built here is 112. Bytes
// that no builder writes stay zero.
QByteArray frame(int length, std::uint8_t sub, std::uint8_t model, std::uint8_t action, int mode)
{
    QByteArray bytes(length, '\0');
    bytes[0] = char(0xFA);
    bytes[1] = char(length);
    bytes[2] = char(kEffectCommand);
    bytes[3] = char(model);
    bytes[4] = char(sub);
    writeField(bytes, kAction, action);
    writeField(bytes, kMode, std::uint32_t(mode));
    return bytes;
}

// The checksum is worked out over size - 1 bytes and stored in the last one, so a field written
// after this call would leave it stale.
QByteArray finish(QByteArray bytes)
{
    bytes[bytes.size() - 1] = char(controller_protocol::checksum(bytes, int(bytes.size()) - 1));
    return bytes;
}

void writeEntry(QByteArray& bytes, int base, const BlockEntry& entry)
{
    writeField(bytes, at(kEntryGroup, base), std::uint32_t(entry.group));
    writeField(bytes, at(kEntryStart, base), std::uint32_t(entry.start));
    writeField(bytes, at(kEntryEnd, base), std::uint32_t(entry.end));
}

BlockEntry readEntry(const QByteArray& bytes, int base)
{
    return BlockEntry{int(readField(bytes, at(kEntryGroup, base))), int(readField(bytes, at(kEntryStart, base))),
                      int(readField(bytes, at(kEntryEnd, base)))};
}

// Bit 7 - (i mod 8) of byte base + i / 8.
bool bitOf(const QByteArray& bytes, int base, int i)
{
    const int index = base + i / 8;
    // A byte past the end of a short frame counts as 0, so its flags come out as disabled.
    return index < bytes.size() && (std::uint8_t(bytes[index]) >> (7 - i % 8)) & 1;
}

// The OR keeps bits set earlier in the same byte. There is no bounds test as in bitOf: the frame
// must already be long enough.
void setBit(QByteArray& bytes, int base, int i)
{
    bytes[base + i / 8] = char(std::uint8_t(bytes[base + i / 8]) | (1 << (7 - i % 8)));
}

}  // namespace

std::optional<GroupBlocksPacket> parseGroupBlocksPacket(const QByteArray& packet)
{
    GroupBlocksPacket parsed;
    parsed.packetNo = int(readField(packet, kPacketNo));
    if (parsed.packetNo < 1 || parsed.packetNo > 3)
        return std::nullopt;
    // Kept as sent, not cut to what fits, because truncated() compares it with the entry limit.
    parsed.claimedCount = int(readField(packet, kPacketCount));
    // Whole entries really present: 527 bytes give (527 - 14) / 5 = 102, 30 bytes give 3, and a
    // packet shorter than its header gives 0.
    const int fitting = std::max(0, (std::min(int(packet.size()), kPacketLength) - kPacketFirstEntry) / kEntrySize);
    const int taken = std::min({parsed.claimedCount, GroupBlocksPacket::kMaxEntries, fitting});
    for (int i = 0; i < taken; ++i)
        parsed.entries.push_back(readEntry(packet, kPacketFirstEntry + i * kEntrySize));
    return parsed;
}

QByteArray groupBlocksWrite(std::uint8_t model, int mode, const TimeLineRow& row)
{
    QByteArray bytes = frame(kGroupBlocksLength, kGroupBlocksSub, model, kWrite, mode);
    const int count = std::clamp(row.count, 0, kBlocksPerRow);
    writeField(bytes, kGroup, std::uint32_t(row.number));
    writeField(bytes, kBlockCount, std::uint32_t(count));
    // Every entry repeats the row's group number, although byte 8 already names it, because the
    // entry layout is the one the bulk packets use.
    for (int i = 0; i < count; ++i)
        writeEntry(bytes, kFirstEntry + i * kEntrySize,
                   BlockEntry{row.number, row.blocks[size_t(i)].start, row.blocks[size_t(i)].end});
    return finish(bytes);
}

std::optional<GroupBlocks> parseGroupBlocks(const QByteArray& frame)
{
    GroupBlocks parsed;
    parsed.group = int(readField(frame, kGroup));
    if (!isGroup(parsed.group))
        return std::nullopt;
    const int count = std::min(int(readField(frame, kBlockCount)), kBlocksPerRow);
    for (int i = 0; i < count; ++i) {
        // The entry's own group byte is not used here; the frame's group field stands for all its
        // entries.
        const BlockEntry entry = readEntry(frame, kFirstEntry + i * kEntrySize);
        TimeBlock block;
        block.start = entry.start;
        block.end = entry.end;
        parsed.blocks.push_back(block);
    }
    return parsed;
}

QByteArray groupBlocksRead(std::uint8_t model, int mode, int group)
{
    QByteArray bytes = frame(kReadAllLength, kGroupBlocksSub, model, kRead, mode);
    writeField(bytes, kGroup, std::uint32_t(group));
    return finish(bytes);
}

bool isWriteEcho(const QByteArray& frame)
{
    return readField(frame, kAction) == kWrite;
}

// Not for the 0xA6 frame, whose byte 7 holds mask bits and whose mode is in byte 6.
int modeOf(const QByteArray& frame)
{
    return int(readField(frame, kMode));
}

QByteArray allGroupBlocksRead(std::uint8_t model, int mode)
{
    return finish(frame(kReadAllLength, kGroupBlocksSub, model, kReadAllGroups, mode));
}

QByteArray enableBitmapsWrite(std::uint8_t model, int mode, const EnableBitmaps& enabled)
{
    QByteArray bytes = frame(kEnableLength, kEnableSub, model, kWrite, mode);
    writeField(bytes, kBitmapBlocks, kBlocksPerRow);
    for (int block = 0; block < kBlocksPerRow; ++block) {
        // The frame runs by block and then by group, the other way round from the array: group 11
        // of block 2 is enabled[10][1] and lands in byte 10 + 4 * 1 + 1 = 15, bit 5.
        for (int group = 0; group < kGroupRows; ++group) {
            if (enabled[size_t(group)][size_t(block)])
                setBit(bytes, kFirstBitmap + kBitmapSize * block, group);
        }
    }
    return finish(bytes);
}

// The request has the full 95 bytes of the record, with nothing but header and checksum filled in.
QByteArray enableBitmapsRead(std::uint8_t model, int mode)
{
    return finish(frame(kEnableLength, kEnableSub, model, kRead, mode));
}

EnableBitmaps parseEnableBitmaps(const QByteArray& frame)
{
    EnableBitmaps enabled{};
    for (int block = 0; block < kBlocksPerRow; ++block) {
        for (int group = 0; group < kGroupRows; ++group)
            enabled[size_t(group)][size_t(block)] = bitOf(frame, kFirstBitmap + kBitmapSize * block, group);
    }
    return enabled;
}

QByteArray programLengthWrite(std::uint8_t model, int mode, int lengthSeconds)
{
    QByteArray bytes = frame(kProgramLength, kProgramSub, model, std::uint8_t(ProgramAction::Write), mode);
    // Goes out with every length, since the record holds both fields and the combination would
    // otherwise be sent as 0.
    writeField(bytes, kCombination, kRecordingPlusProgramming);
    // A length of 2500 s is sent as 2000, which is 0x07D0 and so D0 07 in bytes 10 and 11.
    writeField(bytes, kLength, std::uint32_t(std::clamp(lengthSeconds, 0, kLatestSecond)));
    return finish(bytes);
}

// Uses the program-length frame; the action byte alone tells start from stop, and combination and
// length stay 0.
QByteArray previewFrame(std::uint8_t model, int mode, bool start)
{
    const ProgramAction action = start ? ProgramAction::StartPreview : ProgramAction::StopPreview;
    return finish(frame(kProgramLength, kProgramSub, model, std::uint8_t(action), mode));
}

QByteArray segmentsWrite(std::uint8_t model, int mode, const Segments& segments)
{
    QByteArray bytes = frame(kSegmentsLength, kSegmentsSub, model, kWrite, mode);
    const int count = std::clamp(segments.count, 0, kMaxSegments);
    writeField(bytes, kSegmentCount, std::uint32_t(count));
    for (int i = 0; i < kMaxSegments; ++i) {
        const TimeBlock& segment = segments.segments[size_t(i)];
        // Slots past the count go out as zeros and disabled, whatever the caller's array still
        // holds there.
        const bool used = i < count;
        const int base = kFirstSegment + kSegmentSize * i;
        writeField(bytes, Field{base, 2, ByteOrder::Little}, std::uint32_t(used ? segment.start : 0));
        writeField(bytes, Field{base + 2, 2, ByteOrder::Little}, std::uint32_t(used ? segment.end : 0));
        // Positions have their own table behind the mask: for i = 1 the start is at byte 14, the
        // end at 16 and the position at 56.
        writeField(bytes, Field{kFirstPosition + 2 * i, 2, ByteOrder::Little}, std::uint32_t(used ? segment.position : 0));
        if (used && segments.enabled[size_t(i)])
            setBit(bytes, kSegmentMask, i);
    }
    writeField(bytes, kRecordingLength, std::uint32_t(std::clamp(segments.recordingLength, 0, kLatestSecond)));
    return finish(bytes);
}

QByteArray segmentsRead(std::uint8_t model, int mode)
{
    return finish(frame(kSegmentsLength, kSegmentsSub, model, kRead, mode));
}

Segments parseSegments(const QByteArray& frame)
{
    Segments parsed;
    // The cut keeps the loop below inside the ten-slot arrays whatever count byte arrives.
    parsed.count = std::min(int(readField(frame, kSegmentCount)), kMaxSegments);
    parsed.recordingLength = std::min(int(readField(frame, kRecordingLength)), kLatestSecond);
    // Slots past the count keep their defaults, so leftover bytes in the frame do not make two
    // records compare as different.
    for (int i = 0; i < parsed.count; ++i) {
        const int base = kFirstSegment + kSegmentSize * i;
        TimeBlock& segment = parsed.segments[size_t(i)];
        segment.start = int(readField(frame, Field{base, 2, ByteOrder::Little}));
        segment.end = int(readField(frame, Field{base + 2, 2, ByteOrder::Little}));
        segment.position = int(readField(frame, Field{kFirstPosition + 2 * i, 2, ByteOrder::Little}));
        parsed.enabled[size_t(i)] = bitOf(frame, kSegmentMask, i);
    }
    return parsed;
}

QByteArray segmentMaskWrite(std::uint8_t model, int mode, const std::array<bool, kMaxSegments>& enabled)
{
    // frame() puts its mode into byte 7, where this record's mask begins, and setBit would only
    // add bits to it. So 0 is passed and the mode is written to byte 6 instead.
    QByteArray bytes = frame(kSegmentMaskLength, kSegmentMaskSub, model, kWrite, 0);
    writeField(bytes, kMaskMode, std::uint32_t(mode));
    // The flags span bytes 7 and 8: the first segment is bit 7 of byte 7, the tenth is bit 6 of
    // byte 8.
    for (int i = 0; i < kMaxSegments; ++i) {
        if (enabled[size_t(i)])
            setBit(bytes, kMaskOnly, i);
    }
    return finish(bytes);
}

std::array<bool, kMaxSegments> parseSegmentMask(const QByteArray& frame)
{
    std::array<bool, kMaxSegments> enabled{};
    for (int i = 0; i < kMaxSegments; ++i)
        enabled[size_t(i)] = bitOf(frame, kMaskOnly, i);
    return enabled;
}

QByteArray copyModeFrame(std::uint8_t model, int sourceMode, int targetMode)
{
    // The header's mode byte stays 0, as source and target modes have places of their own.
    QByteArray bytes = frame(kCopyLength, kCopySub, model, kCopyAction, 0);
    writeField(bytes, kCopySource, std::uint32_t(sourceMode));
    // The one target mode is written twice, at bytes 15 and 20.
    for (int target : kCopyTargets)
        writeField(bytes, Field{target, 1}, std::uint32_t(targetMode));
    for (int fill : kFillAfterAddress)
        writeField(bytes, Field{fill, 4}, 0xFFFFFFFFu);
    return finish(bytes);
}

QByteArray pasteBlockFrame(std::uint8_t model, const BlockAddress& source, const BlockAddress& target)
{
    QByteArray bytes = frame(kCopyLength, kPasteSub, model, kCopyAction, 0);
    // Fills three bytes of a 5-byte address; the loop over kPasteFill sets the remaining two to
    // 0xFF.
    auto address = [&bytes](int base, const BlockAddress& a) {
        writeField(bytes, Field{base, 1}, std::uint32_t(a.mode));
        writeField(bytes, Field{base + 1, 1}, std::uint32_t(a.row));
        writeField(bytes, Field{base + 2, 1}, std::uint32_t(a.block));
    };
    address(kPasteSource, source);
    for (int base : kPasteTargets)
        address(base, target);
    for (int fill : kPasteFill)
        writeField(bytes, Field{fill, 2}, 0xFFFFu);
    return finish(bytes);
}

}  // namespace effect_frames
