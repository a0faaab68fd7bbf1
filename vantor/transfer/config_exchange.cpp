/*
 * Copies configuration packets between the controller and a file, with one request or packet
 * outstanding at a time. Both directions start by taking the slot and opening the file, and
 * startAfterRate then branches on job_.kind. A backup goes round from part header to packets to
 * the next part; a load goes from acknowledgement to the next stored packet. job_ holds the part
 * and packet awaited, and an armed timer marks that an answer is still due. During a load the read
 * position of input_ is the cursor, so nothing else may move it between packets.
 */
#include "vantor/transfer/config_exchange.h"

#include "vantor/transfer/config_package.h"
#include "vantor/transfer/transfer_frames.h"

#include <algorithm>
#include <array>

namespace {
constexpr int kPaceMs = 100;
constexpr int kNextRequestPaceMs = 20;

// The parts a configuration backup fetches, in order.
constexpr std::array<int, 4> kBackupParts = {1, 2, 3, 6};

// Counts from 0; -1 means the part is not in a backup.
int backupPosition(int part)
{
    const auto at = std::find(kBackupParts.begin(), kBackupParts.end(), part);
    return at == kBackupParts.end() ? -1 : int(at - kBackupParts.begin());
}

// 0 marks the end, which works because no part has that number: 3 leads to 6, and 6 leads to 0. A
// part outside the list gives 0 too.
int nextBackupPart(int part)
{
    const int at = backupPosition(part);
    return at >= 0 && at + 1 < int(kBackupParts.size()) ? kBackupParts[size_t(at) + 1] : 0;
}

// The progress range for a load is a fixed figure for each part; it is not counted from the file.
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

ConfigExchange::ConfigExchange(ExchangeSlot& slot) : TransferExchange(slot) {}

TransferStartOutcome ConfigExchange::startBackup(const QString& path)
{
    takeSlot();
    if (!openOutput(path))
        return {TransferStart::FileNotOpened, {}};
    // The kind must be set before the transfer begins, since startAfterRate chooses the direction
    // by it.
    job_.kind = TransferKind::ConfigBackup;
    beginTransfer(ExchangeTimer::ConfigBackupRate);
    return {TransferStart::Started, {}};
}

TransferStartOutcome ConfigExchange::startLoad(const QString& path, int selection)
{
    // The selection is settled before the slot is taken, so an invalid one changes nothing here.
    const std::vector<int> parts = config_package::partsForSelection(selection);
    if (parts.empty())
        return {TransferStart::InvalidRequest, {}};
    takeSlot();
    if (!openInput(path))
        return {TransferStart::FileNotOpened, {}};
    loadParts_ = parts;
    loadPartPosition_ = 0;
    job_.kind = TransferKind::ConfigLoad;
    beginTransfer(ExchangeTimer::ConfigLoadRate);
    return {TransferStart::Started, {}};
}

void ConfigExchange::startAfterRate()
{
    if (job_.kind == TransferKind::ConfigBackup) {
        requestPartHeader(1);
        return;
    }
    slot_.stop(ExchangeTimer::ConfigLoadPacket);
    if (!input_ || !config_package::validate(*input_)) {
        failFileFormat();
        return;
    }
    // Nothing of the selection in the file is a file-format fault too.
    if (!sendNextPacketFrom(0))
        failFileFormat();
}

void ConfigExchange::requestPartHeader(int part)
{
    // This is reached after the rate step as well as after a finished part, so both timers are
    // stopped.
    slot_.stop(ExchangeTimer::ConfigBackupPartHeader);
    slot_.stop(ExchangeTimer::ConfigBackupRate);
    // The replies are matched against this number, and nextBackupPart later goes on from it.
    job_.fileNo = part;
    // Shows the place in the list and not the part number: part 6 is 4 of 4.
    progress_.setPart(backupPosition(part) + 1, int(kBackupParts.size()));
    const QByteArray request = configPartHeaderRequest(modelCode_, part);
    slot_.request(ExchangeTimer::ConfigBackupPartHeader, request, kPaceMs);
}

void ConfigExchange::partHeaderReply(const QByteArray& frame)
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
    // With the timer stopped, a repeated header fails the armed test above and cannot restart the
    // part.
    slot_.stop(ExchangeTimer::ConfigBackupPartHeader);
    job_.packetCount = reply->number;
    if (job_.packetCount <= 0) {
        // An empty part has nothing to fetch; go on with the next one.
        requestNextBackupPart();
        return;
    }
    progress_.setRange(job_.packetCount);
    // Packets are numbered from 1, and packetNo names the one awaited.
    job_.packetNo = 1;
    const QByteArray request = configPacketRequest(modelCode_, job_.fileNo, job_.packetNo);
    slot_.request(ExchangeTimer::ConfigBackupPacket, request, kPaceMs);
}

void ConfigExchange::packet(const QByteArray& packet)
{
    // The length is checked first because the fields below are read at fixed offsets.
    if (job_.kind != TransferKind::ConfigBackup || packet.size() < data_packet::kLength)
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    // Only the awaited packet of the current part is written. A repeat of the one just stored
    // fails the number test, so the file keeps the packets in order and without doubles.
    if (int(readField(packet, data_packet::packetNo)) != job_.packetNo
        || int(readField(packet, data_packet::fileNo)) != job_.fileNo || !slot_.armed(ExchangeTimer::ConfigBackupPacket))
        return;
    slot_.stop(ExchangeTimer::ConfigBackupPacket);
    if (output_)
        output_->write(storedConfigPacket(packet));
    progress_.setPosition(job_.packetNo);
    if (job_.packetNo >= job_.packetCount) {
        requestNextBackupPart();
        return;
    }
    const QByteArray request = configPacketRequest(modelCode_, job_.fileNo, job_.packetNo + 1);
    ++job_.packetNo;
    slot_.request(ExchangeTimer::ConfigBackupPacket, request, kNextRequestPaceMs);
}

void ConfigExchange::requestNextBackupPart()
{
    const int next = nextBackupPart(job_.fileNo);
    if (next != 0) {
        requestPartHeader(next);
        return;
    }
    // The last part is in. The backup counts as completed only if the output file can be
    // committed.
    endWithRateSwitch(commitOutput() ? Outcome::Completed : Outcome::Failed);
}

bool ConfigExchange::sendNextPacketFrom(size_t partPosition)
{
    for (size_t at = partPosition; at < loadParts_.size(); ++at) {
        // Each part is searched for from the start of the file. Part 5 is made from records of
        // part 1, which an earlier search has already read past.
        input_->seek(0);
        if (std::optional<QByteArray> stored = config_package::nextPacketOfPart(*input_, loadParts_[at])) {
            // The position is recorded only when a packet is found, so parts without packets are
            // skipped and the next search starts after this one.
            loadPartPosition_ = at;
            job_.fileNo = loadParts_[at];
            progress_.setPart(int(at) + 1, int(loadParts_.size()));
            sendPacket(*stored);
            return true;
        }
    }
    return false;
}

void ConfigExchange::sendPacket(const QByteArray& stored)
{
    // The sending function captures only `this`, so the packet is kept in a member; `stored`
    // belongs to the caller and may be gone when the function runs again.
    transmitPacket_ = stored;
    // Each new packet is progress: a whole load takes longer than one deadline.
    slot_.request(ExchangeTimer::ConfigLoadPacket,
                  [this] { link_.send(configPacketToSend(transmitPacket_, modelCode_), kPaceMs); });
}

void ConfigExchange::packetAcknowledged(const QByteArray& frame)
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
    // The armed timer decides whether an acknowledgement counts; its part and number feed only the
    // progress display.
    slot_.stop(ExchangeTimer::ConfigLoadPacket);
    progress_.setRange(progressRangeOfPart(reply->part));
    progress_.setPosition(reply->number);
    // A window may break off while it is told the progress; that ends the job and its package.
    if (job_.kind != TransferKind::ConfigLoad || !input_)
        return;
    // Reads on from where the last packet ended, without a seek, so the part's packets go out in
    // file order.
    if (std::optional<QByteArray> stored = config_package::nextPacketOfPart(*input_, job_.fileNo)) {
        sendPacket(*stored);
        return;
    }
    if (sendNextPacketFrom(loadPartPosition_ + 1))
        return;
    // With the input gone, a late acknowledgement is dropped by the first test of this method.
    input_.reset();
    endWithRateSwitch(Outcome::Completed);
}
