/*
 * Runs the dialog for the fog machine's settings and its two phase pages. A click or pick calls a
 * setter on the shared FogMachine; its settingsChanged signal leads to showSettings, which redraws
 * the radios and combos from the machine's own state, so the widgets hold no separate copy. exec()
 * goes through prepare(), which opens the machine for the mode set before, and done() closes it.
 */
#include "vantor/fog/dlg_fog_machine_control.h"

#include "vantor/fog/dlg_page_fog_machine_control.h"
#include "vantor/fog/fog_machine.h"
#include "vantor/page/connection_controls.h"

#include "controls/wheel_policy.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// Checks `on` or `off` as `value` says; neither when the controller's value means neither.
void showChoice(QButtonGroup* group, QRadioButton* on, QRadioButton* off, std::optional<bool> value)
{
    const QSignalBlocker quiet(group);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // two are set; otherwise an old choice would stay visible when the value is unknown. An empty
    // optional equals neither true nor false, which leaves both unchecked.
    group->setExclusive(false);
    on->setChecked(value == true);
    off->setChecked(value == false);
    group->setExclusive(true);
}

void showIndex(QComboBox* combo, std::optional<int> number)
{
    const QSignalBlocker quiet(combo);
    // Numbers count from 1 and combo rows from 0, so 5 selects row 4; -1 leaves the combo blank
    // when there is no number.
    combo->setCurrentIndex(number ? *number - 1 : -1);
}

}  // namespace

CDlgFogMachineControl::CDlgFogMachineControl(FogMachine& machine, QWidget* parent)
    : CDlgBase(parent), machine_(machine)
{
    setWindowTitle(QStringLiteral("雾机控制"));
    enabled_ = new QRadioButton(QStringLiteral("启用"), this);
    disabled_ = new QRadioButton(QStringLiteral("禁用"), this);
    once_ = new QRadioButton(QStringLiteral("单次"), this);
    loop_ = new QRadioButton(QStringLiteral("循环"), this);
    state_ = new QButtonGroup(this);
    state_->addButton(enabled_);
    state_->addButton(disabled_);
    runMode_ = new QButtonGroup(this);
    runMode_->addButton(once_);
    runMode_->addButton(loop_);
    // Only the installer's clicks write; what an answer shows is not sent back.
    connect(enabled_, &QRadioButton::clicked, this, [this] { machine_.setEnabled(true); });
    connect(disabled_, &QRadioButton::clicked, this, [this] { machine_.setEnabled(false); });
    connect(once_, &QRadioButton::clicked, this, [this] { machine_.setOnce(true); });
    connect(loop_, &QRadioButton::clicked, this, [this] { machine_.setOnce(false); });

    address_ = new QComboBox(this);
    for (int a = 1; a <= fog_frames::kHighestAddress; ++a)
        address_->addItem(QString::number(a));
    count_ = new QComboBox(this);
    for (int c = 1; c <= fog_frames::kChannels; ++c)
        count_->addItem(QString::number(c));
    // Filling a combo selects its first row, which would look like a setting of 1 before anything
    // is known.
    address_->setCurrentIndex(-1);
    count_->setCurrentIndex(-1);
    // activated comes only from the user's pick, not from setCurrentIndex, so showIndex never
    // causes a write.
    connect(address_, &QComboBox::activated, this, [this](int index) { machine_.setAddress(index + 1); });
    connect(count_, &QComboBox::activated, this, [this](int index) { machine_.setChannelCount(index + 1); });

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(QStringLiteral("雾机状态:"), this));
    settings->addWidget(enabled_);
    settings->addWidget(disabled_);
    settings->addSpacing(16);
    settings->addWidget(new QLabel(QStringLiteral("运行模式:"), this));
    settings->addWidget(once_);
    settings->addWidget(loop_);
    settings->addSpacing(16);
    settings->addWidget(new QLabel(QStringLiteral("DMX512地址:"), this));
    settings->addWidget(address_);
    settings->addSpacing(16);
    settings->addWidget(new QLabel(QStringLiteral("通道数量:"), this));
    settings->addWidget(count_);
    settings->addStretch(1);

    tabs_ = new QTabWidget(this);
    startPage_ = new CDlgPageFogMachineControl(machine_, fog_frames::kStartPhase, tabs_);
    runPage_ = new CDlgPageFogMachineControl(machine_, fog_frames::kRunPhase, tabs_);
    tabs_->addTab(startPage_, QStringLiteral("启动阶段"));
    tabs_->addTab(runPage_, QStringLiteral("运行阶段"));
    // Connected after both tabs are added: adding the first one emits currentChanged, which would
    // call showPhase during construction.
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { machine_.showPhase(index == 1 ? fog_frames::kRunPhase : fog_frames::kStartPhase); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(tabs_, 1);

    connect(&machine_, &FogMachine::settingsChanged, this, &CDlgFogMachineControl::showSettings);
    wheel_policy::applyTo(this);
    showSettings();
}

CDlgPageFogMachineControl* CDlgFogMachineControl::phasePage(int phase) const
{
    // A value other than kRunPhase yields the start page.
    return phase == fog_frames::kRunPhase ? runPage_ : startPage_;
}

int CDlgFogMachineControl::exec()
{
    // Must precede the base call, which does not return until the dialog ends.
    prepare();
    return CDlgBase::exec();
}

void CDlgFogMachineControl::prepare()
{
    {
        // Going back from the second tab would emit currentChanged and call showPhase before
        // open() has been given the mode.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(0);
    }
    machine_.open(mode_);
}

void CDlgFogMachineControl::done(int result)
{
    // Accepting and rejecting both end in done(), so the machine is closed whichever way the
    // dialog is left.
    machine_.close();
    CDlgBase::done(result);
}

void CDlgFogMachineControl::setConnected(bool connected)
{
    // Covers only the dialog's own controls; the pages apply the rule themselves because they also
    // disable channels beyond the machine's count.
    connection_controls::enableWhenConnected({enabled_, disabled_, once_, loop_, address_, count_}, connected);
    startPage_->setConnected(connected);
    runPage_->setConnected(connected);
}

void CDlgFogMachineControl::showSettings()
{
    // A null pointer means the settings are not known. The empty `none` only gives the reference
    // something to bind to; the checks on `known` below then blank the four controls instead of
    // showing defaults as if they had been read.
    const FogMachine::Settings* settings = machine_.settings();
    const FogMachine::Settings none{};
    const bool known = settings != nullptr;
    const FogMachine::Settings& shown = known ? *settings : none;
    showChoice(state_, enabled_, disabled_, known ? shown.enabled() : std::nullopt);
    showChoice(runMode_, once_, loop_, known ? shown.once() : std::nullopt);
    showIndex(address_, known ? shown.shownAddress() : std::nullopt);
    showIndex(count_, known ? shown.channelCount() : std::nullopt);
}
