#pragma once
#include "vantor/link/frame_sender.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/transfer/data_model.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/transfer_engine.h"

#include "common/scheduler.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <deque>
#include <functional>

// A small PC side on a real serial port (the simulator's pty): burst collection, the receive
// dispatcher, a paced transmit queue, the connection handshake and the rate switch, wired to the
// transfer engine and the connect-time reads. Everything runs on the test's thread.
class PtyLink : public QObject, public FrameSender, public TransferLink {
public:
    explicit PtyLink(const QString& portPath);
    ~PtyLink() override;

    bool open(int baud);
    // Connection request, model code, rate switch; then the connect-time reads start.
    void connectToController();

    // FrameSender
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;
    // TransferLink
    std::uint8_t modelCode() const override { return modelCode_; }
    void send(const QByteArray& bytes, int delayAfterMs) override { send(bytes, delayAfterMs, QByteArray()); }
    void requestRateSwitch(RatePurpose purpose) override;

    // Processes events until `done` or the timeout.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs);

    // Let each write take its time on the wire (10 bits a byte at the port's rate), as a UART
    // would; a pty passes bytes at once.
    bool emulateLineTime = false;

    bool connected = false;
    QtScheduler scheduler;
    ReceiveDispatcher dispatcher;
    CDataModel model;
    ProgressState progress;
    TransferEngine engine;
    ConnectTimeReads reads;
    QString lastResultText;
    int results = 0;

private:
    void readBurst();
    void pump();

    QSerialPort port_;
    QTimer settle_;
    QByteArray burst_;
    std::deque<std::pair<QByteArray, int>> queue_;
    QTimer pace_;
    std::uint8_t modelCode_ = 0;
    RatePurpose purpose_ = RatePurpose::Nothing;
};
