#pragma once
#include "vantor/transfer/transfer_exchange.h"
#include "vantor/transfer/transfer_start.h"

#include <QString>

#include <vector>

// PC files to the controller: a package or the kind's folder (with the kinds chained after it),
// one mode of an effect file, or one library file into a library slot. Every file is checked in
// full before the first byte goes out.
class FileLoadExchange : public TransferExchange {
public:
    // `programFolder` holds the per-kind folders; it is read at each start.
    FileLoadExchange(ExchangeSlot& slot, const QString& programFolder);

    TransferStartOutcome startKind(TransferKind kind, int fileNo, int lastIndex, bool packageMode,
                                   const QString& packagePath);
    TransferStartOutcome startSingle(TransferKind kind, int mode, const QString& path);
    TransferStartOutcome startLibrarySlot(int slot, const QString& libraryName);

    // Answers: the announcement taken, a packet acknowledged.
    void announcementReply(int fileNo, int fileIndex);
    void packetAcknowledged(int fileNo, int fileIndex, int packetNo);

private:
    enum class FileMode { Package, Folder, Single };

    void startAfterRate() override;
    std::vector<TransferKind> kindChain(TransferKind first) const;
    bool foldersHoldEveryFile();
    bool prepareFromPackage(bool withSection);
    // The next index from its per-index file; false when the job ended.
    bool openPerIndexFile();
    void showLoadText();
    void announce();
    void sendFilePacket();
    void nextIndex();

    const QString& programFolder_;
    FileMode mode_ = FileMode::Single;
};
