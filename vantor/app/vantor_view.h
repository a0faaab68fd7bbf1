#pragma once
#include "vantor/app/command_rules.h"
#include "vantor/app/page_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <array>
#include <functional>

class CDlgBase;
class QLabel;
struct PageContext;

// Hosts the eight editor pages (created once, exactly one visible) and is the link-facing
// surface of the main window: the ribbon's connection commands come out as signals, and the
// link's state (connected, busy in RDM mode, model name, ports) comes in through setters.
class CVantorView : public QScrollArea {
    Q_OBJECT
public:
    // Without a page context (shell tests) the pages are placeholders.
    explicit CVantorView(QWidget* parent = nullptr, PageContext* pages = nullptr);

    CDlgBase* page(PageId id) const;
    // The command of the visible page.
    int visiblePageCommand() const { return visiblePageCommand_; }
    // Shows the page of a page command and hides the seven others. False for other commands.
    bool showPage(int commandId);

    // Runs a ribbon command handled by the view. False when the view has no handler for it.
    bool handleCommand(int commandId);
    command_rules::ViewState viewState() const;
    command_rules::CommandState commandState(int commandId) const;

    // The ribbon's port box and model-name box, which the view fills. The box shows a label per
    // port (see port_entries.h); ports go in and come out as the link knows them.
    void attachConnectionControls(QComboBox* portCombo, QLineEdit* modelName);
    QComboBox* portCombo() const { return portCombo_; }
    // "IP地址:": a network controller's address; when filled, "连  接" uses it instead of the
    // port box.
    void attachAddressBox(QComboBox* addressBox) { addressBox_ = addressBox; }
    QString addressText() const;
    QStringList portNames() const;
    // Refills the box, keeping the selected port when it is still listed.
    void setPortNames(const QStringList& ports);
    QString currentPort() const;
    void setCurrentPort(const QString& port);
    // Where the box's list comes from when it is opened, so that an adapter plugged in after
    // start-up shows up.
    using PortSource = std::function<QStringList()>;
    void setPortSource(PortSource source);
    void refreshPorts();
    void setModelName(const QString& name);
    QString modelName() const;

    bool isConnected() const { return connected_; }
    void setConnected(bool connected);
    // The controller is in RDM mode: everything but the library page and the port box waits.
    bool isBusy() const { return busy_; }
    void setBusy(bool busy);
    bool isClosing() const { return closing_; }
    // 模拟模式: whether the program has a simulated controller, and whether the link is on it.
    void setSimulation(bool offered, bool simulating);
    bool isSimulating() const { return simulating_; }
    // Says so while the page on show holds controller data and no controller is connected; the
    // main window puts it in its status bar.
    QLabel* offlineBanner() const { return offlineBanner_; }

    // First update after the window exists: lists the ports, selects the first and opens the
    // text log below `programFolder`.
    void initialUpdate(const QStringList& ports, const QString& programFolder);

    // Main window closing: marks the view closing first (the dispatcher drops further input),
    // then asks for the farewell, whether or not a port is open.
    void beginShutdown();

signals:
    // "连  接", "断  开", "重启设备": the link carries them out.
    void connectRequested();
    void disconnectRequested();
    void restartRequested();
    // "模拟模式": connect to the simulated controller inside the program.
    void simulationRequested();
    // Emitted in this order by beginShutdown().
    void closingStarted();
    void farewellRequested();
    // A page became visible (after its own onShownByRibbon()).
    void pageShown(int commandId);
    // Something that enables or checks ribbon items changed.
    void stateChanged();

private:
    void updateOfflineBanner();

    std::array<CDlgBase*, kPageCount> pages_{};
    bool realPages_ = false;
    QLabel* offlineBanner_ = nullptr;
    int visiblePageCommand_ = 0;
    bool connected_ = false;
    bool busy_ = false;
    bool closing_ = false;
    bool simulationOffered_ = false;
    bool simulating_ = false;
    QPointer<QComboBox> portCombo_;
    PortSource portSource_;
    QPointer<QLineEdit> modelName_;
    QPointer<QComboBox> addressBox_;
};
