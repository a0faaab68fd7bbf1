/*
 * Checks an off-screen drawing surface that covers one rectangle of a target. What is drawn stays
 * in the surface until copyTo() is called, or until it is destroyed with copy-back switched on.
 * The tests compare pixels of a small white image afterwards.
 */
#include "controls/memory_dc.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage whiteTarget()
{
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    return target;
}

}  // namespace

TEST(MemoryDC, DestroyedWithCopyBackOffLeavesTheTargetUnchanged)
{
    QImage target = whiteTarget();
    // QImage shares its data until one side is written, so this copy keeps the white pixels when
    // the target is painted.
    const QImage before = target;
    {
        QPainter painter(&target);
        CMemoryDC surface(QRect(5, 5, 20, 10), &painter);
        EXPECT_FALSE(surface.copyBack());
        surface.painter().fillRect(surface.rect(), Qt::red);
    }
    EXPECT_EQ(target, before);
}

TEST(MemoryDC, CopyBackCopiesOnlyItsRectangleAtTheSamePosition)
{
    QImage target = whiteTarget();
    {
        // The painter is declared before the surface and so destroyed after it, which keeps it
        // active while the surface's destructor copies back.
        QPainter painter(&target);
        CMemoryDC surface(QRect(5, 5, 20, 10), &painter);
        surface.setCopyBack(true);
        // Drawn in the target's coordinates, including outside the rectangle.
        surface.painter().fillRect(QRect(0, 0, 40, 30), Qt::red);
    }
    // The rectangle spans x 5 to 24 and y 5 to 14. The red points are its first and last pixels,
    // the white ones lie just outside its left, right and bottom edges.
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(24, 14), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(4, 5), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(25, 14), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(24, 15), QColor(Qt::white));
}

TEST(MemoryDC, CopyToShowsTheFinishedPictureAndDrawingMayContinue)
{
    QImage target = whiteTarget();
    QPainter painter(&target);
    CMemoryDC surface(QRect(0, 0, 10, 10), &painter);
    surface.painter().fillRect(QRect(0, 0, 10, 10), Qt::blue);
    surface.copyTo(painter);
    // Drawn after the copy, so the green shows in the surface's own pixmap while the target stays
    // blue.
    surface.painter().fillRect(QRect(0, 0, 5, 5), Qt::green);
    painter.end();
    EXPECT_EQ(target.pixelColor(7, 7), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(surface.pixmap().toImage().pixelColor(1, 1), QColor(Qt::green));
}
