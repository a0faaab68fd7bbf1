/*
 * Shows 32 faders in a strip that slides sideways behind a clipping viewport. Records come in
 * through apply() or showChannels(), which pass each row to showRow(); channels() reads the
 * widgets back and collect() packs them into the owner's frame. The widgets themselves hold the
 * values and bits, so there is no second copy to keep in step. User actions end in channelMoved
 * while dragging and in changed once an edit is complete, while filling the rows from a record
 * emits neither.
 */
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include "controls/wheel_policy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

using namespace channel_strip;

namespace {

const QString kControlled = QStringLiteral("受控");
const QString kNotControlled = QStringLiteral("非受控");
constexpr int kSliderHeight = 150;

}  // namespace

CDlgSoundControlTab8Scroll::CDlgSoundControlTab8Scroll(Mode mode, QWidget* parent)
    : CDlgBase(parent, Placement::Embedded), mode_(mode), usable_(channel_strip::initialUsable(mode))
{
    selectAll_ = new QPushButton(QStringLiteral("全选"), this);
    selectAll_->setObjectName(QStringLiteral("1438"));
    invert_ = new QPushButton(QStringLiteral("反选"), this);
    invert_->setObjectName(QStringLiteral("1439"));
    if (mode_ == Mode::Sound) {
        // The buttons don't touch the boxes here: they emit a request, and the boxes change when
        // the owner passes in a new record.
        connect(selectAll_, &QPushButton::clicked, this, &CDlgSoundControlTab8Scroll::selectAllRequested);
        connect(invert_, &QPushButton::clicked, this, &CDlgSoundControlTab8Scroll::invertRequested);
    } else if (mode_ == Mode::ChannelTest) {
        // A test drives values only: there is nothing to select.
        selectAll_->setVisible(false);
        invert_->setVisible(false);
    } else {
        // The manual programming record has no controlled bits to set.
        for (QPushButton* button : {selectAll_, invert_}) {
            button->setEnabled(false);
            button->setToolTip(QStringLiteral("手动编程不分受控通道"));
        }
    }
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(selectAll_);
    buttons->addWidget(invert_);
    // In effect mode the boxes are hidden: the buttons line up with the type labels.
    if (mode_ == Mode::Sound)
        buttons->addSpacing(24);

    // contents_ is a child of viewport_, so Qt clips it to the viewport and scrolling is just a
    // move of contents_.
    viewport_ = new QWidget(this);
    contents_ = new QWidget(viewport_);
    for (int k = 1; k <= kChannels; ++k)
        buildRow(k);
    contents_->setFixedWidth(kChannels * kColumnPixels);
    contents_->adjustSize();
    // Without this floor the layout could squeeze the viewport and cut off the lower widgets of
    // each column.
    viewport_->setMinimumHeight(contents_->height());

    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setRange(0, lastPosition(mode_));
    scrollBar_->setPageStep(kPagePositions);
    scrollBar_->setSingleStep(1);
    // Connected after the range is set, so setup causes no callback; position_ and the bar both
    // start at 0.
    connect(scrollBar_, &QScrollBar::valueChanged, this, &CDlgSoundControlTab8Scroll::setScrollPosition);

    auto* strip = new QVBoxLayout;
    strip->addWidget(viewport_, 1);
    strip->addWidget(scrollBar_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(buttons);
    layout->addLayout(strip, 1);

    // With initialUsable() this leaves rows 1 to 10 enabled, or none in the channel test.
    for (int k = 1; k <= kChannels; ++k)
        showRow(k, k <= usable_, 0, false);
    wheel_policy::applyTo(this);
}

// k counts from 1 while rows_ counts from 0. Each column is placed by hand at (k - 1) * 36, so
// channel 3 sits at x = 72.
void CDlgSoundControlTab8Scroll::buildRow(int k)
{
    Row& row = rows_[size_t(k - 1)];
    auto* column = new QWidget(contents_);
    column->setFixedWidth(kColumnPixels);
    row.number = new QLabel(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), column);
    // Object names are consecutive numbers for each kind of widget: number labels take 1218 to
    // 1249 and type labels start at 1250, so the ranges don't meet.
    row.number->setObjectName(QString::number(1217 + k));
    row.value = new QLineEdit(column);
    row.value->setObjectName(QString::number(20300 + k));
    row.value->setValidator(new QIntValidator(0, kMaxValue, row.value));
    row.value->setAlignment(Qt::AlignCenter);
    row.slider = new QSlider(Qt::Vertical, column);
    row.slider->setObjectName(QString::number(20350 + k));
    row.slider->setRange(0, kMaxValue);
    row.slider->setTickInterval(1);
    row.slider->setMinimumHeight(kSliderHeight);
    row.type = new QLabel(column);
    row.type->setObjectName(QString::number(1249 + k));
    row.type->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row.type->setWordWrap(true);
    // Room for the longest label ("未定义通道") wrapped in the narrow column.
    row.type->setFixedSize(kColumnPixels - 2, row.type->fontMetrics().lineSpacing() * 3 + 4);
    row.controlled = new QCheckBox(column);
    row.controlled->setObjectName(QString::number(20400 + k));
    row.controlled->setVisible(mode_ == Mode::Sound);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(1, 0, 1, 0);
    layout->setSpacing(2);
    for (QWidget* w : std::initializer_list<QWidget*>{row.number, row.value, row.slider, row.type, row.controlled})
        layout->addWidget(w, 0, Qt::AlignHCenter);
    row.value->setFixedWidth(kColumnPixels - 4);
    column->move((k - 1) * kColumnPixels, 0);
    column->adjustSize();
    // contents_ has no layout to size it, so its height grows to the tallest column.
    contents_->setFixedHeight(std::max(contents_->height(), column->sizeHint().height()));

    connect(row.slider, &QSlider::sliderMoved, this, [this, k](int value) {
        rows_[size_t(k - 1)].value->setText(QString::number(value));
        emit channelMoved(k, value);
    });
    connect(row.slider, &QSlider::sliderReleased, this, &CDlgSoundControlTab8Scroll::changed);
    connect(row.value, &QLineEdit::returnPressed, this, [this, k] { commitEdit(k); });
    // clicked, unlike toggled, isn't emitted by setChecked(), so filling a row from a record
    // doesn't ask the owner to write it back.
    connect(row.controlled, &QCheckBox::clicked, this, [this, k](bool on) {
        rows_[size_t(k - 1)].controlled->setToolTip(on ? kControlled : kNotControlled);
        emit changed();
    });
}

// QLineEdit emits returnPressed only when the validator accepts the text, so an empty box or 300
// doesn't get here. Setting the text again from the slider turns an entry such as 007 into 7.
void CDlgSoundControlTab8Scroll::commitEdit(int k)
{
    Row& row = rows_[size_t(k - 1)];
    const QSignalBlocker block(row.slider);
    row.slider->setValue(row.value->text().toInt());  // the slider clamps
    row.value->setText(QString::number(row.slider->value()));
    emit changed();
}

void CDlgSoundControlTab8Scroll::showRow(int k, bool usable, int value, bool controlled)
{
    Row& row = rows_[size_t(k - 1)];
    // A fader under the user's hand stays where it is held.
    if (!row.slider->isSliderDown() || !usable) {
        {
            // setValue() on a held slider would emit sliderMoved and so channelMoved; the blocker
            // prevents that when a held row turns unusable.
            const QSignalBlocker block(row.slider);
            row.slider->setValue(usable ? value : 0);
        }
        row.value->setText(QString::number(usable ? value : 0));
    }
    row.controlled->setChecked(usable && controlled);
    row.controlled->setToolTip(usable && controlled ? kControlled : kNotControlled);
    // Outside the channel test a usable row's label isn't touched, so a row that comes back into
    // use shows the unknown label until setChannelTypes() fills it again.
    if (!usable)
        row.type->setText(kUnknownLabel);
    else if (mode_ == Mode::ChannelTest)
        row.type->setText(testChannelName(k));
    for (QWidget* w : std::initializer_list<QWidget*>{row.number, row.value, row.slider, row.type, row.controlled})
        w->setEnabled(usable);
}

// Call this after apply() or showChannels(), which reset the labels of unusable rows. Codes
// without a label, and channels past the end of `codes`, keep what they show. The cast reads byte
// 0xFF as 255 instead of -1.
void CDlgSoundControlTab8Scroll::setChannelTypes(const QByteArray& codes)
{
    for (int k = 1; k <= kChannels && k <= codes.size(); ++k) {
        if (const std::optional<QString> label = channel_strip::typeLabel(std::uint8_t(codes[k - 1])))
            rows_[size_t(k - 1)].type->setText(*label);
    }
}

void CDlgSoundControlTab8Scroll::apply(const QByteArray& frame)
{
    if (const std::optional<Channels> channels = fromFrame(mode_, frame))
        showChannels(*channels);
}

void CDlgSoundControlTab8Scroll::showChannels(const Channels& channels)
{
    // Clamped here as well, because the owner's record needn't have come through fromFrame().
    usable_ = std::clamp(channels.usable, 0, kChannels);
    for (int k = 1; k <= kChannels; ++k)
        showRow(k, k <= usable_, channels.values[size_t(k - 1)], channels.controlled[size_t(k - 1)]);
}

// showRow() has set rows past usable_ to 0 and unchecked, so all 32 can be read without a test.
Channels CDlgSoundControlTab8Scroll::channels() const
{
    Channels channels;
    channels.usable = usable_;
    for (int k = 1; k <= kChannels; ++k) {
        const Row& row = rows_[size_t(k - 1)];
        // While dragged, the position leads the value (sliderMoved comes first).
        channels.values[size_t(k - 1)] = row.slider->sliderPosition();
        channels.controlled[size_t(k - 1)] = row.controlled->isChecked();
    }
    return channels;
}

void CDlgSoundControlTab8Scroll::collect(QByteArray& frame) const
{
    intoFrame(mode_, channels(), frame);
}

// Also reached from the scroll bar's valueChanged. The bar then has the new value while position_
// is still old, so the early return tests both. In sound mode a wheel step at 14 asks for 16,
// which is clamped to 14 and changes nothing.
void CDlgSoundControlTab8Scroll::setScrollPosition(int position)
{
    position = clampPosition(mode_, position);
    if (position == position_ && scrollBar_->value() == position)
        return;
    position_ = position;
    {
        // Blocked so the bar doesn't call back into this method.
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setValue(position);
    }
    placeContents();
}

// The offset comes from position_ alone and isn't added to the last one, so repeated calls do no
// harm: sound position 14 puts contents_ at x = -504.
void CDlgSoundControlTab8Scroll::placeContents()
{
    contents_->move(-position_ * positionPixels(mode_), 0);
}

void CDlgSoundControlTab8Scroll::wheelEvent(QWheelEvent* event)
{
    // Vertical motion wins; the horizontal delta counts only when there is none.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0) {
        event->ignore();
        return;
    }
    setFocus();
    setScrollPosition(position_ + (delta > 0 ? kWheelPositions : -kWheelPositions));
    event->accept();
}

void CDlgSoundControlTab8Scroll::resizeEvent(QResizeEvent* event)
{
    CDlgBase::resizeEvent(event);
    placeContents();
}
