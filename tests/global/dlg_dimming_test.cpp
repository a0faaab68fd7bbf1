/*
 * Tests the dimming dialog against a fake page context: answers are pushed through its dispatcher
 * and the frames the dialog sends are collected by its sender. Two 95-byte records are involved,
 * scene 25 with the controllable flags and lower limits and scene 26 with the upper limits. The
 * dialog reads both when it opens, and an edit changes one byte of the record as received and
 * sends the whole of it back, so an edit made earlier is held until that record comes. Closing the
 * dialog by any of the three ways tried here ends the dimming settings with one last frame.
 */
#include "vantor/global/dlg_dimming.h"

#include "fake_page_context.h"

#include "common/controller_protocol.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kModel = 0xB3;

// A light-scene record as the controller answers a read, with every byte set so that a write
// that loses one shows.
QByteArray sceneAnswer(int scene, std::uint8_t fill)
{
    QByteArray record(95, char(fill));
    record[0] = char(0xFD);
    record[1] = char(95);
    record[2] = char(0x31);
    record[3] = char(kModel);
    record[4] = char(scene);
    // For the four circuits, bytes 8 to 11 say whether each is controllable, where 10 means yes,
    // and bytes 20 to 23 hold the limits, here 20, 22, 24 and 26.
    for (int i = 0; i < 4; ++i) {
        record[8 + i] = char(10);
        record[20 + i] = char(20 + 2 * i);
    }
    return record;
}

// Byte 94 is the checksum of the 94 bytes before it, so this has to come after the last change to
// a record. The record is taken by value and the caller's stays unsealed.
QByteArray sealed(QByteArray record)
{
    record[94] = char(controller_protocol::checksum(record, 94));
    return record;
}

class DimmingDialogTest : public ::testing::Test {
protected:
    DimmingDialogTest()
    {
        // Connected before the dialog is built, so the reads it sends on opening carry this model
        // code.
        fakes.status.connectAs(kModel);
        dialog = std::make_unique<CDlgDimming>(fakes.context);
        dialog->show();
    }

    // Byte 2 is the command: 0x31 reads a scene record, 0x32 writes one, and 0x64 is used in
    // ending the dimming settings.
    QList<QByteArray> sentWith(std::uint8_t command) const
    {
        QList<QByteArray> frames;
        for (const auto& sent : fakes.sender.sent)
            if (std::uint8_t(sent.frame[2]) == command)
                frames << sent.frame;
        return frames;
    }
    QList<QByteArray> writesOf(int scene) const
    {
        QList<QByteArray> frames;
        for (const QByteArray& frame : sentWith(0x32))
            if (frame[4] == char(scene))
                frames << frame;
        return frames;
    }
    QList<QByteArray> endsOfDimming() const
    {
        QList<QByteArray> frames;
        for (const QByteArray& frame : sentWith(0x64))
            if (frame[4] == char(0x09))
                frames << frame;
        return frames;
    }
    void answerBoth()
    {
        // The two fills differ, so bytes taken from the wrong record would show.
        fakes.dispatcher.dispatch(sealed(sceneAnswer(25, 0x25)));
        fakes.dispatcher.dispatch(sealed(sceneAnswer(26, 0x26)));
    }

    // Declared before the dialog so that it outlives it; the dialog may still send while being
    // destroyed.
    FakePageContext fakes;
    std::unique_ptr<CDlgDimming> dialog;
};

TEST_F(DimmingDialogTest, OpeningReadsBothRecords)
{
    const QList<QByteArray> reads = sentWith(0x31);
    ASSERT_EQ(reads.size(), 2);
    // 0a is the frame's length of 10 and 19 is scene 25 in hex.
    EXPECT_EQ(reads[0].left(5).toHex(' '), QByteArray("fa 0a 31 b3 19"));
    EXPECT_EQ(std::uint8_t(reads[1][4]), 26);
}

TEST_F(DimmingDialogTest, AnswersFillTheControls)
{
    QByteArray lower = sceneAnswer(25, 0);
    // 11 is the value the dialog itself writes for a circuit that is not controllable.
    lower[9] = char(11);
    lower[10] = char(99);   // anything but 10 is "不可控"
    lower[21] = char(40);
    lower[22] = char(120);  // no limit: left as it was
    fakes.dispatcher.dispatch(sealed(lower));
    QByteArray upper = sceneAnswer(26, 0);
    // Index 3 is the fourth circuit, in byte 20 + 3 = 23.
    upper[23] = char(60);
    fakes.dispatcher.dispatch(sealed(upper));

    EXPECT_EQ(dialog->controllableCombo(0)->currentText(), QStringLiteral("可控"));
    EXPECT_EQ(dialog->controllableCombo(1)->currentText(), QStringLiteral("不可控"));
    EXPECT_EQ(dialog->controllableCombo(2)->currentText(), QStringLiteral("不可控"));
    EXPECT_EQ(dialog->lowerCombo(1)->currentText(), QStringLiteral("40"));
    EXPECT_EQ(dialog->lowerSlider(1)->value(), 40);
    EXPECT_EQ(dialog->lowerCombo(2)->currentText(), QStringLiteral("0"));
    EXPECT_EQ(dialog->upperCombo(3)->currentText(), QStringLiteral("60"));
    EXPECT_EQ(dialog->upperSlider(3)->value(), 60);
    EXPECT_TRUE(sentWith(0x32).isEmpty()) << "filling writes nothing back";
}

TEST_F(DimmingDialogTest, EachEditWritesOnlyItsByteOfTheReceivedRecord)
{
    struct Case {
        const char* what;
        std::function<void(CDlgDimming&)> edit;
        int scene;
        int byte;
        std::uint8_t value;
    };
    // The limit lists go up in twos, so index 15 is 30 and index 50 is 100. A circuit's byte is 8
    // or 20 plus its index: the third circuit's flag is byte 10.
    const Case cases[] = {
        {"不可控 for circuit 3", [](CDlgDimming& d) { d.controllableCombo(2)->setCurrentIndex(1); }, 25, 10, 11},
        {"lower limit 30 for circuit 1", [](CDlgDimming& d) { d.lowerCombo(0)->setCurrentIndex(15); }, 25, 20, 30},
        {"upper limit 60 for circuit 1", [](CDlgDimming& d) { d.upperCombo(0)->setCurrentIndex(30); }, 26, 20, 60},
        {"upper limit 100 for circuit 4", [](CDlgDimming& d) { d.upperCombo(3)->setCurrentIndex(50); }, 26, 23, 100},
    };
    for (const Case& c : cases) {
        dialog = std::make_unique<CDlgDimming>(fakes.context);
        dialog->show();
        answerBoth();
        // Cleared after the old dialog has gone and the new one has sent its reads, so what is
        // left comes from the edit.
        fakes.sender.sent.clear();
        // Gives 0x25 for scene 25 and 0x26 for scene 26, the same fills as in answerBoth().
        const QByteArray before = sceneAnswer(c.scene, std::uint8_t(0x25 + c.scene - 25));
        c.edit(*dialog);
        const QList<QByteArray> writes = writesOf(c.scene);
        ASSERT_EQ(writes.size(), 1) << c.what;
        EXPECT_TRUE(writesOf(c.scene == 25 ? 26 : 25).isEmpty()) << c.what;
        const QByteArray& frame = writes[0];
        ASSERT_EQ(frame.size(), 95) << c.what;
        EXPECT_EQ(std::uint8_t(frame[0]), 0xFA) << c.what;
        EXPECT_EQ(std::uint8_t(frame[1]), 95) << c.what;
        EXPECT_EQ(std::uint8_t(frame[2]), 0x32) << c.what;
        EXPECT_EQ(std::uint8_t(frame[c.byte]), c.value) << c.what;
        EXPECT_EQ(std::uint8_t(frame[94]), controller_protocol::checksum(frame, 94)) << c.what;
        // Starts after the header, whose first and third bytes differ between an answer and a
        // write, and stops before the checksum.
        for (int i = 4; i < 94; ++i) {
            if (i != c.byte) {
                EXPECT_EQ(frame[i], before[i]) << c.what << ": byte " << i << " kept";
            }
        }
    }
}

TEST_F(DimmingDialogTest, NothingIsWrittenBeforeItsRecordCame)
{
    // The two edits belong to different records: the upper limit to scene 26, the controllable
    // flag to scene 25.
    dialog->upperCombo(1)->setCurrentIndex(30);
    dialog->controllableCombo(0)->setCurrentIndex(1);
    EXPECT_TRUE(sentWith(0x32).isEmpty()) << "neither record has come";

    fakes.dispatcher.dispatch(sealed(sceneAnswer(26, 0x26)));
    const QList<QByteArray> upper = writesOf(26);
    ASSERT_EQ(upper.size(), 1) << "the held edit goes out onto the record as it came";
    EXPECT_EQ(std::uint8_t(upper[0][21]), 60);
    // Byte 30 has no control in the dialog; its fill shows that the write was built on the
    // received record and not on an empty one.
    EXPECT_EQ(std::uint8_t(upper[0][30]), 0x26);
    EXPECT_EQ(std::uint8_t(upper[0][1]), 95);
    EXPECT_EQ(std::uint8_t(upper[0][94]), controller_protocol::checksum(upper[0], 94));
    // Scene 25 has not been answered, so its edit goes on waiting.
    EXPECT_TRUE(writesOf(25).isEmpty());
}

TEST_F(DimmingDialogTest, DraggingFollowsInTheListAndSendsOnRelease)
{
    answerBoth();
    fakes.sender.sent.clear();
    QSlider* slider = dialog->lowerSlider(2);
    slider->setSliderDown(true);
    slider->setSliderPosition(37);
    // 41 lies between two entries of the list, which shows 40.
    slider->setSliderPosition(41);
    EXPECT_EQ(dialog->lowerCombo(2)->currentText(), QStringLiteral("40"));
    EXPECT_TRUE(sentWith(0x32).isEmpty()) << "a drag sends nothing";
    // Ending the drag is what commits it, giving one write for the whole movement.
    slider->setSliderDown(false);
    const QList<QByteArray> writes = writesOf(25);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(std::uint8_t(writes[0][22]), 40) << "the list's number, not the slider's";
}

TEST_F(DimmingDialogTest, EveryWayOfClosingEndsTheDimmingSettingsOnce)
{
    // Qt takes different paths here: Esc makes a QDialog reject, while close() sends it a close
    // event.
    const std::pair<const char*, std::function<void(CDlgDimming&)>> ways[] = {
        {"取消", [](CDlgDimming& d) { d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); }},
        {"Esc", [](CDlgDimming& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"title bar", [](CDlgDimming& d) { d.close(); }},
    };
    for (const auto& [what, closeIt] : ways) {
        dialog = std::make_unique<CDlgDimming>(fakes.context);
        dialog->show();
        answerBoth();
        // Drops the opening reads and whatever the previous dialog sent as it was replaced, so the
        // counts below belong to this way of closing.
        fakes.sender.sent.clear();
        closeIt(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << what;
        ASSERT_EQ(endsOfDimming().size(), 1) << what << ": sent as it closes";
        // Destroying the dialog after it has closed must not send the ending frame a second time.
        dialog.reset();
        const QList<QByteArray> ends = endsOfDimming();
        ASSERT_EQ(ends.size(), 1) << what << ": and only once";
        EXPECT_EQ(ends[0].size(), 20) << what;
        EXPECT_EQ(std::uint8_t(ends[0][3]), kModel) << what;
        EXPECT_EQ(ends[0].mid(6, 4), QByteArray("\x4B\x56\x4C\x47", 4)) << what << ": the guard";
        EXPECT_EQ(fakes.sender.sent.last().frame, ends[0]) << what << ": nothing after it";
    }
}

}  // namespace
