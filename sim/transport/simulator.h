#pragma once
#include "common/controller_protocol.h"
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"
#include "sim/protocol/system_frames.h"
#include "sim/transport/fault_plan.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The simulated room controller on a pseudo-terminal, running on a thread of its own.
//
//   roomsim::SimulatorOptions options;
//   options.fast = true;                       // tests: no line pacing
//   roomsim::Simulator sim(options);
//   sim.start();                               // opens the pty, starts the thread
//   QSerialPort port(sim.terminalPath());      // act as the PC on the slave side
//   ...
//   sim.waitForReceived([](const auto& u) { return u.bytes[2] == char(0xC9); }, 5000);
//   sim.withController([](roomsim::RoomController& c) { c.state().files[{17, 3}] = bytes; });
//   sim.stop();                                // also done by the destructor
//
// The controller acts on the PC's bytes only while the PC's line rate (what it set on the
// slave) equals the controller's current rate: the power-up rate (4800 or 9600) until a rate
// switch, and again after a restart or a farewell with the right guard. What it sends is
// paced at 10 bits a byte at the current rate unless `fast` is set.
//
// All public functions are thread-safe. Handlers, logging and persistence run on the
// simulator's thread.
namespace roomsim {

struct SimulatorOptions {
    int powerUpBaud = 9600;            // 4800 or 9600
    // With a state folder the rate the PC last stored wins, unless this is set.
    bool forcePowerUpBaud = false;
    std::uint8_t modelCode = 0xB3;     // 0xB3 to 0xBB
    bool fast = false;                 // no pacing: answers leave at once
    controller_protocol::GuardValue guard = controller_protocol::kDefaultGuardValue;
    QString stateFolder;               // empty: nothing persisted
    bool announce = false;             // list the port for vantor (runtime folder link)
    QString extraLink;                 // also make this symbolic link to the terminal
    FaultPlan faults;
    // How the last byte of replies and data packets is filled (--reply-checksum).
    wire::ChecksumRule replyChecksum = wire::ChecksumRule::Sum;
    bool answerKeepAlive = true;       // false: the keep-alive poll goes unanswered (--no-keepalive)
    // --echo-writes on|off; unset: as each module does.
    ControllerSettings::EchoWrites echoWrites = ControllerSettings::EchoWrites::AsModulesDo;
    // The RDM fixtures on the controller's DMX line (--rdm-file, --rdm-fixtures).
    RdmLine rdmLine;
    // The recorder's progress reports (--record-pace MS:SECONDS) and failing recordings (--record-fail).
    int recordingReportMs = 1000;
    int recordingSecondsPerReport = 1;
    bool recordingFails = false;
    int idleResetMs = 0;               // back to the power-up rate after this long without input (0 = never)
    // Log lines (received units, answers, events); called on the simulator's thread.
    std::function<void(const QString&)> log;
    bool logTraffic = false;
    // Keep every accepted unit for received() (tests); a long-running program turns this off.
    bool recordReceived = true;
};

struct ReceivedUnit {
    UnitKind kind = UnitKind::CommandFrame;
    QByteArray bytes;
    int baud = 0;  // the rate it was accepted at
};

class Simulator {
public:
    explicit Simulator(SimulatorOptions options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminal, loads the state folder, announces, starts the thread.
    bool start(QString* error = nullptr);
    // Stops the thread, saves the state, withdraws the announcement. Idempotent.
    void stop();
    bool isRunning() const;

    QString terminalPath() const;   // the slave: what the PC opens
    QString announcedLink() const;  // empty when not announced
    int currentBaud() const;

    // Units the controller accepted (right rate, valid shape and checksum), in order.
    std::vector<ReceivedUnit> received() const;
    void clearReceived();
    // Waits until some accepted unit (since the last clearReceived) matches.
    bool waitForReceived(const std::function<bool(const ReceivedUnit&)>& match, int timeoutMs) const;
    // Waits until everything queued has left.
    bool waitUntilSent(int timeoutMs) const;
    long long answersProduced() const;
    long long bytesIgnored() const;  // arrived at the wrong rate or while silent

    // Runs `work` with the controller locked, to inspect or preset its state (after start()).
    void withController(const std::function<void(RoomController&)>& work);

    void setFaultPlan(const FaultPlan& plan);
    void addFaultRule(const FaultRule& rule);
    void setSilent(bool silent);

    // Reports the controller sends on its own (not counted as answers, never faulted).
    void sendRestartNotice(bool restart = true);
    void sendSceneKeyReport(std::uint8_t keyByte, std::uint8_t brightness);
    void sendAirConditionerStatus(const system_frames::AirConditionerStatus& status);
    void sendRaw(const QByteArray& bytes);
    // Back to the power-up rate as after switching off and on.
    void powerCycle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace roomsim
