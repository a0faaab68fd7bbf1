// The ambient-light step record and the editor's rules, against byte vectors written by hand.
#include "vantor/ambient/ambient_step_editor.h"

#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <gtest/gtest.h>

namespace {

using answer_frames::sealed;
using ambient_step::Key;
using ambient_step::Step;

// The controller's step frame, fields as given.
QByteArray stepAnswer(int program, int step, std::initializer_list<std::pair<int, int>> fields, int command = 0x35)
{
    // The fields are pairs of byte offset and value. The model byte is 0xB3 even for the editor
    // tests, which run as 0xB8, so those tests also rely on the editor not comparing it.
    return sealed({0xFD, 95, command, 0xB3, program, step}, 95, fields);
}

// Pins the byte offsets of a write. 1500 ms is 0x05DC, sent as 0x05 then 0xDC, and kHold goes out
// as 172. The total of 7 is not sent yet: byte 16 holds 0xFF, which tells the controller to keep
// its own total.
TEST(AmbientStepFrame, WriteCarriesEveryFieldWhereItBelongs)
{
    Step step;
    step.runMode = ambient_step::Single;
    step.runTimeMs = 1500;
    step.total = 7;
    // Circuits 11 and 12 get levels here although 0xB3 does not drive them, so the expected zeros
    // in bytes 21 and 22 show that they are masked out.
    step.levels = {50, ambient_step::kHold, 30, 40};
    //        FA  len cmd model prog step            mode  time(BE)   total  loops  circuits 9, 10 (11, 12 not live on B3)
    EXPECT_EQ(ambient_step::writeFrame(0xB3, Key{2, 3}, step).toHex(),
              sealed({0xFA, 95, 0x36, 0xB3, 2, 3}, 95, {{11, 1}, {12, 0x05}, {13, 0xDC}, {16, 0xFF}, {19, 50}, {20, 172}})
                  .toHex());

    // With writesTotal set, byte 16 carries the 7 itself instead of 0xFF. The same step is then
    // written for programs 9 and 8, so the difference in the loops byte comes from the program
    // number alone.
    step.writesTotal = true;
    step.loops = 6;
    const QByteArray cheering = ambient_step::writeFrame(0xB3, Key{9, 1}, step);
    EXPECT_EQ(quint8(cheering[16]), 7) << "a change of the total carries it";
    EXPECT_EQ(quint8(cheering[17]), 6) << "cheering has loops";
    EXPECT_EQ(quint8(ambient_step::writeFrame(0xB3, Key{8, 1}, step)[17]), 0) << "mode 8 has none";
}

// Both requests are 10-byte frames that differ in the command byte: 0x35 reads a step, 0xE0 runs
// it.
TEST(AmbientStepFrame, ReadAndTestAskForProgramAndStep)
{
    EXPECT_EQ(ambient_step::readRequest(0xB8, Key{9, 4}).toHex(), sealed({0xFA, 10, 0x35, 0xB8, 9, 4}, 10).toHex());
    EXPECT_EQ(ambient_step::testCommand(0xB8, Key{9, 4}).toHex(), sealed({0xFA, 10, 0xE0, 0xB8, 9, 4}, 10).toHex());
}

// Tells apart a known model without live circuits, which gives four false flags, and an unknown
// model, which gives nullopt. Both lead to a write whose four circuit bytes are zero.
TEST(AmbientCircuits, ModelsDriveTheirCircuitsAndWritesCarryOnlyThose)
{
    const struct {
        std::uint8_t model;
        std::optional<ambient_circuits::Live> live;
    } cases[] = {
        {0xB3, ambient_circuits::Live{true, true, false, false}}, {0xBA, ambient_circuits::Live{true, true, false, false}},
        {0xB8, ambient_circuits::Live{true, true, true, true}},   {0xB9, ambient_circuits::Live{true, true, true, true}},
        {0xB4, ambient_circuits::Live{}}, {0xB5, ambient_circuits::Live{}}, {0xB6, ambient_circuits::Live{}},
        {0xB7, ambient_circuits::Live{}}, {0xBB, ambient_circuits::Live{}},
        {0x00, std::nullopt}, {0xB2, std::nullopt}, {0xBC, std::nullopt},
    };
    Step step;
    // Four different non-zero levels, so a swapped circuit or one that should have been masked
    // shows up in the comparison.
    step.levels = {11, 22, 33, 44};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        EXPECT_EQ(ambient_circuits::liveFor(c.model), c.live);
        const QByteArray frame = ambient_step::writeFrame(c.model, Key{1, 1}, step);
        for (int circuit = 0; circuit < 4; ++circuit) {
            // Circuit 0 is lamp 9 and sits in byte 19, so circuit 3 is lamp 12 in byte 22.
            const bool live = c.live && (*c.live)[std::size_t(circuit)];
            EXPECT_EQ(quint8(frame[19 + circuit]), live ? step.levels[std::size_t(circuit)] : 0) << circuit;
        }
    }
}

// Each field of an answer is judged by itself, and one out of range leaves the step's old value.
// The cases mark the edges: modes 0 to 2, time up to 5000 ms, total 1 to 20, loops 1 to 10, and
// levels 0 to 100 or the hold value 172.
TEST(AmbientStepFrame, AnAnswerTakesOnlyWhatIsInRange)
{
    const ambient_circuits::Live all{true, true, true, true};
    // The values are run mode, time in ms, total, loops and the four levels. They differ from
    // those of the first case, so a field that was not taken is noticed.
    const Step before{ambient_step::Double, 800, 6, 3, {10, 20, 30, 40}};
    const struct {
        const char* what;
        int program;
        std::initializer_list<std::pair<int, int>> fields;
        Step expected;
    } cases[] = {
        {"all in range", 9, {{11, 1}, {12, 0x05}, {13, 0xDC}, {16, 20}, {17, 10}, {19, 0}, {20, 51}, {21, 100}, {22, 172}},
         {ambient_step::Single, 1500, 20, 10, {0, 51, 100, 172}}},
        {"all out of range", 9, {{11, 3}, {12, 0x13}, {13, 0x89}, {16, 21}, {17, 11}, {19, 101}, {20, 171}, {21, 173}, {22, 255}},
         before},
        {"total 0 and loops 0", 9, {{11, 0}, {12, 0x13}, {13, 0x88}, {16, 0}, {17, 0}, {19, 10}, {20, 20}, {21, 30}, {22, 40}},
         {ambient_step::AllAtOnce, 5000, 6, 3, {10, 20, 30, 40}}},
        {"loops only for cheering and booing", 4, {{11, 2}, {12, 0x03}, {13, 0x20}, {16, 6}, {17, 5}, {19, 10}, {20, 20}, {21, 30}, {22, 40}},
         {ambient_step::Double, 800, 6, 3, {10, 20, 30, 40}}},
    };
    // In the second case the time bytes 0x13 0x89 make 5001, one past the limit, so 800 stays;
    // 0x13 0x88 in the third make 5000 and are taken. The fourth sends 5 loops for program 4, and
    // the old 3 remain because loops belong to programs 9 and 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = ambient_step::decode(stepAnswer(c.program, 1, c.fields));
        ASSERT_TRUE(answer);
        Step step = before;
        ambient_step::applyTo(*answer, all, step);
        EXPECT_EQ(step, c.expected);
    }
}

// The answer carries levels for all four circuits, and the live flags decide which are taken. With
// two live circuits 80 and 90 are dropped, and with nullopt all four are.
TEST(AmbientStepFrame, CircuitsTheModelLacksAreNotTaken)
{
    const auto answer = ambient_step::decode(stepAnswer(1, 1, {{19, 60}, {20, 70}, {21, 80}, {22, 90}}, 0x36));
    ASSERT_TRUE(answer) << "answers come as 0x36 too";
    Step step;
    ambient_step::applyTo(*answer, ambient_circuits::Live{true, true, false, false}, step);
    EXPECT_EQ(step.levels, (std::array<int, 4>{60, 70, 0, 0}));
    Step none;
    ambient_step::applyTo(*answer, std::nullopt, none);
    EXPECT_EQ(none.levels, (std::array<int, 4>{}));
    // A step answer is 95 bytes long, so one cut to 94 must be refused by decode.
    EXPECT_FALSE(ambient_step::decode(stepAnswer(1, 1, {}).left(94)));
}

// Drives the editor without a page or a link: the tests pass answers to receive() and look at the
// frames the sender recorded.
class AmbientEditor : public ::testing::Test {
protected:
    RecordingFrameSender sender;
    FakeScheduler scheduler;
    std::uint8_t model = 0xB8;
    // The editor is declared last because it holds on to the members above: they are built before
    // it and destroyed after it. The model comes through a callback that reads the field.
    AmbientStepEditor editor{sender, scheduler, [this] { return model; }};

    QList<QByteArray> writes() const
    {
        QList<QByteArray> frames;
        // Byte 2 is the command. Keeping 0x36 leaves out the read requests, which go through the
        // same sender.
        for (const auto& sent : sender.sent)
            if (quint8(sent.frame[2]) == 0x36)
                frames << sent.frame;
        return frames;
    }
    QByteArray lastSent() const { return sender.sent.isEmpty() ? QByteArray() : sender.sent.last().frame; }
};

// Choosing a program sends a read of its step 1, and an edit made before the answer is held back.
// Writing at once would send default values for the other fields over those in the controller, so
// the edit is laid on the arrived step and that is written.
TEST_F(AmbientEditor, NothingIsWrittenBeforeTheStepArrivedThenTheEditGoesOnIt)
{
    editor.setProgram(3);
    EXPECT_EQ(lastSent().toHex(), ambient_step::readRequest(0xB8, Key{3, 1}).toHex());
    // Index 2 is the third circuit, so its level is expected in byte 21.
    editor.setLevel(2, 80);
    EXPECT_TRUE(writes().isEmpty());

    editor.receive(stepAnswer(3, 1, {{12, 0x01}, {13, 0x00}, {16, 5}, {19, 10}, {20, 20}, {21, 30}, {22, 40}}));
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(quint8(writes()[0][21]), 80) << "the held edit";
    EXPECT_EQ(quint8(writes()[0][19]), 10) << "the rest as the controller holds it";
    EXPECT_EQ(writes()[0].mid(12, 2).toHex(), "0100");
    EXPECT_EQ(editor.total(), 5);
}

// A late answer for program 4 must not count as the arrival of program 3: neither the total nor
// the arrived flag may change.
TEST_F(AmbientEditor, AnswersForAnotherProgramAreIgnored)
{
    editor.setProgram(3);
    editor.receive(stepAnswer(4, 1, {{16, 9}, {19, 77}}));
    EXPECT_FALSE(editor.arrived());
    EXPECT_EQ(editor.total(), 0);
    editor.receive(stepAnswer(3, 1, {{16, 9}, {19, 77}}));
    EXPECT_TRUE(editor.arrived());
    EXPECT_EQ(editor.shown().levels[0], 77);
}

// The order matters. The new total is written with step 8, the step on show, in byte 5; after that
// the editor moves to step 1 and asks for it, since step 8 no longer exists among five.
TEST_F(AmbientEditor, LoweringTheTotalBelowTheStepOnShowWritesItThenShowsStepOne)
{
    editor.setProgram(2);
    editor.receive(stepAnswer(2, 1, {{16, 10}}));
    editor.chooseStep(8);
    editor.receive(stepAnswer(2, 8, {{16, 10}, {19, 33}}));
    ASSERT_EQ(editor.chosenStep(), 8);

    editor.setTotal(5);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(quint8(writes()[0][16]), 5);
    EXPECT_EQ(quint8(writes()[0][5]), 8);
    EXPECT_EQ(editor.chosenStep(), 1);
    EXPECT_EQ(lastSent().toHex(), ambient_step::readRequest(0xB8, Key{2, 1}).toHex());

    // A later edit never goes to step 0, and waits for step 1 to arrive.
    editor.setRunTime(300);
    // The count stays at one because step 1 has been requested but has not arrived. Its answer
    // releases the held run time as the second write.
    EXPECT_EQ(writes().size(), 1);
    editor.receive(stepAnswer(2, 1, {{16, 5}}));
    ASSERT_EQ(writes().size(), 2);
    EXPECT_EQ(quint8(writes()[1][5]), 1);
    EXPECT_EQ(quint8(writes()[1][16]), 0xFF) << "only a change of the total writes it";
}

// The same move to step 1, this time caused by the controller: step 8 arrives with a total of 5.
// It leads to a new read but not to a write, as the user changed nothing.
TEST_F(AmbientEditor, AnAnswerWithATotalBelowTheStepOnShowMovesToStepOne)
{
    editor.setProgram(2);
    editor.receive(stepAnswer(2, 1, {{16, 10}}));
    editor.chooseStep(8);
    editor.receive(stepAnswer(2, 8, {{16, 5}}));
    EXPECT_EQ(editor.chosenStep(), 1);
    EXPECT_EQ(lastSent().toHex(), ambient_step::readRequest(0xB8, Key{2, 1}).toHex());
    EXPECT_TRUE(writes().isEmpty());
}

// The key belongs to the record being written, so two levels set on one step share it and a write
// to the next step has a different one.
TEST_F(AmbientEditor, SliderWritesOfOneStepShareASupersedeKey)
{
    editor.setProgram(1);
    editor.receive(stepAnswer(1, 1, {{16, 3}}));
    editor.setLevel(0, 10);
    editor.setLevel(0, 20);
    // The three frames are the read request from setProgram and the two writes, which is why the
    // writes are found at 1 and 2.
    ASSERT_EQ(sender.sent.size(), 3);
    EXPECT_FALSE(sender.sent[1].supersedeKey.isEmpty());
    EXPECT_EQ(sender.sent[1].supersedeKey, sender.sent[2].supersedeKey);
    editor.chooseStep(2);
    editor.receive(stepAnswer(1, 2, {{16, 3}}));
    editor.setLevel(0, 30);
    EXPECT_NE(sender.sent.last().supersedeKey, sender.sent[2].supersedeKey) << "another step is another record";
}

}  // namespace
