/*
 * Works out what a drag makes of a row of blocks and which part of a row lies under the pointer. A
 * drag first turns pixels into whole seconds, then passes them to the function for the edge,
 * block, segment or slice. Those take the row by value and return it changed, or unchanged when
 * the block does not exist, so the caller's row is untouched until the result is assigned.
 * Recording segments are moved by their played position, other blocks by start and end.
 */
#include "vantor/timeline/drag_rules.h"

#include <algorithm>
#include <cstdlib>

namespace drag_rules {

using namespace time_line;

namespace {

bool exists(const TimeLineRow& row, int i)
{
    return i >= 0 && i < row.count;
}

TimeBlock& at(TimeLineRow& row, int i)
{
    return row.blocks[size_t(i)];
}

const TimeBlock& at(const TimeLineRow& row, int i)
{
    return row.blocks[size_t(i)];
}

// Moves block b and all after it by the same amount, keeping their lengths and gaps. It checks no
// limits, so callers bound the seconds first; b equal to the count moves nothing.
void shiftFrom(TimeLineRow& row, int b, int seconds, bool positionsOnly)
{
    for (int i = b; i < row.count; ++i) {
        TimeBlock& block = at(row, i);
        if (positionsOnly) {
            block.position += seconds;
        } else {
            block.start += seconds;
            block.end += seconds;
        }
    }
}

}  // namespace

std::optional<int> secondsMoved(int anchorX, int x, int pixelsPerSecond)
{
    if (pixelsPerSecond <= 0)
        return std::nullopt;
    const int pixels = std::abs(x - anchorX);
    // Rounds to the nearest second, halves away from the anchor: at 20 pixels per second 9 pixels
    // give 38 / 40 = 0, 10 give 1 and 30 give 2.
    const int seconds = (2 * pixels + pixelsPerSecond) / (2 * pixelsPerSecond);
    if (seconds == 0)
        return std::nullopt;
    return x < anchorX ? -seconds : seconds;
}

std::optional<int> takeSeconds(int& anchorX, int x, int pixelsPerSecond)
{
    const std::optional<int> seconds = secondsMoved(anchorX, x, pixelsPerSecond);
    // The anchor advances by the seconds taken, not to x, so the rounding rest is kept: from 100
    // to 133 at 20 pixels per second takes 2 and leaves the anchor at 140.
    if (seconds)
        anchorX += *seconds * pixelsPerSecond;
    return seconds;
}

// A block may overlap its neighbour but not the block beyond it, and starts stay in rising order.
// With blocks 0-5, 4-10 and 10-15, dragging the last start by -8 asks for 2, is raised to 5 by the
// neighbour's start and to 6 by the end of the first.
TimeLineRow dragStartEdge(TimeLineRow row, int b, int seconds)
{
    if (!exists(row, b))
        return row;
    TimeBlock& block = at(row, b);
    int start = block.start + seconds;
    start = std::min(start, block.end - 1);
    if (exists(row, b - 1))
        start = std::max(start, at(row, b - 1).start + 1);
    if (exists(row, b - 2))
        start = std::max(start, at(row, b - 2).end + 1);
    if (exists(row, b + 1))
        start = std::min(start, at(row, b + 1).start - 1);
    // Applied last, so a start is not negative whatever the neighbours ask for.
    block.start = std::max(start, 0);
    return row;
}

// The mirror of dragStartEdge(): ends stay in rising order, and the end stays short of the start
// of the block after next.
TimeLineRow dragEndEdge(TimeLineRow row, int b, int seconds)
{
    if (!exists(row, b))
        return row;
    TimeBlock& block = at(row, b);
    int end = block.end + seconds;
    end = std::max(end, block.start + 1);
    if (exists(row, b - 1))
        end = std::max(end, at(row, b - 1).end + 1);
    if (exists(row, b + 1))
        end = std::min(end, at(row, b + 1).end - 1);
    if (exists(row, b + 2))
        end = std::min(end, at(row, b + 2).start - 1);
    block.end = std::min(end, kLatestSecond);
    return row;
}

TimeLineRow moveBlock(TimeLineRow row, int b, int seconds)
{
    if (!exists(row, b))
        return row;
    const TimeBlock& block = at(row, b);
    const int lastEnd = at(row, row.count - 1).end;
    // All later blocks move along, so the last one's end sets the limit to the right.
    int move = std::min(seconds, kLatestSecond - lastEnd);
    if (b == 0)
        move = std::max(move, -block.start);
    // Start and end must both stay behind those of the block before. With that at 0-10 and this at
    // 12-15, -8 would give 4-7; the end is held at 11, so the move becomes -4 and the block 8-11.
    if (b > 0) {
        const TimeBlock& before = at(row, b - 1);
        if (block.start + move <= before.start)
            move = before.start + 1 - block.start;
        if (block.end + move <= before.end)
            move = before.end + 1 - block.end;
        if (b > 1 && block.start + move <= at(row, b - 2).end)
            move = at(row, b - 2).end + 1 - block.start;
    }
    // A row too crowded to hold the block after its neighbours stays where it is.
    if (lastEnd + move > kLatestSecond || block.start + move < 0)
        return row;
    shiftFrom(row, b, move, false);
    return row;
}

// Like moveBlock() for played positions, but a segment must stay at least 2 seconds past its
// neighbour's position and played end, not 1. The recorded start and end do not change.
TimeLineRow moveSegment(TimeLineRow row, int b, int seconds)
{
    if (!exists(row, b))
        return row;
    const TimeBlock& segment = at(row, b);
    const int lastPlayedEnd = at(row, row.count - 1).playedEnd();
    int move = std::min(seconds, kLatestSecond - lastPlayedEnd);
    if (b == 0)
        move = std::max(move, -segment.position);
    if (b > 0) {
        const TimeBlock& before = at(row, b - 1);
        if (segment.position + move <= before.position + 1)
            move = before.position + 2 - segment.position;
        if (segment.playedEnd() + move <= before.playedEnd() + 1)
            move = before.playedEnd() + 2 - segment.playedEnd();
        if (b > 1 && segment.position + move <= at(row, b - 2).playedEnd() + 1)
            move = at(row, b - 2).playedEnd() + 2 - segment.position;
    }
    if (lastPlayedEnd + move > kLatestSecond || segment.position + move < 0)
        return row;
    shiftFrom(row, b, move, true);
    return row;
}

TimeLineRow dragSliceEnd(TimeLineRow row, int b, int seconds)
{
    if (!exists(row, b))
        return row;
    TimeBlock& slice = at(row, b);
    int move = std::min(seconds, kLatestSecond - at(row, row.count - 1).end);
    // The slice keeps at least one second: 5-9 dragged by -10 moves by 6 - 9 = -3 and ends at 6.
    // Later slices shift by the same bounded amount, keeping their lengths.
    move = std::max(move, slice.start + 1 - slice.end);
    slice.end += move;
    shiftFrom(row, b + 1, move, false);
    return row;
}

// Does not check b; the caller must, as blockTip() does.
Span shownSpan(const TimeLineRow& row, int b)
{
    const TimeBlock& block = at(row, b);
    if (row.kind == RowKind::EffectMaster)
        return {block.position, block.playedEnd()};
    return {block.start, block.end};
}

Hit hitTest(const TimeLineRow& row, int x, int pixelsPerSecond)
{
    if (x < 0 || x > kLatestSecond * pixelsPerSecond)
        return {};
    if (row.kind == RowKind::EffectGroup || row.kind == RowKind::SoundMaster) {
        Hit best;
        // One beyond the grab distance, so the first edge within reach wins over the empty start
        // value.
        int bestDistance = kEdgeGrabPixels + 1;
        bool bestOnItsSide = false;
        auto consider = [&](int i, HitPart part, int second) {
            const int d = x - second * pixelsPerSecond;
            const int distance = std::abs(d);
            if (distance > kEdgeGrabPixels)
                return;
            // The block of a start edge lies to its right, that of an end edge to its left.
            const bool onItsSide = part == HitPart::StartEdge ? d >= 0 : d < 0;
            if (distance < bestDistance || (distance == bestDistance && onItsSide && !bestOnItsSide)) {
                best = {i, part};
                bestDistance = distance;
                bestOnItsSide = onItsSide;
            }
        };
        for (int i = 0; i < row.count; ++i) {
            const TimeBlock& block = at(row, i);
            // A sound master row offers only its end edges.
            if (row.kind == RowKind::EffectGroup)
                consider(i, HitPart::StartEdge, block.start);
            consider(i, HitPart::EndEdge, block.end);
        }
        if (best.part != HitPart::None)
            return best;
    }
    // Overlapping blocks: the later one is painted on top, so it is the one under the pointer.
    for (int i = row.count - 1; i >= 0; --i) {
        const Span span = shownSpan(row, i);
        if (span.from * pixelsPerSecond <= x && x <= span.to * pixelsPerSecond)
            return {i, HitPart::Inside};
    }
    return {};
}

// A new block follows the last one's end, shortened at the latest second. A full row, or one with
// no second left, gives nothing.
std::optional<TimeBlock> newBlock(const TimeLineRow& row)
{
    if (row.count >= kBlocksPerRow)
        return std::nullopt;
    const int start = row.count == 0 ? 0 : at(row, row.count - 1).end;
    if (start < 0 || start >= kLatestSecond)
        return std::nullopt;
    TimeBlock block;
    block.start = start;
    block.end = std::min(start + kNewBlockSeconds, kLatestSecond);
    return block;
}

QString blockLabel(int number, bool enabled)
{
    return QString::number(number) + (enabled ? QStringLiteral("√") : QStringLiteral("×"));
}

// In rows, with whole division: 12 groups give 2, 13 give 60 / 18 = 3, 30 give 400 / 18 = 22.
int verticalRange(int visibleGroups)
{
    if (visibleGroups <= 12)
        return 2;
    return (20 * visibleGroups - 200) / 18;
}

}  // namespace drag_rules
