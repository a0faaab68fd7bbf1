#include "vantor/link/burst_hand_over.h"

#include "vantor/link/receive_routing.h"

#include <cstdint>
#include <optional>

namespace burst_hand_over {

HandOver decide(const QByteArray& collected, bool rdmMode)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(collected.constData());
    const int total = int(collected.size());
    int position = 0;
    while (position < total) {
        const receive_routing::BurstBytes at{bytes + position, total - position};
        const std::optional<int> length = receive_routing::knownLength(at, rdmMode);
        if (!length || *length > at.available)
            return HandOver::AfterSettling;
        position += *length;
    }
    return total > 0 ? HandOver::Now : HandOver::AfterSettling;
}

}  // namespace burst_hand_over
