#pragma once
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"
#include "vantor/link/link_transport.h"

#include <QByteArray>

#include <deque>
#include <random>
#include <vector>

class Scheduler;

// The simulated controller's behaviour as the link session's transport, in the test's thread:
// frames go straight into roomsim, its answers wait until `deliverNext()` hands one over as a
// burst. No line rates: every frame is understood.
class InProcessTransport : public LinkTransport {
    Q_OBJECT
public:
    InProcessTransport(Scheduler& scheduler, roomsim::RoomController& controller);

    void open(const QString& portName, quint32 baudRate) override;
    void close() override;
    void setBaudRate(quint32 baudRate) override { baudRate_ = baudRate; }
    void clearInput() override {}
    void finish() override { open_ = false; }
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;

    // Hands the oldest waiting answer to the session; false when none waits.
    bool deliverNext();
    bool hasPending() const { return !pending_.empty(); }
    void dropPending() { pending_.clear(); }
    quint32 baudRate() const { return baudRate_; }
    bool isOpen() const { return open_; }

    // Faults on the controller's answers.
    double dropShare = 0.0;
    double corruptShare = 0.0;
    bool silent = false;
    int answersDropped = 0;
    int answersCorrupted = 0;
    std::mt19937 random{7};

    // Every frame the PC sent, in order.
    std::vector<QByteArray> sent;

private:
    Scheduler& scheduler_;
    roomsim::RoomController& controller_;
    roomsim::FrameIntake intake_;
    std::deque<QByteArray> pending_;
    quint32 baudRate_ = 0;
    bool open_ = false;
};
