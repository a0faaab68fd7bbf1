// Whole-file backups and loads against the simulated controller, on a fake clock.
#include "controller_variant.h"
#include "in_process_controller.h"
#include "test_files.h"
#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_frames.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using K = TransferKind;

// Sizes that catch packet arithmetic: empty, short, one full packet, exact multiples, ragged.
const int kSceneSizes[16] = {0, 1, 511, 512, 513, 1024, 1300, 2048, 0, 100, 4096, 3000, 5, 512 * 7, 777, 2500};

// The lengths don't depend on the seed, so refilling with another seed changes file contents but
// keeps every size. Adding the mode gives the files of one fill different seeds, which lets a
// comparison notice two swapped modes of equal length.
void fillSceneFiles(roomsim::ControllerState& state, int seed)
{
    // The key is a pair of file number and index. File 2 has the single index 1, while file 17 has
    // one entry per mode.
    state.files[{2, 1}] = patternBytes(700, seed);
    // Modes count from 1 and the size table from 0: modes 1 and 9 are empty, mode 10 has 100
    // bytes, and mode 14 has 512 * 7 = 3584.
    for (int mode = 1; mode <= 16; ++mode)
        state.files[{17, mode}] = patternBytes(kSceneSizes[mode - 1], seed + mode);
}

// Section names and (index, size, bytes) of each file record, as read back from a package.
struct ParsedPackage {
    struct Record {
        int index;
        QByteArray bytes;
    };
    std::vector<std::pair<QByteArray, std::vector<Record>>> sections;
    bool ok = true;
};

// Reads the package without PackageReader, so an error shared by the program's own writer and
// reader can't hide here. Each step looks for a 20-byte mark at the current position. Payloads are
// skipped by their stored size, so bytes inside one that look like a mark are not taken for a
// header. Empty input gives no sections and leaves ok true.
ParsedPackage parsePackage(const QByteArray& bytes)
{
    ParsedPackage parsed;
    int at = 0;
    while (at < bytes.size()) {
        // Near the end mid() returns fewer than 20 bytes, which equals neither mark, so leftover
        // bytes end in the branch that clears ok.
        if (bytes.mid(at, 20) == QByteArray(20, char(0xBB))) {
            parsed.sections.push_back({bytes.mid(at + 20, 30), {}});
            at += 50;
        } else if (bytes.mid(at, 20) == QByteArray(20, char(0xAA)) && !parsed.sections.empty()) {
            // A record is accepted only after a section has been opened, because back() below
            // needs one. The casts keep bytes of 0x80 and above from turning negative where char
            // is signed.
            const int index = std::uint8_t(bytes.at(at + 20));
            // The size is three bytes, highest first: 700 is stored as 00 02 BC, and (2 << 8) |
            // 0xBC = 512 + 188 gives 700 again.
            const int size = (std::uint8_t(bytes.at(at + 21)) << 16) | (std::uint8_t(bytes.at(at + 22)) << 8)
                             | std::uint8_t(bytes.at(at + 23));
            parsed.sections.back().second.push_back({index, bytes.mid(at + 24, size)});
            at += 24 + size;
        } else {
            // An unknown mark leaves no way to find the next record, so parsing stops and keeps
            // what it has read so far.
            parsed.ok = false;
            break;
        }
    }
    return parsed;
}

// Gives each test its own empty folder and its own connected controller, so files and sent frames
// can't carry over from one test to the next.
class FileExchangeTest : public ::testing::Test {
protected:
    // This is done here and not in a constructor because a fatal assertion returns from its
    // function, which a constructor doesn't allow. With the program folder set to the temporary
    // one, transfers that take no path also stay inside it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pc.engine.setProgramFolder(dir.path());
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Declared before the controller so that it is destroyed after it: the engine is gone by the
    // time the folder is removed.
    QTemporaryDir dir;
    InProcessController pc;
};

TEST_F(FileExchangeTest, ScenePackageBackupHoldsTwoSectionsOfSeventeenFilesAndLoadsBackByteIdentical)
{
    fillSceneFiles(pc.state(), 1);
    // A copy, not a reference: the refill and the load further down both change the controller's
    // own map.
    const auto original = pc.state().files;

    // One start covers both sections. The call names file 2 with one index, and the backup goes on
    // to the sixteen modes of file 17 by itself.
    ASSERT_TRUE(pc.engine.StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, path("a.scn")).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("备份完成"));

    const QByteArray first = readAll(path("a.scn"));
    const ParsedPackage parsed = parsePackage(first);
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.sections.size(), 2u);
    EXPECT_EQ(parsed.sections[0].first, sectionNameField(K::LampGroupConfigLoad));
    EXPECT_EQ(parsed.sections[1].first, sectionNameField(K::SceneEffectLoad));
    ASSERT_EQ(parsed.sections[0].second.size(), 1u);
    ASSERT_EQ(parsed.sections[1].second.size(), 16u);
    EXPECT_EQ(parsed.sections[0].second[0].bytes, original.at({2, 1}));
    for (int mode = 1; mode <= 16; ++mode) {
        // Records are stored in mode order and carry the 1-based mode as their index, so vector
        // position 0 must hold index 1.
        EXPECT_EQ(parsed.sections[1].second[size_t(mode - 1)].index, mode);
        EXPECT_EQ(parsed.sections[1].second[size_t(mode - 1)].bytes, original.at({17, mode})) << "mode " << mode;
    }

    // Load into a controller whose files differ, then back up again.
    fillSceneFiles(pc.state(), 99);
    ASSERT_TRUE(pc.engine.StartKindLoad(K::LampGroupConfigLoad, 2, 1, true, path("a.scn")).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    for (const auto& [key, bytes] : original)
        EXPECT_EQ(pc.state().files[key], bytes) << "file " << key.first << "/" << key.second;

    // Comparing a second backup with the first also covers the headers, which the file-by-file
    // comparison above can't see.
    ASSERT_TRUE(pc.engine.StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, path("b.scn")).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(readAll(path("b.scn")), first);
}

TEST_F(FileExchangeTest, EmptyControllerFileGivesA24ByteRecordAndNoPacketRequest)
{
    pc.state().files[std::make_pair(18, 1)] = QByteArray();
    pc.state().files[std::make_pair(34, 1)] = patternBytes(40, 3);
    // The package option is false here, yet the result has section headers: this kind writes a
    // package either way. File 34 comes along as the second section.
    ASSERT_TRUE(pc.engine.StartKindBackup(K::SceneFigureBackup, 18, 1, false, path("f.fig")).started());
    ASSERT_TRUE(pc.runToEnd());
    const QByteArray bytes = readAll(path("f.fig"));
    // 50 + 24 (empty file) + 50 + 24 + 40
    ASSERT_EQ(bytes.size(), 50 + 24 + 50 + 24 + 40);
    // Offset 50 is just behind the first section header, so these 24 bytes are the whole record of
    // the empty file: index 1, size 0, no payload.
    EXPECT_EQ(bytes.mid(50, 24), packageFileHeader(1, 0));
    for (const QByteArray& frame : pc.sentToController) {
        // A packet request is recognised by its length of 12 together with bytes 2, 4 and 6. The
        // file number in byte 6 matters, since file 34 has 40 bytes and does need a request.
        const bool packetRequestForFile18 = frame.size() == 12 && std::uint8_t(frame[2]) == 0x6F && frame[4] == 1
                                            && std::uint8_t(frame[6]) == 18;
        EXPECT_FALSE(packetRequestForFile18);
    }
}

// Loading differs from backing up here: an empty file still needs one data packet with payload
// length 0, and that makes the controller replace its old contents.
TEST_F(FileExchangeTest, EmptyPcFileLoadsAsOnePacketOfZeroBytes)
{
    ASSERT_TRUE(writeAll(path("empty.scn"), QByteArray()));
    // The target starts with 300 bytes, so finding it empty at the end shows that the load really
    // replaced it.
    pc.state().files[std::make_pair(17, 4)] = patternBytes(300, 1);
    ASSERT_TRUE(pc.engine.StartSingleLoad(K::SceneEffectLoad, 4, path("empty.scn")).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    EXPECT_EQ(pc.state().files[std::make_pair(17, 4)], QByteArray());
    int dataPackets = 0;
    for (const QByteArray& frame : pc.sentToController) {
        // Data packets are told from the other frames by their fixed length alone.
        if (frame.size() == data_packet::kLength) {
            ++dataPackets;
            EXPECT_EQ(readField(frame, data_packet::payloadLength), 0u);
        }
    }
    EXPECT_EQ(dataPackets, 1);
}

// Without a path the engine builds the folder and file names itself, below the program folder. The
// load must arrive at the same names, otherwise it couldn't find what the backup wrote.
TEST_F(FileExchangeTest, FolderModeWritesOneNamedFilePerIndexAndLoadsThemBack)
{
    fillSceneFiles(pc.state(), 5);
    const auto original = pc.state().files;
    ASSERT_TRUE(pc.engine.StartKindBackup(K::LampGroupConfigBackup, 2, 1, false).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("备份完成"));
    const QString folder = dir.filePath(QString::fromUtf8("场景效果灯"));
    EXPECT_EQ(readAll(folder + QString::fromUtf8("/场景效果灯-模式10.scn")), original.at({17, 10}));
    EXPECT_EQ(readAll(folder + QString::fromUtf8("/灯库分组配置数据.lgp")), original.at({2, 1}));
    // Sixteen modes plus the group configuration make 17. The exact count would also show a
    // temporary file left behind.
    EXPECT_EQ(folderEntries(folder).size(), 17);

    fillSceneFiles(pc.state(), 77);
    ASSERT_TRUE(pc.engine.StartKindLoad(K::LampGroupConfigLoad, 2, 1, false).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    for (const auto& [key, bytes] : original)
        EXPECT_EQ(pc.state().files[key], bytes);
}

// The start itself succeeds, and the missing file is reported as the result text. Checking the
// complete set before sending keeps the controller from ending up with a mix of new and old files.
TEST_F(FileExchangeTest, FolderLoadWithAMissingFileSendsNothing)
{
    const QString folder = dir.filePath(QString::fromUtf8("录制数据"));
    for (int mode = 1; mode <= 16; ++mode) {
        writeAll(folder + QString::fromUtf8("/录放-模式%1.rcd").arg(mode), patternBytes(10, mode));
        // Leaves out one time block file, so 31 of the 32 files exist and the gap lies in the
        // middle of the set, not at its start.
        if (mode != 9)
            writeAll(folder + QString::fromUtf8("/录制时间块-模式%1.rcd").arg(mode), patternBytes(10, mode));
    }
    ASSERT_TRUE(pc.engine.StartKindLoad(K::RecordLoad, 20, 16, false).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("文件格式不正确，文件可能已经损坏，或者文件不存在。"));
    // Other frames may still go out, so the check is limited to those with 0x6F in byte 2.
    for (const QByteArray& frame : pc.sentToController)
        EXPECT_NE(std::uint8_t(frame.at(2)), 0x6F) << "a file went out: " << frame.toHex().constData();
}

TEST_F(FileExchangeTest, SingleFileBackupOfOneModeWritesThePlainFile)
{
    // 1536 bytes are exactly three full packets of 512, so the end of the file falls on a packet
    // boundary.
    pc.state().files[std::make_pair(33, 7)] = patternBytes(1536, 2);
    ASSERT_TRUE(pc.engine.StartSingleBackup(K::SoundEffectBackup, 7, path("m7.sdc")).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("备份完成"));
    EXPECT_EQ(readAll(path("m7.sdc")), pc.state().files[std::make_pair(33, 7)]);
    EXPECT_EQ(pc.link.rateSwitchPurpose(), RateSwitchPurpose::Nothing);
}

TEST_F(FileExchangeTest, LibraryPackageAndFigurePackageUseAPackageWhateverTheOption)
{
    // Sizes run from 37 to 740 bytes. Slots up to 13 (481 bytes) fit into one packet, and from
    // slot 14 (518 bytes) on a second one is needed.
    for (int slot = 1; slot <= 20; ++slot)
        pc.state().files[{3, slot}] = patternBytes(slot * 37, slot);
    ASSERT_TRUE(pc.engine.StartKindBackup(K::LibraryBackup, 3, 20, false, path("lib.llb")).started());
    ASSERT_TRUE(pc.runToEnd());
    const ParsedPackage parsed = parsePackage(readAll(path("lib.llb")));
    ASSERT_EQ(parsed.sections.size(), 1u);
    EXPECT_EQ(parsed.sections[0].second.size(), 20u);
}

// Runs a backup and a load with 5% of the answers dropped and 1% damaged. Both must recover by
// repeating requests and still deliver exact bytes.
TEST_F(FileExchangeTest, TransfersSurviveDroppedAndCorruptedAnswersByteExactly)
{
    if (!controller_variant::checksumsProtect())
        GTEST_SKIP() << "this controller sends no sums: a damaged answer cannot be told from a good one";
    pc.dropShare = 0.05;
    pc.corruptShare = 0.01;
    fillSceneFiles(pc.state(), 11);
    const auto original = pc.state().files;
    ASSERT_TRUE(pc.engine.StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, path("f.scn")).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("备份完成"));
    const ParsedPackage parsed = parsePackage(readAll(path("f.scn")));
    ASSERT_EQ(parsed.sections.size(), 2u);
    for (int mode = 1; mode <= 16; ++mode)
        EXPECT_EQ(parsed.sections[1].second[size_t(mode - 1)].bytes, original.at({17, mode}));

    fillSceneFiles(pc.state(), 12);
    ASSERT_TRUE(pc.engine.StartKindLoad(K::LampGroupConfigLoad, 2, 1, true, path("f.scn")).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    for (const auto& [key, bytes] : original)
        EXPECT_EQ(pc.state().files[key], bytes);
    // Without these two checks the test could pass on a run in which no fault ever happened.
    EXPECT_GT(pc.answersDropped, 0);
    EXPECT_GT(pc.answersCorrupted, 0);
}

// Each family gives up on the first tick more than 15 s after its last step.
struct DeadlineCase {
    // The name becomes part of the test's name. The start function receives the folder as an
    // argument because the cases are built before a test has created its temporary folder.
    const char* name;
    std::function<TransferEngine::StartOutcome(TransferEngine&, const QString& dir)> start;
    // Measured from the start of the operation, as the silent controller never allows a further
    // step. It lies above 15000 because the overrun is noticed at a tick, and how far above
    // differs between operations.
    qint64 failsAtMs;
    const char* text;
};

// The fixture derives from the plain Test class, so the parameter support has to be added through
// WithParamInterface.
class DeadlineTest : public FileExchangeTest, public ::testing::WithParamInterface<DeadlineCase> {};

TEST_P(DeadlineTest, SilentControllerFailsAtTheDeadlineAndLeavesTheOldFile)
{
    const DeadlineCase& c = GetParam();
    writeAll(path("old.bin"), "previous contents");
    // With this copy the folder holds exactly two files before the start, so a count of two at the
    // end means that no partial file stayed behind.
    writeAll(path("cfg.kvo"), readAll(path("old.bin")));
    pc.silent = true;
    const qint64 start = pc.scheduler.nowMs();
    ASSERT_TRUE(c.start(pc.engine, dir.path()).started());
    ASSERT_TRUE(pc.runUntil([this] { return pc.results > 0; }, 60000));
    EXPECT_EQ(pc.scheduler.nowMs() - start, c.failsAtMs);
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8(c.text));
    EXPECT_EQ(readAll(path("old.bin")), QByteArray("previous contents"));
    EXPECT_EQ(folderEntries(dir.path()).size(), 2) << folderEntries(dir.path()).join(',').toStdString();
    EXPECT_EQ(pc.link.rateSwitchPurpose(), RateSwitchPurpose::Nothing);
    // Nothing runs on after the failure.
    const size_t sent = pc.sentToController.size();
    // Another minute on the fake clock would bring out a resend timer that was left running.
    pc.scheduler.advance(60000);
    EXPECT_EQ(pc.sentToController.size(), sent);
}

// The last argument makes the case names the suffixes of the test names. GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Families, DeadlineTest,
    ::testing::Values(
        DeadlineCase{"packageBackup",
                     [](TransferEngine& e, const QString& d) {
                         return e.StartKindBackup(K::SoundEffectBackup, 33, 10, true, d + "/old.bin");
                     },
                     18000, "备份失败"},
        DeadlineCase{"singleLoad",
                     [](TransferEngine& e, const QString& d) {
                         return e.StartSingleLoad(K::SceneEffectLoad, 1, d + "/old.bin");
                     },
                     15200, "加载失败"},
        DeadlineCase{"configBackup",
                     [](TransferEngine& e, const QString& d) { return e.StartConfigBackup(d + "/old.bin"); },
                     18000, "备份失败"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileExchangeTest, DeadlineCountsFromTheLastStepNotFromResends)
{
    // 5000 bytes take ten packets, nine full ones and a last one of 392 bytes, so at packet 4 the
    // backup is still well short of its end.
    pc.state().files[std::make_pair(17, 1)] = patternBytes(5000, 1);
    ASSERT_TRUE(pc.engine.StartSingleBackup(K::SceneEffectBackup, 1, path("s.scn")).started());
    // Let a few packets through, then the controller falls silent.
    ASSERT_TRUE(pc.runUntil([this] { return pc.engine.job().packetNo == 4; }));
    pc.silent = true;
    // Answers already under way have to go too. One arriving later would count as a step and move
    // the deadline away from the time noted next.
    pc.rig.transport->dropPending();
    const qint64 lastStep = pc.scheduler.nowMs();
    // Resends go on during the silence. If they restarted the deadline, no result would come
    // within these 60 seconds.
    ASSERT_TRUE(pc.runUntil([this] { return pc.results > 0; }, 60000));
    EXPECT_GT(pc.scheduler.nowMs() - lastStep, 15000);
    EXPECT_LE(pc.scheduler.nowMs() - lastStep, 15200);
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("备份失败"));
    EXPECT_FALSE(QFile::exists(path("s.scn")));
}

TEST_F(FileExchangeTest, CancellingStopsAtOnceAndKeepsThePreviousFile)
{
    writeAll(path("keep.scn"), "old package");
    fillSceneFiles(pc.state(), 3);
    ASSERT_TRUE(pc.engine.StartKindBackup(K::LampGroupConfigBackup, 2, 1, true, path("keep.scn")).started());
    ASSERT_TRUE(pc.runUntil([this] { return pc.engine.job().fileIndex == 5; }));
    // No clock time passes between the cancel and the idle check, so the job has to stop within
    // the call itself.
    pc.progress.cancel();
    EXPECT_TRUE(pc.engine.job().idle());
    const size_t sent = pc.sentToController.size();
    // The condition is never true, so this just lets up to 20 seconds pass, and its return value
    // is of no interest.
    pc.runUntil([] { return false; }, 20000);
    EXPECT_EQ(pc.sentToController.size(), sent);
    // Cancelling reports no result, unlike a failure, which ends with a text.
    EXPECT_EQ(pc.results, 0);
    EXPECT_EQ(readAll(path("keep.scn")), QByteArray("old package"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"keep.scn"});
}

TEST_F(FileExchangeTest, LibrarySlotLoadSendsTheNamedFileIntoItsSlot)
{
    // The caller passes the bare name. The engine adds the library folder and the .dat ending, and
    // slot 6 becomes index 6 of file 3.
    const QString file = dir.filePath(QString::fromUtf8("标准灯具库文件/摇头灯A.dat"));
    writeAll(file, patternBytes(900, 4));
    ASSERT_TRUE(pc.engine.StartLibrarySlotLoad(6, QString::fromUtf8("摇头灯A")).started());
    EXPECT_EQ(pc.progress.operation(), 13);
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    EXPECT_EQ(pc.state().files[std::make_pair(3, 6)], patternBytes(900, 4));
}

TEST_F(FileExchangeTest, LibrarySlotLoadRefusesNamesThatLeaveTheLibraryFolder)
{
    // Covers parent folders, subfolders, absolute paths, both kinds of slash and the empty name.
    // The refusal is the return value of the start call, so no frame is sent and no result has to
    // be awaited.
    for (const char* name : {"../secret", "a/b", "/etc/passwd", "..", "a\\b", ""}) {
        EXPECT_EQ(pc.engine.StartLibrarySlotLoad(1, QString::fromUtf8(name)).result,
                  TransferEngine::Start::UnsafeName)
            << name;
    }
    EXPECT_TRUE(pc.sentToController.empty());
}

}  // namespace
