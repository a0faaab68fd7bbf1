// Faults and reports on demand, seen from the PC's end of the pty.
#include "sim_fixture.h"

#include <QTest>

using roomsim::FaultPlan;
using roomsim::FaultRule;

namespace {
// Silence can only be shown by waiting, and readFor sits out its whole span, so each check with
// this constant costs the test 600 ms.
constexpr int kSilenceMs = 600;

// Builds a plan with one rule aimed at a single answer. Answers are counted from 1 across the
// whole run, so nth = 2 after a connection request hits whatever is answered next. The delay stays
// 0 for dropping and corrupting, where the tests don't use it.
FaultPlan planOf(FaultRule::Action action, long long nth, int delayMs = 0)
{
    FaultPlan plan;
    FaultRule rule;
    rule.action = action;
    rule.nth = nth;
    rule.delayMs = delayMs;
    plan.rules.push_back(rule);
    return plan;
}
}  // namespace

// Three requests give answers 1, 2 and 3, of which only the second is lost. The final count of 3
// shows that a dropped answer still counts as produced, which is what keeps nth predictable.
TEST_F(SimOnPty, DroppedAnswerIsMissingAndTheNextRequestIsAnsweredAgain)
{
    roomsim::SimulatorOptions options;
    options.faults = planOf(FaultRule::Action::Drop, 2);
    startSimulator(options);
    EXPECT_EQ(ask(pc::connectionRequest(), 10).size(), 10);
    line.send(pc::connectionRequest());
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    EXPECT_EQ(ask(pc::connectionRequest(), 10).size(), 10);
    EXPECT_EQ(sim->answersProduced(), 3);
}

// Answer 1 goes to the connection request, so the rule for answer 2 hits the rate acknowledgement.
// The PC hears nothing, yet the controller must change its rate as if the acknowledgement had gone
// out.
TEST_F(SimOnPty, DroppedRateAcknowledgementStillSwitchesTheController)
{
    roomsim::SimulatorOptions options;
    options.faults = planOf(FaultRule::Action::Drop, 2);
    startSimulator(options);
    ASSERT_EQ(ask(pc::connectionRequest(), 10).size(), 10);
    line.send(pc::rateSwitch(kModel));
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    // The rate is polled until it changes or the time limit passes, because the switch is not
    // promised to be complete when the silent reading ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim->currentBaud() == 57600; }, kTimeoutMs));
    EXPECT_EQ(sim->answersProduced(), 2) << "the acknowledgement was produced and dropped";
}

TEST_F(SimOnPty, CorruptedAnswerDiffersInOneByte)
{
    roomsim::SimulatorOptions options;
    options.faults = planOf(FaultRule::Action::Corrupt, 1);
    // The offset belongs to the plan and not to a rule, so it would be shared by all corrupting
    // rules of that plan.
    options.faults.corruptOffset = 3;
    startSimulator(options);
    const QByteArray reply = ask(pc::connectionRequest(), 10);
    ASSERT_EQ(reply.size(), 10);
    // Byte 3 carries the model code 0xB3. Corruption flips all its bits, so the PC sees 0x4C.
    EXPECT_EQ(static_cast<std::uint8_t>(reply[3]), 0xB3 ^ 0xFF);
    // The second answer has the intact 0xB3 again, since the rule names answer 1 alone.
    EXPECT_EQ(ask(pc::connectionRequest(), 10).left(4), QByteArray::fromHex("FD0AC9B3"));
}

TEST_F(SimOnPty, DelayedAnswerArrivesLate)
{
    roomsim::SimulatorOptions options;
    // The 1500 ms delay is far longer than the 300 ms of expected silence below, which leaves room
    // for a slow machine. The later read then has to collect the same answer, late but whole.
    options.faults = planOf(FaultRule::Action::Delay, 1, 1500);
    startSimulator(options);
    line.send(pc::connectionRequest());
    EXPECT_TRUE(line.readFor(300).isEmpty());
    EXPECT_EQ(line.readCount(10, kTimeoutMs).left(3), QByteArray::fromHex("FD0AC9"));
}

TEST_F(SimOnPty, ShareOfAnswersIsDropped)
{
    roomsim::SimulatorOptions options;
    FaultRule rule;
    rule.action = FaultRule::Action::Drop;
    // A share of 1.0 hits each answer, so the outcome doesn't depend on chance. No nth is set
    // here, as the rule selects by proportion and not by position.
    rule.share = 1.0;
    options.faults.rules.push_back(rule);
    startSimulator(options);
    line.send(pc::connectionRequest());
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    // An empty plan replaces the old one while the simulator runs, and answers must come back
    // without a restart.
    sim->setFaultPlan(FaultPlan{});
    EXPECT_EQ(ask(pc::connectionRequest(), 10).size(), 10);
}

TEST_F(SimOnPty, SilentControllerIgnoresEverything)
{
    startSimulator();
    sim->setSilent(true);
    line.send(pc::connectionRequest());
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    // Silence goes deeper than a dropped answer: the request isn't even recorded as received,
    // whereas with a Drop rule the controller handles it and only the reply is lost.
    EXPECT_TRUE(sim->received().empty());
    sim->setSilent(false);
    EXPECT_EQ(ask(pc::connectionRequest(), 10).size(), 10);
}

TEST_F(SimOnPty, ReportsOnDemandReachThePc)
{
    startSimulator();
    // The second argument, 80, shows up as 0x50 in the last byte of the expected report, and the
    // key 0xA5 as its second byte.
    sim->sendSceneKeyReport(0xA5, 80);
    EXPECT_EQ(line.readCount(6, kTimeoutMs), QByteArray::fromHex("FCA50000B950"));
    roomsim::system_frames::AirConditionerStatus status;
    status.mode = 2;
    status.fanSpeed = 3;
    status.roomTemperature = 27;
    status.setTemperature = 22;
    status.exhaustFan = 0x51;
    sim->sendAirConditionerStatus(status);
    // The fields appear in the order they are set above: 02, 03, then 27 as 1B, 22 as 16, and 51.
    // The spaces only help the reader, since fromHex skips them.
    EXPECT_EQ(line.readCount(9, kTimeoutMs), QByteArray::fromHex("CA01000203 1B 16 51 B9"));
}

TEST_F(SimOnPty, RestartNoticeOnDemandReturnsToThePowerUpRate)
{
    startSimulator();
    connectAndSwitch();
    sim->sendRestartNotice();
    EXPECT_EQ(line.readCount(20, kTimeoutMs).left(5), QByteArray::fromHex("FD1464B30B"));
    // Waiting until everything is sent keeps the rate check from racing with a notice that is
    // still on its way out.
    ASSERT_TRUE(sim->waitUntilSent(kTimeoutMs));
    EXPECT_EQ(sim->currentBaud(), 9600);
}

TEST_F(SimOnPty, IdleResetReturnsToThePowerUpRate)
{
    roomsim::SimulatorOptions options;
    // The PC sends nothing after connectAndSwitch, so 300 ms of quiet is enough to make the
    // controller give up the 57600 session.
    options.idleResetMs = 300;
    startSimulator(options);
    connectAndSwitch();
    bool back = false;
    // At most 200 rounds of 50 ms, about 10 seconds, and the loop ends as soon as the rate is
    // back. The read serves as the pause between looks.
    for (int i = 0; i < 200 && !back; ++i) {
        back = sim->currentBaud() == 9600;
        if (!back)
            line.readFor(50);
    }
    EXPECT_TRUE(back);
}

// Faults reach what pages receive too: the echo of a page's write and the answer to its read.
TEST_F(SimOnPty, CorruptionReachesPageEchoesAndReads)
{
    roomsim::SimulatorOptions options;
    options.echoWrites = roomsim::ControllerSettings::EchoWrites::Every;
    // connectAndSwitch uses up answers 1 and 2, so the echo of the write is answer 3 and the reply
    // to the first read is answer 4. Any further exchange put in between would shift both rules.
    options.faults = planOf(FaultRule::Action::Corrupt, 3);
    FaultRule readRule;
    readRule.action = FaultRule::Action::Corrupt;
    readRule.nth = 4;
    options.faults.rules.push_back(readRule);
    startSimulator(options);
    connectAndSwitch();  // answers 1 and 2

    // 94 bytes plus the checksum make 95, which is the 0x5F in the frame's length byte.
    QByteArray record(94, char(1));
    record.replace(0, 5, QByteArray::fromHex("FA5F32B305"));
    const QByteArray write = pc::withChecksum(record);
    ASSERT_EQ(write.size(), 95);
    // An echo repeats the write with FD in place of FA. That changes the sum, so the old checksum
    // is cut off with left(94) and a new one is added before comparing.
    QByteArray intactEcho = write;
    intactEcho[0] = char(0xFD);
    intactEcho = pc::withChecksum(intactEcho.left(94));
    const QByteArray echo = ask(write, 95);
    ASSERT_EQ(echo.size(), 95);
    int differing = 0;
    for (int i = 0; i < 95; ++i)
        differing += echo[i] != intactEcho[i] ? 1 : 0;
    // Exactly one difference means the byte is flipped after the checksum was computed. If the sum
    // were renewed after a flipped data byte, two bytes would differ.
    EXPECT_EQ(differing, 1);

    const QByteArray read = ask(pc::frame({0xFA, 0x0A, 0x31, kModel, 0x05, 0, 0, 0, 0}), 95);
    ASSERT_EQ(read.size(), 95);
    // The repeated read is answer 5, which no rule touches, so it must differ from the corrupted
    // answer 4.
    EXPECT_NE(read, ask(pc::frame({0xFA, 0x0A, 0x31, kModel, 0x05, 0, 0, 0, 0}), 95));
}
