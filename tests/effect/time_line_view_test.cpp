// The time line under the mouse: tooltips while dragging and hovering, the zoom and its
// buttons, the block a right click acts on, and scroll bars only where there is more to see.
#include "vantor/timeline/ctimebar.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/time_line_strips.h"

#include "three_group_time_line.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace effect_frames;

namespace {

class TimeLineViewTest : public ThreeGroupTimeLine {
protected:
    CDlgSoundControlTimeLineBase* scrolling() { return view.scrolling(); }
    QScrollBar* horizontal() { return scrolling()->horizontalBar(); }

    // The time, in seconds, under a point of the scrolling part.
    double secondsAt(QPoint at) { return strip(1)->mapFrom(scrolling(), at).x() / double(model.pixelsPerSecond()); }

    void wheel(QPoint at, Qt::KeyboardModifiers modifiers, int turn = 120)
    {
        QWheelEvent event(at, scrolling()->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(scrolling(), &event);
    }

};

TEST_F(TimeLineViewTest, ADraggedBlockTellsWhereItIsGoing)
{
    // Inside block 2 (10-20 s), then 12 px right: 2.4 s, so 2 s.
    QTest::mousePress(strip(1), Qt::LeftButton, {}, QPoint(75, 10));
    QTest::mouseMove(strip(1), QPoint(87, 10));
    EXPECT_EQ(model.row(1).blocks[1].start, 12);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("开始：12 秒\n结束：22 秒\n长度：10 秒"));
    // Block 3 went along to 22-32 s. At 20 px a second, just left of where they meet is block
    // 2's end: dragged out by 3 s.
    QTest::mouseRelease(strip(1), Qt::LeftButton, {}, QPoint(87, 10));
    model.setPixelsPerSecond(20);
    QTest::mousePress(strip(1), Qt::LeftButton, {}, QPoint(22 * 20 - 2, 10));
    QTest::mouseMove(strip(1), QPoint(22 * 20 - 2 + 61, 10));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("开始：12 秒\n结束：25 秒\n长度：13 秒"));
    QTest::mouseRelease(strip(1), Qt::LeftButton, {}, QPoint(22 * 20 - 2 + 61, 10));
}

struct HoverCase {
    int pixelsPerSecond;
    int row;
    int x;
    QString tip;  // empty: no block, no tip
};

class HoverTip : public TimeLineViewTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTip, HoveringABlockTellsItsStartEndAndLength)
{
    const HoverCase& c = GetParam();
    model.setPixelsPerSecond(c.pixelsPerSecond);
    QHelpEvent help(QEvent::ToolTip, QPoint(c.x, 12), strip(c.row)->mapToGlobal(QPoint(c.x, 12)));
    QApplication::sendEvent(strip(c.row), &help);
    EXPECT_EQ(help.isAccepted(), !c.tip.isEmpty());
    if (!c.tip.isEmpty()) {
        EXPECT_EQ(QToolTip::text(), c.tip);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HoverTip, ::testing::Values(
    HoverCase{5, 1, 125, QStringLiteral("开始：20 秒\n结束：30 秒\n长度：10 秒")},
    HoverCase{20, 1, 25 * 20, QStringLiteral("开始：20 秒\n结束：30 秒\n长度：10 秒")},
    HoverCase{1, 5, 120, QStringLiteral("开始：100 秒\n结束：140 秒\n长度：40 秒")},
    HoverCase{5, 5, 120, QString()},
    HoverCase{5, 7, 50, QString()}));

struct WheelCase {
    Qt::KeyboardModifiers modifiers;
    int turn;
    int pixelsPerSecond;  // after
};

class WheelOverTimeLine : public TimeLineViewTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelOverTimeLine, CtrlZoomsAboutThePointerPlainScrolls)
{
    const WheelCase& c = GetParam();
    horizontal()->setValue(1000);
    const QPoint at(CDlgSoundControlTimeLineBase::kLabelWidth + 300, 60);
    const double before = secondsAt(at);
    wheel(at, c.modifiers, c.turn);
    EXPECT_EQ(model.pixelsPerSecond(), c.pixelsPerSecond);
    if (c.pixelsPerSecond != 5) {
        EXPECT_NEAR(secondsAt(at), before, 0.5 / c.pixelsPerSecond);
    } else {
        // Rows that all fit leave the wheel to scroll across: 5 steps of 100 px, back towards 0.
        EXPECT_EQ(horizontal()->value(), 1000 + (c.turn < 0 ? -500 : 500));
    }
    EXPECT_EQ(view.timebar()->scrollPixels(), horizontal()->value());
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelOverTimeLine, ::testing::Values(
    WheelCase{Qt::ControlModifier, 120, 8}, WheelCase{Qt::ControlModifier, -120, 3},
    WheelCase{Qt::NoModifier, 120, 5}, WheelCase{Qt::NoModifier, -120, 5}));

TEST_F(TimeLineViewTest, ZoomButtonsKeepTheMiddleOfTheViewAndStopAtTheEnds)
{
    QToolButton* in = view.zoomInButton();
    QToolButton* out = view.zoomOutButton();
    EXPECT_EQ(in->toolTip(), QStringLiteral("放大（Ctrl+滚轮）"));
    EXPECT_EQ(out->toolTip(), QStringLiteral("缩小（Ctrl+滚轮）"));
    horizontal()->setValue(2000);
    const QWidget* shown = strip(1)->parentWidget()->parentWidget();
    const QPoint middle = shown->mapTo(scrolling(), QPoint(shown->width() / 2, 40));
    const double before = secondsAt(middle);
    QTest::mouseClick(in, Qt::LeftButton);
    EXPECT_EQ(model.pixelsPerSecond(), 8);
    EXPECT_NEAR(secondsAt(middle), before, 0.5 / 8);
    EXPECT_EQ(strip(1)->width(), 2000 * 8 + 1);
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(in, Qt::LeftButton);
    EXPECT_EQ(model.pixelsPerSecond(), 20);
    EXPECT_FALSE(in->isEnabled());
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(out, Qt::LeftButton);
    EXPECT_EQ(model.pixelsPerSecond(), 1);
    EXPECT_FALSE(out->isEnabled());
    EXPECT_TRUE(in->isEnabled());
    // The whole program fits a 600 px view at 1 px a second but for its last seconds.
    EXPECT_EQ(horizontal()->maximum(), 2001 - shown->width());
}

TEST_F(TimeLineViewTest, ARightClickSelectsTheBlockBeforeItsMenuOpens)
{
    QTest::mouseClick(strip(1), Qt::LeftButton, {}, QPoint(25, 10));  // block 1 selected
    ASSERT_TRUE(model.row(1).selected[0]);
    std::array<bool, 20> selectedAtMenu{};
    QObject::connect(scrolling()->timeLine(), &CDlgTimeLineBase::menuRequested, scrolling(),
                     [&](int row, int, const QPoint&) { selectedAtMenu = model.row(row).selected; });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(125, 10), strip(1)->mapToGlobal(QPoint(125, 10)));
    QApplication::sendEvent(strip(1), &menu);
    EXPECT_FALSE(selectedAtMenu[0]);
    EXPECT_TRUE(selectedAtMenu[2]);
    EXPECT_EQ(model.highlightedRow(), 1);
}

TEST_F(TimeLineViewTest, RowsThatAllFitDoNotScrollUpAndDown)
{
    EXPECT_EQ(scrolling()->verticalBar()->maximum(), 0);
    EXPECT_FALSE(scrolling()->verticalBar()->isVisible());
    std::array<bool, 30> all{};
    all.fill(true);
    model.setGroups(all, {});
    EXPECT_TRUE(scrolling()->verticalBar()->isVisible());
    // 31 rows of 35 px do not fit a view under 300 px: every row can still be reached.
    const int shown = strip(1)->parentWidget()->parentWidget()->height();
    EXPECT_GE(scrolling()->verticalBar()->maximum() * 35 + shown, 31 * 35);
}

}  // namespace
