#include "vantor/scene/scene_function_settings.h"

#include "common/controller_protocol.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneFunctionSettings, ReadRequestHasZeroSettings)
{
    const QByteArray frame = SceneFunctionSettings::readRequest(0xB3, 5);
    QByteArray expected = QByteArray::fromHex("FA1464B301000500000000000000000000000000");
    expected[19] = char(controller_protocol::checksum(expected, 19));
    EXPECT_EQ(frame, expected);
}

TEST(SceneFunctionSettings, WriteCarriesTheFiveFieldsInBytesSevenToEleven)
{
    SceneFunctionSettings settings;
    settings.setValue(FunctionField::BassMode, 10);
    settings.setValue(FunctionField::EffectMode, kFunctionHold);
    settings.setValue(FunctionField::ShakeMode, 2);
    settings.setValue(FunctionField::ShakeInterval, 60);
    settings.setValue(FunctionField::ShakeContinuation, 1);
    const QByteArray frame = settings.writeFrame(0xB8, 36);
    QByteArray expected = QByteArray::fromHex("FA1464B8010124" "0AAC023C01" "0000000000000000");
    expected[19] = char(controller_protocol::checksum(expected, 19));
    EXPECT_EQ(frame, expected);
}

TEST(SceneFunctionSettings, ReadsSceneAndFieldsFromAnAnswer)
{
    const QByteArray answer = QByteArray::fromHex("FD1464B30100070310AC1E00000000000000007F");
    const auto settings = SceneFunctionSettings::fromFrame(answer);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->scene(), 7);
    EXPECT_EQ(settings->value(FunctionField::BassMode), 3);
    EXPECT_EQ(settings->value(FunctionField::EffectMode), 16);
    EXPECT_EQ(settings->value(FunctionField::ShakeMode), kFunctionHold);
    EXPECT_EQ(settings->value(FunctionField::ShakeInterval), 30);
    EXPECT_EQ(settings->value(FunctionField::ShakeContinuation), 0);
    EXPECT_FALSE(SceneFunctionSettings::fromFrame(answer.left(11)));
}

struct EntryCase {
    FunctionField field;
    std::uint8_t value;
    std::optional<int> entry;
};

class FunctionEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FunctionEntries, MapReceivedValuesToComboEntries)
{
    const EntryCase& c = GetParam();
    EXPECT_EQ(SceneFunctionSettings::entryForValue(c.field, c.value), c.entry);
    if (c.entry) {
        EXPECT_EQ(SceneFunctionSettings::valueForEntry(c.field, *c.entry), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FunctionEntries,
    ::testing::Values(EntryCase{FunctionField::BassMode, 0, 0}, EntryCase{FunctionField::BassMode, 10, 10},
                      EntryCase{FunctionField::BassMode, 11, std::nullopt},
                      EntryCase{FunctionField::BassMode, 172, 11},
                      EntryCase{FunctionField::EffectMode, 16, 16},
                      EntryCase{FunctionField::EffectMode, 17, std::nullopt},
                      EntryCase{FunctionField::EffectMode, 172, 17},
                      EntryCase{FunctionField::ShakeMode, 2, 2},
                      EntryCase{FunctionField::ShakeMode, 3, std::nullopt},
                      EntryCase{FunctionField::ShakeMode, 172, 3},
                      EntryCase{FunctionField::ShakeInterval, 60, 60},
                      EntryCase{FunctionField::ShakeInterval, 61, std::nullopt},
                      EntryCase{FunctionField::ShakeInterval, 172, std::nullopt}));

TEST(SceneFunctionSettings, EntryCountsMatchTheCombos)
{
    EXPECT_EQ(SceneFunctionSettings::entryCount(FunctionField::BassMode), 12);    // 关, 1..10, 保持
    EXPECT_EQ(SceneFunctionSettings::entryCount(FunctionField::EffectMode), 18);  // 关, 1..16, 保持
    EXPECT_EQ(SceneFunctionSettings::entryCount(FunctionField::ShakeMode), 4);    // 关, 摇麦1, 摇麦2, 保持
    EXPECT_EQ(SceneFunctionSettings::entryCount(FunctionField::ShakeInterval), 61);
}

}  // namespace
