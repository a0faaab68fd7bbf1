/*
 * Assembles the main window from ribbon, view and status bar, and routes ribbon commands. A
 * triggered command reaches onCommand, which opens the frame's own dialogs and passes the rest to
 * the view; the view's stateChanged makes the ribbon ask for button states again. The settings
 * object is shared by the look, the address history and the controller list. Building has a fixed
 * order, since the ribbon needs the view's pages and the view needs the ribbon's boxes.
 */
#include "vantor/app/main_frame.h"

#include "vantor/app/application_look.h"
#include "vantor/app/command_ids.h"
#include "vantor/app/dlg_about_kelvo.h"
#include "vantor/app/page_table.h"
#include "vantor/app/placeholder_page.h"
#include "vantor/app/program_icon.h"
#include "vantor/app/ribbon_bar.h"
#include "vantor/app/vantor_view.h"
#include "vantor/link/network_address.h"
#include "vantor/network/dlg_network_setting.h"
#include "vantor/network/dlg_venue_rollout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

namespace {

// The text is UTF-8 and is decoded with QString::fromUtf8 when the button is built; it serves as
// both the button's label and the source of its tile icon.
struct PageButton {
    int commandId;
    const char* text;
    QRgb tile;
};

// Ribbon order of the page buttons (the view creates the pages in another order).
constexpr PageButton kPageButtons[] = {
    {command_id::kLightScene, "场景配置", qRgb(232, 136, 36)},
    {command_id::kLightLibrarySetting, "灯库配置", qRgb(70, 130, 200)},
    {command_id::kEffectLightProgram, "效果灯编程", qRgb(170, 90, 190)},
    {command_id::kSoundControl, "声控编程", qRgb(210, 70, 90)},
    {command_id::kAirConditionerProgram, "空调设置", qRgb(40, 160, 190)},
    {command_id::kCentralControlProgram, "中控设置", qRgb(90, 150, 80)},
    {command_id::kGlobalSetting, "全局设置", qRgb(110, 120, 140)},
    {command_id::kBackupRestore, "备份还原", qRgb(200, 150, 40)},
};

constexpr QRgb kNotOfferedTile = qRgb(178, 178, 178);

}  // namespace

QString CMainFrame::caption()
{
    return QStringLiteral("vantor V1.1");
}

CMainFrame::CMainFrame(QSettings& settings, QWidget* parent, PageContext* pages)
    : QMainWindow(parent), settings_(settings)
{
    setWindowTitle(caption());
    setWindowIcon(programIcon());

    ribbon_ = new RibbonBar(this);
    setMenuWidget(ribbon_);
    // Must exist before buildRibbon(), which asks the view for each page to see whether it is a
    // placeholder.
    view_ = new CVantorView(this, pages);
    setCentralWidget(view_);
    statusBar()->addWidget(view_->offlineBanner());
    simulationNote_ = new QLabel(this);
    simulationNote_->setObjectName(QStringLiteral("simulationNote"));
    simulationNote_->setStyleSheet(QStringLiteral("QLabel { background: #dbeafe; color: #1e3a8a; padding: 0px 8px; }"));
    simulationNote_->hide();
    statusBar()->addPermanentWidget(simulationNote_);
    buildRibbon();
    applyLook(application_look::storedLook(settings_));

    // The boxes are looked up by command id, so this has to follow buildRibbon(), which adds them.
    view_->attachConnectionControls(ribbon_->comboBox(command_id::kPortCombo),
                                    ribbon_->editBox(command_id::kDeviceModel));
    attachAddressBox(ribbon_->comboBox(command_id::kIpAddressCombo));
    connect(ribbon_, &RibbonBar::commandTriggered, this, &CMainFrame::onCommand);
    connect(view_, &CVantorView::stateChanged, ribbon_, &RibbonBar::refreshStates);
    // The ribbon holds no rules of its own for enabling and checking: it asks this callback, which
    // captures the frame and reads the view's current state.
    ribbon_->setStateSource([this](int commandId) { return view_->commandState(commandId); });
}

void CMainFrame::buildRibbon()
{
    using namespace command_id;
    RibbonCategory* programming = ribbon_->addCategory(QStringLiteral("灯光编程"));
    RibbonPanel* pages = programming->addPanel(QStringLiteral("编程"));
    for (const PageButton& button : kPageButtons) {
        const QString text = QString::fromUtf8(button.text);
        // The entry is used without a test, so a command added to kPageButtons needs a page in the
        // page table too.
        const PageEntry* entry = pageForCommand(button.commandId);
        // A page not built yet keeps its button, greyed in colour only: it still shows the page
        // that says so.
        const bool offered = !qobject_cast<PlaceholderPage*>(view_->page(entry->id));
        const QColor tile = offered ? QColor::fromRgb(button.tile) : QColor(kNotOfferedTile);
        QToolButton* pageButton = pages->addLargeButton(button.commandId, text, captionTileIcon(text, tile, 32));
        if (!offered) {
            pageButton->setToolTip(PlaceholderPage::notOfferedText());
            pageButton->setAccessibleDescription(PlaceholderPage::notOfferedText());
            QFont font = pageButton->font();
            font.setItalic(true);
            pageButton->setFont(font);
        }
    }

    RibbonPanel* connection = programming->addPanel(QStringLiteral("设备连接"));
    connection->addComboBox(kIpAddressCombo, QStringLiteral("IP地址:"), 108, true);
    connection->addComboBox(kPortCombo, QStringLiteral("端   口:"), 108, false);
    connection->addSmallButton(kConnect, QStringLiteral("连  接"));
    connection->addEditBox(kDeviceModel, QStringLiteral("设备型号:"), 70);
    connection->addSmallButton(kDisconnect, QStringLiteral("断  开"));
    connection->addSmallButton(kSimulationMode, QStringLiteral("模拟模式"));
    connection->addSmallButton(kNetworkSetting, QStringLiteral("网络配置"));
    connection->addSmallButton(kRestartDevices, QStringLiteral("重启设备"));
    // Both connection buttons look like buttons in every state; the lit lamp says which state
    // the link is in: green on "连  接" while connected, red on "断  开" while not.
    const std::pair<int, QColor> lamps[] = {{kConnect, QColor(40, 170, 70)}, {kDisconnect, QColor(210, 50, 40)}};
    // The buttons are found again by id, so both must have been added above before this loop runs.
    for (const auto& [commandId, lit] : lamps) {
        auto* button = qobject_cast<QToolButton*>(ribbon_->button(commandId));
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(stateLampIcon(lit));
    }
    connection->addSmallButton(kUnnamedButton1, QString());
    connection->addSmallButton(kUnnamedButton2, QString());

    // A whole venue at once: each room on a link of its own, beside the main connection.
    programming->addPanel(QStringLiteral("场馆"))->addSmallButton(kVenueRollout, QStringLiteral("批量下载"));

    RibbonCategory* about = ribbon_->addCategory(QStringLiteral("关于"));
    about->addPanel(QStringLiteral("关于"))
        ->addLargeButton(kAbout, QStringLiteral("关于"), captionTileIcon(QStringLiteral("i"), QColor(70, 130, 200), 32));
}

// An empty folder means simulation has ended and restores the plain caption.
void CMainFrame::showSimulationRoom(const QString& roomFolder)
{
    if (roomFolder.isEmpty()) {
        setWindowTitle(caption());
        simulationNote_->hide();
        return;
    }
    // Both values go in through one arg() call, so a folder name that itself contains %1 is not
    // substituted a second time.
    setWindowTitle(QStringLiteral("%1 - 模拟模式（房间：%2）").arg(caption(), roomFolder));
    simulationNote_->setText(QStringLiteral("模拟模式：已连接程序内的模拟控制器，数据保存在 %1").arg(roomFolder));
    simulationNote_->show();
}

// About, network setting and venue roll-out belong to the frame and return early; all other ids,
// page commands included, go to the view.
void CMainFrame::onCommand(int commandId)
{
    if (commandId == command_id::kAbout) {
        showAbout();
        return;
    }
    if (commandId == command_id::kNetworkSetting) {
        editNetworkControllers();
        return;
    }
    if (commandId == command_id::kVenueRollout) {
        showVenueRollout();
        return;
    }
    view_->handleCommand(commandId);
}

void CMainFrame::showAbout()
{
    CDlgAboutKelvo about(this);
    about.exec();
}

// The style is set for the whole application, while the palette goes to the ribbon and status bar
// alone, which leaves the pages in their plain colours.
void CMainFrame::applyLook(int lookId)
{
    application_look::applyStyle(lookId);
    const QPalette palette = application_look::paletteOf(application_look::lookFor(lookId));
    ribbon_->setPalette(palette);
    statusBar()->setPalette(palette);
    // Makes Qt fill the bar with the palette's window colour before it paints.
    statusBar()->setAutoFillBackground(true);
}

void CMainFrame::selectApplicationLook(int lookId)
{
    applyLook(lookId);
    application_look::storeLook(settings_, lookId);
    update();
}

// The view starts its shutdown before the event is accepted; the close is not refused here.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    view_->beginShutdown();
    event->accept();
}

void CMainFrame::attachAddressBox(QComboBox* box)
{
    box->setToolTip(QStringLiteral("网络控制器的地址（主机:端口），填写后“连  接”经网络连接；留空则用“端   口:”"));
    box->lineEdit()->setPlaceholderText(QStringLiteral("主机:端口"));
    box->addItems(network_controllers::loadHistory(settings_));
    // Adding items to an empty combo box selects the first one. Selection and text are cleared so
    // that the program starts with no address, which ControllerWiring takes as a wish for the
    // serial port.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    view_->attachAddressBox(box);
    // Kept once the address is given to the link, so the box offers it next time.
    connect(view_, &CVantorView::connectRequested, this, [this, box] {
        const QString text = box->currentText().trimmed();
        // Empty or malformed text is not remembered; the history gains only addresses that parse.
        if (!network_address::parse(text))
            return;
        const QStringList history = network_controllers::remember(network_controllers::loadHistory(settings_), text);
        network_controllers::storeHistory(settings_, history);
        // Keeps the box's own signals from firing while its list is emptied and refilled.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(history);
        // clear() also emptied the edit text, and selecting entry 0 leaves an address showing
        // there again.
        box->setCurrentIndex(0);
    });
}

// Edits a copy loaded from the settings: cancelling leaves them untouched, while accepting stores
// the new list and then has the view refresh its ports.
void CMainFrame::editNetworkControllers()
{
    CDlgNetworkSetting dialog(network_controllers::load(settings_), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    network_controllers::store(settings_, dialog.controllers());
    view_->refreshPorts();
}

void CMainFrame::showVenueRollout()
{
    // The window is created on first use and then kept. It receives venueRolloutFolder_ at that
    // moment only, so setProgramFolder() must be called earlier to have an effect.
    if (!rollout_) {
        rollout_ = new CDlgVenueRollout(settings_, venueRolloutFolder_, this);
        // Closing must only hide the window, because rollout_ is reused on the next call and would
        // otherwise point to a deleted object.
        rollout_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Shown without a modal loop, so the main window stays usable; raise and activate bring
    // forward a window that is already open.
    rollout_->show();
    rollout_->raise();
    rollout_->activateWindow();
}
