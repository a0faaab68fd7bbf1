/*
 * Builds the dialog that edits, for four circuits, whether each can be controlled and its upper
 * and lower limit, and passes changes to DimmingSettings. A limit has a slider and a list that
 * mirror each other; the list holds the number that is sent. Received records go to settings_,
 * whose recordChanged signal brings them to the widgets through showRecord(). The filling_ flag
 * marks changes made by the code, so that they are not taken for user input. showEvent() opens the
 * settings; done() and the destructor close them.
 */
#include "vantor/global/dlg_dimming.h"

#include "controls/wheel_policy.h"
#include "vantor/global/dimming_settings.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Doubles as the factor between a list index and a limit: index 3 stands for 3 * 2 = 6.
constexpr int kLimitStep = 2;

// The entry at index n must read n * kLimitStep, because the handlers compute the limit from the
// index and not from the text.
QComboBox* limitCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int value = 0; value <= DimmingSettings::kMaxLimit; value += kLimitStep)
        combo->addItem(QString::number(value));
    combo->setMaxVisibleItems(15);
    return combo;
}

QSlider* limitSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setRange(0, DimmingSettings::kMaxLimit);
    slider->setSingleStep(kLimitStep);
    slider->setPageStep(10);
    slider->setTickInterval(kLimitStep);
    slider->setTickPosition(QSlider::TicksRight);
    slider->setMinimumHeight(150);
    return slider;
}
}  // namespace

CDlgDimming::CDlgDimming(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      context_(context),
      settings_(std::make_unique<DimmingSettings>(context.sender, context.scheduler,
                                                  [&link = context.link] { return link.modelCode(); }, context.guard))
{
    setWindowTitle(QStringLiteral("调光设置"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < kCircuits; ++i) {
        auto* box = new QGroupBox(QStringLiteral("灯%1").arg(i + 1), this);
        auto* layout = new QGridLayout(box);
        auto* controllable = new QComboBox(box);
        controllable->addItems({QStringLiteral("可控"), QStringLiteral("不可控")});
        layout->addWidget(controllable, 0, 0, 1, 2);
        layout->addWidget(new QLabel(QStringLiteral("灯光上限"), box), 1, 0, Qt::AlignHCenter);
        layout->addWidget(new QLabel(QStringLiteral("灯光下限"), box), 1, 1, Qt::AlignHCenter);
        QSlider* upper = limitSlider(box);
        QSlider* lower = limitSlider(box);
        layout->addWidget(upper, 2, 0, Qt::AlignHCenter);
        layout->addWidget(lower, 2, 1, Qt::AlignHCenter);
        QComboBox* upperCombo = limitCombo(box);
        QComboBox* lowerCombo = limitCombo(box);
        layout->addWidget(upperCombo, 3, 0);
        layout->addWidget(lowerCombo, 3, 1);
        grid->addWidget(box, 0, i);
        controllable_[std::size_t(i)] = controllable;
        upperSlider_[std::size_t(i)] = upper;
        lowerSlider_[std::size_t(i)] = lower;
        upperCombo_[std::size_t(i)] = upperCombo;
        lowerCombo_[std::size_t(i)] = lowerCombo;

        // Index 0 means controllable and 1 not; showRecord() uses the same mapping in reverse. A
        // negative index means no entry is selected.
        connect(controllable, &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (!filling_ && index >= 0)
                settings_->setControllable(i, index == 0);
        });
        // The slider drags the list along; the number sent is always the list's.
        for (auto [slider, combo] : {std::pair{upper, upperCombo}, std::pair{lower, lowerCombo}}) {
            // Moving the list would fire its own handler, which sends; with filling_ set, a drag
            // changes the number shown without sending at each step. The division rounds down, so
            // a slider at 7 picks index 3, which is later sent as 6.
            connect(slider, &QSlider::valueChanged, this, [this, combo](int value) {
                if (filling_)
                    return;
                filling_ = true;
                combo->setCurrentIndex(value / kLimitStep);
                filling_ = false;
            });
        }
        connect(upper, &QSlider::sliderReleased, this,
                [this, i, upperCombo] { settings_->setUpperLimit(i, upperCombo->currentIndex() * kLimitStep); });
        connect(lower, &QSlider::sliderReleased, this,
                [this, i, lowerCombo] { settings_->setLowerLimit(i, lowerCombo->currentIndex() * kLimitStep); });
        // Keys and clicks on the track move the slider without a release: they send at once.
        // (The value lands after the action is told, hence the queued read of the list.)
        connect(upper, &QSlider::actionTriggered, this, [this, i, upperCombo](int action) {
            // Drag steps are skipped here because sliderReleased sends the final value.
            if (action == QAbstractSlider::SliderMove)
                return;
            QMetaObject::invokeMethod(
                this, [this, i, upperCombo] { settings_->setUpperLimit(i, upperCombo->currentIndex() * kLimitStep); },
                Qt::QueuedConnection);
        });
        connect(lower, &QSlider::actionTriggered, this, [this, i, lowerCombo](int action) {
            if (action == QAbstractSlider::SliderMove)
                return;
            QMetaObject::invokeMethod(
                this, [this, i, lowerCombo] { settings_->setLowerLimit(i, lowerCombo->currentIndex() * kLimitStep); },
                Qt::QueuedConnection);
        });
        // A choice in the list is sent at once. The slider follows under filling_, otherwise its
        // valueChanged handler would act on the list again.
        connect(upperCombo, &QComboBox::currentIndexChanged, this, [this, i, upper](int index) {
            if (filling_ || index < 0)
                return;
            filling_ = true;
            upper->setValue(index * kLimitStep);
            filling_ = false;
            settings_->setUpperLimit(i, index * kLimitStep);
        });
        connect(lowerCombo, &QComboBox::currentIndexChanged, this, [this, i, lower](int index) {
            if (filling_ || index < 0)
                return;
            filling_ = true;
            lower->setValue(index * kLimitStep);
            filling_ = false;
            settings_->setLowerLimit(i, index * kLimitStep);
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    context.dispatcher.addHandler(ReceiveRoute::SceneLightRecord, this,
                                  [this](const QByteArray& record) { settings_->receive(record); });
    context.dispatcher.addDamagedHandler(ReceiveRoute::SceneLightRecord, this,
                                         [this](const QByteArray&) { settings_->damaged(); });
    connect(settings_.get(), &DimmingSettings::recordChanged, this, &CDlgDimming::showRecord);
    connect(&context.link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            settings_->linkLost();
    });
    wheel_policy::applyTo(this);
}

CDlgDimming::~CDlgDimming()
{
    // A dialog destroyed without being closed never reaches done(), so the settings are ended here
    // as well; after a normal closing this is a second call.
    settings_->close();
}

void CDlgDimming::showEvent(QShowEvent* event)
{
    CDlgBase::showEvent(event);
    // A show event can also come while the dialog is already in use, for example when its window
    // is restored; resetting then would wipe the values on screen.
    if (settings_->isOpen())
        return;
    // Each opening starts from the first entries; the answers fill them.
    filling_ = true;
    for (int i = 0; i < kCircuits; ++i) {
        controllable_[std::size_t(i)]->setCurrentIndex(0);
        setLimit(upperSlider_[std::size_t(i)], upperCombo_[std::size_t(i)], 0);
        setLimit(lowerSlider_[std::size_t(i)], lowerCombo_[std::size_t(i)], 0);
    }
    filling_ = false;
    // Opened only after the reset, so that an answer cannot be overwritten by the zeros.
    settings_->open();
}

void CDlgDimming::done(int result)
{
    settings_->close();
    CDlgBase::done(result);
}

// Sets both widgets itself, since its callers hold filling_ and the slider's handler then leaves
// the list alone. An odd value such as 7 shows as 7 on the slider and as 6 in the list.
void CDlgDimming::setLimit(QSlider* slider, QComboBox* combo, int value)
{
    slider->setValue(value);
    combo->setCurrentIndex(value / kLimitStep);
}

// One record carries the controllable flags and lower limits, the other the upper limits, so only
// the widgets the given record covers are touched. A value the settings do not hold leaves its
// widget as it is.
void CDlgDimming::showRecord(int record)
{
    filling_ = true;
    for (int i = 0; i < kCircuits; ++i) {
        if (record == DimmingSettings::kLowerRecord) {
            if (const auto controllable = settings_->controllable(i))
                controllable_[std::size_t(i)]->setCurrentIndex(*controllable ? 0 : 1);
            if (const auto lower = settings_->lowerLimit(i))
                setLimit(lowerSlider_[std::size_t(i)], lowerCombo_[std::size_t(i)], *lower);
        } else if (const auto upper = settings_->upperLimit(i)) {
            setLimit(upperSlider_[std::size_t(i)], upperCombo_[std::size_t(i)], *upper);
        }
    }
    filling_ = false;
}
