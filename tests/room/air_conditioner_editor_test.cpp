/*
 * Drives the air-conditioner editor without a window or a serial line: edits come out as frames in
 * a recording sender, and reports go in as raw bytes whose effect is read back from shown(). Byte
 * 4 of an outgoing frame tells the live state (1) from the stored settings (2). An edit sends one
 * frame with one field filled in, while a report changes what is shown and sends nothing. The two
 * directions meet in the exhaust switch and the settings read, where the order of writes and
 * reports decides the result.
 */
#include "vantor/room/air_conditioner_editor.h"

#include "recording_frame_sender.h"
#include "hex_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The cast keeps codes from 0x80 up positive; as a signed char, 0x8C would compare as -116. The
// index must lie inside the array, so a frame must have been sent before its bytes are asked for.
std::uint8_t at(const QByteArray& bytes, int index)
{
    return std::uint8_t(bytes.at(index));
}

class AirConditionerEditorTest : public ::testing::Test {
protected:
    RecordingFrameSender sender;
    AirConditionerEditor editor{sender, [] { return std::uint8_t(0xB5); }};

    QByteArray lastSent() const { return sender.sent.isEmpty() ? QByteArray() : sender.sent.last().frame; }
};

TEST_F(AirConditionerEditorTest, ReadingAsksForTheSettingsThenTheLiveState)
{
    editor.readAll();
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(sender.sent[0].frame.left(6), hexText("FA 14 63 B5 02 00"));
    EXPECT_EQ(sender.sent[1].frame.left(6), hexText("FA 14 63 B5 01 00"));
    EXPECT_EQ(sender.sent[0].delayAfterMs, 100);
    EXPECT_EQ(sender.sent[1].delayAfterMs, 100);
}

// One edit and the byte it must produce. Some setters take a list index: setFanType(2) must send
// 3, setDefaultSetTemperature(8) must send 12 + 8 = 20, and setDefaultMode(2) must send 0x6A + 2 =
// 0x6C. Others, such as setCentralMode(24) and setRs485Address(9), take the value itself.
struct Edit {
    // Becomes part of the test's name, so it must be unique and hold no spaces or dashes.
    const char* name;
    std::function<void(AirConditionerEditor&)> act;
    std::uint8_t sub;
    int offset;
    std::uint8_t value;
};

class OneFieldPerEdit : public AirConditionerEditorTest, public ::testing::WithParamInterface<Edit> {};

TEST_P(OneFieldPerEdit, WritesOnlyThatField)
{
    const Edit& edit = GetParam();
    edit.act(editor);
    ASSERT_EQ(sender.sent.size(), 1);
    const QByteArray frame = lastSent();
    EXPECT_EQ(at(frame, 4), edit.sub);
    EXPECT_EQ(at(frame, 5), 1) << "a write";
    // The whole field area is checked because the simulated controller takes a zero byte as a
    // field to leave alone; a stray value would change a second setting. Restoring the factory
    // settings fits the same check, being value 3 in the power-on defaults byte 9.
    for (int i = 8; i <= 18; ++i)
        EXPECT_EQ(at(frame, i), i == edit.offset ? edit.value : 0) << "byte " << i;
    EXPECT_FALSE(sender.sent.last().supersedeKey.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, OneFieldPerEdit,
    ::testing::Values(
        Edit{"Heating", [](AirConditionerEditor& e) { e.setMode(0x6B); }, 1, 8, 0x6B},
        Edit{"Speed3", [](AirConditionerEditor& e) { e.setFanSpeed(0x8C); }, 1, 9, 0x8C},
        Edit{"Set30", [](AirConditionerEditor& e) { e.setSetTemperature(30); }, 1, 11, 30},
        Edit{"FanType3", [](AirConditionerEditor& e) { e.setFanType(2); }, 2, 8, 3},
        Edit{"DefaultsOff", [](AirConditionerEditor& e) { e.setPowerOnDefaults(false); }, 2, 9, 2},
        Edit{"Factory", [](AirConditionerEditor& e) { e.restoreFactorySettings(); }, 2, 9, 3},
        Edit{"Central24", [](AirConditionerEditor& e) { e.setCentralMode(24); }, 2, 10, 24},
        Edit{"UnitSensor", [](AirConditionerEditor& e) { e.setPanelTemperatureSource(2); }, 2, 11, 2},
        Edit{"Address9", [](AirConditionerEditor& e) { e.setRs485Address(9); }, 2, 12, 9},
        Edit{"DefaultFanOnly", [](AirConditionerEditor& e) { e.setDefaultMode(2); }, 2, 13, 0x6C},
        Edit{"DefaultSpeedOff", [](AirConditionerEditor& e) { e.setDefaultFanSpeed(4); }, 2, 14, 0x8E},
        Edit{"DefaultSet20", [](AirConditionerEditor& e) { e.setDefaultSetTemperature(8); }, 2, 15, 20},
        Edit{"DefaultCurrent36", [](AirConditionerEditor& e) { e.setDefaultCurrentTemperature(24); }, 2, 16, 36},
        Edit{"DefaultExhaustOff", [](AirConditionerEditor& e) { e.setDefaultExhaust(1); }, 2, 17, 0x51}),
    [](const ::testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

TEST_F(AirConditionerEditorTest, ExhaustButtonSwitchesAgainstTheLastReport)
{
    // The direction comes from the newest known state, whether reported or sent by the editor
    // itself. Were the sent value not remembered, the third press would repeat 0x51 on the
    // strength of the old report.
    editor.toggleExhaust();
    EXPECT_EQ(at(lastSent(), 12), 0x50) << "nothing reported yet: switch on";
    editor.receiveStatus(hexText("CA 01 00 6A 8A 1A 18 50 B9"));
    editor.toggleExhaust();
    EXPECT_EQ(at(lastSent(), 12), 0x51) << "reported running: switch off";
    editor.toggleExhaust();
    EXPECT_EQ(at(lastSent(), 12), 0x50) << "our own switch-off is the newest word";
    editor.receiveStatus(hexText("CA 01 00 6A 8A 1A 18 50 B9"));
    editor.toggleExhaust();
    EXPECT_EQ(at(lastSent(), 12), 0x51);
}

TEST_F(AirConditionerEditorTest, StatusOfUnitOneUpdatesTheLiveState)
{
    // Byte 1 is the unit, and bytes 3 to 7 are mode, speed, room temperature, set temperature and
    // exhaust: 1B is 27, 16 is 22, and 50 means running.
    editor.receiveStatus(hexText("CA 01 00 6B 8D 1B 16 50 B9"));
    const AirConditionerShown& shown = editor.shown();
    EXPECT_EQ(shown.mode, 0x6B);
    EXPECT_EQ(shown.fanSpeed, 0x8D);
    EXPECT_EQ(shown.roomTemperature, 27);
    EXPECT_EQ(shown.setTemperature, 22);
    EXPECT_TRUE(shown.exhaustRunning);
    EXPECT_TRUE(sender.sent.isEmpty()) << "a report is never written back";
}

TEST_F(AirConditionerEditorTest, StatusOfAnotherUnitChangesNothing)
{
    editor.receiveStatus(hexText("CA 02 00 6B 8D 1B 16 50 B9"));
    const AirConditionerShown& shown = editor.shown();
    EXPECT_EQ(shown.mode, 0x6A);
    EXPECT_EQ(shown.fanSpeed, 0x8A);
    EXPECT_FALSE(shown.roomTemperature);
    EXPECT_EQ(shown.setTemperature, 12);
    EXPECT_FALSE(shown.exhaustRunning);
}

TEST_F(AirConditionerEditorTest, SetTemperatureOutOfRangeIsIgnoredAlone)
{
    editor.receiveStatus(hexText("CA 01 00 6C 8B 1C 28 50 B9"));  // set temperature 40
    const AirConditionerShown& shown = editor.shown();
    EXPECT_EQ(shown.setTemperature, 12);
    EXPECT_EQ(shown.mode, 0x6C);
    EXPECT_EQ(shown.fanSpeed, 0x8B);
    EXPECT_EQ(shown.roomTemperature, 28);
    EXPECT_TRUE(shown.exhaustRunning);
}

TEST_F(AirConditionerEditorTest, SettingsAnswerFillsEveryControl)
{
    //                          fan dflt cen adr... see the frame test for the layout
    editor.receiveSettings(hexText("FD 14 63 B5 02 00 FF 02 02 01 18 02 05 6B 8C 1A 1C 51 00 00"));
    // Codes become list indexes: 6B - 6A = 1, 8C - 8A = 2, 51 - 50 = 1, and the default
    // temperatures count from 12, so 1A (26) is index 14. Central mode, panel source and address
    // stay plain values.
    const AirConditionerShown& shown = editor.shown();
    EXPECT_EQ(shown.fanTypeIndex, 1);
    EXPECT_EQ(shown.powerOnDefaults, 1);
    EXPECT_EQ(shown.centralMode, 24);
    EXPECT_EQ(shown.panelTemperatureSource, 2);
    EXPECT_EQ(shown.rs485Address, 5);
    EXPECT_EQ(shown.defaultModeIndex, 1);
    EXPECT_EQ(shown.defaultFanSpeedIndex, 2);
    EXPECT_EQ(shown.defaultSetTemperatureIndex, 26 - 12);
    EXPECT_EQ(shown.defaultCurrentTemperatureIndex, 28 - 12);
    EXPECT_EQ(shown.defaultExhaustIndex, 1);
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(AirConditionerEditorTest, SettingsOutOfRangeLeaveTheirControls)
{
    // A valid answer comes first, so that a field overwritten by the two bad ones would show.
    editor.receiveSettings(hexText("FD 14 63 B5 02 00 FF 02 02 01 18 02 05 6B 8C 1A 1C 51 00 00"));
    // Byte 9 = 3 (a restore under way) and 0, byte 13 = 0, fan type 4, set default 40.
    editor.receiveSettings(hexText("FD 14 63 B5 02 00 FF 02 04 03 00 00 00 00 00 28 00 00 00 00"));
    editor.receiveSettings(hexText("FD 14 63 B5 02 00 FF 02 00 00 00 00 00 00 00 00 00 00 00 00"));
    const AirConditionerShown& shown = editor.shown();
    EXPECT_EQ(shown.fanTypeIndex, 1);
    EXPECT_EQ(shown.powerOnDefaults, 1) << "neither 0 nor 3 unchecks \"启用\"";
    EXPECT_EQ(shown.centralMode, 24);
    EXPECT_EQ(shown.panelTemperatureSource, 2);
    EXPECT_EQ(shown.rs485Address, 5);
    EXPECT_EQ(shown.defaultModeIndex, 1);
    EXPECT_EQ(shown.defaultFanSpeedIndex, 2);
    EXPECT_EQ(shown.defaultSetTemperatureIndex, 26 - 12);
    EXPECT_EQ(shown.defaultExhaustIndex, 1);
}

TEST_F(AirConditionerEditorTest, AnswerToAnEarlierReadKeepsWhatWasWrittenSince)
{
    // Holds central mode 0x18 = 24. An answer asked for before 200 was written may describe the
    // older state, and taking it whole would make the control jump back. After the next readAll
    // the same bytes win.
    const QByteArray answer = hexText("FD 14 63 B5 02 00 FF 02 02 01 18 02 05 6B 8C 1A 1C 51 00 00");
    editor.readAll();
    editor.setCentralMode(200);
    editor.receiveSettings(answer);  // answers the read, asked before the write
    EXPECT_EQ(editor.shown().centralMode, 200);
    EXPECT_EQ(editor.shown().rs485Address, 5) << "the other fields count";

    editor.readAll();
    editor.receiveSettings(answer);
    EXPECT_EQ(editor.shown().centralMode, 24) << "a read after the write counts whole";
}

}  // namespace
