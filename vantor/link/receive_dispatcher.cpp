#include "vantor/link/receive_dispatcher.h"

#include "vantor/link/receive_routing.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// A handler's failure text goes into the log cut to this many characters.
constexpr int kFailureTextLimit = 255;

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
    const auto index = static_cast<size_t>(route);
    if (index >= handlers_.size() || !handler)
        return;
    handlers_[index].push_back(Registration{QPointer<QObject>(context), context != nullptr, std::move(handler)});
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

    const bool rdm = rdmMode_;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(burst.constData());
    int position = 0;
    try {
        while (total - position >= receive_routing::kMinimumCut) {
            const receive_routing::BurstBytes at{bytes + position, total - position};
            const receive_routing::Cut cut = receive_routing::cut(at, rdm);
            if (cut.stop || cut.length <= 0)
                break;
            if (cut.destination) {
                learn(cut.destination->route, burst.constData() + position, cut.length);
                deliver(cut.destination->route, burst.constData() + position, cut.length, cut.destination->recordSize);
            }
            position += cut.length;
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
    const auto index = static_cast<size_t>(route);
    auto& registrations = handlers_[index];
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [](const Registration& r) { return r.expired(); }),
                        registrations.end());
    if (registrations.empty())
        return;

    const int size = copySize > 0 ? copySize : std::max(available, receive_routing::kMinimumRecordSize);
    QByteArray record(size, '\0');
    std::memcpy(record.data(), frame, size_t(std::min(available, size)));

    // A handler may add handlers (a page built on demand); run the ones present now.
    const std::vector<Registration> current = registrations;
    for (const Registration& registration : current) {
        if (!registration.expired())
            registration.handler(record);
    }
}

void ReceiveDispatcher::learn(ReceiveRoute route, const char* frame, int available)
{
    if (route == ReceiveRoute::ConnectionReply)
        checks_.connectionReply(QByteArray(frame, available));
    else if (route == ReceiveRoute::RateAcknowledged)
        checks_.rateAcknowledged(QByteArray(frame, available));
}

void ReceiveDispatcher::logReceived(int byteCount)
{
    const qint64 now = clock_ ? clock_() : 0;
    if (lastReceiveLogMs_ && now - *lastReceiveLogMs_ <= kReceiveLogIntervalMs)
        return;
    lastReceiveLogMs_ = now;
    if (log_)
        log_(QStringLiteral("Received: %1").arg(byteCount));
}
