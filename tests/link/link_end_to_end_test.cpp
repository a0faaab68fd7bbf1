/*
 * Runs a real LinkSession over a terminal path against a simulated controller in the same process
 * and checks both ends: what the session reports, and which frames and line rate the simulator
 * saw. A test starts its simulators, builds a session, connects, then provokes an event such as a
 * farewell, a restart notice or a vanished port. Both sides are given the fixture's guard value,
 * so a farewell can be recognised by it. Waiting goes through QTest::qWaitFor, because the session
 * needs a running event loop to make progress.
 */
#include "vantor/link/link_session.h"
#include "vantor/link/system_frames.h"

#include "controller_variant.h"
#include "sim/transport/simulator.h"

#include "fake_scheduler.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Generous: the suite runs on a loaded two-core machine.
constexpr int kWaitMs = 20000;

// Each test gets a fresh fixture, so no simulator, session or log line carries over between tests.
// Rounds within one test have to clear what they compare.
class LinkAgainstSimulator : public ::testing::Test {
protected:
    // Starts another simulator and returns a reference that stays good when more are added,
    // because the vector holds pointers and not the simulators themselves.
    roomsim::Simulator& startSimulator(int powerUpBaud, std::uint8_t model = 0xB3, bool silent = false,
                                       bool answerKeepAlive = true, bool fast = true, int splitGapMs = 0)
    {
        roomsim::SimulatorOptions options;
        options.powerUpBaud = powerUpBaud;
        options.forcePowerUpBaud = true;
        options.modelCode = model;
        options.fast = fast;
        options.faults.splitGapMs = splitGapMs;
        options.guard = guard;
        options.faults.silent = silent;
        options.replyChecksum = controller_variant::replyChecksum();
        options.answerKeepAlive = answerKeepAlive;
        // Setting LINK_TEST_TRACE, even to an empty value, prints the simulator's traffic through
        // qInfo.
        if (qEnvironmentVariableIsSet("LINK_TEST_TRACE")) {
            options.logTraffic = true;
            options.log = [](const QString& line) { qInfo("sim: %s", qPrintable(line)); };
        }
        sims.push_back(std::make_unique<roomsim::Simulator>(options));
        QString error;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(sims.back()->start(&error)) << error.toStdString();
        return *sims.back();
    }

    // Without a clock the session runs on real time through scheduler. A test that passes the fake
    // clock has to advance it itself, or no protocol time passes. A call while a session exists
    // replaces it: the new one is built first, then the old one is destroyed.
    void makeSession(SupervisionTiming supervision = {}, bool wholeFrameHandOver = true, Scheduler* clock = nullptr,
                     std::function<bool(const QString&)> deviceAccessible = {})
    {
        LinkSession::Options options;
        options.guard = guard;
        options.supervision = supervision;
        options.wholeFrameHandOver = wholeFrameHandOver;
        options.deviceAccessible = std::move(deviceAccessible);
        session = std::make_unique<LinkSession>(clock ? *clock : scheduler, options);
        // The sink writes into log, which is declared after the session and so destroyed before
        // it. TearDown resets the session while log still exists.
        session->setLogSink([this](const QString& line) { log << line; });
    }

    // A probe has 64, 03, 00 and FF at bytes 2, 4, 5 and 6. The size is tested first, so byte 6 is
    // not read from a shorter unit.
    static bool isProbe(const roomsim::ReceivedUnit& unit)
    {
        const QByteArray& b = unit.bytes;
        return b.size() >= 7 && quint8(b[2]) == 0x64 && quint8(b[4]) == 0x03 && b[5] == 0 && quint8(b[6]) == 0xFF;
    }
    // Differs from the probe in byte 4: 04 here, 03 there.
    static bool isKeepAlive(const roomsim::ReceivedUnit& unit)
    {
        return unit.bytes.size() >= 5 && quint8(unit.bytes[2]) == 0x64 && quint8(unit.bytes[4]) == 0x04;
    }
    // Counts over what the simulator has on record, including the connection set-up unless the
    // test cleared it.
    static int count(const roomsim::Simulator& sim, bool (*match)(const roomsim::ReceivedUnit&))
    {
        int n = 0;
        for (const auto& unit : sim.received())
            n += match(unit) ? 1 : 0;
        return n;
    }

    // Connects with `selected` chosen among `entries` and waits for the connection.
    bool connectVia(const QString& selected, const QStringList& entries)
    {
        QSignalSpy connected(session.get(), &LinkSession::connectedChanged);
        session->connectTo(selected, entries);
        // Waits for the state and not for a signal, so a session still connected from before would
        // pass at once. Call it on a disconnected one.
        return QTest::qWaitFor([&] { return session->isConnected(); }, kWaitMs);
    }

    // Keeps the event loop running while waiting (the simulator's own wait would block it).
    static bool simReceives(const roomsim::Simulator& sim, const std::function<bool(const roomsim::ReceivedUnit&)>& match)
    {
        // Each poll looks through the whole record again. A frame sent earlier would match as
        // well, so clearReceived() belongs before the action whose frame is awaited.
        return QTest::qWaitFor([&] {
            for (const auto& unit : sim.received()) {
                if (match(unit))
                    return true;
            }
            return false;
        }, kWaitMs);
    }

    // Needs at least 20 bytes, 64 and 0C at bytes 2 and 4, and the four guard bytes at 6 to 9: 5A
    // 01 C3 7E with the fixture's guard. The same frame with another guard does not count.
    static bool isFarewell(const roomsim::ReceivedUnit& unit, const controller_protocol::GuardValue& guard)
    {
        const QByteArray& b = unit.bytes;
        if (b.size() < 20 || quint8(b[2]) != 0x64 || quint8(b[4]) != 0x0C)
            return false;
        for (int i = 0; i < 4; ++i) {
            if (quint8(b[6 + i]) != guard[size_t(i)])
                return false;
        }
        return true;
    }

    // The session goes first, while the simulator behind its port is still there. One test also
    // calls this by hand after each round, so it has to bear a second run: reset() on an empty
    // pointer does nothing, and the loop then finds no simulators.
    void TearDown() override
    {
        session.reset();
        for (auto& sim : sims)
            sim->stop();
    }

    const controller_protocol::GuardValue guard{0x5A, 0x01, 0xC3, 0x7E};
    // Schedulers and simulators are declared before the session, which runs on one of these
    // schedulers. Members are destroyed in reverse order, so they outlive it.
    QtScheduler scheduler;
    FakeScheduler clock;
    std::vector<std::unique_ptr<roomsim::Simulator>> sims;
    std::unique_ptr<LinkSession> session;
    QStringList log;
};

TEST_F(LinkAgainstSimulator, ConnectsAtEitherPowerUpRateAndShowsTheModel)
{
    // Both burst hand-overs: whole frames at once, and every burst after the line settles.
    const std::pair<int, bool> runs[] = {{9600, true}, {4800, true}, {9600, false}};
    // Three rounds: 9600 and 4800 baud with whole frames, then 9600 with settling. Whatever the
    // starting rate, the link has to end up at 57600.
    for (auto [powerUp, wholeFrames] : runs) {
        roomsim::Simulator& sim = startSimulator(powerUp, 0xB3);
        // The hand-over line checked below must come from this round, not from an earlier one.
        log.clear();
        makeSession({}, wholeFrames);
        QSignalSpy model(session.get(), &LinkSession::modelKnown);
        QSignalSpy reads(session.get(), &LinkSession::connectTimeReadsRequested);
        const QString path = sim.terminalPath();
        ASSERT_TRUE(connectVia(path, {path})) << powerUp << wholeFrames;
        ASSERT_EQ(model.count(), 1);
        EXPECT_EQ(model.at(0).at(1).toString(), QStringLiteral("RX-31"));
        EXPECT_EQ(session->modelCode(), 0xB3);
        EXPECT_EQ(reads.count(), 1);
        EXPECT_TRUE(log.contains(wholeFrames ? QStringLiteral("Burst hand-over: whole frames at once")
                                             : QStringLiteral("Burst hand-over: after the line settles (SettleEveryBurst)")))
            << log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return sim.currentBaud() == 57600; }, kWaitMs));

        // The working rate carries page traffic: a read is answered and routed.
        QObject page;
        // The handler writes into this variable. It outlives the session, because TearDown at the
        // end of the round destroys the session first.
        QByteArray answer;
        session->dispatcher().addHandler(ReceiveRoute::CentralControlSettings, &page,
                                         [&](const QByteArray& record) { answer = record; });
        session->sender().send(system_frames::centralControlRead(session->modelCode()), system_frames::kShortDelayMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answer.isEmpty(); }, kWaitMs)) << powerUp << wholeFrames;
        EXPECT_EQ(quint8(answer[2]), 0x64);
        EXPECT_EQ(quint8(answer[4]), 0x02);
        // The next round starts its own simulator, so this one is stopped here and then destroyed
        // by clear().
        TearDown();
        sims.clear();
    }
}

// The first entry of the list opens but stays mute, so the session has to move on by itself. The
// ignored bytes counted at the end show that the silent port was really tried and not skipped.
TEST_F(LinkAgainstSimulator, ScanFindsTheSecondSimulatorWhenTheFirstIsSilent)
{
    roomsim::Simulator& silent = startSimulator(9600, 0xB3, true);
    roomsim::Simulator& answering = startSimulator(9600, 0xB8);
    makeSession();
    QSignalSpy moved(session.get(), &LinkSession::currentPortChanged);
    const QStringList entries = {silent.terminalPath(), answering.terminalPath()};
    ASSERT_TRUE(connectVia(entries[0], entries));
    EXPECT_EQ(session->procedure().currentPort(), entries[1]);
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toString(), entries[1]);
    EXPECT_EQ(session->modelCode(), 0xB8);
    EXPECT_GT(silent.bytesIgnored(), 0);
}

TEST_F(LinkAgainstSimulator, DisconnectSendsTheFarewellWithTheGuard)
{
    roomsim::Simulator& sim = startSimulator(9600);
    makeSession();
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    // Switched on so that the check after leaving means something: without it, a session that does
    // not touch the mode could pass too.
    session->setRdmMode(true);
    // From here the record holds what is sent on leaving, not the connection set-up.
    sim.clearReceived();
    QSignalSpy disconnected(session.get(), &LinkSession::disconnected);
    session->disconnectFromController();
    EXPECT_TRUE(simReceives(sim, [&](const auto& unit) { return isFarewell(unit, guard); }));
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_FALSE(session->isConnected());
    EXPECT_FALSE(session->rdmMode());
    // The controller went back to its power-up rate: the farewell was taken as genuine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.currentBaud() == 9600; }, kWaitMs));
}

// Closing the program: the farewell reaches a controller that sends and paces like a real one,
// every time, so it is back at its power-up rate for the next start.
TEST_F(LinkAgainstSimulator, ShutDownSaysFarewellEveryTime)
{
    // One simulator serves all five rounds, so each round depends on the farewell of the one
    // before it.
    roomsim::Simulator& sim = startSimulator(9600, 0xB3, false, true, /*fast=*/false);
    for (int run = 0; run < 5; ++run) {
        makeSession();
        ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()})) << run;
        // An idle link, or traffic still queued when the window closes.
        const int queued = run % 2 ? 5 : 0;
        // Rounds 0, 2 and 4 close an idle link; rounds 1 and 3 close it right after five reads
        // were handed to the sender.
        for (int i = 0; i < queued; ++i)
            session->sender().send(system_frames::centralControlRead(session->modelCode()), system_frames::kShortDelayMs);
        sim.clearReceived();
        session->shutDown();
        EXPECT_TRUE(simReceives(sim, [&](const auto& unit) { return isFarewell(unit, guard); })) << run;
        EXPECT_TRUE(QTest::qWaitFor([&] { return sim.currentBaud() == 9600; }, kWaitMs)) << run;
        // Destroyed after the farewell was seen, so it must have come from shutDown() and not from
        // the destructor.
        session.reset();
    }
}

// A controller the program let go of without the farewell (a crash, a power cut of the PC) still
// listens at the link rate; the next scan finds it there.
TEST_F(LinkAgainstSimulator, ControllerLeftAtTheLinkRateIsFoundAgain)
{
    roomsim::Simulator& sim = startSimulator(9600);
    makeSession();
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    // False leaves the farewell out. The assertion below confirms the state this test needs: a
    // simulator still at 57600 with nobody connected.
    session->procedure().disconnect(false);
    session.reset();
    ASSERT_EQ(sim.currentBaud(), 57600);

    // The simulator's power-up rate is 9600 but it now listens at 57600, so trying the power-up
    // rates alone would not reach it.
    makeSession();
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    EXPECT_EQ(session->modelCode(), 0xB3);
    EXPECT_EQ(sim.currentBaud(), 57600);
}

// Every answer of a paced controller cut once by a pause longer than the settling interval, as
// USB-serial adapters do: the connection and a page read go through without a retry.
TEST_F(LinkAgainstSimulator, AnswersCutByAPauseAreJoined)
{
    roomsim::Simulator& sim = startSimulator(9600, 0xB3, false, true, /*fast=*/false, /*splitGapMs=*/35);
    makeSession();
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    QObject page;
    std::vector<QByteArray> answers;
    session->dispatcher().addHandler(ReceiveRoute::SceneLightRecord, &page,
                                     [&](const QByteArray& record) { answers.push_back(record); });
    // Taken after connecting, so the difference below counts answers to the page reads alone.
    // Three reads must give three answers; an answered retry would make it four.
    const long long before = sim.answersProduced();
    for (int scene : {1, 2, 3}) {
        // FA 0A 31, the model, the scene and four zeros make nine bytes. The checksum over them
        // becomes the tenth, which agrees with the length byte 0A.
        QByteArray read = QByteArray::fromHex("FA0A31") + char(session->modelCode()) + char(scene) + QByteArray(4, 0);
        read.append(char(controller_protocol::checksum(read, 9)));
        session->sender().send(read, system_frames::kShortDelayMs);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() >= 3; }, kWaitMs));
    EXPECT_EQ(sim.answersProduced() - before, 3);
    // Byte 4 carries the scene number, so the answers for scenes 1, 2 and 3 must arrive in the
    // order of the reads.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(quint8(answers[size_t(i)][4]), i + 1);
    EXPECT_FALSE(log.join(QLatin1Char('|')).contains(QStringLiteral("Damaged"))) << log.join(QLatin1Char('|')).toStdString();
}

TEST_F(LinkAgainstSimulator, RestartNoticeDisconnectsWithoutFarewell)
{
    roomsim::Simulator& sim = startSimulator(9600);
    makeSession();
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    session->setRdmMode(true);
    QSignalSpy restart(session.get(), &LinkSession::restartNotified);
    // Cleared before the notice and not again before reconnecting, so the loop at the end covers
    // everything received from the notice through the second connection set-up.
    sim.clearReceived();
    sim.sendRestartNotice();
    ASSERT_TRUE(QTest::qWaitFor([&] { return restart.count() == 1; }, kWaitMs));
    EXPECT_FALSE(session->isConnected());
    EXPECT_FALSE(session->rdmMode());
    // No farewell went out: anything sent after the notice would reach the controller before
    // the next connection's request, which the controller has answered once this returns.
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    for (const auto& unit : sim.received())
        EXPECT_FALSE(isFarewell(unit, guard));
}

TEST_F(LinkAgainstSimulator, SupervisionKeepsAnAnsweringLinkAndNoticesAVanishedOne)
{
    roomsim::Simulator& sim = startSimulator(9600);
    // Limits short enough for real time: silence is polled after 300 ms, probed after 1000 ms and
    // given up after 3000 ms, well within kWaitMs.
    SupervisionTiming quick;
    quick.periodMs = 100;
    quick.pollAfterSilenceMs = 300;
    quick.probeAfterSilenceMs = 1000;
    quick.lostAfterSilenceMs = 3000;
    makeSession(quick);
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    QSignalSpy lost(session.get(), &LinkSession::linkLost);

    // Idle but answering: keep-alive polls are answered, the link stays.
    sim.clearReceived();
    // The record was just cleared, so this has to be a new poll, sent while the test itself asks
    // for nothing.
    ASSERT_TRUE(simReceives(sim, [](const auto& unit) {
        return unit.bytes.size() >= 5 && quint8(unit.bytes[2]) == 0x64 && quint8(unit.bytes[4]) == 0x04;
    }));
    EXPECT_TRUE(session->isConnected());
    EXPECT_EQ(lost.count(), 0);

    session->setRdmMode(true);
    // With the far end gone, the loss has to be reported once and must also clear the RDM mode set
    // just before.
    sim.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.count() == 1; }, kWaitMs));
    EXPECT_FALSE(session->isConnected());
    EXPECT_FALSE(session->rdmMode());
}

// One session goes through both failures in turn: a port that opens but stays mute ends in
// scanGaveUp, a path that cannot be opened ends in openFailed. Giving up must therefore leave the
// session ready for another attempt.
TEST_F(LinkAgainstSimulator, NoAnswerAnywhereGivesUpAndOpenFailureIsReported)
{
    roomsim::Simulator& silent = startSimulator(9600, 0xB3, true);
    makeSession();
    QSignalSpy gaveUp(session.get(), &LinkSession::scanGaveUp);
    QSignalSpy openFailed(session.get(), &LinkSession::openFailed);
    session->connectTo(silent.terminalPath(), {silent.terminalPath()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return gaveUp.count() == 1; }, kWaitMs));
    EXPECT_FALSE(session->isConnected());

    const QString missing = QStringLiteral("/nonexistent/ttyNONE");
    session->connectTo(missing, {missing});
    ASSERT_TRUE(QTest::qWaitFor([&] { return openFailed.count() == 1; }, kWaitMs));
    EXPECT_EQ(openFailed.at(0).at(0).toString(), missing);
}

TEST_F(LinkAgainstSimulator, ConnectionLogNamesTheGuardValueAndHowRepliesAreChecked)
{
    roomsim::Simulator& sim = startSimulator(9600);
    makeSession();
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    const QStringList connected = log.filter(QStringLiteral("Connected on "));
    ASSERT_EQ(connected.size(), 1);
    EXPECT_TRUE(connected[0].contains(QStringLiteral("GuardValue 5A01C37E")));
    // The simulator ends its replies as the controller variant does, so the expected wording has
    // to come from the same variant.
    const QString expected = controller_variant::checksumsProtect() ? QStringLiteral("reply checksums checked")
                                                                    : QStringLiteral("reply checksums not checked");
    EXPECT_TRUE(connected[0].contains(expected)) << connected[0].toStdString();
}

TEST_F(LinkAgainstSimulator, ControllerThatIgnoresTheKeepAliveButAnswersTheProbeStaysConnected)
{
    // The last argument turns off the answers to keep-alive polls, so the probe is what has to
    // keep this link alive.
    roomsim::Simulator& sim = startSimulator(9600, 0xB3, false, false);
    SupervisionTiming quick;
    quick.periodMs = 50;
    quick.pollAfterSilenceMs = 300;
    quick.probeAfterSilenceMs = 500;
    quick.probeRepeatMs = 300;
    quick.lostAfterSilenceMs = 2000;
    makeSession(quick);
    ASSERT_TRUE(connectVia(sim.terminalPath(), {sim.terminalPath()}));
    QSignalSpy lost(session.get(), &LinkSession::linkLost);

    // Eight probes answered: many times the silence after which an unanswered link is lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(sim, isProbe) >= 8 || lost.count() > 0; }, kWaitMs));
    // A loss also ends the wait above, so a dropped link fails here at once and not after the full
    // waiting time.
    EXPECT_EQ(lost.count(), 0);
    EXPECT_TRUE(session->isConnected());
    EXPECT_GE(count(sim, isKeepAlive), 8);

    // Falling silent is noticed.
    sim.setSilent(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.count() == 1; }, kWaitMs));
    EXPECT_FALSE(session->isConnected());
}

TEST_F(LinkAgainstSimulator, PortThatDisappearsWhileConnectedIsALostLinkAtOnce)
{
    roomsim::Simulator& sim = startSimulator(9600);
    // Protocol time stands still once connected: only the port itself can tell.
    makeSession({}, true, &clock);
    session->connectTo(sim.terminalPath(), {sim.terminalPath()});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Protocol time moves 10 ms per poll of this condition and stops with the last one.
        clock.advance(10);
        return session->isConnected();
    }, kWaitMs));
    const qint64 connectedAt = clock.nowMs();
    QSignalSpy lost(session.get(), &LinkSession::linkLost);
    sim.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.count() == 1; }, kWaitMs));
    // Fake time has not moved since connecting, so a silence limit cannot have caused the report.
    EXPECT_EQ(clock.nowMs(), connectedAt);
    EXPECT_FALSE(session->isConnected());
    EXPECT_EQ(log.filter(QStringLiteral(" lost: ")).size(), 1);
}

TEST_F(LinkAgainstSimulator, PortThatWillNotOpenSaysWhyAndWhatToDo)
{
    // In both cases holder keeps the port open, so the session's own attempt fails either way. The
    // answer of deviceAccessible decides which remedy the message names.
    struct Case {
        const char* name;
        bool userMayUseTheDevice;
        const char* remedy;
    };
    const Case cases[] = {
        {"another program holds the port", true, "其他程序占用"},
        {"the user is not in the device's group", false, "dialout"},
    };
    roomsim::Simulator& sim = startSimulator(9600);
    QSerialPort holder(sim.terminalPath());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    for (const Case& c : cases) {
        log.clear();
        makeSession({}, true, nullptr, [&c](const QString&) { return c.userMayUseTheDevice; });
        QSignalSpy failed(session.get(), &LinkSession::openFailed);
        session->connectTo(sim.terminalPath(), {sim.terminalPath()});
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, kWaitMs)) << c.name;
        // Argument 0 of the signal is the path, argument 1 the message. The same text has to
        // appear in the log, once.
        const QString message = failed.at(0).at(1).toString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("串口打开失败！"))) << c.name;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.remedy))) << c.name << " " << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << c.name;
        EXPECT_EQ(log.filter(message).size(), 1) << c.name;
    }
}

}  // namespace
