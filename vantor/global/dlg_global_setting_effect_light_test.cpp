/*
 * Lets the user switch effect light groups singly or all together and colours each button by the
 * state kept in on_. That state is local: prepare() sets it to on for each opening without sending
 * anything, and nothing is read back. press() and setAll() change it first, then repaint and send
 * a frame with the new state.
 */
#include "vantor/global/dlg_global_setting_effect_light_test.h"

#include "vantor/global/test_frames.h"
#include "vantor/model/data_model.h"

#include "controls/my_color_button.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kDelayMs = 100;
}

CDlgGlobalSettingEffectLightTest::CDlgGlobalSettingEffectLightTest(FrameSender& sender, const CDataModel& model,
                                                                   std::function<std::uint8_t()> modelCode,
                                                                   QWidget* parent)
    : CDlgBase(parent), sender_(sender), model_(model), modelCode_(std::move(modelCode))
{
    setWindowTitle(QStringLiteral("效果灯测试"));
    auto* box = new QGroupBox(QStringLiteral("灯具组别"), this);
    grid_ = new QGridLayout(box);
    // Buttons are made for all groups but not placed; prepare() decides which of them enter the
    // grid.
    for (int k = 1; k <= kGroups; ++k) {
        auto* button = new CMyColorButton(QStringLiteral("组%1").arg(k), box);
        button->setObjectName(QString::number(1550 + k));
        button->setMinimumWidth(96);
        connect(button, &QPushButton::clicked, this, [this, k] { press(k); });
        buttons_[std::size_t(k - 1)] = button;
    }
    allOn_ = new QPushButton(QStringLiteral("全开"), this);
    allOff_ = new QPushButton(QStringLiteral("全关"), this);
    connect(allOn_, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(allOff_, &QPushButton::clicked, this, [this] { setAll(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(allOn_);
    buttons->addWidget(allOff_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    // Keeps the window at the size its contents need, so it follows the number of buttons shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter confirms a value box; it must never press a test button too.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

int CDlgGlobalSettingEffectLightTest::exec()
{
    prepare();
    return CDlgBase::exec();
}

void CDlgGlobalSettingEffectLightTest::prepare()
{
    on_.fill(true);
    // Clears the previous arrangement first, because the enabled groups may have changed since the
    // last opening.
    for (CMyColorButton* button : buttons_) {
        grid_->removeWidget(button);
        button->hide();
    }
    // The enabled groups stand together from the top left, five to a row; the box holds no
    // more rows than they need.
    int position = 0;
    for (int k = 1; k <= kGroups; ++k) {
        const GroupRecord& group = model_.groups()[std::size_t(k - 1)];
        if (!group.enabled)
            continue;
        CMyColorButton* button = buttons_[std::size_t(k - 1)];
        button->setCaption(group.name.isEmpty() ? QStringLiteral("组%1").arg(k) : group.name);
        // The position counts enabled groups only: with groups 1, 3 and 8 enabled, group 8 has
        // position 2 and stands at row 0, column 2.
        grid_->addWidget(button, position / kPerRow, position % kPerRow);
        button->show();
        paint(k);
        ++position;
    }
}

CMyColorButton* CDlgGlobalSettingEffectLightTest::groupButton(int group) const
{
    if (group < 1 || group > kGroups)
        return nullptr;
    CMyColorButton* button = buttons_[std::size_t(group - 1)];
    // isHidden() reflects the explicit hide and show in prepare(), so it works even while the
    // dialog itself is not on screen.
    return button->isHidden() ? nullptr : button;
}

void CDlgGlobalSettingEffectLightTest::press(int group)
{
    // A reference, so the toggle lands in on_ before paint() reads it.
    bool& on = on_[std::size_t(group - 1)];
    on = !on;
    paint(group);
    // The state the group is in now, as the all-on and all-off buttons send.
    sender_.send(test_frames::effectGroups(modelCode_(), group, on), kDelayMs);
}

void CDlgGlobalSettingEffectLightTest::setAll(bool on)
{
    on_.fill(on);
    for (int k = 1; k <= kGroups; ++k)
        paint(k);
    // Group 0 stands for all groups, so one frame is enough.
    sender_.send(test_frames::effectGroups(modelCode_(), 0, on), kDelayMs);
}

void CDlgGlobalSettingEffectLightTest::paint(int group)
{
    CMyColorButton* button = buttons_[std::size_t(group - 1)];
    button->setFaceColor(QColor::fromRgb(on_[std::size_t(group - 1)] ? kOnFace : kOffFace));
    button->update();
}
