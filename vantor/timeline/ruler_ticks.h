#pragma once
#include <QString>

// The time bar's ticks and labels at whole seconds of the time line, at any zoom.
namespace ruler_ticks {

enum class TickSize { Long, Medium, Short };  // half, quarter, eighth of the ruler's height

// Ticks closer than this would run together into a grey band.
inline constexpr int kMinTickPixels = 4;
// Room kept clear between two neighbouring labels.
inline constexpr int kLabelGapPixels = 6;

// Which seconds carry a tick and which a label: ticks at least kMinTickPixels apart, labels
// far enough apart that each one is shown whole, `labelWidth` being the widest label's width.
struct Spacing {
    int tickSeconds = 1;
    int labelSeconds = 10;
    bool operator==(const Spacing&) const = default;
};
Spacing spacingFor(int pixelsPerSecond, int labelWidth);

struct Tick {
    TickSize size = TickSize::Short;
    QString label;  // the whole number of seconds; empty where no label goes
};

// The tick at `second`, which is a multiple of spacing.tickSeconds. A labelled tick is never
// shorter than a medium one.
Tick tickAt(int second, const Spacing& spacing);

// The ruler's first second and the milliseconds past it, for a horizontal scroll in pixels.
struct Origin {
    int second = 0;
    int milliseconds = 0;
};
Origin originFor(int scrollPixels, int pixelsPerSecond);

}  // namespace ruler_ticks
