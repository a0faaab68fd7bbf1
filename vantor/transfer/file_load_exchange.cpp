/*
 * Sends PC files to the controller, one announcement per file followed by its packets, each
 * waiting for the reply to the one before. The start methods fill job_ and choose the source;
 * after the rate step startAfterRate() checks that source before the first announcement goes out.
 * From then on announcementReply() sends the first packet, packetAcknowledged() the following
 * ones, and nextIndex() moves to the next file or chained kind. input_ is read strictly forward,
 * so its position must stay in step with job_.packetNo and, in a package, with the headers between
 * files.
 */
#include "vantor/transfer/file_load_exchange.h"

#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDir>
#include <QFileInfo>

FileLoadExchange::FileLoadExchange(ExchangeSlot& slot, const QString& programFolder)
    : TransferExchange(slot),
      programFolder_(programFolder)
{
}

TransferStartOutcome FileLoadExchange::startKind(TransferKind kind, int fileNo, int lastIndex, bool packageMode,
                                                 const QString& packagePath)
{
    const FileKindInfo* info = fileKindInfo(kind);
    // LibrarySlotLoad is turned away because its file is found by a library name, which only
    // startLibrarySlot() supplies.
    if (!isLoadKind(kind) || kind == TransferKind::LibrarySlotLoad || lastIndex < 1 || lastIndex > 255)
        return {TransferStart::InvalidRequest, {}};
    takeSlot();
    mode_ = packageMode || info->packageOnly ? FileMode::Package : FileMode::Folder;
    if (mode_ == FileMode::Package) {
        if (!openInput(packagePath))
            return {TransferStart::FileNotOpened, {}};
    } else {
        const TransferStartOutcome folder = ensureFolder(transfer_paths::kindFolder(programFolder_, kind));
        if (!folder.started())
            return folder;
    }
    job_.kind = kind;
    job_.fileNo = fileNo;
    job_.lastIndex = lastIndex;
    job_.wholeKind = 1;
    job_.packageMode = mode_ == FileMode::Package;
    job_.fileIndex = 1;
    beginTransfer(ExchangeTimer::FileLoadRate);
    return {TransferStart::Started, {}};
}

TransferStartOutcome FileLoadExchange::startSingle(TransferKind kind, int mode, const QString& path)
{
    if ((kind != TransferKind::SceneEffectLoad && kind != TransferKind::SoundEffectLoad) || mode < 1
        || mode > fileKindInfo(kind)->lastIndex)
        return {TransferStart::InvalidRequest, {}};
    takeSlot();
    mode_ = FileMode::Single;
    if (!openInput(path))
        return {TransferStart::FileNotOpened, {}};
    job_.kind = kind;
    job_.fileNo = fileKindInfo(kind)->fileNo;
    // One index serves as first and last, so nextIndex() finds nothing left after this file and
    // completes the job.
    job_.fileIndex = job_.lastIndex = mode;
    job_.packetNo = 1;
    beginTransfer(ExchangeTimer::FileLoadRate);
    return {TransferStart::Started, {}};
}

TransferStartOutcome FileLoadExchange::startLibrarySlot(int slot, const QString& libraryName)
{
    if (slot < 1 || slot > 20)
        return {TransferStart::InvalidRequest, {}};
    // The name becomes part of a path: it must stay a plain name inside the library folder.
    if (!transfer_paths::isLibraryFileName(libraryName))
        return {TransferStart::UnsafeName, {}};
    takeSlot();
    mode_ = FileMode::Folder;
    const TransferStartOutcome folder =
        ensureFolder(transfer_paths::kindFolder(programFolder_, TransferKind::LibrarySlotLoad));
    if (!folder.started())
        return folder;
    job_.kind = TransferKind::LibrarySlotLoad;
    job_.fileNo = 3;
    job_.fileIndex = job_.lastIndex = slot;
    job_.packetNo = 1;
    job_.wholeKind = 1;
    // Keyed by slot because the path and message code looks names up by fileIndex; an index
    // without an entry gets an empty name.
    job_.libraryNames = {{slot, libraryName}};
    beginTransfer(ExchangeTimer::FileLoadRate);
    return {TransferStart::Started, {}};
}

// Lists the kinds this job will go through, in sending order, so that the checks before the first
// announcement cover the chained kinds too. It depends on mode_, which must be set before the
// call.
std::vector<TransferKind> FileLoadExchange::kindChain(TransferKind first) const
{
    std::vector<TransferKind> kinds{first};
    for (auto next = chainedKind(first); next; next = chainedKind(*next)) {
        // Figures continue only inside a package.
        if (*next == TransferKind::SoundFigureLoad && mode_ != FileMode::Package)
            break;
        kinds.push_back(*next);
    }
    return kinds;
}

void FileLoadExchange::startAfterRate()
{
    switch (mode_) {
    case FileMode::Package: {
        std::vector<PackageSection> sections;
        // Each section is paired with its own last index: the job's for the first kind, the
        // table's for the later ones. A job up to index 10 whose next kind has 20 in the table
        // gives the pairs (first, 10) and (next, 20).
        int lastIndex = job_.lastIndex;
        for (TransferKind kind : kindChain(job_.kind)) {
            sections.push_back({sectionNameField(kind), lastIndex});
            if (auto next = chainedKind(kind))
                lastIndex = fileKindInfo(*next)->lastIndex;
        }
        // The whole package is checked against the section list before its first headers are read,
        // so a fault in a late section is found before any file is announced.
        if (!input_ || !validatePackage(*input_, sections) || !prepareFromPackage(true)) {
            failFileFormat();
            return;
        }
        break;
    }
    case FileMode::Single:
        // The limit is tested on the 64-bit size, before the cast to int below.
        if (!input_ || input_->size() > kLargestFileBytes) {
            failFileFormat();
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
bool FileLoadExchange::foldersHoldEveryFile()
{
    // The first kind is checked over the job's own index range, which for a library slot is that
    // one slot: slot 5 checks index 5 only.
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
        // Chained kinds are sent whole, so their range runs from 1 to the table's last index.
        if (auto next = chainedKind(kind)) {
            first = 1;
            last = fileKindInfo(*next)->lastIndex;
        }
    }
    return true;
}

bool FileLoadExchange::prepareFromPackage(bool withSection)
{
    // The reader is new on each call, but the place in the package is kept by input_. After the
    // last payload byte of one file, input_ stands at the next file's header. withSection is true
    // only for the first file of a kind, where a section header comes before the file header.
    PackageReader reader(*input_);
    if (withSection && !reader.readSectionHeader(sectionNameField(job_.kind)))
        return false;
    // The header must carry the index the job expects next; without a valid one there is no size
    // to announce, and the caller ends the job.
    const std::optional<int> size = reader.readFileHeader(job_.fileIndex);
    if (!size)
        return false;
    job_.setLoadFileSize(*size);
    showLoadText();
    return true;
}

bool FileLoadExchange::openPerIndexFile()
{
    if (job_.fileIndex > job_.lastIndex) {
        endWithRateSwitch(Outcome::Completed);
        return false;
    }
    const QString libraryName =
        job_.libraryNames.count(job_.fileIndex) ? job_.libraryNames.at(job_.fileIndex) : QString();
    const QString path = QDir(transfer_paths::kindFolder(programFolder_, job_.kind))
                             .filePath(transfer_paths::folderFileName(job_.kind, job_.fileIndex, libraryName));
    // Replacing input_ closes the previous index's file. Opening and size are tested again because
    // time passes between foldersHoldEveryFile() and this file's turn.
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

void FileLoadExchange::showLoadText()
{
    const QString libraryName =
        job_.libraryNames.count(job_.fileIndex) ? job_.libraryNames.at(job_.fileIndex) : QString();
    progress_.setMessage(perFileProgressText(job_.kind, job_.fileIndex, libraryName));
    progress_.setRange(job_.packetCount);
    progress_.setPosition(0);
}

void FileLoadExchange::announce()
{
    const QByteArray frame = fileAnnouncement(modelCode_, job_.fileNo, job_.fileIndex, job_.fileSize);
    slot_.request(ExchangeTimer::FileLoadAnnouncement, frame);
}

void FileLoadExchange::announcementReply(int fileNo, int fileIndex)
{
    if (!runsJob())
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (fileNo != job_.fileNo || fileIndex != (job_.fileIndex & 0xFF))
        return;
    slot_.stop(ExchangeTimer::FileLoadAnnouncement);
    // A resent announcement can be replied to twice. Without this test the second reply would call
    // sendFilePacket() again, which would read the next bytes of the file and send them under
    // packet number 1.
    if (job_.doneIndexes[job_.fileIndex])
        return;
    job_.doneIndexes[job_.fileIndex] = true;
    sendFilePacket();
}

void FileLoadExchange::sendFilePacket()
{
    if (job_.packetNo > job_.packetCount) {
        finishJob(Outcome::Completed);
        return;
    }
    const int bytes = job_.packetNo < job_.packetCount ? data_packet::kPayloadBytes : job_.lastPacketBytes;
    // Reading moves the file on, so this method must run exactly once per packet; a short read
    // ends the job rather than sending a truncated payload.
    const QByteArray payload = input_ ? input_->read(bytes) : QByteArray();
    if (payload.size() != bytes) {
        // The file changed under us; what would go out is not what was checked.
        failFileFormat();
        return;
    }
    transmitPacket_ = fileDataPacket(modelCode_, job_.fileNo, job_.fileIndex, job_.packetNo, payload);
    // The slot keeps its own copy of the frame for the retry timer, so a resend repeats the same
    // bytes and does not touch input_.
    slot_.request(ExchangeTimer::FileLoadPacket, transmitPacket_);
    progress_.setPosition(job_.packetNo);
}

void FileLoadExchange::packetAcknowledged(int fileNo, int fileIndex, int packetNo)
{
    if (!runsJob())
        return;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    // The timer runs only while a packet is waiting for its acknowledgement. A stray one for
    // packet 1 that comes while the file is still being announced is therefore ignored instead of
    // skipping that packet. A repeat for packet 3 fails on the number once packet 4 is out.
    if (fileNo != job_.fileNo || fileIndex != (job_.fileIndex & 0xFF) || packetNo != job_.packetNo
        || !slot_.armed(ExchangeTimer::FileLoadPacket))
        return;
    slot_.stop(ExchangeTimer::FileLoadPacket);
    ++job_.packetNo;
    if (job_.packetNo <= job_.packetCount)
        sendFilePacket();
    else
        nextIndex();
}

void FileLoadExchange::nextIndex()
{
    ++job_.fileIndex;
    if (job_.fileIndex <= job_.lastIndex) {
        // The two sources fail differently: openPerIndexFile() has already ended the job when it
        // returns false, while prepareFromPackage() only reports it. Hence failFileFormat() is
        // called for a package alone, and the job is not ended twice.
        const bool ready = mode_ == FileMode::Package ? prepareFromPackage(false) : openPerIndexFile();
        if (!ready) {
            if (mode_ == FileMode::Package)
                failFileFormat();
            return;
        }
        announce();
        return;
    }
    // Indexes start again at 1 in the next kind; marks left from this one would make its first
    // announcement reply look like a repeat, and no packet would follow.
    job_.doneIndexes.clear();
    const std::optional<TransferKind> next = chainedKind(job_.kind);
    // Must agree with kindChain(): a kind sent here but not listed there would go out without
    // having been checked beforehand.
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
    // The first file of a new kind in a package sits behind a section header, so it is read here
    // too, unlike in the step within a kind above.
    const bool ready = mode_ == FileMode::Package ? prepareFromPackage(true) : openPerIndexFile();
    if (!ready) {
        if (mode_ == FileMode::Package)
            failFileFormat();
        return;
    }
    announce();
}
