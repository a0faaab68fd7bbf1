// The program's link through ser2net (RFC 2217) in front of roomsim's pseudo-terminal.
#include "pty_controller_rig.h"
#include "ser2net_gateway.h"

#include "tests/transfer/test_files.h"
#include "vantor/link/network_texts.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using K = TransferKind;
constexpr int kWaitMs = 120000;  // generous: a loaded two-core machine

// Mode files with every byte value in them, 0xFF (the Telnet escape) included.
QByteArray allByteValues(int size, int seed)
{
    // Every seventh byte, from index 0 on, is overwritten. A size of 300 gets 43 of them (indices
    // 0 to 294), a size of 1 becomes a single 0xFF, and a size of 0 stays empty.
    QByteArray bytes = patternBytes(size, seed);
    for (int i = 0; i < size; i += 7)
        bytes[i] = char(0xFF);
    return bytes;
}

// Each test starts with a finished connect through ser2net and known files in the controller. The
// rig holds the simulator and the program's side of the link, and the gateway stands between them.
class NetworkLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SER2NET();
        ASSERT_TRUE(dir.isValid());
        roomsim::SimulatorOptions options;
        options.fast = true;
        pc = std::make_unique<PtyControllerRig>(options);
        sim = &pc->simulator();
        QString error;
        ASSERT_TRUE(pc->startSimulator(&error)) << error.toStdString();
        ASSERT_TRUE(gateway.start(sim->terminalPath(), &error)) << error.toStdString();
        // The files are put in before the connect, so whatever the program reads while connecting
        // already sees them.
        sim->withController([](roomsim::RoomController& c) {
            auto& s = c.state();
            s.files[{2, 1}] = allByteValues(300, 1);
            // The sizes lie on and beside multiples of 512 (511, 512, 513, 1024, 4096), with empty
            // files for modes 1, 6 and 13 and a single byte for mode 4.
            const int sizes[16] = {0, 512, 1024, 1, 700, 0, 1536, 33, 2048, 511, 513, 90, 0, 1000, 4096, 12};
            // Modes count from 1 and the array from 0, so mode 15 takes sizes[14], the 4096-byte
            // file that the backup test looks for.
            for (int mode = 1; mode <= 16; ++mode)
                s.files[{17, mode}] = allByteValues(sizes[mode - 1], mode);
        });
        pc->engine().setProgramFolder(dir.path());
        // Set before connectVia(), because the tests look for the gateway's address among the
        // lines logged during the connect.
        pc->session().setLogSink([this](const QString& line) { log << line; });
        pc->connectVia(gateway.address());
        // Waits out the connect's own result here, so that the next waitForResult() in a test
        // belongs to the transfer it started.
        ASSERT_TRUE(pc->waitForResult(kWaitMs));
        ASSERT_TRUE(pc->connected());
        ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("初始化成功"));
    }

    void TearDown() override
    {
        pc.reset();
        gateway.stop();
    }

    std::map<std::pair<int, int>, QByteArray> controllerFiles()
    {
        // Copies the map inside the callback, so a test compares a snapshot that later transfers
        // cannot change.
        std::map<std::pair<int, int>, QByteArray> files;
        sim->withController([&](roomsim::RoomController& c) { files = c.state().files; });
        return files;
    }

    QTemporaryDir dir;
    Ser2NetGateway gateway;
    std::unique_ptr<PtyControllerRig> pc;
    // Borrowed from pc and not owned; it must not be used once TearDown() has reset the rig.
    roomsim::Simulator* sim = nullptr;
    QStringList log;
};

// roomsim answers only at the rate the PC set on its terminal: reads answered after the switch
// show that the rate went through the server.
TEST_F(NetworkLinkTest, ConnectsAndSwitchesTheRateThroughTheServer)
{
    bool sawSwitch = false;
    int afterSwitchAtLinkRate = 0;
    for (const roomsim::ReceivedUnit& unit : sim->received()) {
        const QByteArray& b = unit.bytes;
        // The size is checked first because b[6] is read. The quint8 casts matter for 0xA5: as a
        // signed char it is negative and would never equal the constant.
        if (b.size() >= 7 && quint8(b[2]) == 0x64 && b[4] == 0x03 && quint8(b[6]) == 0xA5) {
            sawSwitch = true;
            EXPECT_NE(unit.baud, 57600) << "the request goes at the power-up rate";
        } else if (sawSwitch && unit.baud == 57600) {
            ++afterSwitchAtLinkRate;
        }
    }
    EXPECT_TRUE(sawSwitch);
    // At least four units must have arrived at the new rate, so a single stray one is not enough.
    EXPECT_GT(afterSwitchAtLinkRate, 3) << "connect-time reads at 57600";
    EXPECT_TRUE(log.join('\n').contains(gateway.address()));
}

TEST_F(NetworkLinkTest, BackupAndLoadAreByteExact)
{
    // Taken before the first transfer, as the reference for the whole round trip.
    const auto original = controllerFiles();
    ASSERT_TRUE(pc->engine().StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, dir.filePath("a.scn")).started());
    ASSERT_TRUE(pc->waitForResult(kWaitMs));
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("备份完成"));
    const QByteArray first = readAll(dir.filePath("a.scn"));
    // The file of mode 15 must stand in the backup as one unbroken run of its 4096 bytes, with no
    // 0xFF doubled or dropped on the way.
    ASSERT_TRUE(first.contains(original.at({17, 15})));

    // Every file is overwritten, the empty ones too, so the comparison after the load holds only
    // if the load really wrote each of them back.
    sim->withController([](roomsim::RoomController& c) {
        for (auto& [key, bytes] : c.state().files)
            bytes = "changed";
    });
    ASSERT_TRUE(pc->engine().StartKindLoad(K::LampGroupConfigLoad, 2, 1, true, dir.filePath("a.scn")).started());
    ASSERT_TRUE(pc->waitForResult(kWaitMs));
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("加载完成"));
    EXPECT_EQ(controllerFiles(), original);

    // The configuration is checked by a round trip: back up to c.kvo, load that file, back up
    // again to d.kvo. The two files must be equal.
    ASSERT_TRUE(pc->engine().StartConfigBackup(dir.filePath("c.kvo")).started());
    ASSERT_TRUE(pc->waitForResult(kWaitMs));
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("备份完成"));
    ASSERT_TRUE(pc->engine().StartConfigLoad(dir.filePath("c.kvo"), 3).started());
    ASSERT_TRUE(pc->waitForResult(kWaitMs));
    EXPECT_EQ(pc->lastResultText(), QString::fromUtf8("加载完成"));
    ASSERT_TRUE(pc->engine().StartConfigBackup(dir.filePath("d.kvo")).started());
    ASSERT_TRUE(pc->waitForResult(kWaitMs));
    EXPECT_EQ(readAll(dir.filePath("d.kvo")), readAll(dir.filePath("c.kvo")));
}

// The server going away is the adapter pulled out: noticed from the connection, not after the
// supervision's silence.
TEST_F(NetworkLinkTest, ServerGoneIsNoticedFromTheConnection)
{
    // The spy must exist before the gateway stops, or the signal could pass unseen.
    QSignalSpy lost(&pc->session(), &LinkSession::linkLost);
    gateway.stop();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return lost.count() > 0; }, kWaitMs));
    EXPECT_FALSE(pc->connected());
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("lost"))) << log.join('\n').toStdString();
}

// Each bad address ends with its own message and no connection left behind.
class NetworkOpenFailure : public ::testing::Test {
protected:
    // Returns the text of the first openFailed signal for an address, or a marker that equals no
    // real message when none comes in time. Scheduler and services are new for each call, so no
    // state carries over from one address to the next.
    QString openFailureFor(const QString& address)
    {
        QtScheduler scheduler;
        ControllerServices services(scheduler, LinkSession::Options{});
        QSignalSpy failed(&services.link(), &LinkSession::openFailed);
        services.link().connectTo(address, {address});
        if (!PtyControllerRig::waitFor([&] { return failed.count() > 0; }, kWaitMs))
            return QStringLiteral("<no failure>");
        EXPECT_FALSE(services.link().isConnected());
        // The signal's second argument is the message text.
        return failed.first().at(1).toString();
    }
};

TEST_F(NetworkOpenFailure, EachCauseHasItsMessage)
{
    QTcpServer closedPort;
    // Port 0 lets the system pick a free port. Closing the server again leaves a local address
    // where nothing listens, so the connect is refused.
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closedPort.serverPort());
    closedPort.close();

    EXPECT_EQ(openFailureFor(refused), network_texts::refused(refused));
    // The .invalid domain is reserved and never resolves. The expected text names the host alone,
    // without the port.
    EXPECT_EQ(openFailureFor(QStringLiteral("no-such-room.invalid:4001")),
              network_texts::unresolvable(QStringLiteral("no-such-room.invalid")));
}

// A host that does not answer cannot be staged reliably on every machine (some networks refuse
// at once); the texts for each socket error are checked here instead.
TEST(NetworkTexts, ConnectFailureNamesTheCause)
{
    const QString shown = QStringLiteral("10.0.0.8:4001");
    EXPECT_EQ(network_texts::connectFailed(QAbstractSocket::HostNotFoundError, "room8.local", shown),
              network_texts::unresolvable("room8.local"));
    EXPECT_EQ(network_texts::connectFailed(QAbstractSocket::ConnectionRefusedError, "10.0.0.8", shown),
              network_texts::refused(shown));
    // A timeout and a network error share one text. It takes the address as shown, port included,
    // while the unresolvable text above takes only the host.
    for (const auto error : {QAbstractSocket::SocketTimeoutError, QAbstractSocket::NetworkError})
        EXPECT_EQ(network_texts::connectFailed(error, "10.0.0.8", shown), network_texts::unreachable(shown));
    // Guards the comparisons above: they would prove little if two causes had the same wording.
    EXPECT_NE(network_texts::unresolvable("a"), network_texts::unreachable("a:1"));
}

// A plain TCP server (raw mode, or another service) never takes the COM port option, and one
// that refuses it says so: both are told, and the connection is closed again.
TEST_F(NetworkOpenFailure, ServerWithoutComPortControlIsToldAndLetGo)
{
    struct Case {
        const char* name;
        QByteArray greeting;
    };
    // The first case writes an empty greeting, so the client hears nothing and has to give up by
    // itself; the second answers as soon as the connection is accepted.
    const Case cases[] = {{"silent raw server", {}}, {"refusing server", QByteArray::fromHex("fffe2c")}};
    for (const Case& c : cases) {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // Filled in when the connection arrives. The socket belongs to server, so it stays valid
        // for the checks below, until this round of the loop ends.
        QTcpSocket* peer = nullptr;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            peer = server.nextPendingConnection();
            peer->write(c.greeting);
        });
        const QString address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
        EXPECT_EQ(openFailureFor(address), network_texts::noComPortControl(address)) << c.name;
        ASSERT_NE(peer, nullptr) << c.name;
        // The peer's own socket state is watched, since only the far end can show that the
        // connection was really closed and not just reported as failed.
        EXPECT_TRUE(PtyControllerRig::waitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; },
                                              kWaitMs))
            << c.name << ": the connection is closed";
    }
}

}  // namespace
