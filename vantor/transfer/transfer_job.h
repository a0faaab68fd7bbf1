#pragma once
#include "vantor/transfer/transfer_kind.h"

#include <QString>

#include <map>

// The record that drives a file or configuration transfer. The PC file is held by the transfer,
// next to this record.
struct TransferJob {
    qint32 fileNo = 0;
    qint32 packetCount = 0;
    qint32 packetNo = 0;
    qint32 fileIndex = 0;
    qint32 lastIndex = 0;
    qint32 lastPacketBytes = 0;
    qint32 fileSize = 0;
    TransferKind kind = TransferKind::Idle;
    qint32 wholeKind = 0;
    bool packageMode = false;
    std::map<int, QString> libraryNames;
    std::map<int, bool> doneIndexes;

    bool idle() const { return kind == TransferKind::Idle; }

    // The state after the finishing step.
    void reset()
    {
        fileNo = packetCount = packetNo = fileIndex = lastIndex = lastPacketBytes = fileSize = 0;
        kind = TransferKind::Idle;
    }

    // Packets of 512 bytes; an empty file has no packets (backups count them this way).
    void setFileSize(qint32 size)
    {
        fileSize = size;
        packetCount = (size + 511) / 512;
        lastPacketBytes = size % 512 == 0 ? 512 : size % 512;
    }

    // On load an empty file still goes out as one packet of 0 bytes.
    void setLoadFileSize(qint32 size)
    {
        setFileSize(size);
        if (size == 0) {
            packetCount = 1;
            lastPacketBytes = 0;
        }
        packetNo = 1;
    }
};

inline constexpr int kPacketPayloadBytes = 512;
// Sizes travel as 24-bit numbers.
inline constexpr qint64 kLargestFileBytes = 0xFFFFFF;
