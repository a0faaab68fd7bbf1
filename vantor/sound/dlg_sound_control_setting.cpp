/*
 * Shows and edits the settings of one sound program with sliders, each paired with a number box.
 * start() sets program_ and has record_ reload it, receive() takes the answer and showSettings()
 * displays it. The sliders hold the values: releasing one, moving it by key or pressing Enter in a
 * box ends in write(), which edits the record from the slider positions. program_ is 0 when no
 * valid program was given, and then nothing is read or written. Closing or hiding the dialog calls
 * hideAll() on the record.
 */
#include "vantor/sound/dlg_sound_control_setting.h"

#include "controls/wheel_policy.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/sound/box_number.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

using sound_frames::Settings;

namespace {

// tick is also the single step, so an arrow key moves the return delay by 10 and the skip value by
// 1; the tick marks themselves are not drawn.
QSlider* makeSlider(int first, int last, int tick, const char* id, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(id));
    slider->setRange(first, last);
    slider->setTickInterval(tick);
    slider->setSingleStep(tick);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setMinimumWidth(220);
    return slider;
}

QLineEdit* makeBox(const char* id, QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QLatin1String(id));
    box->setMaximumWidth(70);
    return box;
}

QByteArray supersedeKey(int program)
{
    return "sound-settings/" + QByteArray::number(program);
}

}  // namespace

// The model code is asked for each time a frame is built, so it is the link's current one. Reads
// and writes share the same delay.
CDlgSoundControlSetting::CDlgSoundControlSetting(PageContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      record_(context.sender, context.scheduler,
              {[this](int p) { return sound_frames::settingsRead(context_.link.modelCode(), p); },
               [this](int p, const Settings& s) { return sound_frames::settingsWrite(context_.link.modelCode(), p, s); },
               &supersedeKey, kDelayMs, kDelayMs, 1})
{
    setWindowTitle(QStringLiteral("设置"));
    frameCount_ = makeSlider(Settings::kFewestFrames, Settings::kMostFrames, 1, "1529", this);
    frameCountBox_ = makeBox("1530", this);
    delay_ = makeSlider(0, Settings::kMostReturnDelay, 10, "1531", this);
    delayBox_ = makeBox("1532", this);
    skip_ = makeSlider(0, Settings::kMostSkip, 1, "1533", this);
    skipBox_ = makeBox("1534", this);

    auto* timeLine = new QGroupBox(QStringLiteral("时间轴数据"), this);
    auto* timeGrid = new QGridLayout(timeLine);
    timeGrid->addWidget(new QLabel(QStringLiteral("返回场景延时："), timeLine), 0, 0);
    timeGrid->addWidget(delay_, 0, 1);
    timeGrid->addWidget(delayBox_, 0, 2);
    timeGrid->addWidget(new QLabel(QStringLiteral("毫秒"), timeLine), 0, 3);

    auto* recording = new QGroupBox(QStringLiteral("录制数据"), this);
    auto* recordingGrid = new QGridLayout(recording);
    recordingGrid->addWidget(new QLabel(QStringLiteral("跳帧加速："), recording), 0, 0);
    recordingGrid->addWidget(skip_, 0, 1);
    recordingGrid->addWidget(skipBox_, 0, 2);
    // "换帧数量：" stays hidden: the value read goes back unchanged.
    auto* frameLabel = new QLabel(QStringLiteral("换帧数量："), recording);
    recordingGrid->addWidget(frameLabel, 1, 0);
    recordingGrid->addWidget(frameCount_, 1, 1);
    recordingGrid->addWidget(frameCountBox_, 1, 2);
    for (QWidget* hidden : {static_cast<QWidget*>(frameLabel), static_cast<QWidget*>(frameCount_),
                            static_cast<QWidget*>(frameCountBox_)})
        hidden->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(timeLine);
    layout->addWidget(recording);

    bind(frameCount_, frameCountBox_);
    bind(delay_, delayBox_);
    bind(skip_, skipBox_);
    context.dispatcher.addHandler(ReceiveRoute::SoundControlSettings, this, [this](const QByteArray& f) { receive(f); });
    context.dispatcher.addDamagedHandler(ReceiveRoute::SoundControlSettings, this,
                                         [this](const QByteArray&) { record_.damaged(); });
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            record_.linkLost();
    });
    wheel_policy::applyTo(this);
}

CDlgSoundControlSetting::~CDlgSoundControlSetting() = default;

// While the handle is dragged only the box text follows; the write comes once, on release. Text
// typed into a box has no effect until Enter.
void CDlgSoundControlSetting::bind(QSlider* slider, QLineEdit* box)
{
    connect(slider, &QSlider::valueChanged, box, [box](int value) { box->setText(QString::number(value)); });
    connect(slider, &QSlider::sliderReleased, this, &CDlgSoundControlSetting::write);
    // Keys move the trackbar without a release: they write as they go.
    connect(slider, &QSlider::actionTriggered, this, [this, slider](int action) {
        // actionTriggered comes before the slider's value is updated, so the write is queued to
        // pick up the new value; a direct call would send the old one. Drags are left out because
        // sliderReleased handles them.
        if (action != QAbstractSlider::SliderMove && !slider->isSliderDown())
            QMetaObject::invokeMethod(this, &CDlgSoundControlSetting::write, Qt::QueuedConnection);
    });
    connect(box, &QLineEdit::returnPressed, this, [this, slider, box] {
        slider->setValue(boxNumber(box->text()));
        // setValue() clamps to the range and emits nothing if the value stays the same. A number
        // above the maximum typed while the slider is already there would remain in the box
        // without this line.
        box->setText(QString::number(slider->value()));
        write();
    });
}

// An invalid program becomes 0, which gives the plain title, skips the reload and makes write()
// return early.
void CDlgSoundControlSetting::start(int program)
{
    program_ = sound_frames::isProgram(program) ? program : 0;
    setWindowTitle(program_ ? QStringLiteral("设置-模式%1").arg(program_) : QStringLiteral("设置"));
    if (program_)
        record_.reload(program_);
}

// start() goes first because exec() blocks until the dialog closes, and the answer arrives while
// it runs.
void CDlgSoundControlSetting::openFor(int program)
{
    start(program);
    exec();
}

// accept() and reject() both end here. QDialog::done() then hides the dialog, so hideEvent() may
// call hideAll() a second time; the override there also covers a plain hide().
void CDlgSoundControlSetting::done(int result)
{
    record_.hideAll();
    QDialog::done(result);
}

void CDlgSoundControlSetting::hideEvent(QHideEvent* event)
{
    // Answers that come while the dialog is closed are dropped.
    record_.hideAll();
    QDialog::hideEvent(event);
}

void CDlgSoundControlSetting::showSettings(const Settings& settings)
{
    // The blocked sliders do not update their boxes, so the boxes are filled below.
    const QSignalBlocker a(frameCount_), b(delay_), c(skip_);
    frameCount_->setValue(settings.frameCount);
    delay_->setValue(settings.returnDelay);
    skip_->setValue(settings.skipAcceleration);
    frameCountBox_->setText(QString::number(settings.frameCount));
    // Taken from the slider, not from settings, so that box and slider agree when the value read
    // is outside the range. write() would then send the clamped value.
    delayBox_->setText(QString::number(delay_->value()));
    skipBox_->setText(QString::number(skip_->value()));
}

void CDlgSoundControlSetting::receive(const QByteArray& frame)
{
    using Rule = RecordRule<int, Settings>;
    const Settings parsed = sound_frames::parseSettings(frame);
    // A write echo names its program in the frame; a read answer is passed without one and record_
    // decides where it belongs.
    const std::optional<int> taken = sound_frames::isWriteEcho(frame)
                                         ? record_.receive(sound_frames::programOf(frame), parsed, Rule::Answer::WriteEcho)
                                         : record_.receive(std::nullopt, parsed, Rule::Answer::Read);
    // An answer for a program other than the one on display must not overwrite the controls.
    if (!taken || *taken != program_)
        return;
    showSettings(*record_.record(*taken));
}

// Both values are sent whichever slider moved. The edit sets just these two fields, so the frame
// count in the record goes back as it was read.
void CDlgSoundControlSetting::write()
{
    if (!program_)
        return;
    // Copied out first, so the edit holds plain numbers and does not touch the widgets when it
    // runs.
    const int delay = delay_->value();
    const int skip = skip_->value();
    record_.edit(program_, [delay, skip](Settings& s) {
        s.returnDelay = delay;
        s.skipAcceleration = skip;
    });
}
