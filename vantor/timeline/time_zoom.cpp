/*
 * Steps the time line's scale through a fixed ascending list of levels and finds the scroll that
 * fits each scale.
 */
#include "vantor/timeline/time_zoom.h"

#include "vantor/timeline/time_line_types.h"

#include <algorithm>
#include <cmath>

namespace time_zoom {

int zoomedIn(int pixelsPerSecond)
{
    for (int level : kLevels) {
        if (level > pixelsPerSecond)
            return level;
    }
    return std::max(pixelsPerSecond, kLevels[std::size(kLevels) - 1]);
}

int zoomedOut(int pixelsPerSecond)
{
    // A scale already under the lowest level is returned unchanged.
    int out = std::min(pixelsPerSecond, kLevels[0]);
    // Runs on past the first match, so the largest smaller level wins: 6 gives 5.
    for (int level : kLevels) {
        if (level < pixelsPerSecond)
            out = level;
    }
    return out;
}

int maxScroll(int pixelsPerSecond, int viewWidth)
{
    // The last second's line is drawn one pixel past its start.
    return std::max(0, time_line::kLatestSecond * pixelsPerSecond + 1 - viewWidth);
}

int scrollKeeping(int scroll, int viewX, int oldPixelsPerSecond, int newPixelsPerSecond, int viewWidth)
{
    if (oldPixelsPerSecond < 1 || newPixelsPerSecond < 1)
        return scroll;
    const double seconds = double(scroll + viewX) / oldPixelsPerSecond;
    // Scroll 100 with viewX 50 at 5 pixels a second is second 30; at 8 that is pixel 240, so the
    // scroll becomes 190.
    const int kept = int(std::lround(seconds * newPixelsPerSecond)) - viewX;
    return std::clamp(kept, 0, maxScroll(newPixelsPerSecond, viewWidth));
}

}  // namespace time_zoom
