#include "vantor/patch/dlg_lamp_configuration.h"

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

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWriteDelayMs = TableWrites::kWriteDelayMs;
constexpr int kRdmLampDelayMs = 100;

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
    : CDlgBase(parent), context_(context), grid_(new EditGrid(lampColumns(), kRows, this))
{
    setWindowFlags(Qt::Widget);
    auto* title = new QLabel(QStringLiteral("灯具配置"), this);
    refresh_ = new QPushButton(QStringLiteral("刷新"), this);
    addRdm_ = new QPushButton(QStringLiteral("添加RDM灯具信息"), this);
    deleteOne_ = new QPushButton(QStringLiteral("单个删除"), this);
    deleteAll_ = new QPushButton(QStringLiteral("全部删除"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(title);
    buttons->addStretch(1);
    for (QPushButton* button : {refresh_, addRdm_, deleteOne_, deleteAll_})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);

    for (int row = 0; row < kRows; ++row) {
        grid_->setText(row, ColId, QString::number(row + 1));
        grid_->setOn(row, ColEnabled, true);
    }
    rebuildModels();
    for (int n = 1; n <= kRows; ++n)
        showLamp(n);
    grid_->setEndEdit([this](const EditGrid::CellEdit& edit) { return endEdit(edit); });

    connect(refresh_, &QPushButton::clicked, this, &CDlgLampConfiguration::refresh);
    connect(deleteOne_, &QPushButton::clicked, this, &CDlgLampConfiguration::deleteSelected);
    connect(deleteAll_, &QPushButton::clicked, this, [this] {
        if (!context_.prompts.ask(patch_texts::deleteAllLampsQuestion(), {}, UserPrompts::Preselected::No))
            return;
        context_.sender.send(lampDeleteAll(context_.link.modelCode()), kWriteDelayMs);
    });
    connect(addRdm_, &QPushButton::clicked, this, &CDlgLampConfiguration::addRdmLamps);
    connect(&context_.link, &LinkStatus::connectedChanged, this, &CDlgLampConfiguration::updateEnabling);
    updateEnabling();
    const CDataModel* model = &context_.model;
    connect(model, &CDataModel::lampChanged, this, &CDlgLampConfiguration::showLamp);
    connect(model, &CDataModel::lampsCleared, this, &CDlgLampConfiguration::allLampsDeleted);
    connect(model, &CDataModel::libraryNamesChanged, this, &CDlgLampConfiguration::rebuildModels);
}

void CDlgLampConfiguration::updateEnabling()
{
    connection_controls::enableWhenConnected({refresh_, addRdm_, deleteOne_, deleteAll_}, context_.link.isConnected());
}

// A lamp the controller never reported keeps what the row shows.
void CDlgLampConfiguration::showLamp(int lampNo)
{
    const LampRecord* record = context_.model.lamp(lampNo);
    if (!record || record->number != lampNo)
        return;
    const int row = lampNo - 1;
    grid_->setOn(row, ColEnabled, record->enabled);
    grid_->setText(row, ColName, record->name);
    grid_->setText(row, ColModel, lamp_rules::modelOfSlot(record->librarySlot, models_));
    grid_->setText(row, ColDmxStart, QString::number(record->dmxStart));
    grid_->setText(row, ColChannels, QString::number(record->channels));
}

void CDlgLampConfiguration::rebuildModels()
{
    models_ = lamp_rules::modelList(context_.model.libraryNames());
    grid_->setChoices(ColModel, models_);
    for (int n = 1; n <= kRows; ++n) {
        const LampRecord* record = context_.model.lamp(n);
        if (record && record->number == n)
            grid_->setText(n - 1, ColModel, lamp_rules::modelOfSlot(record->librarySlot, models_));
    }
}

void CDlgLampConfiguration::allLampsDeleted()
{
    for (int row = 0; row < kRows; ++row) {
        grid_->setOn(row, ColEnabled, true);
        for (int column = ColName; column <= ColRemark; ++column)
            grid_->setText(row, column, QString());
    }
}

bool CDlgLampConfiguration::endEdit(const EditGrid::CellEdit& edit)
{
    if (edit.column == ColEnabled) {
        if (edit.oldOn != edit.newOn)
            sendRow(edit.row);
        return true;
    }
    const auto column = lamp_rules::LampColumn(edit.column + 1);
    if (const auto refusal = lamp_rules::checkLampCell(column, edit.newText, models_)) {
        if (!refusal->message.isEmpty())
            context_.prompts.tell(refusal->message, patch_texts::prompt());
        return false;
    }
    QString text = edit.newText;
    if (column == lamp_rules::LampColumn::Model) {
        text = text.trimmed();
        grid_->setText(edit.row, edit.column, text);
    }
    if (text != edit.oldText)
        sendRow(edit.row);
    return true;
}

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
    context_.sender.send(lampDeleteOne(context_.link.modelCode(), row + 1), kWriteDelayMs);
}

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
        if (row >= kRows)
            break;
        // A device that has not told its address or footprint would be patched as address 0.
        if (device.startAddress < 1 || device.footprint < 0 || device.startAddress > lamp_rules::kLastDmxAddress
            || device.footprint > lamp_rules::kMaxChannels)
            continue;
        LampValues lamp;
        lamp.lampNo = row + 1;
        lamp.enabled = true;
        lamp.name = gbk::decode(gbk::encode(device.name).left(lamp_rules::kNameBytes));
        lamp.dmxStart = device.startAddress;
        lamp.channels = device.footprint;
        lamp.librarySlot = 0;
        grid_->setOn(row, ColEnabled, true);
        grid_->setText(row, ColName, lamp.name);
        grid_->setText(row, ColDmxStart, QString::number(device.startAddress));
        grid_->setText(row, ColChannels, QString::number(device.footprint));
        context_.tableWrites.writeLamp(lamp, kRdmLampDelayMs);
        ++row;
    }
}
