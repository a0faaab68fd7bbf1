/*
 * Holds the simulated controller's persistent state: its factory contents, lookups and the file it
 * is saved in. save() turns the state into one byte stream and load() reads it back through
 * deserialize(), which checks the contents and returns either a complete state or nothing. The
 * stream has no field tags, so serialize() and deserialize() must handle the same fields in the
 * same order. A change to that layout needs a new kStateVersion, or old files would be misread.
 */
#include "sim/core/controller_state.h"

#include "sim/core/wire.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace roomsim {

namespace {

constexpr quint32 kStateMagic = 0x5253494D;  // "RSIM"
constexpr quint32 kStateVersion = 1;
constexpr char kStateFileName[] = "controller-state.bin";
// A 24-bit size field bounds every file the protocol can describe.
constexpr int kMaxFileSize = 0xFFFFFF;
constexpr int kMaxConfigPackets = 0xFFFF;

// Recognisable, non-zero contents so that a backup that returns zeros or shifted packets
// shows up in a comparison.
QByteArray defaultConfigPayload(int part, int packet)
{
    // Part 1, packet 1 starts at 31 + 7 = 38 and counts up by one per byte; packet 2 starts at 45,
    // so neighbouring packets differ at every position.
    QByteArray payload(wire::kPacketPayloadLength, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>((part * 31 + packet * 7 + i) & 0xFF);
    return payload;
}

}  // namespace

// An unknown name gives an empty array, so callers cannot tell it from a record stored empty.
// Looking up with find() also avoids creating an entry.
QByteArray ControllerState::record(const QString& name) const
{
    const auto found = records.find(name);
    return found == records.end() ? QByteArray() : found->second;
}

int ConfigLayout::defaultPacketCount(int part)
{
    switch (part) {
    case 1: return 36;
    case 2: return 16;
    case 3: return 16;
    case 6: return 40;
    default: return 0;
    }
}

ControllerState ControllerState::factoryDefaults()
{
    ControllerState state;
    for (int part : ConfigLayout::kParts)
        for (int packet = 1; packet <= ConfigLayout::defaultPacketCount(part); ++packet)
            state.configParts[part][packet] = defaultConfigPayload(part, packet);
    return state;
}

// File indexes run from 1 to this value; 0 marks a file number that does not exist, and
// deserialize() rejects such entries.
int lastFileIndex(int fileNo)
{
    switch (fileNo) {
    case 2: return 1;     // lamp group configuration
    case 3: return 20;    // fixture-library slots
    case 17: return 16;   // scene effect modes
    case 18: return 1;    // scene figures
    case 20: return 16;   // recordings
    case 21: return 16;   // recording time blocks
    case 33: return 10;   // sound-control programs
    case 34: return 1;    // sound-control figures
    default: return 0;
    }
}

namespace state_file {

QByteArray serialize(const ControllerState& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins the encoding, so a build with a newer Qt still reads and writes the same format;
    // deserialize() must set the same version.
    out.setVersion(QDataStream::Qt_6_4);
    out << kStateMagic << kStateVersion;
    out << quint32(state.files.size());
    for (const auto& [key, data] : state.files)
        out << qint32(key.first) << qint32(key.second) << data;
    out << quint32(state.configParts.size());
    for (const auto& [part, packets] : state.configParts) {
        out << qint32(part) << quint32(packets.size());
        for (const auto& [number, payload] : packets)
            out << qint32(number) << payload;
    }
    out << quint32(state.records.size());
    for (const auto& [name, data] : state.records)
        out << name << data;
    out << quint32(state.libraryNames.size());
    for (const QByteArray& name : state.libraryNames)
        out << name;
    // 0 stands for "no stored rate"; on reading it matches neither accepted rate and the optional
    // stays empty.
    out << qint32(state.storedPowerUpBaud.value_or(0));
    return bytes;
}

std::optional<ControllerState> deserialize(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    if (magic != kStateMagic || version != kStateVersion)
        return std::nullopt;
    ControllerState state;
    quint32 count = 0;
    in >> count;
    // The status test ends the loop once the data runs out, so a damaged count cannot keep it
    // going for billions of rounds. The loops below rely on the same test.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 fileNo = 0, index = 0;
        QByteArray data;
        in >> fileNo >> index >> data;
        if (lastFileIndex(fileNo) == 0 || index < 1 || index > lastFileIndex(fileNo) || data.size() > kMaxFileSize)
            return std::nullopt;
        state.files[{fileNo, index}] = data;
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 part = 0;
        quint32 packets = 0;
        in >> part >> packets;
        if (packets > quint32(kMaxConfigPackets))
            return std::nullopt;
        for (quint32 p = 0; p < packets && in.status() == QDataStream::Ok; ++p) {
            qint32 number = 0;
            QByteArray payload;
            in >> number >> payload;
            // Packets of any other size are refused here, so every payload in a loaded state has
            // the full packet length.
            if (number < 1 || number > kMaxConfigPackets || payload.size() != wire::kPacketPayloadLength)
                return std::nullopt;
            state.configParts[part][number] = payload;
        }
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name;
        QByteArray data;
        in >> name >> data;
        // Names and sizes are not checked here; the code that uses a record has to cope with an
        // unexpected length.
        state.records[name] = data;
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray name;
        in >> name;
        state.libraryNames.push_back(name);
    }
    qint32 baud = 0;
    in >> baud;
    // A read that failed in one of the loops may have left a half-read entry in `state`; this
    // check discards the whole state in that case.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    // Any other rate does not reject the file: the field stays unset and powerUpBaud() falls back
    // to the settings.
    if (baud == 4800 || baud == 9600)
        state.storedPowerUpBaud = baud;
    return state;
}

bool save(const ControllerState& state, const QString& folder, QString* error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
    // save leaves the previous state file intact.
    QSaveFile file(QDir(folder).filePath(QLatin1String(kStateFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(serialize(state)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<ControllerState> load(const QString& folder, QString* error)
{
    QFile file(QDir(folder).filePath(QLatin1String(kStateFileName)));
    // A missing file is no error: the result is empty but `error` stays untouched, which sets a
    // first start apart from an unreadable or damaged file.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    auto state = deserialize(file.readAll());
    if (!state && error)
        *error = QStringLiteral("%1 is not a controller state file").arg(file.fileName());
    return state;
}

}  // namespace state_file

}  // namespace roomsim
