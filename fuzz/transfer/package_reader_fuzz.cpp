// Arbitrary bytes as a package file: the checks must never read outside the file.
#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_kind.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// Checks the input against two package layouts, then walks it as the first layout whatever the
// checks said, so the reader also meets packages that validation refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    static const std::vector<PackageSection> scene = {{sectionNameField(TransferKind::LampGroupConfigLoad), 1},
                                                      {sectionNameField(TransferKind::SceneEffectLoad), 16}};
    static const std::vector<PackageSection> figures = {{sectionNameField(TransferKind::SceneFigureLoad), 1},
                                                        {sectionNameField(TransferKind::SoundFigureLoad), 1}};
    const bool sceneOk = validatePackage(buffer, scene);
    validatePackage(buffer, figures);
    // Walk it the way a load does, packet by packet.
    buffer.seek(0);
    PackageReader reader(buffer);
    if (reader.readSectionHeader(scene[0].nameField)) {
        for (int index = 1; index <= 16; ++index) {
            const std::optional<int> fileSize = reader.readFileHeader(index);
            // A refused file header ends the walk, since there is no size to read by.
            if (!fileSize)
                break;
            int left = *fileSize;
            while (left > 0) {
                // Payload is taken in pieces of at most 512 bytes: a file of 1000 bytes is read as
                // 512 and then 488, and a size of 0 reads nothing.
                const int chunk = std::min(left, 512);
                if (reader.readPayload(chunk).size() != chunk)
                    __builtin_trap();  // the header check promised these bytes
                left -= chunk;
            }
            // The first section holds one file, so the second section's header is expected right
            // after it and before file 2.
            if (index == 1 && !reader.readSectionHeader(scene[1].nameField))
                break;
        }
    }
    (void)sceneOk;
    return 0;
}
