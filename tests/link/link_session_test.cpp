/*
 * Checks how LinkSession changes state when controller answers arrive, with no port involved:
 * frames go straight into the session's own dispatcher and time comes from a fake scheduler. A
 * connection reply followed by a rate acknowledgement brings the session up; the tests then
 * disturb it with a restart notice, silence or a shutdown. Spies count the signals, so they have
 * to exist before the frame in question is dispatched.
 */
#include "fake_scheduler.h"
#include "link_test_bytes.h"

#include "common/controller_protocol.h"
#include "vantor/link/link_session.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The session's protocol state, driven by answers fed straight into its dispatcher.
class Session : public ::testing::Test {
protected:
    void answer(const QByteArray& frame) { session.dispatcher().dispatch(frame); }
    // The order matters: the first frame gives the model and makes connection set-up the purpose
    // of the rate switch, and the second, with code A5, then completes the connection.
    void handshake(int model = 0xB5)
    {
        answer(reply(10, 0xC9, 0x00, {}, model));
        answer(reply(20, 0x64, 0x03, {1, 0xA5}, model));
    }

    FakeScheduler scheduler;
    LinkSession session{scheduler};
};

TEST_F(Session, ConnectionReplyAndAcknowledgementConnect)
{
    QSignalSpy model(&session, &LinkSession::modelKnown);
    QSignalSpy reads(&session, &LinkSession::connectTimeReadsRequested);
    // Starts from Nothing, so the purpose read at the end must have been set by the connection
    // reply.
    session.requestRateSwitch(RateSwitchPurpose::Nothing);
    handshake(0xB5);
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.at(0).at(1).toString(), QStringLiteral("RX-33"));
    EXPECT_EQ(session.modelCode(), 0xB5);
    EXPECT_EQ(session.rateSwitchPurpose(), RateSwitchPurpose::ConnectionSetUp);
    EXPECT_TRUE(session.isConnected());
    EXPECT_EQ(reads.count(), 1);
}

TEST_F(Session, AcknowledgementFollowsThePurpose)
{
    struct Case {
        RateSwitchPurpose purpose;
        int code;
        bool transferStarts;
        bool connects;
    };
    // A5 is judged by the purpose: it starts a waiting transfer, completes a connection or does
    // nothing. A7 and AB start a transfer in these rows although none was waiting, and A6 does
    // nothing even when one is.
    const Case cases[] = {
        {RateSwitchPurpose::TransferWaiting, 0xA5, true, false},
        {RateSwitchPurpose::Nothing, 0xA5, false, false},
        {RateSwitchPurpose::ConnectionSetUp, 0xA5, false, true},
        {RateSwitchPurpose::Nothing, 0xA7, true, false},
        {RateSwitchPurpose::ConnectionSetUp, 0xAB, true, false},
        {RateSwitchPurpose::TransferWaiting, 0xA6, false, false},
    };
    for (const Case& c : cases) {
        // A new session for each row, since a connection made by one row would still stand in the
        // next.
        FakeScheduler clock;
        LinkSession own(clock);
        QSignalSpy transfer(&own, &LinkSession::transferMayStart);
        own.requestRateSwitch(c.purpose);
        own.dispatcher().dispatch(reply(20, 0x64, 0x03, {1, c.code}));
        EXPECT_EQ(transfer.count(), c.transferStarts ? 1 : 0) << c.code << int(c.purpose);
        EXPECT_EQ(own.isConnected(), c.connects) << c.code << int(c.purpose);
    }
}

TEST_F(Session, RdmModeFollowsTheControllersAnswer)
{
    QSignalSpy changed(&session, &LinkSession::rdmModeChanged);
    // Byte 6 carries the new state: F1 switches RDM mode on, F0 switches it off.
    answer(reply(20, 0x60, 0x11, {0, 0xF1}));
    EXPECT_TRUE(session.rdmMode());
    // In RDM mode the switch answer is still heard.
    answer(reply(20, 0x60, 0x11, {0, 0xF0}));
    EXPECT_FALSE(session.rdmMode());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(Session, LeavingTheControllerAlwaysLeavesRdmMode)
{
    // Disconnect.
    handshake();
    // Set again before each way of leaving, so that each has a mode to clear.
    session.setRdmMode(true);
    session.disconnectFromController();
    EXPECT_FALSE(session.rdmMode());

    // Restart notice, heard while in RDM mode.
    handshake();
    session.setRdmMode(true);
    QSignalSpy restart(&session, &LinkSession::restartNotified);
    answer(reply(20, 0x64, 0x0B));
    EXPECT_EQ(restart.count(), 1);
    EXPECT_FALSE(session.rdmMode());
    EXPECT_FALSE(session.isConnected());

    // Lost link.
    session.setRdmMode(false);
    handshake();
    session.setRdmMode(true);
    QSignalSpy lost(&session, &LinkSession::linkLost);
    // Time jumps 31 seconds with no answer fed in, which is enough for the default supervision to
    // call the link lost.
    scheduler.advance(31000);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_FALSE(session.rdmMode());
}

TEST_F(Session, RefreshAnswerAsksForTheReadsOnce)
{
    QSignalSpy reads(&session, &LinkSession::connectTimeReadsRequested);
    // Marks the refresh as unanswered. The first answer asks for the reads and sets the mark, so
    // the second asks for nothing.
    session.setRefreshAnswered(false);
    answer(reply(20, 0x60, 0x05));
    answer(reply(20, 0x60, 0x05));
    EXPECT_EQ(reads.count(), 1);
    EXPECT_TRUE(session.refreshAnswered());
}

TEST_F(Session, AfterShutDownInputIsIgnored)
{
    QSignalSpy model(&session, &LinkSession::modelKnown);
    session.shutDown();
    // On a running session this reply announces a model, as the first test shows.
    answer(reply(10, 0xC9, 0x00, {}, 0xB3));
    EXPECT_EQ(model.count(), 0);
}

TEST_F(Session, ConnectionIsLoggedWithTheGuardValueAndHowRepliesAreChecked)
{
    struct Case {
        const char* name;
        bool sealed;
        const char* mode;
    };
    const Case cases[] = {
        {"replies end with the sum", true, "reply checksums checked"},
        {"replies end otherwise", false, "reply checksums not checked"},
    };
    for (const Case& c : cases) {
        FakeScheduler clock;
        LinkSession::Options options;
        // A value below 10 and a zero check that each byte is written with two digits: 01AB00FF,
        // not 1AB0FF.
        options.guard = {0x01, 0xAB, 0x00, 0xFF};
        LinkSession own(clock, options);
        QStringList log;
        own.setLogSink([&](const QString& line) { log << line; });
        QByteArray connection = reply(10, 0xC9, 0x00, {}, 0xB3);
        QByteArray acknowledgement = reply(20, 0x64, 0x03, {1, 0xA5}, 0xB3);
        // Both handshake frames are altered, because the session learns from them whether replies
        // end with the sum.
        if (!c.sealed) {
            connection = unsealed(connection);
            acknowledgement = unsealed(acknowledgement);
        }
        own.dispatcher().dispatch(connection);
        own.dispatcher().dispatch(acknowledgement);
        const QStringList connected = log.filter(QStringLiteral("Connected on "));
        ASSERT_EQ(connected.size(), 1) << c.name;
        EXPECT_TRUE(connected[0].contains(QStringLiteral("model 0xB3 RX-31"))) << c.name;
        EXPECT_TRUE(connected[0].contains(QStringLiteral("GuardValue 01AB00FF"))) << c.name;
        EXPECT_TRUE(connected[0].contains(QLatin1String(c.mode))) << c.name << " " << connected[0].toStdString();
    }
}

}  // namespace
