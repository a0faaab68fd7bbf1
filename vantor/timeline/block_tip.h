#pragma once
#include "vantor/timeline/time_line_types.h"

#include <QString>

// The tooltip of a block on the time line: where it starts and ends and how long it lasts, in
// seconds, as it lies on the time line (a recording segment where it is played).
QString blockTip(const TimeLineRow& row, int block);
