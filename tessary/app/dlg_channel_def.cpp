/*
 * Edits a fixture's channels directly in the map it is given, with no copy and no step that
 * applies the changes. A row click or a chosen type leads to selectChannel(), and showRightPanel()
 * then picks the right-hand page from the channel's type. The channel list and the map are updated
 * separately, so code that changes a channel's type must also set its row. selectedChannel_ 0 and
 * selectedEntry_ -1 stand for no selection. The index panel works on the same map and reports a
 * channel it has cleared through a signal.
 */
#include "tessary/app/dlg_channel_def.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "tessary/app/dlg_function_index.h"
#include "tessary/app/dlg_new.h"
#include "tessary/app/dlg_scroll.h"
#include "tessary/app/dlg_scroll_content.h"
#include "tessary/app/tessary_prompts.h"
#include "tessary/fixture/fixture_vocabulary.h"
#include "tessary/rules/channel_rules.h"

namespace cr = channel_rules;
namespace fv = fixture_vocabulary;

// The map stays the caller's and must outlive this page, because its address is kept here and in
// the index panel.
CDlgChannelDef::CDlgChannelDef(std::map<int, ChannelDefinition>* channels, TessaryPrompts& prompts, QWidget* parent)
    : CDlgBase(parent, Placement::Embedded), channels_(channels), prompts_(prompts)
{
    auto* group = new QGroupBox(QStringLiteral("通道定义"), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(group);

    auto* left = new QGroupBox(group);
    left->setObjectName(QStringLiteral("c1007"));
    list_ = new CDlgScroll(left);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    leftLayout->addWidget(list_);

    right_ = new QGroupBox(group);
    right_->setObjectName(QStringLiteral("c1008"));
    panels_ = new QStackedWidget(right_);
    empty_ = new QWidget(panels_);
    indexPanel_ = new CDlgFunctionIndex(channels_, prompts, panels_);
    entryPanel_ = new QWidget(panels_);
    entries_ = new CDlgScrollContent(entryPanel_);
    new_ = new QPushButton(QStringLiteral("新建"), entryPanel_);
    new_->setObjectName(QStringLiteral("c1006"));
    edit_ = new QPushButton(QStringLiteral("编辑"), entryPanel_);
    edit_->setObjectName(QStringLiteral("c1004"));
    delete_ = new QPushButton(QStringLiteral("删除"), entryPanel_);
    delete_->setObjectName(QStringLiteral("c1005"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(new_);
    buttons->addWidget(edit_);
    buttons->addWidget(delete_);
    auto* entryLayout = new QVBoxLayout(entryPanel_);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    entryLayout->addWidget(entries_, 1);
    entryLayout->addLayout(buttons);
    panels_->addWidget(empty_);
    panels_->addWidget(indexPanel_);
    panels_->addWidget(entryPanel_);
    auto* rightLayout = new QVBoxLayout(right_);
    rightLayout->setContentsMargins(4, 4, 4, 4);
    rightLayout->addWidget(panels_);

    auto* columns = new QHBoxLayout(group);
    columns->addWidget(left, 0);
    columns->addWidget(right_, 1);
    left->setFixedWidth(230);

    connect(list_, &CDlgScroll::rowClicked, this, &CDlgChannelDef::selectChannel);
    connect(list_, &CDlgScroll::typeChosen, this, &CDlgChannelDef::chooseType);
    // The index panel has already reset the channel in the map, so the row is the part left to
    // update.
    connect(indexPanel_, &CDlgFunctionIndex::channelCleared, this, [this](int channel) { list_->setRowType(channel, -1); });
    connect(entries_, &CDlgScrollContent::entryClicked, this, &CDlgChannelDef::selectEntry);
    connect(new_, &QPushButton::clicked, this, &CDlgChannelDef::onNew);
    connect(edit_, &QPushButton::clicked, this, &CDlgChannelDef::onEdit);
    connect(delete_, &QPushButton::clicked, this, &CDlgChannelDef::onDelete);

    // Runs last because it uses the list, the entry list and the stacked pages. With the count 1
    // it also creates channel 1 in an empty map.
    refreshFromRecord(1);
}

int CDlgChannelDef::shownRows() const
{
    return list_->shownRows();
}

QString CDlgChannelDef::rightTitle() const
{
    return right_->title();
}

bool CDlgChannelDef::entryPanelShown() const
{
    return selectedChannel_ > 0 && panels_->currentWidget() == entryPanel_;
}

bool CDlgChannelDef::indexPanelShown() const
{
    return selectedChannel_ > 0 && panels_->currentWidget() == indexPanel_;
}

void CDlgChannelDef::showChannelRows(int count)
{
    // A count outside 0..kMaxChannels is cut to the nearer bound, so -3 shows no rows. Channels
    // above the count stay in the map, and raising the count again brings them back with their
    // definitions.
    const int rows = std::clamp(count, 0, cr::kMaxChannels);
    for (int channel = 1; channel <= rows; ++channel) {
        if (channels_->find(channel) == channels_->end()) {
            (*channels_)[channel] = ChannelDefinition{};
            list_->setRowType(channel, -1);
        }
    }
    list_->showRows(rows);
    // A selected channel that has just been hidden must not stay open for editing: with channel 8
    // selected, a count of 5 clears the selection.
    if (selectedChannel_ > rows)
        clearSelection();
}

void CDlgChannelDef::refreshFromRecord(int count)
{
    // Covers hidden rows too, since showChannelRows() sets the type of newly created channels
    // alone. Otherwise a later, larger count would show types left from the previous record.
    for (int channel = 1; channel <= CDlgScroll::kRows; ++channel) {
        const auto it = channels_->find(channel);
        list_->setRowType(channel, it == channels_->end() ? -1 : it->second.type);
    }
    showChannelRows(count);
    clearSelection();
}

void CDlgChannelDef::clearSelection()
{
    selectedChannel_ = 0;
    selectedEntry_ = -1;
    list_->highlight(0);
    entries_->showEntries({});
    entries_->highlight(-1);
    right_->setTitle(QString());
    panels_->setCurrentWidget(empty_);
}

void CDlgChannelDef::selectChannel(int channel)
{
    if (channel < 1 || channel > shownRows())
        return;
    selectedChannel_ = channel;
    list_->highlight(channel);
    showRightPanel();
}

void CDlgChannelDef::selectEntry(int entry)
{
    selectedEntry_ = entry;
    entries_->highlight(entry);
}

// Needs a selected channel: with none, operator[] would add an entry for channel 0 to the map.
void CDlgChannelDef::showRightPanel()
{
    const ChannelDefinition& c = (*channels_)[selectedChannel_];
    right_->setTitle(cr::rightBoxTitle(selectedChannel_, c.type));
    switch (cr::panelFor(c.type)) {
    case cr::RightPanel::TitleOnly:
        panels_->setCurrentWidget(empty_);
        break;
    case cr::RightPanel::IndexPanel:
        indexPanel_->showChannel(selectedChannel_, shownRows());
        panels_->setCurrentWidget(indexPanel_);
        break;
    case cr::RightPanel::EntryList:
        // Entry numbers belong to one channel, so a number kept from the previous channel could
        // point at an unrelated entry.
        selectedEntry_ = -1;
        refreshEntries();
        panels_->setCurrentWidget(entryPanel_);
        break;
    }
}

void CDlgChannelDef::refreshEntries()
{
    // find() instead of operator[] keeps a plain redraw from adding a channel to the map.
    const auto it = channels_->find(selectedChannel_);
    entries_->showEntries(it == channels_->end() ? QList<FunctionEntry>{} : it->second.functions);
    entries_->highlight(selectedEntry_);
}

// Gives a channel a new type after settling who else holds the same type and index. The type
// changes last, so declining the question leaves the definitions as they were.
void CDlgChannelDef::chooseType(int channel, int type)
{
    ChannelDefinition& c = (*channels_)[channel];
    if (c.type == type)
        return;
    selectChannel(channel);
    const int index = cr::indexForNewType(*channels_, channel, type, shownRows());
    // 0 means that no channel up to the shown count holds this type and index, and then no
    // question is needed.
    const int holder = cr::channelHolding(*channels_, channel, type, index, shownRows());
    if (holder != 0) {
        const QString caption = QStringLiteral("通道类型: %1").arg(fv::channelTypeLabel(type));
        if (!prompts_.askYesNo(QStringLiteral("通道类型已受影响，确定吗？"), caption, TessaryPrompts::Preselected::No)) {
            // The row goes back to the type still in the map; the channel stays selected.
            list_->setRowType(channel, c.type);
            return;
        }
        list_->setRowType(holder, -1);
    }
    cr::applyType(*channels_, channel, type, index, holder);
    list_->setRowType(channel, type);
    showRightPanel();
}

void CDlgChannelDef::onNew()
{
    if (selectedChannel_ == 0) {
        prompts_.tell(QStringLiteral("请选择通道。"), kPromptCaption);
        return;
    }
    ChannelDefinition& c = (*channels_)[selectedChannel_];
    if (!cr::hasFreeValue(c)) {
        prompts_.tell(QStringLiteral("无有效的DMX值可以使用。"), kPromptCaption);
        return;
    }
    CDlgNew dialog(c, -1, prompts_, this);
    if (prompts_.runModal(dialog) == QDialog::Accepted)
        refreshEntries();
}

void CDlgChannelDef::onEdit()
{
    if (selectedChannel_ == 0) {
        prompts_.tell(QStringLiteral("请选择通道。"), kPromptCaption);
        return;
    }
    ChannelDefinition& c = (*channels_)[selectedChannel_];
    if (selectedEntry_ < 0 || selectedEntry_ >= c.functions.size()) {
        prompts_.tell(QStringLiteral("请选择效果类型。"), kPromptCaption);
        return;
    }
    CDlgNew dialog(c, selectedEntry_, prompts_, this);
    if (prompts_.runModal(dialog) == QDialog::Accepted)
        refreshEntries();
}

void CDlgChannelDef::onDelete()
{
    if (!prompts_.askYesNo(QStringLiteral("确定删除此预设值吗？"), kPromptCaption, TessaryPrompts::Preselected::No))
        return;
    if (selectedChannel_ == 0)
        return;
    ChannelDefinition& c = (*channels_)[selectedChannel_];
    // With three entries, deleting entry 1 keeps 1 selected, which is then the former entry 2;
    // deleting entry 2 leaves two entries and resets the selection to -1.
    if (selectedEntry_ >= 0 && selectedEntry_ < c.functions.size()) {
        c.functions.removeAt(selectedEntry_);
        // The number now names the next entry; after the last one there is none.
        if (selectedEntry_ >= c.functions.size())
            selectedEntry_ = -1;
    }
    refreshEntries();
}
