/*
 * Maps a controller's model code to the ambient circuits it drives, in lamp order.
 */
#include "vantor/ambient/ambient_circuits.h"

namespace ambient_circuits {

std::optional<Live> liveFor(std::uint8_t modelCode)
{
    switch (modelCode) {
    case 0xB3:
    case 0xBA:
        return Live{true, true, false, false};
    case 0xB8:
    case 0xB9:
        return Live{true, true, true, true};
    case 0xB4:
    case 0xB5:
    case 0xB6:
    case 0xB7:
    case 0xBB:
        // All four false: a known model without circuits, unlike nullopt below.
        return Live{};
    default:
        return std::nullopt;
    }
}

}  // namespace ambient_circuits
