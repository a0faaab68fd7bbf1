#pragma once
#include <QByteArray>

#include <array>

// Which controls of a tab the group's fixture can use, from what the controller's answer says
// about the fixture. A control the fixture lacks shows 0 and is disabled.
namespace fixture_enabling {

struct SpeedSliders {
    bool first = false;
    bool second = false;
    bool operator==(const SpeedSliders&) const = default;
};
// From byte 29 of the speed answer: 0, 1 or 2 speed channels (more counts as 2).
SpeedSliders speedSliders(const QByteArray& answer);

// The 27 sliders of "其他控制": seven fixed channels (bytes 40-46), ten custom channels (up to
// byte 47), ten chosen colours (up to byte 48).
inline constexpr int kOtherSliders = 27;
std::array<bool, kOtherSliders> otherSliders(const QByteArray& answer);

// The manual tab's usable channels: byte 14, at most the strip's 32.
int manualChannels(const QByteArray& answer);

}  // namespace fixture_enabling
