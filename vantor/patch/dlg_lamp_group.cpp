/*
 * Shows the controller's lamp groups as a table beside two lists, the lamps of the selected group
 * and all lamps, and turns edits into writes of a whole group. Selecting a row sets the group
 * number that the member list and the move buttons work on. The page does not change the model
 * itself: edits go to the table writer or the frame sender, and the model's signals bring the
 * result back into rows and lists. Rows count from 0 and groups from 1, so the code converts
 * wherever the two meet.
 */
#include "vantor/patch/dlg_lamp_group.h"

#include "common/gbk_text.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/user_prompts.h"
#include "vantor/patch/lamp_rules.h"
#include "vantor/patch/patch_texts.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/model/data_model.h"
#include "vantor/model/table_writes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Group deletes use the same delay as the table writes, so both kinds of change are paced alike.
constexpr int kWriteDelayMs = TableWrites::kWriteDelayMs;
// List items carry their lamp number under this role, so moving lamps does not depend on parsing
// the item text, which contains a free name.
constexpr int kLampRole = Qt::UserRole + 1;

std::vector<EditGrid::Column> groupColumns()
{
    using E = EditGrid::Editor;
    return {
        {QStringLiteral("ID"), 40, E::None, 0},
        {QStringLiteral("启用"), 37, E::Toggle, 0},
        {QStringLiteral("组别名称"), 150, E::Text, 0},
    };
}

// Extended selection lets one press of a move button handle several lamps. Only the member list is
// sorted; the full list is filled in number order anyway.
QListWidget* lampList(bool sorted, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(sorted);
    return list;
}
}  // namespace

// The number is padded to two digits so that the member list, which sorts by text, keeps lamp
// order: ID09 comes before ID10. Lamp 7 named Spot in slot 3 at address 120 gives ID07#Spot-3-120.
// The four strings go into one arg call, which substitutes them in a single pass, so a name that
// contains %3 is not expanded again.
QString CDlgLampGroup::lampItemText(int lampNo, const QString& name, int slot, int dmxStart)
{
    return QStringLiteral("ID%1#%2-%3-%4")
        .arg(QStringLiteral("%1").arg(lampNo, 2, 10, QLatin1Char('0')), name, QString::number(slot), QString::number(dmxStart));
}

CDlgLampGroup::CDlgLampGroup(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      context_(context),
      grid_(new EditGrid(groupColumns(), kRows, this)),
      inGroup_(lampList(true, this)),
      allLamps_(lampList(false, this))
{
    // With plain widget flags the page sits inside its parent instead of opening as a window of
    // its own.
    setWindowFlags(Qt::Widget);
    refresh_ = new QPushButton(QStringLiteral("刷新"), this);
    deleteOne_ = new QPushButton(QStringLiteral("单个删除"), this);
    deleteAll_ = new QPushButton(QStringLiteral("全部删除"), this);
    remove_ = new QPushButton(QStringLiteral(">>"), this);
    add_ = new QPushButton(QStringLiteral("<<"), this);
    removeAll_ = new QPushButton(QStringLiteral("All>>"), this);
    addAll_ = new QPushButton(QStringLiteral("<<All"), this);
    removeAll_->setToolTip(QStringLiteral("把组内灯具全部移出本组"));
    addAll_->setToolTip(QStringLiteral("把所有灯具全部加入本组"));

    auto* tableHead = new QHBoxLayout;
    tableHead->addWidget(new QLabel(QStringLiteral("灯具分组"), this));
    offlineNote_ = connection_controls::makeOfflineNote(this);
    tableHead->addSpacing(12);
    tableHead->addWidget(offlineNote_);
    tableHead->addStretch(1);
    for (QPushButton* button : {refresh_, deleteOne_, deleteAll_})
        tableHead->addWidget(button);
    auto* tableColumn = new QVBoxLayout;
    tableColumn->addLayout(tableHead);
    tableColumn->addWidget(grid_, 1);

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton* button : {remove_, add_, removeAll_, addAll_})
        moves->addWidget(button);
    moves->addStretch(1);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("组内灯具"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("所有灯具："), this), 0, 2);
    lists->addWidget(inGroup_, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(allLamps_, 1, 2);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tableColumn, 3);
    layout->addLayout(lists, 4);
    // The three widths from groupColumns plus 24 pixels to spare, 251 in all; change them together
    // with the columns.
    grid_->setMinimumWidth(40 + 37 + 150 + 24);

    // These are the defaults a row keeps until showGroup finds a record for it: numbered, enabled
    // and without a name.
    for (int row = 0; row < kRows; ++row) {
        grid_->setText(row, ColId, QString::number(row + 1));
        grid_->setOn(row, ColEnabled, true);
    }
    // Built after the reads (a page made while connected): show what they found.
    if (context_.link.isConnected()) {
        for (int g = 1; g <= kRows; ++g)
            showGroup(g);
    }
    rebuildLists();
    grid_->setEndEdit([this](const EditGrid::CellEdit& edit) { return endEdit(edit); });
    // Following the current row rather than mouse clicks lets the arrow keys switch the group too.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { selectGroup(current.row()); });

    connect(refresh_, &QPushButton::clicked, this, &CDlgLampGroup::refresh);
    connect(deleteOne_, &QPushButton::clicked, this, &CDlgLampGroup::deleteSelected);
    connect(deleteAll_, &QPushButton::clicked, this, [this] {
        if (!context_.prompts.ask(patch_texts::deleteAllGroupsQuestion(), {}, UserPrompts::Preselected::No))
            return;
        context_.sender.send(groupDeleteAll(context_.link.modelCode()), kWriteDelayMs);
    });
    connect(add_, &QPushButton::clicked, this, [this] { addLamps(false); });
    connect(addAll_, &QPushButton::clicked, this, [this] { addLamps(true); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeLamps(false); });
    connect(removeAll_, &QPushButton::clicked, this, [this] { removeLamps(true); });
    connect(&context_.link, &LinkStatus::connectedChanged, this, &CDlgLampGroup::updateEnabling);
    // The signal reports only later changes, so the state at construction has to be applied here.
    updateEnabling();
    const CDataModel* model = &context_.model;
    connect(model, &CDataModel::groupChanged, this, &CDlgLampGroup::groupChanged);
    connect(model, &CDataModel::groupsCleared, this, &CDlgLampGroup::allGroupsDeleted);
    // Lamp names and addresses show in the lamp items.
    connect(model, &CDataModel::lampChanged, this, &CDlgLampGroup::rebuildLists);
    connect(model, &CDataModel::lampsCleared, this, &CDlgLampGroup::rebuildLists);
}

void CDlgLampGroup::updateEnabling()
{
    connection_controls::enableWhenConnected({grid_, offlineNote_, remove_, add_, removeAll_, addAll_, refresh_, deleteOne_, deleteAll_},
                                             context_.link.isConnected());
}

// The table row follows whichever group was reported, but the member list is rebuilt only for the
// selected one, so news about other groups does not disturb a selection the user is making there.
void CDlgLampGroup::groupChanged(int groupNo)
{
    showGroup(groupNo);
    if (groupNo == currentGroup_)
        rebuildGroupLamps();
}

void CDlgLampGroup::showGroup(int groupNo)
{
    const GroupRecord* group = context_.model.group(groupNo);
    if (!group)
        return;
    grid_->setText(groupNo - 1, ColName, group->name);
    grid_->setOn(groupNo - 1, ColEnabled, group->enabled);
}

// Only the names are blanked; the enabled marks stay as they were. The lists are read from the
// model again, so the selected group shows whatever members the model still holds.
void CDlgLampGroup::allGroupsDeleted()
{
    for (int row = 0; row < kRows; ++row)
        grid_->setText(row, ColName, QString());
    rebuildLists();
}

// Qt reports row -1 when no row is current, and the last group then stays selected. Row 4 selects
// group 5, the number addLamps and removeLamps write to.
void CDlgLampGroup::selectGroup(int row)
{
    if (row < 0 || row >= kRows)
        return;
    currentGroup_ = row + 1;
    rebuildGroupLamps();
}

void CDlgLampGroup::rebuildLists()
{
    rebuildGroupLamps();
    rebuildAllLamps();
}

// Clearing comes before the lookup, so a group without a record shows an empty list. The items are
// created anew, which drops any selection in the list.
void CDlgLampGroup::rebuildGroupLamps()
{
    inGroup_->clear();
    const GroupRecord* group = context_.model.group(currentGroup_);
    if (!group)
        return;
    for (int lampNo : group->lamps) {
        const LampRecord* lamp = context_.model.lamp(lampNo);
        // A member without a lamp record gets no item but stays in the group's set, so a later
        // write still includes it.
        if (!lamp)
            continue;
        auto* item = new QListWidgetItem(lampItemText(lampNo, lamp->name, lamp->librarySlot, lamp->dmxStart));
        item->setData(kLampRole, lampNo);
        inGroup_->addItem(item);
    }
}

void CDlgLampGroup::rebuildAllLamps()
{
    allLamps_->clear();
    for (int n = 1; n <= CDataModel::kLamps; ++n) {
        const LampRecord& lamp = *context_.model.lamp(n);
        auto* item = new QListWidgetItem(lampItemText(n, lamp.name, lamp.librarySlot, lamp.dmxStart));
        item->setData(kLampRole, n);
        allLamps_->addItem(item);
    }
}

// Returning false refuses the edit. The name is checked before it is compared with the old one, so
// a name the rules reject is refused even when unchanged. An edit that changes nothing is accepted
// without a write.
bool CDlgLampGroup::endEdit(const EditGrid::CellEdit& edit)
{
    if (edit.column == ColName) {
        if (const auto refusal = lamp_rules::checkName(edit.newText)) {
            context_.prompts.tell(refusal->message, patch_texts::prompt());
            return false;
        }
        if (edit.newText == edit.oldText)
            return true;
    } else if (edit.column == ColEnabled && edit.oldOn == edit.newOn) {
        return true;
    }
    // The edit concerns only the name or the flag, but a write covers the whole group, so the
    // present members must go along or they would be lost.
    sendGroup(edit.row + 1, context_.model.group(edit.row + 1)->lamps);
    return true;
}

// Name and flag are read from the table row, not from the model, so the row must already show the
// values to be sent. Only the members come from the caller.
void CDlgLampGroup::sendGroup(int groupNo, const std::set<qint32>& lamps)
{
    const int row = groupNo - 1;
    GroupValues group;
    group.groupNo = groupNo;
    group.enabled = grid_->isOn(row, ColEnabled);
    // A copy of its own matters here: endEdit passes the model's set by reference, and the write
    // must not depend on that set staying unchanged.
    group.lamps = std::set<int>(lamps.begin(), lamps.end());
    group.name = grid_->text(row, ColName);
    context_.tableWrites.writeGroup(group);
}

// Works on a copy of the group's set and sends it whole; the member list changes once the model
// reports the group.
void CDlgLampGroup::addLamps(bool all)
{
    const GroupRecord* group = context_.model.group(currentGroup_);
    if (!group)
        return;
    std::set<qint32> lamps = group->lamps;
    int added = 0;
    for (int i = 0; i < allLamps_->count(); ++i) {
        QListWidgetItem* item = allLamps_->item(i);
        if (!all && !item->isSelected())
            continue;
        lamps.insert(item->data(kLampRole).toInt());
        // Counts the lamps chosen, not those new to the group. With members 1 and 2 and lamps 2
        // and 3 selected, the set becomes 1, 2, 3 and the count is 2; choosing only lamp 2 still
        // sends the unchanged group.
        ++added;
    }
    if (added == 0)
        return;
    sendGroup(currentGroup_, lamps);
    allLamps_->viewport()->update();
}

// The counterpart of addLamps, driven by the member list. Members that are not chosen stay in the
// copied set, including those that have no item.
void CDlgLampGroup::removeLamps(bool all)
{
    const GroupRecord* group = context_.model.group(currentGroup_);
    if (!group || inGroup_->count() == 0)
        return;
    std::set<qint32> lamps = group->lamps;
    int removed = 0;
    for (int i = 0; i < inGroup_->count(); ++i) {
        QListWidgetItem* item = inGroup_->item(i);
        if (!all && !item->isSelected())
            continue;
        lamps.erase(item->data(kLampRole).toInt());
        ++removed;
    }
    // Lamps 51-56 have no item; "All>>" empties the set all the same.
    if (all)
        lamps.clear();
    // Pressing the button with nothing selected leaves the group alone and sends nothing.
    if (removed == 0)
        return;
    sendGroup(currentGroup_, lamps);
    allLamps_->viewport()->update();
}

void CDlgLampGroup::refresh()
{
    // The progress display runs only when the read has really started.
    if (context_.reads.startLampGroupsOnly())
        context_.prompts.runProgress();
}

void CDlgLampGroup::deleteSelected()
{
    // Asks the table rather than currentGroup_, which keeps the last group even when no row is
    // current, so a delete needs a row that is selected now.
    const int row = grid_->selectedRow();
    if (row < 0) {
        context_.prompts.tell(patch_texts::chooseGroup(), patch_texts::prompt());
        return;
    }
    context_.sender.send(groupDeleteOne(context_.link.modelCode(), row + 1), kWriteDelayMs);
}
