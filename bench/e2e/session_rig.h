#pragma once
#include "common/scheduler.h"
#include "vantor/app/controller_services.h"

#include "sim/transport/simulator.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The program's controller objects (ControllerServices: link session, exchange slot, transfer
// engine, connect-time reads) on the serial link against the paced simulated controller on a
// pty, all on this thread.
class SessionRig {
public:
    // `sceneFileBytes`: size of each of the 16 scene-effect files the controller holds.
    // `splitGapMs`: every answer of the controller is cut once and its second part arrives this
    // much later, as through a USB-serial adapter (0: whole).
    explicit SessionRig(int sceneFileBytes = 4096, int splitGapMs = 0);
    ~SessionRig();

    bool start();
    // "连  接" on the simulator's port, then the connect-time reads to their result.
    // Milliseconds from the click to the result, or -1.
    qint64 connectAndRead(int timeoutMs);
    // The 16 scene-effect files into one package. Milliseconds, or -1.
    qint64 sceneEffectBackup(int timeoutMs);
    // Scene-effect mode 1 alone: backed up into a file, then that file loaded into mode 2.
    // Milliseconds, or -1.
    qint64 singleBackup(int timeoutMs);
    qint64 singleLoad(int timeoutMs);
    void disconnect();

    // Shortest time the traffic seen so far could take: per exchange, the longer of the request
    // held on the line (its wire time and its sender's pause) and the answer's wire time at its
    // rate (whole frames are handed over as their last byte arrives, without settling); plus the
    // pause after opening the port.
    struct Floor {
        double wireMs = 0;
        double pausesMs = 0;
        int exchanges = 0;
        double totalMs() const { return wireMs + pausesMs; }
    };
    // With `trace`, prints each exchange: when its request arrived, its floor and the time
    // until the next request.
    Floor floor(bool trace = false) const;
    QString lastResult() const { return lastResult_; }
    // Requests the controller received twice in a row: resends after a lost or damaged answer.
    int retries() const;

    static bool waitFor(const std::function<bool()>& done, int timeoutMs);

private:
    class RecordingTransport;
    bool waitForResult(int timeoutMs);

    std::unique_ptr<roomsim::Simulator> sim_;
    QtScheduler scheduler_;
    std::unique_ptr<ControllerServices> services_;
    QTemporaryDir dir_;
    int sceneFileBytes_;
    int splitGapMs_;
    int results_ = 0;
    QString lastResult_;

    mutable std::mutex trafficMutex_;
    QElapsedTimer sinceStart_;
    std::vector<std::pair<qint64, QString>> traffic_;  // the simulator's traffic lines (ms, text)
    QHash<QByteArray, int> delays_;    // frame (first 48 bytes, as logged) -> pause after it
};
