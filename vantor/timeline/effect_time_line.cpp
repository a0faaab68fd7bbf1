#include "vantor/timeline/effect_time_line.h"

#include "vantor/link/receive_dispatcher.h"

using namespace time_line;
using drag_rules::Hit;
using drag_rules::HitPart;
using RowState = TimeLineModel::RowState;

namespace {

QByteArray key(const char* record, int mode, int row = 0)
{
    return QByteArray(record) + '/' + QByteArray::number(mode) + '/' + QByteArray::number(row);
}

void emptyBlocks(TimeLineRow& row)
{
    row.blocks.fill(TimeBlock{});
    row.selected.fill(false);
    row.count = 0;
}

}  // namespace

EffectTimeLine::EffectTimeLine(TimeLineModel& model, FrameSender& sender, ModelCode modelCode, QObject* parent)
    : QObject(parent), model_(model), sender_(sender), modelCode_(std::move(modelCode))
{
    model_.setUp(TimeLineMode::Effect, RowKind::EffectMaster, RowKind::EffectGroup);
}

void EffectTimeLine::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::EffectTimeLinePacket, this,
                          [this](const QByteArray& packet) { receiveGroupBlocksPacket(packet); });
    dispatcher.addHandler(ReceiveRoute::EffectTimeLine112, this,
                          [this](const QByteArray& frame) { receiveGroupBlocks(frame); });
    dispatcher.addHandler(ReceiveRoute::EffectTimeLine95, this,
                          [this](const QByteArray& frame) { receiveEnableBitmaps(frame); });
    dispatcher.addHandler(ReceiveRoute::EffectTimeLine80, this,
                          [this](const QByteArray& frame) { receiveSegments(frame); });
    dispatcher.addHandler(ReceiveRoute::EffectTimeLine20, this,
                          [this](const QByteArray& frame) { receiveSegmentMask(frame); });
}

void EffectTimeLine::setMode(int mode)
{
    mode_ = mode;
    drag_.reset();
    bitmapsKnown_ = false;
    segmentsKnown_ = false;
    lengthSent_ = -1;
    model_.setPageMode(mode);
    model_.hideMarkers();
    model_.clearAll();
}

bool EffectTimeLine::rowEditable(int group) const
{
    return effect_frames::isMode(mode_) && isGroup(group) && model_.state(group) == RowState::Known;
}

bool EffectTimeLine::allRowsKnown() const
{
    for (int group : model_.visibleGroups()) {
        if (model_.state(group) != RowState::Known)
            return false;
    }
    return bitmapsKnown_;
}

int EffectTimeLine::currentLength() const
{
    return drag_rules::programLength(model_.rows(), [this](int group) { return model_.isVisible(group); });
}

void EffectTimeLine::rememberLength()
{
    if (allRowsKnown())
        lengthSent_ = currentLength();
}

// ---- answers -------------------------------------------------------------------------------

void EffectTimeLine::receiveGroupBlocksPacket(const QByteArray& packet)
{
    const auto parsed = effect_frames::parseGroupBlocksPacket(packet);
    if (!parsed || !effect_frames::isMode(mode_))
        return;
    const int first = parsed->packetNo == 1 ? 1 : parsed->firstGroup();
    for (int group = first; group <= kGroupRows; ++group) {
        emptyBlocks(model_.editRow(group));
        const bool inPacket = group >= parsed->firstGroup() && group <= parsed->lastGroup();
        model_.setState(group, !inPacket ? RowState::Unread
                                         : parsed->truncated() ? RowState::Incomplete : RowState::Known);
        if (group == parsed->lastGroup() && parsed->packetNo != 1)
            break;
    }
    for (const effect_frames::BlockEntry& entry : parsed->entries) {
        // A group outside the packet's range would land in a row another packet refills.
        if (entry.group < parsed->firstGroup() || entry.group > parsed->lastGroup())
            continue;
        TimeLineRow& row = model_.editRow(entry.group);
        if (row.count >= kBlocksPerRow)
            continue;
        TimeBlock& block = row.blocks[size_t(row.count++)];
        block.start = entry.start;
        block.end = entry.end;
    }
    rememberLength();
    model_.touchAll();
}

void EffectTimeLine::receiveGroupBlocks(const QByteArray& frame)
{
    const auto parsed = effect_frames::parseGroupBlocks(frame);
    if (!parsed || !effect_frames::isMode(mode_))
        return;
    TimeLineRow& row = model_.editRow(parsed->group);
    emptyBlocks(row);
    for (const TimeBlock& block : parsed->blocks)
        row.blocks[size_t(row.count++)] = block;
    model_.setState(parsed->group, RowState::Known);
    model_.touchRow(parsed->group);
}

void EffectTimeLine::receiveEnableBitmaps(const QByteArray& frame)
{
    if (!effect_frames::isMode(mode_))
        return;
    const effect_frames::EnableBitmaps enabled = effect_frames::parseEnableBitmaps(frame);
    for (int group = 1; group <= kGroupRows; ++group) {
        TimeLineRow& row = model_.editRow(group);
        for (int b = 0; b < kBlocksPerRow; ++b)
            row.flags[size_t(b)] = enabled[size_t(group - 1)][size_t(b)] ? 0 : 1;
    }
    bitmapsKnown_ = true;
    rememberLength();
    model_.touchAll();
}

void EffectTimeLine::receiveSegments(const QByteArray& frame)
{
    if (!effect_frames::isMode(mode_))
        return;
    const effect_frames::Segments segments = effect_frames::parseSegments(frame);
    TimeLineRow& master = model_.editRow(0);
    master.clear();
    master.count = segments.count;
    for (int i = 0; i < segments.count; ++i) {
        master.blocks[size_t(i)] = segments.segments[size_t(i)];
        master.flags[size_t(i)] = segments.enabled[size_t(i)] ? 0 : 1;
    }
    model_.setRecordingLength(segments.recordingLength);
    segmentsKnown_ = true;
    model_.touchRow(0);
}

void EffectTimeLine::receiveSegmentMask(const QByteArray& frame)
{
    if (!effect_frames::isMode(mode_))
        return;
    const auto enabled = effect_frames::parseSegmentMask(frame);
    TimeLineRow& master = model_.editRow(0);
    for (int i = 0; i < kMaxSegments; ++i)
        master.flags[size_t(i)] = enabled[size_t(i)] ? 0 : 1;
    model_.touchRow(0);
}

// ---- mouse ---------------------------------------------------------------------------------

Hit EffectTimeLine::hitAt(int row, int x) const
{
    if (row < 0 || row >= kRows)
        return {};
    return drag_rules::hitTest(model_.row(row), x);
}

void EffectTimeLine::press(int row, int x)
{
    drag_.reset();
    const Hit hit = hitAt(row, x);
    if (hit.part == HitPart::None)
        return;
    for (int r = 0; r < kRows; ++r)
        model_.editRow(r).selected.fill(false);
    model_.editRow(row).selected[size_t(hit.block)] = true;
    const int previous = model_.highlightedRow();
    model_.setHighlightedRow(row);
    model_.touchRow(previous);
    model_.touchRow(row);
    const bool movable = row == 0 ? segmentsKnown_ && effect_frames::isMode(mode_) : rowEditable(row);
    if (movable)
        drag_ = Drag{row, hit, x, false};
}

void EffectTimeLine::dragTo(int x)
{
    if (!drag_)
        return;
    const std::optional<int> seconds = drag_rules::takeSeconds(drag_->anchorX, x);
    if (!seconds)
        return;
    TimeLineRow& row = model_.editRow(drag_->row);
    const int b = drag_->hit.block;
    TimeLineRow moved = row;
    if (drag_->row == 0)
        moved = drag_rules::moveSegment(row, b, *seconds);
    else if (drag_->hit.part == HitPart::StartEdge)
        moved = drag_rules::dragStartEdge(row, b, *seconds);
    else if (drag_->hit.part == HitPart::EndEdge)
        moved = drag_rules::dragEndEdge(row, b, *seconds);
    else
        moved = drag_rules::moveBlock(row, b, *seconds);
    if (moved.blocks != row.blocks) {
        row = moved;
        drag_->changed = true;
        model_.touchRow(drag_->row);
    }
    showDragMarkers();
}

void EffectTimeLine::showDragMarkers()
{
    const drag_rules::Span span = drag_rules::shownSpan(model_.row(drag_->row), drag_->hit.block);
    model_.showMarkers(span.from * kPixelsPerSecond, span.to * kPixelsPerSecond, true);
}

void EffectTimeLine::release()
{
    if (!drag_)
        return;
    const Drag drag = *drag_;
    drag_.reset();
    model_.hideMarkers();
    if (!drag.changed)
        return;
    if (drag.row == 0) {
        sendSegments();
    } else {
        sendRow(drag.row);
        sendLengthIfChanged();
    }
    emit editFinished(drag.row);
}

// ---- menu commands -------------------------------------------------------------------------

EffectTimeLine::Refusal EffectTimeLine::addBlock(int group)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!rowEditable(group) || !bitmapsKnown_)
        return Refusal::Unread;
    TimeLineRow& row = model_.editRow(group);
    const std::optional<TimeBlock> block = drag_rules::newBlock(row);
    if (!block)
        return Refusal::Full;
    row.blocks[size_t(row.count)] = *block;
    row.flags[size_t(row.count)] = 0;
    ++row.count;
    model_.touchRow(group);
    sendRow(group);
    // The slot may hold a disabled block's flag from before; the new block is shown enabled.
    sendBitmaps();
    sendLengthIfChanged();
    return Refusal::None;
}

EffectTimeLine::Refusal EffectTimeLine::deleteAllBlocks(int group)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    // An incomplete row may be emptied: nothing of it is written back but the empty row.
    if (!isGroup(group) || model_.state(group) == RowState::Unread)
        return Refusal::Unread;
    emptyBlocks(model_.editRow(group));
    model_.setState(group, RowState::Known);
    model_.touchRow(group);
    sendRow(group);
    if (allRowsKnown()) {
        lengthSent_ = -1;
        sendLengthIfChanged();
    }
    return Refusal::None;
}

EffectTimeLine::Refusal EffectTimeLine::deleteBlock(int group, int block)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!rowEditable(group))
        return Refusal::Unread;
    TimeLineRow& row = model_.editRow(group);
    if (block < 1 || block > row.count)
        return Refusal::NoBlock;
    if (block != row.count)
        return Refusal::NotLast;
    if (row.flags[size_t(block - 1)] == 0)
        return Refusal::InUse;
    row.blocks[size_t(block - 1)] = TimeBlock{};
    row.selected[size_t(block - 1)] = false;
    --row.count;
    model_.touchRow(group);
    sendRow(group);
    sendLengthIfChanged();
    return Refusal::None;
}

EffectTimeLine::Refusal EffectTimeLine::setBlockEnabled(int group, int block, bool enabled)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!isGroup(group) || !bitmapsKnown_)
        return Refusal::Unread;
    TimeLineRow& row = model_.editRow(group);
    if (block < 1 || block > row.count)
        return Refusal::NoBlock;
    row.flags[size_t(block - 1)] = enabled ? 0 : 1;
    model_.touchRow(group);
    sendBitmaps();
    sendLengthIfChanged();
    return Refusal::None;
}

void EffectTimeLine::copyBlock(int group, int block)
{
    model_.setClipboard(TimeLineModel::Clipboard{mode_, group, block});
}

EffectTimeLine::Refusal EffectTimeLine::pasteBlock(int group, int block)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    const TimeLineModel::Clipboard& clip = model_.clipboard();
    if (!clip.valid() || !isGroup(group) || block < 1 || block > kBlocksPerRow)
        return Refusal::NoBlock;
    sender_.send(effect_frames::pasteBlockFrame(code(), {clip.mode, clip.row, clip.block}, {mode_, group, block}),
                 kPasteDelayMs);
    return Refusal::None;
}

void EffectTimeLine::clearClipboard()
{
    model_.setClipboard(TimeLineModel::Clipboard{});
}

EffectTimeLine::Refusal EffectTimeLine::deleteAllSegments()
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!segmentsKnown_)
        return Refusal::Unread;
    TimeLineRow& master = model_.editRow(0);
    master.clear();
    model_.touchRow(0);
    sendSegments();
    return Refusal::None;
}

EffectTimeLine::Refusal EffectTimeLine::setSegmentEnabled(int segment, bool enabled)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!segmentsKnown_)
        return Refusal::Unread;
    TimeLineRow& master = model_.editRow(0);
    if (segment < 1 || segment > master.count)
        return Refusal::NoBlock;
    master.flags[size_t(segment - 1)] = enabled ? 0 : 1;
    model_.touchRow(0);
    std::array<bool, kMaxSegments> mask{};
    for (int i = 0; i < master.count && i < kMaxSegments; ++i)
        mask[size_t(i)] = master.flags[size_t(i)] == 0;
    sender_.send(effect_frames::segmentMaskWrite(code(), mode_, mask), kSegmentsDelayMs, key("effect-mask", mode_));
    return Refusal::None;
}

// ---- frames --------------------------------------------------------------------------------

void EffectTimeLine::sendRow(int group)
{
    sender_.send(effect_frames::groupBlocksWrite(code(), mode_, model_.row(group)), kBlocksDelayMs,
                 key("effect-blocks", mode_, group));
}

void EffectTimeLine::sendBitmaps()
{
    effect_frames::EnableBitmaps enabled{};
    for (int group = 1; group <= kGroupRows; ++group) {
        for (int b = 0; b < kBlocksPerRow; ++b)
            enabled[size_t(group - 1)][size_t(b)] = model_.row(group).flags[size_t(b)] == 0;
    }
    sender_.send(effect_frames::enableBitmapsWrite(code(), mode_, enabled), kBitmapsDelayMs, key("effect-enable", mode_));
}

void EffectTimeLine::sendSegments()
{
    const TimeLineRow& master = model_.row(0);
    effect_frames::Segments segments;
    segments.count = std::min(master.count, kMaxSegments);
    for (int i = 0; i < segments.count; ++i) {
        segments.segments[size_t(i)] = master.blocks[size_t(i)];
        segments.enabled[size_t(i)] = master.flags[size_t(i)] == 0;
    }
    segments.recordingLength = model_.recordingLength();
    sender_.send(effect_frames::segmentsWrite(code(), mode_, segments), kSegmentsDelayMs, key("effect-segments", mode_));
}

void EffectTimeLine::sendLengthIfChanged()
{
    // With a row unread or incomplete the length would be computed from part of the program.
    if (!allRowsKnown())
        return;
    const int length = currentLength();
    if (length == lengthSent_)
        return;
    lengthSent_ = length;
    sender_.send(effect_frames::programLengthWrite(code(), mode_, length), kLengthDelayMs, key("effect-length", mode_));
}
