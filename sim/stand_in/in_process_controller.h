#pragma once
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"
#include "vantor/link/link_transport.h"

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

namespace roomsim {

// The simulated controller inside the program, in place of a serial port (模拟模式). It keeps
// its data in a room folder: loaded when made, saved shortly after each change and whenever
// the link closes. As on a line, it understands the PC only at its own current rate; answers
// arrive later, from the event loop, one burst each.
class InProcessController : public LinkTransport {
    Q_OBJECT
public:
    // Null with *error set when the room folder cannot be read or written.
    static std::unique_ptr<InProcessController> inRoom(const QString& folder, const ControllerSettings& settings,
                                                       QString* error);
    ~InProcessController() override;

    void open(const QString& portName, quint32 baudRate) override;
    void close() override;
    void setBaudRate(quint32 baudRate) override { baudRate_ = baudRate; }
    // Answers already sent are on their way, not waiting in an input buffer.
    void clearInput() override {}
    void finish() override { close(); }
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;

    RoomController& controller() { return controller_; }
    QString folder() const { return folder_; }
    // Writes the state now when something changed since the last save.
    bool saveNow(QString* error = nullptr);

private:
    InProcessController(const QString& folder, const ControllerSettings& settings, ControllerState state);
    void deliverOne();

    QString folder_;
    RoomController controller_;
    FrameIntake intake_;
    std::deque<Answer> pending_;
    QTimer saveTimer_;
    quint32 baudRate_ = 0;
    bool open_ = false;
    bool dirty_ = false;
};

}  // namespace roomsim
