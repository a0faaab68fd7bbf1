#include "vantor/timeline/ctimebar.h"

#include "vantor/timeline/ruler_ticks.h"
#include "vantor/timeline/time_line_model.h"

#include <QPainter>

using namespace time_line;

CTimebar::CTimebar(const TimeLineModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(32);
    connect(&model, &TimeLineModel::markersChanged, this, qOverload<>(&QWidget::update));
}

void CTimebar::setScrollPixels(int pixels)
{
    scroll_ = pixels;
    update();
}

void CTimebar::setOriginX(int x)
{
    originX_ = x;
    update();
}

void CTimebar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPixelSize(10);  // 9.5 px rounded: pixel sizes are whole
    p.setFont(font);
    p.setPen(Qt::black);
    const ruler_ticks::Origin origin = ruler_ticks::originFor(scroll_);
    const int h = height();
    const int firstX = originX_ - (scroll_ % kPixelsPerSecond);
    for (int x = firstX, s = origin.second; x < width() && s <= kLatestSecond; x += kPixelsPerSecond, ++s) {
        const ruler_ticks::Tick tick = ruler_ticks::tickAt(s);
        const int length = tick.size == ruler_ticks::TickSize::Long ? h / 2
                         : tick.size == ruler_ticks::TickSize::Medium ? h / 4 : h / 8;
        p.drawLine(QPointF(x + 0.5, h), QPointF(x + 0.5, h - length));
        if (!tick.label.isEmpty())
            p.drawText(QRect(x - 20, 0, 40, h - length), Qt::AlignHCenter | Qt::AlignBottom, tick.label);
    }
    const TimeLineModel::Markers& m = model_.markers();
    if (m.shown) {
        p.setPen(Qt::red);
        for (int at : {m.startPx, m.endPx}) {
            if (at > 0)
                p.drawLine(QPointF(originX_ + at - scroll_ + 0.5, 0), QPointF(originX_ + at - scroll_ + 0.5, h));
        }
    }
    // The strip of the label column shows no time.
    p.fillRect(QRect(0, 0, originX_, h), palette().window());
}
