/*
 * Edits the master row's segments on a copy and hands back the new row, or nothing when the edit
 * is refused, so a refusal leaves the caller's row untouched. A segment's start and end are its
 * range in the recording, while its position is where it sits on the time line; the two change
 * independently.
 */
#include "vantor/timeline/recording_segments.h"

using namespace time_line;

namespace recording_segments {

namespace {

constexpr int kGap = 2;

bool withinLatest(const TimeLineRow& master)
{
    for (int i = 0; i < master.count; ++i) {
        const TimeBlock& s = master.blocks[size_t(i)];
        if (s.position < 0 || s.playedEnd() > kLatestSecond)
            return false;
    }
    return true;
}

}  // namespace

// End may equal the recording's length, but an empty range fails, so a recording of length 0
// accepts nothing.
bool inRange(int start, int end, int recordingLength)
{
    return start >= 0 && end <= recordingLength && start < end;
}

std::optional<TimeLineRow> added(const TimeLineRow& master, int start, int end)
{
    if (master.count >= kMaxSegments || start >= end)
        return std::nullopt;
    TimeLineRow row = master;
    const int position = row.count == 0 ? 0 : row.blocks[size_t(row.count - 1)].playedEnd();
    row.blocks[size_t(row.count)] = TimeBlock{start, end, position};
    row.flags[size_t(row.count)] = 0;
    ++row.count;
    if (!withinLatest(row))
        return std::nullopt;
    return row;
}

std::optional<TimeLineRow> replaced(const TimeLineRow& master, int segment, int start, int end)
{
    if (segment < 1 || segment > master.count || start >= end)
        return std::nullopt;
    TimeLineRow row = master;
    const size_t n = size_t(segment - 1);
    TimeBlock& edited = row.blocks[n];
    const bool last = segment == row.count;
    const TimeBlock* next = last ? nullptr : &row.blocks[n + 1];
    // The old range is still needed here and for playedEnd, so the new one is stored only after
    // all moves are worked out.
    int delta = (end - start) - (edited.end - edited.start);
    int playedEnd = edited.playedEnd();
    if (segment > 1) {
        const int before = row.blocks[n - 1].playedEnd();
        // A shortened segment must still end after the one before it. With before 10, playedEnd 15
        // and delta -7 it would end at 8, so it moves by 4 and ends at 12; delta becomes -3, the
        // net change of its end.
        if (before >= playedEnd + delta) {
            const int moved = before - playedEnd - delta + kGap;
            edited.position += moved;
            delta = before - playedEnd + kGap;
            playedEnd += moved;
        }
        if (next && before >= next->position + delta)
            delta = before - next->position + kGap;
    }
    if (next) {
        if (edited.position >= next->position + delta)
            delta = edited.position - next->position + kGap;
        const int shift = playedEnd < next->playedEnd() + delta ? delta : playedEnd + kGap - next->playedEnd();
        // One shift for all later segments keeps the distances among them.
        for (int i = segment; i < row.count; ++i)
            row.blocks[size_t(i)].position += shift;
    }
    edited.start = start;
    edited.end = end;
    if (!withinLatest(row))
        return std::nullopt;
    return row;
}

std::optional<TimeLineRow> removed(const TimeLineRow& master, int segment)
{
    if (segment < 1 || segment > master.count)
        return std::nullopt;
    TimeLineRow row = master;
    // Blocks, flags and selection are parallel arrays and must move down together.
    for (int i = segment - 1; i + 1 < row.count; ++i) {
        row.blocks[size_t(i)] = row.blocks[size_t(i + 1)];
        row.flags[size_t(i)] = row.flags[size_t(i + 1)];
        row.selected[size_t(i)] = row.selected[size_t(i + 1)];
    }
    const size_t lastSlot = size_t(row.count - 1);
    row.blocks[lastSlot] = TimeBlock{};
    row.flags[lastSlot] = 0;
    row.selected[lastSlot] = false;
    --row.count;
    return row;
}

}  // namespace recording_segments
