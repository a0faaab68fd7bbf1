/*
 * Shows the fixtures of the model's device table in a fixed grid and turns the page's buttons and
 * clicks into controller commands, searches and a configuration dialog. The model's change signal
 * leads to render, which rewrites the grid from the table, while the link's signals lead to
 * updateEnabling. A start address written in the dialog is remembered here and passed to the RDM
 * search object once the matching answer arrives through the dispatcher. Grid rows count from 0
 * and table keys from 1, so lookups add one.
 */
#include "vantor/rdm/dlg_rdm_mgt.h"

#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/data_model.h"
#include "vantor/page/user_prompts.h"
#include "vantor/rdm/dlg_rdm_configuration.h"
#include "vantor/rdm/rdm_parameters.h"
#include "vantor/rdm/rdm_search.h"
#include "vantor/rdm/rdm_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kSwitchDelayMs = 100;
// One width for each entry of Column, in that order. The constructor reads eight of them, so a new
// column needs a width here as well as a header text and a larger count.
constexpr int kColumnWidths[] = {30, 150, 150, 150, 90, 90, 100, 130};
}  // namespace

CDlgRdmMgt::CDlgRdmMgt(PageContext& context, QWidget* parent)
    : CDlgBase(parent),
      context_(context),
      grid_(new QTableWidget(kRows, 8, this)),
      search_(new QPushButton(QStringLiteral("搜索"), this)),
      leave_(new QPushButton(QStringLiteral("退出RDM"), this)),
      configuration_(new CDlgRdmConfiguration(context, this))
{
    auto* caption = new QLabel(QStringLiteral("RDM配置"), this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("UID"), QStringLiteral("灯具名称"),
                                      QStringLiteral("型号"), QStringLiteral("DMX起始地址"), QStringLiteral("占用通道数"),
                                      QStringLiteral("备注"), QStringLiteral("高级设置")});
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(true);
    for (int c = 0; c < 8; ++c)
        grid_->setColumnWidth(c, kColumnWidths[c]);
    // The cells are all created up front because item() returns null for a cell that was never
    // set, and render dereferences it unchecked. The ID text is written just here: row 0 shows 1,
    // matching key 1 in the device table.
    for (int r = 0; r < kRows; ++r) {
        grid_->setItem(r, ColId, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = ColUid; c <= ColAdvanced; ++c)
            grid_->setItem(r, c, new QTableWidgetItem);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(caption);
    buttons->addStretch(1);
    buttons->addWidget(search_);
    buttons->addWidget(leave_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);

    connect(search_, &QPushButton::clicked, this, &CDlgRdmMgt::search);
    connect(leave_, &QPushButton::clicked, this, &CDlgRdmMgt::leaveRdm);
    connect(grid_, &QTableWidget::cellClicked, this, &CDlgRdmMgt::cellClicked);
    connect(&context_.model, &CDataModel::rdmDevicesChanged, this, &CDlgRdmMgt::render);
    connect(&context_.link, &LinkStatus::rdmModeChanged, this, &CDlgRdmMgt::updateEnabling);
    connect(&context_.link, &LinkStatus::connectedChanged, this, &CDlgRdmMgt::updateEnabling);
    // Keeps the pair for addressAnswered, which takes the address from here and not from the
    // answer's data. A later write replaces it.
    connect(configuration_, &CDlgRdmConfiguration::startAddressWritten, this,
            [this](const RdmUid& uid, int address) { addressWritten_ = std::pair(uid, address); });
    context_.dispatcher.addHandler(ReceiveRoute::RdmPage, this, [this](const QByteArray& f) { addressAnswered(f); });
    // The signals report later changes, so the present table and link state have to be shown once
    // by hand.
    render();
    updateEnabling();
}

// Sending does not touch the buttons: they change when the link reports its new RDM mode.
void CDlgRdmMgt::enterRdm()
{
    if (context_.link.isConnected())
        context_.sender.send(rdm::modeSwitch(context_.link.modelCode(), true), kSwitchDelayMs);
}

void CDlgRdmMgt::leaveRdm()
{
    context_.sender.send(rdm::modeSwitch(context_.link.modelCode(), false), kSwitchDelayMs);
}

void CDlgRdmMgt::search()
{
    // The search button is enabled by the connection alone, so the missing RDM mode is caught here
    // and explained to the user.
    if (!context_.link.rdmMode()) {
        context_.prompts.tell(rdm_texts::enterRdmFirst(), rdm_texts::prompt());
        return;
    }
    if (!context_.rdm)
        return;
    if (context_.rdm->start())
        context_.prompts.runProgress();
    // The grid holds keys 1 to 100. With 120 fixtures reported, the user is told the number, since
    // those beyond row 100 have no place in the list.
    if (context_.rdm->reportedCount() > kRows)
        context_.prompts.tell(rdm_texts::moreThanTheList().arg(context_.rdm->reportedCount()), rdm_texts::prompt());
}

void CDlgRdmMgt::cellClicked(int row, int column)
{
    if (column != ColAdvanced)
        return;
    const auto& devices = context_.model.rdmDevices();
    const auto found = devices.find(row + 1);
    // An empty row names no fixture: nothing is sent to an all-zero UID.
    if (found == devices.end())
        return;
    configuration_->openFor(found->second.uid, found->second.model);
}

// Rewrites every row, also those without a device, so that entries left from an earlier search
// disappear. The ID and remark columns are left alone.
void CDlgRdmMgt::render()
{
    const auto& devices = context_.model.rdmDevices();
    for (int r = 0; r < kRows; ++r) {
        const auto found = devices.find(r + 1);
        const bool has = found != devices.end();
        const RdmDeviceRecord device = has ? found->second : RdmDeviceRecord{};
        grid_->item(r, ColUid)->setText(has ? uidText(device.uid) : QString());
        grid_->item(r, ColName)->setText(has ? device.name : QString());
        grid_->item(r, ColModel)->setText(has ? device.model : QString());
        grid_->item(r, ColStartAddress)->setText(has ? QString::number(device.startAddress) : QString());
        grid_->item(r, ColFootprint)->setText(has ? QString::number(device.footprint) : QString());
        grid_->item(r, ColAdvanced)->setText(has ? rdm_texts::advancedSettings() : QString());
    }
}

void CDlgRdmMgt::updateEnabling()
{
    const bool connected = context_.link.isConnected();
    const bool rdm = context_.link.rdmMode();
    search_->setEnabled(connected);
    search_->setToolTip(connected ? QString() : rdm_texts::needsConnection());
    leave_->setEnabled(connected && rdm);
    // The missing connection is named before the missing RDM state, because without a connection
    // the second hint would not help.
    leave_->setToolTip(!connected ? rdm_texts::needsConnection() : rdm ? QString() : rdm_texts::needsRdmState());
}

void CDlgRdmMgt::addressAnswered(const QByteArray& frame)
{
    // Answers for other parameters or other fixtures arrive here too. One passes if it concerns
    // the start address and comes from the fixture last written to.
    const std::optional<rdm::Answer> answer = rdm::readAnswer(frame);
    if (!answer || answer->code != RdmParameter::StartAddress || !addressWritten_
        || addressWritten_->first != answer->uid || !context_.rdm)
        return;
    context_.rdm->startAddressWritten(addressWritten_->first, addressWritten_->second);
}

CDlgBase* makeRdmPage(PageContext& context, QWidget* parent)
{
    return new CDlgRdmMgt(context, parent);
}
