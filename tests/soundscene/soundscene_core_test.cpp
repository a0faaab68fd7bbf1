// The sound scene program's step frames, step lists and editor rules, against byte vectors
// written by hand.
#include "vantor/soundscene/sound_step_editor.h"

#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <gtest/gtest.h>

namespace {

using answer_frames::sealed;
using sound_step::Key;
using sound_step::Place;
using sound_step::SetAll;
using sound_step::Step;
using step_lists::Copy;

// Tests the layers under the scene editor from the bottom up: the step codec, the rules for step
// lists and copies, and the editor that joins them. A `Step` is encoded into a 70-byte write or
// updated from a decoded answer; the list rules turn the current lamp and step into a copy order;
// the editor sends the resulting frames to a recording sender. Its tests depend on order: choosing
// a step sends a read, and writes for that step wait until its answer has been received. This
// place is shared by the tests, so expected frames carry 9, 3, 2.
const Place kPlace{9, 3, 2};

// The controller's step frame for program 9, group 3, slice 2.
QByteArray stepAnswer(int lamp, int step, std::initializer_list<std::pair<int, int>> fields)
{
    // The named fields are changed after the first sealing, so the frame is cut to 69 bytes and
    // sealed again. Byte 11 gives 4 lamps and byte 13 gives 10 channels unless a field replaces
    // them; byte 15, the total, starts at 0.
    QByteArray frame = sealed({0xFD, 70, 0x62, 0xB3, 0x0B, 0, 0, 9, 3, 2, lamp, 4, step, 10}, 70);
    for (const auto& [at, value] : fields)
        frame[at] = char(value);
    return sealed(frame.left(69), 70);
}

TEST(SoundStepFrame, WriteCarriesEveryFieldWhereItBelongs)
{
    Step step;
    step.librarySlot = 7;
    step.lampCount = 4;
    step.total = 12;
    step.multiLamp = sound_step::AllLamps;
    step.blackouts = {0, 5, 32, 255};
    step.onTimeMode = sound_step::Shared;
    step.preloads = {1, 0, 3};
    step.onTimeMs = 2000;
    // Ten usable channels cover values[0] to values[9], sent in bytes 33 to 42. values[4] lands in
    // byte 37, while values[10] would be byte 43 and stays zero.
    step.channels.usable = 10;
    step.channels.values[0] = 0x11;
    step.channels.values[4] = 200;
    step.channels.values[10] = 99;  // past the usable channels: not written
    step.channels.controlled[0] = true;
    // Channel flags run from the top bit of byte 16 on: index 9 is the second bit of the next
    // byte, so byte 17 becomes 0x40.
    step.channels.controlled[9] = true;
    const QByteArray expected = sealed(
        {0xFA, 70, 0x62, 0xB3, 0x0B,
         1,              // write
         7,              // library slot, as the controller named it
         9, 3, 2,        // program, group, slice
         2,              // lamp
         4,              // lamps in the group
         6,              // step
         0, 0,           // channel count (answers only), 0
         12,             // total
         0x80, 0x40, 0, 0,  // controlled: channels 1 and 10
         0, 5, 32, 255,  // blackouts
         1,              // one on-time for all
         1, 0, 3,        // preloads
         0, 0,
         1,              // all lamps together
         0xD0, 0x07,     // 2000 ms, low byte first
         0x11, 0, 0, 0, 200},
        70);
    EXPECT_EQ(sound_step::writeFrame(0xB3, kPlace, Key{2, 6}, step).toHex(), expected.toHex());
}

TEST(SoundStepFrame, ReadAsksForPlaceLampAndStepOnly)
{
    // A model other than the 0xB3 used elsewhere, which shows that byte 3 follows the argument.
    EXPECT_EQ(sound_step::readRequest(0xB8, kPlace, Key{1, 1}).toHex(),
              sealed({0xFA, 70, 0x62, 0xB8, 0x0B, 0, 0, 9, 3, 2, 1, 0, 1}, 70).toHex());
}

TEST(SoundStepFrame, SetAllFramesNameOperationAndValue)
{
    // The six operations are three actions with two values: 5 acts on the lamp on show, 6 on all
    // lamps, 7 on the channel selection. The value is 0 or 255.
    const struct {
        SetAll what;
        int action;
        int value;
    } cases[] = {
        {SetAll::ClearLamp, 5, 0}, {SetAll::FillLamp, 5, 255}, {SetAll::ClearAll, 6, 0},
        {SetAll::FillAll, 6, 255}, {SetAll::Uncontrol, 7, 0},  {SetAll::ControlAll, 7, 255},
    };
    for (const auto& c : cases) {
        //                                                          op        value    prog grp slc lamp count step
        EXPECT_EQ(sound_step::setAllFrame(0xB3, kPlace, c.what, 2, 4, 5).toHex(),
                  sealed({0xFA, 30, 0x62, 0xB3, 0x0B, c.action, c.value, 9, 3, 2, 2, 4, 5}, 30).toHex());
    }
}

// Source, target and the place on show are lamp and step pairs, each sent after program, group and
// slice. Here 255 in both steps copies all steps of lamp 3 to lamp 1 while step 4 is on show.
TEST(SoundStepFrame, CopyFrameHasSourceTargetAndShownPlace)
{
    //                                          op  1  0  0  0   source          target          shown
    EXPECT_EQ(sound_step::copyFrame(0xB3, kPlace, {3, 255}, {1, 255}, {1, 4}).toHex(),
              sealed({0xFA, 30, 0x62, 0xB3, 0x0B, 4, 1, 0, 0, 0, 9, 3, 2, 3, 255, 9, 3, 2, 1, 255, 9, 3, 2, 1, 4}, 30)
                  .toHex());
}

TEST(SoundStepFrame, AnAnswerTakesWhatIsInRange)
{
    // Starting values differ from the defaults of a new step where fields may be kept, so a kept
    // field can be told from one that was reset.
    Step before;
    before.blackouts = {1, 2, 3, 4};
    before.preloads = {5, 6, 7};
    before.onTimeMs = 300;
    before.onTimeMode = sound_step::Shared;
    before.multiLamp = sound_step::AllLamps;
    // A value out of range leaves the field as it was: 11 27 is 0x2711 = 10001 ms, one past the
    // limit, and the step keeps 300. Blackouts take 0 to 32 and 255, preloads 0 to 32. The total
    // is the exception, since 33 sets it to 0. `expect` makes the changes a case should cause.
    const struct {
        const char* what;
        std::initializer_list<std::pair<int, int>> fields;
        std::function<void(Step&)> expect;
    } cases[] = {
        {"on-time D0 07", {{31, 0xD0}, {32, 0x07}}, [](Step& s) { s.onTimeMs = 2000; }},
        {"on-time past 10000 is kept", {{31, 0x11}, {32, 0x27}}, [](Step&) {}},
        {"blackout 255 is all, 40 is kept", {{20, 255}, {21, 40}, {22, 0}, {23, 32}},
         [](Step& s) { s.blackouts = {255, 2, 0, 32}; }},
        {"preload 0 is none", {{25, 0}, {26, 33}, {27, 32}}, [](Step& s) { s.preloads = {0, 6, 32}; }},
        {"modes out of range are kept", {{24, 3}, {30, 2}}, [](Step&) {}},
        {"modes in range", {{24, 2}, {30, 0}}, [](Step& s) { s.onTimeMode = 2, s.multiLamp = 0; }},
        {"total 33 clears it", {{15, 33}}, [](Step& s) { s.total = 0; }},
        {"total 32", {{15, 32}}, [](Step& s) { s.total = 32; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray frame = stepAnswer(1, 1, {});
        // Unnamed fields as `before` holds them, so only the named ones can change.
        for (int i = 0; i < 4; ++i)
            frame[20 + i] = char(before.blackouts[std::size_t(i)]);
        for (int i = 0; i < 3; ++i)
            frame[25 + i] = char(before.preloads[std::size_t(i)]);
        // These bytes repeat the starting modes, and 2C 01 is the starting 300 ms. Left at zero
        // they would themselves be values to take over.
        frame[24] = 1;
        frame[30] = 1;
        frame[31] = 0x2C;
        frame[32] = 0x01;
        for (const auto& [at, value] : c.fields)
            frame[at] = char(value);
        const auto answer = sound_step::decode(sealed(frame.left(69), 70));
        ASSERT_TRUE(answer);
        Step step = before;
        sound_step::applyTo(*answer, step);
        // Library slot, lamp count and total come from the frame in every case, so they are set to
        // what `stepAnswer` puts there. The channels are copied from the result because this test
        // does not judge them.
        Step expected = before;
        expected.librarySlot = 0;
        expected.lampCount = 4;
        expected.total = 0;
        expected.channels = step.channels;
        c.expect(expected);
        EXPECT_EQ(step, expected);
    }
}

TEST(SoundStepFrame, UsableChannelsAreClampedAndOnlyStepFramesDecode)
{
    // Byte 13 claims 40 channels, and 32 is the most a step holds.
    const auto answer = sound_step::decode(stepAnswer(1, 1, {{13, 40}}));
    ASSERT_TRUE(answer);
    Step step;
    sound_step::applyTo(*answer, step);
    EXPECT_EQ(step.channels.usable, 32);
    // A frame is refused when it is too short, one byte too long, or has another code in byte 4.
    EXPECT_FALSE(sound_step::decode(stepAnswer(1, 1, {}).left(30)));
    EXPECT_FALSE(sound_step::decode(stepAnswer(1, 1, {}) + '\0'));
    EXPECT_FALSE(sound_step::decode(stepAnswer(1, 1, {{4, 0x0C}})));
}

TEST(StepLists, CopySources)
{
    // The sources are up to three steps before and three after the current one, within the total
    // and without the current step. For step 8 of 5 only step 5 remains of 5 to 7. With a total of
    // 32 the list ends at 31: step 29 offers 26, 27, 28, 30 and 31.
    const struct {
        int current;
        int total;
        QList<int> sources;
    } cases[] = {
        {2, 10, {1, 3, 4, 5}}, {31, 32, {28, 29, 30}}, {1, 1, {}},     {1, 32, {2, 3, 4}},
        {5, 6, {2, 3, 4, 6}},  {8, 5, {5}},           {29, 32, {26, 27, 28, 30, 31}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step_lists::copySources(c.current, c.total), c.sources) << c.current << " of " << c.total;
    // A choice still in the list is kept, otherwise the first entry takes its place; an empty list
    // gives no choice.
    EXPECT_EQ(step_lists::keepChoice({1, 3, 4}, 3), 3);
    EXPECT_EQ(step_lists::keepChoice({1, 3, 4}, 2), 1);
    EXPECT_EQ(step_lists::keepChoice({}, 2), std::nullopt);
}

TEST(StepLists, WhatEachCopyCopies)
{
    using Order = std::optional<step_lists::CopyOrder>;
    // Takes source lamp, source step, target lamp and target step, so that a table row reads like
    // the copy it expects.
    const auto order = [](int sl, int ss, int tl, int ts) { return Order(step_lists::CopyOrder{{sl, ss}, {tl, ts}}); };
    // The state is current lamp, current step, chosen step and chosen lamp. No order results when
    // the source step would be 0, when nothing is chosen, when there is no current step, or when a
    // lamp would be copied onto itself. 255 means all: chosen lamp 4 gives (4, 255) to (2, 255),
    // and step 3 of all lamps gives (255, 3) to (255, 5).
    const struct {
        const char* what;
        Copy command;
        step_lists::CopyState state;
        Order expected;
    } cases[] = {
        {"previous step on 1", Copy::PreviousStep, {2, 1, {}, {}}, std::nullopt},
        {"previous step on 2", Copy::PreviousStep, {2, 2, {}, {}}, order(2, 1, 2, 2)},
        {"step before previous on 2", Copy::StepBeforePrevious, {2, 2, {}, {}}, std::nullopt},
        {"step before previous on 5", Copy::StepBeforePrevious, {2, 5, {}, {}}, order(2, 3, 2, 5)},
        {"chosen step, none chosen", Copy::ChosenStep, {2, 5, {}, {}}, std::nullopt},
        {"chosen step 7", Copy::ChosenStep, {2, 5, 7, {}}, order(2, 7, 2, 5)},
        {"all lamps, no current step", Copy::ChosenStepOfAllLamps, {2, 0, 3, {}}, std::nullopt},
        {"all lamps step 3", Copy::ChosenStepOfAllLamps, {2, 5, 3, {}}, order(255, 3, 255, 5)},
        {"lamp onto itself", Copy::ChosenLamp, {2, 5, {}, 2}, std::nullopt},
        {"lamp 4", Copy::ChosenLamp, {2, 5, {}, 4}, order(4, 255, 2, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Order got = step_lists::copyOrder(c.command, c.state);
        // Stops the case on a mismatch, since `expected` is dereferenced below whenever an order
        // was returned.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->source.lamp, c.expected->source.lamp);
            EXPECT_EQ(got->source.step, c.expected->source.step);
            EXPECT_EQ(got->target.lamp, c.expected->target.lamp);
            EXPECT_EQ(got->target.step, c.expected->target.step);
        }
    }
}

// Puts the editor on lamp 1, step 1 with an answer already received: library slot 7, 4 lamps,
// total 10. The read sent on opening is then cleared, so the tests count just their own frames.
class SoundEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.open();
        editor.receive(stepAnswer(1, 1, {{6, 7}, {15, 10}}));
        sender.sent.clear();
    }
    QList<QByteArray> writes() const
    {
        QList<QByteArray> frames;
        for (const auto& sent : sender.sent)
            if (sent.frame.size() == 70 && sent.frame[5] == 1)
                frames << sent.frame;
        return frames;
    }
    QByteArray lastSent() const { return sender.sent.isEmpty() ? QByteArray() : sender.sent.last().frame; }

    // Sender and scheduler come before the editor because members are constructed in this order
    // and the editor's initializer uses both.
    RecordingFrameSender sender;
    FakeScheduler scheduler;
    SoundStepEditor editor{sender, scheduler, [] { return std::uint8_t(0xB3); }, kPlace};
};

TEST_F(SoundEditor, LoweringTheTotalWritesItWithTheStepOnShowThenReadsStepOne)
{
    editor.chooseStep(5);
    editor.receive(stepAnswer(1, 5, {{6, 7}, {15, 10}, {33, 0x55}}));
    // Total 3 lies below step 5. The editor first writes the new total with step 5 and its values,
    // then moves to step 1 and asks for it.
    editor.setTotal(3);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(quint8(writes()[0][12]), 5) << "the old step's values stay on the old step";
    EXPECT_EQ(quint8(writes()[0][15]), 3);
    EXPECT_EQ(editor.step(), 1);
    EXPECT_EQ(lastSent().toHex(), sound_step::readRequest(0xB3, kPlace, Key{1, 1}).toHex());
    // Step 1 has been requested but not received, so this change sends no write; otherwise the
    // values still held from step 5 could end up in step 1.
    editor.setOnTime(500);
    EXPECT_EQ(writes().size(), 1) << "step 1 is written only once it has arrived";
}

TEST_F(SoundEditor, ByteSixOfAWriteIsTheLastAnswers)
{
    // The answer received in SetUp named slot 7, and the write has to give that same number back
    // in byte 6.
    editor.setOnTime(2000);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(quint8(writes()[0][6]), 7);
    EXPECT_EQ(writes()[0].mid(31, 2).toHex(), "d007");
    EXPECT_EQ(quint8(writes()[0][11]), 4) << "the group's lamp count as answered";
}

TEST_F(SoundEditor, LampsTheEditorCannotShowAreIgnored)
{
    // A lamp is taken when it lies in 1 to 8 and within the answered count. Lamp 5 of 4 fails on
    // the count, lamp 9 of 12 on the limit of 8, and lamp 8 of 12 passes.
    const struct {
        int lamp;
        int count;
        bool taken;
    } cases[] = {{2, 4, true}, {5, 4, false}, {0, 4, false}, {9, 12, false}, {8, 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lamp);
        // Lamps 0 and 9 cannot be chosen, so the editor is put on the nearest valid lamp, and the
        // answer for the other lamp must then leave it there.
        editor.chooseLamp(std::clamp(c.lamp, 1, 8));
        const int before = editor.lamp();
        editor.receive(stepAnswer(c.lamp, 1, {{11, c.count}, {33, 0x42}}));
        // Both conditions are needed: the step must count as received and must show the 0x42 of
        // this very answer.
        EXPECT_EQ(editor.arrived() && editor.shown().channels.values[0] == 0x42, c.taken);
        EXPECT_EQ(editor.lamp(), before);
        // Leaves the lamp, so that a step received in one case cannot pass as received in the
        // next.
        editor.chooseLamp(before == 1 ? 2 : 1);
    }
}

TEST_F(SoundEditor, CopiesAndSetAllReadTheStepOnShowAgain)
{
    editor.chooseStep(5);
    editor.receive(stepAnswer(1, 5, {{15, 10}}));
    sender.sent.clear();
    // From step 5 the source is step 3. The copy frame goes out first and the read second, since
    // the controller has to hold the copied values before it is asked for them.
    ASSERT_TRUE(editor.copy(Copy::StepBeforePrevious, {}, {}));
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(sender.sent[0].frame.toHex(), sound_step::copyFrame(0xB3, kPlace, {1, 3}, {1, 5}, {1, 5}).toHex());
    EXPECT_EQ(sender.sent[1].frame.toHex(), sound_step::readRequest(0xB3, kPlace, Key{1, 5}).toHex());
    EXPECT_FALSE(editor.arrived()) << "a fader move now waits for the copied step";
    editor.setChannels({});
    EXPECT_TRUE(writes().isEmpty());

    // This answer ends the wait caused by the copy; the set-all command is then tried on a step
    // that has arrived.
    editor.receive(stepAnswer(1, 5, {{15, 10}}));
    sender.sent.clear();
    editor.setAll(SetAll::FillLamp);
    ASSERT_EQ(sender.sent.size(), 2);
    // The set-all frame asks for a pause of 100 ms after it, before the read follows.
    EXPECT_EQ(sender.sent[0].delayAfterMs, 100);
    EXPECT_EQ(sender.sent[1].frame.toHex(), sound_step::readRequest(0xB3, kPlace, Key{1, 5}).toHex());

    sender.sent.clear();
    // From step 2 the source would be step 0, so `copy` returns false and sends no frame.
    editor.chooseStep(2);
    EXPECT_FALSE(editor.copy(Copy::StepBeforePrevious, {}, {}));
    EXPECT_EQ(sender.sent.size(), 1) << "only the read of step 2";
}

TEST_F(SoundEditor, FaderWritesShareTheStepsSupersedeKey)
{
    // Two fader positions for the same step give two writes with the same key that is not empty.
    // Index 4 is byte 37, and the second write holds the later value.
    channel_strip::Channels channels;
    channels.values[4] = 100;
    editor.setChannels(channels);
    channels.values[4] = 200;
    editor.setChannels(channels);
    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(quint8(writes()[1][37]), 200);
    EXPECT_FALSE(sender.sent[0].supersedeKey.isEmpty());
    EXPECT_EQ(sender.sent[0].supersedeKey, sender.sent[1].supersedeKey);
}

TEST_F(SoundEditor, AnAnswerWithATotalBelowTheStepOnShowReadsStepOne)
{
    // The answer for step 8 says there are 6 steps. The editor then goes to step 1 and reads it,
    // just as when the user lowers the total.
    editor.chooseStep(8);
    editor.receive(stepAnswer(1, 8, {{15, 6}}));
    EXPECT_EQ(editor.step(), 1);
    EXPECT_EQ(lastSent().toHex(), sound_step::readRequest(0xB3, kPlace, Key{1, 1}).toHex());
}

}  // namespace
