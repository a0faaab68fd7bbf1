#pragma once
#include "common/controller_protocol.h"
#include "common/scheduler.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

// The port operations the connection procedure needs. Opening is asynchronous: the result of
// every open comes back, in order, through ConnectionProcedure::onOpenResult.
class ConnectionPort {
public:
    virtual ~ConnectionPort() = default;
    virtual void open(const QString& name, quint32 baudRate) = 0;
    virtual void close() = 0;
    // True from an open until a close or a failed open.
    virtual bool isOpen() const = 0;
    virtual void send(const QByteArray& frame, int delayAfterMs) = 0;
    virtual void clearInput() = 0;
};

// Supervision while connected. Any byte from the controller counts as an answer. After a silence
// the keep-alive poll goes out; a controller need not answer it, so a longer silence is met with
// a probe that it must answer (the serial-settings read, whose answer only refreshes what the
// program knows of the controller's own rate), repeated; the link is given up only when the
// silence outlasts a probe too. Tests shorten these; nothing else should.
struct SupervisionTiming {
    int periodMs = 1000;
    qint64 pollAfterSilenceMs = 10000;
    qint64 probeAfterSilenceMs = 15000;
    qint64 probeRepeatMs = 3000;
    qint64 lostAfterSilenceMs = 30000;
};

// Finds the controller and keeps the connection: opens the chosen port, sends the connection
// request, scans the other ports alternating 4800 and 9600 baud and, last on each port, 57600
// (a controller the program let go of without the farewell, after a crash or a power cut of
// the PC, still listens at the link rate), takes the model code from the
// reply, asks for the working rate and becomes connected on its acknowledgement. Disconnects
// with or without the farewell, reacts to the controller's restart notice and watches the line
// while connected. Runs on the UI thread; time comes from the Scheduler.
class ConnectionProcedure : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Opening, Scanning, Handshaking, Connected };
    // One port opened at one rate during a connection.
    struct Attempt {
        QString port;
        quint32 rate = 0;
        bool operator==(const Attempt&) const = default;
    };

    static constexpr int kScanTickMs = 300;
    // Each attempt is open for one tick, then closed for one: on the first port its table rate,
    // the other power-up rate, its table rate again and the link rate; on later ports the table
    // rate, the other one and the link rate.
    static constexpr int kTicksFirstPort = 8;
    static constexpr int kTicksLaterPort = 6;
    static constexpr int kSettleAfterOpenMs = 100;
    static constexpr quint32 kInitialRate = 9600;
    static constexpr quint32 kLinkRate = 57600;

    ConnectionProcedure(Scheduler& scheduler, ConnectionPort& port, QObject* parent = nullptr);
    ~ConnectionProcedure() override;

    void setGuard(const controller_protocol::GuardValue& guard) { guard_ = guard; }
    void setSupervisionTiming(const SupervisionTiming& timing) { supervision_ = timing; }

    // Ports enter the table at 9600; ports already there keep their rate.
    void addPorts(const QStringList& ports);
    bool inTable(const QString& port) const { return rates_.count(port) != 0; }
    quint32 tableRate(const QString& port) const;

    // The user's "连  接" with the combo box's selection and entries, in combo order.
    void connectTo(const QString& selected, const QStringList& entries);
    // "断  开" (with the farewell) and the internal disconnect without it.
    void disconnect(bool farewell = true);
    // The main window closes: farewell, close, no more timers.
    void shutDown();

    // Inputs from the link and the dispatcher.
    void onOpenResult(bool ok);
    void onBytesReceived();
    void onConnectionReply(std::uint8_t modelCode);
    void onConnectionRateAcknowledged();
    void onControllerOwnRate(std::uint8_t rateCode);
    void onRestartNotice();
    // The open port failed under the link (adapter pulled out): the port is already closed.
    void onPortLost();

    State state() const { return state_; }
    bool isConnected() const { return state_ == State::Connected; }
    std::uint8_t modelCode() const { return modelCode_; }
    QString currentPort() const { return currentPort_; }
    QStringList scanList() const { return scanList_; }
    int ticksPerPort() const { return ticksPerPort_; }
    int tickCount() const { return tickCount_; }
    qint64 lastReceiveMs() const { return lastReceiveMs_; }
    qint64 connectStartMs() const { return connectStartMs_; }
    // Every open of the last "连  接" and its scan, in order (what the failure message names).
    const std::vector<Attempt>& attempts() const { return attempts_; }

signals:
    // The progress dialog opens for the serial connection on `port` with range `range`.
    void scanStarted(const QString& port, int range);
    void scanProgress(const QString& port, int range, int position);
    // No controller answered on any port, or a port of the scan could not be opened.
    void scanGaveUp();
    // The port now being tried (select it in the port combo box).
    void currentPortChanged(const QString& port);
    // The controller answered; show its model name.
    void modelKnown(std::uint8_t modelCode, const QString& modelName);
    void connectedChanged(bool connected);
    // Connection complete: start the connect-time reads.
    void connectTimeReadsRequested();
    // The link was let go of: clear the model name box.
    void disconnected();
    // The controller is restarting ("设备正在重启，请重新连接。"); already disconnected.
    void restartNotified();
    // Nothing heard for too long while connected, or the port went away
    // ("设备连接已断开，请重新连接。").
    void linkLost();

private:
    void sendRequest();
    void startScanTimer();
    void stopScanTimer();
    void stopSupervision();
    void scanTick();
    void supervise();
    void giveUpScan();
    void leaveConnected();
    void afterOpenSettled();
    // The guarded farewell goes only to a port on which a controller answered.
    void sayFarewellIfAnswered();
    quint32 alternateRate(quint32 rate) const { return rate == 9600 ? 4800 : 9600; }
    void openPort(const QString& name, quint32 rate);

    Scheduler& scheduler_;
    ConnectionPort& port_;
    controller_protocol::GuardValue guard_ = controller_protocol::kDefaultGuardValue;
    SupervisionTiming supervision_;

    std::map<QString, quint32> rates_;
    std::vector<Attempt> attempts_;
    QStringList scanList_;
    QString currentPort_;
    int ticksPerPort_ = kTicksFirstPort;
    int tickCount_ = 1;
    State state_ = State::Idle;
    std::uint8_t modelCode_ = 0;
    qint64 connectStartMs_ = 0;
    qint64 lastReceiveMs_ = 0;
    qint64 lastProbeMs_ = -1;
    bool controllerAnswered_ = false;

    Scheduler::TimerId scanTimer_ = 0;         // timer 60
    Scheduler::TimerId supervisionTimer_ = 0;  // timer 61
    Scheduler::TimerId settleTimer_ = 0;
    int opensAsked_ = 0;
    int opensReported_ = 0;
};
