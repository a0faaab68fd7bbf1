#pragma once
#include <cstdint>

namespace roomsim {

// Rate for a baud-rate code of the protocol, 0 for an unknown code.
int baudForCode(std::uint8_t code);
// Code for a rate, 0 when the protocol has none.
std::uint8_t codeForBaud(int baud);
// Rates a pseudo-terminal can carry (standard termios speeds), so a switch to them can work.
bool isLineRate(int baud);

}  // namespace roomsim
