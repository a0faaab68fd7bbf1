/*
 * Checks the frame layouts and the logic behind the page without any widgets. The settings editor
 * and both channel tests get a recording sender, a fake scheduler and a callback giving the model
 * code. They follow one pattern: opening or selecting asks for data, an edit made too early waits
 * for the matching answer, and the write then carries the complete record, page or slot. Fills do
 * not report values, so a read follows each of them.
 */
#include "vantor/global/device_information.h"
#include "vantor/global/dmx_channel_test.h"
#include "vantor/global/effect_channel_test.h"
#include "vantor/global/global_settings_editor.h"
#include "vantor/global/global_settings_record.h"
#include "vantor/global/test_frames.h"

#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <gtest/gtest.h>

using answer_frames::sealed;

namespace {

// Stands in byte 3 of the frames built here and is what the model callbacks return, so expected
// and sent frames agree.
constexpr std::uint8_t M = 0xB3;

TEST(GlobalSettingsRecord, WriteCarriesAllSixFieldsAndNeverALinkRate)
{
    GlobalSettings settings;
    // The array holds combo indexes, not wire bytes. Rate index 1 goes out as 0x96 and index 0 as
    // 0x48, the protocol goes out as index plus one, and the intervals go out unchanged.
    settings.index[GlobalSettings::Rate] = 1;  // "9600", the others at their start values
    // FA 14 64 M 03 01 96 01 00 00 00 00 FF, six zeros, checksum
    EXPECT_EQ(settings.writeFrame(M).toHex(' '),
              sealed({0xFA, 0x14, 0x64, M, 0x03, 0x01, 0x96, 0x01, 0, 0, 0, 0, 0xFF}, 20).toHex(' '));
    settings.index[GlobalSettings::Rate] = 0;
    settings.index[GlobalSettings::Protocol] = 2;
    settings.index[GlobalSettings::FrameInterval] = 200;
    settings.index[GlobalSettings::ShakeScene2] = 1;
    EXPECT_EQ(settings.writeFrame(M).mid(5, 8).toHex(' '), "01 48 03 00 c8 00 01 ff");
    // A read differs from a write in byte 5, 0 instead of 1, and has 0xFF in place of every
    // setting.
    EXPECT_EQ(GlobalSettings::readRequest(M).toHex(' '),
              sealed({0xFA, 0x14, 0x64, M, 0x03, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 20).toHex(' '));
}

TEST(GlobalSettingsRecord, AnswerFieldsOutOfRangeLeaveTheirEntry)
{
    // Each pair is a byte position and the value put there. Accepted are protocol 1 to 3,
    // intervals up to 200 and modes 0 or 1; 0xFF, or a value just past the limit such as 4, 201 or
    // 2, leaves that entry alone.
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, int>> bytes;
        std::array<int, 6> expected;
    } cases[] = {
        {"all taken", {{6, 0x48}, {7, 3}, {8, 200}, {9, 7}, {10, 1}, {11, 1}}, {0, 2, 200, 7, 1, 1}},
        {"protocol 0", {{6, 0xFF}, {7, 0}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}, {11, 0xFF}}, {1, 1, 5, 5, 0, 0}},
        {"protocol 4, interval 201, mode 2",
         {{6, 0x12}, {7, 4}, {8, 201}, {9, 255}, {10, 2}, {11, 0xFF}},
         {1, 1, 5, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        GlobalSettings settings;
        // Rate, protocol and intervals start away from 0, so a rejected byte that reset its entry
        // instead of leaving it would show up.
        settings.index = {1, 1, 5, 5, 0, 0};
        settings.takeAnswer(sealed({0xFD, 0x14, 0x64, M, 0x03}, 20, c.bytes));
        EXPECT_EQ(settings.index, c.expected) << c.name;
    }
}

TEST(DeviceInformation, LineNumberAndLengthAreBounded)
{
    // The length byte claims 120, more than the frame can hold. Bytes 6 to 88 give 83 letters, and
    // the text must still stop at 80.
    QByteArray longLine = sealed({0xFD, 0x5A, 0xDB, M, 2, 120}, 90);
    for (int i = 6; i < 89; ++i)
        longLine[i] = 'A';
    longLine = sealed(longLine.left(89), 90);
    const auto line = DeviceInformationLine::fromFrame(longLine);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->line, 2);
    EXPECT_EQ(line->text.size(), 80);

    // A zero byte ends the text before the stated length does: of the 10 bytes announced, only
    // "V2" counts and the X behind the zero is dropped.
    const auto shortLine = DeviceInformationLine::fromFrame(sealed({0xFD, 0x5A, 0xDB, M, 1, 10, 'V', '2', 0, 'X'}, 90));
    ASSERT_TRUE(shortLine);
    EXPECT_EQ(shortLine->text, QStringLiteral("V2"));
    EXPECT_FALSE(DeviceInformationLine::fromFrame(sealed({0xFD, 0x5A, 0xDB, M, 5, 2, 'A', 'B'}, 90)));
    EXPECT_FALSE(DeviceInformationLine::fromFrame(sealed({0xFD, 0x5A, 0xDB, M, 0, 2, 'A', 'B'}, 90)));
}

TEST(TestFrames, LightTestsAndDmxPagesLaidOutByteForByte)
{
    // From byte 6 on come the kind of light, the group and the state. Ambient light is kind 01
    // with group 00, and effect groups are kind 02 with their number.
    EXPECT_EQ(test_frames::ambientLight(M, true).mid(4, 5).toHex(' '), "05 01 01 00 01");
    EXPECT_EQ(test_frames::ambientLight(M, false).mid(4, 5).toHex(' '), "05 01 01 00 00");
    EXPECT_EQ(test_frames::effectGroups(M, 7, true).mid(4, 5).toHex(' '), "05 01 02 07 01");

    EXPECT_EQ(test_frames::channelsOnPage(1), 20);
    EXPECT_EQ(test_frames::channelsOnPage(26), 12);
    EXPECT_EQ(test_frames::firstChannelOfPage(26), 501);
    // Twenty values are passed for a page of twelve channels. The last one that counts lands in
    // byte 22 + 11 = 33, and the other eight must be left out.
    const QByteArray last = test_frames::dmxPageWrite(M, 26, QList<int>(20, 200));
    ASSERT_EQ(last.size(), 64);
    EXPECT_EQ(quint8(last[11]), 26);
    EXPECT_EQ(quint8(last[33]), 200) << "the twelfth channel of page 26";
    EXPECT_EQ(quint8(last[34]), 0) << "page 26 carries twelve values";
    // The page number stays in byte 10 even when byte 5 is 6, the scope that covers all pages.
    EXPECT_EQ(test_frames::dmxPageFill(M, 4, true, test_frames::Fill::Full).toHex(' '),
              sealed({0xFA, 0x1E, 0x64, M, 0xF7, 6, 255, 0, 0, 0, 4}, 30).toHex(' '));
}

class DmxChannelTestCore : public ::testing::Test {
protected:
    // Fills only the channels the page really has, 12 on page 26 and 20 on page 1, then seals
    // again because the values change the checksum.
    QByteArray pageAnswer(int page, int value)
    {
        QByteArray frame = sealed({0xFD, 0x40, 0x64, M, 0xF6, 0, 0, 0x11, 0, 0, 0, page}, 64);
        for (int i = 0; i < test_frames::channelsOnPage(page); ++i)
            frame[22 + i] = char(value);
        return sealed(frame.left(63), 64);
    }
    // Reads and writes share command 0xF6, so byte 5 has to be checked too: 1 is a write, 0 a
    // read.
    int writes() const
    {
        return int(std::count_if(sender.sent.begin(), sender.sent.end(),
                                 [](const auto& s) { return quint8(s.frame[4]) == 0xF6 && quint8(s.frame[5]) == 1; }));
    }

    FakeScheduler scheduler;
    RecordingFrameSender sender;
    // Takes the sender and the scheduler, so it must be declared after both.
    DmxChannelTest test{sender, scheduler, [] { return M; }};
};

TEST_F(DmxChannelTestCore, ALateAnswerOfAPageLeftBehindNeverFillsThePageOnShow)
{
    test.open();
    test.selectPage(2);
    // Opening starts on page 1, so its answer may still be on the way when page 2 is chosen. The
    // page number in byte 11 decides: 77 is dropped, and the 9 for page 2 is taken.
    test.receiveAnswer(pageAnswer(1, 77));
    EXPECT_FALSE(test.valuesArrived());
    EXPECT_EQ(test.values().value(0), 0);
    test.receiveAnswer(pageAnswer(2, 9));
    EXPECT_TRUE(test.valuesArrived());
    EXPECT_EQ(test.values().value(0), 9);
}

TEST_F(DmxChannelTestCore, EditsWaitForThePageAndADragLeavesOneWriteWaiting)
{
    test.open();
    // A write carries the full page, and before the answer the other channels are unknown. Sending
    // now would overwrite them with zeros, so the edit is held.
    test.setValue(3, 100);
    EXPECT_EQ(writes(), 0);
    test.receiveAnswer(pageAnswer(1, 5));
    // The answer releases the held edit by itself: 100 for index 3 laid over the 5s the controller
    // reported.
    ASSERT_EQ(writes(), 1);
    EXPECT_EQ(quint8(sender.sent.last().frame[22 + 3]), 100);
    EXPECT_EQ(quint8(sender.sent.last().frame[22]), 5);
    for (int v = 0; v < 30; ++v)
        test.setValue(3, v);
    // Every write names the page, so the queue keeps only the newest.
    EXPECT_EQ(sender.sent.last().supersedeKey, QByteArrayLiteral("dmx-test/1"));
}

TEST_F(DmxChannelTestCore, FillIsFollowedByARead_AndAnswersWhileClosedAreDropped)
{
    test.open();
    test.receiveAnswer(pageAnswer(1, 5));
    sender.sent.clear();
    test.fill(false, test_frames::Fill::Full);
    ASSERT_EQ(sender.sent.size(), 2);
    // The fill goes first and the read second. In the other order the answer would show the values
    // from before the fill.
    EXPECT_EQ(quint8(sender.sent.at(0).frame[4]), 0xF7);
    EXPECT_EQ(quint8(sender.sent.at(1).frame[4]), 0xF6);
    EXPECT_EQ(quint8(sender.sent.at(1).frame[5]), 0);

    test.close();
    // This answer names the right page and would be taken if the dialog were open. After
    // reopening, neither its 255 nor the earlier 5 may be left.
    test.receiveAnswer(pageAnswer(1, 255));
    test.open();
    EXPECT_EQ(test.values().value(0), 0) << "each opening starts from nothing";
}

TEST(GlobalSettingsEditorCore, ChangesWaitForTheControllersSettingsThenGoWhole)
{
    FakeScheduler scheduler;
    RecordingFrameSender sender;
    GlobalSettingsEditor editor(sender, scheduler, [] { return M; });
    editor.showPage();
    ASSERT_EQ(sender.sent.size(), 2);  // the settings read, then the device information
    EXPECT_EQ(sender.sent.at(1).frame.toHex(' '), sealed({0xFA, 0x08, 0xDB, M}, 8).toHex(' '));
    // The controller's other five settings are not known yet, so the change is kept and nothing is
    // sent.
    editor.setField(GlobalSettings::Protocol, 2);
    EXPECT_EQ(sender.sent.size(), 2);
    editor.receiveSettings(sealed({0xFD, 0x14, 0x64, M, 0x03, 0, 0x48, 1, 10, 20, 1, 0, 0xFF}, 20));
    ASSERT_EQ(sender.sent.size(), 3);
    // What the controller holds, with "K-250" over it: only byte 7 differs.
    EXPECT_EQ(sender.sent.last().frame.mid(5, 7).toHex(' '), "01 48 03 0a 14 01 00");
}

class EffectChannelTestCore : public ::testing::Test {
protected:
    static QByteArray slotAnswer(int slot, int count, int first)
    {
        // The count byte may exceed 32, but no more than 32 values are written. Even a count of
        // 255 therefore stays within bytes 22 to 53, clear of the checksum.
        QByteArray frame = sealed({0xFD, 0x40, 0x64, M, 0x06, 0, 0, 0x11, 0, 0, 0, slot, 0, 0, count}, 64);
        for (int i = 0; i < 32 && i < count; ++i)
            frame[22 + i] = char(first + i);
        return sealed(frame.left(63), 64);
    }
    // Picks frames by command in byte 4 and action in byte 5, so 0x06 with 1 gives the slot writes
    // without the reads.
    QList<QByteArray> sentOf(int sub, int action) const
    {
        QList<QByteArray> out;
        for (const auto& s : sender.sent)
            if (quint8(s.frame[4]) == sub && quint8(s.frame[5]) == action)
                out << s.frame;
        return out;
    }

    FakeScheduler scheduler;
    RecordingFrameSender sender;
    EffectChannelTest test{sender, scheduler, [] { return M; }};
};

TEST_F(EffectChannelTestCore, CountIsClampedTo32AndAnswersOfAnotherSlotAreIgnored)
{
    // An empty count means the frame is refused. Too many channels is not a reason for that: 255
    // is cut to 32, whereas slot numbers 0 and 31 are outside the range and rejected.
    const struct {
        const char* name;
        QByteArray frame;
        std::optional<int> count;
    } cases[] = {
        {"six channels", slotAnswer(3, 6, 1), 6},
        {"no channel", slotAnswer(3, 0, 1), 0},
        {"255 channels", slotAnswer(3, 255, 1), 32},
        {"slot 31", slotAnswer(31, 6, 1), std::nullopt},
        {"slot 0", slotAnswer(0, 6, 1), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto answer = EffectChannelTest::answer(c.frame);
        EXPECT_EQ(answer ? std::optional<int>(answer->channels.count) : std::nullopt, c.count) << c.name;
    }

    test.open();
    EXPECT_TRUE(sender.sent.isEmpty()) << "no slot is chosen on opening";
    test.selectSlot(3);
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent[0].frame.toHex(' '), sealed({0xFA, 0x40, 0x64, M, 0x06, 0, 0, 0x11, 0, 0, 0, 3}, 64).toHex(' '));
    test.receiveAnswer(slotAnswer(4, 6, 50));
    // A null pointer means that no answer for the chosen slot has come yet, which differs from a
    // slot that answered with zero channels.
    EXPECT_EQ(test.channels(), nullptr);
    test.receiveAnswer(slotAnswer(3, 6, 50));
    ASSERT_NE(test.channels(), nullptr);
    EXPECT_EQ(test.channels()->values, (QList<int>{50, 51, 52, 53, 54, 55}));
}

TEST_F(EffectChannelTestCore, WritesCarryTheSlotsCountOfValuesAndNothingGoesWithoutASlot)
{
    test.open();
    // Without a slot there is nothing to address, so neither the values nor the fill may leave a
    // frame, not even the fill for all slots.
    test.setValues({1, 2, 3});
    test.fill(true, 255);
    EXPECT_TRUE(sender.sent.isEmpty());

    test.selectSlot(7);
    // Five values are given before the channel count is known. They wait, and once the slot
    // reports 3 channels the write is cut to three.
    test.setValues({9, 9, 9, 9, 9});
    EXPECT_TRUE(sentOf(0x06, 1).isEmpty()) << "nothing is written before the slot's answer";
    test.receiveAnswer(slotAnswer(7, 3, 10));
    const QList<QByteArray> writes = sentOf(0x06, 1);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].mid(22, 5).toHex(' '), "09 09 09 00 00") << "only the three channels of the slot";
    // The slot is part of the key, so a newer write can replace a waiting one for slot 7 but not
    // one for another slot.
    EXPECT_EQ(sender.sent.last().supersedeKey, QByteArrayLiteral("effect-test/7"));
}

TEST_F(EffectChannelTestCore, ClearAndFillAreFollowedByARead)
{
    test.open();
    test.selectSlot(7);
    test.receiveAnswer(slotAnswer(7, 3, 10));
    // Scope 5 fills the chosen slot and 6 all slots. The value goes in byte 6 and the slot in byte
    // 10 in both cases, whereas reads carry the slot in byte 11.
    const struct {
        bool all;
        int value;
        int scope;
    } cases[] = {{false, 0, 5}, {true, 0, 6}, {false, 255, 5}, {true, 255, 6}};
    for (const auto& c : cases) {
        sender.sent.clear();
        test.fill(c.all, c.value);
        ASSERT_EQ(sender.sent.size(), 2);
        EXPECT_EQ(sender.sent[0].frame.toHex(' '),
                  sealed({0xFA, 0x1E, 0x64, M, 0x07, c.scope, c.value, 0, 0, 0, 7}, 30).toHex(' '));
        EXPECT_EQ(sender.sent[1].frame, EffectChannelTest::readFrame(M, 7));
        // Answers the read that the fill caused, so the next round again starts with nothing
        // outstanding.
        test.receiveAnswer(slotAnswer(7, 3, c.value));
    }
}

}  // namespace
