/*
 * Decides whether an incoming frame is taken, using two modes that are learned separately, one for
 * short replies and one for data packets. The reply mode follows a handshake counted in samples_:
 * connectionReply() takes the first sample, rateAcknowledged() the second and settles the mode.
 * The packet mode has no such step, because acceptPacket() learns while it judges. A new
 * connection or a new scan puts both modes back to Learning.
 */
#include "vantor/link/reply_checks.h"

#include "common/controller_protocol.h"

namespace {

constexpr int kPacketLength = 527;
constexpr int kPacketChecksumAt = 523;

// The frame's own length byte says where its checksum is.
bool frameCarriesSum(const QByteArray& frame)
{
    // The length byte is cast to unsigned first, or lengths from 128 up would turn negative. A
    // length of 10 compares byte 9 with the sum; a length below 2 or beyond the frame counts as no
    // sum.
    const int length = frame.size() >= 2 ? std::uint8_t(frame.at(1)) : 0;
    return length >= 2 && length <= frame.size()
           && controller_protocol::checksum(frame, length - 1) == std::uint8_t(frame.at(length - 1));
}

bool sumAt(const QByteArray& bytes, int checksumAt)
{
    return bytes.size() > checksumAt
           && controller_protocol::checksum(bytes, checksumAt) == std::uint8_t(bytes.at(checksumAt));
}

QString modeText(ReplyChecks::Mode mode)
{
    switch (mode) {
    case ReplyChecks::Mode::Checked: return QStringLiteral("checked");
    case ReplyChecks::Mode::NotChecked: return QStringLiteral("not checked (the controller fills the last byte otherwise)");
    case ReplyChecks::Mode::Learning: break;
    }
    return QStringLiteral("learning");
}

}  // namespace

void ReplyChecks::forgetController()
{
    replies_ = Mode::Learning;
    packets_ = Mode::Learning;
    doubtfulPacket_.clear();
    samples_ = 0;
    sampleHeld_ = false;
}

void ReplyChecks::connectionReply(const QByteArray& frame)
{
    replies_ = Mode::Learning;
    packets_ = Mode::Learning;
    doubtfulPacket_.clear();
    samples_ = 1;
    sampleHeld_ = frameCarriesSum(frame);
}

void ReplyChecks::rateAcknowledged(const QByteArray& frame)
{
    // Only the acknowledgement that completes a connection teaches; later ones would let a
    // chance match (1 in 256) change a settled mode.
    if (samples_ != 1)
        return;
    // Moving on to 2 closes the lesson: later acknowledgements return early until
    // connectionReply() sets 1 again.
    samples_ = 2;
    replies_ = sampleHeld_ || frameCarriesSum(frame) ? Mode::Checked : Mode::NotChecked;
    say(QStringLiteral("Reply checksums: %1").arg(modeText(replies_)));
}

bool ReplyChecks::acceptReply(const QByteArray& frame)
{
    if (replies_ == Mode::NotChecked)
        return true;
    return sumAt(frame, int(frame.size()) - 1);
}

bool ReplyChecks::acceptConnectionReply(const QByteArray& frame) const
{
    // Learning lets the frame through here, while acceptReply() checks the sum in that mode.
    return replies_ != Mode::Checked || sumAt(frame, int(frame.size()) - 1);
}

bool ReplyChecks::acceptRateAcknowledgement(const QByteArray& frame)
{
    // The acknowledgement that completes a handshake is the second sample itself.
    if (samples_ == 1)
        return true;
    return acceptReply(frame);
}

bool ReplyChecks::acceptUntaughtPacket(const QByteArray& packet) const
{
    return packets_ != Mode::Checked || sumAt(packet, kPacketChecksumAt);
}

bool ReplyChecks::acceptPacket(const QByteArray& packet)
{
    if (packets_ == Mode::NotChecked)
        return true;
    if (sumAt(packet, kPacketChecksumAt)) {
        if (packets_ == Mode::Learning) {
            // One matching packet is enough, and from then on a mismatch is refused without being
            // remembered.
            packets_ = Mode::Checked;
            say(QStringLiteral("Data packet checksums: %1").arg(modeText(packets_)));
        }
        return true;
    }
    // A packet of another length is refused before it can be remembered, so a truncated one never
    // switches checking off.
    if (packets_ == Mode::Checked || packet.size() != kPacketLength)
        return false;
    // Line noise does not repeat itself; a controller's own rule does.
    if (packet != doubtfulPacket_) {
        // The first mismatch is held and refused, and an identical second one is taken. With
        // mismatches A, B, A nothing is taken, since B replaced the first A.
        doubtfulPacket_ = packet;
        return false;
    }
    doubtfulPacket_.clear();
    packets_ = Mode::NotChecked;
    say(QStringLiteral("Data packet checksums: %1").arg(modeText(packets_)));
    return true;
}

QString ReplyChecks::describe() const
{
    return QStringLiteral("reply checksums %1; data packet checksums %2").arg(modeText(replies_), modeText(packets_));
}

void ReplyChecks::say(const QString& line) const
{
    if (log_)
        log_(line);
}
