/*
 * Keeps the fixture record and switches between the two pages that edit it. The channel page
 * changes the record's map at once, while the configuration page holds its values in its controls
 * until collectRecord() stores them. currentFixture() therefore overlays those values on a copy.
 * After the record is replaced, refreshPages() must run so that the pages show it.
 */
#include "tessary/app/dlg_light.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/my_color_button.h"
#include "tessary/app/dlg_channel_def.h"
#include "tessary/app/dlg_light_configuration.h"
#include "tessary/rules/channel_rules.h"

namespace {

void markSelected(CMyColorButton* selected, CMyColorButton* other)
{
    selected->setFaceColor(QColor::fromRgb(CMyColorButton::kSelectedFace));
    other->setFaceColor(QColor::fromRgb(CMyColorButton::kUnselectedFace));
    selected->update();
    other->update();
}

}  // namespace

CDlgLight::CDlgLight(TessaryPrompts& prompts, QWidget* parent) : CDlgBase(parent, Placement::Embedded)
{
    // Must come before the pages are built, since both read the record in their constructors.
    record_.reset();
    configurationButton_ = new CMyColorButton(QStringLiteral("灯具配置"), this);
    channelButton_ = new CMyColorButton(QStringLiteral("通道定义"), this);
    for (CMyColorButton* b : {configurationButton_, channelButton_})
        b->setFixedSize(110, 30);
    // Both pages keep pointers into record_, so a new fixture has to be assigned to it in place.
    configuration_ = new CDlgLightConfiguration(&record_, prompts, this);
    channels_ = new CDlgChannelDef(&record_.channels, prompts, this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(configurationButton_);
    buttons->addWidget(channelButton_);
    buttons->addStretch(1);
    pages_ = new QStackedLayout;
    pages_->addWidget(configuration_);
    pages_->addWidget(channels_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addLayout(buttons);
    layout->addLayout(pages_, 1);

    connect(configurationButton_, &QPushButton::clicked, this, &CDlgLight::showConfigurationPage);
    connect(channelButton_, &QPushButton::clicked, this, &CDlgLight::showChannelPage);
    // Posted, as the count message is, so the page acts after the box has finished.
    connect(configuration_, &CDlgLightConfiguration::channelCountChosen, channels_, &CDlgChannelDef::showChannelRows,
            Qt::QueuedConnection);
    showConfigurationPage();
}

void CDlgLight::showConfigurationPage()
{
    pages_->setCurrentWidget(configuration_);
    markSelected(configurationButton_, channelButton_);
}

void CDlgLight::showChannelPage()
{
    pages_->setCurrentWidget(channels_);
    markSelected(channelButton_, configurationButton_);
}

void CDlgLight::refreshPages()
{
    configuration_->loadFromRecord();
    channels_->refreshFromRecord(record_.channelCount);
}

void CDlgLight::collectRecord()
{
    configuration_->storeToRecord();
    // An out-of-range count is stored but leaves the rows alone, where showChannelRows() would cut
    // it to the limit. The direct call, unlike the queued signal, has the channels in the map
    // before this returns.
    if (record_.channelCount >= 1 && record_.channelCount <= channel_rules::kMaxChannels)
        channels_->showChannelRows(record_.channelCount);
}

FixtureDefinition CDlgLight::currentFixture() const
{
    // Adds no channels for a raised count, which collectRecord() does.
    FixtureDefinition fixture = record_;
    configuration_->storeInto(fixture);
    return fixture;
}

bool CDlgLight::channelPageShown() const
{
    return pages_->currentWidget() == channels_;
}
