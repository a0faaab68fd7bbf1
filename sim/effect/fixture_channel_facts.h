#pragma once
#include <QByteArray>

#include <cstdint>

namespace roomsim {
struct ControllerState;

// What the controller adds to a block program answer from the group's channel data (one
// channel-type code per channel): the speed record's number of speed channels (byte 29), the
// other-control record's fixed channels present (bytes 40-46), custom channels (47) and chosen
// colours (48). Other records are left as they are.
void putFixtureChannelFacts(QByteArray& answer, std::uint8_t sub, const ControllerState& state, int group);
}  // namespace roomsim
