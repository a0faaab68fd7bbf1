// The simulated controller's sound-control programs, byte by byte and independent of vantor's
// codecs.
#include "sim/core/room_controller.h"
#include "sim/sound/sound_program_image.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using answer_frames::sealed;
using Bytes = std::vector<std::pair<int, int>>;

// Drives the simulated controller with raw frames and reads its memory back through further
// frames, so that vantor's own codecs cannot hide a shared mistake. The helpers build step, copy
// and set-all frames from offset and value pairs; the fixture passes them to the controller and
// hands back its answers. Writes are checked by a later read of the same place, and a marker in
// channel 1 shows which step a value came from. The last test checks the stored program image
// without a controller.
QByteArray frame(int length, int sub, int action, const Bytes& at)
{
    // One byte short of the frame, because `sealed` completes the last position. Offsets in `at`
    // therefore have to stay below length - 1.
    QByteArray bytes(length - 1, '\0');
    const int head[] = {0xFA, length, 0x62, 0xB3, sub, action};
    for (int i = 0; i < 6; ++i)
        bytes[i] = char(head[i]);
    for (const auto& [offset, value] : at)
        bytes[offset] = char(value);
    return sealed(bytes, length);
}

// Program, group, slice, lamp, step of a step frame.
Bytes place(int program, int group, int slice, int lamp, int step)
{
    return {{7, program}, {8, group}, {9, slice}, {10, lamp}, {12, step}};
}

// Appends, so on a repeated offset the pair from `b` wins, since `frame` applies the pairs in
// order. A test can thus replace the total of 8 that `writeStep` sets with {15, 6}.
Bytes plus(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QByteArray readStep(int program, int group, int slice, int lamp, int step)
{
    return frame(70, 0x0B, 0, place(program, group, slice, lamp, step));
}

// A step of lamp `lamp` whose channel 1 holds `marker`.
QByteArray writeStep(int program, int group, int slice, int lamp, int step, int marker, Bytes more = {})
{
    return frame(70, 0x0B, 1, plus(plus(place(program, group, slice, lamp, step), {{15, 8}, {24, 1}, {33, marker}}), more));
}

QByteArray copy(int sourceLamp, int sourceStep, int targetLamp, int targetStep)
{
    // Three places of five bytes follow each other: source from byte 10, target from 15 and the
    // place on show from 20. Program 2, group 3 and slice 4 are fixed, so the steps a test copies
    // must be written there.
    return frame(30, 0x0B, 4,
                 {{6, 1}, {10, 2}, {11, 3}, {12, 4}, {13, sourceLamp}, {14, sourceStep}, {15, 2}, {16, 3}, {17, 4},
                  {18, targetLamp}, {19, targetStep}, {20, 2}, {21, 3}, {22, 4}, {23, 1}, {24, 1}});
}

class SoundModule : public ::testing::Test {
protected:
    std::vector<roomsim::Answer> send(const QByteArray& bytes)
    {
        return controller.handle(roomsim::Unit{roomsim::UnitKind::CommandFrame, bytes});
    }
    // A wrong number of answers fails the test without stopping it; with no answer at all the
    // result is an empty array.
    QByteArray only(const QByteArray& bytes)
    {
        const auto answers = send(bytes);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? QByteArray() : answers.front().bytes;
    }
    // Reads back program 2, group 3, slice 4, the place the copy and set-all tests write to. The
    // cast to quint8 keeps 255 from turning into -1 where char is signed.
    int channel1(int lamp, int step)
    {
        return quint8(only(readStep(2, 3, 4, lamp, step)).at(33));
    }

    // GoogleTest builds the fixture anew for each test, so each one starts with an empty
    // controller.
    roomsim::RoomController controller{roomsim::ControllerSettings{0xB3, 9600, {}}};
};

TEST_F(SoundModule, AStepIsStoredPerLampAndStepAndItsSliceFieldsPerGroupAndSlice)
{
    // Channel k sits in byte 32 + k, so byte 37 is channel 5. D0 07 is 2000 with the low byte
    // first. A step write gets no answer, hence the read that follows.
    EXPECT_TRUE(send(writeStep(2, 3, 4, 2, 5, 0, {{31, 0xD0}, {32, 0x07}, {37, 200}, {16, 0x80}, {30, 1}, {15, 6}}))
                    .empty());
    const QByteArray answer = only(readStep(2, 3, 4, 2, 5));
    ASSERT_EQ(answer.size(), 70);
    EXPECT_EQ(answer.left(6), QByteArray::fromHex("FD4662B30B00"));
    // Program 2, group 3, slice 4, lamp 2, a zero, step 5. Byte 6 lies between the two compared
    // pieces and is left unchecked.
    EXPECT_EQ(answer.mid(7, 6), QByteArray::fromHex("020304020005"));
    EXPECT_EQ(quint8(answer[15]), 6);
    EXPECT_EQ(quint8(answer[16]), 0x80);
    EXPECT_EQ(quint8(answer[30]), 1);
    EXPECT_EQ(answer.mid(31, 2), QByteArray::fromHex("D007"));
    EXPECT_EQ(quint8(answer[37]), 200);

    // Another step of the same slice shares the total and the multi-lamp control, not the values.
    const QByteArray other = only(readStep(2, 3, 4, 1, 1));
    EXPECT_EQ(quint8(other[15]), 6);
    EXPECT_EQ(quint8(other[30]), 1);
    EXPECT_EQ(quint8(other[37]), 0);
    // Another slice, another program: untouched.
    EXPECT_EQ(quint8(only(readStep(2, 3, 5, 2, 5))[37]), 0);
    EXPECT_EQ(quint8(only(readStep(3, 3, 4, 2, 5))[37]), 0);
    // No step 0, no group 31.
    EXPECT_TRUE(send(readStep(2, 3, 4, 2, 0)).empty());
    EXPECT_TRUE(send(readStep(2, 31, 4, 2, 1)).empty());
}

TEST_F(SoundModule, StepCopiesFollowTheirSelectors)
{
    struct Case {
        const char* name;
        QByteArray copy;
        std::vector<std::tuple<int, int, int>> expected;  // lamp, step, channel 1
    };
    // Each step starts with lamp * 10 + step in channel 1, so 25 is lamp 2, step 5. With 0xFF on
    // both sides the number is carried over: steps 1, 2 and 5 of lamp 2 arrive at the same steps
    // of lamp 1. Step 9 was not written, so copying it leaves 0 in the target. With 0xFF on the
    // source side alone, the target keeps its 15.
    const std::vector<Case> cases = {
        {"one step of one lamp", copy(1, 2, 1, 5), {{1, 5, 12}, {1, 2, 12}, {2, 5, 25}}},
        {"every step of a lamp", copy(2, 0xFF, 1, 0xFF), {{1, 1, 21}, {1, 2, 22}, {1, 5, 25}, {2, 1, 21}}},
        {"one step of every lamp", copy(0xFF, 1, 0xFF, 5), {{1, 5, 11}, {2, 5, 21}, {2, 1, 21}}},
        {"an empty step clears the target", copy(1, 9, 1, 2), {{1, 2, 0}, {1, 1, 11}}},
        {"a wildcard on one side only", copy(0xFF, 1, 1, 5), {{1, 5, 15}}},
    };
    for (const Case& c : cases) {
        // A new controller for each case, or the copies of one case would change the starting
        // values of the next.
        controller = roomsim::RoomController{roomsim::ControllerSettings{0xB3, 9600, {}}};
        for (int lamp : {1, 2})
            for (int step : {1, 2, 5})
                send(writeStep(2, 3, 4, lamp, step, lamp * 10 + step));
        EXPECT_TRUE(send(c.copy).empty()) << c.name;
        for (const auto& [lamp, step, value] : c.expected)
            EXPECT_EQ(channel1(lamp, step), value) << c.name << " lamp " << lamp << " step " << step;
    }
}

TEST_F(SoundModule, SetAllFramesClearFillAndSelectTheShownStep)
{
    struct Case {
        const char* name;
        int action;
        int value;
        int lamp1Value, lamp2Value;
        int lamp1Controlled;
    };
    // Both lamps start with 11 and 21 in channel 1 and 0x0F as their channel selection. Action 5
    // sets the values of the named lamp, action 6 those of both lamps, and action 7 leaves values
    // alone and changes the selection: 255 turns 0x0F into 0xFF, while 0 flips it to 0xF0.
    const std::vector<Case> cases = {
        {"fill the current lamp", 5, 255, 255, 21, 0x0F},
        {"clear every lamp", 6, 0, 0, 0, 0x0F},
        {"select every channel", 7, 255, 11, 21, 0xFF},
        {"invert the selection", 7, 0, 11, 21, 0xF0},
    };
    for (const Case& c : cases) {
        controller = roomsim::RoomController{roomsim::ControllerSettings{0xB3, 9600, {}}};
        for (int lamp : {1, 2})
            send(writeStep(2, 3, 4, lamp, 1, lamp * 10 + 1, {{16, 0x0F}}));
        // Bytes 7 to 12 name program 2, group 3, slice 4, lamp 1 of 2 and step 1, which is why
        // lamp 2 keeps its 21 under action 5.
        send(frame(30, 0x0B, c.action, {{6, c.value}, {7, 2}, {8, 3}, {9, 4}, {10, 1}, {11, 2}, {12, 1}}));
        EXPECT_EQ(channel1(1, 1), c.lamp1Value) << c.name;
        EXPECT_EQ(channel1(2, 1), c.lamp2Value) << c.name;
        EXPECT_EQ(quint8(only(readStep(2, 3, 4, 1, 1))[16]), c.lamp1Controlled) << c.name;
    }
}

TEST_F(SoundModule, SlicesFlagsOrderAndSettingsAreReadBackAsWritten)
{
    // Two slices starting at 5 with lengths 10 and 300. `fromHex` skips the blanks in the expected
    // text, so they can mark off the fields.
    send(frame(64, 0x0D, 1, {{7, 9}, {9, 2}, {10, 0x05}, {12, 0x0A}, {14, 0x2C}, {15, 0x01}}));
    EXPECT_EQ(only(frame(64, 0x0D, 0, {{7, 9}})).mid(4, 12), QByteArray::fromHex("0D0000090002 0500 0A00 2C01"));

    send(frame(95, 0x0E, 1, {{7, 9}, {10, 0x80}, {89, 0x04}}));
    const QByteArray flags = only(frame(95, 0x0E, 0, {{7, 9}}));
    // The write left byte 9 at zero; the answer fills in the 20 slices itself.
    EXPECT_EQ(quint8(flags[9]), 20);
    EXPECT_EQ(quint8(flags[10]), 0x80);
    EXPECT_EQ(quint8(flags[89]), 0x04);

    send(frame(64, 0x0C, 1, {{6, 1}, {7, 9}, {8, 3}, {9, 10}, {10, 1}, {11, 5}, {50, 0xA4}, {61, 0x23}}));
    const QByteArray order = only(frame(64, 0x0C, 0, {{6, 1}, {7, 9}, {8, 3}, {9, 10}}));
    EXPECT_EQ(order.mid(4, 8), QByteArray::fromHex("0C00010903 0A0105"));
    EXPECT_EQ(quint8(order[50]), 0xA4);
    EXPECT_EQ(quint8(order[61]), 0x23);
    // Order 4 was not written, so reading it shows that orders of one program are stored apart.
    EXPECT_EQ(quint8(only(frame(64, 0x0C, 0, {{7, 9}, {8, 4}}))[50]), 0);

    // 20 4E is 20000, and 55 comes back as 0x37.
    send(frame(32, 0x10, 1, {{7, 9}, {9, 0x20}, {10, 0x4E}, {11, 55}, {13, 3}}));
    EXPECT_EQ(only(frame(32, 0x10, 0, {{7, 9}})).mid(4, 10), QByteArray::fromHex("10000009 00204E3700 03"));
    // A fresh program: no slices, one frame.
    EXPECT_EQ(quint8(only(frame(64, 0x0D, 0, {{7, 1}}))[9]), 0);
    EXPECT_EQ(quint8(only(frame(32, 0x10, 0, {{7, 1}}))[13]), 1);

    // Action 2 stores the previewed program's number in a one-byte record, and action 3 puts 0
    // there.
    send(frame(32, 0x10, 2, {{7, 9}}));
    EXPECT_EQ(controller.state().record(QStringLiteral("sound-preview")), QByteArray(1, 9));
    send(frame(32, 0x10, 3, {{7, 9}}));
    EXPECT_EQ(controller.state().record(QStringLiteral("sound-preview")), QByteArray(1, 0));
}

TEST_F(SoundModule, AProgramCopyCarriesEverythingAndIsReported)
{
    // Source and target differ in slice count and in the place of their step, so a copy that
    // merged the two programs would show up below.
    send(frame(64, 0x0D, 1, {{7, 9}, {9, 1}, {12, 30}}));
    send(writeStep(9, 3, 4, 1, 1, 77));
    send(frame(64, 0x0D, 1, {{7, 3}, {9, 3}, {12, 10}}));
    send(writeStep(3, 1, 1, 1, 1, 5));

    const auto answers = send(frame(30, 0x0B, 4,
                                    {{6, 1}, {10, 9}, {11, 0xFF}, {12, 0xFF}, {13, 0xFF}, {14, 0xFF}, {15, 3},
                                     {16, 0xFF}, {17, 0xFF}, {18, 0xFF}, {19, 0xFF}, {20, 3}, {21, 0xFF},
                                     {22, 0xFF}, {23, 0xFF}, {24, 0xFF}}));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].bytes.left(5), QByteArray::fromHex("FD1464B364"));
    // One slice, first start 0, length 30: the target's three slices are gone.
    EXPECT_EQ(only(frame(64, 0x0D, 0, {{7, 3}})).mid(9, 5), QByteArray::fromHex("0100001E00"));
    EXPECT_EQ(quint8(only(readStep(3, 3, 4, 1, 1))[33]), 77);
    // The target's own step has no counterpart in program 9 and reads as 0 after the copy, so the
    // copy replaces the program rather than adding to it.
    EXPECT_EQ(quint8(only(readStep(3, 1, 1, 1, 1))[33]), 0);
    EXPECT_EQ(controller.state().files.at({33, 3}), controller.state().files.at({33, 9}));
}

TEST(SoundProgramImage, ReadsBackWhatItWroteAndWhatItCanOfADamagedFile)
{
    namespace img = roomsim::sound_image;
    // Fields are given values unlike their defaults, and the keys reach up to group 30, slice 20,
    // lamp 16 and step 32, so a field dropped or cut short by the image breaks the comparison.
    img::Program program;
    program.firstStart = 4;
    program.lengths = {10, 300};
    program.flags[3] = 0x40;
    program.returnDelay = 20000;
    program.skipAcceleration = 9;
    program.frameCount = 3;
    program.orders[19] = QByteArray(img::kOrderBytes, 'o');
    program.sliceFields[{30, 20}] = img::SliceFields{32, 2, 1};
    program.steps[{1, 2, 16, 32}] = QByteArray(img::kStepBytes, 'a');
    program.steps[{30, 20, 1, 1}] = QByteArray(img::kStepBytes, 'b');
    const QByteArray file = img::serialize(program);
    EXPECT_EQ(img::parse(file), program);

    // Without its last byte the file still gives the slices and one of the two steps; the step
    // record that is cut short is dropped. An empty file gives a default program.
    img::Program cut = img::parse(file.left(file.size() - 1));
    EXPECT_EQ(cut.steps.size(), 1u);
    EXPECT_EQ(cut.lengths, program.lengths);
    EXPECT_EQ(img::parse(QByteArray()), img::Program{});
}

}  // namespace
