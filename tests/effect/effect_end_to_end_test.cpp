// The effect page against the simulated controller over a pty, through the real link.
#include "vantor/effect/dlg_effect_light_program.h"

#include "answer_frames.h"
#include "pty_controller_rig.h"
#include "sim/core/room_controller.h"
#include "sim/effect/block_program_section.h"
#include "vantor/effect/effect_menu_items.h"
#include "vantor/link/command_frame.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/timeline/drag_rules.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/effect/effect_time_line_frames.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <utility>

namespace {

constexpr int kWaitMs = 20000;
using Span = std::pair<int, int>;
using RowState = TimeLineModel::RowState;

// What a right-click menu offered: caption, available, check mark.
struct ShownItem {
    QString text;
    bool enabled = false;
    bool checked = false;
    bool operator==(const ShownItem&) const = default;
};

void PrintTo(const ShownItem& item, std::ostream* out)
{
    *out << item.text.toStdString() << (item.enabled ? "" : " (disabled)") << (item.checked ? " [x]" : "");
}

// Scene program records of one block as the controller keeps them: sub-command -> fields.
using BlockPrograms = std::map<std::uint8_t, QByteArray>;

class EffectAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        // Groups 1 and 2 in use, as the controller would report them.
        for (int group : {1, 2})
            rig->services->feed().groupAnswer(answer_frames::group({.number = group}), false);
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

    // Right-clicks the strip of `row` at `x`, notes the menu's items and chooses the one captioned
    // `choice` as a user would (Return on the highlighted item), then sees the menu closed.
    std::vector<ShownItem> rightClick(int row, int x, const QString& choice = {})
    {
        auto shown = std::make_shared<std::vector<ShownItem>>();
        QTimer::singleShot(0, page.get(), [shown, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                shown->push_back({action->text(), action->isEnabled(), action->isChecked()});
                if (action->text() == choice)
                    chosen = action;
            }
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            }
            // Return on an unavailable item leaves the menu open, as it would for a user.
            if (menu->isVisible())
                menu->close();
        });
        CMyStatic* s = strip(row);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(x, 10), s->mapToGlobal(QPoint(x, 10)));
        QApplication::sendEvent(s, &event);
        return *shown;
    }

    // A scene program record of a block written as the block editor's tabs write it.
    void writeProgram(std::uint8_t sub, int length, int mode, int group, int block,
                      std::initializer_list<std::pair<int, int>> fields)
    {
        CommandFrame frame(length, 0x61, rig->session().modelCode(), sub);
        frame.set(5, 1);
        frame.set(7, std::uint8_t(mode));
        frame.set(8, std::uint8_t(group));
        frame.set(9, std::uint8_t(block));
        for (const auto& [at, value] : fields)
            frame.set(at, std::uint8_t(value));
        rig->context->sender.send(frame.finish(), 100);
    }

    BlockPrograms programsOf(int mode, int group, int block)
    {
        BlockPrograms out;
        rig->simulator().withController([&](roomsim::RoomController& controller) {
            const auto file = controller.state().files.find({17, mode});
            if (file == controller.state().files.end())
                return;
            for (const auto& [key, fields] : roomsim::block_programs::programsOf(file->second)) {
                if (key.group == group && key.block == block)
                    out[key.sub] = fields;
            }
        });
        return out;
    }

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
    // 2 pixels are nearer to no move than to 1 s: nothing moves and nothing is sent.
    const int writes = framesOf(0x0D, 1);
    drag(1, 25, 27);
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

// Block 1 of each group spans 0-10 s: its middle is at 25 px; 500 px (100 s) is free.
constexpr int kOnFirstBlock = 25;
constexpr int kPastTheBlocks = 500;

TEST_F(EffectAgainstSimulator, PastingABlockCopiesItsProgramOntoTheTargetOnTheController)
{
    ASSERT_TRUE(choose(3));
    rightClick(1, kPastTheBlocks, QStringLiteral("新建"));
    ASSERT_EQ(spans(1), (std::vector<Span>{{0, 10}}));
    // A manual program (4 steps, manual state) and RGB colour 1 (255, 128, 7, fade, enabled).
    writeProgram(0x0B, 64, 3, 1, 1, {{12, 2}, {13, 4}, {15, 1}, {16, 0xFA}, {20, 0xE8}, {21, 0x03}, {22, 10}});
    writeProgram(0x31, 32, 3, 1, 1, {{12, 255}, {13, 128}, {14, 7}, {16, 1}, {18, 60}, {19, 1}});
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return programsOf(3, 1, 1).size() == 2; }, kWaitMs));
    const BlockPrograms source = programsOf(3, 1, 1);
    EXPECT_EQ(quint8(source.at(0x0B)[15 - 12]), 1);

    rightClick(1, kOnFirstBlock, QStringLiteral("复制"));

    ASSERT_TRUE(choose(5));
    rightClick(2, kPastTheBlocks, QStringLiteral("新建"));
    ASSERT_EQ(spans(2), (std::vector<Span>{{0, 10}}));
    // The target's own motion record gives way to the source's records.
    writeProgram(0x01, 32, 5, 2, 1, {{12, 7}, {14, 1}});
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return programsOf(5, 2, 1).size() == 1; }, kWaitMs));

    rightClick(2, kOnFirstBlock, QStringLiteral("粘贴"));

    const std::uint8_t model = rig->session().modelCode();
    const QByteArray pasteHead = QByteArray::fromHex("FA1E61") + char(model)
                                 + QByteArray::fromHex("AA04 00000000 030101FFFF 050201FFFF 050201FFFF 00000000");
    ASSERT_TRUE(rig->simulator().waitForReceived([&](const auto& unit) { return unit.bytes.left(29) == pasteHead; },
                                                 kWaitMs));
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return programsOf(5, 2, 1) == source; }, kWaitMs));
    EXPECT_EQ(programsOf(3, 1, 1), source);
    // The paste left the time line of the target mode as it was.
    EXPECT_TRUE(choose(5));
    EXPECT_EQ(spans(2), (std::vector<Span>{{0, 10}}));
}

TEST_F(EffectAgainstSimulator, TheBlockMenuShowsTheClipboardAndOffersPasteOnlyWhenItHoldsABlock)
{
    ASSERT_TRUE(choose(3));
    rightClick(1, kPastTheBlocks, QStringLiteral("新建"));
    ASSERT_EQ(spans(1), (std::vector<Span>{{0, 10}}));
    const auto clipboardItems = [&](int row) {
        std::vector<ShownItem> items = rightClick(row, kOnFirstBlock);
        return items.size() < 2 ? items : std::vector<ShownItem>(items.end() - 2, items.end());
    };
    const std::vector<ShownItem> empty{{QStringLiteral("复制"), true, false}, {QStringLiteral("粘贴"), false, false}};
    const std::vector<ShownItem> holding{{QStringLiteral("复制(3-1-1)"), true, true}, {QStringLiteral("粘贴"), true, false}};

    EXPECT_EQ(clipboardItems(1), empty);
    rightClick(1, kOnFirstBlock, QStringLiteral("复制"));
    EXPECT_EQ(clipboardItems(1), holding);

    ASSERT_TRUE(choose(5));
    rightClick(2, kPastTheBlocks, QStringLiteral("新建"));
    ASSERT_EQ(spans(2), (std::vector<Span>{{0, 10}}));
    EXPECT_EQ(clipboardItems(2), holding);

    rightClick(2, kPastTheBlocks, QStringLiteral("清空剪贴板"));
    EXPECT_EQ(clipboardItems(2), empty);
    // Nothing to paste: choosing the disabled item sends nothing before the next write.
    rightClick(2, kOnFirstBlock, QStringLiteral("粘贴"));
    const int writes = framesOf(0x0D, 1);
    rightClick(2, kPastTheBlocks, QStringLiteral("新建"));
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return framesOf(0x0D, 1) > writes; }, kWaitMs));
    EXPECT_EQ(framesOf(0xAA, 4), 0);
}

}  // namespace

namespace {

TEST_F(EffectAgainstSimulator, AModeChangeWithReadsInFlightNeverShowsOrWritesTheOldModesBlocks)
{
    preset(3, {{0, 40}, {40, 80}, {80, 120}});
    preset(4, {{200, 210}});
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return framesOf(0x0D, 1) >= 2; }, kWaitMs));
    // Mode 3's reads go out and mode 4 is chosen before any of their answers is in.
    page->chooseMode(3);
    ASSERT_TRUE(choose(4));
    EXPECT_EQ(spans(1), (std::vector<Span>{{200, 210}}));
    // Give mode 3's answers every chance to arrive late, then edit the mode on show.
    PtyControllerRig::waitFor([] { return false; }, 1000);
    EXPECT_EQ(spans(1), (std::vector<Span>{{200, 210}}));
    rightClick(1, kPastTheBlocks, QStringLiteral("新建"));
    const std::vector<Span> expected{{200, 210}, {210, 220}};
    ASSERT_EQ(spans(1), expected);
    ASSERT_TRUE(rowReadsBack(4, expected));
    EXPECT_TRUE(rowReadsBack(3, {{0, 40}, {40, 80}, {80, 120}}));
}

}  // namespace
