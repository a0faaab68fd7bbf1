// The simulated controller's scene behaviour, byte by byte and independent of vantor's codecs.
#include "sim/core/room_controller.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using answer_frames::sealed;

QByteArray readLight(int model, int scene)
{
    return sealed({0xFA, 0x0A, 0x31, model, scene}, 10);
}

class SceneModule : public ::testing::Test {
protected:
    std::vector<roomsim::Answer> send(const QByteArray& bytes,
                                      roomsim::UnitKind kind = roomsim::UnitKind::CommandFrame)
    {
        return controller.handle(roomsim::Unit{kind, bytes});
    }

    QByteArray only(const std::vector<roomsim::Answer>& answers)
    {
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? QByteArray() : answers.front().bytes;
    }

    roomsim::RoomController controller{roomsim::ControllerSettings{0xB3, 9600, {}}};
};

TEST_F(SceneModule, UnwrittenSceneReadsAsAllCircuitsOnForTheModel)
{
    const QByteArray answer = only(send(readLight(0xB3, 5)));
    ASSERT_EQ(answer.size(), 95);
    EXPECT_EQ(quint8(answer[0]), 0xFD);
    EXPECT_EQ(quint8(answer[2]), 0x31);
    EXPECT_EQ(quint8(answer[4]), 5);
    EXPECT_EQ(quint8(answer[7]), 100);
    for (int b = 8; b <= 17; ++b)  // two dimmable and eight switched states
        EXPECT_EQ(quint8(answer[b]), 10) << b;
    EXPECT_EQ(quint8(answer[18]), 0);
    EXPECT_EQ(quint8(answer[20]), 100);
    EXPECT_EQ(quint8(answer[21]), 100);
}

TEST_F(SceneModule, WrittenRecordReadsBackAndCopiesOntoAnotherScene)
{
    QByteArray write = sealed({0xFA, 0x5F, 0x32, 0xB3, 3, 1, 0, 40, 11, 12, 10, 10, 11}, 95);
    write[20] = char(66);
    write[60] = char(0x5A);
    quint8 sum = 0;
    for (int j = 0; j < 94; ++j)
        sum = quint8(sum + quint8(write[j]));
    write[94] = char(sum);
    EXPECT_TRUE(send(write).empty()) << "a write has no answer";

    const QByteArray back = only(send(readLight(0xB3, 3)));
    EXPECT_EQ(back.mid(5, 89), write.mid(5, 89));
    EXPECT_EQ(quint8(back[0]), 0xFD);

    EXPECT_TRUE(send(sealed({0xFA, 0x14, 0xC0, 0xB3, 3, 0xFF, 0, 2, 0, 7, 0xFF, 0, 0, 7, 0xFF}, 20)).empty());
    const QByteArray copied = only(send(readLight(0xB3, 7)));
    EXPECT_EQ(quint8(copied[4]), 7);
    EXPECT_EQ(copied.mid(5, 89), write.mid(5, 89));
}

TEST_F(SceneModule, CopyOntoItselfOrFromTheBrightnessKeyIsIgnored)
{
    send(sealed({0xFA, 0x14, 0xC0, 0xB3, 25, 0xFF, 0, 2, 0, 7, 0xFF, 0, 0, 7, 0xFF}, 20));
    send(sealed({0xFA, 0x14, 0xC0, 0xB3, 7, 0xFF, 0, 2, 0, 7, 0xFF, 0, 0, 7, 0xFF}, 20));
    EXPECT_TRUE(controller.state().records.empty());
}

TEST_F(SceneModule, SceneKeyIsAnsweredWithItsKeyReportAndBrightness)
{
    QByteArray write = sealed({0xFA, 0x5F, 0x32, 0xB3, 9, 0, 0, 60}, 95);
    send(write);
    EXPECT_EQ(only(send(QByteArray::fromHex("FB09C0"), roomsim::UnitKind::KeyFrame)),
              QByteArray::fromHex("FCA90000B93C"));
    EXPECT_EQ(only(send(QByteArray::fromHex("FB19B1"), roomsim::UnitKind::KeyFrame)),
              QByteArray::fromHex("FCB90000B946"));
    EXPECT_EQ(only(send(QByteArray::fromHex("FB19B0"), roomsim::UnitKind::KeyFrame)),
              QByteArray::fromHex("FCB90000B93C"));
}

TEST_F(SceneModule, KeysThatAreNoSceneGetNoReport)
{
    EXPECT_TRUE(send(QByteArray::fromHex("FB19C0"), roomsim::UnitKind::KeyFrame).empty());
    EXPECT_TRUE(send(QByteArray::fromHex("FB25C0"), roomsim::UnitKind::KeyFrame).empty());
    EXPECT_TRUE(send(QByteArray::fromHex("FB05B1"), roomsim::UnitKind::KeyFrame).empty());
}

TEST_F(SceneModule, BrightnessStaysWithinZeroToHundred)
{
    QByteArray last;
    for (int i = 0; i < 3; ++i)
        last = only(send(QByteArray::fromHex("FB19B1"), roomsim::UnitKind::KeyFrame));
    EXPECT_EQ(quint8(last[5]), 100);
    for (int i = 0; i < 12; ++i)
        last = only(send(QByteArray::fromHex("FB19B0"), roomsim::UnitKind::KeyFrame));
    EXPECT_EQ(quint8(last[5]), 0);
}

}  // namespace
