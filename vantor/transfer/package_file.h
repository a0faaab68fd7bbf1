#pragma once
#include "vantor/link/field_table.h"

#include <QByteArray>
#include <QIODevice>

#include <optional>
#include <vector>

// Package file: sections (20 x BB, 30-byte name) each followed by one file record per index
// (20 x AA, index low byte, 24-bit big-endian size, the bytes).
namespace package_layout {
inline constexpr int kSectionHeaderBytes = 50;
inline constexpr int kSectionMarkBytes = 20;
inline constexpr int kSectionNameBytes = 30;
inline constexpr int kFileHeaderBytes = 24;
inline constexpr int kFileMarkBytes = 20;
inline constexpr Field fileIndex{20, 1};
inline constexpr Field fileSize{21, 3};
}  // namespace package_layout

QByteArray packageSectionHeader(const QByteArray& nameField30);
QByteArray packageFileHeader(int fileIndex, int fileSize);

// Reads a package from its start, in order; every read checks that the bytes are there.
class PackageReader {
public:
    explicit PackageReader(QIODevice& device) : device_(device) {}

    // The next 50 bytes are a section header with exactly this 30-byte name field.
    bool readSectionHeader(const QByteArray& nameField30);
    // The next 24 bytes are the header of file `fileIndex` and its bytes follow in full.
    // Returns the file size.
    std::optional<int> readFileHeader(int fileIndex);
    // Up to `bytes` payload bytes of the current file.
    QByteArray readPayload(int bytes);
    bool skip(qint64 bytes);

private:
    qint64 remaining() const;
    QIODevice& device_;
};

// One section of a package as a load expects it.
struct PackageSection {
    QByteArray nameField;  // 30 bytes
    int lastIndex;         // files 1..lastIndex
};

// Walks the whole package: every section and file header in order and every file complete.
// Leaves the device at its start.
bool validatePackage(QIODevice& device, const std::vector<PackageSection>& sections);
