/*
 * Copies controller files to the PC as a chain of requests in which each answer triggers the next
 * step. A start method checks the request and fills job_; after the rate step each index goes
 * through a header request, then one request per packet, then nextIndex(). Package mode appends
 * everything to one output, a section header per kind and a file header before each file's data,
 * while folder mode opens a fresh file per index. The indexes and packet number in job_ decide
 * which answers are accepted, so they change only once the awaited answer is in.
 */
#include "vantor/transfer/file_backup_exchange.h"

#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDir>

FileBackupExchange::FileBackupExchange(ExchangeSlot& slot, const QString& programFolder)
    : TransferExchange(slot),
      programFolder_(programFolder)
{
}

TransferStartOutcome FileBackupExchange::startKind(TransferKind kind, int fileNo, int lastIndex, bool packageMode,
                                                   const QString& packagePath)
{
    const FileKindInfo* info = fileKindInfo(kind);
    // Refusals come before takeSlot(), so an invalid request does not claim the slot. info is read
    // only once the kind has passed this test.
    if (!isBackupKind(kind) || lastIndex < 1 || lastIndex > 255)
        return {TransferStart::InvalidRequest, {}};
    takeSlot();
    mode_ = packageMode || info->packageOnly ? FileMode::Package : FileMode::Folder;
    if (mode_ == FileMode::Package) {
        if (!openOutput(packagePath))
            return {TransferStart::FileNotOpened, {}};
        output_->write(packageSectionHeader(sectionNameField(kind)));
    } else {
        const TransferStartOutcome folder = ensureFolder(transfer_paths::kindFolder(programFolder_, kind));
        if (!folder.started())
            return folder;
    }
    job_.kind = kind;
    // The caller's fileNo and lastIndex hold for the first kind only; kinds chained after it take
    // theirs from fileKindInfo().
    job_.fileNo = fileNo;
    job_.lastIndex = lastIndex;
    job_.wholeKind = 1;
    job_.packageMode = mode_ == FileMode::Package;
    job_.fileIndex = 1;
    beginTransfer(ExchangeTimer::FileBackupRate);
    return {TransferStart::Started, {}};
}

TransferStartOutcome FileBackupExchange::startSingle(TransferKind kind, int mode, const QString& path)
{
    if ((kind != TransferKind::SceneEffectBackup && kind != TransferKind::SoundEffectBackup) || mode < 1
        || mode > fileKindInfo(kind)->lastIndex)
        return {TransferStart::InvalidRequest, {}};
    takeSlot();
    mode_ = FileMode::Single;
    if (!openOutput(path))
        return {TransferStart::FileNotOpened, {}};
    job_.kind = kind;
    job_.fileNo = fileKindInfo(kind)->fileNo;
    // Equal first and last index make this a one-file job: with mode 7, nextIndex() moves to 8,
    // which is past lastIndex, and openPerIndexFile() commits and ends.
    job_.fileIndex = job_.lastIndex = mode;
    job_.packetNo = 1;
    beginTransfer(ExchangeTimer::FileBackupRate);
    return {TransferStart::Started, {}};
}

void FileBackupExchange::startAfterRate()
{
    // Package and single mode opened their output in the start method; folder mode opens its first
    // file only here.
    if (mode_ == FileMode::Folder && !openPerIndexFile())
        return;
    requestHeader();
}

void FileBackupExchange::requestHeader()
{
    const QByteArray request = fileHeaderRequest(modelCode_, job_.fileNo, job_.fileIndex);
    slot_.request(ExchangeTimer::FileBackupHeader, request);
}

void FileBackupExchange::headerReply(int fileNo, int fileIndex, int size)
{
    if (!runsJob())
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (fileNo != job_.fileNo || fileIndex != job_.fileIndex)
        return;
    slot_.stop(ExchangeTimer::FileBackupHeader);
    // A resent request can be answered twice. The second header must not write another file header
    // into the package or restart the packets at 1.
    if (job_.doneIndexes[fileIndex])
        return;
    job_.doneIndexes[fileIndex] = true;
    job_.setFileSize(size);
    progress_.setMessage(perFileProgressText(job_.kind, job_.fileIndex));
    // An empty file has no packets; a range of 1 with position -1 stands in for a range of 0, and
    // the job goes straight to the next index below.
    progress_.setRange(job_.packetCount == 0 ? 1 : job_.packetCount);
    if (job_.packetCount == 0)
        progress_.setPosition(-1, false);
    else
        progress_.setPosition(1);
    if (mode_ == FileMode::Package && output_)
        output_->write(packageFileHeader(job_.fileIndex, size));
    if (job_.packetCount > 0) {
        job_.packetNo = 1;
        requestPacket();
    } else {
        nextIndex();
    }
}

void FileBackupExchange::requestPacket()
{
    const QByteArray request = filePacketRequest(modelCode_, job_.fileNo, job_.fileIndex, job_.packetNo);
    slot_.request(ExchangeTimer::FileBackupPacket, request);
    progress_.setPosition(job_.packetNo);
}

void FileBackupExchange::dataPacket(const QByteArray& packet)
{
    if (!runsJob() || packet.size() < data_packet::kLength)
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    // Only the packet being waited for is written, which keeps the output in order without
    // seeking. The masks match the width of the fields: job packet 65537 is compared as 1. A
    // repeat of packet 3 fails once packetNo is 4.
    if (int(readField(packet, data_packet::fileIndex)) != (job_.fileIndex & 0xFF)
        || int(readField(packet, data_packet::packetNo)) != (job_.packetNo & 0xFFFF)
        || job_.packetNo > job_.packetCount)
        return;
    slot_.stop(ExchangeTimer::FileBackupPacket);
    progress_.setPosition(job_.packetNo);
    // The last packet may be only partly filled. In a three-packet file, packets 1 and 2 give
    // kPayloadBytes each and packet 3 gives lastPacketBytes; the rest of its payload is left out.
    const bool last = job_.packetNo == job_.packetCount;
    const int bytes = last ? job_.lastPacketBytes : data_packet::kPayloadBytes;
    if (output_)
        output_->write(packet.mid(data_packet::kPayloadOffset, bytes));
    ++job_.packetNo;
    if (job_.packetNo <= job_.packetCount)
        requestPacket();
    else
        nextIndex();
}

void FileBackupExchange::nextIndex()
{
    ++job_.fileIndex;
    if (mode_ != FileMode::Package) {
        if (openPerIndexFile())
            requestHeader();
        return;
    }
    if (job_.fileIndex <= job_.lastIndex) {
        requestHeader();
        return;
    }
    // Indexes restart at 1 for the next kind. With the old marks kept, its first header would be
    // taken for a repeat and dropped with its timer already stopped, leaving the job waiting.
    job_.doneIndexes.clear();
    const std::optional<TransferKind> next = chainedKind(job_.kind);
    if (!next) {
        finishJob(Outcome::Completed);
        return;
    }
    const FileKindInfo* info = fileKindInfo(*next);
    job_.kind = *next;
    job_.fileNo = info->fileNo;
    job_.lastIndex = info->lastIndex;
    job_.fileIndex = 1;
    if (output_)
        output_->write(packageSectionHeader(sectionNameField(*next)));
    progress_.setOperation(operationCode(*next));
    requestHeader();
}

bool FileBackupExchange::openPerIndexFile()
{
    if (job_.fileIndex > job_.lastIndex) {
        const std::optional<TransferKind> next = chainedKind(job_.kind);
        // Single mode stops here even when its kind has a successor, since the user picked one
        // file for one mode.
        if (!next || mode_ == FileMode::Single) {
            endWithRateSwitch(commitOutput() ? Outcome::Completed : Outcome::Failed);
            return false;
        }
        const FileKindInfo* info = fileKindInfo(*next);
        job_.kind = *next;
        job_.fileNo = info->fileNo;
        job_.wholeKind = 1;
        job_.lastIndex = info->lastIndex;
        job_.fileIndex = 1;
        job_.doneIndexes.clear();
        progress_.setOperation(operationCode(*next));
    }
    const QString path = QDir(transfer_paths::kindFolder(programFolder_, job_.kind))
                             .filePath(transfer_paths::folderFileName(job_.kind, job_.fileIndex, QString()));
    // The previous index's file is committed before output_ is replaced: a QSaveFile destroyed
    // without commit() discards what was written. This also covers the last file of the kind just
    // left.
    if (!commitOutput()) {
        endWithRateSwitch(Outcome::Failed);
        return false;
    }
    output_ = std::make_unique<QSaveFile>(path);
    if (!output_->open(QIODevice::WriteOnly)) {
        output_.reset();
        progress_.setFileFormatError();
        endWithRateSwitch(Outcome::FileFormat);
        return false;
    }
    return true;
}
