#pragma once
#include "fake_scheduler.h"
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/transfer/data_model.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/sender_transfer_link.h"
#include "vantor/transfer/transfer_engine.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <random>

// The PC side (engine, reads, model, progress) wired through the real receive dispatcher to the
// simulated controller's behaviour, all in one thread on a fake clock. Answers wait in a queue
// and reach the dispatcher one burst each as `runUntil` steps time.
class InProcessController : public FrameSender {
public:
    explicit InProcessController(std::uint8_t modelCode = 0xB3);

    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;

    // Steps the fake clock in small steps, delivering queued answers, until `done` or `limitMs`.
    bool runUntil(const std::function<bool()>& done, qint64 limitMs = 600000);
    // Until the job is idle (finished or given up).
    bool runToEnd(qint64 limitMs = 600000) { return runUntil([this] { return engine.job().idle(); }, limitMs); }

    roomsim::ControllerState& state() { return controller.state(); }

    // Faults on the controller's answers.
    double dropShare = 0.0;
    double corruptShare = 0.0;
    bool silent = false;
    std::mt19937 random{7};

    FakeScheduler scheduler;
    roomsim::RoomController controller;
    roomsim::FrameIntake intake;
    ReceiveDispatcher dispatcher;
    SenderTransferLink link;
    CDataModel model;
    ProgressState progress;
    TransferEngine engine;
    ConnectTimeReads reads;
    QObject handlerContext;

    std::vector<QByteArray> sentToController;
    std::deque<QByteArray> pendingAnswers;
    QString lastResultText;
    int results = 0;
    long long answersDropped = 0;
    long long answersCorrupted = 0;
};
