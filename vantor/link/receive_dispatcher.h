#pragma once
#include "vantor/link/receive_route.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <vector>

// Cuts each burst from the controller into frames and packets and hands each to the handlers
// registered for its route, on the UI thread. A handler gets a copy of the frame that is exactly
// as long as its record (the route's copy size), zero-filled past the frame's own bytes.
class ReceiveDispatcher {
public:
    using Handler = std::function<void(const QByteArray& record)>;

    // Handlers of one route run in the order they were added. The handler is dropped when
    // `context` is destroyed, so pages and tests can come and go.
    void addHandler(ReceiveRoute route, QObject* context, Handler handler);

    // The controller's RDM state decides how frames are cut; read at the start of each pass.
    void setRdmMode(bool on) { rdmMode_ = on; }
    bool rdmMode() const { return rdmMode_; }
    // While the main window closes, bursts are ignored.
    void setClosing(bool closing) { closing_ = closing; }

    // One pass over one burst.
    void dispatch(const QByteArray& burst);

private:
    struct Registration {
        QPointer<QObject> context;
        Handler handler;
    };
    void deliver(ReceiveRoute route, const char* frame, int available, int copySize);

    std::array<std::vector<Registration>, static_cast<size_t>(ReceiveRoute::Count)> handlers_;
    bool rdmMode_ = false;
    bool closing_ = false;
};
