#pragma once
#include <QByteArray>

#include <cstdint>
#include <optional>

// What the controller reports of one unit on its own or when asked: CA unit .. mode speed room
// set exhaust B9, 9 bytes without a checksum.
namespace air_conditioner_status {

inline constexpr int kLength = 9;

struct Status {
    std::uint8_t unit = 0;
    std::uint8_t mode = 0;
    std::uint8_t fanSpeed = 0;
    std::uint8_t roomTemperature = 0;
    std::uint8_t setTemperature = 0;
    std::uint8_t exhaust = 0;
};

// Nothing when the bytes are not a status frame.
std::optional<Status> decode(const QByteArray& frame);

}  // namespace air_conditioner_status
