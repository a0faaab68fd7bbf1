// Footprints on the DMX line, worked by hand.
#include "vantor/patch/dmx_footprint.h"

#include <gtest/gtest.h>

using dmx_footprint::Lamp;

namespace {

// Fields are number, enabled, start address and channel count. The last address is start +
// channels - 1, so lamp 2 ends at 17 + 8 - 1 = 24. Keep the numbers running from 1 without gaps:
// the test below finds lamp n at index n - 1.
const std::vector<Lamp> kRoom = {
    {1, true, 1, 16},     // 1..16
    {2, true, 17, 8},     // 17..24
    {3, true, 20, 10},    // 20..29, runs into lamp 2
    {4, false, 1, 200},   // not enabled: occupies nothing
    {5, true, 505, 10},   // 505..514, past the end
    {6, true, 0, 12},     // no address
    {7, true, 40, 0},     // no channels
    {8, true, 24, 1},     // 24, the last address of lamp 2
};

}  // namespace

TEST(DmxFootprint, ConflictsNameEveryEnabledLampSharingAnAddressAndTheEndOfTheLine)
{
    struct Case {
        int lamp;
        bool pastEnd;
        QList<int> overlaps;
    };
    const Case cases[] = {
        {1, false, {}},      // 16 and 17 touch, they do not share
        {2, false, {3, 8}},
        {3, false, {2, 8}},
        {4, false, {}},
        {5, true, {}},
        {6, false, {}},
        {7, false, {}},
        {8, false, {2, 3}},
    };
    for (const Case& c : cases) {
        // The room includes the lamp being asked about, which must not be listed as its own
        // conflict. Lamp 5 ends at 505 + 10 - 1 = 514, beyond 512, and overlaps nobody.
        const dmx_footprint::Conflicts conflicts = dmx_footprint::conflictsOf(kRoom.at(size_t(c.lamp - 1)), kRoom);
        EXPECT_EQ(conflicts.pastEnd, c.pastEnd) << c.lamp;
        EXPECT_EQ(conflicts.overlaps, c.overlaps) << c.lamp;
        EXPECT_EQ(conflicts.any(), c.pastEnd || !c.overlaps.isEmpty()) << c.lamp;
    }
}

// The result is the largest start + channels among enabled lamps that occupy addresses: 100 + 8 =
// 108, although 5 to 99 are free. 501 + 12 = 513 is off the line, so there is no next address.
TEST(DmxFootprint, NextFreeAddressFollowsTheHighestEndOfTheEnabledLamps)
{
    struct Case {
        const char* name;
        std::vector<Lamp> lamps;
        std::optional<int> next;
    };
    const std::vector<Case> cases = {
        {"empty line", {}, 1},
        {"only unpatched lamps", {{1, true, 0, 8}, {2, true, 30, 0}}, 1},
        {"gap is not reused", {{1, true, 100, 8}, {2, true, 1, 4}}, 108},
        {"disabled lamp above ignored", {{1, true, 1, 4}, {2, false, 300, 10}}, 5},
        {"ends on 511", {{1, true, 500, 12}}, 512},
        {"ends on 512", {{1, true, 501, 12}}, std::nullopt},
        {"past the end", {{1, true, 510, 12}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dmx_footprint::nextFreeAddress(c.lamps), c.next) << c.name;
}
