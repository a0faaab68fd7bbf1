/*
 * Edits the index and name of one channel in a map shared with its owner. showChannel() has to
 * come first: it sets the channel and the count that the later edits use. A new index goes through
 * chooseIndex(), which may take the index from another channel after a question and then emits
 * channelCleared; name edits go straight to the map.
 */
#include "tessary/app/dlg_function_index.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/gbk_text.h"
#include "controls/focused_wheel_only.h"
#include "tessary/app/storable_text_guard.h"
#include "tessary/app/tessary_prompts.h"
#include "tessary/fixture/fixture_vocabulary.h"
#include "tessary/rules/channel_rules.h"

namespace fv = fixture_vocabulary;

CDlgFunctionIndex::CDlgFunctionIndex(std::map<int, ChannelDefinition>* channels, TessaryPrompts& prompts, QWidget* parent)
    : CDlgBase(parent, Placement::Embedded), channels_(channels), prompts_(prompts)
{
    index_ = new QComboBox(this);
    index_->setObjectName(QStringLiteral("c1004"));
    acceptWheelOnlyWhenFocused(index_);
    nameLabel_ = new QLabel(QStringLiteral("自定义名称："), this);
    nameLabel_->setObjectName(QStringLiteral("c1227"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("c1226"));
    nameLabel_->setBuddy(name_);
    auto* indexLabel = new QLabel(QStringLiteral("通道功能系数："), this);
    indexLabel->setBuddy(index_);
    auto* form = new QFormLayout(this);
    form->addRow(indexLabel, index_);
    form->addRow(nameLabel_, name_);
    // loading_ keeps the text set by showChannel() from being written back as an edit, and channel
    // 0 means that none has been shown yet.
    guardStorableText(name_, fixture_text_rules::TextPlace::SectionName, prompts, [this](const QString& text) {
        if (loading_ || channel_ == 0)
            return;
        (*channels_)[channel_].name = gbk::encode(text.trimmed());
    });

    // activated comes from user choices alone, so the index changes made in code do not call
    // chooseIndex().
    connect(index_, &QComboBox::activated, this, &CDlgFunctionIndex::chooseIndex);
}

void CDlgFunctionIndex::showChannel(int channel, int shownCount)
{
    channel_ = channel;
    shownCount_ = shownCount;
    const ChannelDefinition& c = (*channels_)[channel];
    loading_ = true;
    index_->clear();
    for (int i = 1; i <= fv::channelTypeMaxIndex(c.type); ++i)
        index_->addItem(QString::number(i));
    // Index 3 sits at position 2. Anything outside the list gets -1, which also undoes the first
    // item that QComboBox selects by itself when filled.
    index_->setCurrentIndex(c.index >= 1 && c.index <= index_->count() ? c.index - 1 : -1);
    const bool named = c.type == ChannelType::ColorMixing || c.type == ChannelType::CustomChannel;
    nameLabel_->setVisible(named);
    name_->setVisible(named);
    name_->setText(gbk::decode(c.name));
    loading_ = false;
}

void CDlgFunctionIndex::chooseIndex(int position)
{
    ChannelDefinition& c = (*channels_)[channel_];
    const int index = position + 1;
    if (index == c.index)
        return;
    const int holder = channel_rules::channelHolding(*channels_, channel_, c.type, index, shownCount_);
    // Agreeing resets the holder entirely, its functions and name included, not its index alone.
    if (holder != 0) {
        const QString caption = QStringLiteral("通道类型: %1").arg(fv::channelTypeLabel(c.type));
        if (!prompts_.askYesNo(QStringLiteral("通道类型已受影响，确定吗？"), caption, TessaryPrompts::Preselected::No)) {
            index_->setCurrentIndex(c.index >= 1 ? c.index - 1 : -1);
            return;
        }
        (*channels_)[holder] = ChannelDefinition{};
        emit channelCleared(holder);
    }
    (*channels_)[channel_].index = index;
}
