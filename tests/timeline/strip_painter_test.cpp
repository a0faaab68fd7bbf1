// What a strip looks like, read back from the pixels it paints.
#include "vantor/timeline/strip_painter.h"
#include "vantor/timeline/time_line_model.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace time_line;

namespace {

constexpr int kHeight = 30;
const QColor kBackground(192, 192, 192);

// 88 % of `colour` over the strip's grey, as the raster engine blends it.
QColor overGrey(const QColor& colour)
{
    // Blending through a QPainter on the image format that paint uses gives the same rounding, so
    // the tests can ask for exact equality.
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(kBackground);
    QPainter p(&one);
    QColor c = colour;
    c.setAlpha(0xE1);
    p.fillRect(0, 0, 1, 1, c);
    p.end();
    return one.pixelColor(0, 0);
}

class StripPainterTest : public ::testing::Test {
protected:
    StripPainterTest()
    {
        model.setUp(TimeLineMode::Effect, RowKind::EffectMaster, RowKind::EffectGroup);
        model.setPageMode(3);
    }

    TimeLineRow& group(int g, std::initializer_list<TimeBlock> blocks)
    {
        // Only count and blocks are replaced; flags and selection stay as they were, and the
        // returned reference lets a test set them in the model itself.
        TimeLineRow& row = model.editRow(g);
        row.count = 0;
        for (const TimeBlock& b : blocks)
            row.blocks[size_t(row.count++)] = b;
        return row;
    }

    QImage paint(int row, QRect exposed = QRect(0, 0, 400, kHeight))
    {
        QImage image(400, kHeight, QImage::Format_ARGB32_Premultiplied);
        // White shows where the strip painted nothing; 400 px cover the first 80 s.
        image.fill(Qt::white);
        QPainter p(&image);
        paintStrip(p, model, row, kHeight, exposed);
        return image;
    }

    static int countNear(const QImage& image, QRect area, const QColor& colour)
    {
        int n = 0;
        // QRect's bottom and right are the last pixels inside, hence <=. The tolerance of 60 over
        // the three channels also catches softened letter edges.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 60)
                    ++n;
            }
        return n;
    }

    TimeLineModel model;
};

TEST_F(StripPainterTest, EffectBlocksTakeTheRampBetweenBlackEdgesOnGrey)
{
    group(1, {{0, 10}, {10, 20}, {30, 40}});
    const QImage image = paint(1);
    // Second block: x 50..99 at 5 px a second; its corner shows the ramp's second colour.
    EXPECT_EQ(image.pixelColor(55, 2), overGrey(QColor(255, 140, 225)));
    // The ramp loses 15 green and 25 blue from one block to the next: (255, 155, 250), then (255,
    // 140, 225), then the (255, 125, 200) expected of a third block further down.
    EXPECT_EQ(image.pixelColor(2, 2), overGrey(QColor(255, 155, 250)));
    EXPECT_EQ(image.pixelColor(50, 15), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(150, 15), QColor(Qt::black));
    // The third block ends at 40 s, x 200, where a closing edge stands.
    EXPECT_EQ(image.pixelColor(200, 15), QColor(Qt::black));
    // Between blocks 2 and 3, and past the last, the strip's grey.
    EXPECT_EQ(image.pixelColor(125, 15), kBackground);
    EXPECT_EQ(image.pixelColor(300, 15), kBackground);
}

TEST_F(StripPainterTest, LabelsAreGreenWhenEnabledAndDarkRedWhenDisabled)
{
    TimeLineRow& row = group(2, {{0, 20}, {20, 40}});
    row.flags[1] = 1;
    const QImage image = paint(2);
    const QColor green(0, 128, 0);
    const QColor darkRed(139, 0, 0);
    // The blocks are 100 px wide, so their labels sit about x 50 and 150. Fonts differ, so a few
    // pixels of the right colour are enough.
    EXPECT_GT(countNear(image, QRect(30, 5, 40, 20), green), 5);
    EXPECT_EQ(countNear(image, QRect(30, 5, 40, 20), darkRed), 0);
    EXPECT_GT(countNear(image, QRect(130, 5, 40, 20), darkRed), 5);
    EXPECT_EQ(countNear(image, QRect(130, 5, 40, 20), green), 0);
}

TEST_F(StripPainterTest, ALabelWiderThanItsBlockStaysInsideIt)
{
    group(4, {{0, 1}, {10, 11}});  // 5-pixel blocks
    const QImage image = paint(4);
    // The blocks cover x 0 to 4 and 50 to 54; text that spilled over would show on the grey
    // between them.
    for (int x = 6; x < 45; ++x)
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(image.pixelColor(x, y), kBackground) << x << "," << y;
}

TEST_F(StripPainterTest, SelectedBlockIsInsetInBlueAndTheClipboardSourceIsFilledBlue)
{
    TimeLineRow& row = group(3, {{0, 20}, {20, 40}, {40, 60}});
    row.selected[0] = true;
    // Mode 3, row 3, block 3: this matches the page mode of the fixture, and block 3 spans x 200
    // to 299.
    model.setClipboard({3, 3, 3});
    const QImage image = paint(3);
    EXPECT_EQ(image.pixelColor(3, 3), QColor(61, 134, 255));
    EXPECT_NE(image.pixelColor(1, 1), QColor(61, 134, 255));
    EXPECT_GT(countNear(image, QRect(30, 5, 40, 20), QColor(Qt::white)), 5);  // its label, on top
    EXPECT_EQ(image.pixelColor(205, 3), QColor(0, 0, 255));
    EXPECT_GT(countNear(image, QRect(230, 5, 40, 20), QColor(Qt::white)), 5);  // its label stays readable

    // Copied in another mode: painted as any block.
    model.setPageMode(4);
    EXPECT_EQ(paint(3).pixelColor(205, 3), overGrey(QColor(255, 125, 200)));
}

TEST_F(StripPainterTest, SegmentsArePaintedAtTheirPositionGreenOrRedByFlag)
{
    TimeLineRow& master = model.editRow(0);
    master.count = 2;
    // Position decides, not the start in the recording: 4 s is x 20, while a start of 100 s would
    // be x 500, outside the image.
    master.blocks[0] = TimeBlock{100, 110, 4};  // plays 4..14 s
    master.blocks[1] = TimeBlock{0, 6, 20};     // plays 20..26 s
    master.flags[1] = 1;
    const QImage image = paint(0);
    EXPECT_EQ(image.pixelColor(25, 2), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(105, 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(15, 2), kBackground);
    EXPECT_EQ(image.pixelColor(75, 2), kBackground);
}

TEST_F(StripPainterTest, SoundSlicesTakeTheRampOnTheMasterAndGreenOrRedOnGroups)
{
    model.setUp(TimeLineMode::Sound, RowKind::SoundMaster, RowKind::SoundGroup);
    TimeLineRow& master = group(0, {{0, 10}, {10, 20}});
    master.selected[1] = true;
    TimeLineRow& g = group(6, {{0, 10}, {10, 20}});
    g.flags[1] = 1;
    g.selected[0] = true;
    const QImage top = paint(0);
    // No blending with the grey here: the slice has the ramp's plain colour.
    EXPECT_EQ(top.pixelColor(3, 3), QColor(255, 155, 250));
    EXPECT_EQ(top.pixelColor(53, 3), QColor(61, 134, 255));
    const QImage row = paint(6);
    // The selection is inset, so the slice's own green still shows at its rim.
    EXPECT_EQ(row.pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(row.pixelColor(5, 5), QColor(61, 134, 255));
    EXPECT_EQ(row.pixelColor(53, 3), QColor(255, 0, 0));
    // The separator between the slices is dashed on a group row, whole on the master.
    int blackOnGroup = 0;
    int blackOnMaster = 0;
    for (int y = 0; y < kHeight; ++y) {
        // The comparison adds 1 or 0, so each sum is a count of black pixels in the column at 10
        // s.
        blackOnGroup += row.pixelColor(50, y) == QColor(Qt::black);
        blackOnMaster += top.pixelColor(50, y) == QColor(Qt::black);
    }
    EXPECT_EQ(blackOnMaster, kHeight);
    EXPECT_GT(blackOnGroup, 0);
    EXPECT_LT(blackOnGroup, kHeight);
}

TEST_F(StripPainterTest, OnlyTheExposedPartIsPainted)
{
    group(5, {{0, 10}, {40, 60}});
    // Exposed are x 150 to 349. The first block lies left of that and stays white; the second, x
    // 200 to 299, lies within.
    const QImage image = paint(5, QRect(150, 0, 200, kHeight));
    EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(250, 5), overGrey(QColor(255, 140, 225)));
}

}  // namespace
