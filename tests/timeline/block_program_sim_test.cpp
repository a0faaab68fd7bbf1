// The simulated controller's scene programs of time blocks and the paste of a block, byte by
// byte and independent of vantor's codecs.
#include "sim/core/room_controller.h"
#include "tests/sim/pc_line.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kModel = 0xB3;

// A frame of `length` bytes: the given head, the given (offset, value) bytes, zeros, checksum.
QByteArray command(std::initializer_list<int> head, int length, std::initializer_list<std::pair<int, int>> at = {})
{
    return answer_frames::sealed(head, length, at);
}

struct Address {
    int mode;
    int group;
    int block;
};

// Scene program record of a block: FA len 61 model sub action 0 mode group block, fields from 12.
QByteArray program(int sub, int length, int action, Address a, std::initializer_list<std::pair<int, int>> fields = {})
{
    return command({0xFA, length, 0x61, kModel, sub, action, 0, a.mode, a.group, a.block}, length, fields);
}

// FA 1E 61 model AA 04, four zeros, source m r b FF FF, target m r b FF FF, target again FF FF,
// four zeros, checksum.
QByteArray paste(Address s, Address t, int action = 4)
{
    return command({0xFA, 30, 0x61, kModel, 0xAA, action, 0, 0, 0, 0,      //
                    s.mode, s.group, s.block, 0xFF, 0xFF,                   //
                    t.mode, t.group, t.block, 0xFF, 0xFF,                   //
                    t.mode, t.group, t.block, 0xFF, 0xFF},
                   30);
}

// Whole-mode copy: 0x0B action 4, source mode at 10 and target at 15 and 20, FF in between.
QByteArray copyMode(int source, int target)
{
    return command({0xFA, 30, 0x61, kModel, 0x0B, 4, 0, 0, 0, 0, source, 0xFF, 0xFF, 0xFF, 0xFF, target, 0xFF, 0xFF,
                    0xFF, 0xFF, target, 0xFF, 0xFF, 0xFF, 0xFF},
                   30);
}

// Lamp record: number at 6, enabled, channel count at 10, library slot at 28.
QByteArray lamp(int number, int channels, int slot)
{
    return command({0xFA, 32, 0x60, kModel, 0x01, 1, number, 1, 0, 1, channels}, 32, {{28, slot}});
}

// Group record: number at 8, enabled, lamp bitmap from byte 10 (bit 7 = lamp 1).
QByteArray group(int number, int bitmap0)
{
    return command({0xFA, 40, 0x60, kModel, 0x02, 1, 1, 0, number, 1, bitmap0}, 40);
}

// The manual tab's record: 4 steps, current step 2, manual, 250 ms time difference, split 2,
// 1000 ms per step, channels 1-3.
// The step manualRecord writes.
constexpr int kManualStep = 2;

QByteArray manualRecord(Address a)
{
    return program(0x0B, 64, 1, a,
                   {{12, 2}, {13, 4}, {15, 1}, {16, 0xFA}, {18, 2}, {20, 0xE8}, {21, 0x03}, {22, 10}, {23, 20}, {24, 255}});
}

// RGB colour 1: R 255, G 128, B 7, gradient type 12, fade, R and B automatic, speed 60,
// enabled, split 3, reversed, 12.5 s.
QByteArray rgbRecord(Address a)
{
    return program(0x31, 32, 1, a,
                   {{12, 255}, {13, 128}, {14, 7}, {15, 12}, {16, 1}, {17, 0xA0}, {18, 60}, {19, 1}, {20, 3}, {21, 1},
                    {22, 125}});
}

class BlockPrograms : public ::testing::Test {
protected:
    std::vector<roomsim::Answer> send(const QByteArray& bytes, roomsim::UnitKind kind = roomsim::UnitKind::CommandFrame)
    {
        return controller.handle(roomsim::Unit{kind, bytes});
    }

    // `step`: for the manual record, the step asked for (byte 12).
    QByteArray read(int sub, int length, Address a, int step = 0)
    {
        const auto answers = send(program(sub, length, 0, a, {{12, step}}));
        return answers.size() == 1 ? answers[0].bytes : QByteArray();
    }

    // Group 2 holds lamps 3 and 5, both of library slot 4 with 12 channels.
    void patchGroupTwo()
    {
        send(lamp(3, 12, 4));
        send(lamp(5, 12, 4));
        send(group(2, 0x28));
    }

    QByteArray backup(int mode)
    {
        const QByteArray header = send(pc::fileHeaderRequest(kModel, 17, mode)).at(0).bytes;
        const int size = (quint8(header[8]) << 16) | (quint8(header[9]) << 8) | quint8(header[10]);
        QByteArray file;
        for (int packetNo = 1; file.size() < size; ++packetNo) {
            const QByteArray packet = send(pc::filePacketRequest(kModel, 17, mode, packetNo)).at(0).bytes;
            file.append(packet.mid(11, (quint8(packet[4]) << 8) | quint8(packet[5])));
        }
        return file;
    }

    void load(int mode, const QByteArray& file)
    {
        send(pc::fileAnnouncement(kModel, 17, mode, int(file.size())));
        for (int offset = 0, packetNo = 1; offset < file.size(); offset += 512, ++packetNo)
            send(pc::fileDataPacket(kModel, 17, mode, packetNo, file.mid(offset, 512)), roomsim::UnitKind::FilePacket);
    }

    roomsim::RoomController controller{roomsim::ControllerSettings{kModel, 9600, {}}};
};

TEST_F(BlockPrograms, EveryTabRecordIsKeptPerBlockAndAnsweredWithItsLength)
{
    struct Tab {
        int sub;
        int length;
    };
    const Tab tabs[] = {{0x01, 32}, {0x51, 32}, {0x52, 32}, {0x21, 32}, {0x22, 32}, {0x31, 32}, {0x32, 32},
                        {0x33, 32}, {0x41, 32}, {0x42, 32}, {0x03, 32}, {0x0A, 64}, {0x0B, 64}};
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.sub);
        // The first and the last field byte, before the checksum.
        send(program(tab.sub, tab.length, 1, {7, 30, 20}, {{12, 0x5A}, {tab.length - 2, 0xA5}}));
        const QByteArray answer = read(tab.sub, tab.length, {7, 30, 20});
        ASSERT_EQ(answer.size(), tab.length);
        EXPECT_EQ(answer.left(5), QByteArray::fromHex("FD") + char(tab.length) + QByteArray::fromHex("61B3") + char(tab.sub));
        EXPECT_EQ(quint8(answer[7]), 7);
        EXPECT_EQ(quint8(answer[8]), 30);
        EXPECT_EQ(quint8(answer[9]), 20);
        EXPECT_EQ(quint8(answer[12]), 0x5A);
        EXPECT_EQ(quint8(answer[tab.length - 2]), 0xA5);
        // The neighbouring block and the same block of another mode hold nothing.
        EXPECT_EQ(quint8(read(tab.sub, tab.length, {7, 30, 19})[12]), 0);
        EXPECT_EQ(quint8(read(tab.sub, tab.length, {8, 30, 20})[12]), 0);
    }
}

TEST_F(BlockPrograms, AnUnwrittenBlockAnswersAnEmptyRecordUnderItsGroupsHead)
{
    patchGroupTwo();
    const QByteArray manual = read(0x0B, 64, {5, 2, 4}, kManualStep);
    ASSERT_EQ(manual.size(), 64);
    // group, block, library slot, fixture count
    EXPECT_EQ(manual.mid(8, 4), QByteArray::fromHex("02 04 04 02"));
    EXPECT_EQ(quint8(manual[14]), 12);  // channels of the group's fixture type
    EXPECT_EQ(quint8(manual[15]), 0);   // graphic
    EXPECT_EQ(manual.mid(16, 47), QByteArray(47, '\0'));
    // A group nobody patched: slot and count 0.
    EXPECT_EQ(read(0x01, 32, {5, 9, 4}).mid(8, 4), QByteArray::fromHex("09 04 00 00"));
}

TEST_F(BlockPrograms, PasteCopiesEveryRecordOfTheBlockAndAnswersNothing)
{
    patchGroupTwo();
    const QByteArray manual = manualRecord({3, 1, 1});
    const QByteArray rgb = rgbRecord({3, 1, 1});
    send(manual);
    send(rgb);
    // The target's own motion record is replaced by the source's (empty) one.
    send(program(0x01, 32, 1, {5, 2, 4}, {{12, 7}, {14, 1}}));

    EXPECT_TRUE(send(paste({3, 1, 1}, {5, 2, 4})).empty());

    const QByteArray pastedManual = read(0x0B, 64, {5, 2, 4}, kManualStep);
    EXPECT_EQ(pastedManual.mid(7, 5), QByteArray::fromHex("05 02 04 04 02"));
    EXPECT_EQ(quint8(pastedManual[15]), 1);  // manual
    EXPECT_EQ(pastedManual.mid(12, 2), manual.mid(12, 2));
    EXPECT_EQ(pastedManual.mid(15, 48), manual.mid(15, 48));
    const QByteArray pastedRgb = read(0x31, 32, {5, 2, 4});
    EXPECT_EQ(pastedRgb.mid(7, 5), QByteArray::fromHex("05 02 04 04 02"));
    EXPECT_EQ(pastedRgb.mid(12, 19), rgb.mid(12, 19));
    EXPECT_EQ(read(0x01, 32, {5, 2, 4}).mid(12, 19), QByteArray(19, '\0'));
    // The source keeps its program.
    EXPECT_EQ(read(0x31, 32, {3, 1, 1}).mid(12, 19), rgb.mid(12, 19));
}

TEST_F(BlockPrograms, APasteWithAnIndexOutOfRangeChangesNothing)
{
    send(rgbRecord({3, 1, 1}));
    send(program(0x31, 32, 1, {5, 2, 4}, {{12, 9}}));
    const auto before = controller.state().files;
    const QByteArray cases[] = {
        paste({0, 1, 1}, {5, 2, 4}),  paste({17, 1, 1}, {5, 2, 4}), paste({3, 0, 1}, {5, 2, 4}),
        paste({3, 31, 1}, {5, 2, 4}), paste({3, 1, 0}, {5, 2, 4}),  paste({3, 1, 21}, {5, 2, 4}),
        paste({3, 1, 1}, {0, 2, 4}),  paste({3, 1, 1}, {17, 2, 4}), paste({3, 1, 1}, {5, 0, 4}),
        paste({3, 1, 1}, {5, 31, 4}), paste({3, 1, 1}, {5, 2, 0}),  paste({3, 1, 1}, {5, 2, 21}),
        paste({3, 1, 1}, {5, 2, 4}, 1),
    };
    for (const QByteArray& frame : cases) {
        SCOPED_TRACE(frame.toHex(' ').toStdString());
        EXPECT_TRUE(send(frame).empty());
        EXPECT_EQ(controller.state().files, before);
    }
}

TEST_F(BlockPrograms, WritesToNoBlockOrOfAnotherLengthAreIgnored)
{
    send(rgbRecord({3, 1, 1}));
    const auto before = controller.state().files;
    const QByteArray cases[] = {
        program(0x31, 32, 1, {0, 1, 1}, {{12, 1}}),  program(0x31, 32, 1, {3, 0, 1}, {{12, 1}}),
        program(0x31, 32, 1, {3, 31, 1}, {{12, 1}}), program(0x31, 32, 1, {3, 1, 21}, {{12, 1}}),
        program(0x31, 64, 1, {3, 1, 1}, {{12, 1}}),  program(0x0B, 32, 1, {3, 1, 1}, {{12, 1}}),
    };
    for (const QByteArray& frame : cases) {
        SCOPED_TRACE(frame.toHex(' ').toStdString());
        EXPECT_TRUE(send(frame).empty());
        EXPECT_EQ(controller.state().files, before);
    }
    EXPECT_TRUE(send(program(0x31, 32, 0, {3, 31, 1})).empty());
}

TEST_F(BlockPrograms, BackupAndLoadOfTheModeFileCarryItsPrograms)
{
    const QByteArray rgb = rgbRecord({3, 1, 1});
    send(rgb);
    const QByteArray file = backup(3);
    send(program(0x31, 32, 1, {3, 1, 1}, {{12, 1}}));

    load(3, file);
    EXPECT_EQ(read(0x31, 32, {3, 1, 1}).mid(12, 19), rgb.mid(12, 19));
    load(6, file);
    EXPECT_EQ(read(0x31, 32, {6, 1, 1}).mid(12, 19), rgb.mid(12, 19));
}

TEST_F(BlockPrograms, AModeCopyCarriesItsPrograms)
{
    const QByteArray manual = manualRecord({3, 1, 1});
    send(manual);
    send(program(0x0B, 64, 1, {5, 1, 1}, {{15, 0}, {13, 9}}));
    ASSERT_EQ(send(copyMode(3, 5)).size(), 1u);
    EXPECT_EQ(read(0x0B, 64, {5, 1, 1}, kManualStep).mid(15, 48), manual.mid(15, 48));
}

// Copy of a manual step: 0x0B action 4, source (mode, group, block, 1, step) at 10, target at
// 15 and again at 20.
QByteArray copyStep(Address s, int sourceStep, Address t, int targetStep)
{
    return command({0xFA, 30, 0x61, kModel, 0x0B, 4, 0, 0, 0, 0, s.mode, s.group, s.block, 1, sourceStep, t.mode,
                    t.group, t.block, 1, targetStep, t.mode, t.group, t.block, 1, targetStep},
                   30);
}

// Every channel of a step: 0x0B action 5, value at 6, mode group block at 7-9, FF at 11, step at 12.
QByteArray setAll(Address a, int step, int value)
{
    return command({0xFA, 30, 0x61, kModel, 0x0B, 5, value, a.mode, a.group, a.block, 0, 0xFF, step}, 30);
}

TEST_F(BlockPrograms, AManualStepCopyCopiesThatStepOnlyAndIsNoModeCopy)
{
    const QByteArray manual = manualRecord({3, 1, 1});
    send(manual);
    send(program(0x0B, 64, 1, {5, 1, 1}, {{12, 5}, {22, 99}}));
    const auto modeFive = controller.state().files.at({17, 5});

    EXPECT_TRUE(send(copyStep({3, 1, 1}, kManualStep, {3, 1, 1}, 5)).empty());

    const QByteArray copied = read(0x0B, 64, {3, 1, 1}, 5);
    EXPECT_EQ(quint8(copied[12]), 5);  // the step it now is
    EXPECT_EQ(quint8(copied[15]), 1);  // the block's manual state
    EXPECT_EQ(copied.mid(16, 38), manual.mid(16, 38));
    EXPECT_EQ(read(0x0B, 64, {3, 1, 1}, kManualStep).mid(12, 51), manual.mid(12, 51));
    EXPECT_EQ(controller.state().files.at({17, 5}), modeFive);
}

TEST_F(BlockPrograms, AStepCopyFromAnUnwrittenStepEmptiesTheTargetAndBadStepsAreIgnored)
{
    send(manualRecord({3, 1, 1}));
    send(copyStep({3, 1, 1}, 7, {3, 1, 1}, kManualStep));
    EXPECT_EQ(read(0x0B, 64, {3, 1, 1}, kManualStep).mid(22, 32), QByteArray(32, '\0'));

    send(manualRecord({3, 1, 1}));
    const auto before = controller.state().files;
    for (const QByteArray& frame : {copyStep({3, 1, 1}, 0, {3, 1, 1}, 5), copyStep({3, 1, 1}, 2, {3, 1, 1}, 33),
                                    copyStep({3, 1, 1}, 2, {3, 31, 1}, 5), setAll({3, 1, 1}, 0, 255),
                                    setAll({3, 1, 21}, 2, 255)}) {
        SCOPED_TRACE(frame.toHex(' ').toStdString());
        EXPECT_TRUE(send(frame).empty());
        EXPECT_EQ(controller.state().files, before);
    }
}

TEST_F(BlockPrograms, SetAllFillsEveryChannelOfTheStepAndKeepsItsOtherFields)
{
    const QByteArray manual = manualRecord({3, 1, 1});
    send(manual);
    for (int value : {255, 0}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(send(setAll({3, 1, 1}, kManualStep, value)).empty());
        const QByteArray step = read(0x0B, 64, {3, 1, 1}, kManualStep);
        EXPECT_EQ(step.mid(22, 32), QByteArray(32, char(value)));
        EXPECT_EQ(step.mid(12, 10), manual.mid(12, 10));
    }
    // Another step of the block is untouched.
    send(program(0x0B, 64, 1, {3, 1, 1}, {{12, 3}, {15, 1}, {22, 40}}));
    send(setAll({3, 1, 1}, kManualStep, 255));
    EXPECT_EQ(quint8(read(0x0B, 64, {3, 1, 1}, 3)[22]), 40);
}

TEST_F(BlockPrograms, APreviewPlaysWithoutChangingTheBlockOrAnswering)
{
    const QByteArray rgb = rgbRecord({3, 1, 1});
    send(rgb);
    const auto before = controller.state().files;
    for (int action : {2, 3}) {
        SCOPED_TRACE(action);
        const QByteArray preview = program(0x31, 32, action, {3, 1, 1}, {{12, 1}, {19, 0}});
        EXPECT_TRUE(send(preview).empty());
        EXPECT_EQ(controller.state().files, before);
        EXPECT_EQ(controller.state().record(QStringLiteral("effect-preview/last")), preview);
    }
    EXPECT_EQ(read(0x31, 32, {3, 1, 1}).mid(12, 19), rgb.mid(12, 19));
}

// Custom points: FA 1E 61 model A9 action, mode group block at 6-8, run state 11, points 12-15.
QByteArray customPoints(int action, Address a, std::initializer_list<std::pair<int, int>> fields = {})
{
    return command({0xFA, 30, 0x61, kModel, 0xA9, action, a.mode, a.group, a.block}, 30, fields);
}

TEST_F(BlockPrograms, CustomPointsAreKeptPerBlockAndTravelWithAPaste)
{
    EXPECT_TRUE(send(customPoints(1, {3, 2, 4}, {{11, 1}, {12, 10}, {13, 20}, {14, 250}, {15, 255}})).empty());
    const auto answer = send(customPoints(0, {3, 2, 4}));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].bytes.left(9), QByteArray::fromHex("FD 1E 61 B3 A9 00 03 02 04"));
    EXPECT_EQ(answer[0].bytes.mid(11, 5), QByteArray::fromHex("01 0A 14 FA FF"));
    EXPECT_EQ(answer[0].bytes.size(), 30);
    // Another block has none; a paste carries them.
    EXPECT_EQ(send(customPoints(0, {3, 2, 5})).at(0).bytes.mid(11, 5), QByteArray(5, '\0'));
    send(paste({3, 2, 4}, {3, 2, 5}));
    EXPECT_EQ(send(customPoints(0, {3, 2, 5})).at(0).bytes.mid(11, 5), QByteArray::fromHex("01 0A 14 FA FF"));
    EXPECT_TRUE(send(customPoints(0, {3, 31, 5})).empty());
}

// Channel data of group n: the channel-type code of each channel.
QByteArray channelTypes(std::initializer_list<int> codes)
{
    QByteArray types;
    for (int code : codes)
        types.append(char(code));
    return types;
}

TEST_F(BlockPrograms, SpeedAndOtherControlAnswersSayWhichChannelsTheFixtureHas)
{
    struct Case {
        const char* what;
        QByteArray types;
        int speedChannels;
        QByteArray fixed;  // iris, frost, zoom, focus, prism, prism rotation, reset
        int custom;
        int colours;
    };
    const Case cases[] = {
        {"none", {}, 0, QByteArray(7, '\0'), 0, 0},
        {"spot", channelTypes({1, 3, 5, 6, 13, 17, 18}), 1, QByteArray::fromHex("01000000010101"), 0, 0},
        {"two speeds, zoom, focus, frost", channelTypes({5, 5, 5, 15, 14, 16}), 2, QByteArray::fromHex("00010101000000"), 0, 0},
        {"three custom, twelve colours", channelTypes({19, 19, 19, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}), 0,
         QByteArray(7, '\0'), 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller.state().records[QStringLiteral("channel-data/6")] = c.types;
        EXPECT_EQ(quint8(read(0x03, 32, {2, 6, 1})[29]), c.speedChannels);
        const QByteArray other = read(0x0A, 64, {2, 6, 1});
        EXPECT_EQ(other.mid(40, 7), c.fixed);
        EXPECT_EQ(quint8(other[47]), c.custom);
        EXPECT_EQ(quint8(other[48]), c.colours);
    }
}

TEST_F(BlockPrograms, AModeFileWithoutProgramsOrWithACutTailStillAnswers)
{
    send(command({0xFA, 112, 0x61, kModel, 0x0D, 1, 0, 4, 1, 1, 1, 0, 0, 10, 0}, 112));
    const QByteArray blocksOnly = controller.state().files.at({17, 4});
    const QByteArray rgbWritten = rgbRecord({4, 1, 1});
    const QByteArray manualWritten = manualRecord({4, 2, 3});
    send(rgbWritten);
    send(manualWritten);
    const QByteArray full = controller.state().files.at({17, 4});
    ASSERT_GT(full.size(), blocksOnly.size());

    // Every cut between the end of the block times and the whole file: each record comes back
    // whole or empty, and the block times stay.
    for (qsizetype size = blocksOnly.size(); size <= full.size(); ++size) {
        SCOPED_TRACE(size);
        controller.state().files[{17, 4}] = full.left(size);
        const QByteArray rgb = read(0x31, 32, {4, 1, 1}).mid(12, 19);
        EXPECT_TRUE(rgb == rgbWritten.mid(12, 19) || rgb == QByteArray(19, '\0'));
        const QByteArray manual = read(0x0B, 64, {4, 2, 3}, kManualStep).mid(15, 48);
        EXPECT_TRUE(manual == manualWritten.mid(15, 48) || manual == QByteArray(48, '\0'));
        if (size == full.size()) {
            EXPECT_EQ(rgb, rgbWritten.mid(12, 19));
            EXPECT_EQ(manual, manualWritten.mid(15, 48));
        }
        const auto blocks = send(command({0xFA, 112, 0x61, kModel, 0x0D, 0, 0, 4, 1}, 112));
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].bytes.mid(9, 6), QByteArray::fromHex("01 01 0000 0A00"));
    }
    // The file as it was before programs: none.
    controller.state().files[{17, 4}] = blocksOnly + QByteArray("foreign tail");
    EXPECT_EQ(read(0x31, 32, {4, 1, 1}).mid(12, 19), QByteArray(19, '\0'));
}

}  // namespace
