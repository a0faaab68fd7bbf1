/*
 * Passes each frame on to the link and replays it into a private TransmitQueue, so that a bench
 * can read how many frames were waiting at the worst moment. Both send() and a 1 ms timer empty
 * the replayed queue by one elapsed clock. reset() zeroes the three counters between drags but
 * leaves the queue's contents alone.
 */
#pragma once
#include "vantor/link/frame_sender.h"
#include "vantor/link/transmit_queue.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

inline constexpr quint32 kMirroredLinkRate = 57600;

// Forwards to the link and keeps a copy of its queue: same items, same pacing, same clock.
class MirroredSender : public FrameSender {
public:
    explicit MirroredSender(FrameSender& link) : link_(link)
    {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] { drain(); });
        tick_.start(1);
    }
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey) override
    {
        ++sent;
        unkeyed += supersedeKey.isEmpty() ? 1 : 0;
        link_.send(frame, delayAfterMs, supersedeKey);
        // Frames already due leave first, and the size is read before the second drain, so a frame
        // pushed into an empty queue counts as 1.
        drain();
        queue_.push(TransmitQueue::frame(frame, delayAfterMs, supersedeKey));
        longest = std::max(longest, queue_.size());
        drain();
    }
    void reset()
    {
        sent = 0;
        unkeyed = 0;
        longest = 0;
    }
    int sent = 0;
    int unkeyed = 0;  // reads
    int longest = 0;

private:
    void drain()
    {
        // Each item taken holds the queue for its own delay plus its line time at 57600 bit/s.
        while (auto item = queue_.takeDue(clock_.elapsed()))
            queue_.holdFor(clock_.elapsed(), item->delayAfterMs + lineTimeMs(int(item->bytes.size()), kMirroredLinkRate));
    }
    FrameSender& link_;
    TransmitQueue queue_;
    QElapsedTimer clock_;
    QTimer tick_;
};
