/*
 * Exercises the effect light page without a controller. The fixture's fake context records the
 * frames the page sends, scripts the answers to its prompts and reports groups and connection
 * state. Choosing a mode sends three reads, for segments, group blocks and enable bitmaps, and the
 * tests play the answers back either straight into the time line or through the dispatcher. Until
 * the matching answers are in, commands that would change a row are refused or greyed with a
 * reason. Many tests therefore follow one order: choose a mode, feed its answers, clear the sent
 * frames if needed, act, and compare frames or prompts.
 */
#include "vantor/effect/dlg_effect_light_program.h"

#include "controls/my_color_button.h"
#include "fake_page_context.h"
#include "group_blocks_packet.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"
#include "vantor/effect/effect_menu_items.h"
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/time_line_model.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace effect_frames;

namespace {

// Used both for the connection and for the expected frames, so the two agree. The handwritten copy
// report further down carries the same value in byte 3.
constexpr std::uint8_t kPageModel = 0xB3;

class EffectPageTest : public ::testing::Test {
protected:
    // Connection and groups are reported before the page exists, so it starts with groups 1, 2 and
    // 5 in use, of which only 2 has a name. No mode is chosen yet: that takes onShownByRibbon,
    // chooseMode or a click.
    EffectPageTest()
    {
        fake.status.connectAs(kPageModel);
        for (int g : {1, 2, 5})
            fake.reportGroup(g, true, g == 2 ? QStringLiteral("舞台") : QString());
        page.reset(static_cast<CDlgEffectLightProgram*>(makeEffectLightProgramPage(fake.context, nullptr)));
    }

    // Drops the delays so that whole sequences can be compared in one line.
    QList<QByteArray> frames() const
    {
        QList<QByteArray> out;
        for (const auto& s : fake.sender.sent)
            out << s.frame;
        return out;
    }

    // Declared before the page so that it is destroyed after it; the page is built on
    // fake.context.
    FakePageContext fake;
    std::unique_ptr<CDlgEffectLightProgram> page;
};

TEST_F(EffectPageTest, ShowingTheFirstTimeChoosesModeOneAndReadsIt)
{
    page->onShownByRibbon();
    EXPECT_EQ(page->currentMode(), 1);
    EXPECT_EQ(frames(), (QList<QByteArray>{segmentsRead(kPageModel, 1), allGroupBlocksRead(kPageModel, 1), enableBitmapsRead(kPageModel, 1)}));
    // The pauses belong to the frames and are queued with them, so they are checked one by one
    // here while frames() leaves them out.
    EXPECT_EQ(fake.sender.sent[0].delayAfterMs, 150);
    EXPECT_EQ(fake.sender.sent[1].delayAfterMs, 150);
    EXPECT_EQ(fake.sender.sent[2].delayAfterMs, 100);
    EXPECT_EQ(page->modeButton(1)->faceColor(), QColor(CMyColorButton::kSelectedFace));
    EXPECT_EQ(page->modeButton(2)->faceColor(), QColor(CMyColorButton::kUnselectedFace));
}

TEST_F(EffectPageTest, RowsShowTheGroupsInUseWithTheirNames)
{
    const TimeLineModel& model = page->timeLineModel();
    EXPECT_EQ(model.visibleGroups(), (std::vector<int>{1, 2, 5}));
    // A group without a name falls back to its number.
    EXPECT_EQ(model.label(1), QStringLiteral("组1"));
    EXPECT_EQ(model.label(2), QStringLiteral("舞台"));
}

TEST_F(EffectPageTest, ControllerActionsWaitForAConnectionAndALostLinkEndsThePreview)
{
    page->show();
    page->onShownByRibbon();
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    ASSERT_EQ(page->previewButton()->text(), QStringLiteral("停止"));
    // Losing the link must put the button back to its starting text, since a running preview could
    // no longer be stopped from here.
    fake.status.setConnected(false);
    EXPECT_EQ(page->previewButton()->text(), QStringLiteral("预览"));
    for (QPushButton* button : {page->backupButton(), page->loadButton(), page->previewButton(), page->copyButton()}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), QStringLiteral("请先连接控制器。"));
    }
    fake.status.setConnected(true);
    for (QPushButton* button : {page->backupButton(), page->loadButton(), page->previewButton(), page->copyButton()}) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_TRUE(button->toolTip().isEmpty());
    }
}

TEST_F(EffectPageTest, WithoutGroupsInUseThePageSaysWhereToEnableThem)
{
    // Undoes the groups the fixture reported, so that none is in use.
    for (int g = 1; g <= CDataModel::kGroups; ++g)
        fake.reportGroup(g, false);
    // isVisible is true only when the parents are visible too, so the page itself has to be shown
    // for the hint to count.
    page->show();
    page->onShownByRibbon();
    QLabel* hint = page->timeLineView()->scrolling()->noGroupsHint();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("灯具分组")));
    fake.reportGroup(5, true);
    page->onShownByRibbon();
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(EffectPageTest, GroupsReadWhileThePageIsOnShowAppearWithoutChoosingAMode)
{
    page->show();
    page->onShownByRibbon();
    QLabel* hint = page->timeLineView()->scrolling()->noGroupsHint();
    // No call on the page follows this report: rows, names and the hint have to react to the group
    // report itself.
    fake.reportGroup(7, true, QStringLiteral("吧台"));
    EXPECT_EQ(page->timeLineModel().visibleGroups(), (std::vector<int>{1, 2, 5, 7}));
    EXPECT_EQ(page->timeLineModel().label(7), QStringLiteral("吧台"));
    for (int g : {1, 2, 5, 7})
        fake.reportGroup(g, false);
    EXPECT_TRUE(page->timeLineModel().visibleGroups().empty());
    EXPECT_TRUE(hint->isVisible());
    fake.reportGroup(3, true);
    EXPECT_EQ(page->timeLineModel().visibleGroups(), (std::vector<int>{3}));
    EXPECT_FALSE(hint->isVisible()) << "the hint must follow the groups, not wait for a mode click";
}

TEST_F(EffectPageTest, CopyToCurrentNamesWhatItOverwritesAndNoSendsNothing)
{
    page->chooseMode(5);
    // Looked up by mode number rather than by position, because the list leaves out the current
    // mode and the positions shift.
    page->sourceCombo()->setCurrentIndex(page->sourceCombo()->findData(9));
    // Drops the reads chooseMode sent, so what is left below comes from the copy alone.
    fake.sender.sent.clear();
    fake.prompts.answers = {false};
    page->copyButton()->click();
    ASSERT_EQ(fake.prompts.questions.size(), 1);
    EXPECT_EQ(fake.prompts.questions.back(),
              QStringLiteral("将用场景9的效果灯程序覆盖当前场景5的全部效果灯程序，覆盖后不能恢复。是否继续？"));
    EXPECT_EQ(fake.prompts.preselections.back(), UserPrompts::Preselected::No);
    // Declining must leave no trace: no frame goes out and no progress wait opens. The same click
    // answered with yes then sends the copy from 9 to 5.
    EXPECT_TRUE(fake.sender.sent.empty());
    EXPECT_TRUE(fake.prompts.waits.isEmpty());

    fake.prompts.answers = {true};
    page->copyButton()->click();
    ASSERT_FALSE(fake.sender.sent.empty());
    EXPECT_EQ(fake.sender.sent.front().frame, copyModeFrame(kPageModel, 9, 5));
}

TEST_F(EffectPageTest, ThirteenGroupsThatFitDoNotScrollUpAndDown)
{
    for (int g = 1; g <= 13; ++g)
        fake.reportGroup(g, true);
    page->resize(1024, 900);
    page->show();
    page->onShownByRibbon();
    QScrollBar* vertical = page->timeLineView()->scrolling()->verticalBar();
    // A maximum of 0 means all the rows fit and there is nothing to scroll.
    EXPECT_EQ(vertical->maximum(), 0);
    // Across, as far as the end of 2000 s at 5 px a second.
    QScrollBar* horizontal = page->timeLineView()->scrolling()->horizontalBar();
    // For a scroll bar, maximum plus page step is the full length: 2000 × 5 = 10000 pixels and one
    // more for the end itself.
    EXPECT_EQ(horizontal->maximum() + horizontal->pageStep(), 10001);
    // A short view widens the range so the last group can still be reached.
    page->resize(1024, 400);
    // Lets the pending layout run, so that the heights read below belong to the new size.
    QApplication::processEvents();
    const int view = page->timeLineView()->scrolling()->height() - page->timeLineView()->scrolling()->horizontalBar()->height();
    // The vertical bar counts rows of 35 pixels, and 14 rows make 490. With a view of 300 pixels,
    // for example, the maximum has to be at least 6, as 6 × 35 + 300 = 510 while 5 would stop at
    // 475.
    EXPECT_GE(vertical->maximum() * 35 + view, 14 * 35);
}

TEST_F(EffectPageTest, BlockEditorTabsWithoutTheirEditorSaySo)
{
    // The default channel summary allows all 13 tabs: per kind as many as it has instances.
    const std::map<effect_tabs::TabKind, int> instances = {
        {effect_tabs::TabKind::Motion, 1},  {effect_tabs::TabKind::Dimming, 2}, {effect_tabs::TabKind::ColourPlate, 2},
        {effect_tabs::TabKind::Rgb, 3},     {effect_tabs::TabKind::Pattern, 2}, {effect_tabs::TabKind::Speed, 1},
        {effect_tabs::TabKind::Other, 1},   {effect_tabs::TabKind::Manual, 1}};
    // Counts the tabs whose entry has no make function, weighted by how many tabs of that kind
    // there are. The expected number follows the table, so adding an editor does not break the
    // test, but a new kind must be added to the map or at() throws.
    int unbuilt = 0;
    for (const EffectTabPage& entry : effectTabPages())
        unbuilt += entry.make ? 0 : instances.at(entry.kind);
    CDlgEffectLightSceneProgram* editor = page->blockEditor();
    editor->prepare(TimeLineSelection{3, 2, 1});
    int placeholders = 0;
    for (const QLabel* label : editor->findChildren<QLabel*>())
        placeholders += label->text() == QStringLiteral("此功能尚未提供");
    EXPECT_EQ(placeholders, unbuilt);
}

TEST_F(EffectPageTest, AModeChangeWhilePreviewingStopsThePreviewFirst)
{
    page->chooseMode(3);
    QTest::mouseClick(page->previewButton(), Qt::LeftButton);
    EXPECT_EQ(page->previewButton()->text(), QStringLiteral("停止"));
    EXPECT_EQ(frames().last(), previewFrame(kPageModel, 3, true));
    fake.sender.sent.clear();
    QTest::mouseClick(page->modeButton(5), Qt::LeftButton);
    EXPECT_EQ(page->previewButton()->text(), QStringLiteral("预览"));
    ASSERT_FALSE(frames().isEmpty());
    // The stop has to name the old mode, 3, and go out ahead of the reads for mode 5. Sent later
    // or with the new number, it would leave mode 3 previewing.
    EXPECT_EQ(frames().first(), previewFrame(kPageModel, 3, false));
    EXPECT_EQ(frames().mid(1), (QList<QByteArray>{segmentsRead(kPageModel, 5), allGroupBlocksRead(kPageModel, 5), enableBitmapsRead(kPageModel, 5)}));
}

TEST_F(EffectPageTest, SourceListKeepsItsSelectionAcrossModes)
{
    page->chooseMode(5);
    QComboBox* source = page->sourceCombo();
    ASSERT_EQ(source->count(), 15);
    // The current mode is not offered as its own source.
    EXPECT_EQ(source->findData(5), -1);
    source->setCurrentIndex(source->findData(9));
    page->chooseMode(6);
    EXPECT_EQ(source->currentData().toInt(), 9);
    page->chooseMode(9);
    // Mode 9 was the selected source and is now the current mode, so it drops out of the list and
    // the selection falls back to the first entry.
    EXPECT_EQ(source->currentData().toInt(), 1);
}

TEST_F(EffectPageTest, AStrayWheelLeavesTheSourceAlone)
{
    page->chooseMode(5);
    page->show();
    QComboBox* source = page->sourceCombo();
    source->clearFocus();
    const int before = source->currentIndex();
    QWheelEvent wheel(QPointF(5, 5), source->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the combo box without focus, so it checks that this page applies the wheel
    // rule to its own controls.
    QApplication::sendEvent(source, &wheel);
    EXPECT_EQ(source->currentIndex(), before);
}

TEST_F(EffectPageTest, BackupAndLoadNeedAMode)
{
    // Nothing has chosen a mode in this test, as the page was not shown through the ribbon.
    QTest::mouseClick(page->backupButton(), Qt::LeftButton);
    QTest::mouseClick(page->loadButton(), Qt::LeftButton);
    // Told prompts are recorded as caption, bar, text. Backup and load share one wording, while
    // the fog button has its own.
    EXPECT_EQ(fake.prompts.told, (QStringList{"提示|请选择模式！", "提示|请选择模式！"}));
    EXPECT_TRUE(fake.prompts.questions.isEmpty());
    QTest::mouseClick(page->fogButton(), Qt::LeftButton);
    EXPECT_EQ(fake.prompts.told.value(2), QStringLiteral("提示|请选择效果灯模式."));
}

TEST_F(EffectPageTest, DeleteRefusalsAreTold)
{
    page->chooseMode(2);
    EffectTimeLine& t = page->timeLine();
    TimeLineRow row;
    row.number = 1;
    row.count = 4;
    for (int i = 0; i < 4; ++i)
        row.blocks[size_t(i)] = TimeBlock{i * 10, i * 10 + 10};
    // Gives group 1 four blocks end to end: 0-10, 10-20, 20-30 and 30-40. The row is only a source
    // for the packet entries and is not handed to the page.
    std::vector<BlockEntry> entries;
    for (int i = 0; i < 4; ++i)
        entries.push_back({1, row.blocks[size_t(i)].start, row.blocks[size_t(i)].end});
    // The blocks come as packets 1 to 3, and the second argument is the number of entries in the
    // packet. The empty ones are delivered too, so that the groups count as completely read.
    t.receiveGroupBlocksPacket(groupBlocksPacket(1, 4, entries));
    t.receiveGroupBlocksPacket(groupBlocksPacket(2, 0, {}));
    t.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    EnableBitmaps on{};
    for (auto& g : on)
        g.fill(true);
    QByteArray bitmaps = enableBitmapsWrite(kPageModel, 2, on);
    bitmaps[5] = 0;  // as answered to the read
    // Goes straight to the time line rather than through the dispatcher, so the checksum is not
    // redone after byte 5 was changed.
    t.receiveEnableBitmaps(bitmaps);
    page->runMenuCommand(EffectMenuCommand::Delete, 1, 3);
    // Block 3 was refused above for not being the last of the four. Block 4 is the last one, but
    // its enable flag is on, so it counts as in use and gets the other refusal.
    page->runMenuCommand(EffectMenuCommand::Delete, 1, 4);
    EXPECT_EQ(fake.prompts.told, (QStringList{"提示|请从最后一个时间块开始删除。", "|此时间块已经被使用，不可以删除。"}));
    // "删除全部" asks first; No keeps the row.
    fake.prompts.answers = {false};
    page->runMenuCommand(EffectMenuCommand::DeleteAll, 1, 0);
    EXPECT_EQ(fake.prompts.questions.last(), QStringLiteral("是否删除所有时间块？"));
    // The count is still 4, so neither the two refusals nor the declined question removed a block.
    EXPECT_EQ(page->timeLineModel().row(1).count, 4);
}

TEST_F(EffectPageTest, MenusOfferWhatTheRowAllows)
{
    page->chooseMode(2);
    auto texts = [](const std::vector<EffectMenuItem>& items) {
        QStringList out;
        for (const auto& item : items)
            out << item.text;
        return out;
    };
    // Before the mode's answers nothing that writes the row is offered.
    auto items = effectMenuItems(page->timeLine(), 1, 0, page->noSegmentDialog());
    // Block 0 is the free part of the row, which offers adding instead of editing. The empty text
    // is a separator.
    EXPECT_EQ(texts(items), (QStringList{"新建", "删除全部", "", "清空剪贴板"}));
    EXPECT_FALSE(items[0].enabled);
    EXPECT_FALSE(items[0].whyDisabled.isEmpty());
    page->timeLine().copyBlock(4, 7);
    items = effectMenuItems(page->timeLine(), 1, 1, page->noSegmentDialog());
    // On a block the copy entry shows what the clipboard holds as mode, row and block:
    // copyBlock(4, 7) in mode 2 gives 2-4-7. The check mark and the enabled paste entry follow
    // from that copy.
    EXPECT_EQ(texts(items), (QStringList{"启用", "禁用", "编辑", "删除", "删除全部", "", "复制(2-4-7)", "粘贴"}));
    EXPECT_TRUE(items[6].checked);
    EXPECT_TRUE(items[7].enabled);
    // Row 0 is the master row that holds the segments, and it has its own short menu.
    EXPECT_EQ(texts(effectMenuItems(page->timeLine(), 0, 0, page->noSegmentDialog())), (QStringList{"新建", "删除所有"}));
}

}  // namespace

namespace {

// What the menus offer before and after the mode's answers, and why not.
struct MenuState {
    const char* name;
    bool segments;  // the segments answered
    bool blocks;    // all groups' blocks answered
    bool bitmaps;   // the enable bitmaps answered
    // 0 is the master row, 1 and up are groups.
    int row;
    // Counted from 1; 0 means the free part of the row.
    int block;
    EffectMenuCommand command;
    bool enabled;
    const char* why;  // empty when enabled
};

// gtest finds this by argument-dependent lookup and prints the case name in a failure; without it
// the struct would come out as raw bytes.
void PrintTo(const MenuState& s, std::ostream* os)
{
    *os << s.name;
}

// Adds the parameter through WithParamInterface because EffectPageTest already derives from Test;
// TestWithParam would bring in that base a second time.
class EffectMenuStates : public EffectPageTest, public ::testing::WithParamInterface<MenuState> {};

TEST_P(EffectMenuStates, GreyWhatCannotActYetAndSayWhy)
{
    const MenuState& c = GetParam();
    // Choosing the mode leaves all three answers open. Each flag of the case then feeds exactly
    // one of them, so a case shows which answer a command really waits for.
    page->chooseMode(2);
    EffectTimeLine& t = page->timeLine();
    if (c.segments) {
        Segments one;
        one.count = 1;
        one.segments[0] = TimeBlock{0, 10, 0};
        one.enabled[0] = true;
        QByteArray answer = segmentsWrite(kPageModel, 2, one);
        // A write frame serves as the answer once byte 5 is 0, so the test needs no second encoder
        // for the same layout.
        answer[5] = 0;
        t.receiveSegments(answer);
    }
    if (c.blocks) {
        // Group 1 holds two blocks; group 2 one that ends at 2000 s.
        t.receiveGroupBlocksPacket(groupBlocksPacket(1, 3, {{1, 0, 10}, {1, 10, 20}, {2, 1990, 2000}}));
        t.receiveGroupBlocksPacket(groupBlocksPacket(2, 0, {}));
        t.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    }
    if (c.bitmaps) {
        EnableBitmaps on{};
        for (auto& g : on)
            g.fill(true);
        QByteArray answer = enableBitmapsWrite(kPageModel, 2, on);
        answer[5] = 0;
        t.receiveEnableBitmaps(answer);
    }
    const std::vector<EffectMenuItem> items = effectMenuItems(t, c.row, c.block, page->noSegmentDialog());
    const auto item = std::find_if(items.begin(), items.end(), [&](const EffectMenuItem& i) { return i.command == c.command; });
    // Stops before the iterator is read, in case the menu does not contain the command at all.
    ASSERT_NE(item, items.end());
    EXPECT_EQ(item->enabled, c.enabled);
    // An enabled item must carry no reason, so a leftover text fails as well.
    EXPECT_EQ(item->whyDisabled, c.enabled ? QString() : QString::fromUtf8(c.why));
}

// The master row depends on the segments alone: its delete is enabled with the other two answers
// still missing. A group row needs both its blocks and the enable bitmaps, and the reason names
// the missing one. New is refused on group 2, whose block ends at 2000, but allowed on group 1,
// which ends at 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectMenuStates,
    ::testing::Values(
        MenuState{"MasterDeleteAllBeforeTheSegments", false, true, true, 0, 0, EffectMenuCommand::DeleteAllSegments,
                  false, "时间段尚未读出，不能修改"},
        MenuState{"MasterDeleteAllWithTheSegments", true, false, false, 0, 0, EffectMenuCommand::DeleteAllSegments, true, ""},
        MenuState{"MasterDisableBeforeTheSegments", false, true, true, 0, 1, EffectMenuCommand::Disable, false,
                  "时间段尚未读出，不能修改"},
        MenuState{"DeleteBeforeTheEnableFlags", true, true, false, 1, 2, EffectMenuCommand::Delete, false,
                  "时间块的启用状态尚未读出，不能修改"},
        MenuState{"DeleteBeforeTheBlocks", true, false, true, 1, 2, EffectMenuCommand::Delete, false,
                  "该组的时间块尚未读全，不能修改"},
        MenuState{"DeleteWithEverythingRead", true, true, true, 1, 2, EffectMenuCommand::Delete, true, ""},
        MenuState{"NewOnARowEndingAt2000", true, true, true, 2, 0, EffectMenuCommand::New, false,
                  "时间块已到2000秒，不可以继续添加。"},
        MenuState{"NewOnARowWithRoom", true, true, true, 1, 0, EffectMenuCommand::New, true, ""}),
    [](const ::testing::TestParamInfo<MenuState>& info) { return std::string(info.param.name); });

TEST_F(EffectPageTest, NewOnARowEndingAt2000SaysWhy)
{
    page->chooseMode(2);
    EffectTimeLine& t = page->timeLine();
    t.receiveGroupBlocksPacket(groupBlocksPacket(1, 1, {{2, 1990, 2000}}));
    t.receiveGroupBlocksPacket(groupBlocksPacket(2, 0, {}));
    t.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    // All flags stay off here; it is enough that the bitmaps have been answered.
    EnableBitmaps on{};
    QByteArray answer = enableBitmapsWrite(kPageModel, 2, on);
    answer[5] = 0;
    t.receiveEnableBitmaps(answer);
    // Runs the command directly instead of through the menu, so the limit must also hold where no
    // greyed item stands in the way. The text is the same as the menu's reason.
    page->runMenuCommand(EffectMenuCommand::New, 2, 0);
    EXPECT_EQ(fake.prompts.told, (QStringList{"提示|时间块已到2000秒，不可以继续添加。"}));
}

TEST_F(EffectPageTest, ACopyReportAfterTheProgressWasClosedReadsTheModeAgain)
{
    page->chooseMode(5);
    page->sourceCombo()->setCurrentIndex(0);
    // No patience makes the progress wait end before any report, so the page has to handle the
    // report outside that wait.
    fake.prompts.waitPatienceMs = 0;  // the installer closes "复制进度" before the report
    page->copyButton()->click();
    // Removes the copy frame, leaving only what the late report triggers: the three reads that
    // bring mode 5 up to date with what was copied.
    fake.sender.sent.clear();
    // Copy finished: 20 bytes, command 0x64, byte 4 = 100, checksum 0x8C.
    fake.dispatcher.dispatch(QByteArray::fromHex("FD1464B364") + QByteArray(14, '\0') + QByteArray::fromHex("8C"));
    EXPECT_EQ(frames(), (QList<QByteArray>{segmentsRead(kPageModel, 5), allGroupBlocksRead(kPageModel, 5), enableBitmapsRead(kPageModel, 5)}));
}

}  // namespace

namespace {

// Turns a write frame into an answer the dispatcher accepts: start byte, 0 in byte 5, and in the
// last byte the sum of all the bytes before it, modulo 256. The copy report above follows the same
// sum: FD + 14 + 64 + B3 + 64 is 28C in hex, so it ends in 8C. The two bytes must be set before
// summing, and the frame must not be empty.
QByteArray sealed(QByteArray frame)
{
    frame[0] = char(0xFD);
    frame[5] = 0;
    std::uint8_t sum = 0;
    for (int i = 0; i < frame.size() - 1; ++i)
        sum = std::uint8_t(sum + std::uint8_t(frame[i]));
    frame[frame.size() - 1] = char(sum);
    return frame;
}

TEST_F(EffectPageTest, ADamagedAnswerIsNeitherShownNorWrittenBackAndIsAskedAgain)
{
    page->chooseMode(2);
    EnableBitmaps on{};
    for (auto& g : on)
        g.fill(true);
    QByteArray damaged = sealed(enableBitmapsWrite(kPageModel, 2, on));
    // Changed after sealing, so the sum in the last byte no longer fits. The byte must not be 0
    // beforehand, or the frame would stay valid.
    damaged[20] = char(0x00);  // a byte hit on the line
    fake.sender.sent.clear();
    fake.dispatcher.dispatch(damaged);
    EXPECT_FALSE(page->timeLine().bitmapsKnown());
    // Exactly one frame: the same read again, and only for the part that arrived damaged.
    EXPECT_EQ(frames(), (QList<QByteArray>{enableBitmapsRead(kPageModel, 2)}));
    EXPECT_EQ(page->timeLine().setBlockEnabled(1, 1, false), EffectTimeLine::Refusal::Unread);
    // Still the one read, so the refused change sent no write. Writing now would overwrite the
    // controller's flags with ones that were not read.
    EXPECT_EQ(frames().size(), 1);
    // The same content with a correct sum is accepted, so it was the damage that kept the bitmaps
    // unknown.
    fake.dispatcher.dispatch(sealed(enableBitmapsWrite(kPageModel, 2, on)));
    EXPECT_TRUE(page->timeLine().bitmapsKnown());
}

}  // namespace
