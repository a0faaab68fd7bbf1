/*
 * Lays out the page and links its controls to the AmbientStepEditor. User input goes from a
 * control's handler to an editor setter; the editor's changed signal then brings showStep, which
 * copies the editor's state back into the controls. While showStep or applyModel fills controls,
 * filling_ is set so that the handlers do not take the new values for user input and write them.
 * Which controls are usable is worked out last, in applyConnection, from the connection, the
 * model's live circuits, the hold choice and the step on show.
 */
#include "vantor/ambient/dlg_sound_control_ambient_light.h"

#include "vantor/link/link_status.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/page_texts.h"

#include "controls/wheel_policy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

using ambient_circuits::kFirstLamp;
using ambient_step::kHold;

namespace {

const QString kOn = QStringLiteral("开");
const QString kHoldText = QStringLiteral("保持");
// Levels are offered in twos, so a list index times 2 is the level: index 25 is 50.
constexpr int kLevelStep = 2;

// Tells two cases apart: lamps below the first circuit lamp, which have no ambient circuit on any
// model, and circuit lamps that this model lacks.
QString noCircuitReason(int lamp)
{
    return lamp < kFirstLamp ? QStringLiteral("环境灯回路是灯9至灯12") : QStringLiteral("本机型没有这一路环境灯");
}

}  // namespace

CDlgSoundControlAmbientLight* makeSoundAmbientLightPage(PageContext& context, QWidget* parent)
{
    return new CDlgSoundControlAmbientLight(context, parent);
}

// The model code callback captures the link itself rather than the context, so the link has to
// outlive the editor. Signals are connected after the lists are filled, and before the first
// setProgram, whose changed signal already has to reach showStep.
CDlgSoundControlAmbientLight::CDlgSoundControlAmbientLight(PageContext& context, QWidget* parent)
    : CDlgBase(parent, Placement::Embedded),
      editor_(std::make_unique<AmbientStepEditor>(context.sender, context.scheduler,
                                                  [&link = context.link] { return link.modelCode(); })),
      link_(context.link)
{
    setObjectName(QStringLiteral("322"));
    editor_->attach(context.dispatcher);

    auto* sound = new QGroupBox(QStringLiteral("声控"), this);
    steps_ = new QComboBox(sound);
    steps_->setObjectName(QStringLiteral("1286"));
    totals_ = new QComboBox(sound);
    totals_->setObjectName(QStringLiteral("1285"));
    for (int i = 1; i <= ambient_step::kLastStep; ++i)
        totals_->addItem(QString::number(i));
    // Adding the first item selects it; -1 takes that back, since no total is known yet.
    totals_->setCurrentIndex(-1);
    totals_->setMaxVisibleItems(20);
    const char* modeCaptions[] = {"全部", "单步", "双步"};
    const char* modeIds[] = {"1009", "1008", "1010"};
    auto* modes = new QHBoxLayout;
    // The array index is the RunMode value, which the click handlers and showStep rely on. The
    // order on screen is set separately below.
    for (int mode = 0; mode < 3; ++mode) {
        runModes_[std::size_t(mode)] = new QRadioButton(QString::fromUtf8(modeCaptions[mode]), sound);
        runModes_[std::size_t(mode)]->setObjectName(QString::fromLatin1(modeIds[mode]));
    }
    // Shown in the order 单步, 双步, 全部.
    for (int mode : {ambient_step::Single, ambient_step::Double, ambient_step::AllAtOnce})
        modes->addWidget(runModes_[std::size_t(mode)]);
    test_ = new QPushButton(QStringLiteral("测试"), sound);
    test_->setObjectName(QStringLiteral("1445"));
    runTime_ = new QSlider(Qt::Horizontal, sound);
    runTime_->setObjectName(QStringLiteral("1287"));
    runTime_->setRange(0, ambient_step::kLongestRunMs);
    runTime_->setTickInterval(1);
    runTime_->setMinimumWidth(300);
    runTimeBox_ = new QLineEdit(QStringLiteral("0"), sound);
    runTimeBox_->setObjectName(QStringLiteral("1288"));
    // The validator lets in more than the 5000 ms limit; commitRunTime brings the number down.
    runTimeBox_->setValidator(new QIntValidator(0, 99999, runTimeBox_));
    runTimeBox_->setFixedWidth(70);
    loopsLabel_ = new QLabel(QStringLiteral("循环轮数："), sound);
    loopsLabel_->setObjectName(QStringLiteral("1546"));
    loops_ = new QComboBox(sound);
    loops_->setObjectName(QStringLiteral("1547"));
    for (int i = 1; i <= ambient_step::kMostLoops; ++i)
        loops_->addItem(QString::number(i));

    auto* top = new QGridLayout(sound);
    top->addWidget(new QLabel(QStringLiteral("步骤号："), sound), 0, 0);
    top->addWidget(steps_, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("总步骤："), sound), 0, 2);
    top->addWidget(totals_, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("执行方式："), sound), 0, 4);
    top->addLayout(modes, 0, 5);
    top->addWidget(test_, 0, 6);
    top->addWidget(new QLabel(QStringLiteral("执行时长(毫秒)："), sound), 1, 0);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(runTime_, 1);
    timeRow->addWidget(runTimeBox_);
    top->addLayout(timeRow, 1, 1, 1, 5);
    auto* loopRow = new QHBoxLayout;
    loopRow->addWidget(loopsLabel_);
    loopRow->addWidget(loops_);
    top->addLayout(loopRow, 1, 6);
    top->setColumnStretch(7, 1);

    auto* lampBox = new QGroupBox(this);
    lampBox->setObjectName(QStringLiteral("1615"));
    auto* lampRow = new QHBoxLayout(lampBox);
    // Every lamp gets a column, but buildLamp connects just the ones that have a circuit.
    for (int n = 1; n <= ambient_circuits::kLamps; ++n) {
        auto* column = new QWidget(lampBox);
        buildLamp(n, column);
        lampRow->addWidget(column);
    }

    hint_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(sound);
    layout->addWidget(lampBox, 1);
    layout->addWidget(hint_);

    connect(steps_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            editor_->chooseStep(index + 1);
    });
    connect(totals_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            editor_->setTotal(index + 1);
    });
    for (int mode = 0; mode < 3; ++mode) {
        // clicked comes from the user and not from setChecked, and it fires for the chosen button
        // alone, where toggled would also report the one losing its mark.
        connect(runModes_[std::size_t(mode)], &QRadioButton::clicked, this, [this, mode] {
            if (!filling_)
                editor_->setRunMode(mode);
        });
    }
    connect(test_, &QPushButton::clicked, editor_.get(), &AmbientStepEditor::test);
    // The box follows the slider even while dragging or filling; just the write is held back.
    connect(runTime_, &QSlider::valueChanged, this, [this](int value) {
        runTimeBox_->setText(QString::number(value));
        // Keys and clicks on the groove write at once; a drag writes when released.
        if (!filling_ && !runTime_->isSliderDown())
            editor_->setRunTime(value);
    });
    // The values passed during the drag were not written, so the last one is sent here.
    connect(runTime_, &QSlider::sliderReleased, this, [this] { editor_->setRunTime(runTime_->value()); });
    connect(runTimeBox_, &QLineEdit::returnPressed, this, &CDlgSoundControlAmbientLight::commitRunTime);
    connect(loops_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            editor_->setLoops(index + 1);
    });

    connect(editor_.get(), &AmbientStepEditor::changed, this, &CDlgSoundControlAmbientLight::showStep);
    connect(&context.link, &LinkStatus::modelKnown, this, [this](std::uint8_t code) { applyModel(code); });
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            editor_->linkLost();
        applyConnection(connected);
    });
    // The live circuits are taken before the first step is shown, because showStep skips lamps
    // that are not live.
    applyModel(context.link.modelCode());
    setProgram(1);
    wheel_policy::applyTo(this);
    // In a QDialog, Return presses an auto-default button; here Return in the run time box has to
    // commit the time and not start a test.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

CDlgSoundControlAmbientLight::~CDlgSoundControlAmbientLight() = default;

void CDlgSoundControlAmbientLight::buildLamp(int n, QWidget* column)
{
    Lamp& lamp = lamps_[std::size_t(n - 1)];
    lamp.mode = new QComboBox(column);
    lamp.mode->setObjectName(QString::number(1386 + n));
    lamp.mode->addItems({kOn, kHoldText});
    lamp.slider = new QSlider(Qt::Vertical, column);
    lamp.slider->setObjectName(QString::number(1398 + n));
    lamp.slider->setRange(0, ambient_step::kFullLevel);
    lamp.slider->setTickInterval(kLevelStep);
    lamp.slider->setMinimumHeight(120);
    lamp.level = new QComboBox(column);
    lamp.level->setObjectName(QString::number(1410 + n));
    // Gives 51 entries, 0 to 100, matching the index arithmetic in the handlers below.
    for (int v = 0; v <= ambient_step::kFullLevel; v += kLevelStep)
        lamp.level->addItem(QString::number(v));
    lamp.level->setMaxVisibleItems(15);
    auto* label = new QLabel(QStringLiteral("灯%1").arg(n), column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(lamp.mode);
    layout->addWidget(lamp.slider, 1, Qt::AlignHCenter);
    layout->addWidget(lamp.level);
    if (n < kFirstLamp)
        return;

    // Lamp 9 is circuit 0 and lamp 12 is circuit 3.
    const int circuit = n - kFirstLamp;
    connect(lamp.mode, &QComboBox::currentIndexChanged, this, [this, circuit](int index) {
        if (filling_ || index < 0)
            return;
        // Leaving hold starts from level 0, since the hold value replaced any earlier level.
        editor_->setLevel(circuit, index == 1 ? kHold : 0);
    });
    // The slider is not moved here; it follows when the editor's changed signal brings showStep.
    connect(lamp.level, &QComboBox::currentIndexChanged, this, [this, circuit](int index) {
        if (!filling_ && index >= 0)
            editor_->setLevel(circuit, index * kLevelStep);
    });
    connect(lamp.slider, &QSlider::valueChanged, this, [this, circuit, n](int value) {
        if (filling_)
            return;
        Lamp& l = lamps_[std::size_t(n - 1)];
        {
            // Without the block, the list's own handler would write at every move of a drag.
            const QSignalBlocker block(l.level);
            l.level->setCurrentIndex(value / kLevelStep);
        }
        // Odd positions round down to the list's steps: 37 gives index 18, so 36 is shown and
        // sent.
        if (!l.slider->isSliderDown())
            editor_->setLevel(circuit, (value / kLevelStep) * kLevelStep);
    });
    connect(lamp.slider, &QSlider::sliderReleased, this, [this, circuit, n] {
        // The list followed the slider during the drag, so its index already holds the rounded
        // level.
        editor_->setLevel(circuit, lamps_[std::size_t(n - 1)].level->currentIndex() * kLevelStep);
    });
}

void CDlgSoundControlAmbientLight::setProgram(int program)
{
    const bool loops = ambient_step::hasLoops(program);
    loopsLabel_->setVisible(loops);
    loops_->setVisible(loops);
    // Comes after the loop controls are shown or hidden, as it emits changed and so refills the
    // page at once.
    editor_->setProgram(program);
}

void CDlgSoundControlAmbientLight::commitRunTime()
{
    {
        // The slider's handler would send a write of its own, making two for one Return. As it is
        // silenced, the box is corrected by hand: 7000 typed becomes 5000 in slider, box and
        // write.
        const QSignalBlocker block(runTime_);
        runTime_->setValue(runTimeBox_->text().toInt());  // the slider clamps
    }
    runTimeBox_->setText(QString::number(runTime_->value()));
    editor_->setRunTime(runTime_->value());
}

// Resets the lamps to on at level 0 without writing, then works out again which of them can be
// used.
void CDlgSoundControlAmbientLight::applyModel(std::uint8_t modelCode)
{
    filling_ = true;
    for (Lamp& lamp : lamps_) {
        lamp.mode->setCurrentIndex(0);
        lamp.slider->setValue(0);
        lamp.level->setCurrentIndex(0);
    }
    filling_ = false;
    // An unknown code leaves the lamps as they were.
    if (const std::optional<ambient_circuits::Live> live = ambient_circuits::liveFor(modelCode))
        live_ = live;
    applyConnection(link_.isConnected());
}

// Lamps 1 to 8 are left out because applyConnection keeps them disabled whether connected or not.
QList<QWidget*> CDlgSoundControlAmbientLight::writingControls() const
{
    QList<QWidget*> controls{steps_, totals_, test_, runTime_, runTimeBox_, loops_};
    for (QRadioButton* radio : runModes_)
        controls << radio;
    for (int n = kFirstLamp; n <= ambient_circuits::kLamps; ++n) {
        const Lamp& lamp = lamps_[std::size_t(n - 1)];
        controls << lamp.mode << lamp.slider << lamp.level;
    }
    return controls;
}

void CDlgSoundControlAmbientLight::applyConnection(bool connected)
{
    // Has to come first: it treats all writing controls alike, and the code below then narrows
    // that for lamps and run modes.
    connection_controls::enableWhenConnected(writingControls(), connected);
    hint_->setText(connected ? QString() : page_texts::notConnected());
    for (int n = 1; n <= ambient_circuits::kLamps; ++n) {
        const Lamp& lamp = lamps_[std::size_t(n - 1)];
        const bool live = n >= kFirstLamp && live_ && (*live_)[std::size_t(n - kFirstLamp)];
        if (live && !connected)
            continue;  // the offline rule said why
        const bool holds = lamp.mode->currentIndex() == 1;
        lamp.mode->setEnabled(live);
        lamp.slider->setEnabled(live && !holds);
        lamp.level->setEnabled(live && !holds);
        const QString why = !live ? noCircuitReason(n) : holds ? QStringLiteral("保持：这一路灯保持上一步的亮度") : QString();
        // The mode list of a live lamp stays usable and gets no reason, because it is the way out
        // of hold.
        for (QWidget* w : std::initializer_list<QWidget*>{lamp.mode, lamp.slider, lamp.level})
            w->setToolTip(w == lamp.mode && live ? QString() : why);
    }
    // Offline, the radios keep the state and reason the connection rule gave them.
    if (connected) {
        const bool firstStep = editor_->chosenStep() == 1;
        for (QRadioButton* radio : runModes_) {
            radio->setEnabled(firstStep);
            radio->setToolTip(firstStep ? QString() : QStringLiteral("执行方式只在步骤1设置"));
        }
    }
}

// Expects filling_ to be set by the caller, as each of these calls can fire a handler that writes.
// Hold has no position on the slider or in the list, so both go to 0.
void CDlgSoundControlAmbientLight::showLevel(int circuit, int level)
{
    Lamp& lamp = lamps_[std::size_t(kFirstLamp - 1 + circuit)];
    const bool holds = level == kHold;
    lamp.mode->setCurrentIndex(holds ? 1 : 0);
    lamp.slider->setValue(holds ? 0 : level);
    lamp.level->setCurrentIndex(holds ? 0 : level / kLevelStep);
}

// Takes everything from the editor, so it can run after any change. Until the step has arrived,
// its value controls keep what they showed.
void CDlgSoundControlAmbientLight::showStep()
{
    filling_ = true;
    const int total = editor_->total();
    // An unknown total is 0 and gives index -1, an empty choice.
    totals_->setCurrentIndex(total - 1);
    // Rebuilt just when the length differs, so an ordinary edit leaves the list alone.
    if (steps_->count() != total) {
        steps_->clear();
        for (int i = 1; i <= total; ++i)
            steps_->addItem(QString::number(i));
    }
    const int step = editor_->chosenStep();
    // The step on show can be missing from the list, as step 1 is while no total is known; then
    // nothing is selected.
    steps_->setCurrentIndex(step >= 1 && step <= steps_->count() ? step - 1 : -1);
    if (editor_->arrived()) {
        const ambient_step::Step shown = editor_->shown();
        // On later steps the radios are disabled and keep the last choice shown for step 1.
        if (step == 1)
            runModes_[std::size_t(shown.runMode)]->setChecked(true);
        runTime_->setValue(shown.runTimeMs);
        // The slider is silent when its value does not change, so text typed but not committed
        // would otherwise stay in the box.
        runTimeBox_->setText(QString::number(shown.runTimeMs));
        if (ambient_step::hasLoops(editor_->program()))
            loops_->setCurrentIndex(shown.loops - 1);
        for (int c = 0; c < ambient_circuits::kCircuits; ++c)
            if (live_ && (*live_)[std::size_t(c)])
                showLevel(c, shown.levels[std::size_t(c)]);
    }
    filling_ = false;
    // Runs after the fill because it reads each lamp's mode list to tell whether the lamp holds.
    applyConnection(link_.isConnected());
}
