// From "连  接" to the end of the connect-time reads against the paced simulated controller,
// next to the floor: the wire time of every frame exchanged plus the fixed pauses.
//   e2e_connect_ready [rounds] [--trace] [--split-gap MS]
//     --trace: every exchange next to its floor
//     --split-gap: every answer cut once by a pause of MS, as a USB-serial adapter does
#include "bench/e2e/session_rig.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 1;
    const bool trace = args.contains(QStringLiteral("--trace"));
    const qsizetype gapAt = args.indexOf(QStringLiteral("--split-gap"));
    const int splitGapMs = gapAt > 0 && gapAt + 1 < args.size() ? args.at(gapAt + 1).toInt() : 0;
    for (int round = 1; round <= rounds; ++round) {
        SessionRig rig(4096, splitGapMs);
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
                    "%.2f x floor (goal <= 1.1), retries %d, split gap %d ms\n",
                    static_cast<long long>(readyMs), floor.totalMs(), floor.wireMs, floor.pausesMs, floor.exchanges,
                    readyMs / floor.totalMs(), rig.retries(), splitGapMs);
    }
    return 0;
}
