#include "vantor/app/window_placement.h"

#include <algorithm>
#include <atomic>

namespace window_placement {

Geometry mainWindowGeometry(int desktopWidth, int desktopHeight)
{
    if (desktopWidth >= 2000) {
        return {static_cast<int>(0.1 * desktopWidth), static_cast<int>(0.1 * desktopHeight),
                static_cast<int>(0.8 * desktopWidth), static_cast<int>(0.8 * desktopHeight)};
    }
    // Centred by the size the window will have; the size it has before it is first shown is
    // only Qt's guess. A desktop smaller than the window keeps the title bar reachable.
    const int x = std::max(0, desktopWidth / 2 - kDefaultWidth / 2);
    const int y = std::max(0, desktopHeight / 2 - kDefaultHeight / 2);
    return {x, y, kDefaultWidth, kDefaultHeight};
}

double fontScaleFactor(int screenHeight)
{
    if (screenHeight > 900)
        return 1.0 + (screenHeight - 900) / 900.0 * 0.5;
    return 1.0;
}

namespace {
std::atomic<double> processFontScale{1.0};
}

double fontScale()
{
    return processFontScale.load();
}

void setFontScale(double factor)
{
    processFontScale.store(factor);
}

}  // namespace window_placement
