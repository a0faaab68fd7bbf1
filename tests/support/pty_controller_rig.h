#pragma once
#include "scripted_prompts.h"
#include "sim/transport/simulator.h"
#include "vantor/app/controller_services.h"

#include <QStringList>

#include <functional>
#include <memory>

// The program's controller objects on the real serial link (CComLink on its own thread) against
// roomsim on a pseudo-terminal, in real time: the connection scan, the rate switch and every
// transfer go through the production link session. A test that sets no reply checksum rule plays
// against the controller variant of this run (controller_variant.h).
class PtyControllerRig {
public:
    explicit PtyControllerRig(const roomsim::SimulatorOptions& options);
    ~PtyControllerRig();

    bool startSimulator(QString* error);
    // "连  接" to the simulator's port; with `connectTimeReads` the reads run as in the program.
    void connect(bool connectTimeReads = true);
    // The same through another port name (a serial device server's address, for instance).
    void connectVia(const QString& port, bool connectTimeReads = true);
    // Processes events until `done` or the real-time limit.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs);
    bool waitForResult(int timeoutMs);

    roomsim::Simulator& simulator() { return *sim_; }
    LinkSession& session() { return services->link(); }
    TransferEngine& engine() { return services->transfer(); }
    const CDataModel& model() const { return services->model(); }
    bool connected() { return services->link().isConnected(); }

    QtScheduler scheduler;
    std::unique_ptr<ControllerServices> services;
    ScriptedPrompts prompts;
    // What pages are built on, over the serial link.
    std::unique_ptr<PageContext> context;
    // Result boxes of the progress dialog, in order.
    QStringList results;
    QString lastResultText() const { return results.isEmpty() ? QString() : results.last(); }

private:
    std::unique_ptr<roomsim::Simulator> sim_;
    QObject context_;
};
