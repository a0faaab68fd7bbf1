#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace roomsim {

// One RDM fixture on the controller's DMX line.
struct RdmFixture {
    std::array<std::uint8_t, 6> uid{};
    QByteArray modelText;  // as the fixture reports it, its six-character prefix first
    int footprint = 16;
    int startAddress = 1;
    int personality = 1;       // the channel mode, 1..100
    int personalityCount = 3;
    int orientation = 1;       // 1 normal, 2 reversed
    std::uint8_t motor = 0;    // pan/tilt direction and range bits
    int deviceModelId = 0x0100;
    int productCategory = 0x0101;
    std::array<std::uint8_t, 4> softwareVersion{1, 0, 0, 0};
    bool on = false;           // device status (identify)
    bool silent = false;       // never answers, not even its UID
};

// The fixtures the controller finds, and the faults of the line.
struct RdmLine {
    std::vector<RdmFixture> fixtures;
    // The count the controller reports instead of the number of fixtures.
    std::optional<int> reportedCount;
    // Byte 5 of the count answer: 0x41, or 0x21 as some controllers answer.
    std::uint8_t countAnswerKind = 0x41;

    const RdmFixture* find(const std::array<std::uint8_t, 6>& uid) const;
    RdmFixture* find(const std::array<std::uint8_t, 6>& uid);

    // `n` fixtures with UIDs 7a-70-00-00-00-01 ..., models "RSIM01Spot 1" ... and 16 channels from
    // address 1 on, one after the other.
    static RdmLine demo(int n);
};

// The line described by a small text, one fixture a line, '#' starts a comment:
//   fixture uid=01-a2-00-00-3c-0f model="RSIM01Spot 250" footprint=16 address=1
//           personality=1 personalities=3 orientation=1 motor=0x00 [silent]
//   count 150            report another count
//   count-kind 0x21      byte 5 of the count answer
std::optional<RdmLine> parseRdmLine(const QString& text, QString* error = nullptr);

}  // namespace roomsim
