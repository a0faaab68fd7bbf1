// The effect page against the simulated controller over a pty, through the real link.
#include "vantor/effect/dlg_effect_light_program.h"

#include "pty_controller_rig.h"
#include "vantor/effect/effect_menu_items.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/effect_time_line.h"
#include "vantor/timeline/effect_time_line_frames.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;
using Span = std::pair<int, int>;
using RowState = TimeLineModel::RowState;

class EffectAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        rig->model().groups[0].enabled = true;
        rig->model().groups[1].enabled = true;
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        page.reset(static_cast<CDlgEffectLightProgram*>(makeEffectLightProgramPage(*rig->context, nullptr)));
        page->resize(1000, 600);
        page->show();
    }

    void TearDown() override
    {
        page.reset();
        rig.reset();
    }

    TimeLineModel& model() { return page->timeLineModel(); }

    // Chooses the mode and waits until its three answers have filled the time line.
    bool choose(int mode)
    {
        page->chooseMode(mode);
        return PtyControllerRig::waitFor([&] {
            return model().state(1) == RowState::Known && model().state(30) == RowState::Known
                && page->timeLine().bitmapsKnown();
        }, kWaitMs);
    }

    std::vector<Span> spans(int group)
    {
        std::vector<Span> out;
        const TimeLineRow& row = model().row(group);
        for (int i = 0; i < row.count; ++i)
            out.emplace_back(row.blocks[size_t(i)].start, row.blocks[size_t(i)].end);
        return out;
    }

    // The controller holds `expected` for group 1 of `mode`: read back through the page.
    bool rowReadsBack(int mode, const std::vector<Span>& expected)
    {
        return choose(mode) && PtyControllerRig::waitFor([&] { return spans(1) == expected; }, kWaitMs);
    }

    // Writes a row straight to the controller, as another PC would have left it.
    void preset(int mode, const std::vector<Span>& blocks)
    {
        TimeLineRow row;
        row.number = 1;
        for (const Span& s : blocks)
            row.blocks[size_t(row.count++)] = TimeBlock{s.first, s.second};
        rig->context->sender.send(effect_frames::groupBlocksWrite(rig->session().modelCode(), mode, row), 100);
    }

    int framesOf(std::uint8_t sub, std::uint8_t action)
    {
        int n = 0;
        for (const auto& unit : rig->simulator().received())
            n += unit.bytes.size() > 5 && quint8(unit.bytes[2]) == 0x61 && quint8(unit.bytes[4]) == sub
                 && quint8(unit.bytes[5]) == action;
        return n;
    }

    QByteArray lastFrameOf(std::uint8_t sub, std::uint8_t action)
    {
        QByteArray last;
        for (const auto& unit : rig->simulator().received()) {
            if (unit.bytes.size() > 5 && quint8(unit.bytes[2]) == 0x61 && quint8(unit.bytes[4]) == sub
                && quint8(unit.bytes[5]) == action)
                last = unit.bytes;
        }
        return last;
    }

    CMyStatic* strip(int row) { return page->timeLineView()->scrolling()->timeLine()->strip(row); }

    void drag(int row, int fromX, int toX)
    {
        CMyStatic* s = strip(row);
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(fromX, 10));
        QTest::mouseMove(s, QPoint(toX, 10));
        QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(toX, 10));
    }

    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<CDlgEffectLightProgram> page;
};

TEST_F(EffectAgainstSimulator, NewBlocksAreWrittenAndReadBack)
{
    ASSERT_TRUE(choose(3));
    for (int i = 0; i < 3; ++i)
        page->runMenuCommand(EffectMenuCommand::New, 1, 0);
    EXPECT_EQ(spans(1), (std::vector<Span>{{0, 10}, {10, 20}, {20, 30}}));
    ASSERT_TRUE(rowReadsBack(3, {{0, 10}, {10, 20}, {20, 30}}));
    // Writes of the same record still waiting in the transmit queue give way to the newest.
    TimeLineRow row = model().row(1);
    EXPECT_EQ(lastFrameOf(0x0D, 1), effect_frames::groupBlocksWrite(rig->session().modelCode(), 3, row));
    EXPECT_EQ(lastFrameOf(0x10, 1), effect_frames::programLengthWrite(rig->session().modelCode(), 3, 30));
    EXPECT_GE(framesOf(0x11, 1), 1);

    // Disabling block 3 shows "3×" and survives a reread.
    page->runMenuCommand(EffectMenuCommand::Disable, 1, 3);
    ASSERT_TRUE(choose(3));
    EXPECT_EQ(drag_rules::blockLabel(3, model().row(1).flags[2] == 0), QStringLiteral("3×"));
    EXPECT_EQ(drag_rules::blockLabel(2, model().row(1).flags[1] == 0), QStringLiteral("2√"));
}

struct DragCase {
    const char* name;
    std::vector<Span> before;
    int fromX;
    int toX;
    std::vector<Span> after;
};

TEST_F(EffectAgainstSimulator, DragsFollowTheRulesOnTheController)
{
    const DragCase cases[] = {
        {"end past the next block's end stops 1 s before it", {{0, 10}, {8, 30}, {50, 60}}, 50, 250, {{0, 29}, {8, 30}, {50, 60}}},
        {"end past the block after next's start stops 1 s before it", {{0, 10}, {5, 40}, {20, 60}}, 50, 250, {{0, 19}, {5, 40}, {20, 60}}},
        {"the first block stops at 0 s", {{10, 20}, {30, 40}}, 75, 0, {{0, 10}, {20, 30}}},
        {"moving a block moves every later block", {{0, 10}, {20, 30}, {40, 50}}, 125, 160, {{0, 10}, {27, 37}, {47, 57}}},
        {"10 pixels move 2 s", {{0, 10}}, 25, 35, {{2, 12}}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        preset(4, c.before);
        ASSERT_TRUE(rowReadsBack(4, c.before));
        drag(1, c.fromX, c.toX);
        EXPECT_EQ(spans(1), c.after);
        EXPECT_TRUE(rowReadsBack(4, c.after));
    }
    // 7 pixels move nothing and send nothing.
    const int writes = framesOf(0x0D, 1);
    drag(1, 25, 32);
    EXPECT_EQ(spans(1), (std::vector<Span>{{2, 12}}));
    EXPECT_EQ(framesOf(0x0D, 1), writes);
}

TEST_F(EffectAgainstSimulator, CopyingAModeClosesTheWaitOnTheReportAndShowsTheCopy)
{
    preset(3, {{0, 10}, {10, 20}, {20, 30}});
    ASSERT_TRUE(rowReadsBack(3, {{0, 10}, {10, 20}, {20, 30}}));
    ASSERT_TRUE(choose(5));
    EXPECT_TRUE(spans(1).empty());
    page->sourceCombo()->setCurrentIndex(page->sourceCombo()->findData(3));
    QTest::mouseClick(page->copyButton(), Qt::LeftButton);
    ASSERT_EQ(rig->prompts.waits, QStringList{"复制进度|正在从源场景3复制到场景5，请稍后..."});
    EXPECT_TRUE(rig->prompts.waitClosed);
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return spans(1) == std::vector<Span>{{0, 10}, {10, 20}, {20, 30}}; }, kWaitMs));
}

TEST_F(EffectAgainstSimulator, LoadingABackupBringsTheBlocksBack)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("mode3.scn");
    preset(3, {{0, 10}, {10, 20}});
    ASSERT_TRUE(rowReadsBack(3, {{0, 10}, {10, 20}}));
    rig->prompts.files = {file};
    QTest::mouseClick(page->backupButton(), Qt::LeftButton);
    ASSERT_EQ(rig->lastResultText(), QStringLiteral("备份完成"));
    ASSERT_TRUE(choose(3));

    drag(1, 25, 75);
    ASSERT_TRUE(rowReadsBack(3, {{10, 20}, {20, 30}}));

    rig->prompts.files = {file};
    QTest::mouseClick(page->loadButton(), Qt::LeftButton);
    ASSERT_EQ(rig->lastResultText(), QStringLiteral("加载完成"));
    // The page reads the mode again by itself.
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return spans(1) == std::vector<Span>{{0, 10}, {10, 20}}; }, kWaitMs));
    EXPECT_TRUE(rowReadsBack(3, {{0, 10}, {10, 20}}));
}

}  // namespace
