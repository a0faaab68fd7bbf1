#include "vantor/timeline/ruler_ticks.h"

#include "vantor/timeline/time_line_types.h"

namespace ruler_ticks {

Tick tickAt(int second)
{
    if (second % 100 == 0)
        return {TickSize::Long, QString::asprintf(second >= 1000 ? "%04d" : "%03d", second)};
    if (second % 10 == 0)
        return {TickSize::Medium, QString::asprintf("%02d", second % 100)};
    return {TickSize::Short, QString()};
}

Origin originFor(int scrollPixels)
{
    return {scrollPixels / time_line::kPixelsPerSecond, (scrollPixels % time_line::kPixelsPerSecond) * 200};
}

}  // namespace ruler_ticks
