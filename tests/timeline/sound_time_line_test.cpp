// The time line in sound mode: slices kept consecutive and mirrored on every group, the
// flags per group, the menus, and what is handed to the sound page to send.
#include "vantor/timeline/sound_menu_items.h"
#include "vantor/timeline/sound_time_line.h"

#include <gtest/gtest.h>

using namespace time_line;
using Refusal = SoundTimeLine::Refusal;
using C = SoundMenuCommand;

namespace {

// Keeps a copy of each row handed over, so later edits to the model do not change what was
// recorded. Slices and flags go to separate lists, which say nothing about their order relative to
// each other.
struct RecordingSoundSender : SoundTimeLineSender {
    void sendSlices(int mode, const TimeLineRow& master) override { slices.push_back({mode, master}); }
    void sendSliceFlags(int mode, const std::array<TimeLineRow, kRows>& rows) override { flags.push_back({mode, rows}); }
    std::vector<std::pair<int, TimeLineRow>> slices;
    std::vector<std::pair<int, std::array<TimeLineRow, kRows>>> flags;
};

std::vector<std::pair<int, int>> spans(const TimeLineRow& row)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < row.count; ++i)
        out.emplace_back(row.blocks[size_t(i)].start, row.blocks[size_t(i)].end);
    return out;
}

using Spans = std::vector<std::pair<int, int>>;

class SoundTimeLineTest : public ::testing::Test {
protected:
    SoundTimeLineTest() : timeLine(model, sender)
    {
        // The row kinds come first, then the mode, then both answers. An empty slice list counts
        // as an answer, and without it and the flags the edits below would be refused as Unread.
        model.setUp(TimeLineMode::Sound, RowKind::SoundMaster, RowKind::SoundGroup);
        timeLine.setMode(4);
        // Mode 4 holds no slices yet.
        timeLine.receiveSlices(0, {});
        timeLine.receiveSliceFlags({});
    }

    // Mouse on the master strip: press at second `from`'s pixel, move by `px`, release.
    void dragMasterEdge(int second, int px)
    {
        // With 5 pixels a second, an edge at 10 s is pressed at x 50, and a px of 10 ends at 60.
        timeLine.press(0, second * kPixelsPerSecond);
        timeLine.dragTo(second * kPixelsPerSecond + px);
        timeLine.release();
    }

    TimeLineModel model;
    RecordingSoundSender sender;
    SoundTimeLine timeLine;
};

TEST_F(SoundTimeLineTest, NewSlicesFollowEachOtherOnEveryRowAsSceneEffect)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(timeLine.addSlice(), Refusal::None);
    const Spans expected{{0, 10}, {10, 20}, {20, 30}};
    EXPECT_EQ(spans(model.row(0)), expected);
    // The first, the last and one between stand for the 30 groups, which must mirror the master.
    for (int g : {1, 17, 30}) {
        EXPECT_EQ(spans(model.row(g)), expected);
        // A 1 in a group's flags means the scene effect; index 2 is the third slice.
        EXPECT_EQ(model.row(g).flags[2], 1);
    }
    ASSERT_EQ(sender.slices.size(), 3u);
    EXPECT_EQ(sender.slices.back().first, 4);
    EXPECT_EQ(spans(sender.slices.back().second), expected);
}

TEST_F(SoundTimeLineTest, TheTwentyFirstSliceAndOnePastTheLatestSecondAreRefused)
{
    // Twenty slices of 10 s end at 200 s, so the refusal comes from the count and not from the
    // latest second.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(timeLine.addSlice(), Refusal::None);
    EXPECT_EQ(timeLine.addSlice(), Refusal::Full);
    EXPECT_EQ(soundRefusalText(int(Refusal::Full)), QStringLiteral("已添加20个时间块，不可以继续添加。"));

    // The first argument is the start, the list holds lengths: 1990 + 5 + 5 leaves no second
    // before 2000.
    timeLine.receiveSlices(1990, {5, 5});
    sender.slices.clear();
    EXPECT_EQ(timeLine.addSlice(), Refusal::AtLatest);
    EXPECT_TRUE(sender.slices.empty());
    // The last slice ends at 1996, so the new one is shortened from 10 s to the 4 s that remain.
    timeLine.receiveSlices(1995, {1});
    ASSERT_EQ(timeLine.addSlice(), Refusal::None);
    EXPECT_EQ(spans(model.row(0)).back(), std::make_pair(1996, 2000));
}

TEST_F(SoundTimeLineTest, OnlyTheLastSliceIsDeletedAndFromEveryRow)
{
    timeLine.receiveSlices(0, {10, 10, 10});
    // Slices count from 1. Since they follow each other without gaps, taking one from the middle
    // is refused instead of moving the rest.
    EXPECT_EQ(timeLine.deleteSlice(2), Refusal::NotLast);
    EXPECT_EQ(soundRefusalText(int(Refusal::NotLast)), QStringLiteral("请从最后一个时间块开始删除。"));
    EXPECT_TRUE(sender.slices.empty());
    EXPECT_EQ(timeLine.deleteSlice(3), Refusal::None);
    EXPECT_EQ(spans(model.row(0)), (Spans{{0, 10}, {10, 20}}));
    EXPECT_EQ(model.row(12).count, 2);
    EXPECT_EQ(sender.slices.size(), 1u);
    EXPECT_EQ(timeLine.deleteAllSlices(), Refusal::None);
    EXPECT_EQ(model.row(0).count, 0);
    EXPECT_EQ(model.row(12).count, 0);
    EXPECT_EQ(sender.slices.back().second.count, 0);
}

TEST_F(SoundTimeLineTest, DraggingASliceEndMovesTheLaterSlicesWithIt)
{
    struct Case {
        const char* what;
        int edge;  // second of the end edge pressed
        int px;
        Spans after;
        size_t sent;
    };
    // Pixels are divided by 5 and rounded: 7 px is 1.4 s and gives 1, 2 px is 0.4 s and gives 0,
    // so nothing is sent. Minus 100 px would take 20 s off a 10 s slice, which stops at 1 s. Later
    // slices keep their lengths and only shift.
    const Case cases[] = {
        {"10 px is 2 s", 10, 10, {{0, 12}, {12, 22}, {22, 32}}, 1},
        {"7 px is nearest to 1 s", 10, 7, {{0, 11}, {11, 21}, {21, 31}}, 1},
        {"2 px moves nothing", 10, 2, {{0, 10}, {10, 20}, {20, 30}}, 0},
        {"a slice keeps 1 s", 20, -100, {{0, 10}, {10, 11}, {11, 21}}, 1},
        {"the last ends by 2000 s", 30, 10000, {{0, 10}, {10, 20}, {20, 2000}}, 1},
    };
    for (const Case& c : cases) {
        timeLine.receiveSlices(0, {10, 10, 10});
        sender.slices.clear();
        dragMasterEdge(c.edge, c.px);
        EXPECT_EQ(spans(model.row(0)), c.after) << c.what;
        EXPECT_EQ(spans(model.row(9)), c.after) << c.what;
        EXPECT_EQ(sender.slices.size(), c.sent) << c.what;
    }
}

TEST_F(SoundTimeLineTest, InsideASliceOrOnAGroupRowNothingIsDragged)
{
    timeLine.receiveSlices(0, {10, 10});
    timeLine.press(0, 25);  // inside slice 1
    timeLine.dragTo(75);
    timeLine.release();
    // x 50 is 10 s, the edge that can be dragged on the master; on a group row the same press
    // moves nothing.
    timeLine.press(3, 50);  // a group row's edge
    timeLine.dragTo(100);
    timeLine.release();
    EXPECT_EQ(spans(model.row(0)), (Spans{{0, 10}, {10, 20}}));
    EXPECT_TRUE(sender.slices.empty());
}

TEST_F(SoundTimeLineTest, AClickOnAGroupSelectsTheSliceThereAndOnTheMasterOnly)
{
    timeLine.receiveSlices(0, {10, 10, 10});
    timeLine.press(5, 75);  // slice 2 of group 5
    timeLine.release();
    EXPECT_TRUE(model.row(5).selected[1]);
    EXPECT_TRUE(model.row(0).selected[1]);
    // There is no release before the checks, so the press alone must move the selection, on the
    // master too.
    timeLine.press(8, 125);
    EXPECT_FALSE(model.row(5).selected[1]);
    EXPECT_FALSE(model.row(0).selected[1]);
    EXPECT_TRUE(model.row(8).selected[2]);
    EXPECT_TRUE(model.row(0).selected[2]);
    EXPECT_EQ(model.highlightedRow(), 8);
}

TEST_F(SoundTimeLineTest, AGroupMenuIsForTheMasterSliceThereWhichBecomesSelected)
{
    timeLine.receiveSlices(0, {10, 10});
    // 60 px is 12 s and falls in slice 2; 150 px is 30 s, past the end at 20 s, which gives 0 and
    // leaves the selection as it was.
    EXPECT_EQ(timeLine.menuSlice(4, 60), 2);
    EXPECT_TRUE(model.row(4).selected[1]);
    EXPECT_TRUE(model.row(0).selected[1]);
    EXPECT_EQ(timeLine.menuSlice(4, 150), 0);
    EXPECT_TRUE(model.row(4).selected[1]);
    // On the master strip the menu only looks.
    EXPECT_EQ(timeLine.menuSlice(0, 20), 1);
    EXPECT_FALSE(model.row(0).selected[0]);
}

TEST_F(SoundTimeLineTest, AGroupFlagChangeSendsEveryGroupsFlags)
{
    timeLine.receiveSlices(0, {10, 10});
    std::array<std::array<bool, 20>, 30> scene{};
    // The answer counts groups and slices from 0, while the model has the master as row 0:
    // scene[6][1] arrives as row 7, slice 2.
    scene[6][1] = true;
    timeLine.receiveSliceFlags(scene);
    EXPECT_EQ(model.row(7).flags[1], 1);
    EXPECT_EQ(model.row(7).flags[0], 0);
    ASSERT_EQ(timeLine.setSceneEffect(7, 1, true), Refusal::None);
    ASSERT_EQ(sender.flags.size(), 1u);
    EXPECT_EQ(sender.flags[0].second[7].flags[0], 1);
    // The flag received earlier goes out again with the new one, as the whole table is sent.
    EXPECT_EQ(sender.flags[0].second[7].flags[1], 1);
    // Two slices and 30 groups exist, so slice 3 and group 31 are both refused and send nothing.
    EXPECT_EQ(timeLine.setSceneEffect(7, 3, false), Refusal::NoSlice);
    EXPECT_EQ(timeLine.setSceneEffect(31, 1, false), Refusal::NoSlice);
    EXPECT_EQ(sender.flags.size(), 1u);
}

TEST_F(SoundTimeLineTest, AnswersBeyondTwentySlicesOrTheLatestSecondAreCut)
{
    timeLine.receiveSlices(0, std::vector<int>(25, 10));
    EXPECT_EQ(model.row(0).count, 20);
    // The third slice would start at 2000, so it is dropped whole.
    timeLine.receiveSlices(1980, {10, 10, 10});
    EXPECT_EQ(spans(model.row(0)), (Spans{{1980, 1990}, {1990, 2000}}));
}

TEST_F(SoundTimeLineTest, NothingIsWrittenBeforeTheModesSlicesAndFlagsAndANewSliceSendsTheFlags)
{
    // The answers the fixture gave for mode 4 no longer count after this; mode 5 needs its own.
    timeLine.setMode(5);
    // The slice list answer was lost: a new slice would replace the program with itself.
    EXPECT_EQ(timeLine.addSlice(), Refusal::Unread);
    EXPECT_EQ(timeLine.deleteSlice(1), Refusal::Unread);
    EXPECT_EQ(timeLine.deleteAllSlices(), Refusal::Unread);
    EXPECT_EQ(timeLine.setSceneEffect(1, 1, true), Refusal::Unread);
    timeLine.receiveSlices(0, {10, 10});
    EXPECT_EQ(timeLine.addSlice(), Refusal::Unread);  // the flags are still missing
    EXPECT_TRUE(sender.slices.empty());
    EXPECT_TRUE(sender.flags.empty());
    std::array<std::array<bool, 20>, 30> scene{};
    scene[2][0] = true;  // group 3, slice 1: scene effect
    timeLine.receiveSliceFlags(scene);
    ASSERT_EQ(timeLine.addSlice(), Refusal::None);
    ASSERT_EQ(sender.slices.size(), 1u);
    EXPECT_EQ(sender.slices[0].second.count, 3);
    // One edit sends both: the slices, and the flags because the new slice has a flag on the group
    // rows.
    ASSERT_EQ(sender.flags.size(), 1u);
    EXPECT_EQ(sender.flags[0].first, 5);
    EXPECT_EQ(sender.flags[0].second[3].flags[0], 1);
    EXPECT_EQ(sender.flags[0].second[3].flags[1], 0);
    EXPECT_EQ(sender.flags[0].second[3].flags[2], 1);  // the new slice plays the scene effect
}

TEST_F(SoundTimeLineTest, WithoutAModeNothingIsSent)
{
    timeLine.setMode(0);
    EXPECT_EQ(timeLine.addSlice(), Refusal::NoMode);
    EXPECT_EQ(timeLine.deleteAllSlices(), Refusal::NoMode);
    EXPECT_TRUE(sender.slices.empty());
}

std::vector<QString> texts(const std::vector<SoundMenuItem>& items)
{
    std::vector<QString> out;
    for (const SoundMenuItem& i : items)
        out.push_back(i.text);
    return out;
}

TEST_F(SoundTimeLineTest, MenusOfferWhatTheStripAndSliceAllow)
{
    timeLine.receiveSlices(0, {10, 10});
    std::array<std::array<bool, 20>, 30> scene{};
    scene[1][1] = true;  // group 2, slice 2: scene effect
    timeLine.receiveSliceFlags(scene);

    // Slice 0 is a place without a slice: the master then offers new and delete all, a group row
    // offers nothing.
    EXPECT_EQ(texts(soundMenuItems(timeLine, 0, 1)), (std::vector<QString>{"声控顺序设置", "删除"}));
    EXPECT_EQ(texts(soundMenuItems(timeLine, 0, 0)), (std::vector<QString>{"新建", "删除所有"}));
    EXPECT_TRUE(soundMenuItems(timeLine, 2, 0).empty());

    const auto edited = soundMenuItems(timeLine, 2, 1);
    EXPECT_EQ(texts(edited), (std::vector<QString>{"编辑", "启用编辑效果", "启用场景效果"}));
    EXPECT_TRUE(edited[0].enabled);
    EXPECT_TRUE(edited[1].checked);
    EXPECT_FALSE(edited[2].checked);

    const auto scened = soundMenuItems(timeLine, 2, 2);
    // Edit is still listed for a slice on the scene effect, but disabled and with a reason to
    // show.
    EXPECT_FALSE(scened[0].enabled);
    EXPECT_FALSE(scened[0].whyDisabled.isEmpty());
    EXPECT_FALSE(scened[1].checked);
    EXPECT_TRUE(scened[2].checked);
    EXPECT_EQ(scened[2].command, C::UseSceneEffect);
}

}  // namespace
