#pragma once
#include <QByteArray>

#include <cstdint>
#include <optional>

// The recording control frame (command 0x61, sub-command 0, 20 bytes) and the controller's
// reports about a recording: ready to record (0xA4), ended (0xA5), progress (0x9D in byte 5).
namespace recording_frames {

enum class Action : std::uint8_t {
    StartLearning = 0x9E,  // erase, and once erased start
    StopLearning = 0x9F,   // cancel after the erase, or stop and store
    Play = 0x02,
    StopPlaying = 0x03,
    Delete = 0x04,
};

QByteArray control(std::uint8_t model, int mode, Action action);

struct Report {
    enum class Kind { Ready, Ended, Progress };
    Kind kind = Kind::Ready;
    bool succeeded = false;  // Ended: byte 7 is 1
    int seconds = 0;         // Progress: seconds recorded so far
};

// Nothing for a frame that is no recording report.
std::optional<Report> parseReport(const QByteArray& frame);

}  // namespace recording_frames
