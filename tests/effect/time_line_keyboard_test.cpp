// The time line without a mouse: arrows walk the blocks and rows, the menu key opens the menu
// of the block the keyboard is on, and the view follows.
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/time_line_strips.h"

#include "three_group_time_line.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace effect_frames;

namespace {

class TimeLineKeyboardTest : public ThreeGroupTimeLine {
protected:
    // The block (1-based, 0 for none) of the menu the keyboard opened on `r`.
    int menuBlockAfter(int r, std::initializer_list<int> keys, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QSignalSpy menus(view.scrolling()->timeLine(), &CDlgTimeLineBase::menuRequested);
        for (int key : keys)
            QTest::keyClick(strip(r), Qt::Key(key), key == Qt::Key_F10 ? mods : Qt::NoModifier);
        if (menus.size() != 1)
            return -100 - int(menus.size());
        EXPECT_EQ(menus[0][0].toInt(), r);
        const drag_rules::Hit hit = timeLine.hitAt(r, menus[0][1].toInt());
        return hit.part == drag_rules::HitPart::None ? 0 : hit.block + 1;
    }

};

TEST_F(TimeLineKeyboardTest, ArrowsWalkTheBlocksAndTheMenuKeyOpensTheMenuOfTheOneReached)
{
    strip(1)->setFocus();
    struct Case {
        std::initializer_list<int> keys;
        int block;
    };
    const Case cases[] = {
        {{Qt::Key_Home, Qt::Key_Menu}, 1},
        {{Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Menu}, 3},
        {{Qt::Key_Home, Qt::Key_Left, Qt::Key_Menu}, 1},
        // Past the last block: the free space, whose menu offers "新建".
        {{Qt::Key_End, Qt::Key_Menu}, 0},
        {{Qt::Key_End, Qt::Key_Right, Qt::Key_Left, Qt::Key_Menu}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuBlockAfter(1, c.keys), c.block);
}

TEST_F(TimeLineKeyboardTest, ShiftF10OpensTheMenuAndAKeyboardContextEventAloneDoesNot)
{
    strip(1)->setFocus();
    EXPECT_EQ(menuBlockAfter(1, {Qt::Key_Home, Qt::Key_Right, Qt::Key_F10}, Qt::ShiftModifier), 2);

    // Some platforms follow the menu key with a keyboard context event: one menu, not two.
    QSignalSpy menus(view.scrolling()->timeLine(), &CDlgTimeLineBase::menuRequested);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), strip(1)->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(strip(1), &keyboard);
    EXPECT_EQ(menus.size(), 0);
}

TEST_F(TimeLineKeyboardTest, UpAndDownMoveBetweenVisibleRowsKeepingThePlace)
{
    strip(1)->setFocus();
    QTest::keyClick(strip(1), Qt::Key_Home);
    QTest::keyClick(strip(1), Qt::Key_Down);  // group 5 is the next row shown
    EXPECT_TRUE(strip(5)->hasFocus());
    EXPECT_EQ(strip(5)->keyBlock(), 0);
    QTest::keyClick(strip(5), Qt::Key_Down);
    EXPECT_TRUE(strip(7)->hasFocus());
    EXPECT_EQ(strip(7)->keyBlock(), -1);
    QTest::keyClick(strip(7), Qt::Key_Down);  // the last row: focus stays
    EXPECT_TRUE(strip(7)->hasFocus());
    QTest::keyClick(strip(7), Qt::Key_Up);
    QTest::keyClick(strip(5), Qt::Key_Up);
    QTest::keyClick(strip(1), Qt::Key_Up);
    EXPECT_TRUE(strip(0)->hasFocus());
}

TEST_F(TimeLineKeyboardTest, ThePointerEnteringTheTimeLineLeavesAFocusedStripItsFocus)
{
    view.activateWindow();
    strip(5)->setFocus();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(view.scrolling(), &enter);
    EXPECT_TRUE(strip(5)->hasFocus());

    view.scrolling()->horizontalBar()->setFocus();
    view.scrolling()->horizontalBar()->clearFocus();
    QCoreApplication::sendEvent(view.scrolling(), &enter);
    EXPECT_TRUE(view.scrolling()->hasFocus());
}

TEST_F(TimeLineKeyboardTest, TheViewScrollsToTheBlockTheKeyboardReaches)
{
    QScrollBar* horizontal = view.scrolling()->horizontalBar();
    ASSERT_EQ(horizontal->value(), 0);
    strip(5)->setFocus();
    QTest::keyClick(strip(5), Qt::Key_Home);  // 100..140 s = 500..700 px: beyond a 600 px view
    const int left = horizontal->value();
    const int right = left + view.scrolling()->timeLine()->parentWidget()->width();
    EXPECT_LE(left, 500);
    EXPECT_GE(right, 700);
}

}  // namespace
