#include "vantor/patch/dlg_light_library_setting.h"

#include "controls/my_color_button.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/patch_frames.h"
#include "vantor/patch/patch_texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {
constexpr int kCommandDelayMs = 50;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 32;

CMyColorButton* pageButton(const QString& caption, QWidget* parent)
{
    auto* button = new CMyColorButton(caption, parent);
    button->setFaceColor(QColor::fromRgb(CMyColorButton::kUnselectedFace));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    return button;
}
}  // namespace

CDlgLightLibrarySetting::CDlgLightLibrarySetting(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      context_(context),
      manager_(new CDlgLightLibraryMgt(context)),
      lamps_(new CDlgLampConfiguration(context)),
      groups_(new CDlgLampGroup(context)),
      stack_(new QStackedWidget)
{
    managerButton_ = pageButton(QStringLiteral("灯库管理"), this);
    lampsButton_ = pageButton(QStringLiteral("灯具配置"), this);
    groupsButton_ = pageButton(QStringLiteral("灯具分组"), this);
    rdm_ = pageButton(QStringLiteral("RDM管理"), this);
    refresh_ = pageButton(QStringLiteral("刷新"), this);
    rdm_->setEnabled(false);
    rdm_->setToolTip(patch_texts::rdmNotYet());

    auto* buttons = new QVBoxLayout;
    for (CMyColorButton* button : {managerButton_, lampsButton_, groupsButton_, rdm_})
        buttons->addWidget(button);
    buttons->addSpacing(16);
    buttons->addWidget(refresh_);
    buttons->addStretch(1);

    auto* frame = new QGroupBox(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 8, 5, 3);
    frameLayout->addWidget(stack_);
    for (CDlgBase* child : std::initializer_list<CDlgBase*>{manager_, lamps_, groups_})
        stack_->addWidget(child);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(frame, 1);

    connect(managerButton_, &QPushButton::clicked, this, [this] { showChild(Child::LibraryManager); });
    connect(lampsButton_, &QPushButton::clicked, this, [this] { showChild(Child::LampConfiguration); });
    connect(groupsButton_, &QPushButton::clicked, this, [this] {
        showChild(Child::LampGroups);
        groups_->rebuildLists();
    });
    connect(refresh_, &QPushButton::clicked, this, &CDlgLightLibrarySetting::refreshAll);
    connect(&context_.link, &LinkStatus::rdmModeChanged, this, &CDlgLightLibrarySetting::updateEnabling);
    showChild(Child::LampConfiguration);
    updateEnabling();
}

CMyColorButton* CDlgLightLibrarySetting::childButton(Child child) const
{
    switch (child) {
    case Child::LibraryManager: return managerButton_;
    case Child::LampConfiguration: return lampsButton_;
    case Child::LampGroups: return groupsButton_;
    }
    return nullptr;
}

void CDlgLightLibrarySetting::showChild(Child child)
{
    shown_ = child;
    stack_->setCurrentWidget(child == Child::LibraryManager ? static_cast<QWidget*>(manager_)
                             : child == Child::LampConfiguration ? static_cast<QWidget*>(lamps_)
                                                                 : static_cast<QWidget*>(groups_));
    for (Child each : {Child::LibraryManager, Child::LampConfiguration, Child::LampGroups}) {
        CMyColorButton* button = childButton(each);
        button->setFaceColor(QColor::fromRgb(each == child ? CMyColorButton::kSelectedFace : CMyColorButton::kUnselectedFace));
        button->update();
    }
}

void CDlgLightLibrarySetting::refreshAll()
{
    context_.link.expectRefreshAnswer();
    context_.sender.send(patch_frames::pageRefresh(context_.link.modelCode()), kCommandDelayMs);
}

void CDlgLightLibrarySetting::updateEnabling()
{
    const bool rdm = context_.link.rdmMode();
    for (CMyColorButton* button : {lampsButton_, groupsButton_, managerButton_, refresh_}) {
        button->setEnabled(!rdm);
        button->setToolTip(rdm ? patch_texts::rdmModeOn() : QString());
    }
}

CDlgBase* makeLightLibrarySettingPage(PageContext& context, QWidget* parent)
{
    return new CDlgLightLibrarySetting(context, parent);
}
