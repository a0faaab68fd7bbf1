#pragma once
#include "common/controller_protocol.h"
#include "common/scheduler.h"
#include "vantor/link/connection_procedure.h"
#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/link/link_transport.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/link/transfer_link.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

// Everything the view needs of the controller link, in one object it owns:
//   - the serial link on its own thread; bursts are dispatched on the UI thread in order;
//   - `dispatcher()`: pages register their reply handlers here as they are built;
//   - `sender()`: pages send their frames here (never blocks; frames carry their delay). The
//     frames are sent as built: pages put `modelCode()` into byte 3 themselves;
//   - the connection procedure (`connectTo`, `disconnectFromController`) and its signals;
//   - the protocol state other parts read and set: model code, connected, RDM mode (the
//     `LinkStatus` pages see), the purpose of the next rate acknowledgement (the one
//     rate-switch rule, through `TransferLink`), the refresh flag.
//
// Typical wiring in the view:
//   session.enumeratePorts() fills the port combo box;
//   "连  接" -> session.connectTo(combo.currentText(), all combo texts);
//   "断  开" -> session.disconnectFromController();
//   scanStarted/scanProgress/scanGaveUp -> the progress dialog (serial connection operation);
//   modelKnown -> the model name box; connectTimeReadsRequested -> the connect-time reads;
//   openFailed, restartNotified, linkLost -> message boxes with the texts of link_texts.h;
//   closing the main window -> session.shutDown().
class LinkSession : public LinkStatus, public TransferLink {
    Q_OBJECT
public:
    struct Options {
        SupervisionTiming supervision;
        // The program takes it from the "GuardValue" setting:
        //   options.guard = system_frames::guardFromSetting(QSettings().value("GuardValue"));
        controller_protocol::GuardValue guard = controller_protocol::kDefaultGuardValue;
        // Off: every burst waits for the line to settle (CComLink). The program takes it from
        // the "SettleEveryBurst" setting, for a controller that misbehaves with whole frames.
        bool wholeFrameHandOver = true;
        // Whether the user may use a port's device file; tells "no permission" from "busy" when
        // a port will not open. Empty: the device file's mode.
        std::function<bool(const QString& portName)> deviceAccessible;
    };

    // `scheduler` drives the scan and supervision timers; it must outlive the session. Without a
    // transport the session uses the serial port (CComLink on its own thread).
    explicit LinkSession(Scheduler& scheduler, QObject* parent = nullptr);
    LinkSession(Scheduler& scheduler, const Options& options, QObject* parent = nullptr,
                std::unique_ptr<LinkTransport> transport = nullptr);
    ~LinkSession() override;

    ReceiveDispatcher& dispatcher() { return dispatcher_; }
    FrameSender& sender();
    ConnectionProcedure& procedure() { return *procedure_; }
    // The guard of the format, end-of-dimming and farewell commands.
    const controller_protocol::GuardValue& guard() const { return options_.guard; }
    // The text log; also receives the dispatcher's lines. Each connection logs which burst
    // hand-over is in use.
    // The text log; also receives the dispatcher's lines. At connection it gets the port, the
    // model, the guard value and how replies are checked; open failures and lost ports too.
    void setLogSink(std::function<void(const QString&)> sink);

    // The machine's ports and the running simulators'; new ones enter the port table at 9600.
    QStringList enumeratePorts();
    // The port combo box's selection and its entries in order.
    void connectTo(const QString& selected, const QStringList& entries);
    void disconnectFromController();
    // The main window closes: input is ignored from now on, the farewell goes out, the port
    // closes and the link thread ends (waits for the last frames, bounded).
    void shutDown();

    // LinkStatus
    std::uint8_t modelCode() const override { return procedure_->modelCode(); }
    bool isConnected() const override { return procedure_->isConnected(); }
    bool rdmMode() const override { return dispatcher_.rdmMode(); }
    void expectRefreshAnswer() override { refreshAnswered_ = false; }
    void setRdmMode(bool on);

    // TransferLink
    void send(const QByteArray& bytes, int delayAfterMs) override;
    void requestRateSwitch(RateSwitchPurpose purpose) override;
    RateSwitchPurpose rateSwitchPurpose() const { return purpose_; }
    // Set false by the library page's refresh before it asks; the controller's answer asks
    // for the connect-time reads once.
    bool refreshAnswered() const { return refreshAnswered_; }
    void setRefreshAnswered(bool answered) { refreshAnswered_ = answered; }

signals:
    // `message`: "串口打开失败！" with the reason and the remedy where they are known.
    void openFailed(const QString& port, const QString& message);
    void scanStarted(const QString& port, int range);
    void scanProgress(const QString& port, int range, int position);
    void scanGaveUp();
    void currentPortChanged(const QString& port);
    void connectTimeReadsRequested();
    void disconnected();
    void restartNotified();
    void linkLost();
    // A transfer waiting for the rate acknowledgement may start.
    void transferMayStart();

private:
    class PortAdapter;
    void installOwnHandlers();
    void onRateAcknowledged(const QByteArray& frame);
    void log(const QString& line) const;

    Options options_;
    ReceiveDispatcher dispatcher_;
    std::unique_ptr<LinkTransport> transport_;
    std::unique_ptr<PortAdapter> port_;
    std::unique_ptr<ConnectionProcedure> procedure_;
    RateSwitchPurpose purpose_ = RateSwitchPurpose::ConnectionSetUp;
    bool refreshAnswered_ = false;
    bool shutDown_ = false;
    std::function<void(const QString&)> log_;
};
