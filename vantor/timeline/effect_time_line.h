#pragma once
#include "vantor/link/frame_sender.h"
#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/effect_time_line_frames.h"
#include "vantor/timeline/time_line_input.h"
#include "vantor/timeline/time_line_model.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class ReceiveDispatcher;

// The time line in effect mode: fills the model from the controller's answers and turns every
// edit into the frames that carry it. Group rows are written only when they hold what the
// controller holds (answered, and complete), the enable bitmaps only once they were read.
class EffectTimeLine : public QObject, public TimeLineInput {
    Q_OBJECT
public:
    using ModelCode = std::function<std::uint8_t()>;

    static constexpr int kBlocksDelayMs = 100;
    static constexpr int kBitmapsDelayMs = 100;
    static constexpr int kSegmentsDelayMs = 100;
    static constexpr int kLengthDelayMs = 50;
    static constexpr int kPasteDelayMs = 100;

    EffectTimeLine(TimeLineModel& model, FrameSender& sender, ModelCode modelCode, QObject* parent = nullptr);

    // Routes the time line's answers here for as long as this lives.
    void attach(ReceiveDispatcher& dispatcher);

    TimeLineModel& model() { return model_; }
    const TimeLineModel& model() const { return model_; }
    int mode() const { return mode_; }
    // A new mode: every row is emptied at once, so nothing of the old mode can be written into it.
    void setMode(int mode);
    bool bitmapsKnown() const { return bitmapsKnown_; }
    int lengthSent() const { return lengthSent_; }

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

    enum class Refusal { None, NoMode, Full, Unread, NotLast, InUse, NoBlock };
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

    // Whether a group row may be changed now (answered and complete, a mode chosen).
    bool rowEditable(int group) const;

signals:
    // An edit on a row was finished and sent.
    void editFinished(int row);

private:
    struct Drag {
        int row = 0;
        drag_rules::Hit hit;
        int anchorX = 0;
        bool changed = false;
    };

    std::uint8_t code() const { return modelCode_ ? modelCode_() : 0; }
    void sendRow(int group);
    void sendBitmaps();
    void sendSegments();
    void sendLengthIfChanged();
    int currentLength() const;
    bool allRowsKnown() const;
    void rememberLength();
    void showDragMarkers();

    TimeLineModel& model_;
    FrameSender& sender_;
    ModelCode modelCode_;
    int mode_ = 0;
    bool bitmapsKnown_ = false;
    bool segmentsKnown_ = false;
    int lengthSent_ = -1;
    std::optional<Drag> drag_;
};
