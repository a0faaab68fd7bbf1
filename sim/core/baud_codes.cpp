/*
 * Translates between the protocol's one-byte rate codes and baud rates by searching one table in
 * either direction, with 0 as the "not found" result both ways.
 */
#include "sim/core/baud_codes.h"

#include <iterator>

namespace roomsim {

namespace {
struct CodeRate {
    std::uint8_t code;
    int baud;
};
constexpr CodeRate kCodes[] = {
    {0x48, 4800},   {0x96, 9600},   {0xA1, 14400},  {0xA2, 19200},   {0xA3, 38400},
    {0xA4, 56000},  {0xA5, 57600},  {0xA6, 115200}, {0xA7, 230400},  {0xA8, 460800},
    {0xA9, 614400}, {0xAA, 921600}, {0xAB, 1228800},
};
}  // namespace

int baudForCode(std::uint8_t code)
{
    for (const CodeRate& entry : kCodes)
        if (entry.code == code)
            return entry.baud;
    return 0;
}

std::uint8_t codeForBaud(int baud)
{
    for (const CodeRate& entry : kCodes)
        if (entry.baud == baud)
            return entry.code;
    return 0;
}

// Narrower than the table: 14400, 56000, 614400 and 1228800 have codes but are refused here, so a
// known code alone does not mean the switch can work.
bool isLineRate(int baud)
{
    switch (baud) {
    case 4800: case 9600: case 19200: case 38400: case 57600: case 115200:
    case 230400: case 460800: case 921600:
        return true;
    default:
        return false;
    }
}

}  // namespace roomsim
