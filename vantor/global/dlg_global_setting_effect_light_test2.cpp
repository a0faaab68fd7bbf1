/*
 * Presents the effect light test as a window over an EffectChannelTest held by reference, which
 * must outlive it. Button clicks and strip edits only go into the test; its slotChanged and
 * channelsChanged signals come back to showSlot() and showChannels(), which do the drawing. A slot
 * button therefore changes colour only once the test has accepted the slot. exec() opens the test
 * and done() closes it, and while it is closed the test ignores input and answers.
 */
#include "vantor/global/dlg_global_setting_effect_light_test2.h"

#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include "controls/my_color_button.h"
#include "controls/wheel_policy.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int kSlotsPerRow = 10;
constexpr int kCountAt = 14;
constexpr int kValuesAt = 22;
constexpr int kAnswerLength = 64;

// The strip fills itself from an answer's bytes.
QByteArray asAnswer(const EffectChannelTest::Channels* channels)
{
    // Starts as all zero bytes, so a null `channels` gives a count byte of 0. With count 3 and
    // values 10, 20, 30, byte 14 becomes 3 and bytes 22 to 24 hold the values; 32 channels end at
    // byte 53, inside the 64.
    QByteArray frame(kAnswerLength, '\0');
    if (!channels)
        return frame;
    frame[kCountAt] = char(channels->count);
    for (int i = 0; i < channels->count && i < channels->values.size(); ++i)
        frame[kValuesAt + i] = char(channels->values.at(i));
    return frame;
}

}  // namespace

CDlgGlobalSettingEffectLightTest2::CDlgGlobalSettingEffectLightTest2(EffectChannelTest& test, QWidget* parent)
    : CDlgBase(parent), test_(test)
{
    setWindowTitle(QStringLiteral("效果灯测试"));
    auto* slotBox = new QGroupBox(this);
    auto* slotGrid = new QGridLayout(slotBox);
    slotGrid->setSpacing(3);
    for (int k = 1; k <= EffectChannelTest::kSlots; ++k) {
        // The number is padded to two digits: slot 3 ends in 03 and its object name is 20553.
        auto* button = new CMyColorButton(QStringLiteral("灯具型号%1").arg(k, 2, 10, QLatin1Char('0')), slotBox);
        button->setObjectName(QString::number(20550 + k));
        // `k` is captured by value, as the loop variable is gone when the click comes.
        connect(button, &QPushButton::clicked, this, [this, k] { test_.selectSlot(k); });
        // Slots count from 1, grid cells from 0: slot 10 is row 0, column 9, and slot 11 is row 1,
        // column 0.
        slotGrid->addWidget(button, (k - 1) / kSlotsPerRow, (k - 1) % kSlotsPerRow);
        // Appended in slot order, so slot k is at index k - 1; slotButton() and showSlot() depend
        // on that.
        slots_ << button;
    }

    strip_ = new CDlgSoundControlTab8Scroll(channel_strip::Mode::ChannelTest, this);
    // Hands over the whole strip, whatever the fixture's channel count; setValues() takes only the
    // values within it.
    connect(strip_, &CDlgSoundControlTab8Scroll::changed, this, [this] {
        const channel_strip::Channels shown = strip_->channels();
        test_.setValues(QList<int>(shown.values.begin(), shown.values.end()));
    });

    clear_ = new QPushButton(QStringLiteral("清零"), this);
    clearAll_ = new QPushButton(QStringLiteral("全部清零"), this);
    full_ = new QPushButton(QStringLiteral("满值"), this);
    fullAll_ = new QPushButton(QStringLiteral("全部满值"), this);
    connect(clear_, &QPushButton::clicked, this, [this] { test_.fill(false, 0); });
    connect(clearAll_, &QPushButton::clicked, this, [this] { test_.fill(true, 0); });
    connect(full_, &QPushButton::clicked, this, [this] { test_.fill(false, 255); });
    connect(fullAll_, &QPushButton::clicked, this, [this] { test_.fill(true, 255); });
    auto* fills = new QHBoxLayout;
    fills->addStretch(1);
    for (QPushButton* button : {clear_, clearAll_, full_, fullAll_})
        fills->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(slotBox);
    layout->addWidget(strip_, 1);
    layout->addLayout(fills);

    connect(&test_, &EffectChannelTest::slotChanged, this, &CDlgGlobalSettingEffectLightTest2::showSlot);
    connect(&test_, &EffectChannelTest::channelsChanged, this, &CDlgGlobalSettingEffectLightTest2::showChannels);
    wheel_policy::applyTo(this);
    // Enter confirms a value box; it must never press a test button too.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // The test has not signalled anything to this window yet, so the first look is drawn directly.
    // Slot 0 matches no button and leaves them all unselected.
    showSlot(0);
    showChannels();
}

QPushButton* CDlgGlobalSettingEffectLightTest2::fillButton(bool allSlots, bool full) const
{
    if (full)
        return allSlots ? fullAll_ : full_;
    return allSlots ? clearAll_ : clear_;
}

int CDlgGlobalSettingEffectLightTest2::exec()
{
    // The test must be open before the dialog runs, because selectSlot() and fill() return at once
    // on a closed test.
    prepare();
    return CDlgBase::exec();
}

void CDlgGlobalSettingEffectLightTest2::prepare()
{
    strip_->setScrollPosition(0);
    // open() emits both signals, which clear the slot selection and refresh the strip through the
    // connections made in the constructor.
    test_.open();
}

void CDlgGlobalSettingEffectLightTest2::done(int result)
{
    // From here on receiveAnswer() drops answers that are still on their way.
    test_.close();
    CDlgBase::done(result);
}

void CDlgGlobalSettingEffectLightTest2::showSlot(int slot)
{
    // The previously selected slot is not remembered, so all buttons are recoloured.
    for (int k = 1; k <= EffectChannelTest::kSlots; ++k) {
        CMyColorButton* button = slots_.at(k - 1);
        button->setFaceColor(QColor::fromRgb(k == slot ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        button->update();
    }
}

void CDlgGlobalSettingEffectLightTest2::showChannels()
{
    // Keep a slider the installer is dragging where the hand is.
    for (int k = 1; k <= channel_strip::kChannels; ++k) {
        // One held slider holds back the refresh of the whole strip, not only of its own channel.
        if (strip_->slider(k)->isSliderDown())
            return;
    }
    strip_->apply(asAnswer(test_.channels()));
}
