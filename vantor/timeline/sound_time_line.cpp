/*
 * Keeps the master row's slices end to end and copies them to the group rows, whose flags stay
 * their own. Answers fill the model and mark slices and flags as known; edits are refused until
 * what they depend on is known, because a send carries the whole row or all flags. Menu edits send
 * at once, while a drag changes the model step by step and sends on release. A change of mode
 * drops both answers and any drag.
 */
#include "vantor/timeline/sound_time_line.h"

#include <algorithm>

using namespace time_line;
using drag_rules::Hit;
using drag_rules::HitPart;

namespace {

// Mode 0, the value before setMode is called, is not a sound mode, so edits are refused until one
// is chosen.
bool isSoundMode(int mode)
{
    return mode >= 1 && mode <= 10;
}

}  // namespace

SoundTimeLine::SoundTimeLine(TimeLineModel& model, SoundTimeLineSender& sender, QObject* parent)
    : QObject(parent), model_(model), sender_(sender)
{
}

// Dropping the drag keeps a later release from sending the emptied row under the new mode. With
// both known flags down, edits are refused as Unread until the new mode's answers arrive.
void SoundTimeLine::setMode(int mode)
{
    mode_ = mode;
    drag_.reset();
    slicesKnown_ = false;
    flagsKnown_ = false;
    model_.setPageMode(mode);
    model_.clearAll();
}

// Only the first start is given; each later slice begins where the one before ends. A firstStart
// of 5 with lengths 10 and 20 gives 5..15 and 15..35. The first unusable length ends the list,
// since the starts after it depend on it.
void SoundTimeLine::receiveSlices(int firstStart, const std::vector<int>& lengths)
{
    TimeLineRow& master = model_.editRow(0);
    master.clear();
    int start = std::clamp(firstStart, 0, kLatestSecond);
    for (int length : lengths) {
        // Slices past the latest second, or of no length, cannot be shown or dragged.
        if (master.count == kMaxSlices || length < 1 || start + length > kLatestSecond)
            break;
        master.blocks[size_t(master.count++)] = TimeBlock{start, start + length};
        start += length;
    }
    // Set for an empty answer too, so that a mode without slices can get its first one.
    slicesKnown_ = true;
    mirrorToGroups();
}

// Fills all kMaxSlices flags whatever the row's count, so this answer may come before the slices;
// mirrorToGroups then keeps those below the count.
void SoundTimeLine::receiveSliceFlags(const std::array<std::array<bool, kMaxSlices>, kGroupRows>& sceneEffect)
{
    for (int g = 1; g <= kGroupRows; ++g) {
        TimeLineRow& row = model_.editRow(g);
        for (int s = 0; s < kMaxSlices; ++s)
            row.flags[size_t(s)] = sceneEffect[size_t(g - 1)][size_t(s)] ? 1 : 0;
    }
    flagsKnown_ = true;
    model_.touchAll();
}

// Must follow every change to the master's blocks or count. Group flags below the count are kept,
// except that newSliceFlag, when given, is written to the last slice in every group.
void SoundTimeLine::mirrorToGroups(std::optional<int> newSliceFlag)
{
    const TimeLineRow& master = model_.row(0);
    for (int g = 1; g <= kGroupRows; ++g) {
        TimeLineRow& row = model_.editRow(g);
        row.blocks = master.blocks;
        row.count = master.count;
        if (newSliceFlag && master.count > 0)
            row.flags[size_t(master.count - 1)] = *newSliceFlag;
        // Clearing the slots past the end keeps a deleted slice's flag and selection from
        // returning with a later slice.
        for (int s = master.count; s < kMaxSlices; ++s) {
            row.flags[size_t(s)] = 0;
            row.selected[size_t(s)] = false;
        }
    }
    model_.touchAll();
}

void SoundTimeLine::sendSlices()
{
    sender_.sendSlices(mode_, model_.row(0));
}

Hit SoundTimeLine::hitAt(int row, int x) const
{
    if (row < 0 || row >= kRows)
        return {};
    return drag_rules::hitTest(model_.row(row), x, model_.pixelsPerSecond());
}

int SoundTimeLine::sliceAt(int x) const
{
    const Hit hit = drag_rules::hitTest(model_.row(0), x, model_.pixelsPerSecond());
    return hit.part == HitPart::None ? 0 : hit.block + 1;
}

// One slice is selected at a time, marked in the given row and in the master row. The slice is
// checked against the master's count, which the group rows share.
void SoundTimeLine::selectSlice(int row, int slice)
{
    if (row < 0 || row >= kRows || slice < 1 || slice > model_.row(0).count)
        return;
    for (int r = 0; r < kRows; ++r)
        model_.editRow(r).selected.fill(false);
    model_.editRow(row).selected[size_t(slice - 1)] = true;
    model_.editRow(0).selected[size_t(slice - 1)] = true;
    // Read before the highlight moves, so that the row losing it is touched as well.
    const int previous = model_.highlightedRow();
    model_.setHighlightedRow(row);
    model_.touchRow(previous);
    model_.touchRow(row);
    model_.touchRow(0);
}

// A right click on the master strip leaves the selection alone; on a group strip it selects the
// slice, as a left press does.
int SoundTimeLine::menuSlice(int row, int x)
{
    if (row < 0 || row >= kRows)
        return 0;
    const int slice = sliceAt(x);
    if (row > 0 && slice > 0)
        selectSlice(row, slice);
    return slice;
}

// Only the end edge of a master slice starts a drag, and only once the slices are known, because
// release sends the whole row. A press on a group row just selects.
void SoundTimeLine::press(int row, int x)
{
    drag_.reset();
    const Hit hit = hitAt(row, x);
    if (hit.part == HitPart::None)
        return;
    if (row == 0) {
        if (hit.part == HitPart::EndEdge && isSoundMode(mode_) && slicesKnown_)
            drag_ = Drag{hit.block, x, false};
        return;
    }
    selectSlice(row, hit.block + 1);
}

void SoundTimeLine::dragTo(int x)
{
    if (!drag_)
        return;
    const std::optional<int> seconds = drag_rules::takeSeconds(drag_->anchorX, x, model_.pixelsPerSecond());
    if (!seconds)
        return;
    TimeLineRow& master = model_.editRow(0);
    const TimeLineRow moved = drag_rules::dragSliceEnd(master, drag_->slice, *seconds);
    // A step that leaves the blocks as they are does not count as a change, but the marker is
    // still shown. Once set, changed stays set, so dragging back to the old end still sends.
    if (moved.blocks != master.blocks) {
        master = moved;
        drag_->changed = true;
        mirrorToGroups();
    }
    model_.showMarkers(0, master.blocks[size_t(drag_->slice)].end, false);
}

void SoundTimeLine::release()
{
    if (!drag_)
        return;
    // Copied first, because the reset destroys the drag that holds it.
    const bool changed = drag_->changed;
    drag_.reset();
    model_.hideMarkers();
    if (!changed)
        return;
    sendSlices();
    emit editFinished(0);
}

// The new slice starts at the last one's end, or at 0 in an empty row. If only 3 seconds remain
// before kLatestSecond, it is at most 3 seconds long.
SoundTimeLine::Refusal SoundTimeLine::addSlice()
{
    if (!isSoundMode(mode_))
        return Refusal::NoMode;
    // The new slice's flag goes out with every group's others: all of them must be known.
    if (!slicesKnown_ || !flagsKnown_)
        return Refusal::Unread;
    TimeLineRow& master = model_.editRow(0);
    if (master.count >= kMaxSlices)
        return Refusal::Full;
    const int start = master.count == 0 ? 0 : master.blocks[size_t(master.count - 1)].end;
    // A slice must begin before the latest second and is cut there.
    if (start >= kLatestSecond)
        return Refusal::AtLatest;
    master.blocks[size_t(master.count)] = TimeBlock{start, std::min(start + kNewBlockSeconds, kLatestSecond)};
    master.flags[size_t(master.count)] = 0;
    ++master.count;
    // Every group starts the new slice on the scene effect, so the flags are sent as well as the
    // slices.
    mirrorToGroups(1);
    sendSlices();
    sender_.sendSliceFlags(mode_, model_.rows());
    return Refusal::None;
}

// Only the last slice may go, which leaves no hole in the row and keeps the other slices' numbers
// and flags in place. In an empty row every number is refused as NoSlice.
SoundTimeLine::Refusal SoundTimeLine::deleteSlice(int slice)
{
    if (!isSoundMode(mode_))
        return Refusal::NoMode;
    if (!slicesKnown_)
        return Refusal::Unread;
    TimeLineRow& master = model_.editRow(0);
    if (slice < 1 || slice > master.count)
        return Refusal::NoSlice;
    if (slice != master.count)
        return Refusal::NotLast;
    master.blocks[size_t(slice - 1)] = TimeBlock{};
    master.selected[size_t(slice - 1)] = false;
    master.flags[size_t(slice - 1)] = 0;
    --master.count;
    mirrorToGroups();
    sendSlices();
    return Refusal::None;
}

// The known flags stay set, so slices can be added again without a new answer. An already empty
// row is sent too.
SoundTimeLine::Refusal SoundTimeLine::deleteAllSlices()
{
    if (!isSoundMode(mode_))
        return Refusal::NoMode;
    if (!slicesKnown_)
        return Refusal::Unread;
    model_.editRow(0).clear();
    for (int g = 1; g <= kGroupRows; ++g)
        model_.editRow(g).clear();
    model_.touchAll();
    sendSlices();
    return Refusal::None;
}

// Needs the flags answer, since the flags of all groups are sent together. The count comes from
// the mirrored group row, so a slice not yet received is refused as NoSlice.
SoundTimeLine::Refusal SoundTimeLine::setSceneEffect(int group, int slice, bool sceneEffect)
{
    if (!isSoundMode(mode_))
        return Refusal::NoMode;
    if (!flagsKnown_)
        return Refusal::Unread;
    if (!isGroup(group) || slice < 1 || slice > model_.row(group).count)
        return Refusal::NoSlice;
    model_.editRow(group).flags[size_t(slice - 1)] = sceneEffect ? 1 : 0;
    model_.touchRow(group);
    sender_.sendSliceFlags(mode_, model_.rows());
    return Refusal::None;
}
