#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

// The PC's end of the simulator's pseudo-terminal, opened raw like a serial port, plus the
// PC-side frames of the protocol written out byte by byte (independently of the simulator).
class PcLine {
public:
    ~PcLine();
    bool open(const QString& path, int baud);
    void setBaud(int baud);
    void send(const QByteArray& bytes);
    // Reads until `done` says the bytes so far are enough, or the timeout passes.
    QByteArray readUntil(const std::function<bool(const QByteArray&)>& done, int timeoutMs = 10000);
    QByteArray readCount(int count, int timeoutMs = 10000);
    // Everything that arrives within `ms` (for "no answer" checks).
    QByteArray readFor(int ms);
    void discardInput();

private:
    int fd_ = -1;
};

namespace pc {

QByteArray frame(std::initializer_list<int> bytesBeforeChecksum);
QByteArray withChecksum(QByteArray bytes);
QByteArray connectionRequest();
QByteArray rateSwitch(std::uint8_t model, std::uint8_t code = 0xA5);
QByteArray farewell(std::uint8_t model, const QByteArray& guard);
QByteArray restart(std::uint8_t model);
QByteArray fileHeaderRequest(std::uint8_t model, int fileNo, int index);
QByteArray filePacketRequest(std::uint8_t model, int fileNo, int index, int packetNo);
QByteArray fileAnnouncement(std::uint8_t model, int fileNo, int index, int size);
QByteArray fileDataPacket(std::uint8_t model, int fileNo, int index, int packetNo, const QByteArray& payload);
QByteArray configPartHeaderRequest(std::uint8_t model, int part);
QByteArray configPacketRequest(std::uint8_t model, int part, int packetNo);
// A stored configuration packet (as in the package file) made ready to send.
QByteArray configPacketToSend(QByteArray stored, std::uint8_t model);
QByteArray sealPacket(QByteArray packet);

}  // namespace pc
