/*
 * Builds the pages stacked in one grid cell, swaps which of them is visible, and turns ribbon
 * commands either into a page change or into a request signal. Link state comes back through the
 * setters, which store it and emit stateChanged() so that listeners can ask commandState() again.
 * The page command on show and the connected flag also decide whether the offline banner is
 * visible, so both are stored before updateOfflineBanner() runs. The port and model-name boxes
 * belong to others and are attached later; until then their accessors do nothing or return empty
 * values.
 */
#include "vantor/app/vantor_view.h"

#include "vantor/app/command_ids.h"
#include "vantor/app/port_entries.h"
#include "vantor/app/text_log.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_texts.h"

#include "controls/refreshing_combo_box.h"
#include "controls/wheel_policy.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

CVantorView::CVantorView(QWidget* parent, PageContext* pages) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("vantorView"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* host = new QWidget(this);
    auto* layout = new QGridLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    realPages_ = pages != nullptr;
    // Lives in the main window's status bar, so no page loses height to it.
    offlineBanner_ = new QLabel(page_texts::notConnected(), this);
    offlineBanner_->setObjectName(QStringLiteral("offlineBanner"));
    offlineBanner_->setStyleSheet(
        QStringLiteral("QLabel { background: #fff4ce; color: #5c4400; padding: 0px 8px; }"));

    // Each page lands in the slot of its id. page() and showPage() use these slots without a null
    // check, so the table has to supply a page for every id.
    for (const PageEntry& entry : pageTable()) {
        CDlgBase* page = createPage(entry, host, pages);
        // Pages are children of the view, never windows of their own.
        page->setWindowFlags(Qt::Widget);
        page->setAccessibleName(QString::fromUtf8(entry.caption));
        wheel_policy::applyTo(page);
        // All pages share cell (0, 0) and start hidden, so exactly one must be shown at a time or
        // they would overlap.
        layout->addWidget(page, 0, 0);
        page->hide();
        pages_[static_cast<size_t>(entry.id)] = page;
    }
    setWidget(host);
    // The first page is shown directly, not through showPage(): no signal is emitted and its
    // onShownByRibbon() does not run here.
    page(PageId::LightScene)->show();
    visiblePageCommand_ = command_id::kLightScene;
    updateOfflineBanner();
}

void CVantorView::updateOfflineBanner()
{
    const PageEntry* entry = pageForCommand(visiblePageCommand_);
    const bool show = realPages_ && !connected_ && entry && needsControllerToShowData(*entry);
    offlineBanner_->setVisible(show);
}

CDlgBase* CVantorView::page(PageId id) const
{
    return pages_[static_cast<size_t>(id)];
}

// The command is stored before stateChanged(), so listeners that query the view already see the
// new page. The page's own onShownByRibbon() runs after that, and pageShown() comes last. An
// unknown command returns before anything is hidden.
bool CVantorView::showPage(int commandId)
{
    const PageEntry* entry = pageForCommand(commandId);
    if (!entry)
        return false;
    CDlgBase* shown = page(entry->id);
    for (CDlgBase* other : pages_) {
        if (other != shown)
            other->hide();
    }
    shown->show();
    visiblePageCommand_ = commandId;
    updateOfflineBanner();
    emit stateChanged();
    shown->onShownByRibbon();
    emit pageShown(commandId);
    return true;
}

command_rules::ViewState CVantorView::viewState() const
{
    // Filled by position: the order must match the members of ViewState, and swapped booleans
    // would still compile.
    return {busy_, connected_, visiblePageCommand_, simulationOffered_, simulating_};
}

command_rules::CommandState CVantorView::commandState(int commandId) const
{
    return command_rules::stateOf(commandId, viewState());
}

bool CVantorView::handleCommand(int commandId)
{
    // The ribbon never sends a disabled command; a late click is dropped all the same.
    if (!commandState(commandId).enabled)
        return false;
    // Page commands are used up here; the switch sees only commands that have no page.
    if (showPage(commandId))
        return true;
    switch (commandId) {
    case command_id::kConnect:
        emit connectRequested();
        return true;
    case command_id::kDisconnect:
        emit disconnectRequested();
        return true;
    case command_id::kRestartDevices:
        emit restartRequested();
        return true;
    case command_id::kSimulationMode:
        emit simulationRequested();
        return true;
    case command_id::kPortCombo:
        return true;  // the selection is read when connecting
    default:
        return false;
    }
}

void CVantorView::attachConnectionControls(QComboBox* portCombo, QLineEdit* modelName)
{
    portCombo_ = portCombo;
    modelName_ = modelName;
    // Only a RefreshingComboBox announces that its list is about to open; a plain combo box keeps
    // its entries until refreshPorts() or setPortNames() is called.
    if (auto* refreshing = qobject_cast<RefreshingComboBox*>(portCombo))
        connect(refreshing, &RefreshingComboBox::aboutToShowPopup, this, &CVantorView::refreshPorts);
}

void CVantorView::setPortSource(PortSource source)
{
    portSource_ = std::move(source);
}

void CVantorView::refreshPorts()
{
    if (portSource_)
        setPortNames(portSource_());
}

QStringList CVantorView::portNames() const
{
    QStringList names;
    if (portCombo_) {
        // Reads the item data, which holds the port itself; the visible text is only a label.
        for (int i = 0; i < portCombo_->count(); ++i)
            names.append(portCombo_->itemData(i).toString());
    }
    return names;
}

void CVantorView::setPortNames(const QStringList& ports)
{
    if (!portCombo_)
        return;
    // Must be read before clear(), which drops the selection along with the items.
    const QString previous = currentPort();
    portCombo_->clear();
    for (const PortEntry& entry : port_entries::fromPorts(ports)) {
        portCombo_->addItem(entry.label, entry.port);
        portCombo_->setItemData(portCombo_->count() - 1, entry.toolTip, Qt::ToolTipRole);
    }
    // The search goes by port, not by label or row. With COM5 selected, a new list that still
    // holds COM5 selects it at whatever row it now has; without it the first row is taken, and an
    // empty list gives -1, no selection.
    const int kept = portCombo_->findData(previous);
    portCombo_->setCurrentIndex(kept >= 0 ? kept : (ports.isEmpty() ? -1 : 0));
    portCombo_->setToolTip(currentPort());
}

QString CVantorView::addressText() const
{
    return addressBox_ ? addressBox_->currentText().trimmed() : QString();
}

QString CVantorView::currentPort() const
{
    return portCombo_ ? portCombo_->currentData().toString() : QString();
}

void CVantorView::setCurrentPort(const QString& port)
{
    if (!portCombo_)
        return;
    // A port that is not listed leaves the selection as it was; the tool tip then still names the
    // selected port.
    const int index = portCombo_->findData(port);
    if (index >= 0)
        portCombo_->setCurrentIndex(index);
    portCombo_->setToolTip(currentPort());
}

void CVantorView::setModelName(const QString& name)
{
    if (modelName_)
        modelName_->setText(name);
}

QString CVantorView::modelName() const
{
    return modelName_ ? modelName_->text() : QString();
}

void CVantorView::setConnected(bool connected)
{
    if (connected_ == connected)
        return;
    connected_ = connected;
    updateOfflineBanner();
    emit stateChanged();
    // A page left on show across a reconnect would keep what the last controller said.
    if (connected) {
        // Runs only on the change to connected, so a repeated setConnected(true) does not reload
        // the page. pageShown() is not emitted, since the visible page stays the same.
        if (const PageEntry* entry = pageForCommand(visiblePageCommand_))
            page(entry->id)->onShownByRibbon();
    }
}

void CVantorView::setSimulation(bool offered, bool simulating)
{
    // Returning on equal values keeps stateChanged() for real changes.
    if (simulationOffered_ == offered && simulating_ == simulating)
        return;
    simulationOffered_ = offered;
    simulating_ = simulating;
    emit stateChanged();
}

void CVantorView::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit stateChanged();
}

void CVantorView::initialUpdate(const QStringList& ports, const QString& programFolder)
{
    setPortNames(ports);
    // setPortNames() may have kept an earlier selection; start-up always goes to the first entry.
    if (portCombo_ && portCombo_->count() > 0)
        portCombo_->setCurrentIndex(0);
    TextLog& log = TextLog::instance();
    log.setTimeStamps(true);
    log.open(programFolder);
}

void CVantorView::beginShutdown()
{
    if (closing_)
        return;
    // Set before the signals, so a slot that asks isClosing() already gets true, and a second call
    // emits nothing.
    closing_ = true;
    emit closingStarted();
    emit farewellRequested();
}
