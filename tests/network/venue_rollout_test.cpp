// A package loaded into a venue of simulated rooms at once, each on its own link.
#include "pty_controller_rig.h"
#include "ser2net_gateway.h"

#include "tests/transfer/test_files.h"
#include "vantor/network/venue_rollout.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWaitMs = 240000;  // eight rooms on a loaded two-core machine
// Number of simulated rooms; the counts and bounds in the tests derive from it.
constexpr int kRooms = 8;

using ConfigParts = std::map<int, std::map<int, QByteArray>>;

// Returns a copy taken inside the callback, so it can be compared while the simulator goes on
// running.
ConfigParts partsOf(roomsim::Simulator& sim)
{
    ConfigParts parts;
    sim.withController([&](roomsim::RoomController& c) { parts = c.state().configParts; });
    return parts;
}

// One controller set up by hand supplies the package, and eight simulators with their starting
// contents play the rooms. A test then builds a roll-out over them, runs it to its end and
// compares each room's parts with those of the source.
class VenueRolloutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        package = dir.filePath(QStringLiteral("venue.kvo"));
        // The package comes from a controller set up by hand: every packet its own bytes, the
        // Telnet escape among them.
        roomsim::SimulatorOptions options;
        options.fast = true;
        PtyControllerRig source(options);
        QString error;
        ASSERT_TRUE(source.startSimulator(&error)) << error.toStdString();
        source.simulator().withController([](roomsim::RoomController& c) {
            int seed = 0;
            // The seed grows with each packet, starting at 1, so a packet written to the wrong
            // place or left out shows in the comparison. Byte 7 is then set to 0xFF.
            for (auto& [part, packets] : c.state().configParts) {
                for (auto& [number, bytes] : packets) {
                    bytes = patternBytes(512, ++seed);
                    bytes[7] = char(0xFF);
                }
            }
        });
        // Read straight from the source controller and not from the package, so a fault in the
        // backup would show as well.
        expected = partsOf(source.simulator());
        source.connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return source.connected(); }, kWaitMs));
        ASSERT_TRUE(source.engine().StartConfigBackup(package).started());
        ASSERT_TRUE(source.waitForResult(kWaitMs));
        ASSERT_EQ(source.lastResultText(), QString::fromUtf8("备份完成"));

        for (int i = 0; i < kRooms; ++i) {
            sims.push_back(std::make_unique<roomsim::Simulator>(options));
            ASSERT_TRUE(sims.back()->start(&error)) << error.toStdString();
            // A room's port starts as its simulator's terminal path; putLastRoomsOnTheNetwork()
            // may replace it with a network address.
            rooms.append({QStringLiteral("包厢 %1").arg(i + 1), sims.back()->terminalPath()});
        }
        // The rooms must differ from the package at the start, otherwise a roll-out that wrote
        // nothing would pass.
        ASSERT_NE(partsOf(*sims[0]), expected);
    }

    void TearDown() override
    {
        // The roll-out goes first because its links run through the gateways and the terminals;
        // the simulators stop last.
        rollout.reset();
        gateways.clear();
        for (auto& sim : sims)
            sim->stop();
    }

    // Rooms 7 and 8 stand behind serial device servers, when ser2net is there.
    void putLastRoomsOnTheNetwork()
    {
        // Without ser2net the rooms keep their terminal paths, and the test still covers all
        // eight.
        if (Ser2NetGateway::program().isEmpty())
            return;
        // Indices 6 and 7 are rooms 7 and 8. The roll-out is built from rooms, so this has to run
        // before makeRollout().
        for (int i = kRooms - 2; i < kRooms; ++i) {
            gateways.push_back(std::make_unique<Ser2NetGateway>());
            QString error;
            ASSERT_TRUE(gateways.back()->start(sims[size_t(i)]->terminalPath(), &error)) << error.toStdString();
            rooms[i].port = gateways.back()->address();
        }
    }

    // Every room may run at the same time here; the cancel test needs a smaller limit and fills in
    // the settings itself.
    void makeRollout(const QString& backupFolder)
    {
        VenueRollout::Settings settings;
        settings.packagePath = package;
        settings.parallel = kRooms;
        settings.backupFolder = backupFolder;
        rollout = std::make_unique<VenueRollout>(rooms, settings);
    }

    bool runToEnd()
    {
        bool over = false;
        // Connected before start(), so that the end cannot be missed however early it comes.
        QObject::connect(rollout.get(), &VenueRollout::allFinished, [&] { over = true; });
        rollout->start();
        return PtyControllerRig::waitFor([&] { return over; }, kWaitMs);
    }

    QTemporaryDir dir;
    QString package;
    ConfigParts expected;
    std::vector<std::unique_ptr<roomsim::Simulator>> sims;
    std::vector<std::unique_ptr<Ser2NetGateway>> gateways;
    QList<VenueRoom> rooms;
    std::unique_ptr<VenueRollout> rollout;
};

TEST_F(VenueRolloutTest, EightRoomsAtOnceAreByteExactAndBackedUpFirst)
{
    putLastRoomsOnTheNetwork();
    const ConfigParts before = partsOf(*sims[0]);
    // A fixed date and time keep the folder's name independent of the clock.
    const QString backups = VenueRollout::datedBackupFolder(dir.path(), QDateTime(QDate(2026, 12, 15), QTime(20, 31)));
    makeRollout(backups);
    int mostAtOnce = 0;
    int running = 0;
    QObject::connect(rollout.get(), &VenueRollout::roomProgressed, [&](int, int percent, const QString& stage) {
        if (percent == 0 && stage == QString::fromUtf8("正在连接"))
            mostAtOnce = std::max(mostAtOnce, ++running);
    });
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(mostAtOnce, kRooms) << "all rooms run at once";
    for (int i = 0; i < kRooms; ++i) {
        const auto& r = rollout->results()[size_t(i)];
        EXPECT_TRUE(r.ok) << r.room.name.toStdString() << ": " << r.text.toStdString();
        EXPECT_EQ(r.text, QString::fromUtf8("完成"));
        EXPECT_EQ(partsOf(*sims[size_t(i)]), expected) << r.room.name.toStdString();
        // What the room had before is kept, byte for byte the same in every room.
        const QByteArray backup = readAll(QDir(backups).filePath(r.room.name + QStringLiteral(".kvo")));
        EXPECT_FALSE(backup.isEmpty()) << r.room.name.toStdString();
        // All rooms began with the same contents, so every backup must equal that of room 1.
        EXPECT_EQ(backup, readAll(QDir(backups).filePath(QString::fromUtf8("包厢 1.kvo"))));
    }
    // A backup taken after the load would hold the package's contents, so this difference shows
    // that it was taken before.
    EXPECT_NE(readAll(QDir(backups).filePath(QString::fromUtf8("包厢 1.kvo"))), readAll(package));
    EXPECT_NE(before, expected);
}

TEST_F(VenueRolloutTest, RoomLostMidLoadIsReportedAndTheOthersFinish)
{
    // Index 2, which is the room named with number 3 in the report.
    constexpr int kVictim = 2;
    makeRollout({});
    bool killed = false;
    QObject::connect(rollout.get(), &VenueRollout::roomProgressed, [&](int room, int percent, const QString& stage) {
        // Waits for 10 percent of the download, so the link breaks in the middle of a load and not
        // during the connect. The flag keeps later signals from stopping the simulator again.
        if (room == kVictim && !killed && stage == QString::fromUtf8("正在下载") && percent >= 10) {
            killed = true;
            sims[kVictim]->stop();
        }
    });
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(killed) << "the victim's load was under way";
    for (int i = 0; i < kRooms; ++i) {
        const auto& r = rollout->results()[size_t(i)];
        if (i == kVictim) {
            EXPECT_FALSE(r.ok);
            // The lost room carries the text for a broken connection, not a general failure.
            EXPECT_EQ(r.text, QString::fromUtf8("设备连接已断开，请重新连接。"));
            continue;
        }
        EXPECT_TRUE(r.ok) << r.room.name.toStdString() << ": " << r.text.toStdString();
        EXPECT_EQ(partsOf(*sims[size_t(i)]), expected) << r.room.name.toStdString();
    }
    const QString report = rollout->report(QDateTime(QDate(2026, 12, 15), QTime(21, 0)));
    // Eight rooms less the lost one. A line of the report is name, port and result with tabs
    // between them; the text looked for next is only the beginning of the result.
    EXPECT_TRUE(report.contains(QString::fromUtf8("完成 7 / 8")));
    EXPECT_TRUE(report.contains(QString::fromUtf8("包厢 3\t%1\t设备连接已断开").arg(rooms[kVictim].port))) << report.toStdString();
}

TEST_F(VenueRolloutTest, CancelStopsEveryRoomAndNamesThemAll)
{
    VenueRollout::Settings settings;
    settings.packagePath = package;
    // Fewer than the rooms, so that five are still waiting when the cancel comes.
    settings.parallel = 3;
    rollout = std::make_unique<VenueRollout>(rooms, settings);
    bool cancelled = false;
    QObject::connect(rollout.get(), &VenueRollout::roomProgressed, [&](int, int percent, const QString& stage) {
        if (!cancelled && stage == QString::fromUtf8("正在下载") && percent >= 5) {
            // Set before cancel() is called, so a progress signal raised during the call does not
            // cancel a second time.
            cancelled = true;
            rollout->cancel();
        }
    });
    // A cancelled roll-out must still report its end, or this wait would run into its limit.
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(cancelled);
    int cancelledRooms = 0;
    for (const auto& r : rollout->results()) {
        // Rooms that never started have to be marked as over too.
        EXPECT_TRUE(r.over) << r.room.name.toStdString();
        cancelledRooms += r.text == QString::fromUtf8("已取消") ? 1 : 0;
    }
    // With 8 rooms and 3 at a time the bound is 5. It is a lower bound because the rooms already
    // running may end with another result.
    EXPECT_GE(cancelledRooms, kRooms - 3) << "the rooms not started are cancelled too";
    // Nothing is left talking to the rooms: a new roll-out reaches all of them.
    makeRollout({});
    // makeRollout() has replaced the cancelled roll-out and so destroyed it. A terminal it still
    // held would make its room fail here.
    ASSERT_TRUE(runToEnd());
    for (const auto& r : rollout->results())
        EXPECT_TRUE(r.ok) << r.room.name.toStdString() << ": " << r.text.toStdString();
}

TEST(VenueRolloutNames, RoomNamesBecomeSafeFileNames)
{
    // A slash, colon, star or question mark each becomes one underscore, so x:y*? turns into
    // x_y__. An empty name and a bare .. become a single underscore, while ../etc keeps its dots,
    // which lead nowhere once the slash is gone.
    const std::pair<const char*, const char*> cases[] = {
        {"包厢 1", "包厢 1"}, {"A/B", "A_B"}, {"..", "_"}, {"", "_"}, {"x:y*?", "x_y__"}, {"../etc", ".._etc"}};
    for (const auto& [name, file] : cases)
        EXPECT_EQ(VenueRollout::fileNameFor(QString::fromUtf8(name)), QString::fromUtf8(file)) << name;
}

}  // namespace
