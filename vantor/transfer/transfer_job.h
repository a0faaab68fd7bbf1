#pragma once
#include "vantor/transfer/transfer_kind.h"

#include <QString>

#include <map>

// Which connect-time reads follow each other.
namespace read_chain {
inline constexpr int LibraryNamesOnly = 0;
inline constexpr int LampGroupsOnly = 1;
inline constexpr int LampsOnly = 2;
inline constexpr int Full = 7;
inline constexpr int None = 8;
}  // namespace read_chain

// The record that drives the one transfer (or connect-time read) that runs at a time. The PC file
// of a transfer is held by the engine, next to this record.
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
    qint32 chain = read_chain::None;
    bool packageMode = false;
    std::map<int, QString> libraryNames;
    std::map<int, bool> doneIndexes;

    bool idle() const { return kind == TransferKind::Idle; }

    // The state after the finishing step.
    void reset()
    {
        fileNo = packetCount = packetNo = fileIndex = lastIndex = lastPacketBytes = fileSize = 0;
        kind = TransferKind::Idle;
        chain = read_chain::None;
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
