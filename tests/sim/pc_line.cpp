/*
 * Plays the PC for the tests: it opens a terminal in raw mode, writes whole frames and collects
 * replies against a deadline. open must succeed before anything else is called, since the other
 * methods use its descriptor unchecked. setBaud changes the PC's end alone, so a test has to
 * follow the controller's rate changes itself. Reading rests on readUntil, which the two shorter
 * readers call with different stop conditions. The frame builders are independent of the line and
 * finish by adding a checksum, either appended to a short frame or placed inside a 527-byte
 * packet.
 */
#include "pc_line.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Any rate outside the list becomes B0, which termios defines as hanging up, so a new line rate
// has to be added here first.
speed_t speedFor(int baud)
{
    switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// The total wraps at 256: FA + 0A + C9 is 0x1CD, which leaves CD. count must not exceed the number
// of bytes.
std::uint8_t sum(const QByteArray& bytes, int count)
{
    std::uint8_t total = 0;
    for (int i = 0; i < count; ++i)
        total = static_cast<std::uint8_t>(total + static_cast<std::uint8_t>(bytes[i]));
    return total;
}

}  // namespace

PcLine::~PcLine()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool PcLine::open(const QString& path, int baud)
{
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    // O_NONBLOCK makes read and write return at once, so that the waiting is done by poll with a
    // time limit.
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        return false;
    setBaud(baud);
    // Drops whatever was queued before the test began, so that it can't be taken for the first
    // answer.
    discardInput();
    return true;
}

// Starts from the current settings and makes them raw, because a terminal would otherwise echo or
// translate bytes of binary frames. TCSANOW applies the new rate without waiting for pending
// output, so a caller that changes it too early affects bytes still under way.
void PcLine::setBaud(int baud)
{
    termios settings {};
    ::tcgetattr(fd_, &settings);
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&settings, speedFor(baud));
    ::cfsetospeed(&settings, speedFor(baud));
    ::tcsetattr(fd_, TCSANOW, &settings);
}

// Returns only when all bytes are written. A write may take just a part, so the loop goes on from
// there; when nothing is taken it waits up to 100 ms for room and tries again.
void PcLine::send(const QByteArray& bytes)
{
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written > 0) {
            done += static_cast<int>(written);
        } else {
            pollfd pfd{fd_, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
        }
    }
}

// The condition is tested before the first read, so one that accepts an empty array returns at
// once. On timeout the bytes so far are returned, which means callers must check the size.
QByteArray PcLine::readUntil(const std::function<bool(const QByteArray&)>& done, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole call and isn't renewed by arriving bytes. The steady clock
    // keeps it unaffected by changes to the system time.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray bytes;
    char buffer[4096];
    while (!done(bytes)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd pfd{fd_, POLLIN, 0};
        // A timeout or an interrupted poll just goes round again, and the check of the remaining
        // time above ends the loop.
        if (::poll(&pfd, 1, static_cast<int>(left)) <= 0)
            continue;
        const ssize_t count = ::read(fd_, buffer, sizeof buffer);
        if (count > 0)
            bytes.append(buffer, static_cast<int>(count));
    }
    return bytes;
}

// The result can be longer than count, because one read takes all that is waiting, up to 4096
// bytes. Surplus bytes are handed over here and won't be seen by the next call.
QByteArray PcLine::readCount(int count, int timeoutMs)
{
    return readUntil([count](const QByteArray& bytes) { return bytes.size() >= count; }, timeoutMs);
}

// The condition is never met, so the call lasts the full time even when bytes have arrived.
QByteArray PcLine::readFor(int ms)
{
    return readUntil([](const QByteArray&) { return false; }, ms);
}

// Only received, unread bytes are dropped; output is left alone.
void PcLine::discardInput()
{
    ::tcflush(fd_, TCIFLUSH);
}

namespace pc {

// Each value is cut to its low byte. The length byte is up to the caller and counts the checksum
// too: nine values beginning FA 0A become a 10-byte frame.
QByteArray frame(std::initializer_list<int> bytesBeforeChecksum)
{
    QByteArray bytes;
    for (int value : bytesBeforeChecksum)
        bytes.append(static_cast<char>(value));
    return withChecksum(bytes);
}

QByteArray withChecksum(QByteArray bytes)
{
    bytes.append(static_cast<char>(sum(bytes, static_cast<int>(bytes.size()))));
    return bytes;
}

namespace {
// length is the total including the checksum. For a restart, 5 head bytes are followed by 14 zeros
// and the checksum, 20 in all, so the head may have at most length - 1 bytes.
QByteArray padded(std::initializer_list<int> head, int length)
{
    QByteArray bytes;
    for (int value : head)
        bytes.append(static_cast<char>(value));
    bytes.append(QByteArray(length - 1 - bytes.size(), '\0'));
    return withChecksum(bytes);
}
}  // namespace

QByteArray connectionRequest()
{
    return QByteArray::fromHex("FA0AC9000000000000CD");
}

QByteArray rateSwitch(std::uint8_t model, std::uint8_t code)
{
    return padded({0xFA, 0x14, 0x64, model, 0x03, 0x01, code, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 20);
}

// The guard fills bytes 6 to 9 and must have at least four bytes.
QByteArray farewell(std::uint8_t model, const QByteArray& guard)
{
    return padded({0xFA, 0x14, 0x64, model, 0x0C, 0x00, static_cast<std::uint8_t>(guard[0]),
                   static_cast<std::uint8_t>(guard[1]), static_cast<std::uint8_t>(guard[2]),
                   static_cast<std::uint8_t>(guard[3])},
                  20);
}

QByteArray restart(std::uint8_t model)
{
    return padded({0xFA, 0x14, 0x64, model, 0x0B}, 20);
}

// This request, the packet request and the announcement share command 6F; byte 4 tells them apart
// as 02, 01 and 04.
QByteArray fileHeaderRequest(std::uint8_t model, int fileNo, int index)
{
    return frame({0xFA, 0x0C, 0x6F, model, 0x02, 0x00, fileNo, index, 0, 0, 0});
}

QByteArray filePacketRequest(std::uint8_t model, int fileNo, int index, int packetNo)
{
    return frame({0xFA, 0x0C, 0x6F, model, 0x01, 0x00, fileNo, index, (packetNo >> 16) & 0xFF,
                  (packetNo >> 8) & 0xFF, packetNo & 0xFF});
}

// The size takes the three bytes where a packet request has its number, high byte first: 1300
// becomes 00 05 14.
QByteArray fileAnnouncement(std::uint8_t model, int fileNo, int index, int size)
{
    return frame({0xFA, 0x0C, 0x6F, model, 0x04, 0x00, fileNo, index, (size >> 16) & 0xFF, (size >> 8) & 0xFF,
                  size & 0xFF});
}

// Expects all 527 bytes to be present. The sum covers bytes 0 to 522, so any change to them must
// come before this call; the trailer FF 88 89 lies outside the sum.
QByteArray sealPacket(QByteArray packet)
{
    packet[523] = static_cast<char>(sum(packet, 523));
    packet[524] = static_cast<char>(0xFF);
    packet[525] = static_cast<char>(0x88);
    packet[526] = static_cast<char>(0x89);
    return packet;
}

QByteArray fileDataPacket(std::uint8_t model, int fileNo, int index, int packetNo, const QByteArray& payload)
{
    // The PC's transmit packet starts AA F1 F2 AA 02 0F 6F 00; then length, IX, FN, number.
    QByteArray packet(527, '\0');
    const int head[] = {0xAA, 0xF1, 0xF2, 0xAA};
    for (int i = 0; i < 4; ++i)
        packet[i] = static_cast<char>(head[i]);
    // The payload length goes in high byte first: 276 is written as 01 14.
    packet[4] = static_cast<char>(payload.size() >> 8);
    packet[5] = static_cast<char>(payload.size() & 0xFF);
    packet[6] = static_cast<char>(0x6F);
    packet[7] = static_cast<char>(index);
    packet[8] = static_cast<char>(fileNo);
    packet[9] = static_cast<char>(packetNo >> 8);
    packet[10] = static_cast<char>(packetNo & 0xFF);
    Q_UNUSED(model);
    // Replacing as many bytes as are inserted keeps the packet at 527. At most 512 payload bytes
    // fit, since 11 + 512 reaches the checksum at 523.
    packet.replace(11, payload.size(), payload);
    return sealPacket(packet);
}

QByteArray configPartHeaderRequest(std::uint8_t model, int part)
{
    return frame({0xFA, 0x0A, 0x82, model, part, 0, 0, 0, 0});
}

QByteArray configPacketRequest(std::uint8_t model, int part, int packetNo)
{
    return frame({0xFA, 0x0A, 0x81, model, part, (packetNo >> 8) & 0xFF, packetNo & 0xFF, 0, 0});
}

QByteArray configPacketToSend(QByteArray stored, std::uint8_t model)
{
    // The model code must be set before sealing, because byte 7 is part of the sum.
    stored[7] = static_cast<char>(model);
    return sealPacket(stored);
}

}  // namespace pc
