#pragma once
#include "fake_scheduler.h"
#include "in_process_transport.h"
#include "scripted_prompts.h"
#include "sim/core/room_controller.h"
#include "vantor/app/controller_services.h"
#include "vantor/page/page_context.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

class UsbStorageService;

// The program's controller objects (link session, exchange slot, transfer engine, connect-time
// reads) over the simulated controller in-process, on a fake clock, with scripted prompts: the
// PageContext that pages and exchanges are built on in tests. Pages come from the same
// make...Page functions the program's page table lists. The controller is the variant of this
// run (controller_variant.h).
class ControllerRig {
public:
    struct Options {
        std::uint8_t modelCode = 0xB3;
        // Connect through the link session's scan before the test starts.
        bool connect = true;
        // When connected, run the connect-time reads as the program does.
        bool connectTimeReads = false;
        // The keep-alive poll, the probe and the lost-link watch; off for tests of other exchanges.
        bool supervise = true;
    };

    ControllerRig();
    explicit ControllerRig(const Options& options);
    ~ControllerRig();

    // Delivers the controller's answers one burst at a time and steps the fake clock until
    // `done` or `limitMs` of fake time.
    bool runUntil(const std::function<bool()>& done, qint64 limitMs = 600000);
    // Until the exchange slot is idle (the job finished or was given up).
    bool runToIdle(qint64 limitMs = 600000);
    // "连  接" to the simulated port, through the session's scan and rate switch.
    bool connect();
    // The controller's storage over USB for the pages; the rig keeps its worker running.
    void attachUsb(std::unique_ptr<UsbStorageService> usb);

    roomsim::ControllerState& state() { return controller.state(); }
    LinkSession& session() { return services.link(); }
    TransferEngine& engine() { return services.transfer(); }
    ConnectTimeReads& reads() { return services.reads(); }
    const CDataModel& model() const { return services.model(); }
    ProgressState& progress() { return services.progress(); }
    std::vector<QByteArray>& sent() { return transport->sent; }

    QTemporaryDir folder;
    FakeScheduler scheduler;
    roomsim::RoomController controller;
    InProcessTransport* transport = nullptr;  // owned by the session
    ControllerServices services;
    ScriptedPrompts prompts;
    std::unique_ptr<UsbStorageService> usb;
    PageContext context;

private:
    QObject context_;
};
