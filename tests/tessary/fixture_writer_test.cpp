/*
 * Checks which fixtures the writer refuses and what text it produces for those it accepts.
 * Refusals are checked through the problem, its location and an untouched sink, while accepted
 * fixtures are compared with expected text or sent through the reader and examined again. That
 * ties writer and reader together: a change to the format in one of them alone shows up here. Each
 * test builds its own fixture, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixture_builders.h"
#include "tessary/fixture/fixture_library_reader.h"
#include "tessary/fixture/fixture_library_writer.h"
#include "tessary/fixture/fixture_vocabulary.h"

namespace {

using CT = ChannelType;
using FK = FunctionKind;
using Problem = FixtureWriteResult::Problem;
using Field = FixtureWriteResult::Field;

// Channel 1 a colour-mixing channel with a name, channel 2 a dimmer with one entry.
FixtureDefinition twoChannels()
{
    // The setters below depend on this layout: channel 1 holds a name, and channel 2 has an entry
    // at position 0. Channel 1 also needs its index 1, because an indexed channel without one is
    // written with its type alone and has no heading for a name to follow.
    FixtureDefinition f;
    f.channelCount = 2;
    f.channels = {
        {1, channel(CT::ColorMixing, 1, "Mix")},
        {2, channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "Dim", 0, 255, 0, 0, 100)})},
    };
    return f;
}

struct TextCase {
    const char* what;
    // Puts the text into the field under test, so one test body serves all four text fields.
    std::function<void(FixtureDefinition&, const QByteArray&)> place;
    QByteArray text;
    Field field;           // Field::None: the text is stored and reads back unchanged
    qsizetype byteOffset;  // of the refused byte
};

void setTypeText(FixtureDefinition& f, const QByteArray& t) { f.typeText = t; }
void setManufacturer(FixtureDefinition& f, const QByteArray& t) { f.manufacturer = t; }
void setChannelName(FixtureDefinition& f, const QByteArray& t) { f.channels[1].name = t; }
void setEntryName(FixtureDefinition& f, const QByteArray& t) { f.channels[2].functions[0].name = t; }

std::vector<TextCase> textCases()
{
    // Offsets count bytes from 0, not characters. In the first GBK case A is byte 0 and the next
    // character takes bytes 1 and 2; its second byte equals a closing brace, so the offset is 2.
    // What is forbidden depends on the field: section tokens are split at commas, so channel and
    // entry names refuse them, while the type text may hold them.
    return {
        {"closing brace in the type text", setTypeText, "MH}230", Field::TypeText, 2},
        {"GBK character whose trail byte is a closing brace", setTypeText, gbkBytes("A倉"), Field::TypeText, 2},
        {"line feed in the manufacturer", setManufacturer, "Acme\nLtd", Field::Manufacturer, 4},
        {"carriage return in the manufacturer", setManufacturer, "Acme\r", Field::Manufacturer, 4},
        {"comma in a channel name", setChannelName, "Red,Blue", Field::ChannelName, 3},
        {"double quote in a channel name", setChannelName, "\"PAN\"", Field::ChannelName, 0},
        {"comma in an entry name", setEntryName, "a,b", Field::EntryName, 1},
        {"double quote in an entry name", setEntryName, "say \"x\"", Field::EntryName, 4},
        {"closing brace in an entry name", setEntryName, "{x}", Field::EntryName, 2},
        // Header texts are found by their braces alone.
        {"comma and quotes in the type text", setTypeText, "MH,230 \"X\" 'Y'", Field::None, -1},
        {"single quote and opening brace in an entry name", setEntryName, "it's {big", Field::None, -1},
        {"GBK character whose trail byte is an opening brace", setEntryName, gbkBytes("獅子"), Field::None, -1},
    };
}

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.what;
}

class FixtureWriterText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FixtureWriterText, RefusesWhatTheFileCannotCarry)
{
    const TextCase& c = GetParam();
    FixtureDefinition fixture = twoChannels();
    c.place(fixture, c.text);
    // The sink starts with four bytes so that two things can be seen: a successful write appends
    // after them, and a refused one leaves them alone.
    QByteArray sink = "kept";
    const FixtureWriteResult result = FixtureLibraryWriter::write(fixture, sink);
    if (c.field == Field::None) {
        ASSERT_TRUE(result.ok()) << c.what << ": " << result.describe().toStdString();
        FixtureDefinition read;
        // Skips the four bytes of "kept" so that the reader sees only the record.
        ASSERT_TRUE(FixtureLibraryReader::read(sink.mid(4), read).ok()) << c.what;
        QByteArray again;
        ASSERT_TRUE(FixtureLibraryWriter::write(read, again).ok());
        // Compares the second writing with the first byte by byte instead of checking one field. A
        // text that was cut or shifted while reading would change the line.
        EXPECT_EQ(again, sink.mid(4)) << c.what;
        // Leaves before the refusal checks, which do not apply to a stored text.
        return;
    }
    EXPECT_EQ(result.problem, Problem::UnstorableText) << c.what;
    EXPECT_EQ(result.field, c.field) << c.what;
    EXPECT_EQ(result.byteOffset, c.byteOffset) << c.what;
    EXPECT_EQ(sink, "kept") << c.what << ": a refused record must leave the sink untouched";
}

INSTANTIATE_TEST_SUITE_P(Texts, FixtureWriterText, ::testing::ValuesIn(textCases()));

// An entry the writer must refuse, the type of the channel it is placed in, and the reason
// expected.
struct EntryCase {
    const char* what;
    int channelType;
    FunctionEntry entry;
    Problem problem;
};

std::vector<EntryCase> entryCases()
{
    // Each entry is wrong in the respect its label names, so the expected problem is clear. In the
    // first row Min, Max and Default are all 256, one above the limit. The last three rows use a
    // kind that suits the channel but an index for which no group word exists, so there would be
    // no heading to write.
    return {
        {"Min above 255", CT::Dimmer, entry(FK::Brightness, 1, "b", 256, 256, 256), Problem::ValueOutOfRange},
        {"Default below 0", CT::Dimmer, entry(FK::Brightness, 1, "b", 0, 9, -1), Problem::ValueOutOfRange},
        {"kind of another channel type", CT::Dimmer, entry(FK::GoboRotation, 1, "g", 0, 9, 0), Problem::KindNotOfChannel},
        {"brightness index 4", CT::Dimmer, entry(FK::Brightness, 4, "b", 0, 9, 0), Problem::NoGroupName},
        {"gobo index 0", CT::Gobo, entry(FK::Gobo, 0, "g", 0, 9, 0), Problem::NoGroupName},
        {"speed index 3", CT::Speed, entry(FK::Speed, 3, "s", 0, 9, 0), Problem::NoGroupName},
    };
}

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.what;
}

class FixtureWriterEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FixtureWriterEntry, RefusesEntriesThatWouldNotReadBack)
{
    const EntryCase& c = GetParam();
    FixtureDefinition fixture;
    // The channel count keeps its default here, which has to cover channel 1, because channels
    // above the count are not written.
    fixture.channels[1] = channel(c.channelType, -1, {}, {c.entry});
    QByteArray sink;
    const FixtureWriteResult result = FixtureLibraryWriter::write(fixture, sink);
    EXPECT_EQ(result.problem, c.problem) << c.what;
    // The channel is reported by its number, which starts at 1, and the entry by its position in
    // the list, which starts at 0.
    EXPECT_EQ(result.channel, 1);
    EXPECT_EQ(result.entry, 0);
    EXPECT_TRUE(sink.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Entries, FixtureWriterEntry, ::testing::ValuesIn(entryCases()));

TEST(FixtureWriter, WritesOnlyChannelsUpToTheCount)
{
    FixtureDefinition fixture;
    fixture.channelCount = 3;
    // Channel 2 is absent and channel 4 lies above the count of 3, so the line must pass over one
    // and leave out the other.
    fixture.channels = {{1, channel(CT::Pan)}, {3, channel(CT::Tilt)}, {4, channel(CT::Zoom)}};
    QByteArray line;
    ASSERT_TRUE(FixtureLibraryWriter::write(fixture, line).ok());
    // Comparing the end of the line covers both sections: the number 3 follows 1 directly, and
    // nothing of channel 4 appears in the list or as a heading.
    EXPECT_TRUE(line.endsWith(R"("ChannelFunction":,<1>'PAN',<3>'TILT',"LampFunction":,"PAN":,'Channel'<1>,"TILT":,'Channel'<3>,)"))
        << line.toStdString();
}

TEST(FixtureWriter, GroupsEntriesByKindThenIndexKeepingTheirOrder)
{
    FixtureDefinition fixture;
    // The input is out of order on purpose: Strobe stands before Brightness, and index 2 before
    // index 1. Within Brightness1, x starts at 30 and y at 20, yet x must stay first, because the
    // writer keeps the given order and does not sort by value.
    fixture.channels[1] = channel(CT::Dimmer, -1, {},
                                  {entry(FK::Strobe, 1, "s", 0, 9, 0), entry(FK::Brightness, 2, "b2", 10, 19, 10),
                                   entry(FK::Brightness, 1, "x", 30, 39, 30), entry(FK::Brightness, 1, "y", 20, 29, 20)});
    QByteArray line;
    ASSERT_TRUE(FixtureLibraryWriter::write(fixture, line).ok());
    const qsizetype lamp = line.indexOf("\"LampFunction\"");
    const QList<QByteArray> expectedOrder = {"\"Brightness1\"", "{x}", "{y}", "\"Brightness2\"", "{b2}", "\"Strobe1\"", "{s}"};
    qsizetype at = lamp;
    for (const QByteArray& piece : expectedOrder) {
        const qsizetype found = line.indexOf(piece, at);
        // Each search starts at the previous match, so a piece that appears only earlier in the
        // line is not found. indexOf then gives -1, which fails the same comparison as a wrong
        // order.
        ASSERT_GT(found, at) << piece.toStdString() << " out of order in " << line.toStdString();
        at = found;
    }
}

TEST(FixtureWriter, ShutterReadsBackWithoutIndex)
{
    FixtureDefinition fixture;
    // The index 3 is accepted although the word Shutter has no place for it. It is lost in the
    // file and comes back as -1, while the rates 5 and 6 survive.
    fixture.channels[1] = channel(CT::Dimmer, -1, {}, {entry(FK::Shutter, 3, "open", 0, 255, 0, 5, 6)});
    QByteArray line;
    ASSERT_TRUE(FixtureLibraryWriter::write(fixture, line).ok());
    FixtureDefinition read;
    ASSERT_TRUE(FixtureLibraryReader::read(line, read).ok());
    const FunctionEntry& e = read.channels.at(1).functions.at(0);
    EXPECT_EQ(e.index, -1);
    EXPECT_EQ(e.minRate, 5);
    EXPECT_EQ(e.maxRate, 6);
}

TEST(FixtureWriter, IndexedChannelWithoutIndexWritesOnlyItsType)
{
    FixtureDefinition fixture;
    // With index -1 no header name can be formed, so the channel appears in the ChannelFunction
    // list and gets no heading in LampFunction. The write still counts as a success.
    fixture.channels[1] = channel(CT::RgbG, -1);
    QByteArray line;
    ASSERT_TRUE(FixtureLibraryWriter::write(fixture, line).ok());
    EXPECT_TRUE(line.endsWith(R"("ChannelFunction":,<1>'RGBG',"LampFunction":,)")) << line.toStdString();
}

TEST(FixtureWriter, NeverWritesTheVersionOrTheDefaultMark)
{
    FixtureDefinition fixture = twoChannels();
    // Both values differ from what a fresh read yields, so finding 1 and false afterwards shows
    // that neither was carried by the file.
    fixture.version = 7;
    fixture.channels[2].functions[0].isDefault = true;
    QByteArray line;
    ASSERT_TRUE(FixtureLibraryWriter::write(fixture, line).ok());
    FixtureDefinition read;
    ASSERT_TRUE(FixtureLibraryReader::read(line, read).ok());
    EXPECT_EQ(read.version, 1);
    EXPECT_FALSE(read.channels.at(2).functions.at(0).isDefault);
}

}  // namespace

namespace {

// Ranges the editor would not make (inverted, overlapping) still keep every entry; only
// their order follows the reader's placement rule.
TEST(FixtureWriter, InvertedAndOverlappingRangesKeepEveryEntry)
{
    // The entry "odd" runs from 64 down to 5, and "dim" (4 to 255) overlaps the others. Each
    // single value lies within 0 to 255, and that is enough for the writer: it compares neither
    // Min with Max nor one range with another.
    FixtureDefinition fixture;
    fixture.channels[1] = channel(CT::Dimmer, -1, {},
                                  {entry(FK::Shutter, -1, "closed", 0, 7, 0), entry(FK::Shutter, -1, "odd", 64, 5, 9),
                                   entry(FK::Shutter, -1, "open", 8, 15, 8), entry(FK::Brightness, 1, "dim", 4, 255, 4)});
    QByteArray line;
    ASSERT_TRUE(FixtureLibraryWriter::write(fixture, line).ok());
    FixtureDefinition read;
    ASSERT_TRUE(FixtureLibraryReader::read(line, read).ok());
    const QList<FunctionEntry>& entries = read.channels.at(1).functions;
    ASSERT_EQ(entries.size(), 4);
    // Looks for each entry as a whole, wherever it landed, since the order may change. This works
    // because the Shutter entries already have index -1, the value they get when read back;
    // another index would make them compare unequal.
    for (const FunctionEntry& original : fixture.channels.at(1).functions)
        EXPECT_TRUE(entries.contains(original)) << original.name.toStdString();
}

}  // namespace
