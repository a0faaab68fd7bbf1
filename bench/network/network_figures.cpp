// Connect-to-ready over ser2net (RFC 2217) next to the serial figure, and a package rolled out
// into 1, 4 and 8 rooms at once with the longest stall of the event loop meanwhile. The rooms
// are paced simulated controllers (real line time).
//   network_figures [--rooms-only | --connect-only]
#include "bench/e2e/latency_probe.h"
#include "ser2net_gateway.h"
#include "sim/transport/simulator.h"
#include "vantor/app/controller_services.h"
#include "vantor/network/venue_rollout.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Runs the calling thread's events until done() holds, so the lambdas connected to signals can set
// the flags being waited for. done() is tested before the deadline, so a condition met at the last
// moment still counts. With a condition that is never true it serves as a pause that keeps events
// running.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Keeps the first three fields, the 1, 5 and 15 minute averages: "0.52 0.58 0.59 1/467 1234" gives
// "0.52 0.58 0.59". An unreadable file gives "?".
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

roomsim::SimulatorOptions paced()
{
    roomsim::SimulatorOptions options;
    options.fast = false;
    return options;
}

// Milliseconds from "连  接" to the end of the connect-time reads, or -1.
qint64 connectToReady(const QString& port)
{
    QtScheduler scheduler;
    ControllerServices services(scheduler, LinkSession::Options{});
    bool done = false;
    QString result;
    // The link asks for the reads itself, so the chain starts from its signal and not straight
    // after connectTo().
    QObject::connect(&services.link(), &LinkSession::connectTimeReadsRequested, [&] { services.reads().startFullChain(); });
    // Any result ends the wait, a failure too; the text compared below tells success from the
    // rest.
    QObject::connect(&services.progress(), &ProgressState::resultReady, [&](const QString& text) {
        result = text;
        done = true;
    });
    QElapsedTimer took;
    took.start();
    services.link().connectTo(port, {port});
    if (!waitFor([&] { return done; }, 180000) || result != QString::fromUtf8("初始化成功"))
        return -1;
    // Taken before the disconnect, so the 300 ms pause that lets the link close down stays out of
    // the figure.
    const qint64 ms = took.elapsed();
    services.link().disconnectFromController();
    waitFor([] { return false; }, 300);
    return ms;
}

// Makes the input for the roll-outs by backing up one simulated controller to the path. It runs
// unpaced because its time is not reported. The return value is true only if the backup's own
// completion text arrives within two minutes.
bool makePackage(const QString& path)
{
    roomsim::SimulatorOptions options;
    options.fast = true;
    roomsim::Simulator sim(options);
    if (!sim.start())
        return false;
    QtScheduler scheduler;
    ControllerServices services(scheduler, LinkSession::Options{});
    bool done = false;
    QString result;
    // The signal also reports the loss of the connection, so the backup starts only when it
    // carries true.
    QObject::connect(&services.link(), &LinkSession::connectedChanged, [&](bool on) {
        if (on)
            services.transfer().StartConfigBackup(path);
    });
    QObject::connect(&services.progress(), &ProgressState::resultReady, [&](const QString& text) {
        result = text;
        done = true;
    });
    services.link().connectTo(sim.terminalPath(), {sim.terminalPath()});
    const bool ok = waitFor([&] { return done; }, 120000) && result == QString::fromUtf8("备份完成");
    services.link().disconnectFromController();
    waitFor([] { return false; }, 300);
    return ok;
}

void rollOut(int roomCount, const QString& package)
{
    // Declared before the rollout, so the simulators are destroyed after it, and on an early
    // return those already started go with the vector.
    std::vector<std::unique_ptr<roomsim::Simulator>> sims;
    QList<VenueRoom> rooms;
    for (int i = 0; i < roomCount; ++i) {
        sims.push_back(std::make_unique<roomsim::Simulator>(paced()));
        if (!sims.back()->start()) {
            std::fprintf(stderr, "cannot start a simulator\n");
            return;
        }
        rooms.append({QStringLiteral("room %1").arg(i + 1), sims.back()->terminalPath()});
    }
    VenueRollout::Settings settings;
    settings.packagePath = package;
    // As many in parallel as there are rooms: with 8 rooms all 8 are allowed to run together, so
    // none has to queue for a slot.
    settings.parallel = roomCount;
    VenueRollout rollout(rooms, settings);
    bool over = false;
    QObject::connect(&rollout, &VenueRollout::allFinished, [&] { over = true; });
    // Started before the roll-out and stopped after the wait, so the work done inside
    // rollout.start() falls within the measured span.
    LatencyProbe probe;
    probe.start();
    QElapsedTimer took;
    took.start();
    rollout.start();
    // A roll-out that exceeds ten minutes is still printed, marked as timed out, with the rooms
    // that had succeeded by then.
    const bool finished = waitFor([&] { return over; }, 600000);
    const qint64 ms = took.elapsed();
    probe.stop();
    int ok = 0;
    for (const auto& r : rollout.results())
        ok += r.ok ? 1 : 0;
    std::printf("roll-out into %d room(s): %lld ms, %d done%s; longest stall %.1f ms (longest UI work %.1f ms), p99 %.1f ms; load %s\n",
                roomCount, static_cast<long long>(ms), ok, finished ? "" : " (timed out)", probe.longestStallMs(),
                probe.longestWorkMs(), probe.percentileMs(99), qPrintable(loadAverage()));
    // Flushed after each room count, so that a finished figure shows at once even when the output
    // is piped.
    std::fflush(stdout);
    for (auto& sim : sims)
        sim->stop();
}

}  // namespace

// Returns 2 if the connect simulator does not start and 1 if the package cannot be made. A failed
// connect does not end the run; it is printed as -1 ms.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (!args.contains(QStringLiteral("--rooms-only"))) {
        roomsim::Simulator sim(paced());
        if (!sim.start())
            return 2;
        // One simulator serves both figures in turn: connectToReady() has destroyed its services
        // by the time it returns, and only then does the gateway start on the same terminal.
        const qint64 serial = connectToReady(sim.terminalPath());
        Ser2NetGateway gateway;
        QString error;
        qint64 network = -1;
        if (gateway.start(sim.terminalPath(), &error))
            network = connectToReady(gateway.address());
        else
            std::fprintf(stderr, "ser2net: %s\n", qPrintable(error));
        std::printf("connect-to-ready: serial %lld ms, over ser2net (RFC 2217) %lld ms; load %s\n",
                    static_cast<long long>(serial), static_cast<long long>(network), qPrintable(loadAverage()));
        std::fflush(stdout);
        gateway.stop();
        sim.stop();
    }
    if (args.contains(QStringLiteral("--connect-only")))
        return 0;
    // Removed with its contents when main ends, so the package file lasts through all three
    // roll-outs.
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("venue.kvo"));
    if (!makePackage(package)) {
        std::fprintf(stderr, "cannot make the package\n");
        return 1;
    }
    for (const int rooms : {1, 4, 8})
        rollOut(rooms, package);
    return 0;
}
