#pragma once
#include "vantor/transfer/transfer_exchange.h"
#include "vantor/transfer/transfer_start.h"

#include <QString>

// Whole controller files to the PC: every index of a kind (and the kinds chained after it) into
// one package or one file per index in the kind's folder, or one mode of an effect file into a
// file the user picked.
class FileBackupExchange : public TransferExchange {
public:
    // `programFolder` holds the per-kind folders; it is read at each start.
    FileBackupExchange(ExchangeSlot& slot, const QString& programFolder);

    TransferStartOutcome startKind(TransferKind kind, int fileNo, int lastIndex, bool packageMode,
                                   const QString& packagePath);
    TransferStartOutcome startSingle(TransferKind kind, int mode, const QString& path);

    // Answers: the header of a file, one of its packets.
    void headerReply(int fileNo, int fileIndex, int size);
    void dataPacket(const QByteArray& packet);

private:
    enum class FileMode { Package, Folder, Single };

    void startAfterRate() override;
    void requestHeader();
    void requestPacket();
    void nextIndex();
    // Folder mode and the end of single-file backups; false when the job ended.
    bool openPerIndexFile();

    const QString& programFolder_;
    FileMode mode_ = FileMode::Single;
};
