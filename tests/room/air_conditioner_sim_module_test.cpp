// The simulated controller's air conditioner, byte by byte and independent of vantor's codecs.
#include "sim/core/room_controller.h"

#include "answer_frames.h"
#include "hex_text.h"

#include <gtest/gtest.h>

namespace {

using answer_frames::sealed;

// Action 0 reads and 1 writes; each pair in fields is a byte offset and its value. Offsets must
// stay below 19, where the checksum sits.
QByteArray settingsFrame(int action, std::initializer_list<std::pair<int, int>> fields = {})
{
    QByteArray frame = sealed({0xFA, 0x14, 0x63, 0xB3, 0x02, action, 0xFF, 0x02}, 20);
    for (const auto& [offset, value] : fields)
        frame[offset] = char(value);
    // The first seal was made before the fields went in and may no longer fit them, so the last
    // byte is cut off and made anew.
    return sealed(frame.left(19), 20);
}

QByteArray controlFrame(int action, std::initializer_list<std::pair<int, int>> fields = {})
{
    QByteArray frame = sealed({0xFA, 0x14, 0x63, 0xB3, 0x01, action, action == 1 ? 1 : 0}, 20);
    for (const auto& [offset, value] : fields)
        frame[offset] = char(value);
    return sealed(frame.left(19), 20);
}

class AirConditionerModule : public ::testing::Test {
protected:
    std::vector<roomsim::Answer> send(const QByteArray& bytes)
    {
        return controller.handle(roomsim::Unit{roomsim::UnitKind::CommandFrame, bytes});
    }
    // Any other number of answers fails the test without stopping it; returning an empty array for
    // none keeps front() off an empty list.
    QByteArray only(const std::vector<roomsim::Answer>& answers)
    {
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? QByteArray() : answers.front().bytes;
    }

    // Made anew for each test; within one test the writes add up.
    roomsim::RoomController controller{roomsim::ControllerSettings{0xB3, 9600, {}}};
};

TEST_F(AirConditionerModule, FactorySettingsReadBackWithEveryField)
{
    const QByteArray answer = only(send(settingsFrame(0)));
    //                 hdr            6  7  fan dflt cen pnl adr mode spd set cur exh 18 cs
    EXPECT_EQ(answer, sealed({0xFD, 0x14, 0x63, 0xB3, 0x02, 0, 0xFF, 0x02, 1, 2, 1, 1, 1, 0x6A, 0x8A, 24, 26, 0x51}, 20));
}

TEST_F(AirConditionerModule, WriteChangesOnlyItsFieldAndFactoryRestoresAll)
{
    EXPECT_TRUE(send(settingsFrame(1, {{10, 24}})).empty()) << "a write has no answer";
    EXPECT_TRUE(send(settingsFrame(1, {{17, 0x50}})).empty());
    QByteArray answer = only(send(settingsFrame(0)));
    EXPECT_EQ(quint8(answer[10]), 24);
    EXPECT_EQ(quint8(answer[17]), 0x50);
    EXPECT_EQ(quint8(answer[8]), 1) << "untouched";
    EXPECT_EQ(quint8(answer[15]), 24) << "untouched";

    // 3 in byte 9 acts as an order: it brings back the factory values, central mode 1 and exhaust
    // 51 among them.
    send(settingsFrame(1, {{9, 3}}));
    answer = only(send(settingsFrame(0)));
    EXPECT_EQ(quint8(answer[10]), 1);
    EXPECT_EQ(quint8(answer[17]), 0x51);
}

TEST_F(AirConditionerModule, ControlIsAnsweredWithTheStatusOfUnitOne)
{
    //                                        unit .. mode spd room set exh
    EXPECT_EQ(only(send(controlFrame(0))), hexText("CA 01 00 6A 8A 1A 18 51 B9"));
    // A control write is answered like a read, with the state after the change. Mode 6B stays in
    // the later answers although their writes hold 0 in byte 8, so a zero byte leaves its field
    // alone.
    EXPECT_EQ(only(send(controlFrame(1, {{8, 0x6B}}))), hexText("CA 01 00 6B 8A 1A 18 51 B9"));
    EXPECT_EQ(only(send(controlFrame(1, {{12, 0x50}}))), hexText("CA 01 00 6B 8A 1A 18 50 B9"));
    EXPECT_EQ(only(send(controlFrame(1, {{9, 0x8D}, {11, 30}}))), hexText("CA 01 00 6B 8D 1A 1E 50 B9"));
}

}  // namespace
