// The controller's answers to the worked examples of the protocol, without a line.
#include "pc_line.h"
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"

#include "common/controller_protocol.h"

#include <gtest/gtest.h>

using namespace roomsim;

namespace {

RoomController makeController(std::uint8_t model = 0xB3, int baud = 9600)
{
    ControllerSettings settings;
    settings.modelCode = model;
    settings.powerUpBaud = baud;
    settings.guard = controller_protocol::kDefaultGuardValue;
    return RoomController(settings);
}

// Feeds the bytes through the intake, as the line would, and collects all answers.
std::vector<Answer> exchange(RoomController& controller, const QByteArray& bytes)
{
    FrameIntake intake;
    std::vector<Answer> all;
    const auto units = intake.feed(bytes);
    EXPECT_EQ(units.size(), 1u) << "the request itself was not accepted: " << bytes.toHex().constData();
    for (const Unit& unit : units)
        for (Answer& answer : controller.handle(unit))
            all.push_back(answer);
    return all;
}

QByteArray onlyBytes(const std::vector<Answer>& answers)
{
    QByteArray bytes;
    for (const Answer& answer : answers)
        bytes += answer.bytes;
    return bytes;
}

QByteArray guardBytes()
{
    const auto& g = controller_protocol::kDefaultGuardValue;
    return QByteArray(reinterpret_cast<const char*>(g.data()), 4);
}

}  // namespace

TEST(ControllerGolden, ConnectionRequestIsAnsweredWithTheModelCode)
{
    for (std::uint8_t model : {std::uint8_t(0xB3), std::uint8_t(0xB8), std::uint8_t(0xBB)}) {
        RoomController controller = makeController(model);
        const QByteArray reply = onlyBytes(exchange(controller, QByteArray::fromHex("FA0AC9000000000000CD")));
        ASSERT_EQ(reply.size(), 10);
        EXPECT_EQ(reply.left(4), QByteArray::fromHex("FD0AC9") + char(model));
        EXPECT_EQ(static_cast<std::uint8_t>(reply[9]), controller_protocol::checksum(reply, 9));
    }
}

TEST(ControllerGolden, RestartExampleGivesTheNoticeAndThenARestart)
{
    RoomController controller = makeController(0xB8);
    const QByteArray request = QByteArray::fromHex("FA1464B80B") + QByteArray(14, '\0') + QByteArray::fromHex("35");
    const auto answers = exchange(controller, request);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].bytes.left(5), QByteArray::fromHex("FD1464B80B"));
    EXPECT_TRUE(answers[1].bytes.isEmpty());
    EXPECT_TRUE(answers[1].powerUpAfter);
}

TEST(ControllerGolden, CentralControlReadExampleIsAccepted)
{
    RoomController controller = makeController(0xB3);
    const QByteArray request =
        QByteArray::fromHex("FA1464B30200FFFFFFFFFF") + QByteArray(8, '\0') + QByteArray::fromHex("22");
    const QByteArray reply = onlyBytes(exchange(controller, request));
    ASSERT_EQ(reply.size(), 20);
    EXPECT_EQ(reply.left(6), QByteArray::fromHex("FD1464B30200"));
}

TEST(ControllerGolden, DeviceInformationExampleGivesFourLines)
{
    RoomController controller = makeController(0xB3);
    const auto answers = exchange(controller, QByteArray::fromHex("FA08DBB300000090"));
    ASSERT_EQ(answers.size(), 4u);
    for (int line = 1; line <= 4; ++line) {
        const QByteArray& reply = answers[static_cast<std::size_t>(line - 1)].bytes;
        ASSERT_EQ(reply.size(), 90);
        EXPECT_EQ(reply.left(5), QByteArray::fromHex("FD5ADBB3") + char(line));
        const int length = static_cast<std::uint8_t>(reply[5]);
        EXPECT_GT(length, 0);
        EXPECT_LE(length, 80);
        EXPECT_NE(reply[6 + length - 1], '\0');
    }
}

TEST(ControllerGolden, RateReadWithSevenFfReportsThePowerUpRate)
{
    RoomController controller = makeController(0xB3, 4800);
    const QByteArray request = QByteArray::fromHex("FA1464B30300FFFFFFFFFFFFFF") + QByteArray(6, '\0');
    const QByteArray reply = onlyBytes(exchange(controller, pc::withChecksum(request)));
    ASSERT_EQ(reply.size(), 20);
    EXPECT_EQ(static_cast<std::uint8_t>(reply[6]), 0x48);
    EXPECT_EQ(static_cast<std::uint8_t>(reply[12]), 0xFF);
}

TEST(ControllerGolden, RateSwitchIsAcknowledgedBeforeTheRateChanges)
{
    RoomController controller = makeController(0xB3);
    const auto answers = exchange(controller, pc::rateSwitch(0xB3));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].bytes.left(7), QByteArray::fromHex("FD1464B30301A5"));
    EXPECT_EQ(answers[0].baudAfter, 57600);
    EXPECT_EQ(controller.currentBaud(), 9600);
    controller.answerSent(answers[0]);
    EXPECT_EQ(controller.currentBaud(), 57600);
}

TEST(ControllerGolden, SettingsWriteOfTheListeningRateChangesOnlyThePowerUpRate)
{
    RoomController controller = makeController(0xB3, 9600);
    const auto answers = exchange(controller, pc::rateSwitch(0xB3, 0x48));
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(controller.currentBaud(), 9600);
    EXPECT_EQ(controller.powerUpBaud(), 4800);
}

TEST(ControllerGolden, GuardedCommandsActOnlyWithTheRightGuard)
{
    const QByteArray wrong = QByteArray::fromHex("01020304");
    {
        RoomController controller = makeController();
        controller.setCurrentBaud(57600);
        EXPECT_TRUE(exchange(controller, pc::farewell(0xB3, wrong)).empty());
        const auto answers = exchange(controller, pc::farewell(0xB3, guardBytes()));
        ASSERT_EQ(answers.size(), 1u);
        controller.answerSent(answers[0]);
        EXPECT_EQ(controller.currentBaud(), 9600);
    }
    {
        RoomController controller = makeController();
        controller.state().files[{17, 1}] = "data";
        const QByteArray formatWrong = pc::withChecksum(QByteArray::fromHex("FA1464B30800") + wrong + QByteArray(9, '\0'));
        EXPECT_TRUE(exchange(controller, formatWrong).empty());
        EXPECT_EQ(controller.state().files.size(), 1u);
        const QByteArray formatRight =
            pc::withChecksum(QByteArray::fromHex("FA1464B30800") + guardBytes() + QByteArray(9, '\0'));
        const QByteArray reply = onlyBytes(exchange(controller, formatRight));
        EXPECT_EQ(reply.left(5), QByteArray::fromHex("FD1464B308"));
        EXPECT_TRUE(controller.state().files.empty());
    }
}

TEST(ControllerGolden, FilePacketsCarryIndexFileAndNumber)
{
    RoomController controller = makeController(0xB3);
    QByteArray file(1300, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7);
    controller.state().files[{17, 3}] = file;
    const QByteArray header = onlyBytes(exchange(controller, pc::fileHeaderRequest(0xB3, 17, 3)));
    EXPECT_EQ(header.left(11), QByteArray::fromHex("FD0C6FB3020011030005 14"));
    const QByteArray last = onlyBytes(exchange(controller, pc::filePacketRequest(0xB3, 17, 3, 3)));
    ASSERT_EQ(last.size(), 527);
    EXPECT_EQ(last.left(4), QByteArray::fromHex("AAF2F1AA"));
    EXPECT_EQ(static_cast<std::uint8_t>(last[7]), 3);
    EXPECT_EQ(static_cast<std::uint8_t>(last[8]), 17);
    EXPECT_EQ(last.mid(9, 2), QByteArray::fromHex("0003"));
    EXPECT_EQ(last.mid(11, 276), file.mid(1024));
    EXPECT_EQ(last.mid(11 + 276, 236), QByteArray(236, '\0'));
    EXPECT_EQ(static_cast<std::uint8_t>(last[523]), controller_protocol::checksum(last, 523));
    EXPECT_EQ(last.right(3), QByteArray::fromHex("FF8889"));
    EXPECT_TRUE(onlyBytes(exchange(controller, pc::filePacketRequest(0xB3, 17, 3, 4))).isEmpty());
}

TEST(ControllerGolden, UnknownFilesAndIndexesAreNotAnswered)
{
    RoomController controller = makeController(0xB3);
    const std::pair<int, int> invalid[] = {{1, 1}, {17, 0}, {17, 17}, {33, 11}, {2, 2}, {3, 21}};
    for (const auto& [fileNo, index] : invalid)
        EXPECT_TRUE(onlyBytes(exchange(controller, pc::fileHeaderRequest(0xB3, fileNo, index))).isEmpty())
            << fileNo << "/" << index;
    EXPECT_EQ(onlyBytes(exchange(controller, pc::fileHeaderRequest(0xB3, 34, 1))).size(), 12);
}

TEST(ControllerGolden, ConfigurationPartFiveIsPacketsTwentyToThirtySixOfPartOne)
{
    RoomController controller = makeController(0xB3);
    const QByteArray header = onlyBytes(exchange(controller, pc::configPartHeaderRequest(0xB3, 5)));
    EXPECT_EQ(header.left(7), QByteArray::fromHex("FD0A82B3050011"));
    const QByteArray relabelled = onlyBytes(exchange(controller, pc::configPacketRequest(0xB3, 5, 1)));
    const QByteArray original = onlyBytes(exchange(controller, pc::configPacketRequest(0xB3, 1, 20)));
    ASSERT_EQ(relabelled.size(), 527);
    EXPECT_EQ(relabelled.left(4), QByteArray::fromHex("AAFF55AA"));
    EXPECT_EQ(static_cast<std::uint8_t>(relabelled[8]), 5);
    EXPECT_EQ(relabelled.mid(9, 2), QByteArray::fromHex("0001"));
    EXPECT_EQ(relabelled.mid(11, 512), original.mid(11, 512));
}

TEST(ControllerGolden, LibraryNamesComeInPagesOfFive)
{
    RoomController controller = makeController(0xB3);
    const QByteArray read = pc::withChecksum(QByteArray::fromHex("FA0C60B30300") + QByteArray(5, '\0'));
    {
        const auto answers = exchange(controller, read);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].bytes.left(8), QByteArray::fromHex("FDB460B303000100"));
    }
    for (int i = 1; i <= 7; ++i)
        controller.state().libraryNames.push_back(QByteArray("lib") + QByteArray::number(i));
    const auto answers = exchange(controller, read);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].bytes.mid(6, 2), QByteArray::fromHex("0107"));
    EXPECT_EQ(answers[1].bytes.mid(6, 2), QByteArray::fromHex("0207"));
    EXPECT_EQ(answers[1].bytes.mid(8, 5), QByteArray("\x04lib6", 5));
    EXPECT_EQ(answers[1].bytes.mid(8 + 33, 5), QByteArray("\x04lib7", 5));
    EXPECT_EQ(static_cast<std::uint8_t>(answers[1].bytes[8 + 66]), 0);
}

TEST(ControllerGolden, LampWriteIsStoredAndReadBack)
{
    RoomController controller = makeController(0xB3);
    QByteArray write = QByteArray::fromHex("FA2060B3010107010020 0A 04") + QByteArray("Spot", 4);
    write += QByteArray(16 - 4, '\0') + QByteArray::fromHex("05 0000");
    write = pc::withChecksum(write);
    ASSERT_EQ(write.size(), 32);
    const QByteArray echo = onlyBytes(exchange(controller, write));
    ASSERT_EQ(echo.size(), 32);
    EXPECT_EQ(echo.left(7), QByteArray::fromHex("FD2060B3010107"));
    EXPECT_EQ(echo.mid(7, 22), write.mid(7, 22));
    const QByteArray read = pc::withChecksum(QByteArray::fromHex("FA2060B301000701") + QByteArray(23, '\0'));
    const QByteArray reply = onlyBytes(exchange(controller, read));
    ASSERT_EQ(reply.size(), 32);
    EXPECT_EQ(reply.left(7), QByteArray::fromHex("FD2060B3010007"));
    EXPECT_EQ(reply.mid(7, 22), write.mid(7, 22));
}

TEST(ControllerGolden, ConnectTimeTablesAnswerEveryRecord)
{
    RoomController controller = makeController(0xB3);
    for (int group = 1; group <= 30; ++group) {
        const QByteArray groupRead =
            pc::withChecksum(QByteArray::fromHex("FA2860B3020001 00") + char(group) + char(1) + QByteArray(29, '\0'));
        const QByteArray groupReply = onlyBytes(exchange(controller, groupRead));
        ASSERT_EQ(groupReply.size(), 40);
        EXPECT_EQ(static_cast<std::uint8_t>(groupReply[8]), group);
        const QByteArray blockRead = pc::withChecksum(QByteArray::fromHex("FA2E60B30400") + char(group) + QByteArray(38, '\0'));
        const QByteArray blockReply = onlyBytes(exchange(controller, blockRead));
        ASSERT_EQ(blockReply.size(), 46);
        EXPECT_EQ(static_cast<std::uint8_t>(blockReply[6]), group);
        const QByteArray moduleRead = pc::withChecksum(QByteArray::fromHex("FA1461B3A100") + char(group) + QByteArray(12, '\0'));
        const QByteArray moduleReply = onlyBytes(exchange(controller, moduleRead));
        ASSERT_EQ(moduleReply.size(), 20);
        EXPECT_EQ(moduleReply.mid(6, 9), char(group) + QByteArray::fromHex("0102020302010101"));
    }
    for (int table : {0x80, 0x81})
        for (int page = 1; page <= 4; ++page) {
            const QByteArray read = pc::withChecksum(QByteArray::fromHex("FA1461B3A300") + char(table) + char(page) + QByteArray(11, '\0'));
            const QByteArray reply = onlyBytes(exchange(controller, read));
            ASSERT_EQ(reply.size(), 526);
            EXPECT_EQ(reply.left(4), QByteArray::fromHex("AAF6F7AA"));
            EXPECT_EQ(static_cast<std::uint8_t>(reply[6]), 0x61);
            EXPECT_EQ(static_cast<std::uint8_t>(reply[12]), page);
        }
}
