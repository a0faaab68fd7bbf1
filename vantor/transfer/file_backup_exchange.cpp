// File backup, controller to PC.
#include "vantor/transfer/transfer_engine.h"

#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDir>

void TransferEngine::startBackupAfterRate()
{
    if (mode_ == FileMode::Folder && !openPerIndexFile())
        return;
    requestHeader();
}

void TransferEngine::requestHeader()
{
    const QByteArray request = fileHeaderRequest(modelCode_, job_.fileNo, job_.fileIndex);
    slot_.request(ExchangeTimer::FileBackupHeader, request);
}

void TransferEngine::onHeaderReply(int fileNo, int fileIndex, int size)
{
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (fileNo != job_.fileNo || fileIndex != job_.fileIndex)
        return;
    slot_.stop(ExchangeTimer::FileBackupHeader);
    if (job_.doneIndexes[fileIndex])
        return;
    job_.doneIndexes[fileIndex] = true;
    job_.setFileSize(size);
    progress_.setMessage(perFileProgressText(job_.kind, job_.fileIndex));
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
        nextBackupIndex();
    }
}

void TransferEngine::requestPacket()
{
    const QByteArray request = filePacketRequest(modelCode_, job_.fileNo, job_.fileIndex, job_.packetNo);
    slot_.request(ExchangeTimer::FileBackupPacket, request);
    progress_.setPosition(job_.packetNo);
}

void TransferEngine::fileDataPacket(const QByteArray& packet)
{
    if (!isBackupKind(job_.kind) || packet.size() < data_packet::kLength)
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (int(readField(packet, data_packet::fileIndex)) != (job_.fileIndex & 0xFF)
        || int(readField(packet, data_packet::packetNo)) != (job_.packetNo & 0xFFFF)
        || job_.packetNo > job_.packetCount)
        return;
    slot_.stop(ExchangeTimer::FileBackupPacket);
    progress_.setPosition(job_.packetNo);
    const bool last = job_.packetNo == job_.packetCount;
    const int bytes = last ? job_.lastPacketBytes : data_packet::kPayloadBytes;
    if (output_)
        output_->write(packet.mid(data_packet::kPayloadOffset, bytes));
    ++job_.packetNo;
    if (job_.packetNo <= job_.packetCount)
        requestPacket();
    else
        nextBackupIndex();
}

void TransferEngine::nextBackupIndex()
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

bool TransferEngine::openPerIndexFile()
{
    const bool backup = isBackupKind(job_.kind);
    if (job_.fileIndex > job_.lastIndex) {
        const std::optional<TransferKind> next = chainedKind(job_.kind);
        if (!backup || !next || mode_ == FileMode::Single) {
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
    if (mode_ == FileMode::Single && !backup)
        return true;
    const QString libraryName =
        job_.libraryNames.count(job_.fileIndex) ? job_.libraryNames.at(job_.fileIndex) : QString();
    const QString path = QDir(transfer_paths::kindFolder(programFolder_, job_.kind))
                             .filePath(transfer_paths::folderFileName(job_.kind, job_.fileIndex, libraryName));
    if (backup) {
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
    input_ = std::make_unique<QFile>(path);
    if (!input_->open(QIODevice::ReadOnly) || input_->size() > kLargestFileBytes) {
        input_.reset();
        progress_.setFileFormatError();
        endWithRateSwitch(Outcome::FileFormat);
        return false;
    }
    job_.setLoadFileSize(int(input_->size()));
    showLoadText();
    return true;
}
