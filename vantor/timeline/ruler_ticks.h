#pragma once
#include <QString>

// The time bar's tick and label at a whole second of the time line.
namespace ruler_ticks {

enum class TickSize { Long, Medium, Short };  // half, quarter, eighth of the ruler's height

struct Tick {
    TickSize size = TickSize::Short;
    QString label;  // empty for short ticks
};

Tick tickAt(int second);

// The ruler's first second and the milliseconds past it, for a horizontal scroll in pixels.
struct Origin {
    int second = 0;
    int milliseconds = 0;
};
Origin originFor(int scrollPixels);

}  // namespace ruler_ticks
