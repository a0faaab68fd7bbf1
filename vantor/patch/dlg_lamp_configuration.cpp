/*
 * Shows the lamp table as an editable grid above a map of the DMX addresses in use. Reported lamps
 * come in through the model's signals and are copied into the rows; edits are checked in
 * endEdit(), then the whole row is read back from the grid and sent through the table writes. The
 * grid text is thus the working state: conflict checks, proposals, marks and the map are computed
 * from it, not from the model. Row indexes start at 0 and lamp numbers at 1, so row r holds lamp r
 * + 1.
 */
#include "vantor/patch/dlg_lamp_configuration.h"

#include "common/gbk_text.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/page/connection_controls.h"
#include "vantor/page/user_prompts.h"
#include "vantor/patch/dmx_map_view.h"
#include "vantor/patch/lamp_rules.h"
#include "vantor/patch/patch_texts.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/model/data_model.h"
#include "vantor/model/table_writes.h"
#include "vantor/transfer/transfer_engine.h"
#include "vantor/transfer/transfer_paths.h"

#include <QStandardItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWriteDelayMs = TableWrites::kWriteDelayMs;
constexpr int kRdmLampDelayMs = 100;

// The grid is addressed by the Col... values throughout, so the order here must stay in step with
// them.
std::vector<EditGrid::Column> lampColumns()
{
    using E = EditGrid::Editor;
    return {
        {QStringLiteral("ID"), 40, E::None, 0},
        {QStringLiteral("启用"), 37, E::Toggle, 0},
        {QStringLiteral("灯具名称"), 150, E::Text, 0},
        {QStringLiteral("型号"), 150, E::DropDown, 0},
        {QStringLiteral("DMX起始地址"), 100, E::Text, lamp_rules::kDmxStartDigits},
        {QStringLiteral("占用通道数"), 100, E::Text, lamp_rules::kChannelDigits},
        {QStringLiteral("备注"), 200, E::Text, 0},
    };
}
}  // namespace

CDlgLampConfiguration::CDlgLampConfiguration(PageContext& context, QWidget* parent)
    : CDlgBase(parent), context_(context), grid_(new EditGrid(lampColumns(), kRows, this)), map_(new DmxMapView(this))
{
    // QDialog makes itself a window of its own; plain widget flags let the page sit inside its
    // parent.
    setWindowFlags(Qt::Widget);
    auto* title = new QLabel(QStringLiteral("灯具配置"), this);
    refresh_ = new QPushButton(QStringLiteral("刷新"), this);
    addRdm_ = new QPushButton(QStringLiteral("添加RDM灯具信息"), this);
    deleteOne_ = new QPushButton(QStringLiteral("单个删除"), this);
    deleteAll_ = new QPushButton(QStringLiteral("全部删除"), this);
    auto* buttons = new QHBoxLayout;
    offlineNote_ = connection_controls::makeOfflineNote(this);
    buttons->addWidget(title);
    buttons->addSpacing(12);
    buttons->addWidget(offlineNote_);
    buttons->addStretch(1);
    for (QPushButton* button : {refresh_, addRdm_, deleteOne_, deleteAll_})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);
    layout->addWidget(new QLabel(patch_texts::dmxMapTitle(), this));
    layout->addWidget(map_);

    for (int row = 0; row < kRows; ++row) {
        grid_->setText(row, ColId, QString::number(row + 1));
        grid_->setOn(row, ColEnabled, true);
    }
    // Must come before the showLamp() loop, which turns library slots into model names through
    // models_.
    rebuildModels();
    for (int n = 1; n <= kRows; ++n)
        showLamp(n);
    grid_->setEndEdit([this](const EditGrid::CellEdit& edit) { return endEdit(edit); });
    grid_->setProposal([this](int row, int column) { return proposal(row, column); });
    // Whatever changes a row (answers, edits, refusals put back) redraws the patch.
    connect(grid_->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // refreshPatch() itself sets marks and tool tips on the grid, so only changes of
                // text or toggle picture may lead back to it. An empty role list means that
                // anything may have changed. The connection is made after the initial fill, which
                // spares a redraw for each cell filled.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::DecorationRole))
                    refreshPatch();
            });
    refreshPatch();

    connect(refresh_, &QPushButton::clicked, this, &CDlgLampConfiguration::refresh);
    connect(deleteOne_, &QPushButton::clicked, this, &CDlgLampConfiguration::deleteSelected);
    connect(deleteAll_, &QPushButton::clicked, this, [this] {
        if (!context_.prompts.ask(patch_texts::deleteAllLampsQuestion(), {}, UserPrompts::Preselected::No))
            return;
        // The rows are left alone here; allLampsDeleted() empties them when the model reports the
        // lamps cleared.
        context_.sender.send(lampDeleteAll(context_.link.modelCode()), kWriteDelayMs);
    });
    connect(addRdm_, &QPushButton::clicked, this, &CDlgLampConfiguration::addRdmLamps);
    connect(&context_.link, &LinkStatus::connectedChanged, this, &CDlgLampConfiguration::updateEnabling);
    // The signal tells only of later changes, so the present link state is applied once by hand.
    updateEnabling();
    const CDataModel* model = &context_.model;
    connect(model, &CDataModel::lampChanged, this, &CDlgLampConfiguration::showLamp);
    connect(model, &CDataModel::lampsCleared, this, &CDlgLampConfiguration::allLampsDeleted);
    connect(model, &CDataModel::libraryNamesChanged, this, &CDlgLampConfiguration::rebuildModels);
}

void CDlgLampConfiguration::updateEnabling()
{
    connection_controls::enableWhenConnected({grid_, offlineNote_, refresh_, addRdm_, deleteOne_, deleteAll_}, context_.link.isConnected());
}

// A lamp the controller never reported keeps what the row shows.
void CDlgLampConfiguration::showLamp(int lampNo)
{
    const LampRecord* record = context_.model.lamp(lampNo);
    // A record whose number is not the one asked for counts as not reported, the same as no
    // record.
    if (!record || record->number != lampNo)
        return;
    const int row = lampNo - 1;
    grid_->setOn(row, ColEnabled, record->enabled);
    grid_->setText(row, ColName, record->name);
    grid_->setText(row, ColModel, lamp_rules::modelOfSlot(record->librarySlot, models_));
    grid_->setText(row, ColDmxStart, QString::number(record->dmxStart));
    grid_->setText(row, ColChannels, QString::number(record->channels));
}

// Empty while the transfer engine has no program folder.
QString CDlgLampConfiguration::libraryFolder() const
{
    const QString program = context_.transfer.programFolder();
    return program.isEmpty() ? QString() : transfer_paths::kindFolder(program, TransferKind::LibrarySlotLoad);
}

// Refreshes everything derived from the library names: the slot-to-name list, the channel counts
// read from the library files, the drop-down, and the model text of reported lamps. A lamp refers
// to its library by slot number, so a renamed library changes the text of its rows although the
// lamp records stay the same.
void CDlgLampConfiguration::rebuildModels()
{
    const QStringList& names = context_.model.libraryNames();
    models_ = lamp_rules::modelList(names);
    channelCounts_ = library_channels::readCounts(libraryFolder(), names.mid(0, lamp_rules::kModelEntries));
    // The drop-down offers the slots that hold a library; "n#" can still be typed.
    QStringList named;
    for (int i = 0; i < std::min<int>(int(names.size()), lamp_rules::kModelEntries); ++i) {
        if (!names.at(i).isEmpty())
            named << names.at(i);
    }
    grid_->setChoices(ColModel, named);
    for (int n = 1; n <= kRows; ++n) {
        const LampRecord* record = context_.model.lamp(n);
        // Rows without a reported lamp keep their text, which may be something the user typed.
        if (record && record->number == n)
            grid_->setText(n - 1, ColModel, lamp_rules::modelOfSlot(record->librarySlot, models_));
    }
    // Marks and channel notes also depend on the names and counts, which can change while no cell
    // text does, so the redraw cannot be left to dataChanged.
    refreshPatch();
}

void CDlgLampConfiguration::allLampsDeleted()
{
    // The ID column is kept, and the toggles return to on, as the constructor sets them.
    for (int row = 0; row < kRows; ++row) {
        grid_->setOn(row, ColEnabled, true);
        for (int column = ColName; column <= ColRemark; ++column)
            grid_->setText(row, column, QString());
    }
}

// Decides whether a cell edit stands: true accepts it, false refuses it. confirmFootprint() and
// sendRow() read the row from the grid, so both rely on the new value being in the cell by the
// time they run.
bool CDlgLampConfiguration::endEdit(const EditGrid::CellEdit& edit)
{
    if (edit.column == ColEnabled) {
        if (edit.oldOn == edit.newOn)
            return true;
        // Only switching a lamp on is checked for conflicts; switching it off is sent without a
        // question.
        if (edit.newOn && !confirmFootprint(edit.row))
            return false;
        sendRow(edit.row);
        return true;
    }
    // LampColumn counts one higher than the grid's column index.
    const auto column = lamp_rules::LampColumn(edit.column + 1);
    if (const auto refusal = lamp_rules::checkLampCell(column, edit.newText, models_)) {
        // A refusal without a message rejects the edit silently.
        if (!refusal->message.isEmpty())
            context_.prompts.tell(refusal->message, patch_texts::prompt());
        return false;
    }
    QString text = edit.newText;
    if (column == lamp_rules::LampColumn::Model) {
        text = text.trimmed();
        // The trimmed text is stored before the comparison below, so a model name that differs
        // from the old one only by outer spaces ends as the old text and sends nothing.
        grid_->setText(edit.row, edit.column, text);
    }
    if (text == edit.oldText)
        return true;
    // Choosing a model may overwrite the channel count in the neighbouring cell. The old count is
    // kept because a refused edit has to undo that side change as well.
    const QString oldChannels = grid_->text(edit.row, ColChannels);
    if (column == lamp_rules::LampColumn::Model) {
        // A model whose channel count is not known leaves the count in the row as it is.
        if (const library_channels::Known* known = channelsOfModel(text))
            grid_->setText(edit.row, ColChannels, QString::number(known->channels));
    }
    // Only these columns can move or resize the address range; a name or remark goes out without
    // the conflict question.
    const bool footprint = column == lamp_rules::LampColumn::Model || column == lamp_rules::LampColumn::DmxStart
                           || column == lamp_rules::LampColumn::Channels;
    if (footprint && !confirmFootprint(edit.row)) {
        grid_->setText(edit.row, ColChannels, oldChannels);
        return false;
    }
    sendRow(edit.row);
    return true;
}

// Looks up the channel count by way of the slot: slot 3 reads names.at(2), and that name is the
// key into channelCounts_. Null when the text gives no valid slot, the slot has no name, or no
// count was read for it. The pointer leads into channelCounts_, so do not keep it across
// rebuildModels().
const library_channels::Known* CDlgLampConfiguration::channelsOfModel(const QString& model) const
{
    const int slot = lamp_rules::slotOfModel(model, models_);
    const QStringList& names = context_.model.libraryNames();
    if (slot < 1 || slot > names.size() || names.at(slot - 1).isEmpty())
        return nullptr;
    auto found = channelCounts_.constFind(names.at(slot - 1));
    return found == channelCounts_.constEnd() ? nullptr : &found.value();
}

dmx_footprint::Lamp CDlgLampConfiguration::rowLamp(int row) const
{
    dmx_footprint::Lamp lamp;
    lamp.lampNo = row + 1;
    lamp.enabled = grid_->isOn(row, ColEnabled);
    // Text that gives no number within the bounds counts as 0, for the start address and the
    // channel count alike.
    lamp.start = lamp_rules::parseBoundedNumber(grid_->text(row, ColDmxStart), lamp_rules::kMaxDmxStart).value_or(0);
    lamp.channels = lamp_rules::parseBoundedNumber(grid_->text(row, ColChannels), lamp_rules::kMaxChannels).value_or(0);
    return lamp;
}

std::vector<dmx_footprint::Lamp> CDlgLampConfiguration::rowLamps() const
{
    std::vector<dmx_footprint::Lamp> lamps;
    for (int row = 0; row < kRows; ++row)
        lamps.push_back(rowLamp(row));
    return lamps;
}

// Builds the sentence used both in the conflict question and in the mark on the start address.
// Lamp numbers are padded to two digits, and an overlapping lamp 3 is named from row 2.
QString CDlgLampConfiguration::conflictText(int row, const dmx_footprint::Conflicts& conflicts) const
{
    const dmx_footprint::Lamp lamp = rowLamp(row);
    QStringList parts;
    for (int other : conflicts.overlaps)
        parts << patch_texts::overlapsLamp().arg(other, 2, 10, QLatin1Char('0')).arg(grid_->text(other - 1, ColName));
    if (conflicts.pastEnd)
        parts << patch_texts::pastLastAddress();
    // The last address is inclusive: start 10 with 5 channels is shown as 10 to 14.
    return patch_texts::footprintOf().arg(lamp.start).arg(lamp.start + lamp.channels - 1) + parts.join(QStringLiteral("，"));
}

// A conflict is a question, not a bar: the user may send the row anyway. "No" is preselected, so
// pressing Enter does not confirm an overlap.
bool CDlgLampConfiguration::confirmFootprint(int row)
{
    const dmx_footprint::Conflicts conflicts = dmx_footprint::conflictsOf(rowLamp(row), rowLamps());
    if (!conflicts.any())
        return true;
    const QString question = patch_texts::askSendConflict().arg(row + 1, 2, 10, QLatin1Char('0')).arg(conflictText(row, conflicts));
    return context_.prompts.ask(question, patch_texts::prompt(), UserPrompts::Preselected::No);
}

QString CDlgLampConfiguration::proposal(int row, int column) const
{
    if (column != ColDmxStart)
        return {};
    std::vector<dmx_footprint::Lamp> others = rowLamps();
    // The row's own range is taken out first, so the addresses it holds now count as free for it.
    others.erase(others.begin() + row);
    const std::optional<int> next = dmx_footprint::nextFreeAddress(others);
    return next ? QString::number(*next) : QString();
}

// Recomputes every row on each call, because changing one lamp can create or clear a conflict in
// another. Marks and notes are set in both directions, so those that no longer apply disappear.
void CDlgLampConfiguration::refreshPatch()
{
    const std::vector<dmx_footprint::Lamp> lamps = rowLamps();
    const QStringList& names = context_.model.libraryNames();
    for (int row = 0; row < kRows; ++row) {
        const dmx_footprint::Conflicts conflicts = dmx_footprint::conflictsOf(lamps.at(size_t(row)), lamps);
        grid_->setMark(row, ColDmxStart, conflicts.any(), conflicts.any() ? conflictText(row, conflicts) : QString());
        const QString model = grid_->text(row, ColModel);
        const int slot = lamp_rules::slotOfModel(model, models_);
        const bool named = slot >= 1 && slot <= names.size() && !names.at(slot - 1).isEmpty();
        // Rows start enabled even when empty, so the toggle alone does not show that a lamp is in
        // use. An enabled row with no name, start 0 and 0 channels gets no missing-model mark;
        // with start 1 it does, unless its model leads to a named library.
        const bool inUse = lamps.at(size_t(row)).enabled
                           && (!grid_->text(row, ColName).isEmpty() || lamps.at(size_t(row)).start > 0
                               || lamps.at(size_t(row)).channels > 0);
        grid_->setMark(row, ColModel, inUse && !named, patch_texts::lampWithoutModel());
        // Stays empty when the model leads to no named library, which clears a note left from an
        // earlier model.
        QString channelsNote;
        if (const library_channels::Known* known = channelsOfModel(model))
            channelsNote = patch_texts::channelsFromFile().arg(known->file);
        else if (named)
            channelsNote = patch_texts::channelsUnknown().arg(model);
        grid_->setCellToolTip(row, ColChannels, channelsNote);
    }
    map_->setLamps(lamps);
}

// Sends the complete row, whichever cell was edited, since a lamp is written as one record. The
// values come from the grid, so everything shown in the row goes out together.
void CDlgLampConfiguration::sendRow(int row)
{
    LampValues lamp;
    lamp.lampNo = row + 1;
    lamp.enabled = grid_->isOn(row, ColEnabled);
    lamp.name = grid_->text(row, ColName);
    lamp.librarySlot = lamp_rules::slotOfModel(grid_->text(row, ColModel), models_);
    lamp.dmxStart = lamp_rules::parseBoundedNumber(grid_->text(row, ColDmxStart), lamp_rules::kMaxDmxStart).value_or(0);
    lamp.channels = lamp_rules::parseBoundedNumber(grid_->text(row, ColChannels), lamp_rules::kMaxChannels).value_or(0);
    context_.tableWrites.writeLamp(lamp);
}

void CDlgLampConfiguration::refresh()
{
    // No row is filled here; lamps reach the grid through the model's signals and showLamp().
    if (context_.reads.startLampsOnly())
        context_.prompts.runProgress();
}

void CDlgLampConfiguration::deleteSelected()
{
    const int row = grid_->selectedRow();
    if (row < 0) {
        context_.prompts.tell(patch_texts::chooseLamp(), patch_texts::prompt());
        return;
    }
    // As with deleting all lamps, the row is not emptied here.
    context_.sender.send(lampDeleteOne(context_.link.modelCode(), row + 1), kWriteDelayMs);
}

// Appends the devices found by the RDM search as new lamps below the last enabled row and writes
// each one to the controller. Disabled rows further up are not filled: with rows 0 to 4 and row 9
// enabled, the first device goes to row 10.
void CDlgLampConfiguration::addRdmLamps()
{
    int last = -1;
    for (int row = kRows - 1; row >= 0; --row) {
        if (grid_->isOn(row, ColEnabled)) {
            last = row;
            break;
        }
    }
    if (last == kRows - 1)
        return;
    int row = last + 1;
    for (const auto& [key, device] : context_.model.rdmDevices()) {
        // Devices left over once the rows run out are not added.
        if (row >= kRows)
            break;
        // A device that has not told its address or footprint would be patched as address 0.
        if (device.startAddress < 1 || device.footprint < 0 || device.startAddress > lamp_rules::kLastDmxAddress
            || device.footprint > lamp_rules::kMaxChannels)
            continue;
        LampValues lamp;
        lamp.lampNo = row + 1;
        lamp.enabled = true;
        // The name limit counts bytes of the GBK encoding, where a Chinese character takes two, so
        // the cut is made on the encoded bytes and not on characters.
        lamp.name = gbk::decode(gbk::encode(device.name).left(lamp_rules::kNameBytes));
        lamp.dmxStart = device.startAddress;
        lamp.channels = device.footprint;
        lamp.librarySlot = 0;
        grid_->setOn(row, ColEnabled, true);
        grid_->setText(row, ColName, lamp.name);
        grid_->setText(row, ColDmxStart, QString::number(device.startAddress));
        grid_->setText(row, ColChannels, QString::number(device.footprint));
        context_.tableWrites.writeLamp(lamp, kRdmLampDelayMs);
        // Advances only after a device was added, so skipped devices leave no gaps between the new
        // lamps.
        ++row;
    }
}
