// Cutting and routing whole bursts as they come off the line, in both modes.
#include "vantor/link/receive_dispatcher.h"

#include "common/controller_protocol.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a reply of exactly `length` bytes: the length sits in byte 1, the payload starts at byte
// 5 and the checksum takes the last byte. `length` has to fit in one byte, and at most length - 6
// payload values fit before the checksum. Bytes not given stay zero.
QByteArray reply(int length, int command, int sub, std::initializer_list<int> payload = {})
{
    QByteArray out(length, '\0');
    out[0] = char(0xFD);
    out[1] = char(length);
    out[2] = char(command);
    out[3] = char(0xB3);
    out[4] = char(sub);
    int i = 5;
    for (int v : payload)
        out[i++] = char(v);
    // Comes last because the sum covers all the bytes before it.
    out[length - 1] = char(controller_protocol::checksum(out, length - 1));
    return out;
}

// A 527-byte packet. `magic` fills it from byte 0 and should stay within six bytes, as byte 6 is
// overwritten afterwards.
QByteArray dataPacket(std::initializer_list<int> magic)
{
    QByteArray out(527, '\x11');
    int i = 0;
    for (int v : magic)
        out[i++] = char(v);
    out[6] = char(0x6F);
    out[524] = char(0xFF);
    out[525] = char(0x88);
    out[526] = char(0x89);
    return out;
}

// A burst of at most 4096 bytes (one read of the link) of the frames a page sees together.
QByteArray mixedNormalBurst()
{
    const QByteArray frames[] = {
        reply(20, 0x64, 0x01),
        reply(32, 0x60, 0x01, {0}),
        reply(112, 0x61, 0x0D),
        reply(95, 0x31, 0x00),
        reply(12, 0x6F, 0x02),
        QByteArray::fromHex("FC010203B900"),
        QByteArray::fromHex("CA01020304050607B9"),
        reply(180, 0x60, 0x03, {0}),
        dataPacket({0xAA, 0xF2, 0xF1, 0xAA}),
    };
    QByteArray burst;
    // Whole frames only: one round is 993 bytes, so the loop ends after four rounds with 3972,
    // still below 4096.
    for (int i = 0; burst.size() < 3500; ++i)
        burst += frames[i % std::size(frames)];
    return burst;
}

QByteArray mixedRdmBurst()
{
    const QByteArray frames[] = {
        reply(60, 0xCD, 0xFE, {0x41}),
        reply(50, 0xCC, 0x00, {0x21}),
        reply(40, 0xCC, 0x03, {0x31}),
        reply(20, 0x60, 0x11),
        reply(20, 0x99, 0x00),  // unknown in this mode: skipped by length
    };
    QByteArray burst;
    // One round is 190 bytes, so the burst ends at 3530 bytes, two frames into the 19th round.
    for (int i = 0; burst.size() < 3500; ++i)
        burst += frames[i % std::size(frames)];
    return burst;
}

void runDispatch(benchmark::State& state, bool rdm, const QByteArray& burst)
{
    ReceiveDispatcher dispatcher;
    long long delivered = 0;
    // A handler on each route from 0 to Count - 1 adds up record sizes, so delivered records have
    // a visible use.
    for (int r = 0; r < int(ReceiveRoute::Count); ++r)
        dispatcher.addHandler(ReceiveRoute(r), nullptr, [&](const QByteArray& record) { delivered += record.size(); });
    dispatcher.setRdmMode(rdm);
    for (auto _ : state)
        dispatcher.dispatch(burst);
    benchmark::DoNotOptimize(delivered);
    state.SetBytesProcessed(state.iterations() * burst.size());
}

void BM_DispatchNormalBurst(benchmark::State& state)
{
    runDispatch(state, false, mixedNormalBurst());
}
BENCHMARK(BM_DispatchNormalBurst);

void BM_DispatchRdmBurst(benchmark::State& state)
{
    runDispatch(state, true, mixedRdmBurst());
}
BENCHMARK(BM_DispatchRdmBurst);

// Noise: no frame starts anywhere, so every byte is looked at.
void BM_DispatchNoise(benchmark::State& state)
{
    QByteArray noise(4096, '\0');
    // Gives 1, 8, 15 and so on up to 200 (0xC8), below the 0xCA, 0xFC and 0xFD that open frames
    // above. 0xAA does occur, but 0xB1 follows it, not 0xF2.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char(1 + (i * 7) % 200);
    runDispatch(state, false, noise);
}
BENCHMARK(BM_DispatchNoise);

}  // namespace
