#pragma once
#include "controller_rig.h"
#include "sim/usb/simulated_usb_storage.h"
#include "vantor/storage/dlg_backup_restore.h"
#include "vantor/storage/usb_storage_service.h"

#include <memory>

// The backup page from the program's page table on the shared controller rig, with the
// simulated USB flash on the service's own worker thread.
class PageRig {
public:
    explicit PageRig(std::uint8_t modelCode = 0xB3, int usbImageBytes = 8192, bool usbPresent = true);
    ~PageRig();

    bool runUntil(const std::function<bool()>& done, qint64 limitMs = 600000) { return controllerRig.runUntil(done, limitMs); }
    void click(int id);

    ControllerRig controllerRig;
    QTemporaryDir& folder;
    roomsim::RoomController& controller;
    TransferEngine& engine;
    ProgressState& progress;
    std::vector<QByteArray>& sentToController;
    bool& silent;
    std::shared_ptr<SimulatedUsbStorage> usbStorage;
    UsbStorageService* usb = nullptr;
    ScriptedPrompts* dialogs;
    std::unique_ptr<CDlgBackupRestore> page;
    QObject handlerContext;
};
