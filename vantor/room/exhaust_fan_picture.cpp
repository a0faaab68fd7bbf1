/*
 * Draws a four-bladed fan whose running state is simply whether its timer is active, so no
 * separate flag can disagree with it. Each tick adds 30 degrees every 80 ms, a full turn in 12
 * ticks or 960 ms, and stopping keeps the last angle.
 */
#include "vantor/room/exhaust_fan_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSide = 30;
constexpr int kFrameMs = 80;
constexpr int kStepDegrees = 30;
constexpr int kBlades = 4;
}  // namespace

ExhaustFanPicture::ExhaustFanPicture(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    turning_.setInterval(kFrameMs);
    connect(&turning_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + kStepDegrees) % 360;
        update();
    });
}

void ExhaustFanPicture::setRunning(bool running)
{
    // Starting an active QTimer again restarts its interval, so repeated calls with the same state
    // would hold back the next frame.
    if (running == isRunning())
        return;
    if (running)
        turning_.start();
    else
        turning_.stop();
    update();
}

void ExhaustFanPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor housing = isRunning() ? QColor(40, 120, 200) : QColor(120, 120, 120);
    painter.setPen(QPen(housing, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(1.5, 1.5, kSide - 3, kSide - 3));

    painter.translate(kSide / 2.0, kSide / 2.0);
    painter.rotate(angle_);
    QPainterPath blade;
    blade.moveTo(0, 0);
    blade.cubicTo(4, -4, 4, -10, 0, -11);
    blade.cubicTo(-3, -9, -2, -4, 0, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(housing);
    for (int i = 0; i < kBlades; ++i) {
        painter.drawPath(blade);
        painter.rotate(360.0 / kBlades);
    }
    painter.drawEllipse(QPointF(0, 0), 2.5, 2.5);
}
