/*
 * Converts a sound-control program between its in-memory form and one flat byte file. A fixed part
 * of 1207 bytes comes first, with settings, flags and orders at constant offsets; two counted
 * lists follow, slice fields and then step records, so only entries present in the maps take
 * space. serialize and parse share the offsets and entry sizes below, so a layout change must suit
 * both.
 */
#include "sim/sound/sound_program_image.h"

#include <algorithm>

namespace roomsim::sound_image {

namespace {

// Fixed part, then the sparse sections.
constexpr int kSliceCount = 0;
constexpr int kFirstStart = 1;
constexpr int kLengths = 3;                              // 20 x LE16
constexpr int kFlags = kLengths + kSlices * 2;
constexpr int kReturnDelay = kFlags + kFlagBytes;       // LE16
constexpr int kSkip = kReturnDelay + 2;
constexpr int kFrameCount = kSkip + 1;
// The marks tell a written order of all zeros from one never written, which Program holds as an
// empty array.
constexpr int kOrderMarks = kFrameCount + 1;            // 20 x (1 = written)
constexpr int kOrders = kOrderMarks + kSlices;          // 20 x kOrderBytes
constexpr int kFixedSize = kOrders + kSlices * kOrderBytes;
constexpr int kSliceEntryBytes = 5;                      // group, slice, total, on-time mode, multi-lamp
constexpr int kStepEntryBytes = 4 + kStepBytes;          // group, slice, lamp, step, body

// Reading outside the file gives 0, so a list counter missing from the end of a cut file reads as
// no entries.
std::uint8_t at(const QByteArray& bytes, int i)
{
    return i >= 0 && i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
}

int le16(const QByteArray& bytes, int i)
{
    return at(bytes, i) | (at(bytes, i + 1) << 8);
}

void putLe16(QByteArray& bytes, int i, int value)
{
    bytes[i] = char(value & 0xFF);
    bytes[i + 1] = char((value >> 8) & 0xFF);
}

bool inRange(int value, int most)
{
    return value >= 1 && value <= most;
}

}  // namespace

Program parse(const QByteArray& file)
{
    Program program;
    // Anything shorter than the fixed part, an empty file included, gives the defaults.
    if (file.size() < kFixedSize)
        return program;
    // A stored count above 20 is capped, because the bytes after the twentieth length are already
    // flags.
    const int count = std::min<int>(at(file, kSliceCount), kSlices);
    program.firstStart = le16(file, kFirstStart);
    for (int i = 0; i < count; ++i)
        program.lengths.push_back(le16(file, kLengths + 2 * i));
    for (int i = 0; i < kFlagBytes; ++i)
        program.flags[i] = at(file, kFlags + i);
    program.returnDelay = le16(file, kReturnDelay);
    program.skipAcceleration = at(file, kSkip);
    program.frameCount = at(file, kFrameCount);
    for (int s = 0; s < kSlices; ++s)
        if (at(file, kOrderMarks + s) == 1)
            program.orders[s] = file.mid(kOrders + s * kOrderBytes, kOrderBytes);

    int pos = kFixedSize;
    const int sliceEntries = le16(file, pos);
    pos += 2;
    // Ends at the stored count or after the last whole entry that fits, whichever comes first.
    for (int i = 0; i < sliceEntries && pos + kSliceEntryBytes <= file.size(); ++i, pos += kSliceEntryBytes) {
        const int group = at(file, pos);
        const int slice = at(file, pos + 1);
        // Numbers count from 1. An entry out of range is dropped but still stepped over, so those
        // after it stay aligned.
        if (inRange(group, kGroups) && inRange(slice, kSlices))
            program.sliceFields[{group, slice}] = SliceFields{at(file, pos + 2), at(file, pos + 3), at(file, pos + 4)};
    }
    const int stepEntries = le16(file, pos);
    pos += 2;
    for (int i = 0; i < stepEntries && pos + kStepEntryBytes <= file.size(); ++i, pos += kStepEntryBytes) {
        const int group = at(file, pos);
        const int slice = at(file, pos + 1);
        const int lamp = at(file, pos + 2);
        const int step = at(file, pos + 3);
        if (inRange(group, kGroups) && inRange(slice, kSlices) && inRange(lamp, kLamps) && inRange(step, kSteps))
            program.steps[{group, slice, lamp, step}] = file.mid(pos + 4, kStepBytes);
    }
    return program;
}

QByteArray serialize(const Program& program)
{
    QByteArray file(kFixedSize, '\0');
    const int count = std::min<int>(int(program.lengths.size()), kSlices);
    file[kSliceCount] = char(count);
    putLe16(file, kFirstStart, program.firstStart);
    for (int i = 0; i < count; ++i)
        putLe16(file, kLengths + 2 * i, program.lengths[i]);
    for (int i = 0; i < kFlagBytes; ++i)
        file[kFlags + i] = char(program.flags[i]);
    putLe16(file, kReturnDelay, program.returnDelay);
    file[kSkip] = char(program.skipAcceleration);
    file[kFrameCount] = char(program.frameCount);
    for (int s = 0; s < kSlices; ++s) {
        // An order of another size stays unmarked, and parse then returns it as empty.
        if (program.orders[s].size() != kOrderBytes)
            continue;
        file[kOrderMarks + s] = 1;
        file.replace(kOrders + s * kOrderBytes, kOrderBytes, program.orders[s]);
    }

    QByteArray counter(2, '\0');
    putLe16(counter, 0, int(program.sliceFields.size()));
    file.append(counter);
    // The maps iterate in key order, so equal programs give identical bytes.
    for (const auto& [key, fields] : program.sliceFields) {
        const auto [group, slice] = key;
        const char entry[] = {char(group), char(slice), char(fields.totalSteps), char(fields.onTimeMode),
                              char(fields.multiLamp)};
        file.append(entry, kSliceEntryBytes);
    }
    putLe16(counter, 0, int(program.steps.size()));
    file.append(counter);
    for (const auto& [key, body] : program.steps) {
        const auto [group, slice, lamp, step] = key;
        const char entry[] = {char(group), char(slice), char(lamp), char(step)};
        file.append(entry, 4);
        // Padding or cutting the body to 49 bytes keeps each entry at 53, the stride parse uses to
        // find the next.
        file.append(body.leftJustified(kStepBytes, '\0', true));
    }
    return file;
}

}  // namespace roomsim::sound_image
