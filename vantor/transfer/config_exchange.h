#pragma once
#include "vantor/transfer/transfer_exchange.h"
#include "vantor/transfer/transfer_start.h"

#include <QString>

#include <cstddef>
#include <vector>

// The system configuration between the controller and one PC file: fixed-size packets of the
// parts 1, 2, 3 and 6. A load checks the whole file before the first packet goes out.
class ConfigExchange : public TransferExchange {
public:
    explicit ConfigExchange(ExchangeSlot& slot);

    TransferStartOutcome startBackup(const QString& path);
    // `selection`: 0 lights, 1 air conditioner, 2 central control, 3 all.
    TransferStartOutcome startLoad(const QString& path, int selection);

    // Answers (routes ConfigPartHeader, ConfigurationPacket, ConfigPacketAcknowledged).
    void partHeaderReply(const QByteArray& frame);
    void packet(const QByteArray& packet);
    void packetAcknowledged(const QByteArray& frame);

private:
    void startAfterRate() override;
    void requestPartHeader(int part);
    void requestNextBackupPart();
    // Sends the first packet found for the selection's parts from `partPosition` on; false when
    // none of them has a packet.
    bool sendNextPacketFrom(size_t partPosition);
    void sendPacket(const QByteArray& stored);

    std::vector<int> loadParts_;
    size_t loadPartPosition_ = 0;
};
