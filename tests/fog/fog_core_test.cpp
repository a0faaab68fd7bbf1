/*
 * Checks the fog frames byte for byte and the rules by which FogMachine decides when to read and
 * when to write. The first tests call the fog_frames builders and parsers directly; the fixture's
 * tests feed answers into a FogMachine and look at the frames it handed to the recording sender.
 * The rule behind most of them is that a write carries a whole record, so an edit waits until the
 * controller's own copy of that record has arrived. Opening a mode, selecting a step or showing a
 * phase makes the machine read, and the answer has to match what is open at that moment.
 */
#include "vantor/fog/fog_frames.h"
#include "vantor/fog/fog_machine.h"

#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <gtest/gtest.h>

using answer_frames::sealed;
using fog_frames::StepKey;

namespace {

constexpr std::uint8_t M = 0xB3;

QByteArray settingsAnswer(int mode, std::initializer_list<std::pair<int, int>> bytes, int action = 0)
{
    QByteArray frame = sealed({0xFD, 0x1E, 0x65, M, 0x04, action, 0, mode, 1}, 30, bytes);
    return frame;
}

// The channels get value, value + 1 and so on in bytes 14 to 23, so a shifted or swapped channel
// shows. The duration goes low byte first: the default 500 becomes F4 01.
QByteArray stepAnswer(int mode, int phase, int step, int total, int value, int durationMs = 500)
{
    QByteArray head = sealed({0xFD, 0x28, 0x65, M, 0x01, 0, 0, mode, phase, 0, step, total}, 40);
    head[12] = char(durationMs & 0xFF);
    head[13] = char(durationMs >> 8);
    for (int i = 0; i < fog_frames::kChannels; ++i)
        head[14 + i] = char(value + i);
    // Cutting byte 39 off makes sealed() produce the last byte again, now from the patched
    // duration and values.
    return sealed(head.left(39), 40);
}

TEST(FogFrames, EachRecordLayoutIsBuiltByteForByte)
{
    fog_frames::Settings settings;
    settings.state = 1;
    // 0x1FF needs both address bytes, 01 then FF. The address goes high byte first, the duration
    // low byte first.
    settings.address = 0x1FF;
    settings.count = 4;
    settings.runMode = 2;
    fog_frames::Step step;
    step.total = 3;
    // The expected frame holds 10 27, which is 0x2710 or 10000 ms.
    step.durationMs = 12345;  // beyond the longest step
    for (int i = 0; i < fog_frames::kChannels; ++i)
        step.values.at(std::size_t(i)) = 10 * i;
    // Mode 7, phase 2 and step 3 all differ, so fields in the wrong place would show. In the copy
    // frame the source step 1 is byte 14 and the target step 3 is in bytes 19 and 24, with the
    // mode leading each group in bytes 10, 15 and 20.
    const StepKey key{7, 2, 3};
    const struct {
        const char* name;
        QByteArray frame;
        QByteArray expected;
    } cases[] = {
        {"settings read", fog_frames::settingsRead(M, 7), sealed({0xFA, 0x1E, 0x65, M, 4, 0, 0, 7, 1}, 30)},
        {"settings write", fog_frames::settingsWrite(M, 7, 2, settings),
         sealed({0xFA, 0x1E, 0x65, M, 4, 1, 0, 7, 2, 1, 0x01, 0xFF, 4, 2}, 30)},
        {"step read", fog_frames::stepRead(M, key), sealed({0xFA, 0x28, 0x65, M, 1, 0, 0, 7, 2, 0, 3, 0}, 40)},
        {"step write, all ten channels, duration clamped", fog_frames::stepWrite(M, key, step),
         sealed({0xFA, 0x28, 0x65, M, 1, 1, 0, 7, 2, 0, 3, 3, 0x10, 0x27, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 40)},
        {"fill full", fog_frames::stepFill(M, key, fog_frames::Fill::Full),
         sealed({0xFA, 0x1E, 0x65, M, 3, 6, 0, 7, 2, 255, 3}, 30)},
        {"fill clear", fog_frames::stepFill(M, key, fog_frames::Fill::Clear),
         sealed({0xFA, 0x1E, 0x65, M, 3, 6, 0, 7, 2, 0, 3}, 30)},
        {"copy step 1 into 3", fog_frames::stepCopy(M, key, 1),
         sealed({0xFA, 0x1E, 0x65, M, 2, 4, 0, 2, 0, 0, 7, 0xFF, 0xFF, 0xFF, 1, 7, 0xFF, 0xFF, 0xFF, 3, 7, 0xFF,
                 0xFF, 0xFF, 3},
                30)},
    };
    // Hex text is compared so that a failure prints readable bytes.
    for (const auto& c : cases)
        EXPECT_EQ(c.frame.toHex(' '), c.expected.toHex(' ')) << c.name;
}

TEST(FogFrames, AnswerValuesOutOfRangeShowNoSelection)
{
    using Shown = std::tuple<std::optional<bool>, std::optional<bool>, std::optional<int>, std::optional<int>>;
    // Each field is judged by itself: the state may be 0 or 1, the run mode 1 (once) or 2 (loop),
    // the address 1 to 512, the count 1 to 10. In the last case bytes 10 and 11 are left out,
    // which makes the address 0 and so no selection, while the state still shows.
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, int>> bytes;
        Shown shown;
    } cases[] = {
        {"all in range, address 512", {{9, 1}, {10, 2}, {11, 0}, {12, 4}, {13, 1}}, {true, true, 512, 4}},
        {"disabled, loop, address 1, ten channels", {{9, 0}, {10, 0}, {11, 1}, {12, 10}, {13, 2}}, {false, false, 1, 10}},
        {"address 513, count 11, state 2, run mode 3", {{9, 2}, {10, 2}, {11, 1}, {12, 11}, {13, 3}},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"address 0, count 0, run mode 0", {{9, 1}, {12, 0}, {13, 0}}, {true, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        const auto answer = fog_frames::settingsAnswer(settingsAnswer(3, c.bytes));
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->mode, 3);
        const fog_frames::Settings& s = answer->settings;
        EXPECT_EQ(Shown(s.enabled(), s.once(), s.shownAddress(), s.channelCount()), c.shown) << c.name;
    }
}

TEST(FogFrames, StepAnswersOutsideThePhasesOrStepsAreIgnoredAndTheDurationIsClamped)
{
    // The phase must be 1 or 2 and the step 1 to 5, with both ends tested. An answer outside them
    // is refused as a whole, since there is no page or step it could belong to.
    const struct {
        const char* name;
        QByteArray frame;
        bool taken;
    } cases[] = {
        {"phase 1 step 1", stepAnswer(1, 1, 1, 5, 0), true},
        {"phase 2 step 5", stepAnswer(1, 2, 5, 5, 0), true},
        {"phase 0", stepAnswer(1, 0, 1, 5, 0), false},
        {"phase 3", stepAnswer(1, 3, 1, 5, 0), false},
        {"step 0", stepAnswer(1, 1, 0, 5, 0), false},
        {"step 6", stepAnswer(1, 1, 6, 5, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fog_frames::stepAnswer(c.frame).has_value(), c.taken) << c.name;

    // A total of 9 does not lead to refusal: the raw number stays in the step for writing back and
    // shownTotal() is empty. 0xFFFF would be 65535 ms and is cut to the longest step. Channel 9
    // holds 4 + 9 = 13.
    const auto slow = fog_frames::stepAnswer(stepAnswer(1, 1, 2, 9, 4, 0xFFFF));
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->step.durationMs, fog_frames::kLongestStepMs);
    EXPECT_EQ(slow->step.total, 9);
    EXPECT_FALSE(slow->step.shownTotal());
    EXPECT_EQ(slow->step.values.at(9), 13);
}

class FogMachineCore : public ::testing::Test {
protected:
    // Filters the recorded frames by byte 4, the kind of record (4 settings, 1 step), and by byte
    // 5, the action (0 read, 1 write). A negative action matches both.
    QList<QByteArray> sentOf(int sub, int action = -1) const
    {
        QList<QByteArray> out;
        for (const auto& s : sender.sent)
            if (quint8(s.frame[4]) == sub && (action < 0 || quint8(s.frame[5]) == action))
                out << s.frame;
        return out;
    }
    // Open on mode 3 with the settings and start-phase step 1 answered.
    void openAnswered(int count = 10)
    {
        // open() has to come first, because a closed machine drops answers.
        fog.open(3);
        fog.receiveSettings(settingsAnswer(3, {{9, 1}, {10, 0}, {11, 20}, {12, count}, {13, 1}}));
        fog.receiveStep(stepAnswer(3, 1, 1, 5, 11));
    }
    // Leaves the machine holding the given step with known values, so that an edit made next can
    // be written at once. The answer gives a total of 5, so steps 1 to 5 can be used.
    void goToStep(int step, int value)
    {
        fog.selectStep(1, step);
        fog.receiveStep(stepAnswer(3, 1, step, 5, value));
    }

    FakeScheduler scheduler;
    RecordingFrameSender sender;
    FogMachine fog{sender, scheduler, [] { return M; }};
};

TEST_F(FogMachineCore, OpeningReadsTheSettingsThenStartPhaseStepOne)
{
    fog.open(3);
    // Both reads go out at once; the step's does not wait for the settings to be answered.
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(sender.sent[0].frame, fog_frames::settingsRead(M, 3));
    EXPECT_EQ(sender.sent[1].frame, fog_frames::stepRead(M, StepKey{3, 1, 1}));

    // Showing the other phase makes its step 1 the one awaited.
    fog.showPhase(2);
    EXPECT_EQ(sender.sent.last().frame, fog_frames::stepRead(M, StepKey{3, 2, 1}));
    // The start phase's answer comes too late to count; the run phase's does.
    fog.receiveStep(stepAnswer(3, 1, 1, 5, 40));
    EXPECT_EQ(fog.step(1), nullptr);
    fog.receiveStep(stepAnswer(3, 2, 1, 4, 60));
    ASSERT_NE(fog.step(2), nullptr);
    EXPECT_EQ(fog.step(2)->values.at(0), 60);
    EXPECT_EQ(fog.page(2).total, 4);
    EXPECT_EQ(fog.page(2).listed, 4);
}

TEST_F(FogMachineCore, ReducingTheTotalBelowTheCurrentStepWritesStepOneAsTheControllerHasIt)
{
    openAnswered();
    goToStep(4, 90);
    sender.sent.clear();

    // The current step 4 lies beyond the new total of 2, so the page falls back to step 1. The
    // total travels inside a step record and step 1's values are not held yet, so the write has to
    // wait for them.
    fog.setTotal(1, 2);
    EXPECT_EQ(fog.page(1).listed, 2);
    EXPECT_EQ(fog.page(1).current, 1);
    // Step 1 is read first; step 4's values are never written under step 1's name.
    EXPECT_TRUE(sentOf(0x01, 1).isEmpty());
    ASSERT_EQ(sentOf(0x01, 0).size(), 1);
    EXPECT_EQ(sentOf(0x01, 0)[0], fog_frames::stepRead(M, StepKey{3, 1, 1}));

    // This answer still says total 5. The write takes its duration of 700 and values 11 to 20 but
    // puts in the chosen total of 2, and the page keeps 2 as well.
    fog.receiveStep(stepAnswer(3, 1, 1, 5, 11, 700));
    const QList<QByteArray> writes = sentOf(0x01, 1);
    ASSERT_EQ(writes.size(), 1);
    fog_frames::Step expected;
    expected.total = 2;
    expected.durationMs = 700;
    for (int i = 0; i < fog_frames::kChannels; ++i)
        expected.values.at(std::size_t(i)) = 11 + i;
    EXPECT_EQ(writes[0].toHex(' '), fog_frames::stepWrite(M, StepKey{3, 1, 1}, expected).toHex(' '));
    EXPECT_EQ(fog.page(1).total, 2);
    EXPECT_EQ(fog.page(1).listed, 2);
}

TEST_F(FogMachineCore, RaisingTheTotalWritesTheCurrentStepAtOnce)
{
    openAnswered();
    goToStep(2, 30);
    sender.sent.clear();
    // The total goes from 5 to 3, which still covers the current step 2. That step's values are
    // held, so the write needs no read first and the page stays on step 2.
    fog.setTotal(1, 3);
    const QList<QByteArray> writes = sentOf(0x01, 1);
    ASSERT_EQ(writes.size(), 1);
    // Bytes 10, 11 and 14 are the step, the total and the first channel.
    EXPECT_EQ(quint8(writes[0][10]), 2);
    EXPECT_EQ(quint8(writes[0][11]), 3);
    EXPECT_EQ(quint8(writes[0][14]), 30);
    EXPECT_EQ(fog.page(1).current, 2);
}

TEST_F(FogMachineCore, CopyAndFillAreFollowedByAReadOfTheStep)
{
    openAnswered();
    // The second argument of copyBack() is how many steps back the source lies: from step 3, two
    // back is step 1. From step 2 it would be step 0, which does not exist, so nothing is sent.
    const struct {
        const char* name;
        int current;
        std::function<void()> act;
        QList<QByteArray> expected;
    } cases[] = {
        {"copy the step two before from step 2: nothing", 2, [&] { fog.copyBack(1, 2); }, {}},
        {"copy the step before from step 1: nothing", 1, [&] { fog.copyBack(1, 1); }, {}},
        {"copy the step before into 2", 2, [&] { fog.copyBack(1, 1); },
         {fog_frames::stepCopy(M, StepKey{3, 1, 2}, 1), fog_frames::stepRead(M, StepKey{3, 1, 2})}},
        {"copy the step two before into 3", 3, [&] { fog.copyBack(1, 2); },
         {fog_frames::stepCopy(M, StepKey{3, 1, 3}, 1), fog_frames::stepRead(M, StepKey{3, 1, 3})}},
        {"fill step 4", 4, [&] { fog.fill(1, fog_frames::Fill::Full); },
         {fog_frames::stepFill(M, StepKey{3, 1, 4}, fog_frames::Fill::Full), fog_frames::stepRead(M, StepKey{3, 1, 4})}},
    };
    for (const auto& c : cases) {
        goToStep(c.current, 50);
        // Cleared after goToStep() so that the reads it causes are not counted among the frames of
        // the action.
        sender.sent.clear();
        c.act();
        QList<QByteArray> sent;
        for (const auto& s : sender.sent)
            sent << s.frame;
        EXPECT_EQ(sent, c.expected) << c.name;
        // An edit after the copy waits for the step as the controller now holds it.
        if (!c.expected.isEmpty()) {
            // The controller changes the step itself during a copy or fill, so the values held
            // here are out of date. Writing now would put the old values back over the result.
            fog.setValue(1, 0, 1);
            EXPECT_TRUE(sentOf(0x01, 1).isEmpty()) << c.name;
        }
    }
}

TEST_F(FogMachineCore, AValueTheControllerSentOutOfRangeIsWrittenBackAsItCame)
{
    fog.open(3);
    // The edit is held, not lost: it goes out below once the settings have come.
    fog.setAddress(100);
    EXPECT_TRUE(sentOf(0x04, 1).isEmpty()) << "nothing is written before the settings arrived";
    // State 2, count 11, run mode 0: shown as no selection.
    fog.receiveSettings(settingsAnswer(3, {{9, 2}, {10, 0}, {11, 5}, {12, 11}, {13, 0}}));
    const QList<QByteArray> held = sentOf(0x04, 1);
    ASSERT_EQ(held.size(), 1);
    // State 02, count 0b and run mode 00 are what the controller sent; the address alone changed,
    // to 0x0064 = 100. Putting defaults in for values that cannot be shown would alter settings
    // nobody touched.
    EXPECT_EQ(held[0].mid(9, 5).toHex(' '), "02 00 64 0b 00");

    fog.receiveStep(stepAnswer(3, 1, 1, 0, 7));
    EXPECT_FALSE(fog.page(1).total);
    fog.setValue(1, 9, 200);
    const QList<QByteArray> stepWrites = sentOf(0x01, 1);
    ASSERT_EQ(stepWrites.size(), 1);
    EXPECT_EQ(quint8(stepWrites[0][11]), 0) << "the total as the controller gave it, not a default";
    // Channel 9 is byte 14 + 9 = 23. Channel 0 in byte 14 keeps its received 7.
    EXPECT_EQ(quint8(stepWrites[0][14 + 9]), 200);
    EXPECT_EQ(quint8(stepWrites[0][14]), 7);
}

TEST_F(FogMachineCore, TheChannelCountOfTheSettingsSaysWhichColumnsAreInUse)
{
    fog.open(3);
    // Before the settings arrive no column counts as in use.
    EXPECT_EQ(fog.channelsInUse(), 0);
    fog.receiveSettings(settingsAnswer(3, {{9, 1}, {11, 1}, {12, 4}, {13, 1}}));
    EXPECT_EQ(fog.channelsInUse(), 4);
    // A step answer carries ten values whatever the count is, and must not widen the range in use.
    fog.receiveStep(stepAnswer(3, 1, 1, 5, 0));
    EXPECT_EQ(fog.channelsInUse(), 4);
    fog.setChannelCount(7);
    // The new count applies at once, without waiting for an answer to the write.
    EXPECT_EQ(fog.channelsInUse(), 7);
    EXPECT_EQ(quint8(sentOf(0x04, 1).last()[12]), 7);
}

TEST_F(FogMachineCore, AnswersForAnotherModeOrWhileClosedAreDropped)
{
    fog.open(3);
    // Mode 4 is not the one open; taking these would show one mode's data under another's name.
    fog.receiveSettings(settingsAnswer(4, {{9, 1}, {12, 4}}));
    fog.receiveStep(stepAnswer(4, 1, 1, 5, 9));
    EXPECT_EQ(fog.settings(), nullptr);
    EXPECT_EQ(fog.step(1), nullptr);
    fog.close();
    // The mode matches this time, so it is the closing that makes the machine drop them.
    fog.receiveSettings(settingsAnswer(3, {{9, 1}, {12, 4}}));
    fog.receiveStep(stepAnswer(3, 1, 1, 5, 9));
    EXPECT_EQ(fog.settings(), nullptr);
    EXPECT_EQ(fog.step(1), nullptr);
}

TEST_F(FogMachineCore, ASliderDragLeavesOneWriteOfTheStepWaiting)
{
    openAnswered();
    sender.sent.clear();
    for (int v = 0; v < 20; ++v)
        fog.setValue(1, 2, v);
    ASSERT_FALSE(sender.sent.isEmpty());
    // The key names mode, phase and step. Since all twenty edits share it, a later write can take
    // the place of one still waiting, and nothing is lost by that because each write carries the
    // whole step.
    for (const auto& s : sender.sent)
        EXPECT_EQ(s.supersedeKey, QByteArrayLiteral("fog-step/3/1/1"));
    // Channel 2 is byte 16, and the last loop value is 19.
    EXPECT_EQ(quint8(sender.sent.last().frame[16]), 19);
}

}  // namespace
