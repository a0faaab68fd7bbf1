/*
 * Runs the program's controller objects against a simulated controller and times connecting,
 * backups and loads. start() has to come first, then connectAndRead(), and then the transfers.
 * Meanwhile two records grow under one mutex: the simulator's traffic lines with their times, and
 * the pause that the transport was given with each frame. retries() and floor() work from these
 * afterwards, joining the two by the hex text of a frame. Waiting is done by running the event
 * loop until a count of reported results rises.
 */
#include "bench/e2e/session_rig.h"

#include "vantor/link/com_link_transport.h"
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
    // floor() looks pauses up by this text, so it must match the log's form exactly. Frames with
    // the same first 48 bytes share one entry.
    return frame.left(48).toHex(' ').toUpper();
}

}  // namespace

// The program's serial transport, noting every frame's pause for the floor.
class SessionRig::RecordingTransport : public LinkTransport {
public:
    // Mutex and map belong to the rig and are only referenced here, so they must outlive this
    // transport.
    RecordingTransport(std::mutex& mutex, QHash<QByteArray, int>& delays) : mutex_(mutex), delays_(delays)
    {
        // Signals are passed straight on, so a listener on this object sees what the inner port
        // reports.
        connect(&port_, &LinkTransport::openResult, this, &LinkTransport::openResult);
        connect(&port_, &LinkTransport::burstReceived, this, &LinkTransport::burstReceived);
        connect(&port_, &LinkTransport::portLost, this, &LinkTransport::portLost);
    }
    void open(const QString& portName, quint32 baudRate) override { port_.open(portName, baudRate); }
    void close() override { port_.close(); }
    void setBaudRate(quint32 baudRate) override { port_.setBaudRate(baudRate); }
    void clearInput() override { port_.clearInput(); }
    void finish() override { port_.finish(); }
    void setWholeFrameHandOver(bool on) override { port_.setWholeFrameHandOver(on); }
    void setRdmMode(bool on) override { port_.setRdmMode(on); }
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override
    {
        {
            // Noted before the frame goes to the port, so the pause is there by the time the frame
            // can show up in the log. The lock is released before sending.
            std::lock_guard<std::mutex> lock(mutex_);
            delays_.insert(loggedHex(frame), delayAfterMs);
        }
        port_.send(frame, delayAfterMs, supersedeKey);
    }

private:
    ComLinkTransport port_;
    std::mutex& mutex_;
    QHash<QByteArray, int>& delays_;
};

SessionRig::SessionRig(int sceneFileBytes, int splitGapMs) : sceneFileBytes_(sceneFileBytes), splitGapMs_(splitGapMs) {}

SessionRig::~SessionRig()
{
    // The services go first, while the simulator at the other end still exists. Both are ended
    // here because the mutex, the log and the pause map are declared after them and would
    // otherwise be destroyed while still referenced.
    services_.reset();
    sim_.reset();
}

bool SessionRig::start()
{
    roomsim::SimulatorOptions options;  // paced at the line rate
    options.faults.splitGapMs = splitGapMs_;
    options.logTraffic = true;
    options.recordReceived = false;
    options.log = [this](const QString& line) {
        std::lock_guard<std::mutex> lock(trafficMutex_);
        traffic_.emplace_back(sinceStart_.elapsed(), line);
    };
    // Started before the simulator exists, because the log callback stamps each line with this
    // clock.
    sinceStart_.start();
    sim_ = std::make_unique<roomsim::Simulator>(options);
    if (!sim_->start())
        return false;
    sim_->withController([this](roomsim::RoomController& c) {
        // Files are keyed by {17, mode} for modes 1 to 16, the same range sceneEffectBackup() asks
        // for. Adding the mode makes the contents differ: mode 1 begins 1, 14, 27 and mode 2
        // begins 2, 15, 28.
        for (int mode = 1; mode <= 16; ++mode) {
            QByteArray bytes(sceneFileBytes_, '\0');
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = char(i * 13 + mode);
            c.state().files[{17, mode}] = bytes;
        }
    });

    // The old hand-over, to compare on the same machine at the same moment.
    LinkSession::Options linkOptions;
    // Only the presence of the variable counts, whatever its value.
    linkOptions.wholeFrameHandOver = !qEnvironmentVariableIsSet("BENCH_SETTLE_EVERY_BURST");
    services_ = std::make_unique<ControllerServices>(scheduler_, linkOptions, nullptr,
                                                     std::make_unique<RecordingTransport>(trafficMutex_, delays_));
    services_->transfer().setProgramFolder(dir_.path());
    // As the main window does: the reads follow the connection.
    QObject::connect(&services_->link(), &LinkSession::connectTimeReadsRequested, &services_->transfer(),
                     [this] { services_->reads().startFullChain(); });
    // Results are counted as well as kept, so a second result with the same text is still noticed
    // as new.
    QObject::connect(&services_->progress(), &ProgressState::resultReady, &services_->transfer(), [this](const QString& text) {
        lastResult_ = text;
        ++results_;
    });
    return true;
}

bool SessionRig::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // The condition is tested before the time, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

bool SessionRig::waitForResult(int timeoutMs)
{
    // Only results reported after this point end the wait, not one left from an earlier operation.
    const int before = results_;
    return waitFor([&] { return results_ > before; }, timeoutMs);
}

qint64 SessionRig::connectAndRead(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    // Taken before connectTo(), so a result reported during that call counts too.
    const int before = results_;
    services_->link().connectTo(sim_->terminalPath(), {sim_->terminalPath()});
    if (!waitFor([&] { return results_ > before; }, timeoutMs))
        return -1;
    return took.elapsed();
}

qint64 SessionRig::sceneEffectBackup(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    const auto outcome =
        services_->transfer().StartKindBackup(TransferKind::SceneEffectBackup, 17, 16, true, dir_.filePath("scene.scn"));
    // A transfer that was refused returns -1 at once instead of waiting for the timeout.
    if (!outcome.started() || !waitForResult(timeoutMs))
        return -1;
    return took.elapsed();
}

qint64 SessionRig::singleBackup(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    if (!services_->transfer().StartSingleBackup(TransferKind::SceneEffectBackup, 1, dir_.filePath("single.scn")).started()
        || !waitForResult(timeoutMs))
        return -1;
    return took.elapsed();
}

// Needs the single.scn that singleBackup() writes, so that one has to run first.
qint64 SessionRig::singleLoad(int timeoutMs)
{
    QElapsedTimer took;
    took.start();
    if (!services_->transfer().StartSingleLoad(TransferKind::SceneEffectLoad, 2, dir_.filePath("single.scn")).started()
        || !waitForResult(timeoutMs))
        return -1;
    return took.elapsed();
}

void SessionRig::disconnect()
{
    services_->link().disconnectFromController();
    // Keeps the event loop running until the link reports itself closed, for 5 seconds at most.
    waitFor([this] { return !services_->link().isConnected(); }, 5000);
}

int SessionRig::retries() const
{
    std::lock_guard<std::mutex> lock(trafficMutex_);
    int count = 0;
    QString previous;
    // Compares each request with the one before it and ignores the answers between them. The same
    // request three times in a row counts as two retries.
    for (const auto& entry : traffic_) {
        const QString& line = entry.second;
        if (!line.startsWith(QLatin1String("<- ")))
            continue;
        // The rate switch ends one transfer and starts the next: the same request twice, no retry.
        const QStringList bytes = line.section(QLatin1String(": "), 1).split(QLatin1Char(' '));
        const bool rateSwitch = bytes.size() > 4 && bytes[0] == QLatin1String("FA") && bytes[2] == QLatin1String("64")
                                && bytes[4] == QLatin1String("03");
        count += line == previous && !rateSwitch ? 1 : 0;
        previous = line;
    }
    return count;
}

SessionRig::Floor SessionRig::floor(bool trace) const
{
    static const QRegularExpression sizeNote(QStringLiteral(R"(\.\.\. \((\d+) bytes\)$)"));
    static const QRegularExpression rateLine(QStringLiteral(R"(^line rate now (\d+))"));
    // A shortened line carries its full size, so "... (527 bytes)" gives 527; otherwise the hex
    // pairs are counted, so "FA 14 64" gives 3.
    auto bytesOf = [](const QString& hexPart) {
        const QRegularExpressionMatch m = sizeNote.match(hexPart);
        if (m.hasMatch())
            return m.captured(1).toInt();
        return int(hexPart.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    };
    // Ten bit times per byte: 20 bytes at 9600 baud take about 20.8 ms.
    auto wireMs = [](int bytes, int baud) { return bytes * 10.0 * 1000.0 / baud; };

    std::lock_guard<std::mutex> lock(trafficMutex_);
    Floor f;
    f.pausesMs = ConnectionProcedure::kSettleAfterOpenMs;
    // Holds until a "line rate now" line in the log changes it.
    int baud = 9600;
    // One exchange: a request, then the answers until the next request.
    double answerMs = 0;
    // -1 means that no exchange is open; 0 is a real pause.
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
        // An answer of whole frames is handed over as its last byte arrives: no settling.
        const double held = requestMs + pendingDelay;
        const double answered = answerMs;
        // A request of 20.8 ms with a pause of 30 holds the line for 50.8 ms. Against an answer of
        // 40 ms, 20.8 goes to wire and 30 to pauses; against one of 60 ms, only the 60 counts, as
        // wire time.
        if (held >= answered) {
            f.wireMs += requestMs;
            f.pausesMs += pendingDelay;
        } else {
            f.wireMs += answerMs;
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
            // A new request ends the exchange before it, so this must run before the request's
            // values are overwritten below.
            closeExchange(at);
            requestAt = at;
            request = line;
            const QString hexPart = line.section(QLatin1String(": "), 1);
            requestMs = wireMs(bytesOf(hexPart), baud);
            // Cuts off the size note of a shortened line, which leaves the text loggedHex() made.
            // A frame that was never noted gets a pause of 0.
            const QByteArray key = hexPart.section(QLatin1String(" ..."), 0, 0).toLatin1();
            pendingDelay = delays_.value(key, 0);
        } else if (line.startsWith(QLatin1String("-> "))) {
            // Several answers to one request add up until the next request closes the exchange.
            answerMs += wireMs(bytesOf(line.mid(3)), baud);
            answeredAt = at;
        } else if (const QRegularExpressionMatch m = rateLine.match(line); m.hasMatch()) {
            // Applies to the lines that follow; times already worked out keep the old rate.
            baud = m.captured(1).toInt();
        }
    }
    // No request follows the last exchange, so the last logged line closes it. With an empty log
    // nothing is open and the floor is just the pause after opening.
    closeExchange(traffic_.empty() ? 0 : traffic_.back().first);
    return f;
}
