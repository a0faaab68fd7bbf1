#pragma once
#include "common/scheduler.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/exchange_slot.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Moves whole controller files and the system configuration between the controller and PC files:
// one request, one answer, a retry timer on every request and a 15 s deadline per step. Runs on
// the UI thread from the link's answers and the scheduler's timers; a start call prepares the
// job and the PC file and returns, and the caller then shows the progress dialog, which watches
// `ProgressState`.
//
// Backups write through QSaveFile: a file appears (or replaces the old one) only when it arrived
// complete; a failed or cancelled backup leaves the old file as it was. Loads check a package or
// configuration package in full before the first byte goes out.
class TransferEngine : public QObject, public ExchangeSlot::Exchange {
    Q_OBJECT
public:
    enum class Start {
        Started,
        FileNotOpened,      // the PC file could not be created or opened; ends without a message
        FolderNotCreated,   // "创建文件夹%s失败。" with `folder`
        UnsafeName,         // a library name that would leave the library folder
        InvalidRequest,     // kind, index or selection outside the tables
    };
    struct StartOutcome {
        Start result;
        QString folder;
        bool started() const { return result == Start::Started; }
    };

    explicit TransferEngine(ExchangeSlot& slot, QObject* parent = nullptr);
    ~TransferEngine() override;

    // Folder that holds the per-kind folders ("场景效果灯", "标准灯具库文件", ...).
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    QString programFolder() const { return programFolder_; }

    // Page buttons. `packageMode` is the "单个" option; kinds 12, 14, 16, 17 always use a package.
    // In package mode `packagePath` is the file the user picked.
    StartOutcome StartKindBackup(TransferKind kind, int fileNo, int lastIndex, bool packageMode,
                                 const QString& packagePath = {});
    StartOutcome StartKindLoad(TransferKind kind, int fileNo, int lastIndex, bool packageMode,
                               const QString& packagePath = {});
    // One mode of the scene effect (kinds 2/3) or sound-control (4/5) programs, in a plain file.
    StartOutcome StartSingleBackup(TransferKind kind, int mode, const QString& path);
    StartOutcome StartSingleLoad(TransferKind kind, int mode, const QString& path);
    StartOutcome StartConfigBackup(const QString& path);
    // `selection`: 0 lights, 1 air conditioner, 2 central control, 3 all.
    StartOutcome StartConfigLoad(const QString& path, int selection);
    // Kind 13: the library file "<name>.dat" of the library folder into slot `slot`.
    StartOutcome StartLibrarySlotLoad(int slot, const QString& libraryName);

    // Answers from the controller (routes FileTransferReply, FileDataPacket,
    // ConfigPartHeader, ConfigurationPacket, ConfigPacketAcknowledged) and the link's
    // "rate agreed, the waiting transfer may start".
    void rateAcknowledged();
    void fileTransferReply(const QByteArray& frame);
    void fileDataPacket(const QByteArray& packet);
    void configPartHeaderReply(const QByteArray& frame);
    void configPacket(const QByteArray& packet);
    void configPacketAcknowledged(const QByteArray& frame);

    using Outcome = ExchangeSlot::Outcome;
    // The finishing step: every transfer timer stopped, the PC file closed (kept only when
    // complete), the result reported, the job idle.
    void finishJob(Outcome outcome = Outcome::Completed) { slot_.finish(outcome); }

    const TransferJob& job() const { return slot_.job(); }

    // ExchangeSlot::Exchange
    bool close(Outcome outcome) override;
    void deadlinePassed() override;
    TransferKind runningKind() const override { return job_.kind; }

private:
    enum class FileMode { Package, Folder, Single };

    // Start helpers.
    void abandonCurrent();
    // One mode of a scene or sound effect file, in a PC file the caller chose.
    void setUpSingleFileJob(TransferKind kind, int mode);
    void beginTransfer(ExchangeTimer rateTimer);
    StartOutcome ensureFolder(const QString& folder);
    std::vector<TransferKind> kindChain(TransferKind first) const;

    // File backup.
    void startBackupAfterRate();
    void requestHeader();
    void onHeaderReply(int fileNo, int fileIndex, int size);
    void requestPacket();
    void nextBackupIndex();

    // File load.
    void startLoadAfterRate();
    bool prepareLoadFromPackage(bool withSection);
    void showLoadText();
    void announce();
    void onAnnouncementReply(int fileNo, int fileIndex);
    void sendFilePacket();
    void onPacketAcknowledged(int fileNo, int fileIndex, int packetNo);
    void nextLoadIndex();
    bool foldersHoldEveryFile();

    // Folder mode and the end of single-file backups; false when the job ended.
    bool openPerIndexFile();
    void endWithRateSwitch(Outcome outcome);

    // Configuration.
    void requestPartHeader(int part);
    void nextConfigBackupPart();
    bool sendNextConfigPacketFrom(size_t partPosition);
    void sendConfigPacket(const QByteArray& stored);

    bool cancelledNow();
    // Answers move only a job of the engine's own, never one another exchange holds.
    bool runsJob() const { return !job_.idle() && slot_.heldBy(*this); }
    bool commitOutput();
    void discardOutput();

    ExchangeSlot& slot_;
    TransferLink& link_;
    ProgressState& progress_;
    TransferJob& job_;
    QString programFolder_;
    std::uint8_t modelCode_ = 0;
    FileMode mode_ = FileMode::Single;
    bool awaitingRate_ = false;

    std::unique_ptr<QSaveFile> output_;
    std::unique_ptr<QFile> input_;
    QString singlePath_;
    QByteArray transmitPacket_;

    std::vector<int> configParts_;
    size_t configPartPosition_ = 0;
};
