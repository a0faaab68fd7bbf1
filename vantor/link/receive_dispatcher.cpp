/*
 * Walks a burst from front to back, letting the routing rules cut one frame at a time, and passes
 * each frame through a check, a learning step and then its route's handlers. A frame that fails
 * the check is logged and offered to the damaged handlers instead, and the walk goes on behind it.
 * The handler lists, the learned checks and the log sink are shared by these steps without
 * locking, so all calls belong on one thread.
 */
#include "vantor/link/receive_dispatcher.h"

#include "vantor/link/receive_routing.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// A handler's failure text goes into the log cut to this many characters.
constexpr int kFailureTextLimit = 255;

// How much of a damaged frame the log line shows.
constexpr int kDamagedHeadShown = 8;

template <typename Registrations, typename Fn>
void add(Registrations& all, ReceiveRoute route, QObject* context, Fn handler)
{
    // `Count` is the array size, so passing it as a route is rejected here. An empty handler is
    // refused too, because calling an empty std::function throws.
    const auto index = static_cast<size_t>(route);
    if (index >= all.size() || !handler)
        return;
    // Whether a context was given is stored separately, since a null QPointer alone cannot tell
    // "never had one" from "destroyed".
    all[index].push_back({QPointer<QObject>(context), context != nullptr, std::move(handler)});
}

// The live registrations of one route, copied: a handler may add handlers (a page built on
// demand); the ones present now run.
template <typename List>
List live(List& registrations)
{
    // Expired entries are removed from the stored list itself, so registrations of destroyed pages
    // do not pile up.
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [](const auto& r) { return r.expired(); }),
                        registrations.end());
    return registrations;
}

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

}  // namespace

ReceiveDispatcher::ReceiveDispatcher() : clock_(monotonicMs) {}

void ReceiveDispatcher::addHandler(ReceiveRoute route, QObject* context, Handler handler)
{
    add(handlers_, route, context, std::move(handler));
}

void ReceiveDispatcher::addDamagedHandler(ReceiveRoute route, QObject* context, DamagedHandler handler)
{
    add(damagedHandlers_, route, context, std::move(handler));
}

void ReceiveDispatcher::dispatch(const QByteArray& burst)
{
    if (closing_)
        return;
    const int total = int(burst.size());
    if (total >= 1) {
        if (onReceive_)
            onReceive_(total);
        logReceived(total);
    }

    // Read once per burst: a handler that switches the mode changes how the next burst is cut, not
    // the rest of this one.
    const bool rdm = rdmMode_;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(burst.constData());
    int position = 0;
    // The try block surrounds the whole loop, so a throwing handler ends the pass: later handlers
    // of that frame and the remaining bytes of the burst are skipped.
    try {
        while (total - position >= receive_routing::kMinimumCut) {
            const receive_routing::BurstBytes at{bytes + position, total - position};
            const receive_routing::Cut cut = receive_routing::cut(at, rdm);
            if (cut.stop || cut.length <= 0)
                break;
            const QByteArray frame = burst.mid(position, cut.length);
            // Advanced before the check and the handlers, so a damaged frame is stepped over
            // instead of being cut again.
            position += cut.length;
            if (!intact(cut, frame)) {
                reportDamaged(cut, frame);
                continue;
            }
            if (cut.destination) {
                // Learning comes before delivery, so handlers already run with the checks updated
                // by this frame.
                learn(cut.destination->route, frame);
                deliver(cut.destination->route, frame.constData(), cut.length, cut.destination->recordSize);
            }
        }
    } catch (const std::exception& failure) {
        if (log_)
            log_(QStringLiteral("OnReceice: %1\n").arg(QString::fromLocal8Bit(failure.what()).left(kFailureTextLimit)));
    } catch (...) {
        if (log_)
            log_(QStringLiteral("OnReceice: %1\n").arg(QStringLiteral("unknown exception")));
    }
}

void ReceiveDispatcher::deliver(ReceiveRoute route, const char* frame, int available, int copySize)
{
    const auto current = live(handlers_[static_cast<size_t>(route)]);
    if (current.empty())
        return;

    // With a copy size of 20, a 24-byte frame loses its last 4 bytes and a 12-byte one gains 8
    // zeros. With 0, an 8-byte frame still becomes a 20-byte record.
    const int size = copySize > 0 ? copySize : std::max(available, receive_routing::kMinimumRecordSize);
    QByteArray record(size, '\0');
    std::memcpy(record.data(), frame, size_t(std::min(available, size)));

    for (const auto& registration : current) {
        // Checked again although the list was just pruned: an earlier handler in this loop may
        // have destroyed a later one's context.
        if (!registration.expired())
            registration.handler(record);
    }
}

bool ReceiveDispatcher::intact(const receive_routing::Cut& cut, const QByteArray& frame)
{
    using receive_routing::Seal;
    const std::optional<ReceiveRoute> route =
        cut.destination ? std::optional(cut.destination->route) : std::nullopt;
    switch (cut.seal) {
    case Seal::None: return true;
    case Seal::ReplySum:
        // The two replies that `learn` takes its knowledge from have acceptance rules of their
        // own.
        if (route == ReceiveRoute::ConnectionReply)
            return checks_.acceptConnectionReply(frame);
        if (route == ReceiveRoute::RateAcknowledged)
            return checks_.acceptRateAcknowledgement(frame);
        return checks_.acceptReply(frame);
    case Seal::PacketSum: return checks_.acceptPacket(frame);
    case Seal::BlocksPacketSum: return checks_.acceptUntaughtPacket(frame);
    }
    return true;
}

void ReceiveDispatcher::reportDamaged(const receive_routing::Cut& cut, const QByteArray& frame)
{
    if (log_) {
        log_(QStringLiteral("Damaged answer dropped: %1 (%2 bytes)")
                 .arg(QString::fromLatin1(frame.left(kDamagedHeadShown).toHex(' ').toUpper()))
                 .arg(frame.size()));
    }
    if (!cut.destination)
        return;
    for (const auto& registration : live(damagedHandlers_[static_cast<size_t>(cut.destination->route)])) {
        if (!registration.expired())
            registration.handler(frame);
    }
}

void ReceiveDispatcher::learn(ReceiveRoute route, const QByteArray& frame)
{
    if (route == ReceiveRoute::ConnectionReply)
        checks_.connectionReply(frame);
    else if (route == ReceiveRoute::RateAcknowledged)
        checks_.rateAcknowledged(frame);
}

void ReceiveDispatcher::logReceived(int byteCount)
{
    const qint64 now = clock_ ? clock_() : 0;
    // The first burst is logged because no time is stored yet. After a line at 1000 ms, one at
    // 51000 is still suppressed and one at 51001 is written.
    if (lastReceiveLogMs_ && now - *lastReceiveLogMs_ <= kReceiveLogIntervalMs)
        return;
    lastReceiveLogMs_ = now;
    if (log_)
        log_(QStringLiteral("Received: %1").arg(byteCount));
}
