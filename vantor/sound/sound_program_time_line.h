#pragma once
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"
#include "vantor/sound/sound_frames.h"
#include "vantor/timeline/sound_time_line.h"

#include <cstdint>
#include <functional>
#include <memory>

class ReceiveDispatcher;

// The sound page's time line: the sound-mode time line writing the program's slice list and
// slice flags (command 0x62) through the record rule. The answers carry their program, but
// only echoes are matched by it; read answers go to the oldest read, as the rule does for all.
class SoundProgramTimeLine : public SoundTimeLineSender {
public:
    using ModelCode = std::function<std::uint8_t()>;
    static constexpr int kFrameDelayMs = 50;

    SoundProgramTimeLine(TimeLineModel& model, FrameSender& sender, Scheduler& scheduler, ModelCode modelCode);
    ~SoundProgramTimeLine() override;

    SoundTimeLine& timeLine() { return *timeLine_; }
    int program() const { return timeLine_->mode(); }

    // Routes the answers here for as long as `context` lives.
    void attach(ReceiveDispatcher& dispatcher, QObject* context);
    // Shows `program` afresh: every row emptied, nothing editable until its slices and flags
    // are read again (also after a copy or a load changed it on the controller).
    void show(int program);
    void linkLost();

    void receiveSlices(const QByteArray& frame);
    void receiveFlags(const QByteArray& frame);

    // SoundTimeLineSender: the time line's edits, on the record rule.
    void sendSlices(int mode, const TimeLineRow& master) override;
    void sendSliceFlags(int mode, const std::array<TimeLineRow, time_line::kRows>& rows) override;

private:
    std::uint8_t code() const { return modelCode_ ? modelCode_() : 0; }

    ModelCode modelCode_;
    RecordRule<int, sound_frames::Slices> slices_;
    RecordRule<int, sound_frames::SceneEffectFlags> flags_;
    std::unique_ptr<SoundTimeLine> timeLine_;
};
