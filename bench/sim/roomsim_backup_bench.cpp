// A 64 KiB file backup from the simulator at 57600 baud with real line pacing. The line can
// carry at most 512 payload bytes per 539 wire bytes (a 12-byte packet request and a 527-byte
// packet), so the payload rate is reported as a fraction of that limit; a fraction close to 1
// means the simulator is not the bottleneck. The PC side here paces its own requests too.
#include "sim/core/room_controller.h"
#include "sim/transport/simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kBaud = 57600;
constexpr int kFileSize = 64 * 1024;
// A byte takes ten bit times on the line (start, eight data, stop), so 57600 baud carries 5760
// bytes a second and kPayloadLimit comes to about 5471.
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr double kPayloadLimit = kLineBytesPerSecond * 512.0 / 539.0;

// The low byte of the sum completes the frame, so callers list one byte fewer than the length they
// put in byte 1: 0x0C goes with 11 listed bytes.
QByteArray frame(std::initializer_list<int> bytes)
{
    QByteArray out;
    unsigned sum = 0;
    for (int b : bytes) {
        out.append(static_cast<char>(b));
        sum += static_cast<unsigned>(b);
    }
    out.append(static_cast<char>(sum & 0xFF));
    return out;
}

class RawLine {
public:
    explicit RawLine(const QString& path) : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY)) {}
    ~RawLine() { ::close(fd_); }
    bool ok() const { return fd_ >= 0; }
    void setBaud(speed_t speed)
    {
        termios t {};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
    // Writes as a real line would: the request takes its own time on the wire.
    void sendPaced(const QByteArray& bytes, int baud)
    {
        // Ten bits a byte, in microseconds: 12 bytes at 57600 baud sleep for 2083. The sleep comes
        // first because the write hands over all the bytes at once, as if the last had just
        // arrived.
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(bytes.size() * 10e6 / baud)));
        [[maybe_unused]] auto written = ::write(fd_, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    QByteArray read(int count)
    {
        QByteArray out;
        char buffer[1024];
        // One read may return only part of a packet, so bytes are gathered until count is reached.
        // The 5 s limit restarts with each poll, and silence ends the loop with a short result,
        // which the packet loop tests for.
        while (out.size() < count) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            const ssize_t n = ::read(fd_, buffer, std::min<size_t>(sizeof buffer, static_cast<size_t>(count - out.size())));
            if (n > 0)
                out.append(buffer, static_cast<int>(n));
        }
        return out;
    }

private:
    int fd_;
};

void BackupOf64KiBAt57600(benchmark::State& state)
{
    roomsim::Simulator sim;  // paced
    if (!sim.start()) {
        state.SkipWithError("cannot start the simulator");
        return;
    }
    QByteArray file(kFileSize, '\0');
    for (int i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 13);
    sim.withController([&](roomsim::RoomController& c) { c.state().files[{17, 1}] = file; });
    RawLine line(sim.terminalPath());
    if (!line.ok()) {
        state.SkipWithError("cannot open the terminal");
        return;
    }
    line.setBaud(B9600);
    // Both opening exchanges run at 9600 baud and outside the timed loop: 10 bytes each way, then
    // 20.
    line.sendPaced(frame({0xFA, 0x0A, 0xC9, 0, 0, 0, 0, 0, 0}), 9600);
    line.read(10);
    line.sendPaced(frame({0xFA, 0x14, 0x64, 0xB3, 3, 1, 0xA5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}), 9600);
    line.read(20);
    // The speed changes only after the wait for what was sent at 9600 baud.
    sim.waitUntilSent(5000);
    line.setBaud(B57600);

    double payloadRate = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        line.sendPaced(frame({0xFA, 0x0C, 0x6F, 0xB3, 2, 0, 17, 1, 0, 0, 0}), kBaud);
        const QByteArray header = line.read(12);
        // Bytes 8 to 10 hold the size, high byte first: 65536 arrives as 1, 0, 0. The unsigned
        // casts keep bytes from 0x80 up from being sign-extended.
        const int size = (static_cast<std::uint8_t>(header[8]) << 16) | (static_cast<std::uint8_t>(header[9]) << 8)
                         | static_cast<std::uint8_t>(header[10]);
        long long payload = 0;
        // Packets count from 1, and rounding up covers a partial last one: 65536 bytes give 128
        // requests.
        for (int p = 1; p <= (size + 511) / 512; ++p) {
            line.sendPaced(frame({0xFA, 0x0C, 0x6F, 0xB3, 1, 0, 17, 1, 0, p >> 8, p & 0xFF}), kBaud);
            const QByteArray packet = line.read(527);
            if (packet.size() != 527) {
                state.SkipWithError("packet missing");
                return;
            }
            // Counts file bytes rather than packet bytes: a size of 1000 would add 512 and then
            // 488.
            payload += std::min(512, size - (p - 1) * 512);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        payloadRate = payload / seconds;
    }
    state.counters["payload_bytes_per_s"] = payloadRate;
    state.counters["fraction_of_line_limit"] = payloadRate / kPayloadLimit;
    std::printf("64 KiB backup at 57600 baud: %.0f payload bytes/s, %.3f of the line limit (%.0f bytes/s)\n",
                payloadRate, payloadRate / kPayloadLimit, kPayloadLimit);
}

}  // namespace

// Manual time makes the library use the value given to SetIterationTime. Even at the line limit
// one pass takes about 12 s, so the count is fixed at one.
BENCHMARK(BackupOf64KiBAt57600)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
