// A 64 KiB file backed up and loaded at 57600 bit/s against the paced simulated controller.
// The line limit for file payload is 5471 B/s: each 512-byte packet costs 539 bytes on the wire
// (12-byte request or acknowledgement plus the 527-byte packet) at 5760 bytes a second.
#include "pty_link.h"
#include "sim/transport/simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFileBytes = 64 * 1024;
constexpr double kLineLimitBytesPerSecond = 5760.0 * 512.0 / 539.0;

// One connected simulator and PC link serve both benchmarks, so the connection is made once and
// stays out of the timings. Members are destroyed in reverse order, pc before sim.
struct Rig {
    Rig()
    {
        roomsim::SimulatorOptions options;  // paced: 10 bits a byte
        sim = std::make_unique<roomsim::Simulator>(options);
        sim->start();
        QByteArray bytes(kFileBytes, '\0');
        // The i / 256 term shifts the pattern by one every 256 bytes, so all 128 packets differ:
        // their first bytes are 0, 2, 4 and so on up to 254.
        for (int i = 0; i < kFileBytes; ++i)
            bytes[i] = char(i * 7 + i / 256);
        sim->withController([&](roomsim::RoomController& c) { c.state().files[{17, 1}] = bytes; });
        pc = std::make_unique<PtyLink>(sim->terminalPath());
        pc->emulateLineTime = true;
        pc->open(9600);
        pc->connectToController();
        // Connecting also raises results, which is why run() compares with an earlier count rather
        // than with zero.
        PtyLink::waitFor([this] { return pc->results > 0; }, 300000);
    }
    // Seconds from the start call to the result.
    double run(const std::function<void()>& start)
    {
        // Taken before start(), so a result that arrives during that call still ends the wait.
        const int before = pc->results;
        QElapsedTimer clock;
        clock.start();
        start();
        PtyLink::waitFor([&] { return pc->results > before; }, 300000);
        return clock.elapsed() / 1000.0;
    }
    std::unique_ptr<roomsim::Simulator> sim;
    std::unique_ptr<PtyLink> pc;
    QTemporaryDir dir;
};

// Built on the first call, which must come after main() has created the QCoreApplication. In both
// benchmarks that is the path lookup, before run() starts its clock.
Rig& rig()
{
    static Rig instance;
    return instance;
}

void report(benchmark::State& state, const char* what, double seconds)
{
    const double rate = kFileBytes / seconds;
    state.SetIterationTime(seconds);
    state.counters["payload_B_per_s"] = rate;
    state.counters["fraction_of_5471"] = rate / kLineLimitBytesPerSecond;
    std::printf("%s: %.0f B/s = %.3f of the 5471 B/s line limit (%s)\n", what, rate,
                rate / kLineLimitBytesPerSecond, rig().pc->lastResultText.toUtf8().constData());
}

void BM_Backup64KiB(benchmark::State& state)
{
    for (auto _ : state) {
        const QString path = rig().dir.filePath("b.scn");
        const double seconds = rig().run(
            [&] { rig().pc->engine.StartSingleBackup(TransferKind::SceneEffectBackup, 1, path); });
        report(state, "backup", seconds);
    }
}

// Reads the b.scn that the backup left in the shared folder, so the backup must have run first;
// the registration order below sees to that.
void BM_Load64KiB(benchmark::State& state)
{
    for (auto _ : state) {
        const QString path = rig().dir.filePath("b.scn");
        const double seconds =
            rig().run([&] { rig().pc->engine.StartSingleLoad(TransferKind::SceneEffectLoad, 2, path); });
        report(state, "load", seconds);
    }
}

BENCHMARK(BM_Backup64KiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load64KiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
