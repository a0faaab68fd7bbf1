/*
 * Accepts a report by its length and its markers 0xCA and 0xB9, then copies the values without
 * judging them, skipping byte 2.
 */
#include "vantor/room/air_conditioner_status_frame.h"

namespace air_conditioner_status {

std::optional<Status> decode(const QByteArray& frame)
{
    if (frame.size() < kLength || std::uint8_t(frame.at(0)) != 0xCA || std::uint8_t(frame.at(8)) != 0xB9)
        return std::nullopt;
    const auto at = [&](int index) { return std::uint8_t(frame.at(index)); };
    return Status{at(1), at(3), at(4), at(5), at(6), at(7)};
}

}  // namespace air_conditioner_status
