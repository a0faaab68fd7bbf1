// The segment dialog's calls on the effect page's time line: what is sent and what is refused.
#include "vantor/effect/effect_time_line.h"

#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace effect_frames;
using Refusal = EffectTimeLine::Refusal;

namespace {

constexpr std::uint8_t kModel = 0xB3;

// A plain struct rather than a fixture, so that the table of refusals can build a new one for each
// case. It sets no groups, as the segments live in row 0, the master row.
struct SegmentsRig {
    SegmentsRig() : timeLine(model, sender, scheduler, [] { return kModel; }) {}

    // Mode 3 on show with these segments of a recording of `length` seconds.
    void answered(std::vector<TimeBlock> segments, int length = 300)
    {
        timeLine.setMode(3);
        timeLine.readMode();
        Segments answer;
        answer.count = int(segments.size());
        // Holds at most ten segments, the size of the arrays being filled.
        for (size_t i = 0; i < segments.size(); ++i) {
            answer.segments[i] = segments[i];
            answer.enabled[i] = true;
        }
        answer.recordingLength = length;
        QByteArray frame = segmentsWrite(kModel, 3, answer);
        frame[0] = char(0xFD);
        frame[5] = 0;
        // Only the segments are answered, not the group blocks or bitmaps; that is enough for the
        // segment calls to be accepted.
        timeLine.receiveSegments(frame);
        sender.sent.clear();
    }

    // The segments frame the controller should have been sent for the master row as shown.
    QByteArray expectedWrite(int length = 300) const
    {
        Segments s;
        const TimeLineRow& master = model.row(0);
        s.count = master.count;
        for (int i = 0; i < master.count; ++i) {
            s.segments[size_t(i)] = master.blocks[size_t(i)];
            // A flag value of 0 means the segment is enabled.
            s.enabled[size_t(i)] = master.flags[size_t(i)] == 0;
        }
        s.recordingLength = length;
        return segmentsWrite(kModel, 3, s);
    }

    TimeLineModel model;
    RecordingFrameSender sender;
    FakeScheduler scheduler;
    EffectTimeLine timeLine;
};

TEST(RecordingSegmentsCall, AddReplaceAndRemoveEachSendTheSegments)
{
    SegmentsRig rig;
    auto& model = rig.model;
    auto& sender = rig.sender;
    auto& timeLine = rig.timeLine;
    const auto expectedWrite = [&rig] { return rig.expectedWrite(); };
    rig.answered({{0, 30, 0}});
    ASSERT_EQ(timeLine.addSegment(10, 20), Refusal::None);
    // The new segment is placed where the last one ends: 30 s long from position 0, so at 30.
    EXPECT_EQ(model.row(0).blocks[1], (TimeBlock{10, 20, 30}));
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent.back().frame, expectedWrite());
    EXPECT_EQ(std::uint8_t(sender.sent.back().frame[4]), 0x91);

    ASSERT_EQ(timeLine.replaceSegment(1, 0, 50), Refusal::None);
    // Segment 1 grows from 30 to 50 s, and the one after it is pushed from 30 to 50 to make room.
    EXPECT_EQ(model.row(0).blocks[1].position, 50);
    EXPECT_EQ(sender.sent.back().frame, expectedWrite());

    ASSERT_EQ(timeLine.removeSegment(1), Refusal::None);
    ASSERT_EQ(model.row(0).count, 1);
    // The remaining segment becomes the first but keeps its position of 50; the gap before it is
    // not closed.
    EXPECT_EQ(model.row(0).blocks[0], (TimeBlock{10, 20, 50}));
    EXPECT_EQ(sender.sent.back().frame, expectedWrite());
}

TEST(RecordingSegmentsCall, RefusalsSendNothing)
{
    // Ten segments of 10 s set 20 s apart, so the row is full by count and not for lack of time.
    std::vector<TimeBlock> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({0, 10, i * 20});
    struct Case {
        const char* what;
        std::function<void(SegmentsRig&)> setUp;
        std::function<Refusal(EffectTimeLine&)> call;
        Refusal expected;
    };
    // Each set-up breaks one rule. The range must not be empty and must lie within the recording,
    // 300 s unless given, so 301 is too far. Segment numbers start at 1, so 0 names none. In the
    // last case a segment at 1850 s would become 200 s long and end at 2050, past the limit of
    // 2000.
    const std::vector<Case> cases{
        {"no mode", [](auto&) {}, [](EffectTimeLine& t) { return t.addSegment(0, 10); }, Refusal::NoMode},
        {"not read yet", [](auto& f) { f.timeLine.setMode(3); },
         [](EffectTimeLine& t) { return t.addSegment(0, 10); }, Refusal::Unread},
        {"an eleventh", [ten](auto& f) { f.answered(ten); }, [](EffectTimeLine& t) { return t.addSegment(0, 5); },
         Refusal::SegmentsFull},
        {"empty range", [](auto& f) { f.answered({}); }, [](EffectTimeLine& t) { return t.addSegment(50, 50); },
         Refusal::OutOfRange},
        {"past the recording", [](auto& f) { f.answered({}); },
         [](EffectTimeLine& t) { return t.addSegment(0, 301); }, Refusal::OutOfRange},
        {"before its start", [](auto& f) { f.answered({{0, 10, 0}}); },
         [](EffectTimeLine& t) { return t.replaceSegment(1, -1, 10); }, Refusal::OutOfRange},
        {"no such segment", [](auto& f) { f.answered({{0, 10, 0}}); },
         [](EffectTimeLine& t) { return t.replaceSegment(2, 0, 10); }, Refusal::NoBlock},
        {"remove none", [](auto& f) { f.answered({{0, 10, 0}}); }, [](EffectTimeLine& t) { return t.removeSegment(0); },
         Refusal::NoBlock},
        {"past 2000 s", [](auto& f) { f.answered({{0, 100, 1850}}); },
         [](EffectTimeLine& t) { return t.replaceSegment(1, 0, 200); }, Refusal::AtLatest},
    };
    for (const Case& c : cases) {
        SegmentsRig fresh;
        c.setUp(fresh);
        // Frames from the set-up are dropped, so the check below speaks only of the refused call.
        fresh.sender.sent.clear();
        // A copy, not a reference, as it has to keep the row from before the call for the
        // comparison.
        const TimeLineRow before = fresh.model.row(0);
        EXPECT_EQ(c.call(fresh.timeLine), c.expected) << c.what;
        EXPECT_TRUE(fresh.sender.sent.isEmpty()) << c.what;
        EXPECT_EQ(fresh.model.row(0).blocks, before.blocks) << c.what;
    }
}

}  // namespace
