/*
 * Packs one lamp record into its frame and reads it back. lampCommand sets the action and lamp
 * number for each builder; lampWrite then adds the whole record, while the deletes add nothing.
 * lampAsSent chains lampWrite and decodeLamp, so a field added to one must be added to the other.
 */
#include "vantor/model/lamp_codec.h"

#include "common/gbk_text.h"
#include "vantor/link/command_frame.h"
#include "vantor/model/record_names.h"

namespace {
constexpr std::uint8_t kRead = 0x00;
constexpr std::uint8_t kWrite = 0x01;
constexpr std::uint8_t kDeleteOne = 0xF1;
constexpr std::uint8_t kDeleteAll = 0xFF;

CommandFrame lampCommand(std::uint8_t modelCode, std::uint8_t action, int number)
{
    using namespace lamp_frame;
    CommandFrame frame(kLength, kCommand, modelCode, kSubCommand);
    // The parameter hides the field called action, so the field is named with its namespace.
    frame.set(lamp_frame::action.offset, action);
    frame.set(lampNo.offset, std::uint8_t(number));
    return frame;
}
}  // namespace

std::optional<LampValues> decodeLamp(const QByteArray& frame)
{
    using namespace lamp_frame;
    if (frame.size() < kLength)
        return std::nullopt;
    LampValues lamp;
    lamp.lampNo = int(readField(frame, lampNo));
    lamp.enabled = readField(frame, enabled) == 1;
    lamp.dmxStart = int(readField(frame, dmxStart));
    lamp.channels = int(readField(frame, channels));
    lamp.name = record_names::read(frame, nameLength.offset, kNameOffset, kNameBytes);
    lamp.librarySlot = int(readField(frame, librarySlot));
    return lamp;
}

QByteArray lampReadRequest(std::uint8_t modelCode, int number)
{
    CommandFrame frame = lampCommand(modelCode, kRead, number);
    // A read carries enabled as 1. The lamp deletes leave this field alone, unlike the group
    // deletes.
    frame.set(lamp_frame::enabled.offset, 1);
    return frame.finish();
}

QByteArray lampWrite(std::uint8_t modelCode, const LampValues& lamp)
{
    using namespace lamp_frame;
    CommandFrame frame = lampCommand(modelCode, kWrite, lamp.lampNo);
    frame.set(enabled.offset, lamp.enabled ? 1 : 0);
    // The start address travels high byte first: 300 is 0x012C and goes out as 01, then 2C.
    frame.set(dmxStart.offset, std::uint8_t((lamp.dmxStart >> 8) & 0xFF));
    frame.set(dmxStart.offset + 1, std::uint8_t(lamp.dmxStart & 0xFF));
    // Only the low byte travels, here and for the library slot, so callers keep both within 0 to
    // 255; 256 would go out as 0.
    frame.set(channels.offset, std::uint8_t(lamp.channels));
    record_names::write(frame, nameLength.offset, kNameOffset, kNameBytes, lamp.name);
    frame.set(librarySlot.offset, std::uint8_t(lamp.librarySlot));
    return frame.finish();
}

QByteArray lampDeleteOne(std::uint8_t modelCode, int number) { return lampCommand(modelCode, kDeleteOne, number).finish(); }

QByteArray lampDeleteAll(std::uint8_t modelCode) { return lampCommand(modelCode, kDeleteAll, 0).finish(); }

LampValues lampAsSent(const LampValues& lamp)
{
    // Whatever the encoding cuts or narrows shows up in the result. Dereferencing needs a
    // full-length frame from lampWrite.
    return *decodeLamp(lampWrite(0, lamp));
}
