// Package files (.scn and friends) and configuration packages (.kvo): writing them the way a
// backup does, and checking and walking them the way a load does.
#include "vantor/transfer/config_package.h"
#include "vantor/transfer/package_file.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_kind.h"

#include <QBuffer>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Both the last index of the scene section and the factor in the byte counts below, so the
// reported rates follow when it changes.
constexpr int kSceneFiles = 16;

// The one description of the layout that the writer, the check and the reader share. Built at the
// first call and kept, so the returned reference stays valid.
const std::vector<PackageSection>& sceneSections()
{
    static const std::vector<PackageSection> sections = {
        {sectionNameField(TransferKind::LampGroupConfigLoad), 1},
        {sectionNameField(TransferKind::SceneEffectLoad), kSceneFiles}};
    return sections;
}

// Writes a lamp-group section of one file and a scene section of 16 files of `fileBytes` each,
// in 512-byte pieces as packets arrive.
void writeScenePackage(QIODevice& out, int fileBytes)
{
    const QByteArray piece(512, '\x3C');
    int section = 0;
    for (const PackageSection& s : sceneSections()) {
        out.write(packageSectionHeader(s.nameField));
        for (int index = 1; index <= s.lastIndex; ++index) {
            // Only the first section, the lamp groups, has the fixed size; `fileBytes` applies to
            // the scene files.
            const int size = section == 0 ? 1024 : fileBytes;
            out.write(packageFileHeader(index, size));
            // The last piece may be shorter: 1300 bytes would go out as 512, 512 and 276. A size
            // of 0 writes a header and no payload.
            for (int left = size; left > 0; left -= 512)
                out.write(piece.constData(), std::min(left, 512));
        }
        ++section;
    }
}

// What a load reads: the check of the whole file, then every header and payload in order.
qint64 readScenePackage(QIODevice& in)
{
    // Returns -1 when the check or a header fails, otherwise the number of payload bytes read,
    // lamp-group file included.
    if (!validatePackage(in, sceneSections()))
        return -1;
    PackageReader reader(in);
    qint64 payload = 0;
    for (const PackageSection& s : sceneSections()) {
        // Sections and file indexes are asked for in the order writeScenePackage() wrote them;
        // changing the order on one side only breaks the round trip.
        if (!reader.readSectionHeader(s.nameField))
            return -1;
        for (int index = 1; index <= s.lastIndex; ++index) {
            const std::optional<int> size = reader.readFileHeader(index);
            if (!size)
                return -1;
            // The size from the file's own header decides how many pieces are read, so the reader
            // needs no `fileBytes`.
            for (int left = *size; left > 0; left -= 512)
                payload += reader.readPayload(std::min(left, 512)).size();
        }
    }
    return payload;
}

void BM_PackageWrite(benchmark::State& state)
{
    for (auto _ : state) {
        // An empty array for each iteration, so the time includes growing it to the full package.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        writeScenePackage(buffer, int(state.range(0)));
        benchmark::DoNotOptimize(bytes.size());
    }
    // Counts the scene payload only: with 4 KiB files that is 16 * 4096 = 65536 bytes per
    // iteration, without headers and the lamp-group file.
    state.SetBytesProcessed(state.iterations() * state.range(0) * kSceneFiles);
}
BENCHMARK(BM_PackageWrite)->Arg(4 * 1024)->Arg(64 * 1024);

void BM_PackageRead(benchmark::State& state)
{
    // The package is written once, before the timed loop. The inner block ends the writing buffer
    // before other buffers read the same bytes.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        writeScenePackage(buffer, int(state.range(0)));
    }
    for (auto _ : state) {
        // A new buffer starts at position 0, so each iteration reads the package from its
        // beginning.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        if (readScenePackage(buffer) < 0)
            state.SkipWithError("the package did not read back");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * kSceneFiles);
}
BENCHMARK(BM_PackageRead)->Arg(4 * 1024)->Arg(64 * 1024);

// The same round trip through a real file, saved the safe way (write, then rename).
void BM_PackageFileRoundTrip(benchmark::State& state)
{
    // Removes the folder and the package when the benchmark function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.scn");
    for (auto _ : state) {
        QSaveFile out(path);
        out.open(QIODevice::WriteOnly);
        writeScenePackage(out, int(state.range(0)));
        // Has to come before the read: until the commit, `path` holds the previous iteration's
        // file, or none in the first.
        if (!out.commit())
            state.SkipWithError("cannot save the package");
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        if (readScenePackage(in) < 0)
            state.SkipWithError("the package did not read back");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * kSceneFiles);
}
BENCHMARK(BM_PackageFileRoundTrip)->Arg(64 * 1024);

// Configuration packets as the controller sends them: parts 1 (36 packets), 2, 3 and 6.
std::vector<QByteArray> receivedConfigPackets()
{
    std::vector<QByteArray> packets;
    auto add = [&](int part, int number) {
        // Every packet starts as the same filler; the magic and the fields are then written over
        // it.
        QByteArray p(data_packet::kLength, '\x21');
        const QByteArray magic = QByteArray::fromHex("AAFF55AA");
        p.replace(0, 4, magic);
        writeField(p, data_packet::payloadLength, 512);
        writeField(p, data_packet::family, 0x80);
        writeField(p, data_packet::fileNo, std::uint32_t(part));
        writeField(p, data_packet::packetNo, std::uint32_t(number));
        // Sealed after the last field is written; a field changed later would no longer be the one
        // that was sealed.
        data_packet::seal(p);
        packets.push_back(p);
    };
    // With the single packets of parts 2, 3 and 6 this makes 39 packets, in ascending part order.
    for (int n = 1; n <= 36; ++n)
        add(1, n);
    for (int part : {2, 3, 6})
        add(part, 1);
    return packets;
}

void BM_ConfigPackageWrite(benchmark::State& state)
{
    // Prepared once, so the loop times only the conversion to the stored form and the writing.
    const std::vector<QByteArray> received = receivedConfigPackets();
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        for (const QByteArray& packet : received)
            buffer.write(storedConfigPacket(packet));
        benchmark::DoNotOptimize(bytes.size());
    }
    state.SetItemsProcessed(state.iterations() * qint64(received.size()));
}
BENCHMARK(BM_ConfigPackageWrite);

// A load of "all": validate, then every part's packets made ready to send (part 5 included).
void BM_ConfigPackageRead(benchmark::State& state)
{
    QByteArray bytes;
    // The package is simply the stored packets one after another, as BM_ConfigPackageWrite writes
    // them.
    for (const QByteArray& packet : receivedConfigPackets())
        bytes += storedConfigPacket(packet);
    qint64 packets = 0;
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!config_package::validate(buffer))
            state.SkipWithError("the configuration package did not validate");
        for (int part : config_package::partsForSelection(3)) {
            // Each part is searched from the start of the package. The search for the previous
            // part has moved the position, and without the rewind packets lying before it would be
            // missed.
            buffer.seek(0);
            while (std::optional<QByteArray> packet = config_package::nextPacketOfPart(buffer, part)) {
                benchmark::DoNotOptimize(configPacketToSend(*packet, 0xB3));
                ++packets;
            }
        }
    }
    // `packets` already runs over all iterations, so it is not multiplied by their number as in
    // the other benchmarks.
    state.SetItemsProcessed(packets);
}
BENCHMARK(BM_ConfigPackageRead);

}  // namespace
