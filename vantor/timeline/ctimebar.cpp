/*
 * Paints second ticks, labels and drag markers from the model's zoom and markers, and from a
 * scroll offset and origin handed in through setters. The setters and the model's signals only ask
 * for a repaint; paintEvent() works everything out afresh, placing second s at originX_ + s * pps
 * - scroll_. Ticks come first, markers over them, and the strip of the label column last, so it
 * covers what ran in from the right.
 */
#include "vantor/timeline/ctimebar.h"

#include "vantor/timeline/ruler_ticks.h"
#include "vantor/timeline/time_line_model.h"

#include <QFontMetrics>
#include <QPainter>

using namespace time_line;

CTimebar::CTimebar(const TimeLineModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(32);
    connect(&model, &TimeLineModel::markersChanged, this, qOverload<>(&QWidget::update));
    connect(&model, &TimeLineModel::zoomChanged, this, qOverload<>(&QWidget::update));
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
    const int pps = model_.pixelsPerSecond();
    // Measured on the latest second, so the spacing depends on the zoom alone and stays put while
    // scrolling.
    const int labelWidth = QFontMetrics(font).horizontalAdvance(QString::number(kLatestSecond));
    const ruler_ticks::Spacing spacing = ruler_ticks::spacingFor(pps, labelWidth);
    const int h = height();
    const int step = spacing.tickSeconds;
    // The second at the left edge, rounded up to a multiple of the step: scroll 250 at 20 pixels
    // per second gives 12, and with a step of 5 the first tick is 15.
    const int firstSecond = (scroll_ / pps + step - 1) / step * step;
    for (int s = firstSecond; s <= kLatestSecond; s += step) {
        const int x = originX_ + s * pps - scroll_;
        if (x >= width())
            break;
        const ruler_ticks::Tick tick = ruler_ticks::tickAt(s, spacing);
        const int length = tick.size == ruler_ticks::TickSize::Long ? h / 2
                         : tick.size == ruler_ticks::TickSize::Medium ? h / 4 : h / 8;
        // The half pixel puts the antialiased line on a pixel's centre, so it stays one pixel wide
        // and sharp.
        p.drawLine(QPointF(x + 0.5, h), QPointF(x + 0.5, h - length));
        if (tick.label.isEmpty())
            continue;
        // A label that would be cut by either end of the ruler is left out.
        const int box = labelWidth + ruler_ticks::kLabelGapPixels;
        const QRect where(x - box / 2, 0, box, h - length);
        if (where.left() >= originX_ && where.right() < width())
            p.drawText(where, Qt::AlignHCenter | Qt::AlignBottom, tick.label);
    }
    const TimeLineModel::Markers& m = model_.markers();
    if (m.shown) {
        p.setPen(Qt::red);
        for (int at : {m.startSecond, m.endSecond}) {
            // An edge at second 0 gets no marker.
            if (at > 0) {
                const double x = originX_ + at * pps - scroll_ + 0.5;
                p.drawLine(QPointF(x, 0), QPointF(x, h));
            }
        }
    }
    // The strip of the label column shows no time.
    p.fillRect(QRect(0, 0, originX_, h), palette().window());
}
