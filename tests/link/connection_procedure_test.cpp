/*
 * Drives the connection procedure through scanning, rate agreement, supervision and leaving, with
 * a fake clock and a fake port instead of hardware. The procedure's requests end up in the port's
 * records, which the tests compare; the controller's side is played by calling the procedure's
 * on... methods directly. Open results wait in a queue on the port until the fixture's advance()
 * delivers them, so a test that opens a port must advance time before the scan can go on. Many
 * tests clear the records midway, so that they see only what the next step caused.
 */
#include "fake_scheduler.h"
#include "link_test_bytes.h"

#include "vantor/link/connection_procedure.h"
#include "vantor/link/system_frames.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

// Records what the procedure asks of the port; opens succeed unless the port is broken, and
// their result is reported as the link would, right after the request.
class FakePort : public ConnectionPort {
public:
    void open(const QString& name, quint32 rate) override
    {
        ops.push_back(QStringLiteral("open %1 %2").arg(name).arg(rate));
        opens.push_back({name, rate});
        open_ = !broken.count(name);
        // Queued, not reported from here, because the procedure is still inside its own call to
        // open(). close() leaves the queue alone, so a result not yet delivered still arrives
        // later.
        pendingResults.push_back(open_);
    }
    void close() override
    {
        ops.push_back(QStringLiteral("close"));
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    void send(const QByteArray& frame, int delayAfterMs) override
    {
        // Five bytes are enough to tell the kind of frame and, in a farewell, the model (fourth
        // byte). The guard bytes do not show here, so tests that care about them compare the full
        // frame.
        ops.push_back(QStringLiteral("send %1").arg(QString::fromLatin1(frame.left(5).toHex(' ').toUpper())));
        // Recorded even while the port is closed, so frame counts include requests made between a
        // close and the next open.
        frames.push_back(frame);
        delays.push_back(delayAfterMs);
    }
    void clearInput() override { ops.push_back(QStringLiteral("clear")); }

    std::vector<QString> ops;
    std::vector<std::pair<QString, quint32>> opens;
    std::vector<QByteArray> frames;
    std::vector<int> delays;
    std::vector<bool> pendingResults;
    std::set<QString> broken;

private:
    bool open_ = false;
};

class Procedure : public ::testing::Test {
protected:
    Procedure() : procedure(scheduler, port)
    {
        // Puts the ports in the rate table; a port outside it is not taken through the other
        // rates.
        procedure.addPorts({"COM1", "COM3", "COM4"});
        procedure.setGuard({0x11, 0x22, 0x33, 0x44});
    }

    // Lets time pass, reporting open results as the link would.
    void advance(qint64 ms)
    {
        // Steps of 10 ms let an open made by a timer get its result before the next step. Time is
        // rounded up to whole steps: 25 would advance 30 ms.
        for (qint64 i = 0; i < ms; i += 10) {
            reportOpens();
            scheduler.advance(10);
        }
        reportOpens();
    }
    void reportOpens()
    {
        while (!port.pendingResults.empty()) {
            const bool ok = port.pendingResults.front();
            // Removed before the call, since onOpenResult() may lead to another open() that
            // appends to this same vector.
            port.pendingResults.erase(port.pendingResults.begin());
            procedure.onOpenResult(ok);
        }
    }
    void connectSelected(const QString& selected)
    {
        procedure.connectTo(selected, {"COM1", "COM3", "COM4"});
        // Waits out the pause after the open, so the first request has been sent when this
        // returns.
        advance(ConnectionProcedure::kSettleAfterOpenMs);
    }
    void connectToController(std::uint8_t model = 0xB3)
    {
        connectSelected("COM3");
        // The reply only starts the rate agreement; the acknowledgement after it makes the
        // connection count as up. No time passes in between, so silence is measured from about
        // here.
        procedure.onConnectionReply(model);
        procedure.onConnectionRateAcknowledged();
    }

    // The order matters: the procedure is built on the other two, so it must be constructed after
    // them and destroyed before them.
    FakeScheduler scheduler;
    FakePort port;
    ConnectionProcedure procedure;
};

TEST_F(Procedure, ScanOrderStartsAtTheSelectionAndWraps)
{
    procedure.connectTo("COM3", {"COM1", "COM3", "COM4"});
    EXPECT_EQ(procedure.scanList(), (QStringList{"COM3", "COM4", "COM1"}));
    procedure.connectTo("COM1", {"COM1", "COM3", "COM4"});
    EXPECT_EQ(procedure.scanList(), (QStringList{"COM1", "COM3", "COM4"}));
}

TEST_F(Procedure, FailedScanAlternatesRatesPerPortThenGivesUp)
{
    QSignalSpy gaveUp(&procedure, &ConnectionProcedure::scanGaveUp);
    QSignalSpy started(&procedure, &ConnectionProcedure::scanStarted);
    QSignalSpy progress(&procedure, &ConnectionProcedure::scanProgress);
    connectSelected("COM3");
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), "COM3");
    // Two ticks for each attempt: four attempts on the selected port make 8, three on a later port
    // make the 6 checked below.
    EXPECT_EQ(started.at(0).at(1).toInt(), 8);

    advance(7000);
    // A controller left at the link rate (no farewell reached it) is found by the last attempt.
    const std::vector<std::pair<QString, quint32>> expected = {
        {"COM3", 9600}, {"COM3", 4800}, {"COM3", 9600}, {"COM3", 57600},  // first port: four attempts
        {"COM4", 9600}, {"COM4", 4800}, {"COM4", 57600},                  // later ports: three
        {"COM1", 9600}, {"COM1", 4800}, {"COM1", 57600}};
    EXPECT_EQ(port.opens, expected);
    EXPECT_EQ(gaveUp.count(), 1);
    EXPECT_EQ(procedure.state(), ConnectionProcedure::State::Idle);
    EXPECT_EQ(scheduler.runningCount(), 0);
    // 1 request after the open, then one per tick: 8 + 6 + 6 - 1 ticks, the last gives up.
    EXPECT_EQ(port.frames.size(), 20u);
    for (const QByteArray& frame : port.frames)
        EXPECT_EQ(frame, system_frames::connectionRequest());
    // Moving on to COM4 reports range 6, position 1.
    bool sawCom4 = false;
    for (const auto& args : progress) {
        if (args.at(0).toString() == "COM4" && args.at(2).toInt() == 1) {
            sawCom4 = true;
            EXPECT_EQ(args.at(1).toInt(), 6);
        }
    }
    // Without the flag the loop would also pass if COM4 were never reported.
    EXPECT_TRUE(sawCom4);

    // Each port keeps the last rate tried; the next scan starts there.
    EXPECT_EQ(procedure.tableRate("COM3"), 9600u);
    EXPECT_EQ(procedure.tableRate("COM4"), 4800u);
    EXPECT_EQ(procedure.tableRate("COM1"), 4800u);
    port.opens.clear();
    connectSelected("COM4");
    ASSERT_FALSE(port.opens.empty());
    EXPECT_EQ(port.opens.front(), (std::pair<QString, quint32>{"COM4", 4800}));
}

TEST_F(Procedure, AnAttemptIsOpenForOneTickAndTheRequestFollowsTheOpen)
{
    connectSelected("COM3");
    const std::vector<QString> expected = {"open COM3 9600", "send FA 0A C9 00 00", "clear"};
    EXPECT_EQ(port.ops, expected);
    port.ops.clear();
    advance(ConnectionProcedure::kScanTickMs * 2);
    // The first tick closes the port and the second opens it at the next rate. A request goes out
    // on both, which is why ten attempts give 20 frames in a full scan.
    EXPECT_EQ(port.ops, (std::vector<QString>{"close", "send FA 0A C9 00 00", "open COM3 4800", "send FA 0A C9 00 00"}));
}

TEST_F(Procedure, ReplyGivesTheModelAndAsksForTheWorkingRate)
{
    QSignalSpy model(&procedure, &ConnectionProcedure::modelKnown);
    QSignalSpy reads(&procedure, &ConnectionProcedure::connectTimeReadsRequested);
    QSignalSpy connected(&procedure, &ConnectionProcedure::connectedChanged);
    connectSelected("COM3");
    advance(700);
    port.frames.clear();
    procedure.onConnectionReply(0xB3);
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.at(0).at(1).toString(), "RX-31");
    EXPECT_EQ(procedure.modelCode(), 0xB3);
    EXPECT_EQ(procedure.state(), ConnectionProcedure::State::Handshaking);
    ASSERT_EQ(port.frames.size(), 1u);
    EXPECT_EQ(port.frames[0], system_frames::rateSwitchRequest(0xB3));
    EXPECT_EQ(port.delays[0], 0);
    // Scanning stopped: no more requests.
    advance(3000);
    EXPECT_EQ(port.frames.size(), 1u);
    // The reads must wait for the rate to be agreed, so the reply alone may not trigger them.
    EXPECT_EQ(reads.count(), 0);

    procedure.onConnectionRateAcknowledged();
    EXPECT_TRUE(procedure.isConnected());
    EXPECT_EQ(reads.count(), 1);
    ASSERT_EQ(connected.count(), 1);
    EXPECT_TRUE(connected.at(0).at(0).toBool());
}

TEST_F(Procedure, OpenFailureOnConnectStopsBeforeAnyRequest)
{
    QSignalSpy started(&procedure, &ConnectionProcedure::scanStarted);
    port.broken.insert("COM3");
    // The failure is delivered in the first 10 ms step, before the pause after the open is over,
    // so no request is recorded.
    connectSelected("COM3");
    advance(2000);
    EXPECT_EQ(port.ops, (std::vector<QString>{"open COM3 9600"}));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(procedure.state(), ConnectionProcedure::State::Idle);
}

TEST_F(Procedure, OpenFailureDuringTheScanGivesUp)
{
    QSignalSpy gaveUp(&procedure, &ConnectionProcedure::scanGaveUp);
    port.broken.insert("COM4");
    connectSelected("COM3");
    advance(2500);  // COM3's eight ticks, then the move to COM4
    EXPECT_EQ(gaveUp.count(), 1);
    EXPECT_EQ(scheduler.runningCount(), 0);
}

TEST_F(Procedure, NoSelectionDoesNothing)
{
    procedure.connectTo(QString(), {"COM1", "COM3"});
    advance(1000);
    EXPECT_TRUE(port.ops.empty());
}

TEST_F(Procedure, ConnectingAgainSaysFarewellOnTheOpenPortFirst)
{
    // A model other than the fixture's default shows that the farewell takes it from the
    // controller's reply.
    connectToController(0xB5);
    port.ops.clear();
    port.frames.clear();
    procedure.connectTo("COM1", {"COM1", "COM3", "COM4"});
    ASSERT_GE(port.ops.size(), 3u);
    EXPECT_EQ(port.ops[0], "send FA 14 64 B5 0C");
    EXPECT_EQ(port.frames[0], system_frames::farewell(0xB5, {0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(port.ops[1], "close");
    EXPECT_EQ(port.ops[2], "open COM1 9600");
    EXPECT_FALSE(procedure.isConnected());
}

TEST_F(Procedure, DisconnectWithAndWithoutFarewell)
{
    // The second round connects again on the same procedure, so it also shows that a disconnect
    // leaves it reusable. The spy is new in each round and counts from zero.
    for (bool farewell : {true, false}) {
        connectToController();
        QSignalSpy disconnected(&procedure, &ConnectionProcedure::disconnected);
        port.ops.clear();
        procedure.disconnect(farewell);
        const std::vector<QString> expected = farewell ? std::vector<QString>{"send FA 14 64 B3 0C", "close"}
                                                       : std::vector<QString>{"close"};
        EXPECT_EQ(port.ops, expected);
        EXPECT_FALSE(procedure.isConnected());
        EXPECT_EQ(disconnected.count(), 1);
        EXPECT_EQ(scheduler.runningCount(), 0);
    }
}

TEST_F(Procedure, RestartNoticeDisconnectsWithoutFarewell)
{
    connectToController();
    QSignalSpy restart(&procedure, &ConnectionProcedure::restartNotified);
    port.ops.clear();
    procedure.onRestartNotice();
    EXPECT_EQ(port.ops, (std::vector<QString>{"close"}));
    EXPECT_EQ(restart.count(), 1);
    EXPECT_FALSE(procedure.isConnected());
}

TEST_F(Procedure, SupervisionPollsAfterSilenceAndGivesUpLater)
{
    connectToController();
    QSignalSpy lost(&procedure, &ConnectionProcedure::linkLost);
    port.frames.clear();
    // One 10 ms step short of the limit. The next advance brings the silence to 11.01 s, enough
    // for the poll to have gone out.
    advance(9990);
    EXPECT_TRUE(port.frames.empty());  // within 10 s of the last byte: quiet
    advance(1020);
    ASSERT_FALSE(port.frames.empty());
    EXPECT_EQ(port.frames.back(), system_frames::keepAlivePoll(0xB3));

    // An answer restarts the count.
    procedure.onBytesReceived();
    port.frames.clear();
    advance(9000);
    EXPECT_TRUE(port.frames.empty());
    advance(22500);  // 31.5 s of silence: past 30 s at the next supervision tick
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(procedure.isConnected());
    const size_t polls = port.frames.size();
    advance(5000);
    EXPECT_EQ(port.frames.size(), polls);  // supervision stopped
    EXPECT_EQ(lost.count(), 1);
}

// Matches only the fixture's default model, 0xB3, so tests using it must connect without naming
// another.
bool isProbe(const QByteArray& frame)
{
    return frame == system_frames::serialRateRead(0xB3);
}

TEST_F(Procedure, ControllerThatAnswersOnlyTheProbeStaysConnectedForMinutes)
{
    connectToController();
    QSignalSpy lost(&procedure, &ConnectionProcedure::linkLost);
    port.frames.clear();
    int probesAnswered = 0;
    int keepAlives = 0;
    for (qint64 t = 0; t < 10 * 60 * 1000; t += 100) {
        advance(100);
        for (const QByteArray& frame : port.frames) {
            if (frame == system_frames::keepAlivePoll(0xB3))
                ++keepAlives;  // left unanswered
            if (isProbe(frame)) {
                ++probesAnswered;
                // Must not cause a send: that would append to port.frames while the loop is
                // walking it.
                procedure.onBytesReceived();
            }
        }
        // Emptied after each 100 ms step so that no frame is counted or answered twice.
        port.frames.clear();
    }
    EXPECT_EQ(lost.count(), 0);
    EXPECT_TRUE(procedure.isConnected());
    // A probe after every 15 s of silence: about 37 in ten minutes.
    EXPECT_GE(probesAnswered, 30);
    // Keep-alive polls start after 10 s of silence and probes only after 15 s, so each answered
    // probe has polls before it.
    EXPECT_GT(keepAlives, probesAnswered);
}

TEST_F(Procedure, SilentControllerIsLostOnlyAfterRepeatedProbesGoUnanswered)
{
    connectToController();
    QSignalSpy lost(&procedure, &ConnectionProcedure::linkLost);
    port.frames.clear();
    advance(15000);
    EXPECT_EQ(std::count_if(port.frames.begin(), port.frames.end(), isProbe), 0);
    advance(14900);  // 29.9 s of silence
    EXPECT_EQ(lost.count(), 0);
    // The 14.9 s since the 15 s mark hold four full gaps of 3 s, hence at least four probes. The
    // last advance takes the silence to 31.1 s, past the 30 s limit.
    const auto probes = std::count_if(port.frames.begin(), port.frames.end(), isProbe);
    EXPECT_GE(probes, 4);  // from 15 s on, every 3 s
    advance(1200);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(procedure.isConnected());
    EXPECT_EQ(scheduler.runningCount(), 0);
}

TEST_F(Procedure, PortLostWhileConnectedIsALostLinkAtOnceAndDuringAScanIsNot)
{
    connectToController();
    QSignalSpy lost(&procedure, &ConnectionProcedure::linkLost);
    procedure.onPortLost();
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(procedure.isConnected());
    EXPECT_EQ(scheduler.runningCount(), 0);

    // The same call during a scan must leave the count at 1 and the scan running.
    connectSelected("COM3");
    procedure.onPortLost();
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(procedure.state(), ConnectionProcedure::State::Scanning);
}

TEST_F(Procedure, TheGuardedFarewellGoesOnlyToAPortWhereTheControllerAnswered)
{
    struct Case {
        const char* name;
        // Serves as both setup and expectation: the reply is played only if it is set, and the
        // farewell is expected in just those cases.
        bool controllerAnswered;
        std::function<void(ConnectionProcedure&)> leave;
    };
    const std::vector<Case> cases = {
        {"scan cancelled", false, [](ConnectionProcedure& p) { p.disconnect(true); }},
        {"connect again during the scan", false, [](ConnectionProcedure& p) { p.connectTo("COM1", {"COM1"}); }},
        {"window closed during the scan", false, [](ConnectionProcedure& p) { p.shutDown(); }},
        {"cancelled while the rate is agreed", true, [](ConnectionProcedure& p) { p.disconnect(true); }},
    };
    for (const Case& c : cases) {
        connectSelected("COM3");
        advance(700);
        if (c.controllerAnswered)
            procedure.onConnectionReply(0xB3);
        // Cleared after the reply, so only frames caused by leaving are searched. Others may be
        // among them, such as those of a new scan, hence the search for one exact frame.
        port.frames.clear();
        c.leave(procedure);
        const bool farewell = std::any_of(port.frames.begin(), port.frames.end(), [](const QByteArray& f) {
            return f == system_frames::farewell(0xB3, {0x11, 0x22, 0x33, 0x44});
        });
        EXPECT_EQ(farewell, c.controllerAnswered) << c.name;
        // Connecting again leaves a scan running on COM1; this ends it, without a farewell, before
        // the next case starts.
        procedure.disconnect(false);
    }
}

TEST_F(Procedure, ControllerOwnRateUpdatesTheCurrentPortsEntry)
{
    connectSelected("COM3");
    // COM3 starts at 9600, so 0x48 comes first to make a change visible; 0x96 then brings the
    // entry back, and 0xA5 leaves it as it is.
    procedure.onControllerOwnRate(0x48);
    EXPECT_EQ(procedure.tableRate("COM3"), 4800u);
    procedure.onControllerOwnRate(0x96);
    EXPECT_EQ(procedure.tableRate("COM3"), 9600u);
    procedure.onControllerOwnRate(0xA5);
    EXPECT_EQ(procedure.tableRate("COM3"), 9600u);
}

TEST_F(Procedure, PortsNotInTheTableOnlyGetTheRepeatedRequest)
{
    procedure.connectTo("/dev/other", {"/dev/other"});
    advance(ConnectionProcedure::kSettleAfterOpenMs);
    port.ops.clear();
    advance(ConnectionProcedure::kScanTickMs * 2);
    // One request for each tick, with no close or reopen: there is no table entry from which to
    // try another rate.
    EXPECT_EQ(port.ops, (std::vector<QString>{"send FA 0A C9 00 00", "send FA 0A C9 00 00"}));
}

TEST_F(Procedure, ShutDownSaysFarewellAndStopsTimers)
{
    connectToController();
    port.ops.clear();
    // The farewell has to precede the close, while the port can still carry it. No timer may
    // remain to call the procedure afterwards.
    procedure.shutDown();
    EXPECT_EQ(port.ops, (std::vector<QString>{"send FA 14 64 B3 0C", "close"}));
    EXPECT_EQ(scheduler.runningCount(), 0);
}

}  // namespace
