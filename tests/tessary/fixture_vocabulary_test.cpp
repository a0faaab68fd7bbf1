/*
 * Checks that the words of the fixture format translate both ways: channel type to word and back,
 * function kind with index to group name and back, and channel type with index to header name and
 * back. Group names and channel headers go through the same parser, parseSectionHeader, which
 * returns an empty optional for a word that is no heading. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "tessary/fixture/fixture_vocabulary.h"

namespace {

namespace fv = fixture_vocabulary;
using CT = ChannelType;
using FK = FunctionKind;

TEST(FixtureVocabulary, EveryChannelTypeWordMapsBackToItsCode)
{
    for (int type = CT::kFirst; type <= CT::kLast; ++type) {
        const char* word = fv::channelTypeFileName(type);
        // Stops the test on a null word, since the next line passes it on and prints it.
        ASSERT_NE(word, nullptr) << type;
        EXPECT_EQ(fv::channelTypeFromFileName(word), type) << word;
        EXPECT_FALSE(fv::channelTypeLabel(type).isEmpty()) << type;
    }
    // Unset has no word of its own, though unknown words map to it, so that direction cannot be
    // reversed. A code outside the range, such as 21, also gives null and no placeholder.
    EXPECT_EQ(fv::channelTypeFileName(CT::Unset), nullptr);
    EXPECT_EQ(fv::channelTypeFileName(21), nullptr);
}

TEST(FixtureVocabulary, WordsAreExactAndCaseSensitive)
{
    EXPECT_EQ(fv::channelTypeFromFileName("Inis"), CT::Inis);
    EXPECT_EQ(fv::channelTypeFromFileName("Iris"), CT::Unset);
    EXPECT_EQ(fv::channelTypeFromFileName("Pan"), CT::Unset);
    EXPECT_EQ(fv::channelTypeFromFileName(""), CT::Unset);
    // The misspelling is what gets written, and the correct spelling on the next line is refused.
    // Both sides must keep the same odd word or written lines would not read back.
    EXPECT_EQ(fv::groupName(FK::GoboRotation, 2), "GoboRotaionB");
    EXPECT_FALSE(fv::parseSectionHeader("GoboRotationA").has_value());
}

TEST(FixtureVocabulary, EveryGroupNameParsesBackToItsKind)
{
    for (int kind = FK::kFirst; kind <= FK::kLast; ++kind) {
        for (int index = 1; index <= 3; ++index) {
            const QByteArray word = fv::groupName(kind, index);
            // An empty name means the kind has no group for that index, so kinds with fewer than
            // three groups are passed over here.
            if (word.isEmpty())
                continue;
            const std::optional<fv::SectionHeader> header = fv::parseSectionHeader(word);
            ASSERT_TRUE(header.has_value()) << word.toStdString();
            EXPECT_EQ(header->kind, kind) << word.toStdString();
            EXPECT_EQ(header->channelType, fv::channelTypeOfKind(kind)) << word.toStdString();
            // Single-word groups carry no index.
            const bool numbered = fv::groupName(kind, 1) != fv::groupName(kind, 2);
            // A kind that yields the same word for 1 and 2 has nothing in the word to recover the
            // index from, so parsing reports -1 whichever index was asked for.
            EXPECT_EQ(header->index, numbered ? index : -1) << word.toStdString();
            // The mapping from kind to channel type and the list of kinds per type must agree. A
            // kind added to only one of them fails here.
            EXPECT_TRUE(fv::kindsOfChannelType(header->channelType).contains(kind));
        }
    }
}

TEST(FixtureVocabulary, ChannelHeadersCarryTheChannelIndex)
{
    struct Case {
        int type;
        int channelIndex;
        const char* word;  // empty: no header for that index
    };
    // The rows probe both ends of the index ranges: RGB headers stop at 3 and refuse 0, and
    // ColorMixing runs to 10 but not 11. Pan gives an empty name because its heading carries no
    // channel index, although PAN itself parses as a heading.
    const Case cases[] = {
        {CT::RgbR, 1, "RGB1R"},           {CT::RgbG, 2, "RGB2G"},           {CT::RgbB, 3, "RGB3B"},
        {CT::RgbB, 4, ""},                {CT::RgbR, 0, ""},                {CT::ColorMixing, 10, "ColorMixing10"},
        {CT::ColorMixing, 11, ""},        {CT::CustomChannel, 1, "CustomChannel1"}, {CT::Pan, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fv::channelHeaderName(c.type, c.channelIndex), QByteArray(c.word)) << c.type << "/" << c.channelIndex;
        // An empty word starts with its terminating zero, so the rows without a header skip the
        // way back.
        if (*c.word) {
            const std::optional<fv::SectionHeader> header = fv::parseSectionHeader(c.word);
            ASSERT_TRUE(header.has_value()) << c.word;
            EXPECT_EQ(header->channelType, c.type);
            EXPECT_EQ(header->channelIndex, c.channelIndex);
        }
    }
}

TEST(FixtureVocabulary, OnlyHeadingWordsAreHeadings)
{
    for (const char* word : {"PAN", "MicroPan", "TILT", "MicroTilt", "UndefinedChannel", "Reset", "ColorPlate"})
        EXPECT_TRUE(fv::parseSectionHeader(word).has_value()) << word;
    // Near misses: bare type words such as ColorMixing and Dimmer, Brightness without its index, a
    // number with a leading zero, index 0, and the word that opens a fixture line. Taking one of
    // these as a heading would let a malformed section pass.
    for (const char* word : {"RGBR", "ColorMixing", "CustomChannel", "Dimmer", "Speed", "Gobo", "Brightness", "RGB01R",
                             "ColorMixing0", "Kelvo_Light"})
        EXPECT_FALSE(fv::parseSectionHeader(word).has_value()) << word;
}

}  // namespace
