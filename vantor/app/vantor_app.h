#pragma once
#include <QStringList>

#include <functional>
#include <memory>

class CMainFrame;
class QSettings;

// Start-up and exit of vantor.
class CVantorApp {
public:
    using PortLister = std::function<QStringList()>;

    // Framework state in `settings` (nullptr: the user's own settings), ports from `listPorts`
    // (empty: the machine's serial ports, then the running simulators), log below
    // `programFolder` (empty: the program's folder).
    explicit CVantorApp(QSettings* settings = nullptr, PortLister listPorts = {}, QString programFolder = {});
    ~CVantorApp();

    // Creates and shows the main window. False when it could not be created.
    bool initInstance();
    // Closes the text log.
    int exitInstance();

    CMainFrame* mainFrame() const { return frame_.get(); }

private:
    std::unique_ptr<QSettings> ownedSettings_;
    QSettings* settings_;
    PortLister listPorts_;
    QString programFolder_;
    std::unique_ptr<CMainFrame> frame_;
};

// The machine's serial ports, then the ports announced by running simulators.
QStringList listAvailablePorts();
