/*
 * Pins the RDM wire format byte by byte, with no link, clock or dialog involved. Requests are
 * built and compared with frames written out in full. Answers take the path they take in use:
 * readAnswer checks and splits a frame, then applyToRecord or a decoder such as deviceInformation
 * turns its data into values. Input that is refused shows as an empty frame, an empty optional or
 * a record left as it was, so callers have to test for these.
 */
#include "answer_frames.h"
#include "vantor/rdm/rdm_parameters.h"

#include <gtest/gtest.h>

namespace {

// Takes ints because a byte such as 0xFA doesn't fit a signed char and would be rejected as
// narrowing inside braces.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

const RdmUid kUid{0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F};

TEST(RdmUidText, PairsOfLowerCaseHexJoinedByDash)
{
    EXPECT_EQ(uidText(kUid), QStringLiteral("01-a2-00-00-3c-0f"));
    EXPECT_EQ(parseUidText(QStringLiteral("01-a2-00-00-3c-0f")), kUid);
    // One sample for each way to be wrong: empty, five pairs, seven pairs, letters that aren't
    // hex, and pairs of uneven width. The last one is 17 characters long like a valid text, so
    // checking the length alone would let it through.
    for (const char* bad : {"", "01-a2-00-00-3c", "01-a2-00-00-3c-0f-00", "01-a2-00-00-3c-zz", "1-a2-00-00-3c-0f0"})
        EXPECT_FALSE(parseUidText(QString::fromLatin1(bad))) << bad;
}

TEST(RdmRequests, EveryShapeLaidOutFieldByField)
{
    struct Case {
        const char* what;
        QByteArray built;
        QByteArray expected;
    };
    // The length byte counts the whole frame, itself and the sum included: 0x0E is 14 bytes
    // without data, 0x10 is 16 with two. The sum is the low byte of everything before it: the
    // first case adds up to 922, and 922 - 3 * 256 = 154 = 0x9A. In the UID case the sum equals
    // the model byte 0xB3 by chance, because the other bytes add up to 512.
    const Case cases[] = {
        {"read of the model text", rdm::request(0xB3, RdmParameter::ModelText, RdmAccess::Read, kUid),
         //    start len   cmd   model code  read  uid.................................  n     sum
         bytes({0xFA, 0x0E, 0xCC, 0xB3, 0x05, 0x20, 0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F, 0x00, 0x9A})},
        {"start address 300, high byte first", rdm::request(0xB3, RdmParameter::StartAddress, RdmAccess::Write, kUid, 300),
         //    start len   cmd   model code  write uid.................................  n     hi    lo    sum
         bytes({0xFA, 0x10, 0xCC, 0xB3, 0x03, 0x30, 0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F, 0x02, 0x01, 0x2C, 0xD9})},
        {"orientation written as the answer reads it", rdm::request(0xB3, RdmParameter::Orientation, RdmAccess::Write, kUid, 2),
         bytes({0xFA, 0x0F, 0xCC, 0xB3, 0x08, 0x30, 0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F, 0x01, 0x02, 0xB1})},
        {"UID of index 3: every target byte is 2", rdm::uidRequest(0xB3, 3),
         bytes({0xFA, 0x0E, 0xCC, 0xB3, 0x00, 0x20, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x00, 0xB3})},
        {"count query", rdm::countQuery(0xB3),
         //    start len   cmd   model sub   0x40  zeros............................... n     pad   sum
         bytes({0xFA, 0x10, 0xCD, 0xB3, 0xFE, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8})},
    };
    // Compared as spaced hex so that a failure prints readable bytes.
    for (const Case& c : cases)
        EXPECT_EQ(c.built.toHex(' '), c.expected.toHex(' ')) << c.what;
}

TEST(RdmRequests, TheTableRefusesWhatAParameterDoesNotAllow)
{
    // A refused request is an empty array. The start address can be written but not read by
    // itself, since it is read as part of the device information; the model text and the device
    // information can't be written; 0x07 isn't in the table at all.
    EXPECT_TRUE(rdm::request(0xB3, RdmParameter::StartAddress, RdmAccess::Read, kUid).isEmpty());
    EXPECT_TRUE(rdm::request(0xB3, RdmParameter::ModelText, RdmAccess::Write, kUid, 1).isEmpty());
    EXPECT_TRUE(rdm::request(0xB3, RdmParameter::DeviceInformation, RdmAccess::Write, kUid, 1).isEmpty());
    EXPECT_TRUE(rdm::request(0xB3, RdmParameter(0x07), RdmAccess::Read, kUid).isEmpty());
}

TEST(RdmAnswers, ModelTextIsBoundedAndLosesItsPrefix)
{
    struct Case {
        const char* what;
        QByteArray frame;
        QString model;
    };
    // The cap comes before the prefix is dropped: 40 bytes are cut to 32, and 32 - 6 leaves the 26
    // expected below.
    const QByteArray long40(40, 'x');
    QByteArray lying = answer_frames::rdm(0x05, 0x21, {1, 2, 3, 4, 5, 6}, "ABCDEFspot");
    lying[12] = char(200);  // the length byte claims more than the frame holds
    const Case cases[] = {
        {"prefix dropped", answer_frames::rdm(0x05, 0x21, {1, 2, 3, 4, 5, 6}, "ABCDEFspot 250"), "spot 250"},
        {"shorter than its prefix", answer_frames::rdm(0x05, 0x21, {1, 2, 3, 4, 5, 6}, "ABC"), ""},
        {"at most 32 bytes", answer_frames::rdm(0x05, 0x21, {1, 2, 3, 4, 5, 6}, long40), QString(26, 'x')},
        {"length byte beyond the frame", lying, "spot"},
    };
    for (const Case& c : cases) {
        const std::optional<rdm::Answer> answer = rdm::readAnswer(c.frame);
        // Asserted because the answer is dereferenced next.
        ASSERT_TRUE(answer) << c.what;
        RdmDeviceRecord record;
        rdm::applyToRecord(*answer, record);
        EXPECT_EQ(record.model, c.model) << c.what;
    }
}

TEST(RdmAnswers, DeviceInformationFieldsAreNumbersOfTheirWidth)
{
    //                        maj   min   model id    category    software version    footprint
    const QByteArray info = bytes({0x01, 0x00, 0x12, 0x34, 0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0x02, 0x00,
                                   // pers  count address     sub-devices  sensors
                                   0x03, 0x05, 0x01, 0x2C, 0x00, 0x02, 0x07});
    // The block is 19 bytes with the high byte first in its wider fields: 0x02 0x00 is 512 and
    // 0x01 0x2C is 300. The software version stays four separate numbers.
    const std::optional<rdm::Answer> answer = rdm::readAnswer(answer_frames::rdm(0x01, 0x21, {1, 2, 3, 4, 5, 6}, info));
    ASSERT_TRUE(answer);
    const std::optional<rdm::DeviceInformation> read = rdm::deviceInformation(answer->data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->protocolMajor, 1);
    EXPECT_EQ(read->deviceModelId, 0x1234);
    EXPECT_EQ(read->productCategory, 0x0101);
    EXPECT_EQ(read->softwareVersion, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(read->footprint, 512);
    EXPECT_EQ(read->personality, 3);
    EXPECT_EQ(read->personalityCount, 5);
    EXPECT_EQ(read->startAddress, 300);
    EXPECT_EQ(read->subDeviceCount, 2);
    EXPECT_EQ(read->sensorCount, 7);

    RdmDeviceRecord record;
    rdm::applyToRecord(*answer, record);
    EXPECT_EQ(record.footprint, 512);
    EXPECT_EQ(record.startAddress, 300);

    // Cut short: the record keeps its unknowns.
    const std::optional<rdm::Answer> cut =
        rdm::readAnswer(answer_frames::rdm(0x01, 0x21, {1, 2, 3, 4, 5, 6}, info.left(12)));
    // A short block is still a valid answer, but its data is refused as a whole. The 12 bytes kept
    // do include the footprint at offsets 10 and 11, and yet the record stays at -1, its mark for
    // unknown.
    ASSERT_TRUE(cut);
    RdmDeviceRecord untouched;
    rdm::applyToRecord(*cut, untouched);
    EXPECT_EQ(untouched.footprint, -1);
    EXPECT_EQ(untouched.startAddress, -1);
}

TEST(RdmAnswers, UidAnswerCarriesTheUidAndItsIndex)
{
    const std::optional<rdm::Answer> answer =
        rdm::readAnswer(answer_frames::rdm(0x00, 0x21, {0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F}, bytes({0x04})));
    ASSERT_TRUE(answer);
    // The data byte counts from 0 and the index from 1, so 0x04 is index 5. Requests use the same
    // offset.
    EXPECT_EQ(rdm::uidAnswerIndex(*answer), 5);
    RdmDeviceRecord record;
    rdm::applyToRecord(*answer, record);
    EXPECT_EQ(record.uid, kUid);
}

TEST(RdmAnswers, OnlyTheTablesCodesAndKindsAreRead)
{
    // Code 0x07 is unknown, and 0x20 is the kind a read request carries, so a frame sent back
    // unchanged doesn't pass as an answer. 0x21 answers a read and 0x31 a write; the latter is
    // valid without data.
    EXPECT_FALSE(rdm::readAnswer(answer_frames::rdm(0x07, 0x21, {1, 2, 3, 4, 5, 6}, bytes({1}))));
    EXPECT_FALSE(rdm::readAnswer(answer_frames::rdm(0x05, 0x20, {1, 2, 3, 4, 5, 6}, bytes({1}))));
    const std::optional<rdm::Answer> write = rdm::readAnswer(answer_frames::rdm(0x03, 0x31, {1, 2, 3, 4, 5, 6}, {}));
    ASSERT_TRUE(write);
    EXPECT_TRUE(write->toWrite);
}

TEST(RdmCount, ReadFromEitherAnswerKind)
{
    EXPECT_EQ(rdm::readCount(answer_frames::rdmCount(3, 0x41)), 3);
    EXPECT_EQ(rdm::readCount(answer_frames::rdmCount(3, 0x21)), 3);
    // 0x40 is the kind of the count query itself, so it carries no count to read.
    EXPECT_FALSE(rdm::readCount(answer_frames::rdmCount(3, 0x40)));
}

TEST(RdmMotorMode, BitsBothWays)
{
    struct Case {
        int byte;
        std::optional<rdm::MotorMode> mode;
    };
    // Bits 0 and 1 are the two flags, bits 2 and 3 the first range, bits 4 and 5 the second. 0x19
    // is binary 01 10 01: flag 0 set, flag 1 clear, first range 2, second range 1. A range of 3 or
    // a set bit 6 makes the whole byte invalid.
    const Case cases[] = {
        {0x23, rdm::MotorMode{true, true, 0, 2}},
        {0x00, rdm::MotorMode{false, false, 0, 0}},
        {0x19, rdm::MotorMode{true, false, 2, 1}},
        {0x0C, std::nullopt},  // pan range 3
        {0x30, std::nullopt},  // tilt range 3
        {0x40, std::nullopt},  // bit 6
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rdm::motorMode(std::uint8_t(c.byte)), c.mode) << c.byte;
        // A byte that decodes has to encode to itself again; a refused byte has no mode to encode.
        if (c.mode) {
            EXPECT_EQ(rdm::motorByte(*c.mode), c.byte);
        }
    }
}

}  // namespace
