#pragma once
#include "vantor/timeline/time_line_types.h"

#include <optional>

// Where the segments of the master row go when the segment dialog adds or changes one. Positions
// stay in order with gaps of at least 2 s between neighbours' positions and played ends.
namespace recording_segments {

// The played range a segment may take from a recording of `recordingLength` seconds.
bool inRange(int start, int end, int recordingLength);

// Segment count + 1 appended, enabled, at 0 s or where the segment before it ends. Nothing when
// the row is full or the new segment would play past the latest second.
std::optional<TimeLineRow> added(const TimeLineRow& master, int start, int end);

// Segment `segment` (1-based) plays start..end; it and the later segments move as far as needed
// to keep the gaps. Nothing when the segment does not exist or something would play past the
// latest second.
std::optional<TimeLineRow> replaced(const TimeLineRow& master, int segment, int start, int end);

// Segment `segment` taken out; the later ones keep their positions and flags.
std::optional<TimeLineRow> removed(const TimeLineRow& master, int segment);

}  // namespace recording_segments
