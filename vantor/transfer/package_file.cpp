/*
 * Builds and checks the section and file headers of a package. The writers return header bytes
 * alone, so the payload is for the caller to append. The reader works from the device's current
 * position: a good file header leaves it at the payload, which must be read or skipped before the
 * next header is tried. validatePackage makes that walk without loading payloads.
 */
#include "vantor/transfer/package_file.h"

using namespace package_layout;

QByteArray packageSectionHeader(const QByteArray& nameField30)
{
    QByteArray header(kSectionMarkBytes, char(0xBB));
    QByteArray name = nameField30.left(kSectionNameBytes);
    name.resize(kSectionNameBytes, '\0');
    header.append(name);
    return header;
}

QByteArray packageFileHeader(int index, int size)
{
    // The whole header starts as AA; index and size then overwrite bytes 20 to 23. Index 300 is
    // stored as 44.
    QByteArray header(kFileHeaderBytes, char(0xAA));
    writeField(header, fileIndex, std::uint32_t(index) & 0xFF);
    writeField(header, fileSize, std::uint32_t(size));
    return header;
}

qint64 PackageReader::remaining() const
{
    return device_.size() - device_.pos();
}

bool PackageReader::readSectionHeader(const QByteArray& nameField30)
{
    if (remaining() < kSectionHeaderBytes)
        return false;
    const QByteArray header = device_.read(kSectionHeaderBytes);
    if (header.size() != kSectionHeaderBytes)
        return false;
    if (header.left(kSectionMarkBytes) != QByteArray(kSectionMarkBytes, char(0xBB)))
        return false;
    return header.mid(kSectionMarkBytes, kSectionNameBytes) == nameField30;
}

std::optional<int> PackageReader::readFileHeader(int index)
{
    if (remaining() < kFileHeaderBytes)
        return std::nullopt;
    const QByteArray header = device_.read(kFileHeaderBytes);
    if (header.size() != kFileHeaderBytes)
        return std::nullopt;
    if (header.left(kFileMarkBytes) != QByteArray(kFileMarkBytes, char(0xAA)))
        return std::nullopt;
    if (readField(header, fileIndex) != (std::uint32_t(index) & 0xFF))
        return std::nullopt;
    // Three bytes give at most 16777215, so the value fits an int and cannot be negative.
    const int size = int(readField(header, fileSize));
    if (remaining() < size)
        return std::nullopt;
    return size;
}

QByteArray PackageReader::readPayload(int bytes)
{
    return device_.read(std::max(0, bytes));
}

bool PackageReader::skip(qint64 bytes)
{
    // Checked before seeking because a QFile may seek past its end without failing.
    if (bytes < 0 || remaining() < bytes)
        return false;
    return device_.seek(device_.pos() + bytes);
}

bool validatePackage(QIODevice& device, const std::vector<PackageSection>& sections)
{
    if (!device.seek(0))
        return false;
    PackageReader reader(device);
    bool ok = true;
    for (const PackageSection& section : sections) {
        if (!reader.readSectionHeader(section.nameField)) {
            ok = false;
            break;
        }
        for (int index = 1; ok && index <= section.lastIndex; ++index) {
            const std::optional<int> size = reader.readFileHeader(index);
            // An empty size ends the expression before it is dereferenced.
            ok = size && reader.skip(*size);
        }
        if (!ok)
            break;
    }
    // Rewinds after a failed walk too.
    device.seek(0);
    return ok;
}
