/*
 * Runs the simulated controller on a worker thread. Each pass of run ticks the controller, lets
 * pump send what is due, saves changed state and sleeps in ppoll until input, a wake-up or the
 * nearest deadline. Input goes through takeBytes to the intake and the controller, whose answers
 * pass the fault injection in enqueue and join the queue. Public methods share the controller,
 * queue, log and counters with the thread under one mutex. start builds the controller and opens
 * the port before the thread exists, and stop joins the thread before closing the descriptors.
 */
#include "sim/transport/simulator.h"

#include "common/simulator_ports.h"
#include "sim/core/wire.h"
#include "sim/transport/pty_port.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <deque>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace roomsim {

namespace {

using Clock = std::chrono::steady_clock;

long long nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// Counted from lastByteUs: half a frame followed by more than half a second of quiet is thrown
// away, so it cannot swallow the start of the next frame.
constexpr long long kPartialFrameTimeoutUs = 500'000;
// How often a controller that sends on its own (a recording under way) looks at the clock.
constexpr long long kTickUs = 20'000;
constexpr long long kBlockedLineTimeoutUs = 2'000'000;
constexpr long long kSaveIntervalUs = 200'000;
// A start bit, eight data bits and a stop bit: at 9600 baud a byte takes 10 * 1e6 / 9600, about
// 1042 us.
constexpr int kBitsPerByte = 10;
constexpr int kChunkBytes = 16;

}  // namespace

struct Simulator::Impl {
    explicit Impl(SimulatorOptions opts) : options(std::move(opts)) {}

    // One message on its way out. sent counts the bytes already written and the pacing is measured
    // from startUs, so pump can leave a message half sent and pick it up again in a later pass.
    struct Outgoing {
        Answer answer;
        int sent = 0;
        long long notBeforeUs = 0;
        bool started = false;
        long long startUs = 0;
        long long blockedSinceUs = 0;
        bool isAnswer = false;
        int splitAt = 0;          // bytes before the split gap (0 = not split)
        long long resumeUs = 0;   // when the bytes after the split leave (0 = split not reached)
    };

    SimulatorOptions options;
    PtyPort port;
    std::unique_ptr<RoomController> controller;
    FrameIntake intake;
    FaultInjector faults;
    std::deque<Outgoing> queue;
    std::vector<ReceivedUnit> log;
    long long answerCount = 0;
    long long ignored = 0;
    // When the previous message's last bit would have left a real line; the next paced message
    // starts no earlier.
    long long lineFreeUs = 0;
    // Moves only for accepted bytes, so traffic at a wrong rate does not put off the idle reset.
    long long lastByteUs = 0;
    long long lastSaveUs = 0;
    bool dirty = false;
    bool wantWrite = false;
    QString announced;
    QString extraLink;

    // Guards the controller, intake, queue, log and counters. It is not recursive, so callbacks
    // that run under it (match, work and the log lines of the thread) must not call public methods
    // that lock it.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::thread thread;
    std::atomic<bool> stopRequested{false};
    bool running = false;
    int wakeFd = -1;

    void say(const QString& line)
    {
        if (options.log)
            options.log(line);
    }

    // The write makes wakeFd readable, which ends ppoll. Several wakes add up in the eventfd's
    // counter, so a single read clears them all. Before start wakeFd is -1 and nothing happens.
    void wake()
    {
        const std::uint64_t one = 1;
        if (wakeFd >= 0)
            [[maybe_unused]] auto written = ::write(wakeFd, &one, sizeof one);
    }

    // Caller holds the mutex.
    void enqueue(Answer answer, bool isAnswer, long long now)
    {
        Outgoing item;
        item.isAnswer = isAnswer && !answer.bytes.isEmpty();
        if (item.isAnswer) {
            ++answerCount;
            // Answers are numbered from 1, and a dropped answer uses up its number too.
            const FaultDecision decision = faults.decide(answerCount);
            if (decision.drop) {
                if (options.logTraffic)
                    say(QStringLiteral("fault: answer %1 dropped").arg(answerCount));
                answer.bytes.clear();  // its effect on the link still happens
            } else {
                if (decision.corrupt) {
                    faults.corrupt(answer.bytes);
                    if (options.logTraffic)
                        say(QStringLiteral("fault: answer %1 corrupted").arg(answerCount));
                }
                if (decision.delayMs > 0)
                    item.notBeforeUs = now + decision.delayMs * 1000LL;
                item.splitAt = faults.splitPoint(static_cast<int>(answer.bytes.size()));
            }
        }
        item.answer = std::move(answer);
        queue.push_back(std::move(item));
    }

    // Caller holds the mutex.
    void takeBytes(const QByteArray& bytes, long long now)
    {
        // Read once for the whole chunk. A rate that cannot be read is 0, which matches no working
        // rate, so the chunk is ignored.
        const int peer = port.peerBaud();
        if (options.faults.silent || peer != controller->currentBaud()) {
            ignored += bytes.size();
            // Bytes from before and after a mismatch must not join into one frame.
            intake.discardPartial();
            return;
        }
        lastByteUs = now;
        for (Unit& unit : intake.feed(bytes)) {
            if (options.logTraffic)
                say(QStringLiteral("<- %1: %2").arg(QLatin1String(unitKindName(unit.kind)), wire::hex(unit.bytes)));
            if (options.recordReceived)
                log.push_back(ReceivedUnit{unit.kind, unit.bytes, peer});
            // The unit is logged and its answers are queued under the same lock, so whoever sees
            // the unit in the log can rely on its answers having been queued.
            for (Answer& answer : controller->handle(unit))
                enqueue(std::move(answer), true, now);
        }
        if (controller->takeChanged())
            dirty = true;
        changed.notify_all();
    }

    double byteUs() const
    {
        return kBitsPerByte * 1e6 / std::max(1, controller->currentBaud());
    }

    // Sends what is due; returns how long until something more is due (-1 = nothing waiting).
    // Caller holds the mutex.
    long long pump(long long now)
    {
        wantWrite = false;
        while (!queue.empty()) {
            Outgoing& item = queue.front();
            const int size = static_cast<int>(item.answer.bytes.size());
            if (!item.started) {
                // A message waits for its injected delay and, when paced, for the line to be free.
                // Because the maximum includes now, a late pass starts the message at now and not
                // in the past, which would release several bytes at once.
                const long long start = std::max({now, item.notBeforeUs, options.fast ? 0LL : lineFreeUs});
                if (start > now)
                    return start - now;
                item.started = true;
                item.startUs = start;
            }
            int due = size;
            // Whole bytes whose time has passed: 5 ms after the start at 9600 baud, 5000 / 1041.7
            // gives 4 bytes.
            if (!options.fast)
                due = std::min<long long>(size, static_cast<long long>((now - item.startUs) / byteUs()));
            // Until the gap is over nothing beyond splitAt may leave. resumeUs stays 0 until the
            // split is reached, so the gap starts when the first part is out, not when the message
            // starts.
            const bool heldAtSplit = item.splitAt > 0 && (item.resumeUs == 0 || now < item.resumeUs);
            if (heldAtSplit)
                due = std::min(due, item.splitAt);
            while (item.sent < due) {
                const long written = port.writeSome(item.answer.bytes.constData() + item.sent, due - item.sent);
                if (written <= 0)
                    break;
                item.sent += static_cast<int>(written);
                item.blockedSinceUs = 0;
            }
            if (item.splitAt > 0 && item.sent == item.splitAt && item.resumeUs == 0) {
                item.resumeUs = now + options.faults.splitGapMs * 1000LL;
                if (options.logTraffic)
                    say(QStringLiteral("fault: answer held after %1 of %2 bytes").arg(item.sent).arg(size));
            }
            if (item.sent < size && item.sent == item.splitAt && now < item.resumeUs)
                return item.resumeUs - now;
            if (item.sent < size) {
                if (item.sent < due) {
                    // Nobody drains the line; a real line does not wait, so give up after a while.
                    if (item.blockedSinceUs == 0)
                        item.blockedSinceUs = now;
                    if (now - item.blockedSinceUs < kBlockedLineTimeoutUs) {
                        wantWrite = true;
                        return 10'000;
                    }
                    // From here the message is finished as if it had been sent: answerSent still
                    // runs and the queue moves on, so a PC that stops reading cannot hold up later
                    // messages for good.
                    say(QStringLiteral("line blocked: %1 bytes not sent").arg(size - item.sent));
                } else {
                    // Sleeps until the next 16 bytes are due: with 16 of 40 sent at 9600 baud,
                    // next is 32, due about 33.3 ms after the start. The floor of 200 us prevents
                    // spinning at high rates, where 16 bytes at 921600 last only 174 us.
                    const int next = std::min(size, item.sent + kChunkBytes);
                    return std::max<long long>(200, item.startUs + static_cast<long long>(next * byteUs()) - now);
                }
            }
            // Taken before answerSent, while byteUs still gives the rate this message was sent at.
            if (!options.fast)
                lineFreeUs = item.startUs + static_cast<long long>(size * byteUs());
            if (options.logTraffic && size > 0)
                say(QStringLiteral("-> %1").arg(wire::hex(item.answer.bytes)));
            const int before = controller->currentBaud();
            // The controller learns of the answer only once its bytes are out, so a rate switch
            // cannot change the speed of the answer that brings it about.
            controller->answerSent(item.answer);
            if (controller->currentBaud() != before) {
                intake.discardPartial();
                say(QStringLiteral("line rate now %1").arg(controller->currentBaud()));
            }
            queue.pop_front();
            changed.notify_all();
        }
        return -1;
    }

    // Changes within one interval are gathered into a single save. force skips the interval, which
    // the last save at the end of run needs.
    void persist(long long now, bool force)
    {
        if (options.stateFolder.isEmpty() || !dirty)
            return;
        if (!force && now - lastSaveUs < kSaveIntervalUs)
            return;
        QString error;
        if (!state_file::save(controller->state(), options.stateFolder, &error))
            say(QStringLiteral("cannot save the controller state: %1").arg(error));
        dirty = false;
        lastSaveUs = now;
    }

    // The mutex is held for the work of a pass and released before ppoll, so public calls get in
    // while the thread sleeps. A waitUs of -1 means no deadline; each later step may set one or
    // shorten it, never lengthen it.
    void run()
    {
        char buffer[4096];
        while (!stopRequested.load()) {
            long long waitUs = -1;
            {
                std::lock_guard lock(mutex);
                const long long now = nowUs();
                for (Answer& report : controller->tick(now / 1000))
                    enqueue(std::move(report), false, now);
                if (controller->takeChanged())
                    dirty = true;
                waitUs = pump(now);
                if (controller->wantsTicks())
                    waitUs = waitUs < 0 ? kTickUs : std::min(waitUs, kTickUs);
                if (intake.hasPartial()) {
                    if (now - lastByteUs > kPartialFrameTimeoutUs)
                        intake.discardPartial();
                    else
                        waitUs = waitUs < 0 ? kPartialFrameTimeoutUs : std::min(waitUs, kPartialFrameTimeoutUs);
                }
                // Waits for an empty queue so that the rate does not change under a message still
                // being sent. With idleResetMs at 3000 and the last accepted byte 1 s ago, the
                // thread sleeps at most the 2 s left.
                if (options.idleResetMs > 0 && controller->currentBaud() != controller->powerUpBaud()
                    && queue.empty()) {
                    const long long idleUs = options.idleResetMs * 1000LL;
                    if (now - lastByteUs >= idleUs) {
                        controller->powerUp();
                        say(QStringLiteral("idle: back to %1").arg(controller->currentBaud()));
                    } else {
                        const long long left = lastByteUs + idleUs - now;
                        waitUs = waitUs < 0 ? left : std::min(waitUs, left);
                    }
                }
                persist(now, false);
                if (dirty && !options.stateFolder.isEmpty())
                    waitUs = waitUs < 0 ? kSaveIntervalUs : std::min(waitUs, kSaveIntervalUs);
            }
            pollfd fds[2] = {{port.masterFd(), static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                             {wakeFd, POLLIN, 0}};
            // ppoll takes nanoseconds where poll takes milliseconds, too coarse for the 200 us
            // steps pump may ask for. With waitUs at -1 this value is not a valid timeout, hence
            // the null pointer below, which waits without limit.
            timespec timeout{};
            timeout.tv_sec = static_cast<time_t>(waitUs / 1'000'000);
            timeout.tv_nsec = static_cast<long>((waitUs % 1'000'000) * 1000);
            const int ready = ::ppoll(fds, 2, waitUs < 0 ? nullptr : &timeout, nullptr);
            if (ready <= 0)
                continue;
            if (fds[1].revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] auto got = ::read(wakeFd, &count, sizeof count);
            }
            if (fds[0].revents & POLLIN) {
                // Drains the terminal until readSome has nothing more. The lock is taken per
                // chunk, so other callers can get in between, and the answers queued here start to
                // leave in the next pass.
                for (;;) {
                    const long count = port.readSome(buffer, sizeof buffer);
                    if (count <= 0)
                        break;
                    std::lock_guard lock(mutex);
                    takeBytes(QByteArray(buffer, static_cast<int>(count)), nowUs());
                }
            } else if (fds[0].revents & (POLLHUP | POLLERR)) {
                // We hold the slave open, so this should not last; do not spin on it.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        std::lock_guard lock(mutex);
        persist(nowUs(), true);
    }
};

Simulator::Simulator(SimulatorOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Simulator::~Simulator()
{
    stop();
}

bool Simulator::start(QString* error)
{
    Impl& d = *impl_;
    if (d.running)
        return true;
    const SimulatorOptions& o = d.options;
    if (o.powerUpBaud != 4800 && o.powerUpBaud != 9600) {
        if (error)
            *error = QStringLiteral("the power-up rate must be 4800 or 9600");
        return false;
    }
    if (o.modelCode < 0xB3 || o.modelCode > 0xBB) {
        if (error)
            *error = QStringLiteral("the model code must be 0xB3 to 0xBB");
        return false;
    }
    // Saved state replaces the factory defaults. A load that returns nothing and reports no error
    // leaves them in place; one that reports an error ends the start, so the defaults are never
    // saved over a state that could not be loaded.
    ControllerState state = ControllerState::factoryDefaults();
    if (!o.stateFolder.isEmpty()) {
        QString loadError;
        if (auto loaded = state_file::load(o.stateFolder, &loadError))
            state = std::move(*loaded);
        else if (!loadError.isEmpty()) {
            if (error)
                *error = loadError;
            return false;
        }
    }
    if (o.forcePowerUpBaud)
        state.storedPowerUpBaud.reset();
    state.rdmLine = o.rdmLine;
    ControllerSettings settings;
    settings.modelCode = o.modelCode;
    settings.powerUpBaud = o.powerUpBaud;
    settings.guard = o.guard;
    settings.replyChecksum = o.replyChecksum;
    settings.answerKeepAlive = o.answerKeepAlive;
    settings.echoWrites = o.echoWrites;
    settings.recordingReportMs = o.recordingReportMs;
    settings.recordingSecondsPerReport = o.recordingSecondsPerReport;
    settings.recordingFails = o.recordingFails;
    d.controller = std::make_unique<RoomController>(settings, std::move(state));
    d.faults.setPlan(o.faults);
    // The slave starts at the controller's own rate, so a PC that leaves the rate alone is heard.
    if (!d.port.open(d.controller->currentBaud(), error))
        return false;
    d.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (d.wakeFd < 0) {
        if (error)
            *error = QStringLiteral("eventfd failed");
        d.port.close();
        return false;
    }
    if (o.announce)
        d.announced = simulator_ports::announce(d.port.slavePath());
    if (!o.extraLink.isEmpty()) {
        // QFile::link does not replace an existing entry. d.extraLink is set only on success, so
        // stop removes only a link made here; a failure is logged and does not end the start.
        QFile::remove(o.extraLink);
        if (QFile::link(d.port.slavePath(), o.extraLink))
            d.extraLink = o.extraLink;
        else
            d.say(QStringLiteral("cannot create the link %1").arg(o.extraLink));
    }
    d.lastByteUs = nowUs();
    d.stopRequested = false;
    d.running = true;
    d.thread = std::thread([&d] { d.run(); });
    return true;
}

// The flag must be set before the wake, or the thread could go back to sleep without seeing it.
// The descriptors stay open until after join because the thread still polls them, and the thread's
// last act is to save the state.
void Simulator::stop()
{
    Impl& d = *impl_;
    if (!d.running)
        return;
    d.stopRequested = true;
    d.wake();
    d.thread.join();
    d.running = false;
    simulator_ports::withdraw(d.announced);
    d.announced.clear();
    if (!d.extraLink.isEmpty())
        QFile::remove(d.extraLink);
    d.extraLink.clear();
    ::close(d.wakeFd);
    d.wakeFd = -1;
    d.port.close();
}

bool Simulator::isRunning() const
{
    return impl_->running;
}

QString Simulator::terminalPath() const
{
    return impl_->port.slavePath();
}

QString Simulator::announcedLink() const
{
    return impl_->announced;
}

// 0 until a start has built the controller, which outlives stop, so the last rate stays readable.
int Simulator::currentBaud() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->controller ? impl_->controller->currentBaud() : 0;
}

std::vector<ReceivedUnit> Simulator::received() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

void Simulator::clearReceived()
{
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

// Searches the whole log each time, so a unit that came before the call counts as well. With
// recordReceived off nothing is added to the log and the wait can only time out.
bool Simulator::waitForReceived(const std::function<bool(const ReceivedUnit&)>& match, int timeoutMs) const
{
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const ReceivedUnit& unit : impl_->log)
            if (match(unit))
                return true;
        return false;
    });
}

// An empty queue also counts when the PC's request has not been read yet, so wait for the request
// with waitForReceived first. Messages given up on a blocked line leave the queue too.
bool Simulator::waitUntilSent(int timeoutMs) const
{
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return impl_->queue.empty(); });
}

long long Simulator::answersProduced() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->answerCount;
}

long long Simulator::bytesIgnored() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->ignored;
}

// work may change state that has to be saved or start something that needs ticks, and the sleep
// under way was worked out without it, so the thread is woken.
void Simulator::withController(const std::function<void(RoomController&)>& work)
{
    std::lock_guard lock(impl_->mutex);
    if (!impl_->controller)
        return;
    work(*impl_->controller);
    if (impl_->controller->takeChanged())
        impl_->dirty = true;
    impl_->wake();
}

// The plan is kept twice and both copies must change together: faults decides about each answer,
// while takeBytes and pump read silent and splitGapMs from options.
void Simulator::setFaultPlan(const FaultPlan& plan)
{
    std::lock_guard lock(impl_->mutex);
    impl_->options.faults = plan;
    impl_->faults.setPlan(plan);
}

void Simulator::addFaultRule(const FaultRule& rule)
{
    std::lock_guard lock(impl_->mutex);
    impl_->options.faults.rules.push_back(rule);
    FaultPlan plan = impl_->faults.plan();
    plan.rules.push_back(rule);
    impl_->faults.setPlan(plan);
}

void Simulator::setSilent(bool silent)
{
    std::lock_guard lock(impl_->mutex);
    impl_->options.faults.silent = silent;
}

// restart travels inside the Answer, which pump hands to the controller only after the notice has
// left.
void Simulator::sendRestartNotice(bool restart)
{
    std::lock_guard lock(impl_->mutex);
    if (!impl_->controller)
        return;
    Answer notice{system_frames::restartNotice(impl_->controller->settings().modelCode), 0, restart};
    wire::applyChecksumRule(notice.bytes, impl_->controller->settings().replyChecksum);
    impl_->enqueue(std::move(notice), false, nowUs());
    impl_->wake();
}

void Simulator::sendSceneKeyReport(std::uint8_t keyByte, std::uint8_t brightness)
{
    sendRaw(system_frames::sceneKeyReport(keyByte, brightness));
}

void Simulator::sendAirConditionerStatus(const system_frames::AirConditionerStatus& status)
{
    sendRaw(system_frames::airConditionerStatus(status));
}

// The bytes go out as given, with no checksum rule applied, behind whatever already waits. Before
// start they stay in the queue until the thread runs.
void Simulator::sendRaw(const QByteArray& bytes)
{
    std::lock_guard lock(impl_->mutex);
    impl_->enqueue(Answer{bytes, 0, false}, false, nowUs());
    impl_->wake();
}

void Simulator::powerCycle()
{
    std::lock_guard lock(impl_->mutex);
    if (!impl_->controller)
        return;
    // Queued messages vanish without answerSent, so their effects on the link never happen. The
    // notify at the end releases waitUntilSent, as the queue is now empty.
    impl_->queue.clear();
    impl_->intake.discardPartial();
    impl_->controller->powerUp();
    impl_->changed.notify_all();
}

}  // namespace roomsim
