/*
 * Interval arithmetic on DMX addresses: spanOf() decides whether a lamp occupies anything, and the
 * conflict check and the search for a free address both build on it.
 */
#include "vantor/patch/dmx_footprint.h"

namespace dmx_footprint {

std::optional<Span> spanOf(const Lamp& lamp)
{
    if (!lamp.enabled || lamp.start < 1 || lamp.channels < 1)
        return std::nullopt;
    // Start 500 with 20 channels gives 500 to 519, which conflictsOf() reports as past the end.
    return Span{lamp.start, lamp.start + lamp.channels - 1};
}

Conflicts conflictsOf(const Lamp& lamp, const std::vector<Lamp>& lamps)
{
    Conflicts conflicts;
    const std::optional<Span> mine = spanOf(lamp);
    if (!mine)
        return conflicts;
    conflicts.pastEnd = mine->last > kAddresses;
    for (const Lamp& other : lamps) {
        if (other.lampNo == lamp.lampNo)
            continue;
        const std::optional<Span> theirs = spanOf(other);
        // Two spans meet when each starts no later than the other ends: 1-10 and 10-12 share
        // address 10.
        if (theirs && theirs->first <= mine->last && mine->first <= theirs->last)
            conflicts.overlaps << other.lampNo;
    }
    return conflicts;
}

// Gaps are not reused: lamps on 1-10 and 101-110 give 111.
std::optional<int> nextFreeAddress(const std::vector<Lamp>& lamps)
{
    int highestEnd = 0;
    for (const Lamp& lamp : lamps) {
        if (const std::optional<Span> span = spanOf(lamp))
            highestEnd = std::max(highestEnd, span->last);
    }
    if (highestEnd >= kAddresses)
        return std::nullopt;
    return highestEnd + 1;
}

}  // namespace dmx_footprint
