#include "sim/effect/fixture_channel_facts.h"

#include "sim/core/controller_state.h"
#include "sim/core/wire.h"

#include <algorithm>

namespace roomsim {

namespace {

constexpr std::uint8_t kSpeedRecord = 0x03;
constexpr std::uint8_t kOtherRecord = 0x0A;
constexpr int kChannelsPerBlock = 32;

// Channel-type codes of the fixture library.
constexpr int kSpeed = 5;
constexpr int kChosenColour = 10;
constexpr int kCustomChannel = 19;
// Bytes 40-46 of the other-control answer, in the order of its sliders: iris, frost, zoom,
// focus, prism, prism rotation (a prism channel carries both), reset.
constexpr int kFixedChannelTypes[] = {13, 16, 15, 14, 17, 17, 18};

int countOf(const QByteArray& types, int code)
{
    return int(std::count(types.begin(), types.end(), char(code)));
}

}  // namespace

void putFixtureChannelFacts(QByteArray& answer, std::uint8_t sub, const ControllerState& state, int group)
{
    const QByteArray types = state.record(QStringLiteral("channel-data/%1").arg(group)).left(kChannelsPerBlock);
    if (sub == kSpeedRecord) {
        wire::put(answer, 29, std::uint8_t(std::min(countOf(types, kSpeed), 2)));
    } else if (sub == kOtherRecord) {
        for (int i = 0; i < 7; ++i)
            wire::put(answer, 40 + i, countOf(types, kFixedChannelTypes[i]) > 0 ? 1 : 0);
        wire::put(answer, 47, std::uint8_t(std::min(countOf(types, kCustomChannel), 10)));
        wire::put(answer, 48, std::uint8_t(std::min(countOf(types, kChosenColour), 10)));
    }
}

}  // namespace roomsim
