// The PC's view of the simulator over a real pseudo-terminal: line rates and system commands.
#include "sim_fixture.h"

#include "common/controller_protocol.h"

using roomsim::SimulatorOptions;

namespace {
// Long enough that a paced answer would have arrived even on a loaded machine.
constexpr int kSilenceMs = 600;

// Copies the first four bytes of the default guard into the form that pc::farewell expects, so the
// test and the controller settings share one source for the value.
QByteArray guardBytes()
{
    const auto& g = controller_protocol::kDefaultGuardValue;
    return QByteArray(reinterpret_cast<const char*>(g.data()), 4);
}
}  // namespace

TEST_F(SimOnPty, ConnectionAtTheWrongRateGetsNoAnswerAndAtTheRightOneTheModelCode)
{
    SimulatorOptions options;
    options.modelCode = 0xB7;
    startSimulator(options);
    line.setBaud(4800);
    line.send(pc::connectionRequest());
    // All 10 bytes of the request must have been thrown away before the silence is judged.
    // Otherwise the quiet could merely mean that the simulator hadn't read them yet, and they
    // might still be waiting when the rate is corrected below.
    ASSERT_TRUE(waitUntilIgnored(10));
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    // Bytes sent at the wrong rate don't become a received unit at all, so the log stays empty.
    EXPECT_TRUE(sim->received().empty());

    line.setBaud(9600);
    const QByteArray reply = ask(pc::connectionRequest(), 10);
    ASSERT_EQ(reply.size(), 10);
    EXPECT_EQ(reply.left(4), QByteArray::fromHex("FD0AC9B7"));
}

// Swaps the roles of the two rates: 9600 now meets silence and 4800 gets the answer, so the
// starting rate must come from the options. The model code is left at its default, B3.
TEST_F(SimOnPty, PowerUpRateCanBe4800)
{
    SimulatorOptions options;
    options.powerUpBaud = 4800;
    startSimulator(options);
    line.setBaud(9600);
    line.send(pc::connectionRequest());
    ASSERT_TRUE(waitUntilIgnored(10));
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    line.setBaud(4800);
    EXPECT_EQ(ask(pc::connectionRequest(), 10).left(4), QByteArray::fromHex("FD0AC9B3"));
}

TEST_F(SimOnPty, RateSwitchMovesBothSidesTo57600)
{
    startSimulator();
    // Leaves both ends at 57600. The test then moves only the PC back to 9600 to show that the
    // controller no longer listens there, and returns to prove the session survived.
    connectAndSwitch();
    EXPECT_EQ(sim->currentBaud(), 57600);
    line.setBaud(9600);
    line.send(pc::connectionRequest());
    ASSERT_TRUE(waitUntilIgnored(10));
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    line.setBaud(57600);
    EXPECT_EQ(ask(pc::connectionRequest(), 10).left(3), QByteArray::fromHex("FD0AC9"));
}

TEST_F(SimOnPty, FarewellWithAWrongGuardIsIgnoredAndWithTheRightOneEndsTheSession)
{
    startSimulator();
    connectAndSwitch();
    line.send(pc::farewell(kModel, QByteArray::fromHex("00000000")));
    // A refused farewell gets no reply, so silence alone proves little. The unchanged rate and the
    // answered request below show that the session is still open.
    EXPECT_TRUE(line.readFor(kSilenceMs).isEmpty());
    EXPECT_EQ(sim->currentBaud(), 57600);
    EXPECT_EQ(ask(pc::connectionRequest(), 10).left(3), QByteArray::fromHex("FD0AC9"));

    line.send(pc::farewell(kModel, guardBytes()));
    // The right farewell is awaited in the simulator's log, not on the line. The condition reads
    // bytes 4 and 6, so it needs units of at least 7 bytes; those sent here have 10 or 20.
    ASSERT_TRUE(sim->waitForReceived([](const roomsim::ReceivedUnit& u) { return u.bytes[4] == char(0x0C) && u.bytes[6] == guardBytes()[0]; },
                                     kTimeoutMs));
    ASSERT_TRUE(sim->waitUntilSent(kTimeoutMs));
    EXPECT_EQ(sim->currentBaud(), 9600);
    // The controller has gone back to 9600, and the PC's end has to be moved by hand before it can
    // connect again.
    line.setBaud(9600);
    EXPECT_EQ(ask(pc::connectionRequest(), 10).left(3), QByteArray::fromHex("FD0AC9"));
}

TEST_F(SimOnPty, RestartCommandSendsTheNoticeAndReturnsToThePowerUpRate)
{
    startSimulator();
    connectAndSwitch();
    // The restart is answered by a 20-byte notice with the same 0B in byte 4. The rate is looked
    // at only after the notice is fully sent.
    const QByteArray notice = ask(pc::restart(kModel), 20);
    EXPECT_EQ(notice.left(5), QByteArray::fromHex("FD1464B30B"));
    ASSERT_TRUE(sim->waitUntilSent(kTimeoutMs));
    EXPECT_EQ(sim->currentBaud(), 9600);
}

TEST_F(SimOnPty, KeepAliveIsAnswered)
{
    startSimulator();
    connectAndSwitch();
    // Five head bytes, 14 zeros and the checksum make 20, the 0x14 in the length byte.
    const QByteArray poll = pc::withChecksum(QByteArray::fromHex("FA1464B304") + QByteArray(14, '\0'));
    EXPECT_EQ(ask(poll, 20).left(5), QByteArray::fromHex("FD1464B304"));
}

TEST_F(SimOnPty, ReceivedFramesAreVisibleToTests)
{
    startSimulator();
    connectAndSwitch();
    const auto units = sim->received();
    // connectAndSwitch sends exactly two frames, and both are kept byte for byte. The first is
    // logged with 9600, the rate in use when it came in, although the session has since moved to
    // 57600.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].bytes, pc::connectionRequest());
    EXPECT_EQ(units[0].baud, 9600);
    EXPECT_EQ(units[1].bytes, pc::rateSwitch(kModel));
}
