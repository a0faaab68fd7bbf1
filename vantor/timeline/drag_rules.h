#pragma once
#include "vantor/timeline/time_line_types.h"

#include <QString>

#include <optional>

// How edges and blocks move on the time line, as pure functions of a row. `b` is the 0-based
// index of the block (block number b + 1); `seconds` is the move the pointer asked for. Each
// function returns the row as it is after the move, with the move cut by the rules; a row
// whose data already breaks the rules may snap to the nearest allowed place.
namespace drag_rules {

// A drag moves in whole seconds: by the pointer's distance from the anchor rounded to the
// nearest second (halves away from zero), nothing while that rounds to 0. At `pixelsPerSecond`.
std::optional<int> secondsMoved(int anchorX, int x, int pixelsPerSecond);
// The same, moving the anchor by the seconds taken, so the edge keeps up with the pointer
// without drifting from it.
std::optional<int> takeSeconds(int& anchorX, int x, int pixelsPerSecond);

// Effect group rows (kind 3).
TimeLineRow dragStartEdge(TimeLineRow row, int b, int seconds);
TimeLineRow dragEndEdge(TimeLineRow row, int b, int seconds);
// Block b and every later block move together.
TimeLineRow moveBlock(TimeLineRow row, int b, int seconds);

// Effect master row (kind 2): segment b and every later segment move their positions together.
TimeLineRow moveSegment(TimeLineRow row, int b, int seconds);

// Sound master row (kind 0): the end of slice b; later slices follow, so they stay consecutive.
TimeLineRow dragSliceEnd(TimeLineRow row, int b, int seconds);

// Where block b of a row is shown, in seconds: a recording segment at its place on the
// program (position to position + its length), any other block from its start to its end.
struct Span {
    int from = 0;
    int to = 0;
};
Span shownSpan(const TimeLineRow& row, int b);

enum class HitPart { None, StartEdge, EndEdge, Inside };
struct Hit {
    int block = -1;
    HitPart part = HitPart::None;
    bool operator==(const Hit&) const = default;
};
// What the pointer at pixel x of a strip of `row.kind` touches, at `pixelsPerSecond`. An edge
// is grabbed within time_line::kEdgeGrabPixels on either side, whatever the zoom; where the
// grab zones of several edges meet, the nearest edge wins, and on a tie the one whose block
// lies on the pointer's side (the later block when the pointer is on the edge itself).
Hit hitTest(const TimeLineRow& row, int x, int pixelsPerSecond);

// The block a new block of an effect group row would be, or nothing when the row is full or
// the new block could not start before the latest second.
std::optional<TimeBlock> newBlock(const TimeLineRow& row);

// Largest end of the last enabled block of each counted row (a row without one counts 0).
template <class Rows, class Counted>
int programLength(const Rows& rows, Counted counted)
{
    int length = 0;
    for (const TimeLineRow& row : rows) {
        if (row.number < 1 || !counted(row.number))
            continue;
        for (int i = row.count - 1; i >= 0; --i) {
            if (row.flags[i] == 0) {
                if (row.blocks[i].end > length)
                    length = row.blocks[i].end;
                break;
            }
        }
    }
    return length;
}

// The label of an effect group block: its number with a tick when enabled, a cross when not.
QString blockLabel(int number, bool enabled);

// Vertical scroll range in 35-pixel steps for n visible group rows.
int verticalRange(int visibleGroups);

}  // namespace drag_rules
