/*
 * Hands each page request and controller answer to one of three exchanges (backup, load,
 * configuration) that share one slot, and returns their start results unchanged. The engine holds
 * no transfer state of its own: the slot decides which exchange runs, and each exchange keeps its
 * own job record. After a start, the rate answer releases the waiting transfer, and later answers
 * go to an exchange by their step, not by who holds the slot.
 */
#include "vantor/transfer/transfer_engine.h"

#include "vantor/transfer/transfer_frames.h"

// The exchanges receive `programFolder_` here, so it must stay declared before them: members are
// built in declaration order.
TransferEngine::TransferEngine(ExchangeSlot& slot, QObject* parent)
    : QObject(parent),
      slot_(slot),
      backup_(slot, programFolder_),
      load_(slot, programFolder_),
      config_(slot)
{
}

TransferEngine::StartOutcome TransferEngine::StartKindBackup(TransferKind kind, int fileNo, int lastIndex,
                                                             bool packageMode, const QString& packagePath)
{
    return backup_.startKind(kind, fileNo, lastIndex, packageMode, packagePath);
}

TransferEngine::StartOutcome TransferEngine::StartKindLoad(TransferKind kind, int fileNo, int lastIndex,
                                                           bool packageMode, const QString& packagePath)
{
    return load_.startKind(kind, fileNo, lastIndex, packageMode, packagePath);
}

TransferEngine::StartOutcome TransferEngine::StartSingleBackup(TransferKind kind, int mode, const QString& path)
{
    return backup_.startSingle(kind, mode, path);
}

TransferEngine::StartOutcome TransferEngine::StartSingleLoad(TransferKind kind, int mode, const QString& path)
{
    return load_.startSingle(kind, mode, path);
}

TransferEngine::StartOutcome TransferEngine::StartConfigBackup(const QString& path)
{
    return config_.startBackup(path);
}

TransferEngine::StartOutcome TransferEngine::StartConfigLoad(const QString& path, int selection)
{
    return config_.startLoad(path, selection);
}

TransferEngine::StartOutcome TransferEngine::StartLibrarySlotLoad(int slot, const QString& libraryName)
{
    return load_.startLibrarySlot(slot, libraryName);
}

void TransferEngine::rateAcknowledged()
{
    // Whichever transfer asked, the rate is agreed: no rate request is resent.
    slot_.stop(ExchangeTimer::ConfigBackupRate);
    slot_.stop(ExchangeTimer::ConfigLoadRate);
    slot_.stop(ExchangeTimer::FileBackupRate);
    slot_.stop(ExchangeTimer::FileLoadRate);
    // All three are told, but an exchange acts only if it holds the slot, has a job and still
    // waits for the rate.
    backup_.rateAgreed();
    load_.rateAgreed();
    config_.rateAgreed();
}

void TransferEngine::fileTransferReply(const QByteArray& frame)
{
    const std::optional<FileReply> reply = decodeFileReply(frame);
    if (!reply)
        return;
    // The step alone picks the receiver. `number` is passed on for a header and a packet
    // acknowledgement and dropped for an announcement reply; step 1, a packet request, is ignored.
    switch (reply->step) {
    case file_frame::Header: backup_.headerReply(reply->fileNo, reply->fileIndex, reply->number); break;
    case file_frame::Announcement: load_.announcementReply(reply->fileNo, reply->fileIndex); break;
    case file_frame::PacketAck: load_.packetAcknowledged(reply->fileNo, reply->fileIndex, reply->number); break;
    default: break;
    }
}

void TransferEngine::fileDataPacket(const QByteArray& packet)
{
    backup_.dataPacket(packet);
}

const TransferJob& TransferEngine::job() const
{
    if (slot_.heldBy(load_))
        return load_.job();
    if (slot_.heldBy(config_))
        return config_.job();
    // Serves both a running backup and an empty slot, so callers get a valid reference either way.
    return backup_.job();
}
