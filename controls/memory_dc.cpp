/*
 * Draws into a pixmap that covers one rectangle of the target, at the target's pixel ratio, so the
 * finished picture can be put there in one step.
 */
#include "controls/memory_dc.h"

#include <QPaintDevice>

namespace {
qreal pixelRatioOf(QPainter* target)
{
    if (target && target->device())
        return target->device()->devicePixelRatioF();
    return 1.0;
}
}  // namespace

CMemoryDC::CMemoryDC(const QRect& rect, QPainter* target)
    : rect_(rect.normalized()), target_(target)
{
    const qreal ratio = pixelRatioOf(target);
    // The size is in device pixels: a 100x20 rectangle at ratio 2 gets a 200x40 pixmap.
    pixmap_ = QPixmap(rect_.size() * ratio);
    pixmap_.setDevicePixelRatio(ratio);
    pixmap_.fill(Qt::white);
    painter_.begin(&pixmap_);
    // With rect_ at (10, 5), a point drawn at (10, 5) lands at the pixmap's origin.
    painter_.translate(-rect_.topLeft());
}

CMemoryDC::~CMemoryDC()
{
    if (painter_.isActive())
        painter_.end();
    if (copyBack_ && target_ && target_->isActive())
        target_->drawPixmap(rect_.topLeft(), pixmap_);
}

void CMemoryDC::copyTo(QPainter& target)
{
    target.drawPixmap(rect_.topLeft(), pixmap());
}

QPixmap CMemoryDC::pixmap()
{
    // A pixmap being painted on cannot be drawn; pause the painter around the copy.
    if (!painter_.isActive())
        return pixmap_;
    // begin() resets the painter, so these settings are saved here and put back after it.
    const QTransform transform = painter_.transform();
    const QFont font = painter_.font();
    const QPen pen = painter_.pen();
    const QBrush brush = painter_.brush();
    const QPainter::RenderHints hints = painter_.renderHints();
    painter_.end();
    QPixmap copy = pixmap_;
    copy.detach();
    painter_.begin(&pixmap_);
    painter_.setTransform(transform);
    painter_.setFont(font);
    painter_.setPen(pen);
    painter_.setBrush(brush);
    painter_.setRenderHints(hints);
    return copy;
}
