#include "vantor/app/window_placement.h"

#include <algorithm>

#include <atomic>

namespace window_placement {

Geometry mainWindowGeometry(int desktopWidth, int desktopHeight, int windowWidth, int windowHeight)
{
    if (desktopWidth >= 2000) {
        return {static_cast<int>(0.1 * desktopWidth), static_cast<int>(0.1 * desktopHeight),
                static_cast<int>(0.8 * desktopWidth), static_cast<int>(0.8 * desktopHeight)};
    }
    // Centred by the size before the move, but never pushed past the desktop's right or bottom
    // edge: a small window before the move would otherwise put the 1024 x 730 one partly off a
    // small screen.
    const int x = std::max(0, std::min(desktopWidth / 2 - windowWidth / 2, desktopWidth - kDefaultWidth));
    const int y = std::max(0, std::min(desktopHeight / 2 - windowHeight / 2, desktopHeight - kDefaultHeight));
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
