#pragma once
#include "vantor/timeline/drag_rules.h"

// What a strip does with the mouse; the mode's editor answers. `row` 0 is the master strip,
// x is in pixels of the time line (second s at 5 s).
class TimeLineInput {
public:
    virtual ~TimeLineInput() = default;
    virtual drag_rules::Hit hitAt(int row, int x) const = 0;
    virtual void press(int row, int x) = 0;
    virtual void dragTo(int x) = 0;
    // Button up, or the pointer left the strip.
    virtual void release() = 0;
};
