#include "vantor/transfer/transfer_engine.h"

#include "common/safe_file_name.h"
#include "vantor/transfer/config_package.h"
#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_paths.h"

#include <QDir>
#include <QFileInfo>

TransferEngine::TransferEngine(ExchangeSlot& slot, QObject* parent)
    : QObject(parent),
      slot_(slot),
      link_(slot.link()),
      progress_(slot.progress()),
      job_(slot.job())
{
}

TransferEngine::~TransferEngine()
{
    discardOutput();
}

bool TransferEngine::cancelledNow()
{
    return progress_.isCancelled();
}

// ---------------------------------------------------------------------------------------------
// Starting

void TransferEngine::abandonCurrent()
{
    slot_.take(*this);
    job_.doneIndexes.clear();
    job_.libraryNames.clear();
}

void TransferEngine::beginTransfer(ExchangeTimer rateTimer)
{
    modelCode_ = link_.modelCode();
    slot_.request(rateTimer, [this] { link_.requestRateSwitch(RateSwitchPurpose::TransferWaiting); });
    awaitingRate_ = true;
    progress_.setOperation(operationCode(job_.kind));
    progress_.begin();
}

TransferEngine::StartOutcome TransferEngine::ensureFolder(const QString& folder)
{
    if (QDir(folder).exists() || QDir().mkpath(folder))
        return {Start::Started, {}};
    return {Start::FolderNotCreated, folder};
}

std::vector<TransferKind> TransferEngine::kindChain(TransferKind first) const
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

TransferEngine::StartOutcome TransferEngine::StartKindBackup(TransferKind kind, int fileNo, int lastIndex,
                                                             bool packageMode, const QString& packagePath)
{
    const FileKindInfo* info = fileKindInfo(kind);
    if (!isBackupKind(kind) || lastIndex < 1 || lastIndex > 255)
        return {Start::InvalidRequest, {}};
    abandonCurrent();
    mode_ = packageMode || info->packageOnly ? FileMode::Package : FileMode::Folder;
    if (mode_ == FileMode::Package) {
        output_ = std::make_unique<QSaveFile>(packagePath);
        if (packagePath.isEmpty() || !output_->open(QIODevice::WriteOnly)) {
            output_.reset();
            return {Start::FileNotOpened, {}};
        }
        output_->write(packageSectionHeader(sectionNameField(kind)));
    } else {
        const StartOutcome folder = ensureFolder(transfer_paths::kindFolder(programFolder_, kind));
        if (!folder.started())
            return folder;
    }
    job_.kind = kind;
    job_.fileNo = fileNo;
    job_.lastIndex = lastIndex;
    job_.wholeKind = 1;
    job_.packageMode = mode_ == FileMode::Package;
    job_.fileIndex = 1;
    beginTransfer(ExchangeTimer::FileBackupRate);
    return {Start::Started, {}};
}

TransferEngine::StartOutcome TransferEngine::StartKindLoad(TransferKind kind, int fileNo, int lastIndex,
                                                           bool packageMode, const QString& packagePath)
{
    const FileKindInfo* info = fileKindInfo(kind);
    if (!isLoadKind(kind) || kind == TransferKind::LibrarySlotLoad || lastIndex < 1 || lastIndex > 255)
        return {Start::InvalidRequest, {}};
    abandonCurrent();
    mode_ = packageMode || info->packageOnly ? FileMode::Package : FileMode::Folder;
    if (mode_ == FileMode::Package) {
        input_ = std::make_unique<QFile>(packagePath);
        if (packagePath.isEmpty() || !input_->open(QIODevice::ReadOnly)) {
            input_.reset();
            return {Start::FileNotOpened, {}};
        }
    } else {
        const StartOutcome folder = ensureFolder(transfer_paths::kindFolder(programFolder_, kind));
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
    return {Start::Started, {}};
}

void TransferEngine::setUpSingleFileJob(TransferKind kind, int mode)
{
    job_.kind = kind;
    job_.fileNo = fileKindInfo(kind)->fileNo;
    job_.fileIndex = job_.lastIndex = mode;
    job_.packetCount = 0;
    job_.packetNo = 1;
    job_.wholeKind = 0;
    job_.packageMode = false;
}

TransferEngine::StartOutcome TransferEngine::StartSingleBackup(TransferKind kind, int mode, const QString& path)
{
    if ((kind != TransferKind::SceneEffectBackup && kind != TransferKind::SoundEffectBackup) || mode < 1
        || mode > fileKindInfo(kind)->lastIndex)
        return {Start::InvalidRequest, {}};
    abandonCurrent();
    mode_ = FileMode::Single;
    output_ = std::make_unique<QSaveFile>(path);
    if (path.isEmpty() || !output_->open(QIODevice::WriteOnly)) {
        output_.reset();
        return {Start::FileNotOpened, {}};
    }
    setUpSingleFileJob(kind, mode);
    beginTransfer(ExchangeTimer::FileBackupRate);
    return {Start::Started, {}};
}

TransferEngine::StartOutcome TransferEngine::StartSingleLoad(TransferKind kind, int mode, const QString& path)
{
    if ((kind != TransferKind::SceneEffectLoad && kind != TransferKind::SoundEffectLoad) || mode < 1
        || mode > fileKindInfo(kind)->lastIndex)
        return {Start::InvalidRequest, {}};
    abandonCurrent();
    mode_ = FileMode::Single;
    input_ = std::make_unique<QFile>(path);
    if (path.isEmpty() || !input_->open(QIODevice::ReadOnly)) {
        input_.reset();
        return {Start::FileNotOpened, {}};
    }
    setUpSingleFileJob(kind, mode);
    beginTransfer(ExchangeTimer::FileLoadRate);
    return {Start::Started, {}};
}

TransferEngine::StartOutcome TransferEngine::StartLibrarySlotLoad(int slot, const QString& libraryName)
{
    if (slot < 1 || slot > 20)
        return {Start::InvalidRequest, {}};
    // The name becomes part of a path: it must stay a plain name inside the library folder.
    if (!transfer_paths::isLibraryFileName(libraryName))
        return {Start::UnsafeName, {}};
    abandonCurrent();
    mode_ = FileMode::Folder;
    const StartOutcome folder =
        ensureFolder(transfer_paths::kindFolder(programFolder_, TransferKind::LibrarySlotLoad));
    if (!folder.started())
        return folder;
    job_.kind = TransferKind::LibrarySlotLoad;
    job_.fileNo = 3;
    job_.fileIndex = job_.lastIndex = slot;
    job_.packetCount = 0;
    job_.packetNo = 1;
    job_.packageMode = false;
    job_.wholeKind = 1;
    job_.libraryNames = {{slot, libraryName}};
    beginTransfer(ExchangeTimer::FileLoadRate);
    return {Start::Started, {}};
}

TransferEngine::StartOutcome TransferEngine::StartConfigBackup(const QString& path)
{
    abandonCurrent();
    output_ = std::make_unique<QSaveFile>(path);
    if (path.isEmpty() || !output_->open(QIODevice::WriteOnly)) {
        output_.reset();
        return {Start::FileNotOpened, {}};
    }
    mode_ = FileMode::Package;
    job_.kind = TransferKind::ConfigBackup;
    beginTransfer(ExchangeTimer::ConfigBackupRate);
    return {Start::Started, {}};
}

TransferEngine::StartOutcome TransferEngine::StartConfigLoad(const QString& path, int selection)
{
    const std::vector<int> parts = config_package::partsForSelection(selection);
    if (parts.empty())
        return {Start::InvalidRequest, {}};
    abandonCurrent();
    input_ = std::make_unique<QFile>(path);
    if (path.isEmpty() || !input_->open(QIODevice::ReadOnly)) {
        input_.reset();
        return {Start::FileNotOpened, {}};
    }
    mode_ = FileMode::Package;
    configParts_ = parts;
    configPartPosition_ = 0;
    job_.kind = TransferKind::ConfigLoad;
    beginTransfer(ExchangeTimer::ConfigLoadRate);
    return {Start::Started, {}};
}

// ---------------------------------------------------------------------------------------------
// Rate agreed: the waiting transfer starts

void TransferEngine::rateAcknowledged()
{
    slot_.stop(ExchangeTimer::ConfigBackupRate);
    slot_.stop(ExchangeTimer::ConfigLoadRate);
    slot_.stop(ExchangeTimer::FileBackupRate);
    slot_.stop(ExchangeTimer::FileLoadRate);
    // A second answer (or one left over from the end of the last transfer) must not restart
    // a transfer that is already under way.
    if (!runsJob() || !awaitingRate_)
        return;
    awaitingRate_ = false;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    if (job_.kind == TransferKind::ConfigLoad) {
        slot_.stop(ExchangeTimer::ConfigLoadPacket);
        if (!input_ || !config_package::validate(*input_)) {
            progress_.setFileFormatError();
            finishJob(Outcome::FileFormat);
            return;
        }
        if (!sendNextConfigPacketFrom(0)) {
            // Nothing of the selection is in the file.
            progress_.setFileFormatError();
            finishJob(Outcome::FileFormat);
        }
    } else if (job_.kind == TransferKind::ConfigBackup) {
        requestPartHeader(1);
    } else if (isBackupKind(job_.kind)) {
        startBackupAfterRate();
    } else if (isLoadKind(job_.kind)) {
        startLoadAfterRate();
    }
}

// ---------------------------------------------------------------------------------------------
// Ending

bool TransferEngine::commitOutput()
{
    if (!output_)
        return true;
    const bool ok = output_->commit();
    output_.reset();
    return ok;
}

void TransferEngine::discardOutput()
{
    if (!output_)
        return;
    output_->cancelWriting();
    output_->commit();  // with writing cancelled this only drops the temporary file
    output_.reset();
}

bool TransferEngine::close(Outcome outcome)
{
    bool success = false;
    if (outcome == Outcome::Completed)
        success = commitOutput();
    else
        discardOutput();
    input_.reset();
    transmitPacket_.clear();
    awaitingRate_ = false;
    return success;
}

void TransferEngine::endWithRateSwitch(Outcome outcome)
{
    link_.requestRateSwitch(RateSwitchPurpose::Nothing);
    finishJob(outcome);
}

void TransferEngine::deadlinePassed()
{
    link_.requestRateSwitch(RateSwitchPurpose::Nothing);
    // A late answer must not wake a transfer that has already been given up.
    finishJob(Outcome::Failed);
}

// ---------------------------------------------------------------------------------------------
// Answers

void TransferEngine::fileTransferReply(const QByteArray& frame)
{
    if (!runsJob())
        return;
    const std::optional<FileReply> reply = decodeFileReply(frame);
    if (!reply)
        return;
    switch (reply->step) {
    case file_frame::Header:
        if (isBackupKind(job_.kind))
            onHeaderReply(reply->fileNo, reply->fileIndex, reply->number);
        break;
    case file_frame::Announcement:
        if (isLoadKind(job_.kind))
            onAnnouncementReply(reply->fileNo, reply->fileIndex);
        break;
    case file_frame::PacketAck:
        if (isLoadKind(job_.kind))
            onPacketAcknowledged(reply->fileNo, reply->fileIndex, reply->number);
        break;
    default:
        break;
    }
}
