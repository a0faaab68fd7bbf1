#pragma once
#include <QByteArray>

// What every page writes through. Sending never blocks: the frame is queued and the link lets
// the next frame leave no earlier than `delayAfterMs` after this one (the pause the controller
// needs to act on it). A frame with a non-empty `supersedeKey` that is still waiting in the queue
// is replaced by a newer frame with the same key (latest whole record wins). With no port open
// frames are dropped.
class FrameSender {
public:
    virtual ~FrameSender() = default;
    virtual void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) = 0;
};
