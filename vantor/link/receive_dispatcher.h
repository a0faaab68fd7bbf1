#pragma once
#include "vantor/link/receive_route.h"
#include "vantor/link/receive_routing.h"
#include "vantor/link/reply_checks.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// Cuts each burst from the controller into frames and packets and hands each to the handlers
// registered for its route, on the UI thread. A handler gets a copy of the frame that is exactly
// as long as its record (the route's copy size), zero-filled past the frame's own bytes.
//
// Only intact frames reach a handler. Every FD frame ends with the sum of its bytes (found by
// its own length byte) and transfer packets carry theirs at byte 523; whether this controller
// keeps that promise is learned per connection (ReplyChecks). A frame that fails its check is
// dropped before its route is trusted, and the text log says so. A frame whose length byte
// claims more than arrived is never handed over.
class ReceiveDispatcher {
public:
    using Handler = std::function<void(const QByteArray& record)>;
    // Told that a frame failed its check. `damaged` is the frame's own bytes and cannot be
    // trusted: use it as a hint at most.
    using DamagedHandler = std::function<void(const QByteArray& damaged)>;
    using LogSink = std::function<void(const QString& line)>;
    using Clock = std::function<qint64()>;

    ReceiveDispatcher();

    // Handlers of one route run in the order they were added. The handler is dropped when
    // `context` is destroyed, so pages and tests can come and go; a null context never expires.
    void addHandler(ReceiveRoute route, QObject* context, Handler handler);
    // For a page that waits for an answer: called when a damaged frame was dropped that would
    // have gone to `route` by its command and sub-command bytes (which the damage may have hit,
    // so the answer awaited may come as damaged on another route, or not be reported at all;
    // keep a retry or a deadline too). The usual use is to ask for the record again. Lifetime
    // and order as for addHandler; runs after the log line, before the next frame of the burst.
    void addDamagedHandler(ReceiveRoute route, QObject* context, DamagedHandler handler);

    // The controller's RDM state decides how frames are cut; read at the start of each pass.
    void setRdmMode(bool on) { rdmMode_ = on; }
    bool rdmMode() const { return rdmMode_; }
    // While the main window closes, bursts are ignored.
    void setClosing(bool closing) { closing_ = closing; }
    bool closing() const { return closing_; }

    // One pass over one burst.
    void dispatch(const QByteArray& burst);

    // Where "Received: %d", caught handler failures and the checksum modes go (the text log).
    // Default: nowhere.
    void setLogSink(LogSink sink)
    {
        log_ = sink;
        checks_.setLogSink(std::move(sink));
    }
    // How this link's replies and packets are checked; learned from the connection reply and
    // the rate acknowledgement that pass through here.
    ReplyChecks& replyChecks() { return checks_; }
    const ReplyChecks& replyChecks() const { return checks_; }
    // Monotonic milliseconds for the rate limit of the receive log line.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Told of every non-empty burst before it is cut (the link's last receive time).
    void setReceiveObserver(std::function<void(int byteCount)> observer) { onReceive_ = std::move(observer); }

    // The receive log line is written at most once in this many ms.
    static constexpr qint64 kReceiveLogIntervalMs = 50000;

private:
    template <typename Fn>
    struct Registration {
        QPointer<QObject> context;
        bool bound;
        Fn handler;
        bool expired() const { return bound && context.isNull(); }
    };
    template <typename Fn>
    using Registrations = std::array<std::vector<Registration<Fn>>, static_cast<size_t>(ReceiveRoute::Count)>;

    void deliver(ReceiveRoute route, const char* frame, int available, int copySize);
    void logReceived(int byteCount);
    void learn(ReceiveRoute route, const QByteArray& frame);
    bool intact(const receive_routing::Cut& cut, const QByteArray& frame);
    void reportDamaged(const receive_routing::Cut& cut, const QByteArray& frame);

    Registrations<Handler> handlers_;
    Registrations<DamagedHandler> damagedHandlers_;
    bool rdmMode_ = false;
    bool closing_ = false;
    LogSink log_;
    ReplyChecks checks_;
    Clock clock_;
    std::function<void(int)> onReceive_;
    std::optional<qint64> lastReceiveLogMs_;
};
