// Configuration backup and load against the simulated controller, on a fake clock.
#include "controller_variant.h"
#include "in_process_controller.h"
#include "test_files.h"
#include "vantor/transfer/transfer_frames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Equality is defaulted so that whole vectors of these compare with EXPECT_EQ; a packet out of
// order, missing or sent twice then fails the comparison.
struct PacketId {
    int part;
    int number;
    bool operator==(const PacketId&) const = default;
};

// Steps through the package one fixed-length record at a time and reads the file and packet number
// out of it. A tail shorter than a record is left out, so a test that cares about the total length
// has to check that itself.
std::vector<PacketId> storedOrder(const QByteArray& package)
{
    std::vector<PacketId> order;
    for (int at = 0; at + data_packet::kLength <= package.size(); at += data_packet::kLength) {
        const QByteArray record = package.mid(at, data_packet::kLength);
        order.push_back({int(readField(record, data_packet::fileNo)), int(readField(record, data_packet::packetNo))});
    }
    return order;
}

// Packet numbers start again at 1 in each part and the parts keep the order given: {{1, 2}, {6,
// 1}} becomes (1,1), (1,2), (6,1).
std::vector<PacketId> expectedParts(std::initializer_list<std::pair<int, int>> partsAndCounts)
{
    std::vector<PacketId> order;
    for (auto [part, count] : partsAndCounts)
        for (int n = 1; n <= count; ++n)
            order.push_back({part, n});
    return order;
}

class ConfigExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Backs up the simulated controller's configuration into `name`.
    QByteArray backup(const QString& name)
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. After a failed start the helper therefore still runs on and returns whatever the
        // file holds.
        EXPECT_TRUE(pc.engine.StartConfigBackup(dir.filePath(name)).started());
        EXPECT_TRUE(pc.runToEnd());
        return readAll(dir.filePath(name));
    }

    // Declared before pc and so destroyed after it: the folder outlives the engine that reads and
    // writes files in it.
    QTemporaryDir dir;
    InProcessController pc;
};

TEST_F(ConfigExchangeTest, BackupStoresPartsOneTwoThreeSixInPacketOrder)
{
    const QByteArray package = backup("c.kvo");
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("备份完成"));
    ASSERT_EQ(package.size() % data_packet::kLength, 0);
    // The package holds 36 + 16 + 16 + 40 = 108 records. Part 5 is not among them; a load makes it
    // from part 1.
    EXPECT_EQ(storedOrder(package), expectedParts({{1, 36}, {2, 16}, {3, 16}, {6, 40}}));
    const QByteArray first = package.left(data_packet::kLength);
    EXPECT_EQ(first.left(4), data_packet::configMagicStored());
    EXPECT_EQ(readField(first, data_packet::family), 0x80u);
    EXPECT_EQ(first.mid(524, 3), data_packet::trailer());
    // Once the backup is over, no rate switch may be left waiting for an answer.
    EXPECT_EQ(pc.link.rateSwitchPurpose(), RateSwitchPurpose::Nothing);
}

// Every distinct first line the progress dialog showed, in order.
QStringList linesShownDuring(InProcessController& pc, const std::function<void()>& work)
{
    QStringList lines;
    // Context object of the connection below. It is destroyed on return, which disconnects the
    // lambda before its reference to the local list could dangle.
    QObject watcher;
    // The signal also fires when just the position moves. Comparing with the last stored line
    // folds such repeats into one entry, while a line that returns after another one is stored
    // again.
    QObject::connect(&pc.progress, &ProgressState::changed, &watcher, [&] {
        if (lines.isEmpty() || lines.last() != pc.progress.message())
            lines << pc.progress.message();
    });
    work();
    return lines;
}

TEST_F(ConfigExchangeTest, ProgressNamesThePartOnShow)
{
    const QString backupLine = QString::fromUtf8("正在备份系统配置，请稍后...");
    const QStringList backupLines = linesShownDuring(pc, [this] { backup("c.kvo"); });
    // Keeps the part suffix alone; lines without one, such as those shown before the first part,
    // are passed over.
    QStringList parts;
    for (const QString& line : backupLines)
        if (line.startsWith(backupLine + QString::fromUtf8("（第")))
            parts << line.mid(backupLine.size());
    // The fraction counts the parts of this run, not their file numbers: the fourth of four is
    // part 6.
    EXPECT_EQ(parts, (QStringList{QString::fromUtf8("（第1/4部分）"), QString::fromUtf8("（第2/4部分）"),
                                  QString::fromUtf8("（第3/4部分）"), QString::fromUtf8("（第4/4部分）")}));

    const QString loadLine = QString::fromUtf8("正在加载系统配置，请稍后...");
    const QStringList loadLines = linesShownDuring(pc, [this] {
        // A failing ASSERT inside the lambda leaves the lambda alone; the checks after it in the
        // test still run.
        ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("c.kvo"), 2).started());
        ASSERT_TRUE(pc.runToEnd());
    });
    // Selection 2 stands for parts 3 and 5, hence two parts in the text.
    EXPECT_TRUE(loadLines.contains(loadLine + QString::fromUtf8("（第1/2部分）"))) << loadLines.join('|').toStdString();
    EXPECT_TRUE(loadLines.contains(loadLine + QString::fromUtf8("（第2/2部分）"))) << loadLines.join('|').toStdString();
}

struct SelectionCase {
    int selection;
    const char* name;
    std::vector<PacketId> sent;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which the fixture
// already brings in.
class ConfigLoadSelection : public ConfigExchangeTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(ConfigLoadSelection, SendsThePartsOfTheSelectionInOrder)
{
    const QByteArray package = backup("c.kvo");
    // The backup has filled this list with its own requests; clearing it leaves the frames of the
    // load.
    pc.sentToController.clear();
    ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("c.kvo"), GetParam().selection).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    std::vector<PacketId> sent;
    for (const QByteArray& unit : pc.sentToController) {
        // Data packets are told from the shorter command frames by their length.
        if (unit.size() == data_packet::kLength) {
            sent.push_back({int(readField(unit, data_packet::fileNo)), int(readField(unit, data_packet::packetNo))});
            EXPECT_EQ(std::uint8_t(unit.at(7)), 0xB3) << "model code in byte 7";
        }
    }
    // With no answers lost, a packet goes out exactly once, so the list must match without
    // repeats.
    EXPECT_EQ(sent, GetParam().sent);
}

// Part 5 has 17 packets, numbers 20 to 36 of part 1, and goes last, after part 6. The names become
// part of the test names, where gtest allows letters, digits and underscores and wants no
// duplicates.
INSTANTIATE_TEST_SUITE_P(
    Selections, ConfigLoadSelection,
    ::testing::Values(SelectionCase{0, "lights", expectedParts({{1, 36}, {6, 40}})},
                      SelectionCase{1, "airConditioner", expectedParts({{2, 16}})},
                      SelectionCase{2, "centralControl", expectedParts({{3, 16}, {5, 17}})},
                      SelectionCase{3, "all", expectedParts({{1, 36}, {2, 16}, {3, 16}, {6, 40}, {5, 17}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigExchangeTest, LoadRestoresTheBackedUpConfiguration)
{
    // A copy, since plain auto drops the reference; the overwriting below leaves it alone.
    const auto original = pc.state().configParts;
    backup("c.kvo");
    for (auto& [part, packets] : pc.state().configParts)
        for (auto& [number, payload] : packets)
            payload = patternBytes(512, part * 100 + number);
    // Selection 3 is needed here: the loop has overwritten the packets of all parts, and a smaller
    // selection would leave some of them changed.
    ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("c.kvo"), 3).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.state().configParts, original);
}

TEST_F(ConfigExchangeTest, ABreakOffFromAProgressListenerEndsTheLoadCleanly)
{
    const auto original = pc.state().configParts;
    backup("c.kvo");
    for (auto& [part, packets] : pc.state().configParts)
        for (auto& [number, payload] : packets)
            payload = patternBytes(512, part * 100 + number);
    ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("c.kvo"), 3).started());
    {
        // A window that breaks off as soon as it sees progress: the acknowledgement that reported
        // it must not go on with the package the break-off let go of.
        QObject watcher;
        // Waiting for position 2 lets the load get under way first. The isRunning test keeps the
        // listener from cancelling again on later changes. The watcher ends with this block, so
        // the second load below is not cancelled too.
        QObject::connect(&pc.progress, &ProgressState::changed, &watcher, [&] {
            if (pc.progress.position() >= 2 && pc.progress.isRunning())
                pc.progress.cancel();
        });
        // A cancelled run counts as ended as well, so this returns true instead of running into
        // its time limit.
        EXPECT_TRUE(pc.runToEnd());
        EXPECT_TRUE(pc.progress.isCancelled());
    }
    // The slot is free again: the next load goes through whole.
    ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("c.kvo"), 3).started());
    EXPECT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.state().configParts, original);
}

TEST_F(ConfigExchangeTest, PartFiveComesFromPacketsTwentyToThirtySixOfPartOne)
{
    const QByteArray package = backup("c.kvo");
    pc.sentToController.clear();
    ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("c.kvo"), 2).started());
    ASSERT_TRUE(pc.runToEnd());
    std::vector<QByteArray> partFive;
    for (const QByteArray& unit : pc.sentToController)
        if (unit.size() == data_packet::kLength && readField(unit, data_packet::fileNo) == 5)
            partFive.push_back(unit);
    ASSERT_EQ(partFive.size(), 17u);
    // Stored packet 20 of part 1 is the 20th record of the package.
    const QByteArray stored20 = package.mid(19 * data_packet::kLength, data_packet::kLength);
    // The payload is carried over unchanged while the packet number is not: stored packet 20 goes
    // out as packet 1 of part 5, and 36 as 17.
    EXPECT_EQ(partFive[0].mid(data_packet::kPayloadOffset, 512), stored20.mid(data_packet::kPayloadOffset, 512));
    EXPECT_EQ(readField(partFive[0], data_packet::packetNo), 1u);
}

TEST_F(ConfigExchangeTest, LoadSkipsASelectedPartTheFileLacks)
{
    QByteArray package = backup("c.kvo");
    // Keep parts 1 and 2 only: "全部" then sends 1, 2 and the part 5 made of part 1.
    package = package.left((36 + 16) * data_packet::kLength);
    // Parts 3 and 6 are now missing, but the length is still a whole number of records, so the
    // file passes as well-formed.
    writeAll(dir.filePath("short.kvo"), package);
    pc.sentToController.clear();
    ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("short.kvo"), 3).started());
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    int sent = 0;
    for (const QByteArray& unit : pc.sentToController)
        sent += unit.size() == data_packet::kLength;
    // The total is 69. Part 5 still comes with its 17 packets because its source, part 1, was
    // kept.
    EXPECT_EQ(sent, 36 + 16 + 17);
}

TEST_F(ConfigExchangeTest, DamagedPackageIsRefusedBeforeAnyPacketGoesOut)
{
    QByteArray package = backup("c.kvo");
    package[data_packet::kLength * 3 + 1] = 0x12;  // fourth record's magic
    writeAll(dir.filePath("bad.kvo"), package);
    // Cutting 100 bytes leaves the last record incomplete, so the length is no multiple of the
    // record length.
    writeAll(dir.filePath("ragged.kvo"), package.left(package.size() - 100));
    for (const char* name : {"bad.kvo", "ragged.kvo"}) {
        pc.sentToController.clear();
        // The start itself succeeds; the refusal arrives later as the result text, which is why
        // the run has to be driven to its end.
        ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath(name), 3).started());
        ASSERT_TRUE(pc.runToEnd());
        EXPECT_EQ(pc.lastResultText, QString::fromUtf8("文件格式不正确，文件可能已经损坏，或者文件不存在。"));
        for (const QByteArray& unit : pc.sentToController)
            EXPECT_NE(unit.size(), data_packet::kLength) << name;
    }
}

TEST_F(ConfigExchangeTest, ConfigurationSurvivesDroppedAndCorruptedAnswers)
{
    if (!controller_variant::checksumsProtect())
        GTEST_SKIP() << "this controller sends no sums: a damaged answer cannot be told from a good one";
    pc.dropShare = 0.05;
    pc.corruptShare = 0.01;
    const QByteArray package = backup("c.kvo");
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("备份完成"));
    EXPECT_EQ(storedOrder(package), expectedParts({{1, 36}, {2, 16}, {3, 16}, {6, 40}}));
    pc.dropShare = pc.corruptShare = 0.0;
    // An undisturbed second controller supplies the reference. Equal bytes show that the repeated
    // requests left no record doubled, missing or altered.
    InProcessController clean;
    clean.engine.StartConfigBackup(dir.filePath("clean.kvo"));
    clean.runToEnd();
    EXPECT_EQ(package, readAll(dir.filePath("clean.kvo")));
}

TEST_F(ConfigExchangeTest, LongLoadWithLostAcknowledgementsCompletes)
{
    backup("c.kvo");
    const auto original = pc.state().configParts;
    for (auto& [part, packets] : pc.state().configParts)
        for (auto& [number, payload] : packets)
            payload = patternBytes(512, number);
    pc.dropShare = 0.1;
    // Time on the fake clock, so the long load costs no real waiting.
    const qint64 start = pc.scheduler.nowMs();
    ASSERT_TRUE(pc.engine.StartConfigLoad(dir.filePath("c.kvo"), 3).started());
    ASSERT_TRUE(pc.runToEnd());
    // Completing after more than 15000 ms shows that the deadline does not span the load as a
    // whole.
    EXPECT_GT(pc.scheduler.nowMs() - start, 15000) << "the load outlasted one deadline";
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("加载完成"));
    EXPECT_EQ(pc.state().configParts, original);
}

}  // namespace
