/*
 * Builds the recording commands and sorts incoming frames into the three kinds of report. Both
 * directions share command 0x61, and in reports byte 4 or, failing that, byte 5 tells the kind.
 */
#include "vantor/recording/recording_frames.h"

#include "vantor/link/command_frame.h"
#include "vantor/link/field_table.h"

namespace recording_frames {

namespace {

constexpr std::uint8_t kCommand = 0x61;
constexpr int kLength = 20;
constexpr int kActionByte = 5;
constexpr int kModeByte = 7;
constexpr int kMarkerByte = 10;
constexpr std::uint8_t kMarker = 4;

constexpr std::uint8_t kReady = 0xA4;
constexpr std::uint8_t kEnded = 0xA5;
constexpr std::uint8_t kProgress = 0x9D;

constexpr Field kCommandField{2, 1};
constexpr Field kSubField{4, 1};
constexpr Field kActionField{kActionByte, 1};
// Byte 7 carries the mode in a command but the result in an end report.
constexpr Field kResultField{7, 1};
// Low byte first: 0x2C 0x01 in bytes 11 and 12 is 300 seconds.
constexpr Field kSecondsField{11, 2, ByteOrder::Little};

}  // namespace

QByteArray control(std::uint8_t model, int mode, Action action)
{
    CommandFrame frame(kLength, kCommand, model, 0x00);
    frame.set(kActionByte, std::uint8_t(action));
    frame.set(kModeByte, std::uint8_t(mode));
    frame.set(kMarkerByte, kMarker);
    return frame.finish();
}

std::optional<Report> parseReport(const QByteArray& frame)
{
    if (readField(frame, kCommandField) != kCommand)
        return std::nullopt;
    const std::uint32_t sub = readField(frame, kSubField);
    if (sub == kReady)
        return Report{Report::Kind::Ready, false, 0};
    // Any result other than 1 counts as failed.
    if (sub == kEnded)
        return Report{Report::Kind::Ended, readField(frame, kResultField) == 1, 0};
    // Sub-command 0 alone does not mark progress, so byte 5 must match too.
    if (sub == 0x00 && readField(frame, kActionField) == kProgress)
        return Report{Report::Kind::Progress, false, int(readField(frame, kSecondsField))};
    return std::nullopt;
}

}  // namespace recording_frames
