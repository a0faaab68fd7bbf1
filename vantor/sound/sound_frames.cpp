/*
 * Builds and reads the frames that carry a sound program's slice list, slice flags, settings,
 * preview and copy, and builds the one that selects an ambient program. A builder starts from a
 * zeroed frame, writes its fields at fixed offsets and passes through finish last, because the
 * checksum covers every byte before it. The parsers read the same offsets back and expect a frame
 * already sorted by kind, since they don't look at the sub-command themselves. Nothing is kept
 * between calls.
 */
#include "vantor/sound/sound_frames.h"

#include "common/controller_protocol.h"
#include "vantor/link/field_table.h"

#include <algorithm>

namespace sound_frames {

namespace {

constexpr std::uint8_t kCopySub = 0x0B;
constexpr std::uint8_t kSlicesSub = 0x0D;
constexpr std::uint8_t kFlagsSub = 0x0E;
constexpr std::uint8_t kSettingsSub = 0x10;
constexpr std::uint8_t kRead = 0;
constexpr std::uint8_t kWrite = 1;
constexpr std::uint8_t kPreviewStart = 2;
constexpr std::uint8_t kPreviewStop = 3;
constexpr std::uint8_t kCopyAction = 4;

constexpr Field kAction{5, 1};
constexpr Field kProgram{7, 1};

constexpr int kSlicesLength = 64;
constexpr Field kSliceCount{9, 1};
constexpr Field kFirstStart{10, 2, ByteOrder::Little};
// Twenty two-byte lengths from here end at byte 51, well before the checksum in byte 63.
constexpr int kFirstLength = 12;

constexpr int kFlagsLength = 95;
constexpr Field kFlagSlices{9, 1};
constexpr int kFirstBitmap = 10;
// Four bytes hold 32 bits, enough for the 30 groups of one slice; the twenty bitmaps fill bytes 10
// to 89.
constexpr int kBitmapSize = 4;

constexpr int kSettingsLength = 32;
constexpr Field kReturnDelay{9, 2, ByteOrder::Little};
constexpr Field kSkip{11, 1};
constexpr Field kFrameCount{13, 1};

constexpr int kCopyLength = 30;
constexpr Field kCopySource{10, 1};
constexpr int kCopyTargets[] = {15, 20};
// Each run of four bytes follows a program byte: source 10 with 11-14, targets 15 and 20 with
// 16-19 and 21-24.
constexpr int kFillAfterAddress[] = {11, 16, 21};

constexpr std::uint8_t kAmbientCommand = 0x35;
constexpr int kAmbientLength = 10;
constexpr Field kAmbientProgram{4, 1};
constexpr Field kAmbientSelect{5, 1};

// The length also goes into byte 1, so a frame built here must stay within 255 bytes. Bytes not
// written later stay 0.
QByteArray frame(int length, std::uint8_t sub, std::uint8_t model, std::uint8_t action, int program)
{
    QByteArray bytes(length, '\0');
    bytes[0] = char(0xFA);
    bytes[1] = char(length);
    bytes[2] = char(kSoundCommand);
    bytes[3] = char(model);
    bytes[4] = char(sub);
    writeField(bytes, kAction, action);
    writeField(bytes, kProgram, std::uint32_t(program));
    return bytes;
}

QByteArray finish(QByteArray bytes)
{
    bytes[bytes.size() - 1] = char(controller_protocol::checksum(bytes, int(bytes.size()) - 1));
    return bytes;
}

// `slice` counts from 0 here: slice 0 is at byte 12, slice 3 at byte 18.
Field lengthField(int slice)
{
    return Field{kFirstLength + 2 * slice, 2, ByteOrder::Little};
}

// `slice` counts from 0 but `group` from 1, with the first group in the highest bit. Group 10 of
// slice 2 is in byte 10 + 8 + 1 = 19, shifted right by 6.
bool groupBit(const QByteArray& frame, int slice, int group)
{
    const int at = kFirstBitmap + kBitmapSize * slice + (group - 1) / 8;
    return (readField(frame, Field{at, 1}) >> (7 - (group - 1) % 8)) & 1;
}

}  // namespace

QString programName(int program)
{
    if (program == 9)
        return QStringLiteral("喝彩");
    if (program == 10)
        return QStringLiteral("倒彩");
    return QString::number(program);
}

std::vector<int> sourcePrograms(int current)
{
    std::vector<int> programs;
    for (int p = 1; p <= kPrograms; ++p)
        if (p != current)
            programs.push_back(p);
    return programs;
}

int programOf(const QByteArray& frame)
{
    const int program = int(readField(frame, kProgram));
    return isProgram(program) ? program : 0;
}

bool isWriteEcho(const QByteArray& frame)
{
    return readField(frame, kAction) == kWrite;
}

QByteArray slicesRead(std::uint8_t model, int program)
{
    return finish(frame(kSlicesLength, kSlicesSub, model, kRead, program));
}

QByteArray slicesWrite(std::uint8_t model, int program, const Slices& slices)
{
    QByteArray bytes = frame(kSlicesLength, kSlicesSub, model, kWrite, program);
    // Lengths past the twentieth are dropped, so the count byte always agrees with the lengths
    // that follow.
    const int count = std::min<int>(int(slices.lengths.size()), kSlices);
    writeField(bytes, kSliceCount, std::uint32_t(count));
    writeField(bytes, kFirstStart, std::uint32_t(slices.firstStart));
    for (int i = 0; i < count; ++i)
        writeField(bytes, lengthField(i), std::uint32_t(slices.lengths[size_t(i)]));
    return finish(bytes);
}

Slices parseSlices(const QByteArray& frame)
{
    Slices slices;
    slices.firstStart = int(readField(frame, kFirstStart));
    // The count byte can say up to 255; the cap keeps the loop inside the length fields.
    const int count = std::min<int>(int(readField(frame, kSliceCount)), kSlices);
    for (int i = 0; i < count; ++i)
        slices.lengths.push_back(int(readField(frame, lengthField(i))));
    return slices;
}

// Only the first start and the lengths are kept, so a gap between two blocks is not carried.
// Blocks 5-12 and 12-20 give start 5 and lengths 7 and 8; an empty row gives start 0 and no
// lengths.
Slices slicesOf(const TimeLineRow& master)
{
    Slices slices;
    const int count = std::min(master.count, kSlices);
    if (count > 0)
        slices.firstStart = master.blocks[0].start;
    for (int i = 0; i < count; ++i)
        slices.lengths.push_back(master.blocks[size_t(i)].end - master.blocks[size_t(i)].start);
    return slices;
}

QByteArray flagsRead(std::uint8_t model, int program)
{
    return finish(frame(kFlagsLength, kFlagsSub, model, kRead, program));
}

QByteArray flagsWrite(std::uint8_t model, int program, const SceneEffectFlags& flags)
{
    QByteArray bytes = frame(kFlagsLength, kFlagsSub, model, kWrite, program);
    // All twenty bitmaps go out, however many slices the program has.
    writeField(bytes, kFlagSlices, kSlices);
    for (int s = 0; s < kSlices; ++s) {
        for (int g = 1; g <= kGroups; ++g) {
            // The sense is inverted: true (scene effect) leaves the bit clear, and parseFlags
            // negates it again.
            if (flags[size_t(g - 1)][size_t(s)])
                continue;
            const int at = kFirstBitmap + kBitmapSize * s + (g - 1) / 8;
            // Group 30 of the last slice sets 0x80 >> 5 = 0x04 in byte 10 + 76 + 3 = 89.
            bytes[at] = char(std::uint8_t(bytes[at]) | (0x80 >> ((g - 1) % 8)));
        }
    }
    return finish(bytes);
}

SceneEffectFlags parseFlags(const QByteArray& frame)
{
    SceneEffectFlags flags{};
    for (int g = 1; g <= kGroups; ++g)
        for (int s = 0; s < kSlices; ++s)
            flags[size_t(g - 1)][size_t(s)] = !groupBit(frame, s, g);
    return flags;
}

QByteArray settingsRead(std::uint8_t model, int program)
{
    return finish(frame(kSettingsLength, kSettingsSub, model, kRead, program));
}

QByteArray settingsWrite(std::uint8_t model, int program, const Settings& settings)
{
    QByteArray bytes = frame(kSettingsLength, kSettingsSub, model, kWrite, program);
    writeField(bytes, kReturnDelay, std::uint32_t(std::clamp(settings.returnDelay, 0, Settings::kMostReturnDelay)));
    writeField(bytes, kSkip, std::uint32_t(std::clamp(settings.skipAcceleration, 0, Settings::kMostSkip)));
    // Held only to what one byte carries, not to kFewestFrames and kMostFrames, so any count
    // parseSettings returns goes back unchanged.
    writeField(bytes, kFrameCount, std::uint32_t(std::clamp(settings.frameCount, 0, 255)));
    return finish(bytes);
}

Settings parseSettings(const QByteArray& frame)
{
    // The values must follow the member order of Settings; they are taken as sent, without the
    // clamping of settingsWrite.
    return Settings{int(readField(frame, kReturnDelay)), int(readField(frame, kSkip)), int(readField(frame, kFrameCount))};
}

QByteArray previewFrame(std::uint8_t model, int program, bool start)
{
    // Preview shares the settings sub-command and length; the action byte alone tells it from a
    // read or write, and the settings fields stay 0.
    return finish(frame(kSettingsLength, kSettingsSub, model, start ? kPreviewStart : kPreviewStop, program));
}

QByteArray copyProgramFrame(std::uint8_t model, int source, int target)
{
    // The usual program byte stays 0, as source and target have bytes of their own.
    QByteArray bytes = frame(kCopyLength, kCopySub, model, kCopyAction, 0);
    writeField(bytes, kCopySource, std::uint32_t(source));
    for (int at : kCopyTargets)
        writeField(bytes, Field{at, 1}, std::uint32_t(target));
    for (int fill : kFillAfterAddress)
        writeField(bytes, Field{fill, 4}, 0xFFFFFFFFu);
    return finish(bytes);
}

QByteArray selectAmbientFrame(std::uint8_t model, int program)
{
    // Built by hand because byte 4 holds the program here, where frame would put a sub-command.
    QByteArray bytes(kAmbientLength, '\0');
    bytes[0] = char(0xFA);
    bytes[1] = char(kAmbientLength);
    bytes[2] = char(kAmbientCommand);
    bytes[3] = char(model);
    writeField(bytes, kAmbientProgram, std::uint32_t(program));
    writeField(bytes, kAmbientSelect, 1);
    return finish(bytes);
}

}  // namespace sound_frames
