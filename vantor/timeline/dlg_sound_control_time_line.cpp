#include "vantor/timeline/dlg_sound_control_time_line.h"

#include "vantor/timeline/ctimebar.h"
#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/time_line_model.h"
#include "vantor/timeline/time_line_strips.h"

#include "vantor/page/dlg_base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace time_line;

CDlgSoundControlTimeLineBase::CDlgSoundControlTimeLineBase(TimeLineModel& model, TimeLineInput& input, QWidget* parent)
    : QWidget(parent), model_(model)
{
    setFocusPolicy(Qt::StrongFocus);
    view_ = new QWidget(this);
    timeLine_ = new CDlgTimeLineBase(model, input, view_);
    column_ = new QWidget(this);
    leftButton_ = new QPushButton(column_);
    leftButton_->setObjectName(QStringLiteral("1298"));
    for (int g = 1; g <= kGroupRows; ++g) {
        QPushButton* label = new QPushButton(model.label(g), column_);
        label->setFlat(true);
        label->setFocusPolicy(Qt::NoFocus);
        labels_[size_t(g - 1)] = label;
    }
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    horizontal_->setRange(0, kHorizontalSteps);
    horizontal_->setPageStep(5);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    noGroups_ = new QLabel(QStringLiteral("没有可显示的灯组：请连接控制器，并在“灯库配置”→“灯具分组”中启用灯组。"), this);
    noGroups_->setWordWrap(true);
    connect(horizontal_, &QScrollBar::valueChanged, this, [this](int value) {
        lastHorizontal_ = true;
        place();
        emit horizontalScrolled(value * kHorizontalStep);
    });
    connect(vertical_, &QScrollBar::valueChanged, this, [this] {
        lastHorizontal_ = false;
        place();
    });
    connect(&model, &TimeLineModel::layoutChanged, this, &CDlgSoundControlTimeLineBase::relayout);
    connect(timeLine_, &CDlgTimeLineBase::wantsVisible, this, &CDlgSoundControlTimeLineBase::reveal);
    relayout();
}

void CDlgSoundControlTimeLineBase::reveal(const QRect& area)
{
    const int pitch = CDlgTimeLineBase::kRowPitch;
    const int left = horizontal_->value() * kHorizontalStep;
    const int width = std::max(view_->width(), kHorizontalStep);
    if (area.left() < left)
        horizontal_->setValue(area.left() / kHorizontalStep);
    else if (area.right() >= left + width)
        horizontal_->setValue((area.right() - width) / kHorizontalStep + 1);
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
    int position = 1;
    for (int g : model_.visibleGroups()) {
        QPushButton* label = labels_[size_t(g - 1)];
        label->setText(model_.label(g));
        label->setGeometry(2, position++ * pitch, kLabelWidth - 4, CDlgTimeLineBase::kStripHeight);
        label->show();
    }
    column_->resize(kLabelWidth, position * pitch);
    noGroups_->setVisible(model_.visibleGroups().empty());
    updateVerticalRange();
}

void CDlgSoundControlTimeLineBase::resizeEvent(QResizeEvent*)
{
    const int bar = horizontal_->sizeHint().height();
    const int vbar = vertical_->sizeHint().width();
    view_->setGeometry(kLabelWidth, 0, width() - kLabelWidth - vbar, height() - bar);
    horizontal_->setGeometry(kLabelWidth, height() - bar, width() - kLabelWidth - vbar, bar);
    vertical_->setGeometry(width() - vbar, 0, vbar, height() - bar);
    noGroups_->setGeometry(kLabelWidth + 8, CDlgTimeLineBase::kRowPitch + 12, std::max(0, width() - kLabelWidth - vbar - 16), 40);
    updateVerticalRange();
}

void CDlgSoundControlTimeLineBase::updateVerticalRange()
{
    const int pitch = CDlgTimeLineBase::kRowPitch;
    const int rows = int(model_.visibleGroups().size()) + 1;
    // The range of the rule, widened when a short view would leave the last rows out of reach.
    const int needed = view_->height() > 0 ? (rows * pitch - view_->height() + pitch - 1) / pitch : 0;
    vertical_->setRange(0, std::max(drag_rules::verticalRange(rows - 1), needed));
    place();
}

void CDlgSoundControlTimeLineBase::place()
{
    const int y = -vertical_->value() * CDlgTimeLineBase::kRowPitch;
    timeLine_->move(-horizontal_->value() * kHorizontalStep, y);
    column_->move(0, y);
    column_->lower();
}

void CDlgSoundControlTimeLineBase::wheelEvent(QWheelEvent* event)
{
    const int turn = event->angleDelta().y();
    if (turn == 0)
        return;
    // Towards the user: left or down.
    if (lastHorizontal_)
        horizontal_->setValue(horizontal_->value() + (turn < 0 ? -kWheelSteps : kWheelSteps));
    else
        vertical_->setValue(vertical_->value() + (turn < 0 ? kWheelSteps : -kWheelSteps));
    event->accept();
}

void CDlgSoundControlTimeLineBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: horizontal_->setValue(horizontal_->value() - 1); break;
    case Qt::Key_Right: horizontal_->setValue(horizontal_->value() + 1); break;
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
    setFocus(Qt::MouseFocusReason);
}

CDlgSoundControlTimeLine::CDlgSoundControlTimeLine(TimeLineModel& model, TimeLineInput& input, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    timebar_ = new CTimebar(model, this);
    timebar_->setOriginX(CDlgSoundControlTimeLineBase::kLabelWidth);
    base_ = new CDlgSoundControlTimeLineBase(model, input, this);
    layout->addWidget(timebar_);
    layout->addWidget(base_, 1);
    connect(base_, &CDlgSoundControlTimeLineBase::horizontalScrolled, timebar_, &CTimebar::setScrollPixels);
}
