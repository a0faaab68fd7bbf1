/*
 * Checks the effect block editor and the pure helpers behind it: tab lists, read requests and
 * copy-source modes. The helper tests compare returned values directly. The editor tests feed
 * group summaries and fixture names into a data model, open a block, hand in answer frames and
 * inspect what a recording sender captured. Frames are judged by byte position: 4 holds the
 * sub-command, 5 is 0 for a read and 1 for a write, and 15 carries the manual state. Time moves
 * only when a test advances the fake scheduler.
 */
#include "vantor/effect/block_editor.h"
#include "vantor/effect/block_program_record.h"
#include "vantor/effect/effect_modes.h"
#include "vantor/effect/effect_tabs.h"
#include "vantor/model/model_feed.h"
#include "vantor/link/receive_dispatcher.h"
#include "common/controller_protocol.h"

#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include "answer_frames.h"
#include "common/gbk_text.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kModel = 0xB3;

QStringList names(const std::vector<effect_tabs::Tab>& tabs)
{
    QStringList out;
    for (const auto& tab : tabs)
        out << tab.name;
    return out;
}

struct TabCase {
    // Eight counts in tab order: motion, dimming, colour plate, RGB, pattern, speed, other
    // controls, manual. A count of 2 at index 1 yields two numbered dimming tabs.
    std::array<std::int32_t, 8> summary;
    QStringList tabs;
};

class TabList : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabList, FollowsTheChannelSummaryInFixedOrder)
{
    EXPECT_EQ(names(effect_tabs::tabsFor(GetParam().summary)), GetParam().tabs);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabList, ::testing::Values(
    TabCase{{1, 2, 2, 3, 2, 1, 1, 1},
            {"动作效果", "调光效果1", "调光效果2", "颜色盘1", "颜色盘2", "RGB色彩1", "RGB色彩2", "RGB色彩3",
             "图案1", "图案2", "速度", "其他控制", "手动编程"}},
    TabCase{{0, 0, 0, 1, 0, 0, 0, 0}, {"RGB色彩1"}},
    TabCase{{0, 1, 1, 0, 1, 1, 0, 0}, {"调光效果1", "颜色盘1", "图案1", "速度"}},
    // Counts past their range are cut to it; negative ones count 0.
    TabCase{{7, 9, -1, 5, 0, 0, 0, 3}, {"动作效果", "调光效果1", "调光效果2", "RGB色彩1", "RGB色彩2", "RGB色彩3", "手动编程"}},
    TabCase{{0, 0, 0, 0, 0, 0, 0, 0}, {}}));

TEST(TabReads, ListTabsAlsoAskForTheirList)
{
    // Two colour plates and one other-controls entry give three tabs, so index 1 is plate 2 and
    // index 2 is other controls.
    const auto tabs = effect_tabs::tabsFor({0, 0, 2, 0, 0, 0, 1, 0});
    ASSERT_EQ(tabs.size(), 3u);
    // The arguments after the model byte are mode 4, group 7 and block 9. The plate's own read
    // carries them in bytes 7 to 9, while the list read has them one byte earlier and the plate
    // number in byte 9.
    const auto plate2 = effect_tabs::readRequests(tabs[1], kModel, 4, 7, 9);
    ASSERT_EQ(plate2.size(), 2u);
    //                              FA len  cmd  model sub   read -  mode group block
    EXPECT_EQ(plate2[0].left(10), QByteArray::fromHex("FA2061B32200000407 09"));
    EXPECT_EQ(plate2[0].size(), 32);
    //                              FA len  cmd  model sub   -  mode group block plate
    EXPECT_EQ(plate2[1].left(10), QByteArray::fromHex("FA1461B3A7000407 09 02"));
    const auto other = effect_tabs::readRequests(tabs[2], kModel, 4, 7, 9);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].size(), 64);
    EXPECT_EQ(quint8(other[0][4]), 0x0A);
}

TEST(EffectModes, SourceListLeavesOutTheCurrentMode)
{
    // Modes run from 1 to 16, so leaving out mode 5 gives 15 entries and shifts the later ones
    // down: mode 9 sits at index 7. A mode that is not in the list selects index 0.
    const QList<int> sources = effect_modes::sourceModes(5);
    EXPECT_EQ(sources.size(), 15);
    EXPECT_FALSE(sources.contains(5));
    EXPECT_EQ(sources.first(), 1);
    EXPECT_EQ(sources.last(), 16);
    EXPECT_EQ(sources.at(effect_modes::sourceSelectionAfterRebuild(sources, 9)), 9);
    EXPECT_EQ(effect_modes::sourceSelectionAfterRebuild(sources, 5), 0);
}

// A 64-byte manual record answer for (mode, group, block) with the given state.
QByteArray manualAnswer(int mode, int group, int block, bool manual, int slot = 2, int fixtures = 6)
{
    // Byte 63 stays zero here. That is enough for tests calling receive directly; a frame sent
    // through the dispatcher needs its checksum filled in first.
    QByteArray a(64, '\0');
    a[0] = char(0xFD);
    a[1] = char(64);
    a[2] = char(0x61);
    a[3] = char(kModel);
    a[4] = char(0x0B);
    a[7] = char(mode);
    a[8] = char(group);
    a[9] = char(block);
    a[10] = char(slot);
    a[11] = char(fixtures);
    a[15] = char(manual ? 1 : 0);
    // Gives a write something to preserve: tests look for this value to prove that the record was
    // carried over and not rebuilt from zeros.
    a[20] = char(0x5A);  // the tab's own data
    return a;
}

class BlockEditorTest : public ::testing::Test {
protected:
    BlockEditorTest() : editor(sender, scheduler, model, [] { return kModel; })
    {
        feed.libraryNamePage(answer_frames::libraryPage(1, 2, {gbk::encode(QStringLiteral("灯A")), gbk::encode(QStringLiteral("灯B"))}));
        feed.sceneModuleAnswer(answer_frames::sceneModule(3, {0, 0, 0, 1, 0, 1, 0, 1}));  // group 3: RGB, speed, manual
        feed.sceneModuleAnswer(answer_frames::sceneModule(4, {0, 0, 0, 1, 0, 1, 0, 0}));  // group 4: no manual
    }

    // The mode is fixed at 4 and the block defaults to 2, so an answer must name the same mode,
    // group and block to count as this block's record.
    void open(int group, int block = 2)
    {
        editor.open(TimeLineSelection{4, group, block});
        editor.show();
    }

    RecordingFrameSender sender;
    FakeScheduler scheduler;
    CDataModel model;
    ModelFeed feed{model};
    // Must stay below sender, scheduler and model: members are constructed in declaration order,
    // and the editor's constructor is handed all three.
    EffectBlockEditor editor;
};

TEST_F(BlockEditorTest, AManualGroupOpensOnTheManualTab)
{
    open(3);
    EXPECT_EQ(names(editor.tabs()), (QStringList{"RGB色彩1", "速度", "手动编程"}));
    EXPECT_EQ(editor.currentTab(), 2);
    EXPECT_TRUE(editor.manual());
    EXPECT_EQ(editor.caption(), QStringLiteral("场景编程-模式4-时间块2"));
    // Opening sends a single frame, the manual record's read; its byte 12 holds step 1.
    ASSERT_EQ(sender.sent.size(), 1);
    // The manual record of step 1 (steps are 1 to 32): it carries the block's state.
    EXPECT_EQ(sender.sent[0].frame.left(13), QByteArray::fromHex("FA4061B30B000004030200 0001"));
    // Speed is refused while manual is checked.
    EXPECT_EQ(editor.selectTab(1), EffectBlockEditor::Refusal::ManualOnly);
    EXPECT_EQ(editor.currentTab(), 2);
}

TEST_F(BlockEditorTest, AGroupWithoutManualOpensOnItsFirstTabInGraphic)
{
    open(4);
    EXPECT_EQ(editor.currentTab(), 0);
    EXPECT_FALSE(editor.manual());
    // The same speed tab that a manual group refuses is open to a graphic one, and choosing it
    // sends a read with sub-command 0x03.
    EXPECT_EQ(editor.selectTab(1), EffectBlockEditor::Refusal::None);
    EXPECT_EQ(quint8(sender.sent.back().frame[4]), 0x03);
}

TEST_F(BlockEditorTest, GroupsOutsideTheTableHaveNoTabs)
{
    // One number below the table and one above it. The editor is reused, so the second round also
    // covers reopening after an empty result.
    for (int group : {0, 31}) {
        sender.sent.clear();
        open(group);
        EXPECT_TRUE(editor.tabs().empty());
        EXPECT_EQ(editor.currentTab(), -1);
        EXPECT_TRUE(sender.sent.isEmpty());
    }
}

TEST_F(BlockEditorTest, TheStateIsWrittenOnlyOntoTheAnsweredRecord)
{
    open(3);
    sender.sent.clear();
    editor.chooseGraphic();
    // Nothing is known of the block's manual record yet: no write.
    for (const auto& s : sender.sent)
        EXPECT_NE(quint8(s.frame[5]), 1);
    // The tab changes at once, although the state itself still waits for the record.
    EXPECT_EQ(editor.currentTab(), 0);
    sender.sent.clear();
    // The answer says manual, but the pending graphic choice wins: the answered record goes back
    // with byte 15 cleared, byte 5 set to write and byte 20 untouched.
    editor.receive(manualAnswer(4, 3, 2, true));
    ASSERT_EQ(sender.sent.size(), 1);
    const QByteArray write = sender.sent[0].frame;
    EXPECT_EQ(write, block_program_record::manualStateWrite(manualAnswer(4, 3, 2, true), kModel, 4, 3, 2, false));
    EXPECT_EQ(quint8(write[5]), 1);
    EXPECT_EQ(quint8(write[15]), 0);
    EXPECT_EQ(quint8(write[20]), 0x5A);
    EXPECT_FALSE(editor.manual());
}

TEST_F(BlockEditorTest, TheManualAnswerSetsHeaderAndState)
{
    open(3);
    // No choice is pending here, so the answered state is adopted. Slot 2 names the second library
    // entry loaded by the fixture.
    editor.receive(manualAnswer(4, 3, 2, false, 2, 6));
    EXPECT_EQ(editor.groupText(), QStringLiteral("3"));
    EXPECT_EQ(editor.fixtureType(), QStringLiteral("灯B"));
    EXPECT_EQ(editor.fixtureCount(), QStringLiteral("6"));
    EXPECT_FALSE(editor.manual());
    EXPECT_EQ(editor.currentTab(), 0);  // graphic now: off the manual tab
    // A library slot outside 1-20 leaves the type alone; another group's answer is ignored.
    editor.receive(manualAnswer(4, 3, 2, false, 21, 6));
    EXPECT_EQ(editor.fixtureType(), QStringLiteral("灯B"));
    editor.receive(manualAnswer(4, 5, 2, true, 1, 9));
    EXPECT_EQ(editor.fixtureCount(), QStringLiteral("6"));
}

TEST_F(BlockEditorTest, AControllerThatLeavesTheBlockByteEmptyIsMatchedByOrder)
{
    open(3);
    // Block byte 0 names no block. The read sent by open is still outstanding, so this answer is
    // taken as the reply to it and uses it up.
    editor.receive(manualAnswer(4, 3, 0, false, 2, 6));
    EXPECT_FALSE(editor.manual());
    // Nothing asked any more: a block-less answer cannot be placed.
    editor.receive(manualAnswer(4, 3, 0, true, 2, 6));
    EXPECT_FALSE(editor.manual());
}

// Answers that are not this block's manual record never carry the state into a write.
struct ForeignAnswer {
    // Becomes the test name's suffix, so it must be unique and hold only characters GoogleTest
    // accepts in names.
    const char* name;
    int group;
    int block;
    std::uint8_t sub;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's.
class BlockEditorForeignAnswers : public BlockEditorTest, public ::testing::WithParamInterface<ForeignAnswer> {};

TEST_P(BlockEditorForeignAnswers, NeitherFillTheHeaderNorReleaseTheStateWrite)
{
    // Block 3 equals group 3 on purpose: a slot list then matches on mode-independent position 8
    // too, and only the sub-command tells it apart.
    open(3, 3);
    // Leaves a state choice pending, so an answer wrongly accepted would show up as a sent write.
    editor.chooseGraphic();
    sender.sent.clear();
    QByteArray answer = manualAnswer(4, GetParam().group, GetParam().block, true, 1, 9);
    answer[4] = char(GetParam().sub);
    if (GetParam().sub == 0xA7) {
        // Slot list of plate 1 for (4, 3, 3): mode, group and block sit one byte earlier, so
        // byte 8 holds the block, equal to the group here.
        answer = QByteArray::fromHex("FD1461B3A7000403030108020000000000000000");
        answer.resize(20);
    }
    editor.receive(answer);
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_EQ(editor.fixtureCount(), QString());
    EXPECT_FALSE(editor.manual());
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockEditorForeignAnswers,
                         ::testing::Values(ForeignAnswer{"AnotherBlockOfTheGroup", 3, 5, 0x0B},
                                           ForeignAnswer{"AnotherGroup", 4, 3, 0x0B},
                                           ForeignAnswer{"SlotListOfThisBlock", 3, 3, 0xA7}),
                         [](const auto& info) { return std::string(info.param.name); });


TEST_F(BlockEditorTest, ADamagedManualRecordIsNeitherTakenNorWrittenBackAndIsAskedAgain)
{
    ReceiveDispatcher dispatcher;
    editor.attach(dispatcher);
    open(3);
    editor.chooseGraphic();  // waits for the record
    sender.sent.clear();
    QByteArray answer = manualAnswer(4, 3, 2, true);
    // The checksum goes in the last byte and is computed with a length of 63. The damaged copy
    // below keeps it while byte 20 changes, so the two no longer agree.
    answer[63] = char(controller_protocol::checksum(answer, 63));
    QByteArray damaged = answer;
    damaged[20] = char(0x5B);
    dispatcher.dispatch(damaged);
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(quint8(sender.sent[0].frame[4]), 0x0B);
    EXPECT_EQ(quint8(sender.sent[0].frame[5]), 0);  // the record asked again, nothing written
    // The choice outlives the damaged answer, which is why the intact one that follows releases
    // the write.
    EXPECT_TRUE(editor.stateWaiting());
    dispatcher.dispatch(answer);
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(quint8(sender.sent[1].frame[5]), 1);
    EXPECT_EQ(quint8(sender.sent[1].frame[20]), 0x5A);
}

TEST_F(BlockEditorTest, AStateChoiceWithNoAnswerAsksOnEachClickAndSaysSoWhenNothingComes)
{
    open(3);  // reads the manual record
    QSignalSpy notWritten(&editor, &EffectBlockEditor::stateNotWritten);
    editor.chooseManual();
    const auto manualReads = [this] {
        int n = 0;
        // Counts only reads of the manual record's step 1, leaving out writes and other tabs'
        // reads.
        for (const auto& s : sender.sent)
            n += quint8(s.frame[4]) == 0x0B && quint8(s.frame[5]) == 0 && quint8(s.frame[12]) == 1 ? 1 : 0;
        return n;
    };
    // Still 1 after the first choice: the read from open is unanswered and serves it. The second
    // choice adds another.
    EXPECT_EQ(manualReads(), 1);
    editor.chooseManual();
    EXPECT_EQ(manualReads(), 2);
    EXPECT_TRUE(editor.stateWaiting());
    // The notice is due at exactly 3000: nothing at 2999, then one signal for both clicks.
    scheduler.advance(2999);
    EXPECT_EQ(notWritten.count(), 0);
    scheduler.advance(1);
    EXPECT_EQ(notWritten.count(), 1);
    // The answer comes at last: the choice goes out on it.
    sender.sent.clear();
    // The timeout only reports; the manual choice stays pending and overrides the graphic state in
    // this late answer.
    editor.receive(manualAnswer(4, 3, 2, false));
    ASSERT_FALSE(sender.sent.isEmpty());
    EXPECT_EQ(quint8(sender.sent.back().frame[5]), 1);
    EXPECT_EQ(quint8(sender.sent.back().frame[15]), 1);
    EXPECT_FALSE(editor.stateWaiting());
}

}  // namespace
