// Building command frames and summing bytes: the work behind every frame that leaves the PC.
#include "vantor/link/command_frame.h"

#include "common/controller_protocol.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CommandFrameFinish(benchmark::State& state)
{
    const int length = int(state.range(0));
    for (auto _ : state) {
        // Made anew in each iteration, so building the frame is timed together with filling and
        // finishing it.
        CommandFrame frame(length, 0x61, 0xB3, 0x0D);
        // Stops before the last byte: a frame of 10 gets bytes 5 to 8 set here.
        for (int i = 5; i < length - 1; ++i)
            frame.set(i, std::uint8_t(i));
        benchmark::DoNotOptimize(frame.finish());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandFrameFinish)->Arg(10)->Arg(20)->Arg(112)->Arg(180);

void BM_Checksum(benchmark::State& state)
{
    // Built once outside the loop, so only the summing is timed.
    const QByteArray bytes(int(state.range(0)), '\x5A');
    for (auto _ : state)
        benchmark::DoNotOptimize(controller_protocol::checksum(bytes, int(bytes.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Checksum)->Arg(20)->Arg(523)->Arg(4096);

}  // namespace
