// A 64 KiB file backed up and loaded at 57600 bit/s through the program's own link (link
// thread, burst hand-over, paced transmit queue) against the paced simulated controller.
// The line limit for file payload is 5471 B/s: each 512-byte packet costs 539 bytes on the wire
// (12-byte request or acknowledgement plus the 527-byte packet) at 5760 bytes a second.
//   e2e_transfer_rate [rounds] [--trace] [--split-gap MS]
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
    constexpr int kFileBytes = 64 * 1024;
    constexpr double kLineLimit = 5760.0 * 512.0 / 539.0;
    for (int round = 1; round <= rounds; ++round) {
        SessionRig rig(kFileBytes, splitGapMs);
        if (!rig.start() || rig.connectAndRead(120000) < 0) {
            std::fprintf(stderr, "no connection (last \"%s\")\n", rig.lastResult().toUtf8().constData());
            return 1;
        }
        const int retriesBefore = rig.retries();
        const qint64 backupMs = rig.singleBackup(300000);
        const int backupRetries = rig.retries() - retriesBefore;
        const qint64 loadMs = backupMs < 0 ? -1 : rig.singleLoad(300000);
        const int loadRetries = rig.retries() - retriesBefore - backupRetries;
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
                    "(goals: backup >= 0.97, load >= 0.97), backup %lld ms with %d retries, load %d retries, "
                    "split gap %d ms\n",
                    backupRate, backupRate / kLineLimit, loadRate, loadRate / kLineLimit,
                    static_cast<long long>(backupMs), backupRetries, loadRetries, splitGapMs);
    }
    return 0;
}
