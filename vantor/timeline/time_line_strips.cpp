#include "vantor/timeline/time_line_strips.h"

#include "vantor/timeline/strip_painter.h"
#include "vantor/timeline/time_line_input.h"
#include "vantor/timeline/time_line_model.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

using namespace time_line;
using drag_rules::HitPart;

CMyStatic::CMyStatic(const TimeLineModel& model, TimeLineInput& input, int row, QWidget* parent)
    : QWidget(parent), model_(model), input_(input), row_(row)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMyStatic::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintStrip(p, model_, row_, height(), event->rect());
}

void CMyStatic::showCursorFor(int x)
{
    const drag_rules::Hit hit = input_.hitAt(row_, x);
    const RowKind kind = model_.row(row_).kind;
    const bool edges = kind == RowKind::EffectGroup || kind == RowKind::SoundMaster;
    const bool wholes = kind == RowKind::EffectGroup || kind == RowKind::EffectMaster;
    if (edges && (hit.part == HitPart::StartEdge || hit.part == HitPart::EndEdge))
        setCursor(Qt::SizeHorCursor);
    else if (wholes && hit.part == HitPart::Inside)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CMyStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    input_.press(row_, event->position().toPoint().x());
}

void CMyStatic::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (pressed_)
        input_.dragTo(x);
    else
        showCursorFor(x);
}

void CMyStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    input_.release();
}

void CMyStatic::leaveEvent(QEvent*)
{
    if (pressed_) {
        pressed_ = false;
        input_.release();
    }
}

void CMyStatic::contextMenuEvent(QContextMenuEvent* event)
{
    emit menuRequested(row_, event->pos().x(), event->globalPos());
}

CDlgTimeLineBase::CDlgTimeLineBase(TimeLineModel& model, TimeLineInput& input, QWidget* parent)
    : QWidget(parent), model_(model)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 245, 240));
    setPalette(pal);
    for (int row = 0; row < kRows; ++row) {
        strips_[size_t(row)] = new CMyStatic(model, input, row, this);
        connect(strips_[size_t(row)], &CMyStatic::menuRequested, this, &CDlgTimeLineBase::menuRequested);
    }
    for (QFrame*& guide : guides_) {
        guide = new QFrame(this);
        guide->setFrameShape(QFrame::VLine);
        guide->setStyleSheet(QStringLiteral("color: black; background: black;"));
        guide->setAttribute(Qt::WA_TransparentForMouseEvents);
        guide->hide();
    }
    connect(&model, &TimeLineModel::rowChanged, this, [this](int row) {
        if (row >= 0 && row < kRows)
            strips_[size_t(row)]->update();
    });
    connect(&model, &TimeLineModel::rowsChanged, this, [this] {
        for (CMyStatic* strip : strips_)
            strip->update();
    });
    connect(&model, &TimeLineModel::layoutChanged, this, &CDlgTimeLineBase::relayout);
    connect(&model, &TimeLineModel::markersChanged, this, &CDlgTimeLineBase::placeGuides);
    relayout();
}

void CDlgTimeLineBase::relayout()
{
    const int width = kLatestPixel + 1;
    strips_[0]->setGeometry(0, 0, width, kStripHeight);
    for (int g = 1; g <= kGroupRows; ++g)
        strips_[size_t(g)]->hide();
    int position = 1;
    for (int g : model_.visibleGroups()) {
        strips_[size_t(g)]->setGeometry(0, position++ * kRowPitch, width, kStripHeight);
        strips_[size_t(g)]->show();
    }
    resize(width, position * kRowPitch);
    placeGuides();
}

void CDlgTimeLineBase::placeGuides()
{
    const TimeLineModel::Markers& m = model_.markers();
    const int xs[] = {m.startPx, m.endPx};
    for (int i = 0; i < 2; ++i) {
        QFrame* guide = guides_[size_t(i)];
        if (!m.guides) {
            guide->hide();
            continue;
        }
        guide->setGeometry(xs[i], 0, 1, height());
        guide->show();
        guide->raise();
    }
}

void CDlgTimeLineBase::mouseMoveEvent(QMouseEvent*)
{
    // Between the strips: the guides of a finished drag go.
    if (model_.markers().guides && !model_.markers().shown)
        model_.hideMarkers();
}
