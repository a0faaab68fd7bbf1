// What the reader accepts beyond what the writer makes, and where it draws the line.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "fixture_builders.h"
#include "tessary/fixture/fixture_library_reader.h"
#include "tessary/fixture/fixture_vocabulary.h"

namespace {

using CT = ChannelType;
using FK = FunctionKind;
using Failure = FixtureReadResult::Failure;

// Base line the replacement cases start from. Channels 1 and 2 have headings without entries, and
// channel 3 holds the single entry Dim with range 0 to 255. Pieces that cases swap out, such as
// <540>, 'Min'<0> or 'MaxRate'<100>, occur once here, so a change lands in one place. Adding a
// second entry or another 540 would make those replacements hit several places at once.
const QByteArray kThreeChannels =
    R"("Kelvo_Light"<1>,"TYPE":{MH230-V1.05},"Manufacturer":{Acme Lighting},"LampType"<1>,"ChannelCount"<3>,)"
    R"("SpeedControlStyle"<1>,"PanAngle"<540>,"TiltAngle"<270>,"PanSpeed"<250>,"TiltSpeed"<180>,"BeamCount"<1>,)"
    R"("Beam1Angle"<15>,"Beam1Type"<1>,"Beam2Angle"<0>,"Beam2Type"<0>,"Beam3Angle"<0>,"Beam3Type"<0>,)"
    R"("ChannelFunction":,<1>'PAN',<2>'TILT',<3>'Dimmer',"LampFunction":,"PAN":,'Channel'<1>,"TILT":,'Channel'<2>,)"
    R"("Brightness1":,'Channel'<3>,'Name'{Dim},'Min'<0>,'Max'<255>,'Default'<0>,'MinRate'<0>,'MaxRate'<100>,)";

// Works on its own copy, so the shared constant stays as it is and calls can be nested to make two
// changes. A pattern that is not found changes nothing and raises no error: the case would then
// read the unaltered base text, so patterns must match the base line byte for byte.
QByteArray replaced(QByteArray text, const char* from, const char* to)
{
    return text.replace(from, to);
}

// A fixture line with the given channel count and section contents.
QByteArray fixtureLine(int channelCount, const QByteArray& channelSection, const QByteArray& lampSection)
{
    // The count is written as given and is not compared with the sections, which lets cases pass
    // -4, or 5 with only two channels listed. Each non-empty section must bring its own trailing
    // comma, because the next key or the end of the line follows directly.
    return R"("Kelvo_Light"<1>,"TYPE":{T},"Manufacturer":{M},"LampType"<1>,"ChannelCount"<)" +
           QByteArray::number(channelCount) +
           R"(>,"SpeedControlStyle"<1>,"PanAngle"<0>,"TiltAngle"<0>,"PanSpeed"<0>,"TiltSpeed"<0>,"BeamCount"<0>,)"
           R"("Beam1Angle"<0>,"Beam1Type"<0>,"Beam2Angle"<0>,"Beam2Type"<0>,"Beam3Angle"<0>,"Beam3Type"<0>,)"
           R"("ChannelFunction":,)" +
           channelSection + R"("LampFunction":,)" + lampSection;
}

// Puts the given number of entries under a single heading, since every Name after a heading
// belongs to it. GoboA is a kind without rates, so four tokens make a complete entry. All entries
// share the range 0 to 0 and the name g, which shows that equal entries are counted separately and
// not merged.
QByteArray manyEntries(int count)
{
    QByteArray section = R"("GoboA":,'Channel'<1>,)";
    for (int i = 0; i < count; ++i)
        section += "'Name'{g},'Min'<0>,'Max'<0>,'Default'<0>,";
    return fixtureLine(1, "<1>'Gobo',", section);
}

// One rule of the reader with a text that exercises it. The rule string is used twice, as the
// failure message and as the source of the test name, so it has to stay unique after everything
// but letters and digits is dropped.
struct ToleranceCase {
    const char* rule;
    QByteArray text;
    Failure failure;  // Failure::None: the read succeeds and check holds
    // Left as nullptr in the cases that expect a failure. An empty std::function tests as false,
    // and the test body relies on that to skip the call.
    std::function<void(const FixtureDefinition&)> check;
};

// Cases that alter one detail of a good line start from kThreeChannels, while those about list or
// section structure build a line with fixtureLine. A new failing case should break just one rule,
// because a read reports a single failure and an earlier one would hide the one meant.
std::vector<ToleranceCase> toleranceCases()
{
    return {
        // Junk outside delimiters is skipped.
        {"junk before the first double quote", "xyz<9>{junk}'q'" + kThreeChannels, Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.typeText, "MH230-V1.05"); }},
        {"junk between header delimiters",
         replaced(replaced(kThreeChannels, R"("TYPE":{)", R"("TYPE" junk: {)"), R"("LampType"<1>)",
                  R"("LampType" : x <1> y)"),
         Failure::None, [](const FixtureDefinition& f) {
             // The junk stands between a key and its opening delimiter, and for LampType also
             // after the closing one. Both values must come through whole, without any of the
             // junk.
             EXPECT_EQ(f.typeText, "MH230-V1.05");
             EXPECT_EQ(f.lampType, 1);
         }},
        {"junk inside section tokens",
         replaced(replaced(kThreeChannels, "<2>'TILT',", "<2> x 'TILT' y,"), "'Min'<0>", "z'Min' : <0>w"),
         Failure::None, [](const FixtureDefinition& f) {
             // Here the x stands between the number and the quoted word, and the y between the
             // closing quote and the comma that ends the token.
             EXPECT_EQ(f.channels.at(2).type, CT::Tilt);
             // A size of 1 shows that the altered Min token still counted as part of the entry.
             // Had the z or the colon broken the match, the read would have failed instead.
             EXPECT_EQ(f.channels.at(3).functions.size(), 1);
         }},
        // Integers.
        {"empty integer reads as 0", replaced(replaced(kThreeChannels, "<540>", "<>"), "'Max'<255>", "'Max'<>"),
         Failure::None, [](const FixtureDefinition& f) {
             // The base value is 540, so a 0 here comes from the empty brackets and not from a
             // value left over.
             EXPECT_EQ(f.panAngle, 0);
             // Max drops from 255 to 0, which leaves the range 0 to 0. That is still within
             // limits, so the entry is kept.
             EXPECT_EQ(f.channels.at(3).functions.at(0).max, 0);
         }},
        {"1-2 reads as 1", replaced(kThreeChannels, "<540>", "<1-2>"), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.panAngle, 1); }},
        {"lowest int reads", replaced(kThreeChannels, "<540>", "<-2147483648>"), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.panAngle, INT_MIN); }},
        {"leading zeros are no overflow", replaced(kThreeChannels, "<540>", "<000000000000000000540>"), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.panAngle, 540); }},
        {"letter in an integer", replaced(kThreeChannels, "<540>", "<5a0>"), Failure::BadNumber, nullptr},
        {"integer beyond int", replaced(kThreeChannels, "<540>", "<2147483648>"), Failure::BadNumber, nullptr},
        {"rate beyond int", replaced(kThreeChannels, "'MaxRate'<100>", "'MaxRate'<99999999999>"), Failure::BadNumber,
         nullptr},
        // The search for "<" runs on into the next key's value, so the next key is missed.
        {"header integer without brackets", replaced(kThreeChannels, "<540>", "540"), Failure::MissingKey, nullptr},
        // Key order and names.
        {"format word missing", replaced(kThreeChannels, "Kelvo_Light", "Kelvo_light"), Failure::MissingKey, nullptr},
        {"wrong key order", replaced(kThreeChannels, R"("TiltAngle"<270>,"PanSpeed"<250>)", R"("PanSpeed"<250>,"TiltAngle"<270>)"),
         Failure::MissingKey, nullptr},
        {"empty text", "", Failure::MissingKey, nullptr},
        {"header text without closing brace", replaced(kThreeChannels, "{Acme Lighting}", "{Acme Lighting"),
         Failure::MissingKey, nullptr},
        // Rates.
        {"kind without rates reads rates as 0",
         fixtureLine(1, "<1>'Gobo',", R"("GoboA":,'Channel'<1>,'Name'{Open},'Min'<0>,'Max'<9>,'Default'<0>,)"),
         Failure::None, [](const FixtureDefinition& f) {
             // The entry ends after Default, and the read still succeeds because a Gobo entry has
             // no rate tokens. Its index comes from the last letter of the heading: GoboA gives 1.
             const FunctionEntry& e = f.channels.at(1).functions.at(0);
             EXPECT_EQ(e.kind, FK::Gobo);
             EXPECT_EQ(e.index, 1);
             EXPECT_EQ(e.minRate, 0);
             EXPECT_EQ(e.maxRate, 0);
         }},
        {"kind with rates missing them",
         replaced(kThreeChannels, "'MinRate'<0>,'MaxRate'<100>,", ""), Failure::UnexpectedToken, nullptr},
        {"rates out of order", replaced(kThreeChannels, "'MinRate'<0>,'MaxRate'<100>,", "'MaxRate'<100>,'MinRate'<0>,"),
         Failure::UnexpectedToken, nullptr},
        // Channel list.
        {"out-of-sequence number ends the list", fixtureLine(3, "<1>'PAN',<3>'TILT',<2>'Dimmer',", ""), Failure::None,
         [](const FixtureDefinition& f) {
             // The numbers come as 1, 3, 2. Going from 1 to 3 is a rise and is accepted, but 2 is
             // below 3 and stops the list, so the Dimmer is not taken up and channel 2 stays
             // Unset. This is a quiet stop, not a failure. Channel 2 can still be looked up
             // because each number up to the channel count gets a channel.
             EXPECT_EQ(f.channels.at(1).type, CT::Pan);
             EXPECT_EQ(f.channels.at(2).type, CT::Unset);
             EXPECT_EQ(f.channels.at(3).type, CT::Tilt);
         }},
        {"repeated number ends the list", fixtureLine(2, "<1>'PAN',<1>'TILT',<2>'TILT',", ""), Failure::None,
         [](const FixtureDefinition& f) {
             // The second <1> is not greater than the first, so the list stops there. Channel 1
             // keeps PAN and is not overwritten with TILT, and the valid <2> behind it is not
             // reached.
             EXPECT_EQ(f.channels.at(1).type, CT::Pan);
             EXPECT_EQ(f.channels.at(2).type, CT::Unset);
         }},
        {"number 0 ends the list", fixtureLine(1, "<0>'PAN',<1>'TILT',", ""), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.channels.at(1).type, CT::Unset); }},
        {"missing numbers are passed over", fixtureLine(5, "<2>'PAN',<5>'TILT',", ""), Failure::None,
         [](const FixtureDefinition& f) {
             // Gaps are fine as long as the numbers rise: with a count of 5, channels 2 and 5 get
             // their types and channel 1 keeps Unset. A number above the count is different and
             // fails the read.
             EXPECT_EQ(f.channels.at(1).type, CT::Unset);
             EXPECT_EQ(f.channels.at(2).type, CT::Pan);
             EXPECT_EQ(f.channels.at(5).type, CT::Tilt);
         }},
        {"number above the channel count", fixtureLine(2, "<1>'PAN',<3>'TILT',", ""), Failure::NoSuchChannel, nullptr},
        {"unknown type names read as unset", fixtureLine(3, "<1>'Laser',<2>'Iris',<3>'pan',", ""), Failure::None,
         [](const FixtureDefinition& f) {
             // None of the three is a word of the format: Laser is unknown, the format spells Iris
             // as Inis, and pan differs from PAN in case. The channels still exist, so an unknown
             // type costs the type and not the whole line.
             for (int n = 1; n <= 3; ++n)
                 EXPECT_EQ(f.channels.at(n).type, CT::Unset) << n;
         }},
        {"misspelt words are the real ones", fixtureLine(2, "<1>'Inis',<2>'Gobo',",
                                                          R"("Inis":,'Channel'<1>,'Name'{I},'Min'<0>,'Max'<9>,'Default'<0>,)"
                                                          R"("GoboRotaionB":,'Channel'<2>,'Name'{R},'Min'<0>,'Max'<9>,'Default'<0>,'MinRate'<1>,'MaxRate'<2>,)"),
         Failure::None, [](const FixtureDefinition& f) {
             // These spellings are part of the file format. Correcting them in the vocabulary
             // would stop such lines from being understood.
             EXPECT_EQ(f.channels.at(1).type, CT::Inis);
             EXPECT_EQ(f.channels.at(2).functions.at(0).kind, FK::GoboRotation);
             // The trailing B gives index 2. Unlike plain Gobo, this kind carries rates, so
             // MinRate and MaxRate must follow Default.
             EXPECT_EQ(f.channels.at(2).functions.at(0).index, 2);
             EXPECT_EQ(f.channels.at(2).functions.at(0).maxRate, 2);
         }},
        // Channel count.
        {"largest channel count", fixtureLine(FixtureLibraryReader::kMaxChannelCount, "", ""), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.channels.size(), size_t{FixtureLibraryReader::kMaxChannelCount}); }},
        {"channel count above the limit", fixtureLine(FixtureLibraryReader::kMaxChannelCount + 1, "", ""),
         Failure::ChannelCountTooLarge, nullptr},
        {"negative channel count gives no channels", fixtureLine(-4, "", ""), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_TRUE(f.channels.empty()); }},
        // Line ends.
        {"trailing CR LF", kThreeChannels + "\r\n", Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.channels.at(3).functions.size(), 1); }},
        {"second line ignored", kThreeChannels + "\n\"PAN\":,'Channel'<9>,", Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.channels.at(1).type, CT::Pan); }},
        {"line break cuts the line", replaced(kThreeChannels, R"("LampFunction")", "\n\"LampFunction\""),
         Failure::MissingKey, nullptr},
        {"text after the last comma ignored", kThreeChannels + R"("Strobe1":'Channel'<3>)", Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.channels.at(3).functions.size(), 1); }},
        {"no comma after LampFunction", fixtureLine(1, "<1>'PAN',", "").chopped(1), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.channels.at(1).type, CT::Pan); }},
        // Values.
        {"Min above 255", replaced(kThreeChannels, "'Min'<0>", "'Min'<256>"), Failure::ValueOutOfRange, nullptr},
        {"Max below 0", replaced(kThreeChannels, "'Max'<255>", "'Max'<-1>"), Failure::ValueOutOfRange, nullptr},
        {"Default above 255", replaced(kThreeChannels, "'Default'<0>", "'Default'<300>"), Failure::ValueOutOfRange,
         nullptr},
        // LampFunction section structure.
        {"Name before any heading",
         fixtureLine(1, "<1>'Dimmer',", "'Name'{x},'Min'<0>,'Max'<1>,'Default'<0>,'MinRate'<0>,'MaxRate'<0>,"),
         Failure::NameWithoutHeading, nullptr},
        {"heading for a missing channel is stored nowhere",
         fixtureLine(1, "<1>'Dimmer',",
                     R"("Brightness1":,'Channel'<7>,'Name'{x},'Min'<0>,'Max'<9>,'Default'<0>,'MinRate'<0>,'MaxRate'<0>,)"
                     R"('Name'{y},'Min'<10>,'Max'<19>,'Default'<10>,'MinRate'<0>,'MaxRate'<0>,)"),
         Failure::None, [](const FixtureDefinition& f) {
             // Channel 7 lies above the count of 1 and must not be created by its heading. Both x
             // and y go nowhere, because the heading stays in force for each Name up to the next
             // heading, and neither may slip into channel 1.
             EXPECT_EQ(f.channels.size(), 1u);
             EXPECT_TRUE(f.channels.at(1).functions.isEmpty());
         }},
        {"entries after a heading for a missing channel are still checked",
         fixtureLine(1, "<1>'Dimmer',",
                     R"("Brightness1":,'Channel'<7>,'Name'{x},'Min'<0>,'Max'<999>,'Default'<0>,'MinRate'<0>,'MaxRate'<0>,)"),
         Failure::ValueOutOfRange, nullptr},
        {"heading of another type", replaced(kThreeChannels, R"("TILT":,'Channel'<2>)", R"("PAN":,'Channel'<2>)"),
         Failure::ChannelTypeMismatch, nullptr},
        {"heading as the last token", fixtureLine(1, "<1>'PAN',", R"("PAN":,)"), Failure::UnexpectedToken, nullptr},
        {"heading without Channel", fixtureLine(1, "<1>'PAN',", R"("PAN":,'Name'{x},)"), Failure::UnexpectedToken,
         nullptr},
        {"type word of a channel with kinds is no heading", fixtureLine(1, "<1>'Dimmer',", R"("Dimmer":,'Channel'<1>,)"),
         Failure::UnexpectedToken, nullptr},
        {"Name after a PAN heading is ignored", fixtureLine(1, "<1>'PAN',", R"("PAN":,'Channel'<1>,'Name'{x},)"),
         Failure::None, [](const FixtureDefinition& f) { EXPECT_TRUE(f.channels.at(1).name.isEmpty()); }},
        {"second Name renames a colour-mixing channel",
         fixtureLine(1, "<1>'ColorMixing',", R"("ColorMixing7":,'Channel'<1>,'Name'{a},'Name'{b},)"), Failure::None,
         [](const FixtureDefinition& f) {
             // The index 7 is taken from the heading word ColorMixing7. In such a channel a Name
             // sets the channel's own name and starts no entry, so b replaces a.
             EXPECT_EQ(f.channels.at(1).index, 7);
             EXPECT_EQ(f.channels.at(1).name, "b");
         }},
        {"comma inside a name splits the token",
         replaced(kThreeChannels, "'Name'{Dim}", "'Name'{Di,m}"), Failure::UnexpectedToken, nullptr},
        {"entries come back in value order",
         fixtureLine(1, "<1>'Dimmer',",
                     R"("Strobe1":,'Channel'<1>,'Name'{s},'Min'<200>,'Max'<255>,'Default'<200>,'MinRate'<0>,'MaxRate'<0>,)"
                     R"("Brightness1":,'Channel'<1>,'Name'{b},'Min'<0>,'Max'<99>,'Default'<0>,'MinRate'<0>,'MaxRate'<0>,)"
                     R"("Shutter":,'Channel'<1>,'Name'{c},'Min'<100>,'Max'<199>,'Default'<100>,'MinRate'<0>,'MaxRate'<0>,)"),
         Failure::None, [](const FixtureDefinition& f) {
             // The file lists s, b, c, starting at 200, 0 and 100. Reading places them by value,
             // giving b (0 to 99), c (100 to 199) and s (200 to 255), even though each comes from
             // a different kind.
             const QList<FunctionEntry>& e = f.channels.at(1).functions;
             // Must be an ASSERT, because the lines below index up to 2 and a shorter list would
             // be read out of bounds.
             ASSERT_EQ(e.size(), 3);
             EXPECT_EQ(e[0].name, "b");
             EXPECT_EQ(e[1].name, "c");
             EXPECT_EQ(e[2].name, "s");
         }},
        {"as many entries as DMX values", manyEntries(FixtureLibraryReader::kMaxEntriesPerChannel), Failure::None,
         [](const FixtureDefinition& f) { EXPECT_EQ(f.channels.at(1).functions.size(), FixtureLibraryReader::kMaxEntriesPerChannel); }},
        {"more entries than DMX values", manyEntries(FixtureLibraryReader::kMaxEntriesPerChannel + 1),
         Failure::TooManyEntries, nullptr},
    };
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const ToleranceCase& c, std::ostream* os)
{
    *os << c.rule;
}

class FixtureReaderTolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(FixtureReaderTolerance, ReadsAsTheRuleSays)
{
    const ToleranceCase& c = GetParam();
    FixtureDefinition fixture;
    const FixtureReadResult result = FixtureLibraryReader::read(c.text, fixture);
    // An EXPECT lets the run go on to the check. The message carries both the rule and the
    // reader's own description, so a wrong failure kind can be told from the log.
    EXPECT_EQ(result.failure, c.failure) << c.rule << ": " << result.describe().toStdString();
    // If a case that should succeed fails to read, the line above has already reported it. Running
    // the check on a partly filled fixture would only add misleading errors.
    if (c.check && result.ok())
        c.check(fixture);
}

INSTANTIATE_TEST_SUITE_P(Rules, FixtureReaderTolerance, ::testing::ValuesIn(toleranceCases()),
                         [](const ::testing::TestParamInfo<ToleranceCase>& info) {
                             // Turns the rule into a CamelCase name, because GoogleTest accepts
                             // only letters, digits and underscores in a parameter name. "1-2
                             // reads as 1" becomes "12ReadsAs1": the hyphen and the spaces vanish,
                             // and each letter that follows one is raised.
                             std::string name;
                             bool upper = true;
                             for (const char* p = info.param.rule; *p; ++p) {
                                 const char ch = *p;
                                 // The cast matters because char may be signed, and passing a
                                 // negative value to isalnum or toupper is undefined.
                                 if (std::isalnum(static_cast<unsigned char>(ch))) {
                                     name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                                     upper = false;
                                 } else {
                                     // A run of separators just sets the flag again, so a comma
                                     // followed by a space acts as one word break.
                                     upper = true;
                                 }
                             }
                             return name;
                         });

}  // namespace
