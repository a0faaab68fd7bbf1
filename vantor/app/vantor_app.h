#pragma once
#include <QStringList>

#include <functional>
#include <memory>

class CDlgProgress;
class CMainFrame;
class ControllerServices;
class ControllerWiring;
class QSettings;
class QtUserPrompts;
class SimulationMode;
struct PageContext;
class UsbStorageService;

// Start-up and exit of vantor.
class CVantorApp {
public:
    using PortLister = std::function<QStringList()>;

    // Framework state in `settings` (nullptr: the user's own settings), ports from `listPorts`
    // (empty: the machine's serial ports, then the running simulators), log below
    // `programFolder` (empty: the program's folder). With `controller` the pages work on it
    // (tests bring their own clock); otherwise the program makes its own.
    explicit CVantorApp(QSettings* settings = nullptr, PortLister listPorts = {}, QString programFolder = {},
                        ControllerServices* controller = nullptr);
    ~CVantorApp();

    // Creates and shows the main window. False when it could not be created.
    bool initInstance();
    // Closes the text log.
    int exitInstance();

    CMainFrame* mainFrame() const { return frame_.get(); }
    ControllerServices* controller() const { return controller_; }
    ControllerWiring* wiring() const { return wiring_; }
    SimulationMode* simulation() const { return simulation_.get(); }

private:
    void wireSimulation();

    std::unique_ptr<QSettings> ownedSettings_;
    QSettings* settings_;
    PortLister listPorts_;
    QString programFolder_;
    std::unique_ptr<ControllerServices> ownedController_;
    ControllerServices* controller_;
    std::unique_ptr<UsbStorageService> usb_;
    std::unique_ptr<CDlgProgress> progressDialog_;
    std::unique_ptr<QtUserPrompts> prompts_;
    std::unique_ptr<PageContext> pages_;
    std::unique_ptr<CMainFrame> frame_;
    ControllerWiring* wiring_ = nullptr;
    std::unique_ptr<SimulationMode> simulation_;
};
