#pragma once
#include "common/scheduler.h"
#include "vantor/effect/effect_time_line_frames.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"
#include "vantor/timeline/effect_mode_time_line.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class ReceiveDispatcher;

// The effect page's time line: the effect-mode time line sending the effect family's (0x61)
// records. The mode's records (segments, enable bitmaps, each group's blocks) go through the
// record rule: an answer counts only for the mode on show (the answers carry no mode: matched by
// the order of the reads), a row is written only when it holds what the controller holds
// (answered, and complete), the bitmaps only once they were read. A group whose blocks did not
// fit the bulk answer is read alone.
class EffectTimeLine : public EffectModeTimeLine, private EffectTimeLineSender {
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

    // A new mode: nothing read for the old one counts any more.
    void setMode(int mode) override;
    // Asks for the mode's segments, all groups' blocks and enable bitmaps, in that order.
    void readMode();
    // The recording changed on the controller (recorded again, deleted): its length and the
    // segments are read again.
    void reloadSegments();
    void linkLost();

    // Answers.
    void receiveGroupBlocksPacket(const QByteArray& packet);
    void receiveGroupBlocks(const QByteArray& frame);
    void receiveEnableBitmaps(const QByteArray& frame);
    void receiveSegments(const QByteArray& frame);
    void receiveSegmentMask(const QByteArray& frame);

private:
    using Group = std::pair<int, int>;  // mode, group
    struct RowBlocks {
        int count = 0;
        std::array<TimeBlock, time_line::kBlocksPerRow> blocks{};
        bool operator==(const RowBlocks&) const = default;
    };
    static RowBlocks blocksOf(const TimeLineRow& row);
    void showRow(int group, const RowBlocks& blocks, TimeLineModel::RowState state);

    // EffectTimeLineSender
    bool segmentsAnswered(int mode) const override;
    bool enableFlagsAnswered(int mode) const override;
    void sendGroupBlocks(int mode, const TimeLineRow& row) override;
    void replaceGroupBlocks(int mode, const TimeLineRow& row) override;
    void sendEnableFlags(int mode, const std::array<TimeLineRow, time_line::kRows>& rows) override;
    void sendSegments(int mode, const TimeLineRow& master, int recordingLength) override;
    void sendSegmentFlags(int mode, const TimeLineRow& master) override;
    void sendProgramLength(int mode, int seconds) override;
    void sendPaste(const TimeLineModel::Clipboard& source, int mode, int group, int block) override;

    std::uint8_t code() const { return modelCode_ ? modelCode_() : 0; }

    FrameSender& sender_;
    ModelCode modelCode_;
    // Keyed by mode; the bulk read of all groups' blocks is answered by three packets.
    RecordRule<int, effect_frames::Segments> segments_;
    RecordRule<int, effect_frames::EnableBitmaps> bitmaps_;
    RecordRule<int, int> bulkBlocks_;
    RecordRule<Group, RowBlocks> rows_;
};
