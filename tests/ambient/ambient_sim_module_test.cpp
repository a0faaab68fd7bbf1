// The simulated controller's ambient-light steps, byte by byte and independent of vantor's codecs.
#include "sim/core/room_controller.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

namespace {

using answer_frames::sealed;

// Sends raw frames to the controller and checks its answers, so a mistake shared by the
// application's encoder and decoder cannot hide here.
class AmbientModule : public ::testing::Test {
protected:
    std::vector<roomsim::Answer> send(const QByteArray& bytes)
    {
        return controller.handle(roomsim::Unit{roomsim::UnitKind::CommandFrame, bytes});
    }
    // Expects exactly one answer, but returns an empty array when there is none, so front() is not
    // called on an empty list.
    QByteArray read(int program, int step)
    {
        const auto answers = send(sealed({0xFA, 10, 0x35, 0xB8, program, step}, 10));
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? QByteArray() : answers.front().bytes;
    }

    roomsim::RoomController controller{roomsim::ControllerSettings{0xB8, 9600, {}}};
};

// The total of 4 in byte 16 is the one field set in a fresh step.
TEST_F(AmbientModule, AFreshProgramAnswersFourEmptySteps)
{
    EXPECT_EQ(read(3, 2).toHex(), sealed({0xFD, 95, 0x35, 0xB8, 3, 2}, 95, {{16, 4}}).toHex());
}

// Levels, mode, time and loops belong to one step of one program, while the total is shared by the
// program's steps. Step 5, which was not written, therefore reports 7 too.
TEST_F(AmbientModule, AWriteIsStoredPerProgramAndStepAndTheTotalOnlyWhenGiven)
{
    //                                       prog step        mode  time 1500   total  loops  circuits 9-12
    EXPECT_TRUE(send(sealed({0xFA, 95, 0x36, 0xB8, 9, 2}, 95,
                            {{11, 2}, {12, 0x05}, {13, 0xDC}, {16, 7}, {17, 3}, {19, 100}, {20, 172}, {21, 0}, {22, 50}}))
                    .empty())
        << "a write has no answer";
    EXPECT_EQ(read(9, 2).toHex(), sealed({0xFD, 95, 0x35, 0xB8, 9, 2}, 95,
                                         {{11, 2}, {12, 0x05}, {13, 0xDC}, {16, 7}, {17, 3}, {19, 100}, {20, 172}, {22, 50}})
                                      .toHex());
    EXPECT_EQ(quint8(read(9, 5)[16]), 7) << "the total is the program's";
    EXPECT_EQ(quint8(read(10, 2)[19]), 0) << "booing is another program";

    // This goes to step 3 with 0xFF in the total byte: the level 9 is stored and the 7 from the
    // earlier write stays.
    send(sealed({0xFA, 95, 0x36, 0xB8, 9, 3}, 95, {{16, 0xFF}, {19, 9}}));
    EXPECT_EQ(quint8(read(9, 3)[16]), 7) << "255 keeps the total";
    EXPECT_EQ(quint8(read(9, 3)[19]), 9);
}

// Program 11 and step 21 lie one past the highest numbers, 10 and 20, and get no answer. A test
// command has no answer either but leaves its program and step in a record, even for step 6 of a
// program that has four steps.
TEST_F(AmbientModule, StepsOutsideTheProgramAreIgnoredAndTestsNoted)
{
    EXPECT_TRUE(send(sealed({0xFA, 10, 0x35, 0xB8, 11, 1}, 10)).empty());
    EXPECT_TRUE(send(sealed({0xFA, 10, 0x35, 0xB8, 1, 21}, 10)).empty());
    EXPECT_TRUE(send(sealed({0xFA, 10, 0xE0, 0xB8, 4, 6}, 10)).empty());
    EXPECT_EQ(controller.state().record(QStringLiteral("ambient-test")).toHex(), "0406");
    EXPECT_EQ(controller.state().record(QStringLiteral("ambient-tests")), "1");
}

}  // namespace
