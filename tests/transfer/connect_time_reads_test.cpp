// Connect-time reads against the simulated controller's tables, on a fake clock.
#include "answer_frames.h"
#include "common/controller_protocol.h"
#include "controller_variant.h"
#include "in_process_controller.h"
#include "sim/core/wire.h"
#include "test_files.h"
#include "common/gbk_text.h"

#include <gtest/gtest.h>

namespace {

// The records as the simulated controller keeps them: the PC's write frames.
QByteArray lampRecord(int number, const QByteArray& gbkName, int dmx, int channels, int slot)
{
    return answer_frames::lamp({.action = 1, .number = number, .dmxStart = dmx, .channels = channels,
                                .name = gbkName, .slot = slot, .start = answer_frames::kFromPc, .model = 0});
}

QByteArray groupRecord(int number, const QByteArray& gbkName, std::set<int> lamps)
{
    return answer_frames::group({.action = 1, .number = number, .lamps = std::move(lamps), .name = gbkName,
                                 .start = answer_frames::kFromPc, .model = 0});
}

class ConnectTimeReadsTest : public ::testing::Test {
protected:
    // Gives records values that depend on their number, so one stored in the wrong place shows up.
    // Lamp 50 gets start address 50 * 10 = 500 and library slot 50 % 7 + 1 = 2. Tests call this
    // themselves, and the one with the silent controller does without.
    void fillTables()
    {
        auto& s = pc.state();
        s.libraryNames.clear();
        for (int slot = 1; slot <= 7; ++slot)
            s.libraryNames.push_back(gbk::encode(QString::fromUtf8("灯库%1").arg(slot)));
        for (int n = 1; n <= 50; ++n)
            s.records[QStringLiteral("lamp/%1").arg(n)] =
                lampRecord(n, gbk::encode(QString::fromUtf8("灯%1").arg(n)), n * 10, 8, n % 7 + 1);
        // Group g holds lamps g and g + 20, so lamps 21 to 30 belong to two groups, while lamp 50
        // is in group 30 alone.
        for (int g = 1; g <= 30; ++g)
            s.records[QStringLiteral("group/%1").arg(g)] =
                groupRecord(g, gbk::encode(QString::fromUtf8("组%1").arg(g)), {g, g + 20});
        for (int b = 1; b <= 30; ++b)
            s.records[QStringLiteral("channel-data/%1").arg(b)] = patternBytes(32, b);
        s.records[QStringLiteral("scene-module/4")] = QByteArray::fromHex("0001000200010000");
        s.records[QStringLiteral("figure-name/motion/1")] = gbk::encode(QString::fromUtf8("圆形"));
        // Plain ASCII reads the same in GBK, so this name needs no encoding.
        s.records[QStringLiteral("figure-name/motion/120")] = QByteArray("Wave");
        s.records[QStringLiteral("figure-name/colour/31")] = gbk::encode(QString::fromUtf8("彩虹"));
    }

    InProcessController pc;
};

TEST_F(ConnectTimeReadsTest, FullChainFillsTheModelAndEndsWithSuccess)
{
    fillTables();
    EXPECT_TRUE(pc.reads.startFullChain());
    EXPECT_EQ(pc.progress.operation(), 20);
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("初始化成功"));
    // The chain reports one result at its end, not one for each table it reads.
    EXPECT_EQ(pc.results, 1);

    const CDataModel& m = pc.model;
    ASSERT_EQ(m.libraryNames().size(), 7);
    // Records are numbered from 1 and the model's lists from 0, so index 6 is slot 7 and
    // lamps()[49] is lamp 50.
    EXPECT_EQ(m.libraryNames()[6], QString::fromUtf8("灯库7"));
    EXPECT_EQ(m.lamps()[49].name, QString::fromUtf8("灯50"));
    EXPECT_EQ(m.lamps()[49].dmxStart, 500);
    EXPECT_EQ(m.lamps()[49].channels, 8);
    EXPECT_EQ(m.lamps()[49].librarySlot, 2);
    EXPECT_TRUE(m.lamps()[49].enabled);
    EXPECT_EQ(m.groups()[29].name, QString::fromUtf8("组30"));
    EXPECT_EQ(m.groups()[29].lamps, (std::set<qint32>{30, 50}));
    // The lamp's own record carries no group; this number follows from group 30 listing lamp 50.
    EXPECT_EQ(m.lamps()[49].groupNo, 30);
    // Blocks lie one after another, 32 bytes apiece, so block 30 starts at byte 928.
    EXPECT_EQ(m.channelData().mid(32 * 29, 32), patternBytes(32, 30));
    EXPECT_EQ(m.sceneModules()[3].values, (std::array<qint32, 8>{0, 1, 0, 2, 0, 1, 0, 0}));
    // Module 5 was given no record by fillTables, unlike module 4 above.
    EXPECT_EQ(m.sceneModules()[4].values, (std::array<qint32, 8>{1, 2, 2, 3, 2, 1, 1, 1}));
    // Figure names are looked up by their record number, without the shift by one used for the
    // lists above.
    EXPECT_EQ(m.figureNames(FigureTable::Motion).at(1), QString::fromUtf8("圆形"));
    EXPECT_EQ(m.figureNames(FigureTable::Motion).at(120), QStringLiteral("Wave"));
    EXPECT_EQ(m.figureNames(FigureTable::Colour).at(31), QString::fromUtf8("彩虹"));
    // The table has 255 entries even though fillTables named a single colour.
    EXPECT_EQ(m.figureNames(FigureTable::Colour).size(), 255u);
    EXPECT_EQ(pc.reads.step().kind, TransferKind::Idle);
    EXPECT_EQ(pc.reads.step().chain, read_chain::None);
}

TEST_F(ConnectTimeReadsTest, FullChainSurvivesDroppedAndCorruptedAnswers)
{
    if (!controller_variant::checksumsProtect())
        GTEST_SKIP() << "this controller sends no sums: a damaged answer cannot be told from a good one";
    fillTables();
    pc.dropShare = 0.05;
    pc.corruptShare = 0.01;
    pc.reads.startFullChain();
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("初始化成功"));
    // Goes through all fifty lamps: a lost or damaged answer that was skipped instead of asked for
    // again would leave a wrong start address somewhere.
    for (int n = 1; n <= 50; ++n)
        EXPECT_EQ(pc.model.lamps()[size_t(n - 1)].dmxStart, n * 10);
    EXPECT_EQ(pc.model.figureNames(FigureTable::Colour).at(31), QString::fromUtf8("彩虹"));
}

TEST_F(ConnectTimeReadsTest, LampsOnlyReadsFiftyLampsAndStops)
{
    fillTables();
    EXPECT_TRUE(pc.reads.startLampsOnly());
    EXPECT_EQ(pc.progress.caption(), QString::fromUtf8("初始化灯具分组配置数据"));
    EXPECT_EQ(pc.progress.message(), QString::fromUtf8("正在初始化灯具配置数据，请稍后..."));
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("初始化成功"));
    EXPECT_EQ(pc.model.lamps()[0].name, QString::fromUtf8("灯1"));
    // The controller does have library names and groups; that they stay empty here shows the read
    // stopped after the lamps.
    EXPECT_TRUE(pc.model.libraryNames().isEmpty());
    EXPECT_EQ(pc.model.groups()[0].name, QString());
}

TEST_F(ConnectTimeReadsTest, GroupsOnlyReadsThirtyGroups)
{
    fillTables();
    pc.reads.startLampGroupsOnly();
    ASSERT_TRUE(pc.runToEnd());
    EXPECT_EQ(pc.model.groups()[12].name, QString::fromUtf8("组13"));
    // Lamp names stay empty, since this read begins at the groups and does not go through the
    // lamps first.
    EXPECT_EQ(pc.model.lamps()[0].name, QString());
}

TEST_F(ConnectTimeReadsTest, SilentControllerFailsAfterTheDeadlineWithoutRateSwitch)
{
    pc.silent = true;
    const qint64 start = pc.scheduler.nowMs();
    pc.reads.startFullChain();
    // Runs until a result appears; 60000 ms is just the limit for giving up.
    ASSERT_TRUE(pc.runUntil([this] { return pc.results > 0; }, 60000));
    EXPECT_EQ(pc.lastResultText, QString::fromUtf8("初始化失败"));
    // The failure falls on a retry: 16000 ms is eight intervals of 2000 ms.
    EXPECT_EQ(pc.scheduler.nowMs() - start, 16000);  // library name retries every 2000 ms
    // A 20-byte frame with 0x64 in byte 2 is the rate switch request, which these reads must not
    // send even when they fail.
    for (const QByteArray& frame : pc.sentToController)
        EXPECT_FALSE(frame.size() == 20 && std::uint8_t(frame[2]) == 0x64);
    const size_t sent = pc.sentToController.size();
    // After the failure no retry timer may still be running: another 30 seconds pass without a new
    // frame.
    pc.scheduler.advance(30000);
    EXPECT_EQ(pc.sentToController.size(), sent);
}

TEST_F(ConnectTimeReadsTest, AnswerForAnotherLampIsStoredButDoesNotAdvance)
{
    fillTables();
    pc.reads.startLampsOnly();
    pc.runUntil([this] { return pc.reads.step().recordNo == 3; });
    // Handed straight to the dispatcher while lamp 3 is awaited. Lamp 40 lands at index 39, but
    // the step stays at 3, so the missing answer is still asked for.
    pc.link.dispatcher().dispatch(answer_frames::lamp({.number = 40, .dmxStart = 1, .channels = 2, .name = "x", .slot = 3}));
    EXPECT_EQ(pc.model.lamps()[39].name, QStringLiteral("x"));
    EXPECT_EQ(pc.reads.step().recordNo, 3);
}

TEST_F(ConnectTimeReadsTest, ReadsKeepTheirPlaceOutsideTheTransferRecord)
{
    fillTables();
    pc.reads.startLampsOnly();
    ASSERT_TRUE(pc.runUntil([this] { return pc.reads.step().recordNo == 7; }));
    // The slot says what runs from the reads themselves; the transfer record stays untouched.
    EXPECT_EQ(pc.rig.services.exchange().runningKind(), TransferKind::ReadLamps);
    EXPECT_EQ(pc.engine.job().packetNo, 0);
    EXPECT_EQ(pc.engine.job().packetCount, 0);
    EXPECT_TRUE(pc.engine.job().idle());
    ASSERT_TRUE(pc.runToEnd());
    // The end of the chain has to release the slot, or no later exchange could start.
    EXPECT_TRUE(pc.rig.services.exchange().idle());
}

}  // namespace
