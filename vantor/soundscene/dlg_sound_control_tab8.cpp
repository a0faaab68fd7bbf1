/*
 * Builds the page for one lamp and step and translates between its controls and SoundStepEditor. A
 * user's action calls a method of editor_; when the editor emits changed, showStep() refills the
 * controls from editor_.shown(), so the page holds no step values of its own. filling_ is true
 * during that refill and keeps the combo box and slider handlers from sending the values straight
 * back. Commands that reach past the step on show go through confirmed() first. applyConnection()
 * enables the writing controls, and applyLampRule() then narrows the lamp buttons.
 */
#include "vantor/soundscene/dlg_sound_control_tab8.h"

#include "controls/my_color_button.h"
#include "controls/wheel_policy.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/user_prompts.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

using sound_step::SetAll;
using step_lists::Copy;

namespace {

// The slider counts in units of this many milliseconds, so position 123 stands for 1230 ms. Times
// are divided by it on the way to the slider and multiplied by it on the way back.
constexpr int kOnTimeUnitMs = 10;
const QString kBlackoutsDisplayOnly = QStringLiteral("熄灯通道只显示控制器的设置");

// Number n sits at index n - 1 and also carries n as its item data. The index handlers depend on
// the first, chosenNumber() and findData() on the second.
QComboBox* numberList(QWidget* parent, const char* id, int last)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(id));
    for (int i = 1; i <= last; ++i)
        list->addItem(QString::number(i), i);
    list->setMaxVisibleItems(16);
    return list;
}

// Signals are blocked because clearing a combo box and adding to an empty one both move its
// current index. Without a choice, or with one that is not among the numbers, the index ends at -1
// and the box is blank.
void fillNumbers(QComboBox* list, const QList<int>& numbers, std::optional<int> chosen)
{
    const QSignalBlocker block(list);
    list->clear();
    for (int n : numbers)
        list->addItem(QString::number(n), n);
    list->setCurrentIndex(chosen ? list->findData(*chosen) : -1);
}

// oneTo(3) gives 1, 2, 3; a last below 1 gives an empty list.
QList<int> oneTo(int last)
{
    QList<int> numbers;
    for (int i = 1; i <= last; ++i)
        numbers << i;
    return numbers;
}

}  // namespace

// The editor and the prompts are held by reference and must outlive the page. The lists are filled
// before their signals are connected, so the selections they make while being built send nothing.
CDlgSoundControlTab8::CDlgSoundControlTab8(SoundStepEditor& editor, UserPrompts& prompts, const QByteArray& channelTypes,
                                           QWidget* parent)
    : CDlgBase(parent, Placement::Embedded), editor_(editor), prompts_(prompts), channelTypes_(channelTypes)
{
    setObjectName(QStringLiteral("370"));

    lampBox_ = new QGroupBox(this);
    lampBox_->setObjectName(QStringLiteral("1062"));
    multiLamp_ = new QComboBox(lampBox_);
    multiLamp_->setObjectName(QStringLiteral("1284"));
    // The order matters: the index is handed to setMultiLamp() as the mode, and showStep() selects
    // the mode as an index.
    multiLamp_->addItems({QStringLiteral("独立控制"), QStringLiteral("全部控制")});
    multiLamp_->setCurrentIndex(-1);
    auto* lampRow = new QHBoxLayout;
    lampRow->addWidget(new QLabel(QStringLiteral("多灯控制"), lampBox_));
    lampRow->addWidget(multiLamp_);
    // For m = 1 the caption ends in 01, the object name is 20551 and the array slot is 0. The
    // click handler captures m by value because the loop variable is gone by the time it runs.
    for (int m = 1; m <= sound_step::kLampButtons; ++m) {
        auto* button = new CMyColorButton(QStringLiteral("灯具型号%1").arg(m, 2, 10, QLatin1Char('0')), lampBox_);
        button->setObjectName(QString::number(20550 + m));
        lamps_[std::size_t(m - 1)] = button;
        lampRow->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, m] { editor_.chooseLamp(m); });
    }
    lampRow->addStretch(1);

    lampCopy_ = new QComboBox(lampBox_);
    lampCopy_->setObjectName(QStringLiteral("1333"));
    for (int m = 1; m <= sound_step::kLampButtons; ++m)
        lampCopy_->addItem(QStringLiteral("灯具型号%1").arg(m), m);
    lampCopyButton_ = new QPushButton(QStringLiteral("灯具复制"), lampBox_);
    lampCopyButton_->setObjectName(QStringLiteral("1336"));
    // Each button is stored in the slot of its enum value, not of its row. ControlAll and
    // Uncontrol have no button here because the strip asks for them, so their slots stay null.
    const struct {
        SetAll what;
        const char* caption;
        const char* id;
    } setAlls[] = {{SetAll::ClearLamp, "清零", "1440"}, {SetAll::FillLamp, "满值", "1299"},
                   {SetAll::ClearAll, "全部清零", "1298"}, {SetAll::FillAll, "全部满值", "1300"}};
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(lampCopy_);
    copyRow->addWidget(lampCopyButton_);
    copyRow->addSpacing(12);
    for (const auto& s : setAlls) {
        auto* button = new QPushButton(QString::fromUtf8(s.caption), lampBox_);
        button->setObjectName(QString::fromLatin1(s.id));
        setAll_[std::size_t(s.what)] = button;
        copyRow->addWidget(button);
        const SetAll what = s.what;
        connect(button, &QPushButton::clicked, this, [this, what] { setAll(what); });
    }
    copyRow->addStretch(1);

    total_ = numberList(lampBox_, "1285", sound_step::kLastStep);
    // Starts with the full range, but rebuildStepLists() cuts it down to the steps the program
    // has.
    step_ = numberList(lampBox_, "1286", sound_step::kLastStep);
    previous_ = new QPushButton(QStringLiteral("复制上一步"), lampBox_);
    previous_->setObjectName(QStringLiteral("1289"));
    beforePrevious_ = new QPushButton(QStringLiteral("复制前一步"), lampBox_);
    beforePrevious_->setObjectName(QStringLiteral("1338"));
    stepCopy_ = new QComboBox(lampBox_);
    stepCopy_->setObjectName(QStringLiteral("1334"));
    stepCopyButton_ = new QPushButton(QStringLiteral("单灯复制"), lampBox_);
    stepCopyButton_->setObjectName(QStringLiteral("1337"));
    allLamps_ = numberList(lampBox_, "1335", sound_step::kLastStep);
    allLampsButton_ = new QPushButton(QStringLiteral("全部复制"), lampBox_);
    allLampsButton_->setObjectName(QStringLiteral("1339"));
    auto* stepRow = new QHBoxLayout;
    stepRow->addWidget(new QLabel(QStringLiteral("总步骤数"), lampBox_));
    stepRow->addWidget(total_);
    stepRow->addWidget(new QLabel(QStringLiteral("当前步骤"), lampBox_));
    stepRow->addWidget(step_);
    stepRow->addWidget(previous_);
    stepRow->addWidget(beforePrevious_);
    stepRow->addWidget(stepCopy_);
    stepRow->addWidget(stepCopyButton_);
    stepRow->addWidget(allLamps_);
    stepRow->addWidget(allLampsButton_);
    stepRow->addStretch(1);

    onTime_ = new QSlider(Qt::Horizontal, lampBox_);
    onTime_->setObjectName(QStringLiteral("1287"));
    onTime_->setRange(0, sound_step::kLongestOnTimeMs / kOnTimeUnitMs);
    onTime_->setMinimumWidth(200);
    onTimeBox_ = new QLineEdit(QStringLiteral("0"), lampBox_);
    onTimeBox_->setObjectName(QStringLiteral("1288"));
    // The validator allows more than the slider's range may hold; commitOnTime() brings the number
    // into range. Text the validator does not accept never emits returnPressed.
    onTimeBox_->setValidator(new QIntValidator(0, 99999, onTimeBox_));
    onTimeBox_->setFixedWidth(60);
    // The two radio buttons exclude each other because they share lampBox_ as parent.
    separate_ = new QRadioButton(QStringLiteral("独立时长"), lampBox_);
    separate_->setObjectName(QStringLiteral("1033"));
    shared_ = new QRadioButton(QStringLiteral("统一时长"), lampBox_);
    shared_->setObjectName(QStringLiteral("1034"));
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("亮灯时长"), lampBox_));
    timeRow->addWidget(onTime_);
    timeRow->addWidget(onTimeBox_);
    timeRow->addWidget(new QLabel(QStringLiteral("毫秒"), lampBox_));
    timeRow->addWidget(separate_);
    timeRow->addWidget(shared_);
    timeRow->addSpacing(12);
    timeRow->addWidget(new QLabel(QStringLiteral("熄灯通道"), lampBox_));
    const char* blackoutIds[] = {"1293", "1297", "1301", "1302"};
    for (int i = 0; i < sound_step::kBlackouts; ++i) {
        auto* list = new QComboBox(lampBox_);
        list->setObjectName(QString::fromLatin1(blackoutIds[i]));
        // The item data are the values stored in a step: 0 for none, the channel number, or
        // kAllChannels. showStep() finds the entry by that data, so the position in the list does
        // not matter.
        list->addItem(QStringLiteral("无"), 0);
        for (int k = 1; k <= channel_strip::kChannels; ++k)
            list->addItem(QString::number(k), k);
        list->addItem(QStringLiteral("全部"), sound_step::kAllChannels);
        list->setCurrentIndex(-1);
        // These lists are also left out of writingControls(), so a connection does not enable
        // them.
        list->setEnabled(false);
        list->setToolTip(kBlackoutsDisplayOnly);
        blackouts_[std::size_t(i)] = list;
        timeRow->addWidget(list);
    }
    // Kept to carry the controller's preload channels; not shown.
    const char* preloadIds[] = {"1294", "1295", "1296"};
    for (int i = 0; i < sound_step::kPreloads; ++i) {
        // There is no entry for 0, so looking up an unset preload finds nothing and gives -1.
        auto* list = numberList(lampBox_, preloadIds[i], channel_strip::kChannels);
        list->setCurrentIndex(-1);
        list->hide();
        preloads_[std::size_t(i)] = list;
    }
    timeRow->addStretch(1);

    auto* boxLayout = new QVBoxLayout(lampBox_);
    boxLayout->addLayout(lampRow);
    boxLayout->addLayout(copyRow);
    boxLayout->addLayout(stepRow);
    boxLayout->addLayout(timeRow);

    strip_ = new CDlgSoundControlTab8Scroll(channel_strip::Mode::Sound, this);
    strip_->setChannelTypes(channelTypes_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(lampBox_);
    layout->addSpacing(2);
    layout->addWidget(strip_, 1);

    // An index of -1 means that nothing is selected and is never passed on as a mode.
    connect(multiLamp_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            editor_.setMultiLamp(index);
    });
    // Index 0 is a total of 1. The list always holds the full range from 1, so adding one is
    // enough.
    connect(total_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            editor_.setTotal(index + 1);
    });
    // Adding one is right here because rebuildStepLists() fills this list from 1 without gaps.
    connect(step_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            editor_.chooseStep(index + 1);
    });
    connect(lampCopyButton_, &QPushButton::clicked, this, [this] { copy(Copy::ChosenLamp); });
    connect(previous_, &QPushButton::clicked, this, [this] { copy(Copy::PreviousStep); });
    connect(beforePrevious_, &QPushButton::clicked, this, [this] { copy(Copy::StepBeforePrevious); });
    connect(stepCopyButton_, &QPushButton::clicked, this, [this] { copy(Copy::ChosenStep); });
    connect(allLampsButton_, &QPushButton::clicked, this, [this] { copy(Copy::ChosenStepOfAllLamps); });
    // The text box follows the slider even during a drag, but nothing goes to the editor until
    // release. Keyboard and other changes made without holding the handle are sent at once.
    connect(onTime_, &QSlider::valueChanged, this, [this](int value) {
        onTimeBox_->setText(QString::number(value * kOnTimeUnitMs));
        if (!filling_ && !onTime_->isSliderDown())
            editor_.setOnTime(value * kOnTimeUnitMs);
    });
    // Hands over the value a drag held back: released at position 50, the step gets 500 ms.
    connect(onTime_, &QSlider::sliderReleased, this, [this] { editor_.setOnTime(onTime_->value() * kOnTimeUnitMs); });
    connect(onTimeBox_, &QLineEdit::returnPressed, this, &CDlgSoundControlTab8::commitOnTime);
    // clicked comes from the user and not from setChecked(), so the radio buttons need no filling_
    // check.
    connect(separate_, &QRadioButton::clicked, this, [this] { editor_.setOnTimeMode(sound_step::Separate); });
    connect(shared_, &QRadioButton::clicked, this, [this] { editor_.setOnTimeMode(sound_step::Shared); });
    // Either signal hands over the strip's whole channel set, not just the channel that moved.
    connect(strip_, &CDlgSoundControlTab8Scroll::channelMoved, this, [this] { editor_.setChannels(strip_->channels()); });
    connect(strip_, &CDlgSoundControlTab8Scroll::changed, this, [this] { editor_.setChannels(strip_->channels()); });
    connect(strip_, &CDlgSoundControlTab8Scroll::selectAllRequested, this, [this] { editor_.setAll(SetAll::ControlAll); });
    connect(strip_, &CDlgSoundControlTab8Scroll::invertRequested, this, [this] { editor_.setAll(SetAll::Uncontrol); });
    // The page's own edits return this way too, so a value the editor rounded or limited replaces
    // the one entered.
    connect(&editor_, &SoundStepEditor::changed, this, &CDlgSoundControlTab8::showStep);

    rebuildStepLists(0, 0);
    showStep();
    wheel_policy::applyTo(this);
    // In a dialog, Enter clicks an auto-default button, while here it has to commit the on-time
    // box. This runs once the buttons exist, since findChildren() sees only those already created.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

// The controls that follow the link. Blackout and preload lists are absent because the user cannot
// change them here.
QList<QWidget*> CDlgSoundControlTab8::writingControls() const
{
    QList<QWidget*> controls{multiLamp_, lampCopy_, lampCopyButton_, total_, step_, previous_, beforePrevious_,
                             stepCopy_, stepCopyButton_, allLamps_, allLampsButton_, onTime_, onTimeBox_,
                             separate_, shared_, strip_};
    // Skips the slots of the two set-all commands that have no button.
    for (QPushButton* button : setAll_)
        if (button)
            controls << button;
    for (CMyColorButton* button : lamps_)
        controls << button;
    return controls;
}

// The order counts: applyLampRule() reads connected_, and it must run after the general enabling,
// which switches on all lamp buttons, including those that the all-lamps mode keeps disabled.
void CDlgSoundControlTab8::applyConnection(bool connected)
{
    connected_ = connected;
    connection_controls::enableWhenConnected(writingControls(), connected);
    applyLampRule();
}

// Lamp 1 is left out of the loop because it stays selectable in both modes.
void CDlgSoundControlTab8::applyLampRule()
{
    // Offline the buttons keep the disabled state and tooltip that applyConnection() gave them.
    if (!connected_)
        return;
    // All lamps together are edited as the first.
    const bool each = editor_.shown().multiLamp == sound_step::EachLamp;
    for (int m = 2; m <= sound_step::kLampButtons; ++m) {
        lamps_[std::size_t(m - 1)]->setEnabled(each);
        lamps_[std::size_t(m - 1)]->setToolTip(each ? QString() : QStringLiteral("全部控制时所有灯具一起编辑"));
    }
}

// Reads the item data instead of the index, because a list of copy sources need not run from 1
// without gaps.
std::optional<int> CDlgSoundControlTab8::chosenNumber(const QComboBox* list)
{
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentData().toInt();
}

// No is preselected, so confirming by habit does not overwrite anything.
bool CDlgSoundControlTab8::confirmed(const QString& question)
{
    return prompts_.ask(question, QStringLiteral("提示"), UserPrompts::Preselected::No);
}

// Only the two commands for all lamps ask; those for the current lamp go straight to the editor.
void CDlgSoundControlTab8::setAll(SetAll what)
{
    if (what == SetAll::ClearAll && !confirmed(QStringLiteral("所有灯具当前步骤的通道值将清零，是否继续？")))
        return;
    if (what == SetAll::FillAll && !confirmed(QStringLiteral("所有灯具当前步骤的通道值将设为满值，是否继续？")))
        return;
    editor_.setAll(what);
}

// Works out the order here only to decide whether to ask; editor_.copy() works it out again from
// the same choices and sends it.
void CDlgSoundControlTab8::copy(Copy command)
{
    // Two lists offer a source step. The copy for all lamps reads its own list, every other
    // command is given the choice from the single-lamp list.
    const std::optional<int> chosenStep =
        command == Copy::ChosenStepOfAllLamps ? chosenNumber(allLamps_) : chosenNumber(stepCopy_);
    const std::optional<int> chosenLamp = chosenNumber(lampCopy_);
    // Only a copy that will be sent is asked about.
    const std::optional<step_lists::CopyOrder> order =
        step_lists::copyOrder(command, {editor_.lamp(), editor_.step(), chosenStep, chosenLamp});
    if (!order)
        return;
    // The chosen lamp is the source and the lamp on show is overwritten. Dereferencing the choice
    // relies on copyOrder() giving no order when that choice is missing.
    if (command == Copy::ChosenLamp &&
        !confirmed(QStringLiteral("灯具型号%1的全部步骤将覆盖灯具型号%2的全部步骤，是否继续？")
                       .arg(*chosenLamp)
                       .arg(editor_.lamp())))
        return;
    if (command == Copy::ChosenStepOfAllLamps &&
        !confirmed(QStringLiteral("所有灯具的步骤%1将覆盖步骤%2，是否继续？").arg(*chosenStep).arg(editor_.step())))
        return;
    editor_.copy(command, chosenStep, chosenLamp);
}

// Typing 1237 gives slider position 123, so the box is rewritten to 1230 and 1230 ms is sent.
void CDlgSoundControlTab8::commitOnTime()
{
    {
        // With signals on, moving the slider would send the time as well, and the call below would
        // send it a second time.
        const QSignalBlocker block(onTime_);
        onTime_->setValue(onTimeBox_->text().toInt() / kOnTimeUnitMs);  // the slider clamps
    }
    onTimeBox_->setText(QString::number(onTime_->value() * kOnTimeUnitMs));
    editor_.setOnTime(onTime_->value() * kOnTimeUnitMs);
}

// With total 3 and step 2 the step list holds 1 to 3 with 2 selected; step 5 would leave it blank.
// A total of 0 empties the step list and the all-lamps list.
void CDlgSoundControlTab8::rebuildStepLists(int total, int step)
{
    const QList<int> steps = total > 0 ? oneTo(total) : QList<int>{};
    fillNumbers(step_, steps, steps.contains(step) ? std::optional<int>(step) : std::nullopt);
    // The old choice is read while the arguments are evaluated, before fillNumbers() clears the
    // list that holds it.
    fillNumbers(stepCopy_, step_lists::copySources(step, total),
                step_lists::keepChoice(step_lists::copySources(step, total), chosenNumber(stepCopy_)));
    fillNumbers(allLamps_, steps, step_lists::keepChoice(steps, chosenNumber(allLamps_)));
}

// Runs on every changed signal, also while an answer is awaited; shown() then gives the last step
// taken, so the controls are not blank in between.
void CDlgSoundControlTab8::showStep()
{
    filling_ = true;
    const sound_step::Step shown = editor_.shown();
    // A group may report more lamps than there are buttons; the surplus is not shown.
    const int lampCount = std::min(shown.lampCount, sound_step::kLampButtons);
    for (int m = 1; m <= sound_step::kLampButtons; ++m) {
        CMyColorButton* button = lamps_[std::size_t(m - 1)];
        button->setVisible(m <= lampCount);
        button->setFaceColor(QColor::fromRgb(m == editor_.lamp() ? CMyColorButton::kSelectedFace
                                                                 : CMyColorButton::kUnselectedFace));
        button->update();
    }
    multiLamp_->setCurrentIndex(shown.multiLamp);
    // A total of 0 becomes index -1 and leaves the box blank.
    total_->setCurrentIndex(shown.total - 1);
    rebuildStepLists(shown.total, editor_.step());
    // The slider goes first because its handler writes the rounded time into the box. For 1234 ms
    // it writes 1230, and the next line puts 1234 back.
    onTime_->setValue(shown.onTimeMs / kOnTimeUnitMs);
    onTimeBox_->setText(QString::number(shown.onTimeMs));
    for (int i = 0; i < sound_step::kBlackouts; ++i) {
        QComboBox* list = blackouts_[std::size_t(i)];
        // A value without an entry gives -1 and a blank list.
        list->setCurrentIndex(list->findData(shown.blackouts[std::size_t(i)]));
    }
    // "None" clears a preload list, so nothing from another step is carried along.
    for (int i = 0; i < sound_step::kPreloads; ++i) {
        QComboBox* list = preloads_[std::size_t(i)];
        list->setCurrentIndex(list->findData(shown.preloads[std::size_t(i)]));
    }
    separate_->setChecked(shown.onTimeMode == sound_step::Separate);
    shared_->setChecked(shown.onTimeMode == sound_step::Shared);
    strip_->setChannelTypes(channelTypes_);
    strip_->showChannels(shown.channels);
    filling_ = false;
    // The mode may have changed with this step, so the lamp buttons are enabled or disabled anew.
    applyLampRule();
}
