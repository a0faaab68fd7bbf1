// From "连  接" to the end of the connect-time reads against the paced simulated controller,
// next to the floor: the wire time of every frame exchanged plus the fixed pauses.
//   e2e_connect_ready [rounds] [--trace]     --trace: every exchange next to its floor
#include "bench/e2e/session_rig.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    const bool trace = argc > 2 && QByteArray(argv[2]) == "--trace";
    for (int round = 1; round <= rounds; ++round) {
        SessionRig rig;
        if (!rig.start()) {
            std::fprintf(stderr, "cannot start the simulator\n");
            return 2;
        }
        const qint64 readyMs = rig.connectAndRead(120000);
        const SessionRig::Floor floor = rig.floor(trace);
        rig.disconnect();
        if (readyMs < 0) {
            std::fprintf(stderr, "no result (last \"%s\")\n", rig.lastResult().toUtf8().constData());
            return 1;
        }
        std::printf("connect-to-ready %lld ms, floor %.0f ms (wire %.0f ms + pauses %.0f ms, %d exchanges): "
                    "%.2f x floor (goal <= 1.1)\n",
                    static_cast<long long>(readyMs), floor.totalMs(), floor.wireMs, floor.pausesMs, floor.exchanges,
                    readyMs / floor.totalMs());
    }
    return 0;
}
