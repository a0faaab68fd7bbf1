#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

// Whether the last byte of the controller's replies and data packets is the sum of the bytes
// before it. The protocol promises no such thing of a controller, so the program learns it per
// connection and checks only what proved to carry the sum; damaged answers are then dropped and
// the exchange's retry asks again.
//   - Short replies: learned from the connection reply and the rate acknowledgement that follows
//     it. Unless both disagree with the sum, replies are checked.
//   - Data packets: learned from the first ones. A packet with the sum proves it; a packet whose
//     last byte disagrees is taken once the same bytes arrive a second time, and then packets are
//     no longer checked.
// Before any connection (a transfer rig without the handshake) replies are checked and packets
// are learned. The two frames that teach are judged by what the last connection settled: a
// connection reply is refused only where replies are known to carry the sum, and the rate
// acknowledgement that completes a handshake is always taken.
class ReplyChecks {
public:
    enum class Mode { Learning, Checked, NotChecked };
    using LogSink = std::function<void(const QString& line)>;

    void setLogSink(LogSink sink) { log_ = std::move(sink); }

    // A scan for a controller starts: the one found may fill its last bytes otherwise.
    void forgetController();
    // A new connection: the controller may be another one.
    void connectionReply(const QByteArray& frame);
    void rateAcknowledged(const QByteArray& frame);

    // `frame` is a whole short reply, as long as its length byte says; its last byte is the sum.
    bool acceptReply(const QByteArray& frame);
    // Before `connectionReply` / `rateAcknowledged` learn from the frame.
    bool acceptConnectionReply(const QByteArray& frame) const;
    bool acceptRateAcknowledgement(const QByteArray& frame);
    // A 527-byte data packet (checksum at byte 523).
    bool acceptPacket(const QByteArray& packet);
    // A packet laid out like a transfer packet that nobody asks for twice: checked once packets
    // proved to carry the sum, never taught from.
    bool acceptUntaughtPacket(const QByteArray& packet) const;

    Mode replyMode() const { return replies_; }
    Mode packetMode() const { return packets_; }
    // One line for the log: how this link treats replies and packets.
    QString describe() const;

private:
    void say(const QString& line) const;

    Mode replies_ = Mode::Learning;
    Mode packets_ = Mode::Learning;
    int samples_ = 0;
    bool sampleHeld_ = false;
    QByteArray doubtfulPacket_;
    LogSink log_;
};
