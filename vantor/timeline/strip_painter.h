#pragma once
#include <QRect>

class QPainter;
class TimeLineModel;

// Paints one row of the time line into a strip `height` pixels high, x in time-line pixels;
// only what meets `exposed` is drawn.
void paintStrip(QPainter& painter, const TimeLineModel& model, int row, int height, const QRect& exposed);
