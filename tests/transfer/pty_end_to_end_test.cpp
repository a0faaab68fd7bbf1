// The PC side against the simulated controller over a pseudo-terminal, in fast mode.
#include "controller_variant.h"
#include "pty_controller_rig.h"
#include "sim/transport/simulator.h"
#include "test_files.h"
#include "common/gbk_text.h"
#include "vantor/transfer/transfer_frames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using K = TransferKind;
constexpr int kWaitMs = 120000;  // generous: a loaded two-core machine

// Builds a 32-byte lamp record. The start address is stored high byte first in bytes 8 and 9, so
// lamp 50 gives 00 32. The name's length is in byte 11 and its bytes begin at 12; it must fit in
// 16 bytes because byte 28 is written afterwards.
QByteArray lampWrite(int number, const QByteArray& name, int dmx)
{
    QByteArray frame(32, '\0');
    frame[0] = char(0xFA);
    frame[1] = 32;
    frame[2] = 0x60;
    frame[4] = 1;
    frame[5] = 1;
    frame[6] = char(number);
    frame[7] = 1;
    frame[8] = char(dmx >> 8);
    frame[9] = char(dmx);
    frame[10] = 6;
    frame[11] = char(name.size());
    // Replacing exactly as many bytes as are inserted keeps the frame length unchanged.
    frame.replace(12, name.size(), name);
    frame[28] = 1;
    return frame;
}

// Builds a 40-byte group record with the name's length in byte 17 and the name from byte 18. The
// length counts encoded bytes, not characters: "组12" takes 4 bytes in GBK.
QByteArray groupWrite(int number, const QByteArray& name)
{
    QByteArray frame(40, '\0');
    frame[0] = char(0xFA);
    frame[1] = 40;
    frame[2] = 0x60;
    frame[4] = 2;
    frame[5] = 1;
    frame[6] = 1;
    frame[8] = char(number);
    frame[9] = 1;
    // Every group claims lamp 1, which the connect-time test relies on when it checks the lamp's
    // group number.
    frame[10] = char(0x80);  // lamp 1
    frame[17] = char(name.size());
    frame.replace(18, name.size(), name);
    return frame;
}

// Gives each test a freshly seeded simulator and a PC side that has already connected and finished
// its initial reads. Tests then start transfers through the engine and compare files on disk with
// the controller's own state.
class PtyEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        roomsim::SimulatorOptions options;
        options.fast = true;
        pc = std::make_unique<PtyControllerRig>(options);
        // Borrowed from the rig, so it is valid only until TearDown() destroys the rig.
        sim = &pc->simulator();
        QString error;
        ASSERT_TRUE(pc->startSimulator(&error)) << error.toStdString();
        // Seeding has to happen before connect(), since the names and records are read during the
        // connection.
        sim->withController([](roomsim::RoomController& c) {
            auto& s = c.state();
            s.libraryNames = {gbk::encode(QString::fromUtf8("摇头灯")), QByteArray("Par64")};
            for (int n = 1; n <= 50; ++n)
                s.records[QStringLiteral("lamp/%1").arg(n)] = lampWrite(n, QByteArray("L") + QByteArray::number(n), n);
            for (int g = 1; g <= 30; ++g)
                s.records[QStringLiteral("group/%1").arg(g)] =
                    groupWrite(g, gbk::encode(QString::fromUtf8("组%1").arg(g)));
            // Names are stored as GBK bytes, so the model's QString comparisons also cover
            // decoding.
            s.records[QStringLiteral("figure-name/motion/2")] = gbk::encode(QString::fromUtf8("八字"));
            s.records[QStringLiteral("figure-name/colour/90")] = QByteArray("Fade");
            // Files are keyed by file number and index: 2 is the lamp group configuration, 17 the
            // scene effect file of each mode.
            s.files[{2, 1}] = patternBytes(300, 1);
            // Sizes sit around the 512-byte packet: empty, 1, 511, 512, 513 and whole multiples.
            // Other tests depend on single entries: mode 1 is empty, mode 5 has 700 bytes and mode
            // 10 has 511.
            const int sizes[16] = {0, 512, 1024, 1, 700, 0, 1536, 33, 2048, 511, 513, 90, 0, 1000, 4096, 12};
            for (int mode = 1; mode <= 16; ++mode)
                s.files[{17, mode}] = patternBytes(sizes[mode - 1], mode);
        });
        // Folder-mode transfers write below this folder, so it must be the temporary one.
        pc->engine().setProgramFolder(dir.path());
        pc->connect();
        // The initial reads end with a result of their own. Waiting for it here keeps it from
        // being taken for the result of a test's transfer.
        ASSERT_TRUE(pc->waitForResult(kWaitMs));
        ASSERT_TRUE(pc->connected());
        ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("初始化成功"));
    }

    void TearDown() override
    {
        pc.reset();
    }

    // True says only that a result came, not that it was a success; callers compare
    // lastResultText() for that.
    bool runToResult()
    {
        return pc->waitForResult(kWaitMs);
    }

    // Returns a copy, so a snapshot taken before a transfer stays unchanged while the controller's
    // files are overwritten.
    std::map<std::pair<int, int>, QByteArray> controllerFiles()
    {
        std::map<std::pair<int, int>, QByteArray> files;
        sim->withController([&](roomsim::RoomController& c) { files = c.state().files; });
        return files;
    }

    QTemporaryDir dir;
    std::unique_ptr<PtyControllerRig> pc;
    roomsim::Simulator* sim = nullptr;
};

TEST_F(PtyEndToEndTest, ConnectTimeReadsFillTheModel)
{
    const CDataModel& m = pc->model();
    EXPECT_EQ(m.libraryNames(), (QStringList{QString::fromUtf8("摇头灯"), QStringLiteral("Par64")}));
    for (int n = 1; n <= 50; ++n) {
        EXPECT_EQ(m.lamps()[size_t(n - 1)].name, QStringLiteral("L%1").arg(n));
        EXPECT_EQ(m.lamps()[size_t(n - 1)].dmxStart, n);
    }
    for (int g = 1; g <= 30; ++g)
        EXPECT_EQ(m.groups()[size_t(g - 1)].name, QString::fromUtf8("组%1").arg(g));
    // Lamp 1 belongs to all 30 groups and keeps the number of the last one, group 30.
    EXPECT_EQ(m.lamps()[0].groupNo, 30);
    EXPECT_EQ(m.figureNames(FigureTable::Motion).at(2), QString::fromUtf8("八字"));
    EXPECT_EQ(m.figureNames(FigureTable::Colour).at(90), QStringLiteral("Fade"));
}

// The program's own link session carries whole transfers: it asks for the rate with the
// transfer waiting and starts the transfer on the answer; a backup asks again at its end with
// nothing waiting, a load ends with its last acknowledged packet.
TEST_F(PtyEndToEndTest, SingleModeBackupAndLoadRunThroughTheSessionsRateSwitch)
{
    // The size is tested first, so shorter units are rejected before their bytes are indexed.
    const auto isRateSwitch = [](const roomsim::ReceivedUnit& unit) {
        return unit.bytes.size() == 20 && std::uint8_t(unit.bytes[2]) == 0x64 && unit.bytes[4] == 0x03
               && std::uint8_t(unit.bytes[6]) == 0xA5;
    };
    const QString path = dir.filePath(QStringLiteral("mode5.scn"));

    // Clearing first makes received.front() the first unit of this transfer and not one from the
    // connection.
    sim->clearReceived();
    ASSERT_TRUE(pc->engine().StartSingleBackup(K::SceneEffectBackup, 5, path).started());
    // Checked before events are processed again, while the transfer is still waiting for the rate
    // answer.
    EXPECT_EQ(pc->session().rateSwitchPurpose(), RateSwitchPurpose::TransferWaiting);
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(pc->lastResultText(), QString::fromUtf8("备份完成"));
    EXPECT_EQ(pc->session().rateSwitchPurpose(), RateSwitchPurpose::Nothing);
    // The closing switch leaves with the result; let it reach the controller.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] {
        const auto units = sim->received();
        return !units.empty() && isRateSwitch(units.back());
    }, kWaitMs));
    std::vector<roomsim::ReceivedUnit> received = sim->received();
    ASSERT_TRUE(isRateSwitch(received.front()));
    // 700 bytes need two packets, 512 and 188, so a header request and two packet requests lie
    // between the switches.
    EXPECT_GT(received.size(), 3u) << "header and packet requests between the two switches";
    EXPECT_EQ(readAll(path), patternBytes(700, 5));

    // The file is altered so that the later comparison can pass only if the load really wrote it
    // back.
    sim->withController([](roomsim::RoomController& c) { c.state().files[{17, 5}] = "changed"; });
    sim->clearReceived();
    ASSERT_TRUE(pc->engine().StartSingleLoad(K::SceneEffectLoad, 5, path).started());
    EXPECT_EQ(pc->session().rateSwitchPurpose(), RateSwitchPurpose::TransferWaiting);
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(pc->lastResultText(), QString::fromUtf8("加载完成"));
    received = sim->received();
    ASSERT_FALSE(received.empty());
    EXPECT_TRUE(isRateSwitch(received.front()));
    EXPECT_EQ(controllerFiles().at({17, 5}), patternBytes(700, 5));
}

TEST_F(PtyEndToEndTest, ScenePackageBackupLoadBackupIsByteIdentical)
{
    const auto original = controllerFiles();
    // The true flag selects one package file. The group configuration kind continues with the
    // scene effects, so this package holds file {2, 1} and all 16 modes.
    ASSERT_TRUE(pc->engine().StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, dir.filePath("a.scn")).started());
    ASSERT_TRUE(runToResult());
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("备份完成"));
    const QByteArray first = readAll(dir.filePath("a.scn"));

    sim->withController([](roomsim::RoomController& c) {
        // Empty files are overwritten too, so the load must also restore a length of zero.
        for (auto& [key, bytes] : c.state().files)
            bytes = "changed";
    });
    ASSERT_TRUE(pc->engine().StartKindLoad(K::LampGroupConfigLoad, 2, 1, true, dir.filePath("a.scn")).started());
    ASSERT_TRUE(runToResult());
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("加载完成"));
    const auto loaded = controllerFiles();
    for (int mode = 1; mode <= 16; ++mode)
        EXPECT_EQ(loaded.at({17, mode}), original.at({17, mode})) << mode;
    EXPECT_EQ(loaded.at({2, 1}), original.at({2, 1}));

    ASSERT_TRUE(pc->engine().StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, dir.filePath("b.scn")).started());
    ASSERT_TRUE(runToResult());
    // Equality shows that the load lost nothing and that a package has no content that varies from
    // run to run.
    EXPECT_EQ(readAll(dir.filePath("b.scn")), first);
}

TEST_F(PtyEndToEndTest, FolderModeNamesTheFilesByMode)
{
    // Without the package flag no path is given: folder and file names come from the program
    // folder, the kind and the mode.
    ASSERT_TRUE(pc->engine().StartKindBackup(K::LampGroupConfigBackup, 2, 1, false).started());
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(pc->lastResultText(), QString::fromUtf8("备份完成"));
    const QString folder = dir.filePath(QString::fromUtf8("场景效果灯"));
    EXPECT_EQ(readAll(folder + QString::fromUtf8("/场景效果灯-模式10.scn")), patternBytes(511, 10));
    // An empty mode still gets a file. Existence needs its own check because QFileInfo::size() is
    // also 0 for a missing file.
    EXPECT_TRUE(QFileInfo(folder + QString::fromUtf8("/场景效果灯-模式1.scn")).exists());
    EXPECT_EQ(QFileInfo(folder + QString::fromUtf8("/场景效果灯-模式1.scn")).size(), 0);
}

TEST_F(PtyEndToEndTest, EachConfigurationSelectionLoadsItsPartsInOrder)
{
    ASSERT_TRUE(pc->engine().StartConfigBackup(dir.filePath("c.kvo")).started());
    ASSERT_TRUE(runToResult());
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("备份完成"));
    // Each selection with the parts it must send, in sending order; selection 3 sends all five,
    // with part 6 ahead of part 5.
    const std::vector<std::pair<int, std::vector<int>>> selections = {
        {0, {1, 6}}, {1, {2}}, {2, {3, 5}}, {3, {1, 2, 3, 6, 5}}};
    for (const auto& [selection, parts] : selections) {
        sim->clearReceived();
        ASSERT_TRUE(pc->engine().StartConfigLoad(dir.filePath("c.kvo"), selection).started());
        ASSERT_TRUE(runToResult());
        EXPECT_EQ(pc->lastResultText(), QString::fromUtf8("加载完成"));
        std::vector<int> partsSeen;
        for (const roomsim::ReceivedUnit& unit : sim->received()) {
            if (unit.kind != roomsim::UnitKind::ConfigPacket)
                continue;
            const int part = std::uint8_t(unit.bytes.at(8));
            // Collapses neighbouring packets of one part, so 1, 1, 6, 6 becomes {1, 6}. Repeated
            // packets do not matter, but a return to an earlier part would show up.
            if (partsSeen.empty() || partsSeen.back() != part)
                partsSeen.push_back(part);
        }
        EXPECT_EQ(partsSeen, parts) << "selection " << selection;
    }
}

TEST_F(PtyEndToEndTest, DroppedAndCorruptedAnswersStillGiveByteExactFiles)
{
    if (!controller_variant::checksumsProtect())
        GTEST_SKIP() << "this controller sends no sums: a damaged answer cannot be told from a good one";
    roomsim::FaultPlan plan;
    plan.rules.push_back({roomsim::FaultRule::Action::Drop, 0, 0.05, 0});
    plan.rules.push_back({roomsim::FaultRule::Action::Corrupt, 0, 0.01, 0});
    plan.seed = 3;
    sim->setFaultPlan(plan);
    // Read directly from the simulator's state and not over the link, so the faults cannot affect
    // this reference copy.
    const auto original = controllerFiles();
    ASSERT_TRUE(pc->engine().StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, dir.filePath("f.scn")).started());
    ASSERT_TRUE(runToResult());
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("备份完成"));
    sim->withController([](roomsim::RoomController& c) {
        for (auto& [key, bytes] : c.state().files)
            bytes = "changed";
    });
    ASSERT_TRUE(pc->engine().StartKindLoad(K::LampGroupConfigLoad, 2, 1, true, dir.filePath("f.scn")).started());
    ASSERT_TRUE(runToResult());
    ASSERT_EQ(pc->lastResultText(), QString::fromUtf8("加载完成"));
    // Comparing the whole map also catches a file that the load created under a wrong key.
    EXPECT_EQ(controllerFiles(), original);
}

}  // namespace
