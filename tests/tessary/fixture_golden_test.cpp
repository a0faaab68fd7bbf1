// Golden files: each record must write to the file's exact bytes, the file must read to the
// record, and writing what was read must give the same bytes again.
#include <gtest/gtest.h>

#include <functional>

#include "common/gbk_text.h"
#include "fixture_builders.h"
#include "tessary/fixture/fixture_library_reader.h"
#include "tessary/fixture/fixture_library_writer.h"
#include "tessary/fixture/fixture_vocabulary.h"

namespace {

using CT = ChannelType;
using FK = FunctionKind;

// Pairs a golden file with the function that builds its record; the same pair serves the write,
// read and round-trip tests.
struct GoldenCase {
    const char* fileName;
    std::function<FixtureDefinition()> record;
};

// Records as a read produces them: version 1, channels exactly 1..channelCount.
FixtureDefinition resetRecord()
{
    // Everything but the version keeps its default, which ties the defaults of FixtureDefinition
    // to the bytes of reset.dat.
    FixtureDefinition f;
    f.version = 1;
    return f;
}

// Mixes channels that have no entries with a dimmer that has one, in the smallest record with real
// content.
FixtureDefinition threeChannels()
{
    FixtureDefinition f;
    f.version = 1;
    f.typeText = "MH230-V1.05";
    f.manufacturer = "Acme Lighting";
    // In order: lamp type 1, three channels, speed control 1, pan 540 and tilt 270, speeds 250 and
    // 180, then one beam with angle 15 and type 1. The second value must equal the number of
    // channels listed below.
    setHeaderIntegers(f, {1, 3, 1, 540, 270, 250, 180, 1, 15, 1, 0, 0, 0, 0});
    f.channels = {
        {1, channel(CT::Pan)},
        {2, channel(CT::Tilt)},
        {3, channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "Dim", 0, 255, 0, 0, 100)})},
    };
    return f;
}

FixtureDefinition shutterRgbGobo()
{
    FixtureDefinition f;
    f.version = 1;
    f.typeText = "Spot575-V2.10";
    f.manufacturer = "Acme Lighting";
    setHeaderIntegers(f, {1, 8, 2, 540, 265, 320, 275, 2, 18, 1, 25, 2, 0, 0});
    // Entries stand in value order, here 0-7, 8-15 and 16-255. Shutter entries have index -1 and
    // keep both rates at 0, while Brightness has an index and rates. The two Gobo channels use
    // index 1 and index 2, which keeps their functions apart. ColorMixing and CustomChannel carry
    // an index and a name instead of entries.
    f.channels = {
        {1, channel(CT::Dimmer, -1, {},
                    {entry(FK::Shutter, -1, "Closed", 0, 7, 0), entry(FK::Shutter, -1, "Open", 8, 15, 8),
                     entry(FK::Brightness, 1, "Dim", 16, 255, 16, 0, 100)})},
        {2, channel(CT::RgbR, 1)},
        {3, channel(CT::RgbG, 1)},
        {4, channel(CT::RgbB, 1)},
        {5, channel(CT::ColorMixing, 2, "Amber")},
        {6, channel(CT::Gobo, -1, {},
                    {entry(FK::Gobo, 1, "Open", 0, 9, 0), entry(FK::Gobo, 1, "Gobo1", 10, 19, 10),
                     entry(FK::GoboWheelRotation, 1, "Scroll", 20, 255, 128, 10, 90)})},
        {7, channel(CT::Gobo, -1, {},
                    {entry(FK::Gobo, 2, "Fixed", 0, 63, 0), entry(FK::GoboRotation, 2, "Spin", 64, 255, 128, 0, 100)})},
        {8, channel(CT::CustomChannel, 1, "Fan")},
    };
    return f;
}

FixtureDefinition gbkNames()
{
    FixtureDefinition f;
    f.version = 1;
    // Texts are kept in the record as GBK bytes, so every non-ASCII text here has to go through
    // gbkBytes; plain UTF-8 literals would not match what is read from the file.
    f.typeText = gbkBytes("摇头灯-V1.00");
    f.manufacturer = gbkBytes("東方獅光");  // 獅 has '{' as its trail byte
    setHeaderIntegers(f, {4, 2, 2, 360, 180, 5, 5, 0, 0, 0, 0, 0, 0, 0});
    // Values 32 to 127 belong to no entry, so this case also covers a gap, as well as a default
    // (200) that is not the minimum of its range.
    f.channels = {
        {1, channel(CT::ColorPlate, -1, {},
                    {entry(FK::ColorPlate, -1, gbkBytes("红色"), 0, 15, 0),
                     entry(FK::ColorPlate, -1, gbkBytes("獅子"), 16, 31, 16),
                     entry(FK::ColorPlateRotation, -1, gbkBytes("流水"), 128, 255, 200, 0, 100)})},
        {2, channel(CT::CustomChannel, 3, gbkBytes("烟机"))},
    };
    return f;
}

// The editor leaves an untyped channel out of the channel list; the later ones still count.
FixtureDefinition untypedSecondChannel()
{
    FixtureDefinition f;
    f.version = 1;
    f.typeText = "Par-V1.00";
    f.manufacturer = "Acme Lighting";
    setHeaderIntegers(f, {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Channel 2 is listed as Unset because a read gives a record for each number up to the count,
    // which stays 4. Leaving it out would make the comparison in ReadGivesTheRecord fail.
    f.channels = {
        {1, channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "Dim", 0, 255, 0, 0, 100)})},
        {2, channel(CT::Unset)},
        {3, channel(CT::RgbR, 1)},
        {4, channel(CT::Speed, -1, {},
                    {entry(FK::Speed, 2, "Slow", 0, 127, 0, 0, 50), entry(FK::Speed, 2, "Fast", 128, 255, 200, 50, 100)})},
    };
    return f;
}

// A new case needs a file in the golden folder and a function here. File names must still differ
// once extension and underscores are removed, because test names are made from them.
const GoldenCase kGoldenCases[] = {
    {"reset.dat", resetRecord},
    {"three_channels.dat", threeChannels},
    {"shutter_rgb_gobo.dat", shutterRgbGobo},
    {"gbk_names.dat", gbkNames},
    {"untyped_second_channel.dat", untypedSecondChannel},
};

// GoogleTest finds this overload through the argument's namespace and prints the file name for a
// failing case instead of the raw bytes of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os)
{
    *os << c.fileName;
}

class FixtureGoldenFile : public ::testing::TestWithParam<GoldenCase> {
protected:
    QByteArray golden() const { return readFileBytes(QStringLiteral(FIXTURE_GOLDEN_DIR "/") + GetParam().fileName); }
};

TEST_P(FixtureGoldenFile, WriteGivesTheFileBytes)
{
    const QByteArray expected = golden();
    // A missing golden file reads as empty bytes; stopping here reports that directly rather than
    // as a difference in content.
    ASSERT_FALSE(expected.isEmpty());
    QByteArray written;
    const FixtureWriteResult result = FixtureLibraryWriter::write(GetParam().record(), written);
    ASSERT_TRUE(result.ok()) << result.describe().toStdString();
    // Compared as std::string, which covers the full length and lets GoogleTest print both texts
    // on a mismatch.
    EXPECT_EQ(written.toStdString(), expected.toStdString());
}

TEST_P(FixtureGoldenFile, ReadGivesTheRecord)
{
    FixtureDefinition read;
    const FixtureReadResult result = FixtureLibraryReader::read(golden(), read);
    // The record is compared only after a successful read, so a failure shows the reader's own
    // description.
    ASSERT_TRUE(result.ok()) << result.describe().toStdString();
    EXPECT_TRUE(read == GetParam().record());
}

TEST_P(FixtureGoldenFile, WriteAfterReadGivesTheSameBytes)
{
    // Compares bytes with bytes and needs no record from the table, so it shows whether anything
    // in the file is lost between reader and writer.
    const QByteArray expected = golden();
    FixtureDefinition read;
    ASSERT_TRUE(FixtureLibraryReader::read(expected, read).ok());
    QByteArray written;
    ASSERT_TRUE(FixtureLibraryWriter::write(read, written).ok());
    EXPECT_EQ(written.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Files, FixtureGoldenFile, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             // Test names may hold only letters, digits and underscores, and
                             // GoogleTest advises against underscores, so shutter_rgb_gobo.dat
                             // becomes shutterrgbgobo.
                             std::string name = info.param.fileName;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

TEST(FixtureGoldenFileText, GbkTextsDecodeForDisplayOnly)
{
    FixtureDefinition read;
    ASSERT_TRUE(FixtureLibraryReader::read(readFileBytes(QStringLiteral(FIXTURE_GOLDEN_DIR "/gbk_names.dat")), read).ok());
    // The reader leaves the texts as GBK bytes; they become readable text only through the decode
    // call made here.
    EXPECT_EQ(gbk::decode(read.manufacturer), QString::fromUtf8("東方獅光"));
    EXPECT_EQ(gbk::decode(read.channels.at(2).name), QString::fromUtf8("烟机"));
    EXPECT_EQ(fixture_vocabulary::channelTypeLabel(read.channels.at(2).type), QString::fromUtf8("自定义通道"));
}

}  // namespace
