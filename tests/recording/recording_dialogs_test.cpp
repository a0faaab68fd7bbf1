// The recording and segment dialogs on a page context of fakes: what they show and send.
#include "vantor/effect/dlg_effect_light_program.h"
#include "vantor/effect/effect_menu_items.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/recording/dlg_dmx_record.h"
#include "vantor/recording/dlg_dmx_time_zone.h"

#include "fake_page_context.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::uint8_t kDialogModel = 0xB3;
constexpr int kMode = 4;

// Builds a sealed 20-byte answer of command 0x61; the pairs are offsets and values, such as {7, 1}
// for a recording that ended well.
QByteArray reply(std::uint8_t sub, std::initializer_list<std::pair<int, int>> at = {})
{
    return answer_frames::sealed({0xFD, 20, 0x61, kDialogModel, sub}, 20, at);
}

// The controller's segments answer for the mode: these segments of a recording of `length` s.
QByteArray segmentsAnswer(int length, const std::vector<TimeBlock>& segments = {})
{
    effect_frames::Segments s;
    s.count = int(segments.size());
    for (size_t i = 0; i < segments.size(); ++i) {
        s.segments[i] = segments[i];
        s.enabled[i] = true;
    }
    s.recordingLength = length;
    // Reuses the program's own write frame as the answer, as both share one layout. Only the head
    // byte and the action byte differ.
    QByteArray frame = effect_frames::segmentsWrite(kDialogModel, kMode, s);
    frame[0] = char(0xFD);
    frame[5] = 0;
    // The two changed bytes make the old sum wrong, so it is cut off at byte 79 and a new one
    // brings the frame back to 80 bytes.
    return answer_frames::sealed(frame.left(79), 80);
}

// A connected time line that has already read its mode: a recording of 120 s with the given
// segments. Tests open a dialog on it, answer as the controller would through the dispatcher, and
// compare the frames sent.
struct DialogRig {
    explicit DialogRig(std::vector<TimeBlock> shown = {{0, 30, 0}}) : segments(std::move(shown))
    {
        fake.status.connectAs(kDialogModel);
        timeLine = std::make_unique<EffectTimeLine>(model, fake.sender, fake.scheduler, [] { return kDialogModel; });
        // The time line must be attached before the answer is dispatched, or the answer would not
        // reach it.
        timeLine->attach(fake.dispatcher);
        timeLine->setMode(kMode);
        timeLine->readMode();
        fake.dispatcher.dispatch(segmentsAnswer(120, segments));
        // Lets the work due in the next second run and then forgets the frames of this first read,
        // so takeSent begins with what the dialog itself sends.
        fake.scheduler.advance(1000);
        fake.sender.sent.clear();
    }

    // Sub-command (byte 4) and action (byte 5) of each frame sent, then forgotten.
    std::vector<std::pair<int, int>> takeSent()
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& s : fake.sender.sent)
            out.emplace_back(std::uint8_t(s.frame[4]), std::uint8_t(s.frame[5]));
        fake.sender.sent.clear();
        return out;
    }

    // Kept so that a test can repeat the same segments in a later answer with another recording
    // length.
    std::vector<TimeBlock> segments;
    FakePageContext fake;
    TimeLineModel model;
    // Declared after the fakes and the model it is built from, so it is destroyed before them.
    std::unique_ptr<EffectTimeLine> timeLine;
};

// Finds a control by its object name. A missing one is reported with its id and comes back as
// null; ASSERT cannot be used here because the function returns a value.
template <typename T>
T* control(QWidget& dialog, const char* id)
{
    T* found = dialog.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

TEST(RecordingDialog, OpensWithTheRecordingLengthAndOnlyStopRecordingOff)
{
    DialogRig rig;
    CDlgDMXRecord dialog(rig.fake.context, *rig.timeLine, kMode);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DMX录制-模式4"));
    // Two bars are involved: 1551 shows the length already stored, while 1549 follows a running
    // recording and ends at 600.
    EXPECT_EQ(control<QProgressBar>(dialog, "1551")->value(), 120);
    EXPECT_EQ(control<QLabel>(dialog, "1552")->text(), QStringLiteral("120秒"));
    EXPECT_EQ(control<QLabel>(dialog, "1442")->text(), QStringLiteral("录制进度："));
    EXPECT_EQ(control<QLabel>(dialog, "1550")->text(), QStringLiteral("秒"));
    EXPECT_EQ(control<QProgressBar>(dialog, "1549")->maximum(), 600);
    for (const char* id : {"1115", "1117", "1118", "1119"})
        EXPECT_TRUE(control<QPushButton>(dialog, id)->isEnabled()) << id;
    QPushButton* stop = control<QPushButton>(dialog, "1116");
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(stop->toolTip().isEmpty());

    // The dialog is already open when the connection drops, so its buttons must follow the status
    // by themselves and give the reason in the tooltip.
    rig.fake.status.setConnected(false);
    EXPECT_FALSE(control<QPushButton>(dialog, "1115")->isEnabled());
    EXPECT_EQ(control<QPushButton>(dialog, "1115")->toolTip(), QStringLiteral("请先连接控制器。"));
}

TEST(RecordingDialog, ARecordingThroughTheQuestionToSuccessReadsTheLengthAgain)
{
    DialogRig rig;
    CDlgDMXRecord dialog(rig.fake.context, *rig.timeLine, kMode);
    auto& prompts = rig.fake.prompts;
    // Queued in the order the questions come: first overwriting the old data, then starting once
    // the erase is done.
    prompts.answers = {true, true};

    control<QPushButton>(dialog, "1115")->click();
    EXPECT_EQ(prompts.questions.value(0), QStringLiteral("进入学习将覆盖原有录制数据，是否继续？"));
    // Action 0x9E is sent twice in one recording: here to have the old data erased, and again
    // after the second question to start recording.
    EXPECT_EQ(rig.takeSent(), (std::vector<std::pair<int, int>>{{0x00, 0x9E}}));
    EXPECT_EQ(control<QLabel>(dialog, "1442")->text(), QStringLiteral("录制工作正在准备中，请稍后..."));
    EXPECT_TRUE(control<QPushButton>(dialog, "1116")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(dialog, "1115")->isEnabled());

    // Sub-command 0xA4 reports the erase as done. The question about it is posted, so it appears
    // only when the scheduler runs.
    rig.fake.dispatcher.dispatch(reply(0xA4));
    rig.fake.scheduler.advance(0);
    EXPECT_EQ(prompts.questions.value(1), QStringLiteral("数据擦除完成，开始录制数据？"));
    EXPECT_EQ(rig.takeSent(), (std::vector<std::pair<int, int>>{{0x00, 0x9E}}));

    // The seconds are split low byte first over bytes 11 and 12: 0x2C and 0x01 make 0x012C, which
    // is 300.
    rig.fake.dispatcher.dispatch(reply(0x00, {{5, 0x9D}, {11, 0x2C}, {12, 0x01}}));
    EXPECT_EQ(control<QLabel>(dialog, "1550")->text(), QStringLiteral("300秒"));
    EXPECT_EQ(control<QProgressBar>(dialog, "1549")->value(), 300);

    control<QPushButton>(dialog, "1116")->click();
    EXPECT_EQ(rig.takeSent(), (std::vector<std::pair<int, int>>{{0x00, 0x9F}}));
    EXPECT_EQ(control<QLabel>(dialog, "1442")->text(), QStringLiteral("正在生成录制文件，请稍后..."));

    // Byte 7 of the end report is the result, and 1 means success. The 200 ms give the posted
    // message and the new read of the segments time to run.
    rig.fake.dispatcher.dispatch(reply(0xA5, {{7, 1}}));
    rig.fake.scheduler.advance(200);
    EXPECT_EQ(prompts.told, QStringList{QStringLiteral("提示|录制成功")});
    EXPECT_EQ(rig.takeSent(), (std::vector<std::pair<int, int>>{{0x91, 0x00}}));
    // The dialog has only asked for the new length so far. Label and model change when this answer
    // arrives, not when the recording ends.
    rig.fake.dispatcher.dispatch(segmentsAnswer(300, rig.segments));
    EXPECT_EQ(control<QLabel>(dialog, "1552")->text(), QStringLiteral("300秒"));
    EXPECT_EQ(rig.model.recordingLength(), 300);
    EXPECT_TRUE(control<QPushButton>(dialog, "1115")->isEnabled());
}

// Rejecting the dialog must stop the controller and read the length again at once: both frames are
// there without the clock moving.
TEST(RecordingDialog, ClosingWhileRecordingSendsTheStopAndSaysSo)
{
    DialogRig rig;
    CDlgDMXRecord dialog(rig.fake.context, *rig.timeLine, kMode);
    rig.fake.prompts.answers = {true, true};
    control<QPushButton>(dialog, "1115")->click();
    rig.fake.dispatcher.dispatch(reply(0xA4));
    rig.fake.scheduler.advance(0);
    rig.takeSent();
    dialog.reject();
    EXPECT_EQ(rig.takeSent(), (std::vector<std::pair<int, int>>{{0x00, 0x9F}, {0x91, 0x00}}));
    EXPECT_EQ(rig.fake.prompts.told, QStringList{QStringLiteral("提示|") + CDlgDMXRecord::stoppedOnCloseText()});
}

TEST(RecordingDialog, DeleteAsksFirstThenReadsTheLengthAgain)
{
    // Runs both answers, since a no must send nothing at all, neither the delete (0x04) nor the
    // read (0x91) that follows it.
    for (bool yes : {false, true}) {
        DialogRig rig;
        CDlgDMXRecord dialog(rig.fake.context, *rig.timeLine, kMode);
        rig.fake.prompts.answers = {yes};
        control<QPushButton>(dialog, "1119")->click();
        EXPECT_EQ(rig.fake.prompts.questions, QStringList{QStringLiteral("将要删除录制数据，是否继续？")});
        // The frames are taken only after 200 ms, so a read that waits behind the delete is
        // included.
        rig.fake.scheduler.advance(200);
        const auto expected = yes ? std::vector<std::pair<int, int>>{{0x00, 0x04}, {0x91, 0x00}}
                                  : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(rig.takeSent(), expected) << yes;
    }
}

TEST(SegmentDialog, ANewSegmentStartsAtTheWholeRecordingAndIsPlacedAfterTheLast)
{
    DialogRig rig;
    // One segment exists, so number 2 is the next free one and the dialog opens as new, with the
    // whole recording from 0 to 120 filled in.
    CDlgDmxTimeZone dialog(rig.fake.context, *rig.timeLine, 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建-时间块2"));
    EXPECT_EQ(control<QLineEdit>(dialog, "1627")->text(), QStringLiteral("0"));
    EXPECT_EQ(control<QLineEdit>(dialog, "1628")->text(), QStringLiteral("120"));

    // Start and end both at 50 make an empty range. The dialog must refuse it, stay open and send
    // nothing.
    control<QLineEdit>(dialog, "1627")->setText(QStringLiteral("50"));
    control<QLineEdit>(dialog, "1628")->setText(QStringLiteral("50"));
    control<QPushButton>(dialog, "1629")->click();
    EXPECT_EQ(rig.fake.prompts.told, QStringList{QStringLiteral("提示|数据不在合理范围内，请重新输入")});
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(rig.takeSent().empty());

    control<QLineEdit>(dialog, "1628")->setText(QStringLiteral("70"));
    control<QPushButton>(dialog, "1629")->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The new block plays seconds 50 to 70. Its position is 30 because the first block starts at 0
    // and lasts 30 seconds.
    EXPECT_EQ(rig.model.row(0).blocks[1], (TimeBlock{50, 70, 30}));
    // For sub-command 0x91 the action byte tells a write (1) from a read (0).
    EXPECT_EQ(rig.takeSent(), (std::vector<std::pair<int, int>>{{0x91, 0x01}}));
}

TEST(SegmentDialog, AnEditedSegmentShowsItsRangeAndPushesTheLaterOnes)
{
    DialogRig rig({{0, 30, 0}, {10, 20, 40}});
    CDlgDmxTimeZone dialog(rig.fake.context, *rig.timeLine, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("编辑-时间块1"));
    EXPECT_EQ(control<QLineEdit>(dialog, "1628")->text(), QStringLiteral("30"));
    control<QLineEdit>(dialog, "1628")->setText(QStringLiteral("45"));
    control<QPushButton>(dialog, "1629")->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // Lengthening the first block from 30 to 45 adds 15 seconds, so the second one moves from 40
    // to 55 and the gap of 10 seconds between them stays.
    EXPECT_EQ(rig.model.row(0).blocks[1].position, 55);

    // Cancel changes nothing.
    CDlgDmxTimeZone again(rig.fake.context, *rig.timeLine, 1);
    control<QLineEdit>(again, "1628")->setText(QStringLiteral("60"));
    control<QPushButton>(again, "1148")->click();
    // Still 45 from the accepted edit; the 60 typed before cancelling never reached the model.
    EXPECT_EQ(rig.model.row(0).blocks[0].end, 45);
}

// The effect page's own table opens these dialogs, modally, for the page's mode.
TEST(EffectPageOpens, TheRecordingButtonAndTheMasterRowCommandsOpenTheDialogs)
{
    FakePageContext fake;
    fake.status.connectAs(kDialogModel);
    std::unique_ptr<CDlgEffectLightProgram> page(
        static_cast<CDlgEffectLightProgram*>(makeEffectLightProgramPage(fake.context, nullptr)));
    page->chooseMode(kMode);
    fake.dispatcher.dispatch(segmentsAnswer(120, {{0, 30, 0}}));

    QStringList captions;
    // Must be called before each action that opens a dialog, since a modal dialog holds up the
    // caller until it is closed. The zero timer fires inside the dialog's own event loop, notes
    // its class and title, and rejects it so that the test can go on.
    const auto closeWhenOpen = [&captions] {
        QTimer::singleShot(0, [&captions] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            captions << QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ') + modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
    };
    closeWhenOpen();
    page->recordingButton()->click();
    closeWhenOpen();
    // One segment is loaded, so the new one becomes number 2, while the edit command names block 1
    // itself.
    page->runMenuCommand(EffectMenuCommand::NewSegment, 0, 0);
    closeWhenOpen();
    page->runMenuCommand(EffectMenuCommand::EditSegment, 0, 1);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("CDlgDMXRecord DMX录制-模式4"), QStringLiteral("CDlgDmxTimeZone 新建-时间块2"),
                                     QStringLiteral("CDlgDmxTimeZone 编辑-时间块1")}));
}

}  // namespace
