#pragma once

// The time line's zoom: how many screen pixels a second takes, and where to scroll so that the
// time under a point of the view stays under it when the zoom changes.
namespace time_zoom {

// From the whole program in view to single seconds wide enough to aim at.
inline constexpr int kLevels[] = {1, 2, 3, 5, 8, 12, 20};

// The next level in or out from `pixelsPerSecond`; the same at either end.
int zoomedIn(int pixelsPerSecond);
int zoomedOut(int pixelsPerSecond);

// Widest horizontal scroll, in pixels, that still shows the time line's end in a view of
// `viewWidth` pixels.
int maxScroll(int pixelsPerSecond, int viewWidth);

// The scroll, in pixels at `newPixelsPerSecond`, that keeps the time shown at `viewX` pixels
// into the view where it was, as far as the scroll range allows.
int scrollKeeping(int scroll, int viewX, int oldPixelsPerSecond, int newPixelsPerSecond, int viewWidth);

}  // namespace time_zoom
