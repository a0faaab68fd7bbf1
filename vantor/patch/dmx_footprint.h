#pragma once
#include <QList>

#include <optional>
#include <vector>

// Where the lamps sit on the one DMX line: the addresses each occupies, which of them collide,
// and where the next lamp fits.
namespace dmx_footprint {

inline constexpr int kAddresses = 512;

struct Lamp {
    int lampNo = 0;
    bool enabled = false;
    int start = 0;     // DMX start address as sent; 0 = not patched
    int channels = 0;  // 0 = occupies nothing
};

// First and last address a lamp occupies; the last may lie past 512.
struct Span {
    int first = 0;
    int last = 0;
};
std::optional<Span> spanOf(const Lamp& lamp);

struct Conflicts {
    bool pastEnd = false;  // the footprint runs past address 512
    QList<int> overlaps;   // other enabled lamps sharing an address, by lamp number
    bool any() const { return pastEnd || !overlaps.isEmpty(); }
};
// What is wrong with `lamp` among `lamps` (which may hold `lamp` itself). A lamp that is not
// enabled or occupies nothing has no conflicts.
Conflicts conflictsOf(const Lamp& lamp, const std::vector<Lamp>& lamps);

// The address after the highest footprint end of the enabled lamps (1 when none occupies any),
// or nothing when that is past 512.
std::optional<int> nextFreeAddress(const std::vector<Lamp>& lamps);

}  // namespace dmx_footprint
