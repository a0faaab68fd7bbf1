// Configuration backup and load: fixed-size packets of the parts 1, 2, 3 and 6.
#include "vantor/transfer/transfer_engine.h"

#include "vantor/transfer/config_package.h"
#include "vantor/transfer/transfer_frames.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kPaceMs = 100;
constexpr int kNextRequestPaceMs = 20;

// The parts a configuration backup fetches, in order.
constexpr std::array<int, 4> kBackupParts = {1, 2, 3, 6};

int backupPosition(int part)
{
    const auto at = std::find(kBackupParts.begin(), kBackupParts.end(), part);
    return at == kBackupParts.end() ? -1 : int(at - kBackupParts.begin());
}

int nextBackupPart(int part)
{
    const int at = backupPosition(part);
    return at >= 0 && at + 1 < int(kBackupParts.size()) ? kBackupParts[size_t(at) + 1] : 0;
}

int progressRangeOfPart(int part)
{
    switch (part) {
    case 1:
    case 6: return 40;
    case 2:
    case 3:
    case 5: return 16;
    default: return 100;
    }
}
}  // namespace

void TransferEngine::requestPartHeader(int part)
{
    slot_.stop(ExchangeTimer::ConfigBackupPartHeader);
    slot_.stop(ExchangeTimer::ConfigBackupRate);
    job_.fileNo = part;
    progress_.setPart(backupPosition(part) + 1, int(kBackupParts.size()));
    const QByteArray request = configPartHeaderRequest(modelCode_, part);
    slot_.request(ExchangeTimer::ConfigBackupPartHeader, request, kPaceMs);
}

void TransferEngine::configPartHeaderReply(const QByteArray& frame)
{
    if (job_.kind != TransferKind::ConfigBackup)
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    const std::optional<ConfigReply> reply = decodeConfigReply(frame);
    // Only the header of the part asked for counts; anything else waits for the retry.
    if (!reply || reply->part != job_.fileNo || !slot_.armed(ExchangeTimer::ConfigBackupPartHeader))
        return;
    slot_.stop(ExchangeTimer::ConfigBackupPartHeader);
    job_.packetCount = reply->number;
    if (job_.packetCount <= 0) {
        // An empty part has nothing to fetch; go on with the next one.
        nextConfigBackupPart();
        return;
    }
    progress_.setRange(job_.packetCount);
    job_.packetNo = 1;
    const QByteArray request = configPacketRequest(modelCode_, job_.fileNo, job_.packetNo);
    slot_.request(ExchangeTimer::ConfigBackupPacket, request, kPaceMs);
}

void TransferEngine::configPacket(const QByteArray& packet)
{
    if (job_.kind != TransferKind::ConfigBackup || packet.size() < data_packet::kLength)
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (int(readField(packet, data_packet::packetNo)) != job_.packetNo
        || int(readField(packet, data_packet::fileNo)) != job_.fileNo || !slot_.armed(ExchangeTimer::ConfigBackupPacket))
        return;
    slot_.stop(ExchangeTimer::ConfigBackupPacket);
    if (output_)
        output_->write(storedConfigPacket(packet));
    progress_.setPosition(job_.packetNo);
    if (job_.packetNo >= job_.packetCount) {
        nextConfigBackupPart();
        return;
    }
    const QByteArray request = configPacketRequest(modelCode_, job_.fileNo, job_.packetNo + 1);
    ++job_.packetNo;
    slot_.request(ExchangeTimer::ConfigBackupPacket, request, kNextRequestPaceMs);
}

void TransferEngine::nextConfigBackupPart()
{
    const int next = nextBackupPart(job_.fileNo);
    if (next != 0) {
        requestPartHeader(next);
        return;
    }
    endWithRateSwitch(commitOutput() ? Outcome::Completed : Outcome::Failed);
}

// Sends the first packet found for the selection's parts from `partPosition` on; false when
// none of them has a packet.
bool TransferEngine::sendNextConfigPacketFrom(size_t partPosition)
{
    for (size_t at = partPosition; at < configParts_.size(); ++at) {
        input_->seek(0);
        if (std::optional<QByteArray> stored = config_package::nextPacketOfPart(*input_, configParts_[at])) {
            configPartPosition_ = at;
            job_.fileNo = configParts_[at];
            progress_.setPart(int(at) + 1, int(configParts_.size()));
            sendConfigPacket(*stored);
            return true;
        }
    }
    return false;
}

void TransferEngine::sendConfigPacket(const QByteArray& stored)
{
    transmitPacket_ = stored;
    // Each new packet is progress: a whole load takes longer than one deadline.
    slot_.request(ExchangeTimer::ConfigLoadPacket,
                  [this] { link_.send(configPacketToSend(transmitPacket_, modelCode_), kPaceMs); });
}

void TransferEngine::configPacketAcknowledged(const QByteArray& frame)
{
    if (job_.kind != TransferKind::ConfigLoad || !input_)
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    const std::optional<ConfigReply> reply = decodeConfigReply(frame);
    if (!reply || !slot_.armed(ExchangeTimer::ConfigLoadPacket))
        return;
    slot_.stop(ExchangeTimer::ConfigLoadPacket);
    progress_.setRange(progressRangeOfPart(reply->part));
    progress_.setPosition(reply->number);
    if (std::optional<QByteArray> stored = config_package::nextPacketOfPart(*input_, job_.fileNo)) {
        sendConfigPacket(*stored);
        return;
    }
    if (sendNextConfigPacketFrom(configPartPosition_ + 1))
        return;
    input_.reset();
    endWithRateSwitch(Outcome::Completed);
}
