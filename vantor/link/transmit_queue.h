#pragma once
#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>

// What the link thread does, in the order the UI asked for it. Frames are paced: one leaves no
// earlier than the hold of the frame before it (its sender's delay plus the time it takes on the
// line). Closing and changing the rate wait for that hold too, so a farewell or a request
// written at the old rate is out before the port changes; opening and clearing the input do not.
// A frame still waiting that a newer frame with the same non-empty key supersedes is replaced
// in place (latest whole record wins), but never across an open, close or rate change.
class TransmitQueue {
public:
    enum class Kind { Frame, Open, Close, SetBaudRate, ClearInput };
    struct Item {
        Kind kind = Kind::Frame;
        QByteArray bytes;          // Frame
        int delayAfterMs = 0;      // Frame
        QByteArray supersedeKey;   // Frame
        QString portName;          // Open
        quint32 baudRate = 0;      // Open, SetBaudRate
    };

    static Item frame(const QByteArray& bytes, int delayAfterMs, const QByteArray& supersedeKey = {});
    static Item open(const QString& portName, quint32 baudRate);
    static Item close();
    static Item setBaudRate(quint32 baudRate);
    static Item clearInput();

    void push(Item item);

    // The next item if it may run at `nowMs`. When an item waits for the hold, returns nothing
    // and `msUntilDue()` tells how long to wait.
    std::optional<Item> takeDue(qint64 nowMs);
    qint64 msUntilDue(qint64 nowMs) const;

    // After a frame has been written: the next paced item waits until nowMs + holdMs.
    void holdFor(qint64 nowMs, qint64 holdMs);
    // After a close: nothing written is waiting on the line any more.
    void releaseHold(qint64 nowMs) { readyAtMs_ = nowMs; }

    // When the time to let the queue run out is up (the end of the program): the frames still
    // waiting before the last one are dropped; the last frame (the farewell) and everything that
    // is not a frame stay, in order.
    void dropAllButTheLastFrame();

    bool empty() const { return items_.empty(); }
    int size() const { return int(items_.size()); }

private:
    static bool paced(Kind kind) { return kind == Kind::Frame || kind == Kind::Close || kind == Kind::SetBaudRate; }
    std::deque<Item> items_;
    qint64 readyAtMs_ = 0;
};

// Time a frame of `byteCount` bytes spends on the line (10 bits a byte), rounded up.
qint64 lineTimeMs(int byteCount, quint32 baudRate);
