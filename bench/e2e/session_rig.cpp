#include "bench/e2e/session_rig.h"

#include "vantor/link/com_link.h"
#include "vantor/link/connection_procedure.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_routes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

// The frame as the simulator logs it: upper-case hex of its first 48 bytes.
QByteArray loggedHex(const QByteArray& frame)
{
    return frame.left(48).toHex(' ').toUpper();
}

}  // namespace

// The engine's link: the rate-switch purpose lives in the session (as in the program); every
// frame's pause is noted for the floor.
class SessionRig::RecordingTransferLink : public TransferLink {
public:
    RecordingTransferLink(LinkSession& session, std::mutex& mutex, QHash<QByteArray, int>& delays)
        : session_(session), mutex_(mutex), delays_(delays)
    {
    }
    std::uint8_t modelCode() const override { return session_.modelCode(); }
    void send(const QByteArray& bytes, int delayAfterMs) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            delays_.insert(loggedHex(bytes), delayAfterMs);
        }
        session_.sender().send(bytes, delayAfterMs);
    }
    void requestRateSwitch(RatePurpose purpose) override
    {
        session_.setRateSwitchPurpose(purpose == RatePurpose::TransferWaiting
                                          ? LinkSession::RateSwitchPurpose::TransferWaiting
                                      : purpose == RatePurpose::Connecting
                                          ? LinkSession::RateSwitchPurpose::ConnectionSetUp
                                          : LinkSession::RateSwitchPurpose::Nothing);
        send(rateSwitchRequest(session_.modelCode()), 0);
    }

private:
    LinkSession& session_;
    std::mutex& mutex_;
    QHash<QByteArray, int>& delays_;
};

SessionRig::SessionRig(int sceneFileBytes) : sceneFileBytes_(sceneFileBytes) {}

SessionRig::~SessionRig()
{
    reads_.reset();
    engine_.reset();
    link_.reset();
    if (session_)
        session_->shutDown();
    session_.reset();
    sim_.reset();
}

bool SessionRig::start()
{
    roomsim::SimulatorOptions options;  // paced at the line rate
    options.logTraffic = true;
    options.recordReceived = false;
    options.log = [this](const QString& line) {
        std::lock_guard<std::mutex> lock(trafficMutex_);
        traffic_.emplace_back(sinceStart_.elapsed(), line);
    };
    sinceStart_.start();
    sim_ = std::make_unique<roomsim::Simulator>(options);
    if (!sim_->start())
        return false;
    sim_->withController([this](roomsim::RoomController& c) {
        for (int mode = 1; mode <= 16; ++mode) {
            QByteArray bytes(sceneFileBytes_, '\0');
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = char(i * 13 + mode);
            c.state().files[{17, mode}] = bytes;
        }
    });

    session_ = std::make_unique<LinkSession>(scheduler_);
    link_ = std::make_unique<RecordingTransferLink>(*session_, trafficMutex_, delays_);
    engine_ = std::make_unique<TransferEngine>(*link_, scheduler_, model_, progress_);
    engine_->setProgramFolder(dir_.path());
    reads_ = std::make_unique<ConnectTimeReads>(*engine_);
    connectTransferRoutes(session_->dispatcher(), engine_.get(), *engine_, *reads_);
    QObject::connect(session_.get(), &LinkSession::transferMayStart, engine_.get(), &TransferEngine::rateAcknowledged);
    QObject::connect(session_.get(), &LinkSession::connectTimeReadsRequested, engine_.get(),
                     [this] { reads_->startFullChain(); });
    QObject::connect(&progress_, &ProgressState::resultReady, engine_.get(), [this](const QString& text) {
        lastResult_ = text;
        ++results_;
    });
    return true;
}

bool SessionRig::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

bool SessionRig::waitForResult(int timeoutMs)
{
    const int before = results_;
    return waitFor([&] { return results_ > before; }, timeoutMs);
}

qint64 SessionRig::connectAndRead(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    const int before = results_;
    session_->connectTo(sim_->terminalPath(), {sim_->terminalPath()});
    if (!waitFor([&] { return results_ > before; }, timeoutMs))
        return -1;
    return took.elapsed();
}

qint64 SessionRig::sceneEffectBackup(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    const auto outcome =
        engine_->StartKindBackup(TransferKind::SceneEffectBackup, 17, 16, true, dir_.filePath("scene.scn"));
    if (!outcome.started() || !waitForResult(timeoutMs))
        return -1;
    return took.elapsed();
}

qint64 SessionRig::singleBackup(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    if (!engine_->StartSingleBackup(TransferKind::SceneEffectBackup, 1, dir_.filePath("single.scn")).started()
        || !waitForResult(timeoutMs))
        return -1;
    return took.elapsed();
}

qint64 SessionRig::singleLoad(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    if (!engine_->StartSingleLoad(TransferKind::SceneEffectLoad, 2, dir_.filePath("single.scn")).started()
        || !waitForResult(timeoutMs))
        return -1;
    return took.elapsed();
}

void SessionRig::disconnect()
{
    session_->disconnectFromController();
    waitFor([this] { return !session_->isConnected(); }, 5000);
}

SessionRig::Floor SessionRig::floor(bool trace) const
{
    static const QRegularExpression sizeNote(QStringLiteral(R"(\.\.\. \((\d+) bytes\)$)"));
    static const QRegularExpression rateLine(QStringLiteral(R"(^line rate now (\d+))"));
    auto bytesOf = [](const QString& hexPart) {
        const QRegularExpressionMatch m = sizeNote.match(hexPart);
        if (m.hasMatch())
            return m.captured(1).toInt();
        return int(hexPart.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    };
    auto wireMs = [](int bytes, int baud) { return bytes * 10.0 * 1000.0 / baud; };

    std::lock_guard<std::mutex> lock(trafficMutex_);
    Floor f;
    f.pausesMs = ConnectionProcedure::kSettleAfterOpenMs;
    int baud = 9600;
    // One exchange: a request, then the answers until the next request.
    double answerMs = 0;
    int answerBaud = baud;
    int pendingDelay = -1;
    double requestMs = 0;
    qint64 requestAt = 0;
    qint64 answeredAt = -1;
    QString request;
    auto closeExchange = [&](qint64 nextAt) {
        if (pendingDelay < 0)
            return;
        // The pty hands the PC's bytes over at once, so a request's own wire time counts only
        // through the transmit queue, which holds the next frame for it and the frame's pause.
        const double settle = CComLink::settlingIntervalMs(quint32(answerBaud));
        const double held = requestMs + pendingDelay;
        const double answered = answerMs > 0 ? answerMs + settle : 0;
        if (held >= answered) {
            f.wireMs += requestMs;
            f.pausesMs += pendingDelay;
        } else {
            f.wireMs += answerMs;
            f.pausesMs += settle;
        }
        ++f.exchanges;
        if (trace) {
            // "answered": when the simulator finished sending its answer.
            std::printf("%7lld ms  floor %6.1f ms  took %5lld ms  answered %5lld ms  %s\n",
                        static_cast<long long>(requestAt), std::max(held, answered),
                        static_cast<long long>(nextAt - requestAt),
                        static_cast<long long>(answeredAt < 0 ? -1 : answeredAt - requestAt),
                        request.left(60).toUtf8().constData());
        }
        answerMs = 0;
        answeredAt = -1;
        pendingDelay = -1;
    };
    for (const auto& [at, line] : traffic_) {
        if (line.startsWith(QLatin1String("<- "))) {
            closeExchange(at);
            requestAt = at;
            request = line;
            const QString hexPart = line.section(QLatin1String(": "), 1);
            requestMs = wireMs(bytesOf(hexPart), baud);
            const QByteArray key = hexPart.section(QLatin1String(" ..."), 0, 0).toLatin1();
            pendingDelay = delays_.value(key, 0);
        } else if (line.startsWith(QLatin1String("-> "))) {
            answerMs += wireMs(bytesOf(line.mid(3)), baud);
            answeredAt = at;
            answerBaud = baud;
        } else if (const QRegularExpressionMatch m = rateLine.match(line); m.hasMatch()) {
            baud = m.captured(1).toInt();
        }
    }
    closeExchange(traffic_.empty() ? 0 : traffic_.back().first);
    return f;
}
