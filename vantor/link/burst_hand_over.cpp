/*
 * Measures how much of a burst of collected bytes consists of whole frames, by stepping from one
 * frame to the next with the lengths receive_routing reports.
 */
#include "vantor/link/burst_hand_over.h"

#include "vantor/link/receive_routing.h"

#include <cstdint>
#include <optional>

namespace burst_hand_over {

Plan plan(const QByteArray& collected, bool rdmMode)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(collected.constData());
    const int total = int(collected.size());
    Plan result;
    int position = 0;
    while (position < total) {
        const receive_routing::BurstBytes at{bytes + position, total - position};
        const std::optional<int> length = receive_routing::knownLength(at, rdmMode);
        // Stops at a frame of unknown length or one that runs past the end. With 50 bytes
        // collected and frames of 20 and 64, `whole` is 20 and 30 bytes are left over.
        if (!length || *length > at.available) {
            result.whole = position;
            result.incompleteTail = receive_routing::awaitsMore(at, rdmMode);
            return result;
        }
        position += *length;
    }
    // Reached only if the last frame ends exactly with the bytes, or if there were none; an empty
    // burst has nothing to hand over now.
    result.whole = total;
    result.when = total > 0 ? HandOver::Now : HandOver::AfterSettling;
    return result;
}

}  // namespace burst_hand_over
