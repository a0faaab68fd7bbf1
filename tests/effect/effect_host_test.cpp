// The effect page and its block editor open to their children: a tab kind or a page dialog is
// one table entry, built from the page's context and told which block or mode it serves.
#include "vantor/effect/block_editor.h"
#include "vantor/effect/dlg_effect_light_program.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"
#include "vantor/effect/effect_menu_items.h"
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/effect/effect_time_line_frames.h"
#include "vantor/timeline/time_line_model.h"

#include "answer_frames.h"
#include "fake_page_context.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using effect_tabs::TabKind;

namespace {

constexpr std::uint8_t kModel = 0xB3;

// One call of the test tab's builder. The two pointers serve to check identity, so compare them
// while the page context and the dialog still exist; the key, name and numbers are stored as
// values.
struct BuiltTab {
    PageContext* context;
    EffectBlockKey key;
    QString name;
    int number;
    std::uint8_t readSub;
    EffectBlockEditor* editor;
};

// The program's table with `kind` built by a test tab that notes what it was given.
std::vector<EffectTabPage> withTestTab(TabKind kind, std::vector<BuiltTab>* built)
{
    // Works on a copy of the table, so the replaced entry reaches only a dialog that is handed
    // this list.
    std::vector<EffectTabPage> pages = effectTabPages();
    for (EffectTabPage& page : pages) {
        if (page.kind != kind)
            continue;
        // The lambda keeps the bare `built` pointer, so the vector must outlive a dialog that uses
        // this table. In the fixture it does: `built` is a member, while the dialogs are locals of
        // the test body and go first.
        page.make = [built](const EffectTabCall& call) -> QWidget* {
            built->push_back({&call.context, call.key, call.tab.name, call.tab.number, call.tab.readSub, &call.editor});
            // Passing call.parent leaves the deletion of the label to Qt's parent and child
            // ownership.
            auto* tab = new QLabel(call.parent);
            tab->setObjectName(QStringLiteral("testTab"));
            return tab;
        };
    }
    return pages;
}

// Starts each test with a connected fake controller. A test feeds the summary of a group first and
// then calls prepare() on a dialog, which picks its tabs from that summary.
class EffectTabHostTest : public ::testing::Test {
protected:
    EffectTabHostTest() { fake.status.connectAs(kModel); }

    void groupSummary(int group, std::initializer_list<int> values)
    {
        // Each value is the number of functions of one tab kind in the group: 0 gives no tab, 1
        // gives one, and the 2 in {0, 2, 0, ...} gives two dimming tabs.
        fake.feed.sceneModuleAnswer(answer_frames::sceneModule(group, values));
    }

    FakePageContext fake;
    std::vector<BuiltTab> built;
};

TEST_F(EffectTabHostTest, ATestTabIsOneEntryBuiltWithTheContextTheBlockAndTheEditor)
{
    groupSummary(3, {0, 0, 1, 0, 0, 1, 0, 1});  // colour plate, speed, manual
    std::vector<EffectTabPage> pages = withTestTab(TabKind::Speed, &built);
    for (EffectTabPage& page : pages) {
        // A null builder is how the table marks a kind without a page. The tab still takes its
        // place, so the speed tab stays at index 1.
        if (page.kind == TabKind::ColourPlate)
            page.make = nullptr;
    }
    CDlgEffectLightSceneProgram dialog(fake.context, {}, nullptr, pages);
    // The selection is mode, group, block. Its middle number has to be 3, the group whose summary
    // was fed above.
    dialog.prepare(TimeLineSelection{4, 3, 2});

    // Of the three tabs only the speed one has the recording builder, so exactly one call is
    // noted. ASSERT stops the test here before built[0] could be read from an empty vector.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].context, &fake.context);
    EXPECT_EQ(built[0].key, (EffectBlockKey{4, 3, 2}));
    EXPECT_EQ(built[0].name, QStringLiteral("速度"));
    EXPECT_EQ(built[0].editor, &dialog.editor());
    ASSERT_NE(dialog.tabPage(1), nullptr);
    EXPECT_EQ(dialog.tabPage(1)->objectName(), QStringLiteral("testTab"));
    // A kind not built yet says so on its page.
    auto* notYet = qobject_cast<QLabel*>(dialog.tabPage(0));
    ASSERT_NE(notYet, nullptr);
    EXPECT_EQ(notYet->text(), QStringLiteral("此功能尚未提供"));

    // Each opening builds the tab again for the block then edited.
    dialog.prepare(TimeLineSelection{5, 3, 7});
    // Notes are appended and not cleared: index 0 still holds the first opening and index 1 the
    // second. The group is 3 again, so the same summary applies.
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1].key, (EffectBlockKey{5, 3, 7}));
}

TEST_F(EffectTabHostTest, EachInstanceOfAKindIsBuiltByTheSameEntryWithItsNumber)
{
    // The second value is the dimming count. One table entry must therefore be called twice, and
    // number and readSub tell the calls apart: 1 with 0x51, 2 with 0x52.
    groupSummary(6, {0, 2, 0, 0, 0, 0, 0, 0});  // two dimmer functions
    CDlgEffectLightSceneProgram dialog(fake.context, {}, nullptr, withTestTab(TabKind::Dimming, &built));
    dialog.prepare(TimeLineSelection{1, 6, 1});
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].name, QStringLiteral("调光效果1"));
    EXPECT_EQ(built[0].number, 1);
    EXPECT_EQ(built[0].readSub, 0x51);
    EXPECT_EQ(built[1].name, QStringLiteral("调光效果2"));
    EXPECT_EQ(built[1].number, 2);
    EXPECT_EQ(built[1].readSub, 0x52);
}

// What a page dialog was told when it opened. `segment` counts from 1; for a new segment it is one
// past the present count.
struct OpenedDialog {
    PageContext* context;
    EffectTimeLine* timeLine;
    int mode;
    QWidget* parent;
    int segment;
};

// The program's dialogs with `id` opened by a test dialog that notes its call and then runs `then`.
std::vector<EffectPageDialogEntry> withTestDialog(EffectPageDialog id, std::vector<OpenedDialog>* opened,
                                                  std::function<void(const EffectDialogCall&)> then = {})
{
    std::vector<EffectPageDialogEntry> dialogs = effectPageDialogs();
    for (EffectPageDialogEntry& entry : dialogs) {
        // `then` is captured by value, so a temporary lambda passed by a test stays usable for as
        // long as the entry does. `opened` is only a pointer and must outlive the page.
        if (entry.id == id)
            entry.open = [opened, then](const EffectDialogCall& call) {
                // The call is noted before `then` runs, so the note stands even if `then` changes
                // the time line.
                opened->push_back({&call.context, &call.timeLine, call.mode, call.parent, call.segment});
                // Calling an empty std::function throws std::bad_function_call, hence the check
                // for the default argument.
                if (then)
                    then(call);
            };
    }
    return dialogs;
}

std::vector<EffectPageDialogEntry> withTestRecording(std::vector<OpenedDialog>* opened)
{
    return withTestDialog(EffectPageDialog::Recording, opened);
}

// Mode 2 on show with `count` segments of a 300 s recording.
void showSegments(FakePageContext& fake, CDlgEffectLightProgram& page, int count)
{
    // The mode is chosen first because the answer built below is for mode 2.
    page.chooseMode(2);
    effect_frames::Segments segments;
    segments.count = count;
    for (int i = 0; i < count; ++i) {
        // Each segment plays seconds 0 to 10 of the recording and they sit 20 s apart: with count
        // 2 they cover 0 to 10 and 20 to 30. Count may be 10 at most, the limit of a segments
        // record.
        segments.segments[size_t(i)] = TimeBlock{0, 10, i * 20};
        segments.enabled[size_t(i)] = true;
    }
    segments.recordingLength = 300;
    QByteArray answer = effect_frames::segmentsWrite(kModel, 2, segments);
    // segmentsWrite() builds a write, with action 1 in byte 5; a controller's answer to a read has
    // 0 there.
    answer[5] = 0;
    page.timeLine().receiveSegments(answer);
    // Forgets whatever was sent so far, so that a test can count only the frames its own action
    // causes.
    fake.sender.sent.clear();
}

// The result points into `items`, so the vector must be kept in a variable while the item is used.
// It is null when the menu lacks the command.
const EffectMenuItem* itemOf(const std::vector<EffectMenuItem>& items, EffectMenuCommand command)
{
    for (const EffectMenuItem& item : items) {
        if (item.command == command)
            return &item;
    }
    return nullptr;
}

TEST(EffectPageDialogs, ARegisteredDialogOpensForTheCurrentModeAndFollowsTheLink)
{
    FakePageContext fake;
    fake.status.connectAs(kModel);
    std::vector<OpenedDialog> opened;
    CDlgEffectLightProgram page(fake.context, nullptr, withTestRecording(&opened));
    QPushButton* recording = page.recordingButton();
    ASSERT_TRUE(recording->isEnabled());
    EXPECT_EQ(recording->text(), QStringLiteral("DMX录制"));

    recording->click();
    // With no mode chosen yet the button is enabled, but a click only shows the prompt; the dialog
    // must not open.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(fake.prompts.told, QStringList{QStringLiteral("提示|请选择DMX模式")});

    page.chooseMode(7);
    recording->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].context, &fake.context);
    EXPECT_EQ(opened[0].timeLine, &page.timeLine());
    EXPECT_EQ(opened[0].mode, 7);
    EXPECT_EQ(opened[0].parent, &page);

    // The program's fog dialog follows the link like the registered one.
    EXPECT_TRUE(page.fogButton()->isEnabled());
    EXPECT_TRUE(page.fogButton()->toolTip().isEmpty());

    // The same page and buttons are used throughout: losing the link turns both off, and
    // connecting again turns them back on without building a new page.
    fake.status.setConnected(false);
    EXPECT_FALSE(recording->isEnabled());
    EXPECT_FALSE(page.fogButton()->isEnabled());
    fake.status.connectAs(kModel);
    EXPECT_TRUE(recording->isEnabled());
    EXPECT_TRUE(page.fogButton()->isEnabled());
}

TEST(EffectPageDialogs, ADialogNotBuiltYetKeepsItsButtonOffWithItsReason)
{
    FakePageContext fake;
    fake.status.connectAs(kModel);
    std::vector<EffectPageDialogEntry> dialogs = effectPageDialogs();
    for (EffectPageDialogEntry& entry : dialogs) {
        if (entry.id == EffectPageDialog::Fog)
            entry.open = nullptr;
    }
    CDlgEffectLightProgram page(fake.context, nullptr, dialogs);
    QPushButton* fog = page.dialogButton(EffectPageDialog::Fog);
    // The link is up, so the missing opener alone keeps this button off. The recording button
    // below shows that other entries are unaffected.
    EXPECT_FALSE(fog->isEnabled());
    EXPECT_EQ(fog->toolTip(), QStringLiteral("雾机控制页面尚未提供"));
    EXPECT_TRUE(page.dialogButton(EffectPageDialog::Recording)->isEnabled());
}

TEST(EffectPageDialogs, TheRecordingAndSegmentDialogsOfTheProgramFollowTheLink)
{
    FakePageContext fake;
    fake.status.connectAs(kModel);
    CDlgEffectLightProgram page(fake.context);
    QPushButton* recording = page.dialogButton(EffectPageDialog::Recording);
    EXPECT_TRUE(recording->isEnabled());
    EXPECT_TRUE(recording->toolTip().isEmpty());
    // noSegmentDialog() gives the reason why segments cannot be edited; empty means they can.
    // effectMenuItems() takes it to decide whether the segment commands are enabled.
    EXPECT_TRUE(page.noSegmentDialog().isEmpty());
    showSegments(fake, page, 1);
    // Row 0 is the segment row. Block 0 means no segment was hit, which offers a new one; block 1
    // is the first segment, which can be edited.
    for (auto [block, command] : {std::pair{0, EffectMenuCommand::NewSegment}, std::pair{1, EffectMenuCommand::EditSegment}}) {
        const auto items = effectMenuItems(page.timeLine(), 0, block, page.noSegmentDialog());
        const EffectMenuItem* item = itemOf(items, command);
        ASSERT_NE(item, nullptr) << block;
        EXPECT_TRUE(item->enabled) << block;
    }
    fake.status.setConnected(false);
    EXPECT_FALSE(recording->isEnabled());
    EXPECT_EQ(recording->toolTip(), QStringLiteral("请先连接控制器。"));
}

TEST(EffectPageDialogs, TheSegmentDialogOpensForANewOrTheEditedSegmentAndOnlyCallsTheTimeLine)
{
    FakePageContext fake;
    fake.status.connectAs(kModel);
    std::vector<OpenedDialog> opened;
    CDlgEffectLightProgram page(fake.context, nullptr,
                                withTestDialog(EffectPageDialog::Segment, &opened, [](const EffectDialogCall& call) {
                                    // Tells a new segment from an edited one: with two segments a
                                    // new one arrives as 3 = 2 + 1 and is added. The later edit
                                    // arrives as 2 while the count is 3, so nothing is added.
                                    if (call.segment == call.timeLine.model().row(0).count + 1)
                                        call.timeLine.addSegment(5, 25);
                                }));
    showSegments(fake, page, 2);
    const auto items = effectMenuItems(page.timeLine(), 0, 0, page.noSegmentDialog());
    ASSERT_NE(itemOf(items, EffectMenuCommand::NewSegment), nullptr);
    EXPECT_TRUE(itemOf(items, EffectMenuCommand::NewSegment)->enabled);

    page.runMenuCommand(EffectMenuCommand::NewSegment, 0, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].segment, 3);
    EXPECT_EQ(opened[0].mode, 2);
    // The new segment is placed where the last one ends: the second starts at 20 and lasts 10 s,
    // so the position is 30.
    EXPECT_EQ(page.timeLineModel().row(0).blocks[2], (TimeBlock{5, 25, 30}));
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // The cast matters because a plain char may be signed, and 0x91 would then compare as a
    // negative number.
    EXPECT_EQ(std::uint8_t(fake.sender.sent[0].frame[4]), 0x91);

    page.runMenuCommand(EffectMenuCommand::EditSegment, 0, 2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].segment, 2);
}

TEST(EffectPageDialogs, AnEleventhSegmentIsRefusedBeforeTheDialogOpens)
{
    FakePageContext fake;
    fake.status.connectAs(kModel);
    std::vector<OpenedDialog> opened;
    CDlgEffectLightProgram page(fake.context, nullptr, withTestDialog(EffectPageDialog::Segment, &opened));
    // Ten segments fill the row, so the limit is met before the command runs.
    showSegments(fake, page, 10);
    page.runMenuCommand(EffectMenuCommand::NewSegment, 0, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(fake.prompts.told, QStringList{QStringLiteral("提示|最多可以添加10个时间段.")});
}

}  // namespace
