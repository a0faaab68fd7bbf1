#pragma once
#include "vantor/transfer/config_exchange.h"
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/file_backup_exchange.h"
#include "vantor/transfer/file_load_exchange.h"
#include "vantor/transfer/transfer_start.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// The pages' door to the transfers: file backups, file loads and the configuration, each an
// exchange of its own on the slot. A start call prepares the job and the PC file and returns;
// the caller then shows the progress dialog, which watches `ProgressState`. Answers go to the
// transfer that runs.
class TransferEngine : public QObject {
    Q_OBJECT
public:
    using Start = TransferStart;
    using StartOutcome = TransferStartOutcome;
    using Outcome = ExchangeSlot::Outcome;

    explicit TransferEngine(ExchangeSlot& slot, QObject* parent = nullptr);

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
    void configPartHeaderReply(const QByteArray& frame) { config_.partHeaderReply(frame); }
    void configPacket(const QByteArray& packet) { config_.packet(packet); }
    void configPacketAcknowledged(const QByteArray& frame) { config_.packetAcknowledged(frame); }

    // The finishing step: every transfer timer stopped, the PC file closed (kept only when
    // complete), the result reported, the job idle.
    void finishJob(Outcome outcome = Outcome::Completed) { slot_.finish(outcome); }

    // The record of the transfer holding the slot (an idle one when none does).
    const TransferJob& job() const;

private:
    ExchangeSlot& slot_;
    QString programFolder_;
    FileBackupExchange backup_;
    FileLoadExchange load_;
    ConfigExchange config_;
};
