#pragma once
#include "vantor/link/frame_sender.h"

#include <QList>

// Keeps every frame a page sends, for tests without a port.
class RecordingFrameSender : public FrameSender {
public:
    struct Sent {
        QByteArray frame;
        int delayAfterMs;
        QByteArray supersedeKey;
    };
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override
    {
        sent.append(Sent{frame, delayAfterMs, supersedeKey});
    }
    QList<Sent> sent;
};
