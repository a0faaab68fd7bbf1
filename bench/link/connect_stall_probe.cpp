// Measures how long the UI thread's event loop is held up while the link connects: a probe
// timer fires every 2 ms and records how late it ran. Runs a scan over a silent simulator and
// an answering one at real line pacing, a burst of page reads, and the disconnect.
#include "vantor/link/link_session.h"
#include "vantor/link/system_frames.h"

#include "sim/transport/simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <time.h>

namespace {

// CPU time of the calling thread in microseconds: work done, not time spent waiting for a core.
qint64 threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct StallProbe {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    qint64 lastCpuUs = 0;
    qint64 worstWorkUs = 0;  // UI-thread CPU time between two probe ticks
    static constexpr int kPeriodMs = 2;

    void start()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(kPeriodMs);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            worst = std::max(worst, now - last - kPeriodMs);
            last = now;
            const qint64 cpu = threadCpuUs();
            worstWorkUs = std::max(worstWorkUs, cpu - lastCpuUs);
            lastCpuUs = cpu;
        });
        lastCpuUs = threadCpuUs();
        clock.start();
        timer.start();
    }
};

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::unique_ptr<roomsim::Simulator> simulator(bool silent)
{
    roomsim::SimulatorOptions options;
    options.faults.silent = silent;
    auto sim = std::make_unique<roomsim::Simulator>(options);
    if (!sim->start())
        return nullptr;
    return sim;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    // The same probe with nothing to do: what the machine's load alone costs.
    {
        StallProbe idle;
        idle.start();
        waitFor([] { return false; }, 3000);
        std::printf("idle baseline: longest stall %lld ms, longest UI-thread work between ticks %.1f ms\n",
                    static_cast<long long>(idle.worst), idle.worstWorkUs / 1000.0);
    }
    qint64 worstOverall = 0;
    qint64 worstWorkUs = 0;
    for (int round = 1; round <= rounds; ++round) {
        auto silent = simulator(true);
        auto answering = simulator(false);
        if (!silent || !answering) {
            std::fprintf(stderr, "cannot start the simulators\n");
            return 2;
        }
        QtScheduler scheduler;
        LinkSession session(scheduler);
        StallProbe probe;
        probe.start();

        QElapsedTimer took;
        took.start();
        session.connectTo(silent->terminalPath(), {silent->terminalPath(), answering->terminalPath()});
        if (!waitFor([&] { return session.isConnected(); }, 30000)) {
            std::fprintf(stderr, "no connection\n");
            return 1;
        }
        const qint64 connectMs = took.elapsed();
        int answers = 0;
        QObject page;
        session.dispatcher().addHandler(ReceiveRoute::SceneFunctionSettings, &page, [&](const QByteArray&) { ++answers; });
        for (int scene = 0; scene < 20; ++scene)
            session.sender().send(system_frames::sceneFunctionRead(session.modelCode(), std::uint8_t(scene)),
                                  system_frames::kShortDelayMs);
        waitFor([&] { return answers == 20; }, 30000);
        session.disconnectFromController();
        waitFor([] { return false; }, 300);
        std::printf("round %d: connected after %lld ms (scan over a silent port), %d/20 reads answered, "
                    "longest UI-thread stall %lld ms, longest UI-thread work between ticks %.1f ms\n",
                    round, static_cast<long long>(connectMs), answers, static_cast<long long>(probe.worst),
                    probe.worstWorkUs / 1000.0);
        worstOverall = std::max(worstOverall, probe.worst);
        worstWorkUs = std::max(worstWorkUs, probe.worstWorkUs);
    }
    std::printf("over %d rounds: longest UI-thread stall %lld ms, longest UI-thread work between ticks %.1f ms "
                "(goal < 20 ms)\n",
                rounds, static_cast<long long>(worstOverall), worstWorkUs / 1000.0);
    return 0;
}
