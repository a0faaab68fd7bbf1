#pragma once
#include "controller_rig.h"

// The shared controller rig under the names the exchange tests use: connected, with the
// keep-alive out of the way (its own tests cover it), and what the connection sent forgotten.
class InProcessController {
public:
    // Connects first, as the program does, so the dispatcher learns how the controller
    // (controller_variant) ends its replies; what that sent is not kept in `sentToController`.
    explicit InProcessController(std::uint8_t modelCode = 0xB3);

    bool runUntil(const std::function<bool()>& done, qint64 limitMs = 600000) { return rig.runUntil(done, limitMs); }
    // Until the job is idle (finished or given up).
    bool runToEnd(qint64 limitMs = 600000) { return rig.runToIdle(limitMs); }
    roomsim::ControllerState& state() { return rig.state(); }

    ControllerRig rig;
    FakeScheduler& scheduler;
    LinkSession& link;
    const CDataModel& model;
    ProgressState& progress;
    TransferEngine& engine;
    ConnectTimeReads& reads;
    std::vector<QByteArray>& sentToController;

    // Faults on the controller's answers.
    double& dropShare;
    double& corruptShare;
    bool& silent;
    int& answersDropped;
    int& answersCorrupted;

    QString lastResultText;
    int results = 0;

private:
    QObject context_;
};
