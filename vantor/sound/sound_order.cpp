/*
 * Converts the order of one slice between an Order and its 64-byte frame, for reading and writing.
 * Both requests share one header that names program and slice, and finish adds the checksum once
 * all fields are in. Parsing mirrors the writing offsets, with modes and speeds unpacked from
 * shared bytes. The frame's own program and slice are read separately, so a caller can tell which
 * order it has received.
 */
#include "vantor/sound/sound_order.h"

#include "common/controller_protocol.h"
#include "vantor/link/field_table.h"

namespace sound_order {

namespace {

constexpr std::uint8_t kSoundCommand = 0x62;
constexpr std::uint8_t kOrderSub = 0x0C;
constexpr int kLength = 64;
constexpr std::uint8_t kRead = 0;
constexpr std::uint8_t kWrite = 1;

constexpr Field kAction{5, 1};
constexpr Field kOne{6, 1};
constexpr Field kProgram{7, 1};
constexpr Field kSlice{8, 1};
constexpr Field kEntryCount{9, 1};
constexpr int kFirstEntry = 10;
// An entry is its enabled byte and three group bytes; ten of them fill bytes 10 to 49, right up to
// kLighting.
constexpr int kEntrySize = 4;
constexpr Field kLighting{50, 1};
constexpr int kContinuousBits = 51;
constexpr Field kColourMode{55, 1};
constexpr Field kColourSpeed{56, 1};
constexpr Field kBlackout{61, 1};

constexpr std::uint8_t kMasterBit = 0x80;

// The entry count is sent as ten in reads as well as writes.
QByteArray frame(std::uint8_t model, std::uint8_t action, int program, int slice)
{
    QByteArray bytes(kLength, '\0');
    bytes[0] = char(0xFA);
    bytes[1] = char(kLength);
    bytes[2] = char(kSoundCommand);
    bytes[3] = char(model);
    bytes[4] = char(kOrderSub);
    writeField(bytes, kAction, action);
    writeField(bytes, kOne, 1);
    writeField(bytes, kProgram, std::uint32_t(program));
    writeField(bytes, kSlice, std::uint32_t(slice));
    writeField(bytes, kEntryCount, kEntries);
    return bytes;
}

QByteArray finish(QByteArray bytes)
{
    bytes[kLength - 1] = char(controller_protocol::checksum(bytes, kLength - 1));
    return bytes;
}

// A speed left over from an earlier fade is sent as 0 under any other mode. An order holding such
// a speed therefore doesn't compare equal to what parse gives for its own frame.
int speedWithFade(int mode, int speed)
{
    return mode == kFade ? speed : 0;
}

Field bitByte(int group)
{
    return Field{kContinuousBits + (group - 1) / 8, 1};
}

// Groups count from 1, highest bit first: group 17 is bit 0x80 of byte 53, group 30 is bit 0x04 of
// byte 54.
std::uint32_t bitOf(int group)
{
    return 0x80u >> ((group - 1) % 8);
}

}  // namespace

QString speedName(int speed)
{
    static const char* const kNames[] = {"特慢", "慢", "普快", "快", "特快"};
    // The range check must come before the lookup; speed 0 (none chosen) and values above 5 give
    // an empty name.
    return speed >= 1 && speed <= kSpeeds ? QString::fromUtf8(kNames[speed - 1]) : QString();
}

QByteArray readFrame(std::uint8_t model, int program, int slice)
{
    return finish(frame(model, kRead, program, slice));
}

QByteArray writeFrame(std::uint8_t model, int program, int slice, const Order& order)
{
    QByteArray bytes = frame(model, kWrite, program, slice);
    for (int i = 0; i < kEntries; ++i) {
        const Entry& entry = order.entries[size_t(i)];
        const int at = kFirstEntry + kEntrySize * i;
        writeField(bytes, Field{at, 1}, entry.enabled ? 1 : 0);
        for (int k = 0; k < kGroupsPerEntry; ++k)
            writeField(bytes, Field{at + 1 + k, 1}, std::uint32_t(entry.groups[size_t(k)]));
    }
    // Three values share this byte: bit 7 the continuous master, bits 4-6 the mode, bits 0-3 the
    // speed. Master on with fade at speed 3 gives 0x80 | 0x20 | 0x03 = 0xA3.
    writeField(bytes, kLighting,
               std::uint32_t((order.continuousMaster ? kMasterBit : 0) | ((order.lightingMode & 0x07) << 4) |
                             (speedWithFade(order.lightingMode, order.lightingSpeed) & 0x0F)));
    // Eight groups share a byte, so each bit is added to what the earlier groups left there.
    for (int g = 1; g <= kGroups; ++g)
        if (order.continuous[size_t(g - 1)])
            writeField(bytes, bitByte(g), readField(bytes, bitByte(g)) | bitOf(g));
    writeField(bytes, kColourMode, std::uint32_t(order.colourMode));
    writeField(bytes, kColourSpeed, std::uint32_t(speedWithFade(order.colourMode, order.colourSpeed)));
    // Mode in the high half, speed in the low half: fade at speed 4 is 0x24, a hard cut is 0x10.
    writeField(bytes, kBlackout,
               std::uint32_t(((order.blackoutMode & 0x0F) << 4) | (speedWithFade(order.blackoutMode, order.blackoutSpeed) & 0x0F)));
    return finish(bytes);
}

Order parse(const QByteArray& frame)
{
    Order order;
    for (int i = 0; i < kEntries; ++i) {
        Entry& entry = order.entries[size_t(i)];
        const int at = kFirstEntry + kEntrySize * i;
        // Only exactly 1 counts as enabled; any other value reads as off.
        entry.enabled = readField(frame, Field{at, 1}) == 1;
        for (int k = 0; k < kGroupsPerEntry; ++k)
            entry.groups[size_t(k)] = int(readField(frame, Field{at + 1 + k, 1}));
    }
    const std::uint32_t lighting = readField(frame, kLighting);
    order.continuousMaster = lighting & kMasterBit;
    order.lightingMode = int((lighting >> 4) & 0x07);
    order.lightingSpeed = int(lighting & 0x0F);
    for (int g = 1; g <= kGroups; ++g)
        order.continuous[size_t(g - 1)] = readField(frame, bitByte(g)) & bitOf(g);
    order.colourMode = int(readField(frame, kColourMode));
    order.colourSpeed = int(readField(frame, kColourSpeed));
    const std::uint32_t blackout = readField(frame, kBlackout);
    order.blackoutMode = int(blackout >> 4);
    order.blackoutSpeed = int(blackout & 0x0F);
    return order;
}

int programOf(const QByteArray& frame)
{
    // The byte is returned as it is, without a check that it names a program.
    return int(readField(frame, kProgram));
}

int sliceOf(const QByteArray& frame)
{
    return int(readField(frame, kSlice));
}

bool isWriteEcho(const QByteArray& frame)
{
    return readField(frame, kAction) == kWrite;
}

}  // namespace sound_order
