// The UI thread's event-loop latency while the program connects to the paced simulated
// controller, runs the connect-time reads and backs up all 16 scene-effect files.
//   e2e_ui_stall [rounds]      prints one line per round and the figure over all rounds
#include "bench/e2e/latency_probe.h"
#include "bench/e2e/session_rig.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 1;

    // The same probe with nothing to do: what the machine's load alone costs.
    LatencyProbe idle;
    idle.start();
    SessionRig::waitFor([] { return false; }, 3000);
    idle.stop();
    std::printf("idle baseline: longest stall %.1f ms, p99 %.2f ms\n", idle.longestStallMs(), idle.percentileMs(99));

    double worst = 0;
    double worstP99 = 0;
    double worstWork = 0;
    for (int round = 1; round <= rounds; ++round) {
        SessionRig rig;
        if (!rig.start()) {
            std::fprintf(stderr, "cannot start the simulator\n");
            return 2;
        }
        LatencyProbe probe;
        probe.start();
        const qint64 connectMs = rig.connectAndRead(120000);
        const qint64 backupMs = connectMs < 0 ? -1 : rig.sceneEffectBackup(300000);
        rig.disconnect();
        probe.stop();
        if (connectMs < 0 || backupMs < 0) {
            std::fprintf(stderr, "round %d did not finish (connect %lld ms, backup %lld ms, last result \"%s\")\n",
                         round, static_cast<long long>(connectMs), static_cast<long long>(backupMs),
                         rig.lastResult().toUtf8().constData());
            return 1;
        }
        std::printf("round %d: connect+reads %lld ms, backup %lld ms, %d samples: longest stall %.1f ms, "
                    "p99 %.2f ms, longest UI-thread work between ticks %.1f ms\n",
                    round, static_cast<long long>(connectMs), static_cast<long long>(backupMs), probe.samples(),
                    probe.longestStallMs(), probe.percentileMs(99), probe.longestWorkMs());
        worst = std::max(worst, probe.longestStallMs());
        worstP99 = std::max(worstP99, probe.percentileMs(99));
        worstWork = std::max(worstWork, probe.longestWorkMs());
    }
    std::printf("longest UI-thread stall %.1f ms, p99 event-loop latency %.2f ms, longest UI-thread work %.1f ms "
                "(goal: stall <= 20 ms)\n",
                worst, worstP99, worstWork);
    return 0;
}
