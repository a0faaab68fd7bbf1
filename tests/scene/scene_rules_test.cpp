#include "vantor/scene/circuit_availability.h"
#include "vantor/scene/scene_brightness.h"
#include "vantor/scene/scene_key_frames.h"
#include "vantor/scene/scene_numbering.h"

#include "common/controller_protocol.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneNumbering, ThirtySixScenesWithoutTheBrightnessKey)
{
    const QList<int> scenes = scene_numbering::allScenes();
    EXPECT_EQ(scenes.size(), 36);
    EXPECT_FALSE(scenes.contains(25));
    EXPECT_EQ(scenes.first(), 0);
    EXPECT_EQ(scenes.last(), 36);
}

TEST(SceneNumbering, CaptionsAndGroups)
{
    EXPECT_EQ(scene_numbering::caption(0), QStringLiteral("场景0\n默认"));
    EXPECT_EQ(scene_numbering::caption(23), QStringLiteral("场景23 K"));
    EXPECT_EQ(scene_numbering::caption(29), QStringLiteral("场景29"));
    EXPECT_EQ(scene_numbering::caption(36), QStringLiteral("场景36"));
    EXPECT_EQ(scene_numbering::groupOf(22), scene_numbering::SceneGroup::Function);
    EXPECT_EQ(scene_numbering::groupOf(28), scene_numbering::SceneGroup::Function);
    EXPECT_EQ(scene_numbering::groupOf(23), scene_numbering::SceneGroup::Light);
    EXPECT_EQ(scene_numbering::groupOf(30), scene_numbering::SceneGroup::Light);
}

TEST(SceneNumbering, SourceListLeavesOutCurrentAndBrightnessKey)
{
    const QList<int> sources = scene_numbering::sourceScenes(7);
    EXPECT_EQ(sources.size(), 35);
    EXPECT_FALSE(sources.contains(7));
    EXPECT_FALSE(sources.contains(25));
    EXPECT_EQ(scene_numbering::sourceScenes(-1).size(), 36);
}

TEST(SceneNumbering, SourceSelectionStaysWhenStillOffered)
{
    const QList<int> sources = scene_numbering::sourceScenes(7);
    EXPECT_EQ(sources.at(scene_numbering::sourceSelectionAfterRebuild(sources, 3)), 3);
    EXPECT_EQ(scene_numbering::sourceSelectionAfterRebuild(sources, 7), 0);
    EXPECT_EQ(scene_numbering::sourceSelectionAfterRebuild(sources, -1), 0);
}

struct ModelCase {
    std::uint8_t model;
    bool known;
    int dimmable;
    bool switched;
};

class ModelCircuits : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelCircuits, FollowTheModelTable)
{
    const ModelCase& c = GetParam();
    const CircuitAvailability a = CircuitAvailability::forModel(c.model);
    EXPECT_EQ(a.knownModel, c.known);
    EXPECT_EQ(a.dimmableCount, c.dimmable);
    EXPECT_EQ(a.switchedUsable, c.switched);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelCircuits,
                         ::testing::Values(ModelCase{0xB3, true, 2, true}, ModelCase{0xBA, true, 2, true},
                                           ModelCase{0xB8, true, 4, true}, ModelCase{0xB9, true, 4, true},
                                           ModelCase{0xB4, true, 0, true}, ModelCase{0xB7, true, 0, true},
                                           ModelCase{0xBB, true, 0, false}, ModelCase{0x00, false, 0, false},
                                           ModelCase{0xBC, false, 0, false}));

struct SliderCase {
    int position;
    int brightness;
    int comboWhileDragging;
};

class CircuitSlider : public ::testing::TestWithParam<SliderCase> {};

TEST_P(CircuitSlider, ReleaseStoresEvenBrightnessFromTheTop)
{
    const SliderCase& c = GetParam();
    EXPECT_EQ(scene_brightness::circuitBrightnessAt(c.position), c.brightness);
    EXPECT_EQ(scene_brightness::circuitComboEntryAt(c.position), c.comboWhileDragging);
}

INSTANTIATE_TEST_SUITE_P(Positions, CircuitSlider,
                         ::testing::Values(SliderCase{33, 66, 33}, SliderCase{0, 100, 50}, SliderCase{100, 0, 0},
                                           SliderCase{1, 98, 49}, SliderCase{50, 50, 25}));

TEST(GlobalSlider, PositionIsTheBrightness)
{
    EXPECT_EQ(scene_brightness::globalBrightnessAt(33), 32);
    EXPECT_EQ(scene_brightness::globalBrightnessAt(100), 100);
    EXPECT_EQ(scene_brightness::globalComboEntryAt(33), 16);
    EXPECT_EQ(scene_brightness::brightnessForComboEntry(50), 100);
    EXPECT_EQ(scene_brightness::comboEntryFor(67), 33);
}

TEST(SceneKeyFrames, KeyFramesHaveNoChecksum)
{
    EXPECT_EQ(scene_key_frames::sceneKey(12), QByteArray::fromHex("FB0CC0"));
    EXPECT_EQ(scene_key_frames::brightnessKey(true), QByteArray::fromHex("FB19B1"));
    EXPECT_EQ(scene_key_frames::brightnessKey(false), QByteArray::fromHex("FB19B0"));
}

TEST(SceneKeyFrames, CopyFrameCarriesSourceAndTargetInTheFixedPattern)
{
    QByteArray expected = QByteArray::fromHex("FA14C0B303FF00020007FF000007FF0000000000");
    expected[19] = char(controller_protocol::checksum(expected, 19));
    EXPECT_EQ(scene_key_frames::copyScene(0xB3, 3, 7), expected);
}

struct ReportCase {
    const char* hex;
    std::optional<int> scene;
    int brightness;
};

class KeyReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(KeyReports, NameASceneOnlyForRealScenes)
{
    const ReportCase& c = GetParam();
    const auto report = scene_key_frames::parseKeyReport(QByteArray::fromHex(c.hex));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->scene, c.scene);
    EXPECT_EQ(report->brightness, c.brightness);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyReports,
                         ::testing::Values(ReportCase{"FCA00000B950", 0, 80}, ReportCase{"FCC40000B964", 36, 100},
                                           ReportCase{"FCB90000B91E", std::nullopt, 30},
                                           ReportCase{"FCC50000B900", std::nullopt, 0},
                                           ReportCase{"FC9F0000B900", std::nullopt, 0}));

TEST(SceneKeyFrames, ShortOrForeignBytesAreNoReport)
{
    EXPECT_FALSE(scene_key_frames::parseKeyReport(QByteArray::fromHex("FCA000B9")));
    EXPECT_FALSE(scene_key_frames::parseKeyReport(QByteArray::fromHex("FDA00000B950")));
}

}  // namespace
