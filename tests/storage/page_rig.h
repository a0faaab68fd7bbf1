#pragma once
#include "fake_scheduler.h"
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"
#include "sim/usb/simulated_usb_storage.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/storage/backup_restore_dialogs.h"
#include "vantor/storage/dlg_backup_restore.h"
#include "vantor/storage/usb_storage_service.h"
#include "vantor/transfer/data_model.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/sender_transfer_link.h"
#include "vantor/transfer/transfer_engine.h"

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

class PageRig;

// Scripted answers for every modal step of the page; records what the page showed.
class ScriptedDialogs : public BackupRestoreDialogs {
public:
    explicit ScriptedDialogs(PageRig& rig) : rig_(rig) {}

    QString chooseOpenFile(const QString& filter, const QString& defaultExtension) override;
    QString chooseSaveFile(const QString& filter, const QString& defaultName) override;
    bool ask(const QString& question) override;
    void tell(const QString& text, const QString& caption) override;
    void runProgress() override;
    void closeProgress() override { progressClosed = true; }
    void runWait(const QString& caption, const QString& message) override;
    void closeWait() override { waitClosed = true; }

    // Script.
    std::deque<QString> files;       // next file dialog choices; empty = cancel
    bool answerYes = true;
    int waitPatienceMs = 60000;      // the user closes the wait dialog after this much fake time

    // Record.
    QStringList filters;
    QStringList defaultNames;
    QStringList questions;
    QStringList told;                // "caption|text"
    QStringList results;             // result boxes of the progress dialog
    int progressRuns = 0;
    bool progressClosed = false;
    QStringList waits;               // "caption|message"
    bool waitClosed = false;

private:
    PageRig& rig_;
};

// The page wired to the simulated controller in one thread: frames go to the controller's
// behaviour, its answers come back through the real receive dispatcher as the fake clock runs.
// The USB side is the simulated storage on the service's own worker thread.
class PageRig : public FrameSender {
public:
    explicit PageRig(std::uint8_t modelCode = 0xB3, int usbImageBytes = 8192, bool usbPresent = true);
    ~PageRig() override;

    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;
    // Delivers answers and steps the fake clock (and the UI event loop, for the USB worker)
    // until `done` or the fake-time limit.
    bool runUntil(const std::function<bool()>& done, qint64 limitMs = 600000);
    void click(int id);

    QTemporaryDir folder;
    FakeScheduler scheduler;
    roomsim::RoomController controller;
    roomsim::FrameIntake intake;
    ReceiveDispatcher dispatcher;
    SenderTransferLink link;
    CDataModel model;
    ProgressState progress;
    TransferEngine engine;
    std::shared_ptr<SimulatedUsbStorage> usbStorage;
    std::unique_ptr<UsbStorageService> usb;
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<CDlgBackupRestore> page;
    QObject handlerContext;

    std::vector<QByteArray> sentToController;
    std::deque<QByteArray> pendingAnswers;
    bool silent = false;
};
