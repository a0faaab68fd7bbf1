#pragma once
#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/time_line_input.h"
#include "vantor/timeline/time_line_model.h"

#include <QObject>

#include <array>
#include <vector>

// Where the effect page puts the effect family's records; the time line says what changed and
// asks what has been answered. Every call is for the mode on show.
class EffectTimeLineSender {
public:
    virtual ~EffectTimeLineSender() = default;
    // The mode's recording segments and enable flags have been answered.
    virtual bool segmentsAnswered(int mode) const = 0;
    virtual bool enableFlagsAnswered(int mode) const = 0;
    // A group row's blocks after an edit of a row that holds what the controller holds.
    virtual void sendGroupBlocks(int mode, const TimeLineRow& row) = 0;
    // A group row emptied whatever was known of it.
    virtual void replaceGroupBlocks(int mode, const TimeLineRow& row) = 0;
    // Every group's enable flags.
    virtual void sendEnableFlags(int mode, const std::array<TimeLineRow, time_line::kRows>& rows) = 0;
    // The master row's segments, with the recording length they belong to.
    virtual void sendSegments(int mode, const TimeLineRow& master, int recordingLength) = 0;
    // Only the segments' enable flags.
    virtual void sendSegmentFlags(int mode, const TimeLineRow& master) = 0;
    virtual void sendProgramLength(int mode, int seconds) = 0;
    // The program of the clipboard's block copied onto (mode, group, block).
    virtual void sendPaste(const TimeLineModel::Clipboard& source, int mode, int group, int block) = 0;
};

// The time line in effect mode: free blocks on every group row, recording segments on the master
// row, the program length. It edits the model and sends through its sender; the effect page
// feeds it the answers (showGroupBlocks and the others below) once its records let them count.
class EffectModeTimeLine : public QObject, public TimeLineInput {
    Q_OBJECT
public:
    static constexpr int kModes = 16;
    static bool isMode(int mode) { return mode >= 1 && mode <= kModes; }

    EffectModeTimeLine(TimeLineModel& model, EffectTimeLineSender& sender, QObject* parent = nullptr);

    TimeLineModel& model() { return model_; }
    const TimeLineModel& model() const { return model_; }
    int mode() const { return mode_; }
    // A new mode: every row is emptied at once, so nothing of the old mode can be written into it.
    virtual void setMode(int mode);
    bool bitmapsKnown() const { return sender_.enableFlagsAnswered(mode_); }
    bool segmentsKnown() const { return sender_.segmentsAnswered(mode_); }
    int lengthSent() const { return lengthSent_; }
    // Groups shown whose blocks are not all known yet because the bulk answer could not carry them.
    std::vector<int> incompleteGroups() const;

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

    // Whether a group row may be changed now (answered and complete, a mode chosen).
    bool rowEditable(int group) const;

signals:
    // An edit on a row was finished and sent.
    void editFinished(int row);
    // Which groups are locked because their blocks are not all known changed.
    void incompleteGroupsChanged();

protected:
    // Answers that count, as the page's records decide. A group row's blocks, in order.
    void showGroupBlocks(int group, int count, const std::array<TimeBlock, time_line::kBlocksPerRow>& blocks,
                         TimeLineModel::RowState state);
    // [group - 1][block - 1], true = enabled.
    void showEnableFlags(const std::array<std::array<bool, time_line::kBlocksPerRow>, time_line::kGroupRows>& enabled);
    void showSegments(int count, const std::array<TimeBlock, time_line::kMaxSegments>& segments,
                      const std::array<bool, time_line::kMaxSegments>& enabled, int recordingLength);
    void showSegmentFlags(const std::array<bool, time_line::kMaxSegments>& enabled);
    // After answers: the length the controller holds is the one computed, unless an edit owes it one.
    void settleLength();

private:
    struct Drag {
        int row = 0;
        drag_rules::Hit hit;
        int anchorX = 0;
        bool changed = false;
    };

    void sendRow(int group);
    void sendBitmaps();
    void sendSegments();
    void sendLengthIfChanged();
    int currentLength() const;
    bool allRowsKnown() const;
    void showDragMarkers();
    Refusal segmentsEditable() const;
    void takeSegments(const TimeLineRow& master);

    TimeLineModel& model_;
    EffectTimeLineSender& sender_;
    int mode_ = 0;
    int lengthSent_ = -1;
    bool lengthOwed_ = false;
    std::optional<Drag> drag_;
};
