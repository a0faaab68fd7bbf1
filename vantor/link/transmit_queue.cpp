/*
 * Keeps the link's pending work in one ordered list and decides when its front item may run. Items
 * are built by the static functions, enter through push and leave through takeDue. Only the front
 * is examined, so an unpaced item behind a waiting frame waits as well. The queue reads no clock
 * and starts no hold itself: the caller passes the time in and calls holdFor after writing a
 * frame.
 */
#include "vantor/link/transmit_queue.h"

#include <algorithm>

TransmitQueue::Item TransmitQueue::frame(const QByteArray& bytes, int delayAfterMs, const QByteArray& supersedeKey)
{
    Item item;
    item.kind = Kind::Frame;
    item.bytes = bytes;
    item.delayAfterMs = delayAfterMs > 0 ? delayAfterMs : 0;
    item.supersedeKey = supersedeKey;
    return item;
}

TransmitQueue::Item TransmitQueue::open(const QString& portName, quint32 baudRate)
{
    Item item;
    item.kind = Kind::Open;
    item.portName = portName;
    item.baudRate = baudRate;
    return item;
}

TransmitQueue::Item TransmitQueue::close()
{
    Item item;
    item.kind = Kind::Close;
    return item;
}

TransmitQueue::Item TransmitQueue::setBaudRate(quint32 baudRate)
{
    Item item;
    item.kind = Kind::SetBaudRate;
    item.baudRate = baudRate;
    return item;
}

TransmitQueue::Item TransmitQueue::clearInput()
{
    Item item;
    item.kind = Kind::ClearInput;
    return item;
}

void TransmitQueue::push(Item item)
{
    if (item.kind == Kind::Frame && !item.supersedeKey.isEmpty()) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            // The search runs from the newest item back. An open, close or rate change ends it,
            // because a frame put in front of one would leave through another port state or at
            // another rate.
            if (it->kind != Kind::Frame && it->kind != Kind::ClearInput)
                break;
            if (it->kind == Kind::Frame && it->supersedeKey == item.supersedeKey) {
                *it = std::move(item);
                return;
            }
        }
    }
    items_.push_back(std::move(item));
}

std::optional<TransmitQueue::Item> TransmitQueue::takeDue(qint64 nowMs)
{
    if (items_.empty() || msUntilDue(nowMs) > 0)
        return std::nullopt;
    Item item = std::move(items_.front());
    items_.pop_front();
    return item;
}

qint64 TransmitQueue::msUntilDue(qint64 nowMs) const
{
    if (items_.empty() || !paced(items_.front().kind))
        return 0;
    return readyAtMs_ > nowMs ? readyAtMs_ - nowMs : 0;
}

void TransmitQueue::holdFor(qint64 nowMs, qint64 holdMs)
{
    readyAtMs_ = nowMs + (holdMs > 0 ? holdMs : 0);
}

void TransmitQueue::dropAllButTheLastFrame()
{
    const auto last = std::find_if(items_.rbegin(), items_.rend(), [](const Item& i) { return i.kind == Kind::Frame; });
    if (last == items_.rend())
        return;
    // base() of a reverse iterator points one element further on, so the step with next() is
    // needed to land on the last frame itself.
    const auto keep = std::next(last).base();
    std::deque<Item> kept;
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->kind != Kind::Frame || it == keep)
            kept.push_back(std::move(*it));
    }
    items_ = std::move(kept);
}

qint64 lineTimeMs(int byteCount, quint32 baudRate)
{
    if (baudRate == 0 || byteCount <= 0)
        return 0;
    const qint64 bits = qint64(byteCount) * 10;
    // Adding baudRate - 1 rounds up: 12 bytes at 9600 are 120 bits, and (120000 + 9599) / 9600
    // gives 13 for a true 12.5 ms.
    return (bits * 1000 + baudRate - 1) / baudRate;
}
