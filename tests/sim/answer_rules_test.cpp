// Which frames the controller answers, and with what shapes: reads and exchanges are answered,
// plain writes are not.
#include "pc_line.h"
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"

#include "common/controller_protocol.h"

#include <gtest/gtest.h>

#include <functional>

using namespace roomsim;

namespace {

QByteArray frameOf(const char* headHex, int length)
{
    QByteArray bytes = QByteArray::fromHex(headHex);
    bytes.append(QByteArray(length - 1 - bytes.size(), '\0'));
    return pc::withChecksum(bytes);
}

std::vector<int> answerLengths(RoomController& controller, const QByteArray& request)
{
    FrameIntake intake;
    std::vector<int> lengths;
    for (const Unit& unit : intake.feed(request))
        for (const Answer& answer : controller.handle(unit))
            if (!answer.bytes.isEmpty())
                lengths.push_back(static_cast<int>(answer.bytes.size()));
    return lengths;
}

struct AnswerCase {
    const char* name;
    QByteArray request;
    std::vector<int> answers;
};

}  // namespace

TEST(AnswerRules, ReadsAreAnsweredAndWritesAreNot)
{
    const std::vector<AnswerCase> cases = {
        {"connection request", pc::connectionRequest(), {10}},
        {"device information", QByteArray::fromHex("FA08DBB300000090"), {90, 90, 90, 90}},
        {"keep-alive", frameOf("FA1464B304", 20), {20}},
        {"rate switch to 57600", pc::rateSwitch(0xB3), {20}},
        {"rate switch to an unknown code", pc::rateSwitch(0xB3, 0x11), {}},
        {"rate switch to 14400, which a terminal cannot carry", pc::rateSwitch(0xB3, 0xA1), {}},
        {"serial settings read", frameOf("FA1464B30300FFFFFFFFFFFFFF", 20), {20}},
        {"serial settings write", frameOf("FA1464B3030196020A1400 01FF", 20), {}},
        {"scene settings read", frameOf("FA1464B3010005", 20), {20}},
        {"scene settings write", frameOf("FA1464B30101050102030405", 20), {}},
        {"lamp read", frameOf("FA2060B301000701", 32), {32}},
        {"lamp read of lamp 51", frameOf("FA2060B301003301", 32), {}},
        {"lamp delete all", frameOf("FA2060B301FF", 32), {32}},
        {"lamp delete one", frameOf("FA2060B301F107", 32), {}},
        {"group read", frameOf("FA2860B3020001000501", 40), {40}},
        {"group delete all", frameOf("FA2860B302FF01", 40), {40}},
        {"library table read (empty)", frameOf("FA0C60B30300", 12), {180}},
        {"library save", frameOf("FA0C60B303F1", 12), {12}},
        {"library delete all", frameOf("FA0C60B303FF", 12), {}},
        {"refresh", frameOf("FA1460B305", 20), {20}},
        {"channel block 31", frameOf("FA2E60B304001F", 46), {}},
        {"scene module record 0", frameOf("FA1461B3A10000", 20), {}},
        {"figure names page 5", frameOf("FA1461B3A3008005", 20), {}},
        {"configuration part 4 header", pc::configPartHeaderRequest(0xB3, 4), {}},
        {"configuration packet past the part", pc::configPacketRequest(0xB3, 2, 17), {}},
        {"file announcement", pc::fileAnnouncement(0xB3, 17, 1, 10), {12}},
        {"file packet without an announcement", pc::fileDataPacket(0xB3, 18, 1, 1, "abc"), {}},
    };
    for (const AnswerCase& c : cases) {
        ControllerSettings settings;
        settings.guard = controller_protocol::kDefaultGuardValue;
        RoomController controller(settings);
        EXPECT_EQ(answerLengths(controller, c.request), c.answers) << c.name;
    }
}

TEST(AnswerRules, WrittenLibraryPagesAreReadBack)
{
    RoomController controller{ControllerSettings{}};
    QByteArray page = QByteArray::fromHex("FAB460B3030101 06");  // page 1 of 6 names
    page.append(QByteArray(180 - 1 - page.size(), '\0'));
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = QByteArray("Wash ") + QByteArray::number(i + 1);
        page[8 + 33 * i] = static_cast<char>(name.size());
        page.replace(9 + 33 * i, name.size(), name);
    }
    page = pc::withChecksum(page);
    QByteArray second = QByteArray::fromHex("FAB460B3030102 06 04") + QByteArray("last");
    second.append(QByteArray(179 - second.size(), '\0'));
    second = pc::withChecksum(second);
    FrameIntake intake;
    for (const Unit& unit : intake.feed(page + second))
        EXPECT_TRUE(controller.handle(unit).empty());
    ASSERT_EQ(controller.state().libraryNames.size(), 6u);
    EXPECT_EQ(controller.state().libraryNames[0], QByteArray("Wash 1"));
    EXPECT_EQ(controller.state().libraryNames[5], QByteArray("last"));

    const auto units = intake.feed(frameOf("FA0C60B30300", 12));
    ASSERT_EQ(units.size(), 1u);
    const auto answers = controller.handle(units[0]);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].bytes.mid(8, 33), page.mid(8, 33));
    EXPECT_EQ(answers[1].bytes.mid(6, 7), QByteArray::fromHex("020604") + QByteArray("last"));
}

namespace {

std::vector<QByteArray> answersTo(RoomController& controller, const QByteArray& request)
{
    FrameIntake intake;
    std::vector<QByteArray> answers;
    for (const Unit& unit : intake.feed(request))
        for (const Answer& answer : controller.handle(unit))
            if (!answer.bytes.isEmpty())
                answers.push_back(answer.bytes);
    return answers;
}

std::uint8_t xorOf(const QByteArray& bytes, int count)
{
    std::uint8_t value = 0;
    for (int i = 0; i < count; ++i)
        value = static_cast<std::uint8_t>(value ^ static_cast<std::uint8_t>(bytes[i]));
    return value;
}

}  // namespace

// Controllers may fill the last byte of what they send any way they like.
TEST(AnswerRules, ReplyChecksumRuleFillsTheLastByteOfRepliesAndPackets)
{
    struct RuleCase {
        const char* name;
        wire::ChecksumRule rule;
        std::function<std::uint8_t(const QByteArray&, int)> expected;
    };
    const std::vector<RuleCase> cases = {
        {"sum", wire::ChecksumRule::Sum,
         [](const QByteArray& b, int n) { return controller_protocol::checksum(b, n); }},
        {"zero", wire::ChecksumRule::Zero, [](const QByteArray&, int) { return std::uint8_t(0); }},
        {"xor", wire::ChecksumRule::Xor, xorOf},
    };
    for (const RuleCase& c : cases) {
        ControllerSettings settings;
        settings.replyChecksum = c.rule;
        RoomController controller(settings);
        controller.state().files[{17, 2}] = QByteArray(600, 'x');

        const std::vector<QByteArray> connection = answersTo(controller, pc::connectionRequest());
        ASSERT_EQ(connection.size(), 1u) << c.name;
        EXPECT_EQ(std::uint8_t(connection[0][9]), c.expected(connection[0], 9)) << c.name;

        const std::vector<QByteArray> header = answersTo(controller, pc::fileHeaderRequest(0xB3, 17, 2));
        ASSERT_EQ(header.size(), 1u) << c.name;
        EXPECT_EQ(std::uint8_t(header[0][11]), c.expected(header[0], 11)) << c.name;

        const std::vector<QByteArray> packet = answersTo(controller, pc::filePacketRequest(0xB3, 17, 2, 1));
        ASSERT_EQ(packet.size(), 1u) << c.name;
        ASSERT_EQ(packet[0].size(), 527) << c.name;
        EXPECT_EQ(std::uint8_t(packet[0][523]), c.expected(packet[0], 523)) << c.name;
        EXPECT_EQ(packet[0].mid(524), QByteArray::fromHex("FF8889")) << c.name;
    }
}

TEST(AnswerRules, KeepAliveMayGoUnansweredWhileReadsAreStillAnswered)
{
    ControllerSettings settings;
    settings.answerKeepAlive = false;
    RoomController controller(settings);
    EXPECT_TRUE(answersTo(controller, frameOf("FA1464B304", 20)).empty());
    EXPECT_EQ(answersTo(controller, frameOf("FA1464B30300FFFFFFFFFFFFFF", 20)).size(), 1u);
}

// A controller may echo each stored write, or none: --echo-writes on|off. Reads and the
// acknowledgements the PC waits for are never touched.
TEST(AnswerRules, EchoWritesEchoesEveryStoredWriteOrNone)
{
    using Echo = ControllerSettings::EchoWrites;
    const QByteArray lampWrite = frameOf("FA2060B30101070100110801", 32);
    const QByteArray sceneWrite = frameOf("FA5F32B305", 95);
    struct EchoCase {
        const char* name;
        QByteArray request;
        // The heads (6 bytes) of the answers with the modules' own echoes, every write echoed, none.
        std::vector<const char*> asModulesDo, every, none;
    };
    const std::vector<EchoCase> cases = {
        {"lamp write: the patch table answers it", lampWrite, {"FD2060B30101"}, {"FD2060B30101"}, {}},
        {"scene record write: stored silently", sceneWrite, {}, {"FD5F32B30500"}, {}},
        {"lamp read", frameOf("FA2060B301000701", 32), {"FD2060B30100"}, {"FD2060B30100"}, {"FD2060B30100"}},
        {"library save: an acknowledgement", frameOf("FA0C60B303F1", 12), {"FD0C60B303F1"}, {"FD0C60B303F1"},
         {"FD0C60B303F1"}},
        {"scene settings write: a system command", frameOf("FA1464B30101050102030405", 20), {}, {}, {}},
    };
    for (const EchoCase& c : cases) {
        for (const auto& [mode, heads] : {std::pair{Echo::AsModulesDo, c.asModulesDo}, std::pair{Echo::Every, c.every},
                                          std::pair{Echo::None, c.none}}) {
            ControllerSettings settings;
            settings.echoWrites = mode;
            RoomController controller(settings);
            std::vector<QByteArray> expected;
            for (const char* head : heads)
                expected.push_back(QByteArray::fromHex(head));
            std::vector<QByteArray> got = answersTo(controller, c.request);
            for (QByteArray& answer : got)
                answer = answer.left(6);
            EXPECT_EQ(got, expected) << c.name << ", mode " << int(mode);
        }
    }
    // The echo is the write itself, as a reply.
    ControllerSettings settings;
    settings.echoWrites = Echo::Every;
    RoomController controller(settings);
    QByteArray echo = sceneWrite;
    echo[0] = char(0xFD);
    EXPECT_EQ(answersTo(controller, sceneWrite), std::vector<QByteArray>{pc::withChecksum(echo.left(94))});
}
