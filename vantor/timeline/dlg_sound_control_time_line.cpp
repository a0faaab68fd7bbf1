/*
 * Scrolls and zooms the strips and their label column together, with a ruler above that follows.
 * The scroll bars hold the scroll state: wheel, keys, reveal() and zooming only set bar values,
 * and the bars' valueChanged handlers call place(), which moves the widgets. A layout change in
 * the model leads to new labels and a new vertical range, a zoom change to a new horizontal range.
 * The ruler sits outside the scrolling part and learns the offset only through horizontalScrolled,
 * so whatever changes the view sideways has to end in that signal.
 */
#include "vantor/timeline/dlg_sound_control_time_line.h"

#include "vantor/timeline/ctimebar.h"
#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"
#include "vantor/timeline/time_zoom.h"

#include "vantor/page/dlg_base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace time_line;

CDlgSoundControlTimeLineBase::CDlgSoundControlTimeLineBase(TimeLineModel& model, TimeLineInput& input, QWidget* parent)
    : QWidget(parent), model_(model)
{
    setFocusPolicy(Qt::StrongFocus);
    view_ = new QWidget(this);
    // A child of view_, which clips it: place() slides the whole strip widget about behind that
    // window.
    timeLine_ = new CDlgTimeLineBase(model, input, view_);
    column_ = new QWidget(this);
    leftButton_ = new QPushButton(column_);
    leftButton_->setObjectName(QStringLiteral("1298"));
    // Buttons for all groups are made once, group g at index g - 1; relayout() only shows, hides
    // and places them. labels_ has 30 slots, so kGroupRows must not exceed that.
    for (int g = 1; g <= kGroupRows; ++g) {
        QPushButton* label = new QPushButton(model.label(g), column_);
        label->setFlat(true);
        label->setFocusPolicy(Qt::NoFocus);
        labels_[size_t(g - 1)] = label;
    }
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    horizontal_->setSingleStep(kHorizontalStep);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    noGroups_ = new QLabel(QStringLiteral("没有可显示的灯组：请连接控制器，并在“灯库配置”→“灯具分组”中启用灯组。"), this);
    noGroups_->setWordWrap(true);
    connect(horizontal_, &QScrollBar::valueChanged, this, [this](int value) {
        // Runs for each change of value, including those from keys, reveal() and zooming, so these
        // also decide which way the next wheel turn goes.
        lastHorizontal_ = true;
        place();
        emit horizontalScrolled(value);
    });
    connect(vertical_, &QScrollBar::valueChanged, this, [this] {
        lastHorizontal_ = false;
        place();
    });
    connect(&model, &TimeLineModel::layoutChanged, this, &CDlgSoundControlTimeLineBase::relayout);
    connect(&model, &TimeLineModel::zoomChanged, this, &CDlgSoundControlTimeLineBase::updateHorizontalRange);
    connect(timeLine_, &CDlgTimeLineBase::wantsVisible, this, &CDlgSoundControlTimeLineBase::reveal);
    // Both need the labels, the bars and the hint to exist, so they run at the end.
    relayout();
    updateHorizontalRange();
}

// Moves each bar only when the area sticks out of the view, by whole steps. To the left the target
// is rounded down, to the right up: a view 500 wide at scroll 0 with area.right() at 700 goes to
// (700 - 500) / 100 + 1 = 3 steps, showing 300 to 799. The + 1 is needed even for exact multiples,
// as scroll 200 would end at pixel 699.
void CDlgSoundControlTimeLineBase::reveal(const QRect& area)
{
    const int pitch = CDlgTimeLineBase::kRowPitch;
    const int left = horizontal_->value();
    // Before the first layout the view may have next to no size; one step or row is then taken as
    // the least.
    const int width = std::max(view_->width(), kHorizontalStep);
    if (area.left() < left)
        horizontal_->setValue(area.left() / kHorizontalStep * kHorizontalStep);
    else if (area.right() >= left + width)
        horizontal_->setValue(((area.right() - width) / kHorizontalStep + 1) * kHorizontalStep);
    const int top = vertical_->value() * pitch;
    const int height = std::max(view_->height(), pitch);
    if (area.top() < top)
        vertical_->setValue(area.top() / pitch);
    else if (area.bottom() >= top + height)
        vertical_->setValue((area.bottom() - height) / pitch + 1);
}

void CDlgSoundControlTimeLineBase::relayout()
{
    const int pitch = CDlgTimeLineBase::kRowPitch;
    leftButton_->setGeometry(2, 0, kLabelWidth - 4, CDlgTimeLineBase::kStripHeight);
    for (QPushButton* label : labels_)
        label->hide();
    // Row 0 belongs to leftButton_, so the groups in use start at row 1 and close up without gaps,
    // whatever their numbers.
    int position = 1;
    for (int g : model_.visibleGroups()) {
        QPushButton* label = labels_[size_t(g - 1)];
        label->setText(model_.label(g));
        label->setGeometry(2, position++ * pitch, kLabelWidth - 4, CDlgTimeLineBase::kStripHeight);
        label->show();
    }
    // The loop has left position at the number of visible groups plus one, which is the number of
    // rows including the button's.
    column_->resize(kLabelWidth, position * pitch);
    noGroups_->setVisible(model_.visibleGroups().empty());
    updateVerticalRange();
}

void CDlgSoundControlTimeLineBase::resizeEvent(QResizeEvent*)
{
    // The bars go first: updateVerticalRange() reads the view height set here.
    placeBars();
    updateVerticalRange();
}

void CDlgSoundControlTimeLineBase::placeBars()
{
    const int bar = horizontal_->sizeHint().height();
    // A hidden vertical bar takes no width, and the view gets it. The horizontal bar's height is
    // always kept free.
    const int vbar = verticalShown_ ? vertical_->sizeHint().width() : 0;
    view_->setGeometry(kLabelWidth, 0, width() - kLabelWidth - vbar, height() - bar);
    horizontal_->setGeometry(kLabelWidth, height() - bar, width() - kLabelWidth - vbar, bar);
    vertical_->setGeometry(width() - vbar, 0, vbar, height() - bar);
    vertical_->setVisible(verticalShown_);
    noGroups_->setGeometry(kLabelWidth + 8, CDlgTimeLineBase::kRowPitch + 12, std::max(0, width() - kLabelWidth - vbar - 16), 40);
    // The view's width may have changed, and the furthest scroll depends on it.
    updateHorizontalRange();
}

void CDlgSoundControlTimeLineBase::updateHorizontalRange()
{
    const int width = std::max(view_->width(), 0);
    // Shrinking the range can pull the value in, which emits valueChanged; when the value stays,
    // no signal comes, so place() is called below in either case.
    horizontal_->setRange(0, time_zoom::maxScroll(model_.pixelsPerSecond(), width));
    horizontal_->setPageStep(std::max(width, kHorizontalStep));
    place();
}

// The scroll is worked out from the old zoom before the model changes. An unchanged zoom, as at
// the last level, returns early and emits nothing.
void CDlgSoundControlTimeLineBase::zoomAt(int viewX, int pixelsPerSecond)
{
    const int old = model_.pixelsPerSecond();
    if (pixelsPerSecond == old)
        return;
    const int scroll = time_zoom::scrollKeeping(horizontal_->value(), viewX, old, pixelsPerSecond, view_->width());
    // Must come before setValue(): the model's zoomChanged brings the bar's range up to date, and
    // with the old range a larger scroll would be cut to the old maximum.
    model_.setPixelsPerSecond(pixelsPerSecond);
    horizontal_->setValue(scroll);
    // The same scroll at another zoom shows other seconds: the ruler must hear of it.
    emit horizontalScrolled(horizontal_->value());
}

void CDlgSoundControlTimeLineBase::zoomIn()
{
    zoomAt(view_->width() / 2, time_zoom::zoomedIn(model_.pixelsPerSecond()));
}

void CDlgSoundControlTimeLineBase::zoomOut()
{
    zoomAt(view_->width() / 2, time_zoom::zoomedOut(model_.pixelsPerSecond()));
}

void CDlgSoundControlTimeLineBase::updateVerticalRange()
{
    const int pitch = CDlgTimeLineBase::kRowPitch;
    // One row more than the groups, for the button at the top.
    const int rows = int(model_.visibleGroups().size()) + 1;
    // Rows that all fit give nothing to scroll; else the range of the rule, widened when a short
    // view would leave the last rows out of reach.
    const int needed = view_->height() > 0 ? (rows * pitch - view_->height() + pitch - 1) / pitch : 0;
    // The rule counts groups, hence rows - 1. The needed part is rounded up to whole rows: with a
    // pitch of 40, say, 11 rows in a view of 300 need (440 - 300 + 39) / 40 = 4.
    vertical_->setRange(0, needed <= 0 ? 0 : std::max(drag_rules::verticalRange(rows - 1), needed));
    // The view's height does not depend on the bar, so showing or hiding it settles at once.
    if (verticalShown_ != (vertical_->maximum() > 0)) {
        // Set before placeBars(), which reads it to decide the bar's width. placeBars() does not
        // come back here, so there is no loop.
        verticalShown_ = vertical_->maximum() > 0;
        placeBars();
    }
    place();
}

// The column takes only the vertical offset, so the labels stay at the left edge yet in line with
// their strips. The vertical bar counts rows, the horizontal one pixels.
void CDlgSoundControlTimeLineBase::place()
{
    const int y = -vertical_->value() * CDlgTimeLineBase::kRowPitch;
    timeLine_->move(-horizontal_->value(), y);
    column_->move(0, y);
    column_->lower();
}

void CDlgSoundControlTimeLineBase::wheelEvent(QWheelEvent* event)
{
    const int turn = event->angleDelta().y();
    if (turn == 0)
        return;
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // Away from the user zooms in, about the time under the pointer.
        const int viewX = std::clamp(int(event->position().x()) - view_->x(), 0, view_->width());
        const int pps = model_.pixelsPerSecond();
        zoomAt(viewX, turn > 0 ? time_zoom::zoomedIn(pps) : time_zoom::zoomedOut(pps));
        return;
    }
    // Towards the user: left or down. With nothing to scroll vertically, the wheel goes across.
    if (lastHorizontal_ || vertical_->maximum() == 0)
        horizontal_->setValue(horizontal_->value() + (turn < 0 ? -1 : 1) * kWheelSteps * kHorizontalStep);
    else
        vertical_->setValue(vertical_->value() + (turn < 0 ? kWheelSteps : -kWheelSteps));
}

// The bars bound the values themselves, so no key needs a range check. Other keys go on to the
// base class and are not accepted here.
void CDlgSoundControlTimeLineBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: horizontal_->setValue(horizontal_->value() - kHorizontalStep); break;
    case Qt::Key_Right: horizontal_->setValue(horizontal_->value() + kHorizontalStep); break;
    case Qt::Key_Home: horizontal_->setValue(0); break;
    case Qt::Key_End: horizontal_->setValue(horizontal_->maximum()); break;
    case Qt::Key_Up: vertical_->setValue(vertical_->value() - 1); break;
    case Qt::Key_Down: vertical_->setValue(vertical_->value() + 1); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void CDlgSoundControlTimeLineBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(CDlgBase::kBackground));
}

void CDlgSoundControlTimeLineBase::enterEvent(QEnterEvent*)
{
    // A strip the keyboard is working on keeps the focus (a closing menu gives an enter).
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        return;
    // Taking the focus on entry lets the scroll keys work without a click.
    setFocus(Qt::MouseFocusReason);
}

CDlgSoundControlTimeLine::CDlgSoundControlTimeLine(TimeLineModel& model, TimeLineInput& input, QWidget* parent)
    : QWidget(parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    timebar_ = new CTimebar(model, this);
    // Puts the ruler's second 0 above the left edge of the view, which starts at the same
    // kLabelWidth.
    timebar_->setOriginX(CDlgSoundControlTimeLineBase::kLabelWidth);
    base_ = new CDlgSoundControlTimeLineBase(model, input, this);
    layout->addWidget(timebar_);
    layout->addWidget(base_, 1);
    connect(base_, &CDlgSoundControlTimeLineBase::horizontalScrolled, timebar_, &CTimebar::setScrollPixels);

    // In the ruler's corner over the label column, where the ruler shows no time.
    zoomIn_ = new QToolButton(this);
    zoomIn_->setText(QStringLiteral("+"));
    zoomIn_->setToolTip(QStringLiteral("放大（Ctrl+滚轮）"));
    zoomOut_ = new QToolButton(this);
    zoomOut_->setText(QStringLiteral("−"));
    zoomOut_->setToolTip(QStringLiteral("缩小（Ctrl+滚轮）"));
    zoomIn_->setGeometry(6, 4, 28, 24);
    zoomOut_->setGeometry(38, 4, 28, 24);
    connect(zoomIn_, &QToolButton::clicked, base_, &CDlgSoundControlTimeLineBase::zoomIn);
    connect(zoomOut_, &QToolButton::clicked, base_, &CDlgSoundControlTimeLineBase::zoomOut);
    connect(&model, &TimeLineModel::zoomChanged, this, &CDlgSoundControlTimeLine::enableZoomButtons);
    enableZoomButtons();
}

// At the last level a zoom step gives back the same value, which is how the limit is recognised.
// Raising the buttons keeps them above the ruler, their sibling.
void CDlgSoundControlTimeLine::enableZoomButtons()
{
    const int pps = model_.pixelsPerSecond();
    zoomIn_->setEnabled(time_zoom::zoomedIn(pps) != pps);
    zoomOut_->setEnabled(time_zoom::zoomedOut(pps) != pps);
    zoomIn_->raise();
    zoomOut_->raise();
}
