/*
 * Builds the byte frames for reading, learning, writing and testing codes and for the options
 * record. Except for the test frame, each goes through CommandFrame with a length, a command, the
 * model code and one more byte: the code number or, for options, a fixed selector. Payload starts
 * at byte 5, and codes must fit in one byte, which 0 to 201 do.
 */
#include "vantor/central/central_frames.h"

#include "vantor/link/command_frame.h"

namespace central_frames {
namespace {

constexpr std::uint8_t kWrite = 0xD2;
constexpr std::uint8_t kRead = 0xD3;
constexpr std::uint8_t kLearn = 0xD4;
constexpr std::uint8_t kSystem = 0x64;
constexpr std::uint8_t kOptions = 0x02;
constexpr int kShort = 10;
constexpr int kLong = 20;

}  // namespace

QByteArray readCode(std::uint8_t model, int code)
{
    return CommandFrame(kShort, kRead, model, std::uint8_t(code)).finish();
}

QByteArray startLearning(std::uint8_t model, int code, code_rows::Medium medium)
{
    CommandFrame frame(kShort, kLearn, model, std::uint8_t(code));
    frame.set(5, std::uint8_t(medium));
    return frame.finish();
}

QByteArray stopLearning(std::uint8_t model, int code)
{
    // Same length and command as startLearning(); leaving byte 5 unset is what makes it a stop.
    return CommandFrame(kShort, kLearn, model, std::uint8_t(code)).finish();
}

QByteArray writeSequence(std::uint8_t model, int code, code_rows::Medium medium, const QByteArray& bytes)
{
    // Cut before the count is taken, so byte 6 agrees with the bytes that follow. Twelve bytes
    // fill 7 to 18 of the 20-byte frame.
    const QByteArray carried = bytes.left(code_rows::kBoxesPerRow);
    CommandFrame frame(kLong, kWrite, model, std::uint8_t(code));
    frame.set(5, std::uint8_t(medium));
    frame.set(6, std::uint8_t(carried.size()));
    frame.setBytes(7, carried);
    return frame.finish();
}

QByteArray eraseSequence(std::uint8_t model, int code, code_rows::Medium medium)
{
    CommandFrame frame(kLong, kWrite, model, std::uint8_t(code));
    frame.set(5, std::uint8_t(medium));
    // Here byte 6 is the medium's value less 0x40, not a count, and no sequence bytes are set. The
    // outer cast brings the int result back to one byte.
    frame.set(6, std::uint8_t(std::uint8_t(medium) - 0x40));
    return frame.finish();
}

QByteArray cheerAndBoo(std::uint8_t model, int code, bool cheer, bool boo)
{
    CommandFrame frame(kLong, kWrite, model, std::uint8_t(code));
    // Laid out like a sequence write: the row in byte 5, the count 2 in byte 6, then the two
    // flags.
    frame.set(5, code_rows::kCheerAndBooRow);
    frame.set(6, 2);
    frame.set(7, cheer ? 1 : 0);
    frame.set(8, boo ? 1 : 0);
    return frame.finish();
}

QByteArray testCode(int code)
{
    // Code 10 gives EA 05 E1 0A FF. No model code is included.
    return QByteArray::fromHex("EA05E1") + char(std::uint8_t(code)) + char(0xFF);
}

QByteArray readOptions(std::uint8_t model)
{
    CommandFrame frame(kLong, kSystem, model, kOptions);
    // These are the five positions that writeOptions() fills with values.
    for (int i = 6; i <= 10; ++i)
        frame.set(i, 0xFF);
    return frame.finish();
}

QByteArray writeOptions(std::uint8_t model, const Options& options)
{
    CommandFrame frame(kLong, kSystem, model, kOptions);
    // Marks the frame as a write. The initial options 0, 1, 1, 0, 1 then go into bytes 6 to 10 in
    // that order.
    frame.set(5, 1);
    for (int i = 0; i < 5; ++i)
        frame.set(6 + i, options[std::size_t(i)]);
    return frame.finish();
}

}  // namespace central_frames
