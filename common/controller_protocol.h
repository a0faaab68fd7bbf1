#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>

// The two facts that both ends of the serial protocol must agree on. The simulated controller
// shares these and nothing else with vantor, so a layout slip on one side shows on the other.
namespace controller_protocol {

// Sum of bytes [0, length) modulo 256.
inline std::uint8_t checksum(const std::uint8_t* bytes, std::size_t length)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

inline std::uint8_t checksum(const QByteArray& bytes, int length)
{
    return checksum(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                    static_cast<std::size_t>(length));
}

// The four bytes (frame bytes 6 to 9) that make the controller act on format, end-of-dimming
// and farewell. A controller with another value is configured through the "GuardValue" setting.
using GuardValue = std::array<std::uint8_t, 4>;
inline constexpr GuardValue kDefaultGuardValue = {0x4B, 0x56, 0x4C, 0x47};

}  // namespace controller_protocol
