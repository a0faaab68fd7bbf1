#include "vantor/link/com_link.h"

#include "common/controller_protocol.h"
#include "common/simulator_ports.h"
#include "vantor/link/receive_dispatcher.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <thread>
#include <vector>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 10000;

// A bare pseudo-terminal: the link opens the slave, the test plays the controller on the master.
// Like the simulator, it holds a slave descriptor of its own so that closing the link's end is
// not a hang-up that throws away what is still in the terminal.
class PtyPair {
public:
    PtyPair()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slavePath_ = QString::fromLocal8Bit(::ptsname(master_));
        if (!slavePath_.isEmpty())
            slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (master_ >= 0)
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair()
    {
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
    }
    QString slavePath() const { return slavePath_; }
    void write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (errno != EAGAIN)
                return;
        }
    }
    // Reads what the link wrote until `count` bytes arrived (event loop kept running).
    QByteArray read(int count)
    {
        QByteArray got;
        (void)QTest::qWaitFor([&] {
            char buffer[512];
            ssize_t n;
            while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
                got.append(buffer, n);
            return got.size() >= count;
        }, kWaitMs);
        return got;
    }
    speed_t peerSpeed() const
    {
        termios settings{};
        ::tcgetattr(master_, &settings);
        return ::cfgetospeed(&settings);
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

class Link : public ::testing::Test {
protected:
    bool openAt(quint32 rate)
    {
        QSignalSpy result(&link, &CComLink::openResult);
        link.open(pty.slavePath(), rate);
        if (!result.wait(kWaitMs) && result.isEmpty())
            return false;
        return result.at(0).at(0).toBool();
    }
    PtyPair pty;
    CComLink link;
};

TEST_F(Link, WithNoPortWritesNothingAndClosingTwiceIsHarmless)
{
    EXPECT_EQ(link.write("abc"), 0);
    link.close();
    link.close();
    link.setBaudRate(57600);
    QTest::qWait(50);
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.baudRate(), 0u);
    ASSERT_TRUE(openAt(9600));
    EXPECT_TRUE(link.isOpen());
}

TEST_F(Link, OpenFailureIsReported)
{
    QSignalSpy result(&link, &CComLink::openResult);
    link.open(QStringLiteral("/nonexistent/ttyNONE"), 9600);
    ASSERT_TRUE(result.wait(kWaitMs));
    EXPECT_FALSE(result.at(0).at(0).toBool());
    EXPECT_EQ(result.at(0).at(1).toString(), QStringLiteral("/nonexistent/ttyNONE"));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(Link, FramesSentWithNoPortAreDroppedLaterOnesArriveInOrder)
{
    link.send("dropped", 0);
    link.open(pty.slavePath(), 9600);
    link.send("first.", 100);
    link.send("second.", 0);
    link.send("third", 0);
    EXPECT_EQ(pty.read(18), QByteArray("first.second.third"));
}

TEST_F(Link, RateIsAppliedToTheLineAndSameRateIsANoOp)
{
    ASSERT_TRUE(openAt(9600));
    EXPECT_EQ(pty.peerSpeed(), speed_t(B9600));
    link.setBaudRate(57600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return link.baudRate() == 57600; }, kWaitMs));
    EXPECT_EQ(pty.peerSpeed(), speed_t(B57600));
    link.setBaudRate(57600);
    link.send("x", 0);
    EXPECT_EQ(pty.read(1), QByteArray("x"));
    EXPECT_EQ(link.baudRate(), 57600u);
}

TEST_F(Link, BurstIsOneReadOfAtMost4096AndTheRestIsDropped)
{
    ASSERT_TRUE(openAt(4800));
    QSignalSpy bursts(&link, &CComLink::burstReceived);
    QByteArray big(5000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i % 251);
    pty.write(big);
    ASSERT_TRUE(bursts.wait(kWaitMs));
    EXPECT_EQ(bursts.at(0).at(0).toByteArray(), big.left(CComLink::kMaxBurst));
    // The next burst is new data only, not the 904 bytes left over.
    pty.write("next");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bursts.count() >= 2; }, kWaitMs));
    EXPECT_EQ(bursts.at(1).at(0).toByteArray(), QByteArray("next"));
}

TEST_F(Link, QuietLineSeparatesBurstsDeliveredInOrder)
{
    ASSERT_TRUE(openAt(9600));
    QSignalSpy bursts(&link, &CComLink::burstReceived);
    pty.write("one");
    ASSERT_TRUE(bursts.wait(kWaitMs));
    pty.write("two");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bursts.count() >= 2; }, kWaitMs));
    EXPECT_EQ(bursts.at(0).at(0).toByteArray(), QByteArray("one"));
    EXPECT_EQ(bursts.at(1).at(0).toByteArray(), QByteArray("two"));
}

TEST_F(Link, FinishWritesWhatIsQueuedThenCloses)
{
    ASSERT_TRUE(openAt(9600));
    link.send("bye-", 150);
    link.send("now", 0);
    link.finish();
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(pty.read(7), QByteArray("bye-now"));
}

// USB-serial adapters hold what they received until their latency timer runs out, longer than
// the settling interval at 57600: a pause inside a frame must not cost the frame. The bytes are
// written by another thread with the pause between them; the bursts go through the dispatcher.
TEST_F(Link, AFramePausedInsideIsJoinedWithItsRest)
{
    QByteArray packet(527, char(0x11));
    packet.replace(0, 4, QByteArray::fromHex("AAF2F1AA"));
    packet[523] = char(controller_protocol::checksum(packet, 523));
    QByteArray reply(32, '\0');
    reply.replace(0, 6, QByteArray::fromHex("FD2060B30100"));
    reply[31] = char(controller_protocol::checksum(reply, 31));
    QByteArray other(20, '\0');
    other.replace(0, 5, QByteArray::fromHex("FD1464B302"));
    other[19] = char(controller_protocol::checksum(other, 19));

    struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, int>> pieces;  // bytes, then a pause in ms
        std::vector<ReceiveRoute> routes;
    };
    const Case cases[] = {
        {"packet paused after 300 bytes", {{packet.left(300), 40}, {packet.mid(300), 0}}, {ReceiveRoute::FileDataPacket}},
        {"packet paused inside its head", {{packet.left(2), 30}, {packet.mid(2), 0}}, {ReceiveRoute::FileDataPacket}},
        {"reply and the start of the next, paused", {{reply + other.left(7), 35}, {other.mid(7), 0}},
         {ReceiveRoute::LampEntryRead, ReceiveRoute::CentralControlSettings}},
        {"a lone FD, paused", {{reply.left(1), 25}, {reply.mid(1), 0}}, {ReceiveRoute::LampEntryRead}},
        // The rest never comes: the beginning is given up, the next answer is not spoilt by it.
        {"a frame cut for good, then an answer", {{reply.left(12), 400}, {other, 0}},
         {ReceiveRoute::CentralControlSettings}},
    };
    ASSERT_TRUE(openAt(57600));
    for (const Case& c : cases) {
        ReceiveDispatcher dispatcher;
        std::vector<ReceiveRoute> routes;
        for (ReceiveRoute route : {ReceiveRoute::FileDataPacket, ReceiveRoute::LampEntryRead,
                                   ReceiveRoute::CentralControlSettings}) {
            dispatcher.addHandler(route, nullptr, [&routes, route](const QByteArray&) { routes.push_back(route); });
        }
        const QMetaObject::Connection connection =
            QObject::connect(&link, &CComLink::burstReceived, [&](const QByteArray& b) { dispatcher.dispatch(b); });
        std::thread controller([&] {
            for (const auto& [bytes, pauseMs] : c.pieces) {
                pty.write(bytes);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
        });
        (void)QTest::qWaitFor([&] { return routes.size() >= c.routes.size(); }, kWaitMs);
        controller.join();
        QTest::qWait(150);  // nothing more may come of it
        QObject::disconnect(connection);
        EXPECT_EQ(routes, c.routes) << c.name;
    }
}

// The farewell leaves even when the frames queued before it would take longer than the end of
// the program may wait: they are dropped once the bound is reached.
TEST_F(Link, FinishLetsTheFarewellOutWhateverIsQueuedBeforeIt)
{
    ASSERT_TRUE(openAt(57600));
    for (int i = 0; i < 40; ++i)
        link.send(QByteArray("read").append(char('A' + i % 26)), 150);  // six seconds of pacing
    link.send("farewell", 100);
    link.finish();
    EXPECT_FALSE(link.isOpen());
    const QByteArray got = pty.read(int(QByteArray("farewell").size()));
    EXPECT_TRUE(got.endsWith("farewell")) << got.toStdString();
    EXPECT_LT(got.count("read"), 40);
}

TEST(PortList, RunningSimulatorsComeAfterTheMachinesPorts)
{
    // Announcements go to a folder of the test's own, never the user's runtime folder.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    PtyPair pty;
    const QStringList machine = CComLink::enumeratePorts();
    const QString announced = simulator_ports::announce(pty.slavePath());
    const QStringList listed = CComLink::enumeratePorts();
    simulator_ports::withdraw(announced);
    const QStringList afterWithdraw = CComLink::enumeratePorts();
    qputenv("XDG_RUNTIME_DIR", oldRuntime);

    ASSERT_FALSE(announced.isEmpty());
    EXPECT_TRUE(announced.startsWith(runtime.path())) << announced.toStdString();
    // The machine's ports first, as they were, then the simulator.
    EXPECT_EQ(listed, machine + QStringList{announced});
    EXPECT_EQ(afterWithdraw, machine);
}

TEST(SettlingInterval, PerRate)
{
    const std::vector<std::pair<quint32, int>> table = {{4800, 40},   {9600, 20},   {19200, 20}, {38400, 17},
                                                        {57600, 15},  {115200, 9},  {230400, 7}, {460800, 2},
                                                        {614400, 1},  {921600, 0}};
    for (auto [rate, ms] : table)
        EXPECT_EQ(CComLink::settlingIntervalMs(rate), ms) << rate;
}

}  // namespace
