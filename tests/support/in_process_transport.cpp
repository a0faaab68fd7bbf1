/*
 * Plays the serial port between the program and the simulated controller. send runs the controller
 * at once but only queues its answers. They reach the program through deliverNext, one burst per
 * call, where some may be dropped or damaged on purpose.
 */
#include "in_process_transport.h"

#include "common/scheduler.h"

InProcessTransport::InProcessTransport(Scheduler& scheduler, roomsim::RoomController& controller)
    : scheduler_(scheduler), controller_(controller)
{
}

void InProcessTransport::open(const QString& portName, quint32 baudRate)
{
    baudRate_ = baudRate;
    open_ = true;
    // A real port reports back later, never from inside the request.
    scheduler_.startSingleShot(0, [this, portName] { emit openResult(true, portName); });
}

void InProcessTransport::close()
{
    open_ = false;
    pending_.clear();
}

void InProcessTransport::send(const QByteArray& frame, int, const QByteArray&)
{
    if (!open_)
        return;
    sent.push_back(frame);
    // The frame is recorded in sent but never reaches the controller, whose state therefore stays
    // as it was.
    if (silent)
        return;
    for (const roomsim::Unit& unit : intake_.feed(frame)) {
        for (const roomsim::Answer& answer : controller_.handle(unit)) {
            controller_.answerSent(answer);
            if (!answer.bytes.isEmpty())
                pending_.push_back(answer.bytes);
        }
    }
}

bool InProcessTransport::deliverNext()
{
    // What the controller sends on its own (recording progress) comes on the rig's clock.
    if (open_ && !silent) {
        for (const roomsim::Answer& report : controller_.tick(scheduler_.nowMs())) {
            if (!report.bytes.isEmpty())
                pending_.push_back(report.bytes);
        }
    }
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    while (!pending_.empty()) {
        QByteArray answer = pending_.front();
        pending_.pop_front();
        // Draws run from 0 up to but not including 1, so a share of 0 drops nothing and 1 drops
        // everything. A dropped answer is skipped within the same call, so a result of true means
        // a burst was really delivered.
        if (chance(random) < dropShare) {
            ++answersDropped;
            continue;
        }
        if (chance(random) < corruptShare) {
            ++answersCorrupted;
            const int at = int(answer.size() / 2);
            answer[at] = char(answer.at(at) ^ 0x5A);
        }
        emit burstReceived(answer);
        return true;
    }
    return false;
}
