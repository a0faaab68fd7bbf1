#include "vantor/timeline/ruler_ticks.h"

#include "vantor/timeline/time_line_types.h"

namespace ruler_ticks {

namespace {

// Steps that read well on a ruler of seconds; the last reaches past the whole time line.
constexpr int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};

int firstStepOf(int pixelsPerSecond, int leastPixels)
{
    for (int step : kSteps) {
        if (step * pixelsPerSecond >= leastPixels)
            return step;
    }
    return time_line::kLatestSecond;
}

}  // namespace

Spacing spacingFor(int pixelsPerSecond, int labelWidth)
{
    if (pixelsPerSecond < 1)
        pixelsPerSecond = 1;
    Spacing spacing;
    spacing.tickSeconds = firstStepOf(pixelsPerSecond, kMinTickPixels);
    // Labels sit on ticks, so their step is a multiple of the ticks' one (both from kSteps,
    // where each step that is not smaller than another is its multiple or 2.5 times it).
    int label = firstStepOf(pixelsPerSecond, labelWidth + kLabelGapPixels);
    while (label % spacing.tickSeconds != 0)
        label *= 2;
    spacing.labelSeconds = label;
    return spacing;
}

Tick tickAt(int second, const Spacing& spacing)
{
    Tick tick;
    if (second % 100 == 0)
        tick.size = TickSize::Long;
    else if (second % 10 == 0)
        tick.size = TickSize::Medium;
    if (spacing.labelSeconds > 0 && second % spacing.labelSeconds == 0) {
        tick.label = QString::number(second);
        if (tick.size == TickSize::Short)
            tick.size = TickSize::Medium;
    }
    return tick;
}

Origin originFor(int scrollPixels, int pixelsPerSecond)
{
    if (pixelsPerSecond < 1)
        pixelsPerSecond = 1;
    return {scrollPixels / pixelsPerSecond, (scrollPixels % pixelsPerSecond) * 1000 / pixelsPerSecond};
}

}  // namespace ruler_ticks
