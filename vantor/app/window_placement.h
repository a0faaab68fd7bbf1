#pragma once

// Where the main window goes at start-up and how much painted texts grow on tall screens.
namespace window_placement {

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Geometry&) const = default;
};

inline constexpr int kDefaultWidth = 1024;
inline constexpr int kDefaultHeight = 730;

// Wide desktops (2000 pixels or more) get 80 % of the desktop at a 10 % margin; smaller ones
// get 1024 x 730, centred (integer division), never left of or above the desktop's corner.
Geometry mainWindowGeometry(int desktopWidth, int desktopHeight);

// 1.0 up to 900 pixels of screen height, then half a step per further 900 pixels.
double fontScaleFactor(int screenHeight);

// The factor of this process, set once at start-up; 1.0 before that.
double fontScale();
void setFontScale(double factor);

}  // namespace window_placement
