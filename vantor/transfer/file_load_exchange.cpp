// File load, PC to controller.
#include "vantor/transfer/transfer_engine.h"

#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDir>
#include <QFileInfo>

void TransferEngine::startLoadAfterRate()
{
    switch (mode_) {
    case FileMode::Package: {
        std::vector<PackageSection> sections;
        int lastIndex = job_.lastIndex;
        for (TransferKind kind : kindChain(job_.kind)) {
            sections.push_back({sectionNameField(kind), lastIndex});
            if (auto next = chainedKind(kind))
                lastIndex = fileKindInfo(*next)->lastIndex;
        }
        if (!input_ || !validatePackage(*input_, sections) || !prepareLoadFromPackage(true)) {
            progress_.setFileFormatError();
            finishJob(Outcome::FileFormat);
            return;
        }
        break;
    }
    case FileMode::Single:
        if (!input_ || input_->size() > kLargestFileBytes) {
            progress_.setFileFormatError();
            finishJob(Outcome::FileFormat);
            return;
        }
        job_.setLoadFileSize(int(input_->size()));
        showLoadText();
        break;
    case FileMode::Folder:
        if (!foldersHoldEveryFile()) {
            progress_.setFileFormatError();
            endWithRateSwitch(Outcome::FileFormat);
            return;
        }
        if (!openPerIndexFile())
            return;
        break;
    }
    announce();
}

// Before anything goes out, every per-index file of the job must be there and fit a 24-bit size,
// so a load never stops half-way for a missing file.
bool TransferEngine::foldersHoldEveryFile()
{
    int first = job_.fileIndex;
    int last = job_.lastIndex;
    for (TransferKind kind : kindChain(job_.kind)) {
        const QDir folder(transfer_paths::kindFolder(programFolder_, kind));
        for (int index = first; index <= last; ++index) {
            const QString name = transfer_paths::folderFileName(
                kind, index, job_.libraryNames.count(index) ? job_.libraryNames.at(index) : QString());
            const QFileInfo info(folder.filePath(name));
            if (!info.isFile() || !info.isReadable() || info.size() > kLargestFileBytes)
                return false;
        }
        if (auto next = chainedKind(kind)) {
            first = 1;
            last = fileKindInfo(*next)->lastIndex;
        }
    }
    return true;
}

bool TransferEngine::prepareLoadFromPackage(bool withSection)
{
    PackageReader reader(*input_);
    if (withSection && !reader.readSectionHeader(sectionNameField(job_.kind)))
        return false;
    const std::optional<int> size = reader.readFileHeader(job_.fileIndex);
    if (!size)
        return false;
    job_.setLoadFileSize(*size);
    showLoadText();
    return true;
}

void TransferEngine::showLoadText()
{
    const QString libraryName =
        job_.libraryNames.count(job_.fileIndex) ? job_.libraryNames.at(job_.fileIndex) : QString();
    progress_.setMessage(perFileProgressText(job_.kind, job_.fileIndex, libraryName));
    progress_.setRange(job_.packetCount);
    progress_.setPosition(0);
}

void TransferEngine::announce()
{
    const QByteArray frame = fileAnnouncement(modelCode_, job_.fileNo, job_.fileIndex, job_.fileSize);
    slot_.request(ExchangeTimer::FileLoadAnnouncement, frame);
}

void TransferEngine::onAnnouncementReply(int fileNo, int fileIndex)
{
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (fileNo != job_.fileNo || fileIndex != (job_.fileIndex & 0xFF))
        return;
    slot_.stop(ExchangeTimer::FileLoadAnnouncement);
    if (job_.doneIndexes[job_.fileIndex])
        return;
    job_.doneIndexes[job_.fileIndex] = true;
    sendFilePacket();
}

void TransferEngine::sendFilePacket()
{
    if (job_.packetNo > job_.packetCount) {
        finishJob(Outcome::Completed);
        return;
    }
    const int bytes = job_.packetNo < job_.packetCount ? data_packet::kPayloadBytes : job_.lastPacketBytes;
    const QByteArray payload = input_ ? input_->read(bytes) : QByteArray();
    if (payload.size() != bytes) {
        // The file changed under us; what would go out is not what was checked.
        progress_.setFileFormatError();
        finishJob(Outcome::FileFormat);
        return;
    }
    transmitPacket_ = ::fileDataPacket(modelCode_, job_.fileNo, job_.fileIndex, job_.packetNo, payload);
    slot_.request(ExchangeTimer::FileLoadPacket, transmitPacket_);
    progress_.setPosition(job_.packetNo);
}

void TransferEngine::onPacketAcknowledged(int fileNo, int fileIndex, int packetNo)
{
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (fileNo != job_.fileNo || fileIndex != (job_.fileIndex & 0xFF) || packetNo != job_.packetNo
        || !slot_.armed(ExchangeTimer::FileLoadPacket))
        return;
    slot_.stop(ExchangeTimer::FileLoadPacket);
    ++job_.packetNo;
    if (job_.packetNo <= job_.packetCount)
        sendFilePacket();
    else
        nextLoadIndex();
}

void TransferEngine::nextLoadIndex()
{
    ++job_.fileIndex;
    if (job_.fileIndex <= job_.lastIndex) {
        const bool ready = mode_ == FileMode::Package ? prepareLoadFromPackage(false) : openPerIndexFile();
        if (!ready) {
            if (mode_ == FileMode::Package) {
                progress_.setFileFormatError();
                finishJob(Outcome::FileFormat);
            }
            return;
        }
        announce();
        return;
    }
    job_.doneIndexes.clear();
    const std::optional<TransferKind> next = chainedKind(job_.kind);
    const bool continues = next && (*next != TransferKind::SoundFigureLoad || mode_ == FileMode::Package);
    if (!continues || mode_ == FileMode::Single) {
        finishJob(Outcome::Completed);
        return;
    }
    const FileKindInfo* info = fileKindInfo(*next);
    job_.kind = *next;
    job_.fileNo = info->fileNo;
    job_.lastIndex = info->lastIndex;
    job_.fileIndex = 1;
    progress_.setOperation(operationCode(*next));
    const bool ready = mode_ == FileMode::Package ? prepareLoadFromPackage(true) : openPerIndexFile();
    if (!ready) {
        if (mode_ == FileMode::Package) {
            progress_.setFileFormatError();
            finishJob(Outcome::FileFormat);
        }
        return;
    }
    announce();
}
