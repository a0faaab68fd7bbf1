/*
 * Shows and edits one phase of the fog machine: the channel values and duration of the current
 * step, and the step choice. Input goes straight to the shared FogMachine together with phase_,
 * and pageChanged or settingsChanged brings the result back through refresh(), which redraws the
 * controls from the machine's state. Redrawing blocks the signals of the sliders and combos, so it
 * does not set off their handlers. setConnected decides whether refresh() may touch the channels'
 * enabled state.
 */
#include "vantor/fog/dlg_page_fog_machine_control.h"

#include "vantor/fog/fog_machine.h"

#include "vantor/page/connection_controls.h"

#include "controls/my_color_button.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

void showNumber(QLineEdit* edit, QSlider* slider, int value)
{
    if (slider->isSliderDown())
        return;  // keep a slider the installer is dragging where the hand is
    const QSignalBlocker quiet(slider);
    // With the slider's signals blocked, its valueChanged does not fill the edit, so the edit is
    // written here too.
    slider->setValue(value);
    edit->setText(QString::number(value));
}

void fillSteps(QComboBox* combo, int count)
{
    // Rows are added and removed only at the end, so row n - 1 always reads n: going from 5 to 3
    // drops "5" and "4". Removing the selected row makes Qt pick another, hence the blocked
    // signals; refresh() sets the selection afterwards.
    const QSignalBlocker quiet(combo);
    while (combo->count() > count)
        combo->removeItem(combo->count() - 1);
    while (combo->count() < count)
        combo->addItem(QString::number(combo->count() + 1));
}

}  // namespace

CDlgPageFogMachineControl::CDlgPageFogMachineControl(FogMachine& machine, int phase, QWidget* parent)
    : QWidget(parent), machine_(machine), phase_(phase)
{
    auto* channels = new QGridLayout;
    channels->setHorizontalSpacing(6);
    // One validator serves all the channel edits. returnPressed is emitted only for text it
    // accepts, so the toInt() below yields 0 to 255 and an empty edit sends nothing.
    const auto* valueRange = new QIntValidator(0, 255, this);
    for (int i = 0; i < fog_frames::kChannels; ++i) {
        auto* number = new QLabel(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), this);
        number->setAlignment(Qt::AlignCenter);
        auto* edit = new QLineEdit(this);
        edit->setFixedWidth(40);
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(valueRange);
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setRange(0, 255);
        slider->setMinimumHeight(200);
        // During a drag only the edit follows; the machine gets the value once, on release.
        connect(slider, &QSlider::valueChanged, edit, [edit](int value) { edit->setText(QString::number(value)); });
        connect(slider, &QSlider::sliderReleased, this,
                [this, i, slider] { machine_.setValue(phase_, i, slider->value()); });
        connect(edit, &QLineEdit::returnPressed, this, [this, i, edit, slider] {
            // Moving the slider first keeps both controls in step, and the machine is then given
            // the slider's value, which is held within its range.
            slider->setValue(edit->text().toInt());
            machine_.setValue(phase_, i, slider->value());
        });
        channels->addWidget(number, 0, i, Qt::AlignHCenter);
        channels->addWidget(edit, 1, i, Qt::AlignHCenter);
        channels->addWidget(slider, 2, i, Qt::AlignHCenter);
        // The three lists grow together, so index i means the same channel in each; refresh() and
        // setConnected() rely on this.
        numbers_ << number;
        edits_ << edit;
        sliders_ << slider;
    }

    total_ = new QComboBox(this);
    current_ = new QComboBox(this);
    // The total always offers all kSteps rows, while refresh() later cuts the current-step list to
    // the steps the page lists.
    fillSteps(total_, fog_frames::kSteps);
    fillSteps(current_, fog_frames::kSteps);
    // Rows count from 0 and steps from 1. activated fires for the user's pick only, so the
    // selections made in refresh() are not sent back.
    connect(total_, &QComboBox::activated, this, [this](int index) { machine_.setTotal(phase_, index + 1); });
    connect(current_, &QComboBox::activated, this, [this](int index) { machine_.selectStep(phase_, index + 1); });

    copyPrevious_ = new CMyColorButton(QStringLiteral("复制上一步"), this);
    copyBeforePrevious_ = new CMyColorButton(QStringLiteral("复制前一步"), this);
    clear_ = new CMyColorButton(QStringLiteral("清零"), this);
    full_ = new CMyColorButton(QStringLiteral("满值"), this);
    connect(copyPrevious_, &QPushButton::clicked, this, [this] { machine_.copyBack(phase_, 1); });
    connect(copyBeforePrevious_, &QPushButton::clicked, this, [this] { machine_.copyBack(phase_, 2); });
    connect(clear_, &QPushButton::clicked, this, [this] { machine_.fill(phase_, fog_frames::Fill::Clear); });
    connect(full_, &QPushButton::clicked, this, [this] { machine_.fill(phase_, fog_frames::Fill::Full); });
    // Push buttons in a dialog are auto-default, so Enter in an edit would also click one of them:
    // confirming a channel value could then copy or clear the step.
    for (CMyColorButton* button : {copyPrevious_, copyBeforePrevious_, clear_, full_})
        button->setAutoDefault(false);

    auto* steps = new QHBoxLayout;
    steps->addWidget(new QLabel(QStringLiteral("总步骤数"), this));
    steps->addWidget(total_);
    steps->addSpacing(12);
    steps->addWidget(new QLabel(QStringLiteral("当前步骤"), this));
    steps->addWidget(current_);
    steps->addStretch(1);
    for (CMyColorButton* button : {copyPrevious_, copyBeforePrevious_, clear_, full_})
        steps->addWidget(button);

    duration_ = new QSlider(Qt::Horizontal, this);
    duration_->setRange(0, fog_frames::kLongestStepMs);
    durationEdit_ = new QLineEdit(QStringLiteral("0"), this);
    durationEdit_->setFixedWidth(60);
    durationEdit_->setValidator(new QIntValidator(0, fog_frames::kLongestStepMs, this));
    connect(duration_, &QSlider::valueChanged, durationEdit_,
            [this](int value) { durationEdit_->setText(QString::number(value)); });
    connect(duration_, &QSlider::sliderReleased, this, [this] { machine_.setDuration(phase_, duration_->value()); });
    // Same path as the channel edits: the slider takes the typed number, and its value is what
    // gets sent.
    connect(durationEdit_, &QLineEdit::returnPressed, this, [this] {
        duration_->setValue(durationEdit_->text().toInt());
        machine_.setDuration(phase_, duration_->value());
    });
    auto* time = new QHBoxLayout;
    time->addWidget(new QLabel(QStringLiteral("执行时长"), this));
    time->addWidget(duration_, 1);
    time->addWidget(durationEdit_);
    time->addWidget(new QLabel(QStringLiteral("毫秒"), this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(channels);
    layout->addLayout(steps);
    layout->addLayout(time);

    // Both pages listen to the same machine, so each skips changes to the other phase.
    connect(&machine_, &FogMachine::pageChanged, this, [this](int changed) {
        if (changed == phase_)
            refresh();
    });
    // This signal names no phase, and the channel count it may bring applies to both pages, so
    // each redraws.
    connect(&machine_, &FogMachine::settingsChanged, this, &CDlgPageFogMachineControl::refresh);
    refresh();
}

void CDlgPageFogMachineControl::setConnected(bool connected)
{
    // Stored first because the refresh() at the end reads it.
    connected_ = connected;
    QList<QWidget*> controls{total_, current_, copyPrevious_, copyBeforePrevious_, clear_, full_, duration_, durationEdit_};
    for (int i = 0; i < fog_frames::kChannels; ++i)
        controls << edits_.at(i) << sliders_.at(i);
    connection_controls::enableWhenConnected(controls, connected);
    // Must follow the call above, which treats all channels alike; refresh() then disables those
    // the machine does not use. In the other order they would end up enabled.
    refresh();
}

void CDlgPageFogMachineControl::refresh()
{
    const FogMachine::PhasePage& page = machine_.page(phase_);
    {
        const QSignalBlocker quiet(total_);
        total_->setCurrentIndex(page.total ? *page.total - 1 : -1);
    }
    // The list is resized before the row is chosen, since the row must exist to be selected.
    fillSteps(current_, page.listed);
    {
        const QSignalBlocker quiet(current_);
        // With 3 steps listed, current step 3 selects row 2, while step 4 has no row and leaves
        // the combo blank.
        current_->setCurrentIndex(page.current <= page.listed ? page.current - 1 : -1);
    }
    const int inUse = machine_.channelsInUse();
    const FogMachine::Step* step = machine_.step(phase_);
    for (int i = 0; i < fog_frames::kChannels; ++i) {
        for (QWidget* control : {static_cast<QWidget*>(edits_.at(i)), static_cast<QWidget*>(sliders_.at(i))}) {
            if (!connected_)
                continue;  // the connection rule has disabled it and says why
            // With 4 channels in use, indices 0 to 3 are enabled; the rest are disabled and the
            // tooltip says why. An empty tooltip clears an earlier reason.
            control->setEnabled(i < inUse);
            control->setToolTip(i < inUse ? QString() : QStringLiteral("该通道超出雾机的通道数量"));
        }
        // Without a step there are no values to show: the slider rests at 0 and the edit is
        // emptied, so that an unknown value does not read as a real 0. A slider being dragged is
        // left alone in both branches.
        if (step) {
            showNumber(edits_.at(i), sliders_.at(i), step->values.at(std::size_t(i)));
        } else if (!sliders_.at(i)->isSliderDown()) {
            const QSignalBlocker quiet(sliders_.at(i));
            sliders_.at(i)->setValue(0);
            edits_.at(i)->clear();
        }
    }
    // showNumber applies the same rule to the duration: an answer that arrives during a drag does
    // not pull the slider away.
    if (step)
        showNumber(durationEdit_, duration_, step->durationMs);
}
