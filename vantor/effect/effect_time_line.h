#pragma once
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"
#include "vantor/timeline/drag_rules.h"
#include "vantor/effect/effect_time_line_frames.h"
#include "vantor/timeline/time_line_input.h"
#include "vantor/timeline/time_line_model.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class ReceiveDispatcher;

// The time line in effect mode: reads a mode, fills the model from the controller's answers and
// turns every edit into the frames that carry it. The mode's records (segments, enable bitmaps,
// each group's blocks) go through the record rule: an answer counts only for the mode on show
// (the answers carry no mode: matched by the order of the reads), a row is written only when it
// holds what the controller holds (answered, and complete), the bitmaps only once they were read.
// A group whose blocks did not fit the bulk answer is read alone.
class EffectTimeLine : public QObject, public TimeLineInput {
    Q_OBJECT
public:
    using ModelCode = std::function<std::uint8_t()>;

    static constexpr int kBlocksDelayMs = 100;
    static constexpr int kBitmapsDelayMs = 100;
    static constexpr int kSegmentsDelayMs = 100;
    static constexpr int kLengthDelayMs = 50;
    static constexpr int kPasteDelayMs = 100;
    static constexpr int kSegmentsReadDelayMs = 150;
    static constexpr int kBlocksReadDelayMs = 150;
    static constexpr int kBitmapsReadDelayMs = 100;
    static constexpr int kGroupReadDelayMs = 100;

    EffectTimeLine(TimeLineModel& model, FrameSender& sender, Scheduler& scheduler, ModelCode modelCode,
                   QObject* parent = nullptr);

    // Routes the time line's answers here for as long as this lives.
    void attach(ReceiveDispatcher& dispatcher);

    TimeLineModel& model() { return model_; }
    const TimeLineModel& model() const { return model_; }
    int mode() const { return mode_; }
    // A new mode: every row is emptied at once, so nothing of the old mode can be written into it.
    void setMode(int mode);
    // Asks for the mode's segments, all groups' blocks and enable bitmaps, in that order.
    void readMode();
    bool bitmapsKnown() const { return bitmaps_.arrived(mode_); }
    bool segmentsKnown() const { return segments_.arrived(mode_); }
    int lengthSent() const { return lengthSent_; }
    // Groups shown whose blocks are not all known yet because the bulk answer could not carry them.
    std::vector<int> incompleteGroups() const;
    void linkLost();

    // Answers.
    void receiveGroupBlocksPacket(const QByteArray& packet);
    void receiveGroupBlocks(const QByteArray& frame);
    void receiveEnableBitmaps(const QByteArray& frame);
    void receiveSegments(const QByteArray& frame);
    void receiveSegmentMask(const QByteArray& frame);

    // Mouse on a strip. `row` 0 is the master strip.
    drag_rules::Hit hitAt(int row, int x) const override;
    void press(int row, int x) override;
    void dragTo(int x) override;
    // The button went up or the pointer left the strip: a changed row is sent.
    void release() override;
    bool dragging() const { return drag_.has_value(); }

    // SegmentsFull: ten segments already; OutOfRange: not a part of the recording.
    enum class Refusal { None, NoMode, Full, AtLatest, Unread, NotLast, InUse, NoBlock, SegmentsFull, OutOfRange };
    // Group menu.
    Refusal addBlock(int group);
    Refusal deleteAllBlocks(int group);
    Refusal deleteBlock(int group, int block);
    Refusal setBlockEnabled(int group, int block, bool enabled);
    void copyBlock(int group, int block);
    Refusal pasteBlock(int group, int block);
    void clearClipboard();
    // Master menu.
    Refusal deleteAllSegments();
    Refusal setSegmentEnabled(int segment, bool enabled);
    // Recording segments, as the segment dialog changes them: start..end of the recording
    // (seconds, within its length), placed and sent with every other segment.
    Refusal addSegment(int start, int end);
    Refusal replaceSegment(int segment, int start, int end);
    Refusal removeSegment(int segment);
    // The recording changed on the controller (recorded again, deleted): its length and the
    // segments are read again.
    void reloadSegments();

    // Whether a group row may be changed now (answered and complete, a mode chosen).
    bool rowEditable(int group) const;

signals:
    // An edit on a row was finished and sent.
    void editFinished(int row);
    // Which groups are locked because their blocks are not all known changed.
    void incompleteGroupsChanged();

private:
    struct Drag {
        int row = 0;
        drag_rules::Hit hit;
        int anchorX = 0;
        bool changed = false;
    };

    using Group = std::pair<int, int>;  // mode, group
    struct RowBlocks {
        int count = 0;
        std::array<TimeBlock, time_line::kBlocksPerRow> blocks{};
        bool operator==(const RowBlocks&) const = default;
    };
    static RowBlocks blocksOf(const TimeLineRow& row);
    void showRow(int group, const RowBlocks& blocks, TimeLineModel::RowState state);

    std::uint8_t code() const { return modelCode_ ? modelCode_() : 0; }
    void sendRow(int group);
    void sendBitmaps();
    void sendSegments();
    void sendLengthIfChanged();
    int currentLength() const;
    bool allRowsKnown() const;
    // Answers: the length the controller holds is the one computed, unless an edit owes it one.
    void settleLength();
    void showDragMarkers();
    Refusal segmentsEditable() const;
    void takeSegments(const TimeLineRow& master);

    TimeLineModel& model_;
    FrameSender& sender_;
    ModelCode modelCode_;
    int mode_ = 0;
    // Keyed by mode; the bulk read of all groups' blocks is answered by three packets.
    RecordRule<int, effect_frames::Segments> segments_;
    RecordRule<int, effect_frames::EnableBitmaps> bitmaps_;
    RecordRule<int, int> bulkBlocks_;
    RecordRule<Group, RowBlocks> rows_;
    int lengthSent_ = -1;
    bool lengthOwed_ = false;
    std::optional<Drag> drag_;
};
