// A 64 KiB file backed up and loaded at 57600 bit/s through the program's own link (link
// thread, burst hand-over, paced transmit queue) against the paced simulated controller.
// The line limit for file payload is 5471 B/s: each 512-byte packet costs 539 bytes on the wire
// (12-byte request or acknowledgement plus the 527-byte packet) at 5760 bytes a second.
//   e2e_transfer_rate [rounds] [--trace]     --trace: every exchange next to its floor
#include "bench/e2e/session_rig.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    const bool trace = argc > 2 && QByteArray(argv[2]) == "--trace";
    constexpr int kFileBytes = 64 * 1024;
    constexpr double kLineLimit = 5760.0 * 512.0 / 539.0;
    for (int round = 1; round <= rounds; ++round) {
        SessionRig rig(kFileBytes);
        if (!rig.start() || rig.connectAndRead(120000) < 0) {
            std::fprintf(stderr, "no connection (last \"%s\")\n", rig.lastResult().toUtf8().constData());
            return 1;
        }
        const qint64 backupMs = rig.singleBackup(300000);
        const qint64 loadMs = backupMs < 0 ? -1 : rig.singleLoad(300000);
        if (trace)
            rig.floor(true);
        rig.disconnect();
        if (backupMs <= 0 || loadMs <= 0) {
            std::fprintf(stderr, "transfer failed (last \"%s\")\n", rig.lastResult().toUtf8().constData());
            return 1;
        }
        const double backupRate = kFileBytes * 1000.0 / backupMs;
        const double loadRate = kFileBytes * 1000.0 / loadMs;
        std::printf("backup %.0f B/s = %.3f of the line limit, load %.0f B/s = %.3f of the line limit "
                    "(goals: backup >= 0.97, load >= 0.97)\n",
                    backupRate, backupRate / kLineLimit, loadRate, loadRate / kLineLimit);
    }
    return 0;
}
