// File and configuration transfers, with the test as the PC over a real pseudo-terminal.
#include "sim_fixture.h"

#include <QFile>
#include <QTemporaryDir>

using roomsim::RoomController;

namespace {

// Repeatable test bytes. Without the `i >> 8` term the sequence would repeat every 256 bytes and
// all 512-byte packets would look alike; with it, seed 1 gives 17 at offset 0 but 19 at offset
// 512, so a packet stored in the wrong place shows up.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 17 + (i >> 8)) & 0xFF);
    return bytes;
}

}  // namespace

// Covers both cases of the last packet: a size with a remainder and an exact multiple of 512. The
// files are put straight into the store, so only the backup direction is under test.
TEST_F(SimOnPty, FilesOf1300And1024BytesBackUpByteExactly)
{
    startSimulator();
    const QByteArray odd = pattern(1300, 1);
    const QByteArray even = pattern(1024, 2);
    sim->withController([&](RoomController& c) {
        c.state().files[{17, 3}] = odd;
        c.state().files[{20, 16}] = even;
    });
    connectAndSwitch();
    EXPECT_EQ(backup(17, 3), odd);
    EXPECT_EQ(backup(20, 16), even);
}

TEST_F(SimOnPty, LoadThenBackupReturnsTheSameBytes)
{
    startSimulator();
    connectAndSwitch();
    // 2000 bytes make four packets, the last holding 464.
    const QByteArray data = pattern(2000, 3);
    load(33, 4, data);
    EXPECT_EQ(backup(33, 4), data);
    // The store is compared as well, because a load and a backup that made the same mistake would
    // still agree with each other.
    QByteArray stored;
    sim->withController([&](RoomController& c) { stored = c.state().files[{33, 4}]; });
    EXPECT_EQ(stored, data);
}

TEST_F(SimOnPty, ZeroByteFileHasNoPacketsOnBackupAndOneEmptyPacketOnLoad)
{
    startSimulator();
    // A 700-byte file is already in the slot, so the empty load has to replace it; if it did
    // nothing, the header would still report 700 bytes.
    sim->withController([](RoomController& c) { c.state().files[{21, 2}] = pattern(700, 4); });
    connectAndSwitch();
    load(21, 2, QByteArray());
    const QByteArray header = ask(pc::fileHeaderRequest(kModel, 21, 2), 12);
    EXPECT_EQ(header.mid(8, 3), QByteArray(3, '\0'));
    // With a size of zero even packet 1 does not exist, and the simulator is expected to stay
    // silent rather than send an empty packet.
    line.send(pc::filePacketRequest(kModel, 21, 2, 1));
    EXPECT_TRUE(line.readFor(500).isEmpty());
    bool present = false;
    // `count` has to come before `[]`, which would insert an empty entry for a missing file and so
    // make the emptiness check pass.
    sim->withController([&](RoomController& c) { present = c.state().files.count({21, 2}) == 1 && c.state().files[{21, 2}].isEmpty(); });
    EXPECT_TRUE(present);
}

TEST_F(SimOnPty, RepeatedPacketIsAcknowledgedAgainAndStoredOnce)
{
    startSimulator();
    connectAndSwitch();
    const QByteArray data = pattern(600, 5);
    ASSERT_EQ(ask(pc::fileAnnouncement(kModel, 2, 1, 600), 12).size(), 12);
    const QByteArray first = pc::fileDataPacket(kModel, 2, 1, 1, data.left(512));
    // Bytes 8 to 10 of the acknowledgement are a zero and the packet number, high byte first, so
    // the repeat must be answered with number 1 again, not 2.
    EXPECT_EQ(ask(first, 12).mid(8, 3), QByteArray::fromHex("000001"));
    EXPECT_EQ(ask(first, 12).mid(8, 3), QByteArray::fromHex("000001"));
    // A packet ahead of the next one expected is not acknowledged.
    line.send(pc::fileDataPacket(kModel, 2, 1, 3, data.left(10)));
    EXPECT_TRUE(line.readFor(500).isEmpty());
    // The early packet 3 must not have disturbed the load: packet 2 is still the one expected and
    // brings the remaining 88 bytes. Had the repeated first packet been appended, the backup would
    // hold 1112 bytes instead of 600.
    EXPECT_EQ(ask(pc::fileDataPacket(kModel, 2, 1, 2, data.mid(512)), 12).mid(8, 3), QByteArray::fromHex("000002"));
    EXPECT_EQ(backup(2, 1), data);
}

namespace {

// The PC's configuration backup: parts 1, 2, 3, 6, each packet stored with byte 2 = FF and
// byte 6 = 0x80, checksum and trailer recomputed.
QList<QByteArray> backupConfiguration(SimOnPty& test, const std::function<QByteArray(const QByteArray&, int)>& ask)
{
    Q_UNUSED(test);
    QList<QByteArray> package;
    for (int part : {1, 2, 3, 6}) {
        const QByteArray header = ask(pc::configPartHeaderRequest(0xB3, part), 10);
        EXPECT_EQ(header.left(5), QByteArray::fromHex("FD0A82B3") + char(part));
        // The header gives the number of packets in the part, high byte first; the packets
        // themselves are requested from 1 up to and including that number.
        const int count = (static_cast<std::uint8_t>(header[5]) << 8) | static_cast<std::uint8_t>(header[6]);
        EXPECT_GT(count, 0);
        for (int p = 1; p <= count; ++p) {
            QByteArray packet = ask(pc::configPacketRequest(0xB3, part, p), 527);
            EXPECT_EQ(packet.left(4), QByteArray::fromHex("AAFF55AA"));
            EXPECT_EQ(static_cast<std::uint8_t>(packet[8]), part);
            packet[2] = static_cast<char>(0xFF);
            packet[6] = static_cast<char>(0x80);
            package.append(pc::sealPacket(packet));
        }
    }
    return package;
}

// Returns a copy of the configuration, so what a test keeps as the original does not change when
// the store is scrambled or loaded later.
std::map<int, std::map<int, QByteArray>> configOf(roomsim::Simulator& sim)
{
    std::map<int, std::map<int, QByteArray>> parts;
    sim.withController([&](RoomController& c) { parts = c.state().configParts; });
    return parts;
}

// Overwrites the payloads but keeps their lengths and packet numbers, so a packet that no load has
// touched can be recognised afterwards by its 0xEE bytes.
void scrambleConfiguration(roomsim::Simulator& sim)
{
    sim.withController([](RoomController& c) {
        for (auto& [part, packets] : c.state().configParts)
            for (auto& [number, payload] : packets)
                payload.fill(static_cast<char>(0xEE));
    });
}

}  // namespace

TEST_F(SimOnPty, ConfigurationBackupThenLoadOfEachSelection)
{
    startSimulator();
    connectAndSwitch();
    // `ask` is protected in the fixture and out of reach for the free helper, so the test hands it
    // over wrapped in a lambda.
    auto asker = [this](const QByteArray& request, int length) { return ask(request, length); };
    const auto original = configOf(*sim);
    const QList<QByteArray> package = backupConfiguration(*this, asker);
    // Packet counts of parts 1, 2, 3 and 6, in the order they were backed up: 108 in all.
    ASSERT_EQ(package.size(), 36 + 16 + 16 + 40);

    struct Selection {
        const char* name;
        std::vector<int> parts;          // sent, in order
        std::vector<int> restoredParts;  // parts of the store that come back whole
    };
    // Part 5 is sent but never listed as restored, because it has no place of its own in the
    // backup: it is cut out of part 1 and brings back only some of that part's packets.
    const Selection selections[] = {
        {"lights", {1, 6}, {1, 6}},
        {"air conditioner", {2}, {2}},
        {"central control", {3, 5}, {3}},
        {"all", {1, 2, 3, 6, 5}, {1, 2, 3, 6}},
    };
    for (const Selection& selection : selections) {
        // Scrambling before each selection keeps packets restored by the previous one from
        // counting as restored by this one.
        scrambleConfiguration(*sim);
        for (int part : selection.parts) {
            for (const QByteArray& stored : package) {
                const int storedPart = static_cast<std::uint8_t>(stored[8]);
                const int number = (static_cast<std::uint8_t>(stored[9]) << 8) | static_cast<std::uint8_t>(stored[10]);
                QByteArray packet = stored;
                if (part == 5) {
                    // Part 5 consists of the stored packets 20 to 36 of part 1, renumbered from 1:
                    // packet 20 goes out as 1 and packet 36 as 17.
                    if (storedPart != 1 || number < 20 || number > 36)
                        continue;
                    packet[8] = 5;
                    packet[9] = 0;
                    packet[10] = static_cast<char>(number - 19);
                } else if (storedPart != part) {
                    continue;
                }
                const QByteArray ack = ask(pc::configPacketToSend(packet, kModel), 10);
                // The acknowledgement repeats bytes 8 to 10 of the packet sent, its part and
                // number, so for part 5 it must carry the new numbering.
                ASSERT_EQ(ack.left(7), QByteArray::fromHex("FD0A80B3") + packet.mid(8, 3)) << selection.name;
            }
        }
        const auto now = configOf(*sim);
        for (int part : {1, 2, 3, 6}) {
            const bool restored = std::find(selection.restoredParts.begin(), selection.restoredParts.end(), part)
                                  != selection.restoredParts.end();
            for (const auto& [number, payload] : original.at(part)) {
                // Sending part 5 restores this range of part 1 even when part 1 itself was not
                // sent. After "central control", packet 20 of part 1 matches the original while
                // packet 19 is still all 0xEE.
                const bool viaPartFive = part == 1 && number >= 20 && number <= 36
                                         && std::find(selection.parts.begin(), selection.parts.end(), 5)
                                                != selection.parts.end();
                if (restored || viaPartFive)
                    EXPECT_EQ(now.at(part).at(number), payload) << selection.name << " part " << part << " packet " << number;
                else
                    EXPECT_EQ(now.at(part).at(number), QByteArray(512, char(0xEE)))
                        << selection.name << " part " << part << " packet " << number;
            }
        }
    }
}

TEST_F(SimOnPty, StateFolderKeepsFilesBetweenRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    roomsim::SimulatorOptions options;
    options.stateFolder = folder.path();
    const QByteArray data = pattern(777, 6);
    startSimulator(options);
    connectAndSwitch();
    load(18, 1, data);
    // The first simulator is stopped explicitly because the assignment below builds the new one
    // before it destroys the old one, and both use the same folder.
    sim->stop();

    sim = std::make_unique<roomsim::Simulator>(options);
    ASSERT_TRUE(sim->start());
    QByteArray kept;
    sim->withController([&](RoomController& c) { kept = c.state().files[{18, 1}]; });
    EXPECT_EQ(kept, data);
}

TEST(RoomsimStateFolder, AnUnreadableStateFileStopsTheStartAndIsLeftAlone)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("controller-state.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a state file");
    file.close();
    roomsim::SimulatorOptions options;
    options.stateFolder = folder.path();
    roomsim::Simulator sim(options);
    QString error;
    // The start has to fail with a message. Falling back to defaults would risk saving them over
    // the file, which is why its content is read back at the end.
    EXPECT_FALSE(sim.start(&error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a state file"));
}

TEST(RoomsimStateFolder, TablesAndThePowerUpRateSurviveASaveAndLoad)
{
    roomsim::ControllerState state = roomsim::ControllerState::factoryDefaults();
    state.records[QStringLiteral("lamp/7")] = QByteArray(32, 'x');
    state.libraryNames = {"one", "two"};
    state.storedPowerUpBaud = 4800;
    state.files[{3, 20}] = QByteArray(5000, 'f');
    const auto copy = roomsim::state_file::deserialize(roomsim::state_file::serialize(state));
    // Stops the test here on failure, since the checks below dereference the optional.
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->records, state.records);
    EXPECT_EQ(copy->libraryNames, state.libraryNames);
    EXPECT_EQ(copy->storedPowerUpBaud, 4800);
    EXPECT_EQ(copy->files, state.files);
    EXPECT_EQ(copy->configParts, state.configParts);
    // A file number the controller does not keep makes the whole file suspect.
    state.files[{99, 1}] = "x";
    EXPECT_FALSE(roomsim::state_file::deserialize(roomsim::state_file::serialize(state)).has_value());
}

TEST_F(SimOnPty, RestartAbandonsALoadInProgress)
{
    startSimulator();
    connectAndSwitch();
    const QByteArray data = pattern(1000, 8);
    ASSERT_EQ(ask(pc::fileAnnouncement(kModel, 17, 9, 1000), 12).size(), 12);
    // The first 512 of the 1000 bytes are acknowledged, so the load is half done when the restart
    // arrives.
    ASSERT_EQ(ask(pc::fileDataPacket(kModel, 17, 9, 1, data.left(512)), 12).size(), 12);
    ASSERT_EQ(ask(pc::restart(kModel), 20).size(), 20);
    ASSERT_TRUE(sim->waitUntilSent(kTimeoutMs));
    // 9600 is the rate expected after a restart. If the packet went out at 57600, the silence that
    // follows could come from the rate mismatch and would say nothing about the load.
    line.setBaud(9600);
    line.send(pc::fileDataPacket(kModel, 17, 9, 2, data.mid(512)));
    EXPECT_TRUE(line.readFor(500).isEmpty());
    // Starts as true so that the test fails if the callback never runs.
    bool stored = true;
    sim->withController([&](RoomController& c) { stored = c.state().files.count({17, 9}) == 1; });
    EXPECT_FALSE(stored);
}
