#include "vantor/scene/light_scene_editor.h"

#include "fake_scheduler.h"
#include "recording_frame_sender.h"
#include "scene_test_frames.h"
#include "vantor/scene/scene_key_frames.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace scene_test_frames;

namespace {

class LightSceneEditorTest : public ::testing::Test {
protected:
    LightSceneEditorTest() : editor(sender, scheduler, [this] { return model; })
    {
        editor.setModelCode(model);
    }

    // Selects a scene in programming mode and lets its records arrive.
    void openScene(int scene, std::initializer_list<std::pair<int, std::uint8_t>> bytes = {})
    {
        editor.selectScene(scene);
        editor.receiveLightRecord(lightRecord(model, scene, bytes));
        editor.receiveFunctionSettings(functionSettings(model, scene, 1, 2, 0, 5, 0));
        sender.sent.clear();
    }

    QList<QByteArray> frames() const
    {
        QList<QByteArray> out;
        for (const auto& s : sender.sent)
            out.append(s.frame);
        return out;
    }

    std::uint8_t model = 0xB3;
    RecordingFrameSender sender;
    FakeScheduler scheduler;
    LightSceneEditor editor;
};

TEST_F(LightSceneEditorTest, SceneButtonInProgrammingModeReadsBothRecords)
{
    editor.selectScene(3);
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(sender.sent[0].frame, LightSceneRecord::readRequest(0xB3, 3));
    EXPECT_EQ(sender.sent[0].delayAfterMs, 100);
    EXPECT_EQ(sender.sent[1].frame, SceneFunctionSettings::readRequest(0xB3, 3));
    EXPECT_EQ(editor.currentScene(), 3);
}

TEST_F(LightSceneEditorTest, SceneButtonInTestModeSendsTheKeyFrame)
{
    editor.setTestMode(true);
    editor.selectScene(21);
    ASSERT_EQ(frames(), QList<QByteArray>{QByteArray::fromHex("FB15C0")});
    EXPECT_EQ(sender.sent[0].delayAfterMs, 50);
    EXPECT_EQ(editor.currentScene(), 21);
}

TEST_F(LightSceneEditorTest, EdgeCaseModelB3CircuitsTravelInTheirShiftedBytes)
{
    openScene(4);
    editor.setCircuitState(3, 1);          // "关"
    editor.setCircuitBrightness(9, 66);    // slider released at 33
    editor.setCircuitState(10, 2);         // "保持"
    ASSERT_EQ(sender.sent.size(), 3);
    const QByteArray last = sender.sent.last().frame;
    EXPECT_EQ(byteAt(last, 4), 4);
    EXPECT_EQ(byteAt(last, 12), 11);  // switched circuit 3 after D = 2
    EXPECT_EQ(byteAt(last, 20), 66);
    EXPECT_EQ(byteAt(last, 9), 12);
    EXPECT_EQ(sender.sent.last().supersedeKey, sender.sent.first().supersedeKey);
}

TEST_F(LightSceneEditorTest, CircuitsBeyondTheModelAreNotEdited)
{
    openScene(4);
    editor.setCircuitState(11, 1);
    editor.setCircuitBrightness(12, 50);
    EXPECT_TRUE(sender.sent.isEmpty());

    model = 0xBB;
    editor.setModelCode(0xBB);
    openScene(4);
    editor.setCircuitState(1, 1);
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(LightSceneEditorTest, EditsBeforeTheRecordArrivesWaitAndAreReplayedOntoIt)
{
    editor.selectScene(6);
    sender.sent.clear();
    editor.setCircuitState(1, 1);
    editor.setGlobalBrightness(40);
    EXPECT_TRUE(sender.sent.isEmpty()) << "no blank record may be written";

    editor.receiveLightRecord(lightRecord(model, 6, {{7, 80}, {11, 12}, {30, 0x42}}));
    ASSERT_EQ(sender.sent.size(), 1);
    const QByteArray written = sender.sent[0].frame;
    EXPECT_EQ(byteAt(written, 4), 6);
    EXPECT_EQ(byteAt(written, 10), 11);    // the held edit
    EXPECT_EQ(byteAt(written, 7), 40);     // the held edit wins over the received value
    EXPECT_EQ(byteAt(written, 11), 12);    // received, untouched
    EXPECT_EQ(byteAt(written, 30), 0x42);  // unnamed byte kept
}

TEST_F(LightSceneEditorTest, AnEchoOfAnEarlierWriteDoesNotUndoALaterEdit)
{
    openScene(6, {{7, 80}});
    editor.setGlobalBrightness(40);
    ASSERT_EQ(sender.sent.size(), 1);
    QByteArray echo = sender.sent[0].frame;  // the controller sends the first write back late
    editor.setCircuitState(1, 1);
    editor.receiveLightRecord(echo);
    sender.sent.clear();
    editor.setGlobalBrightness(41);
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(byteAt(sender.sent[0].frame, 10), 11);  // the circuit edit is still in the record
    EXPECT_EQ(byteAt(sender.sent[0].frame, 7), 41);

    // The answer to a read asked after the writes is the controller's word and is taken.
    editor.showPage();
    editor.receiveLightRecord(lightRecord(model, 6, {{7, 90}}));
    sender.sent.clear();
    editor.setCircuitState(2, 1);
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(byteAt(sender.sent[0].frame, 7), 90);
    EXPECT_EQ(byteAt(sender.sent[0].frame, 10), 0);
}

TEST_F(LightSceneEditorTest, HeldEditsAreDroppedWhenAnotherSceneIsChosen)
{
    editor.selectScene(6);
    editor.setCircuitState(1, 1);
    editor.selectScene(7);
    sender.sent.clear();
    editor.receiveLightRecord(lightRecord(model, 7));
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(LightSceneEditorTest, EditWithNoAnswerYetAsksForTheRecordOnce)
{
    openScene(2);
    editor.setModelCode(model);  // reconnected: the old record may not be written back
    editor.setCircuitState(1, 1);
    editor.setCircuitState(2, 1);
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(sender.sent[0].frame, LightSceneRecord::readRequest(model, 2));
    EXPECT_EQ(sender.sent[1].frame, SceneFunctionSettings::readRequest(model, 2));
}

TEST_F(LightSceneEditorTest, RecordOfAnotherSceneIsIgnored)
{
    openScene(5, {{7, 20}});
    QSignalSpy applied(&editor, &LightSceneEditor::lightRecordChanged);
    editor.receiveLightRecord(lightRecord(model, 8, {{7, 90}}));
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(editor.lightRecord().value(LightField::GlobalBrightness, 0, 2), 20);
}

TEST_F(LightSceneEditorTest, LateFunctionSettingsOfAnotherSceneAreIgnored)
{
    editor.selectScene(3);
    editor.selectScene(4);
    editor.receiveFunctionSettings(functionSettings(model, 3, 9, 9, 2, 60, 1));
    EXPECT_FALSE(editor.functionSettingsLoaded());
    editor.receiveFunctionSettings(functionSettings(model, 4, 1, 0, 0, 0, 0));
    EXPECT_TRUE(editor.functionSettingsLoaded());
    EXPECT_EQ(editor.functionSettings().value(FunctionField::BassMode), 1);
}

TEST_F(LightSceneEditorTest, FunctionEditWritesAllFiveFieldsForTheCurrentScene)
{
    openScene(9);
    editor.setFunction(FunctionField::EffectMode, kFunctionHold);
    ASSERT_EQ(sender.sent.size(), 1);
    const QByteArray frame = sender.sent[0].frame;
    EXPECT_EQ(byteAt(frame, 5), 1);
    EXPECT_EQ(byteAt(frame, 6), 9);
    EXPECT_EQ(byteAt(frame, 7), 1);
    EXPECT_EQ(byteAt(frame, 8), 172);
    EXPECT_EQ(byteAt(frame, 10), 5);
    EXPECT_EQ(sender.sent[0].delayAfterMs, 100);
}

TEST_F(LightSceneEditorTest, NoWriteOrCopyWithoutACurrentSceneAfterAModeSwitch)
{
    openScene(3);
    editor.setTestMode(true);
    editor.setTestMode(false);
    ASSERT_EQ(editor.currentScene(), -1);
    sender.sent.clear();
    editor.setCircuitState(1, 1);
    editor.setGlobalBrightness(10);
    editor.setFunction(FunctionField::BassMode, 2);
    EXPECT_FALSE(editor.copyFrom(3));
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(LightSceneEditorTest, CopySendsTheCopyFrameThenTakesTheNewRecord)
{
    openScene(7);
    ASSERT_TRUE(editor.copyFrom(3));
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(sender.sent[0].frame, scene_key_frames::copyScene(0xB3, 3, 7));
    EXPECT_EQ(sender.sent[1].frame, LightSceneRecord::readRequest(0xB3, 7));
    sender.sent.clear();
    editor.setCircuitState(1, 0);
    EXPECT_TRUE(sender.sent.isEmpty()) << "the pre-copy record must not overwrite the copy";
}

TEST_F(LightSceneEditorTest, ModeSwitchClearsSceneAndBrightnessText)
{
    editor.setTestMode(true);
    editor.receiveKeyReport(keyReport(0xA4, 60));
    EXPECT_EQ(editor.currentScene(), 4);
    EXPECT_EQ(editor.reportedBrightness(), QStringLiteral("60"));
    QSignalSpy current(&editor, &LightSceneEditor::currentSceneChanged);
    editor.setTestMode(false);
    EXPECT_EQ(editor.currentScene(), -1);
    EXPECT_TRUE(editor.reportedBrightness().isEmpty());
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current[0][0].toInt(), -1);
}

TEST_F(LightSceneEditorTest, KeyReportOfTheBrightnessKeyHighlightsNothing)
{
    editor.setTestMode(true);
    editor.selectScene(2);
    editor.receiveKeyReport(keyReport(0xB9, 30));
    EXPECT_EQ(editor.currentScene(), 2);
    EXPECT_EQ(editor.reportedBrightness(), QStringLiteral("30"));
}

TEST_F(LightSceneEditorTest, KeyReportInProgrammingModeShowsThatScenesRecords)
{
    openScene(2);
    editor.receiveKeyReport(keyReport(0xA0 + 2, 50));
    EXPECT_TRUE(sender.sent.isEmpty()) << "the scene on show is kept as it is";
    EXPECT_TRUE(editor.lightRecordLoaded());

    editor.receiveKeyReport(keyReport(0xA0 + 30, 50));
    EXPECT_EQ(editor.currentScene(), 30);
    EXPECT_EQ(frames(), (QList<QByteArray>{LightSceneRecord::readRequest(model, 30),
                                          SceneFunctionSettings::readRequest(model, 30)}));
    sender.sent.clear();
    editor.setCircuitState(1, 1);
    EXPECT_TRUE(sender.sent.isEmpty()) << "edits wait for scene 30's record";
}

TEST_F(LightSceneEditorTest, HoldingBrightnessUpForASecondSendsFiveRepeats)
{
    editor.setTestMode(true);
    sender.sent.clear();
    editor.holdBrightnessKey(true);
    scheduler.advance(1000);
    editor.releaseBrightnessKey();
    editor.clickBrightnessKey(true);  // the click that ends the hold
    scheduler.advance(1000);
    EXPECT_EQ(frames(), QList<QByteArray>(6, QByteArray::fromHex("FB19B1")));
}

TEST_F(LightSceneEditorTest, AllOnAndAllOffAreTheKeysOfScenesTwelveAndEleven)
{
    editor.pressAllOn();
    editor.pressAllOff();
    EXPECT_EQ(frames(), (QList<QByteArray>{QByteArray::fromHex("FB0CC0"), QByteArray::fromHex("FB0BC0")}));
}

TEST_F(LightSceneEditorTest, ShowingThePageStartsAtSceneZero)
{
    editor.showPage();
    EXPECT_EQ(editor.currentScene(), 0);
    EXPECT_EQ(frames(), (QList<QByteArray>{LightSceneRecord::readRequest(0xB3, 0),
                                          SceneFunctionSettings::readRequest(0xB3, 0)}));
    editor.setTestMode(true);
    sender.sent.clear();
    editor.showPage();
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(LightSceneEditorTest, FramesCarryTheLinksModelCode)
{
    model = 0xB9;  // the link learned a new code; the page has not been told yet
    editor.selectScene(1);
    EXPECT_EQ(byteAt(sender.sent[0].frame, 3), 0xB9);
}

}  // namespace
