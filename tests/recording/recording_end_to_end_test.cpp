// Recording and segments against the simulated controller over a pty, through the real dialogs.
#include "vantor/effect/dlg_effect_light_program.h"
#include "vantor/effect/effect_time_line.h"
#include "vantor/recording/dlg_dmx_record.h"
#include "vantor/recording/dlg_dmx_time_zone.h"
#include "vantor/timeline/time_line_model.h"

#include "pty_controller_rig.h"
#include "sim/core/room_controller.h"
#include "sim/effect/effect_program_image.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An upper limit in real milliseconds. The simulator runs beside the test, so results are waited
// for, not expected at once.
constexpr int kWaitMs = 20000;
constexpr int kMode = 6;
namespace img = roomsim::effect_image;

// Runs the real page and dialogs against a simulated controller. Each test calls start, may set a
// stored length, has the page read the mode, and then compares what the dialog shows with what the
// controller holds.
class RecordingAgainstSimulator : public ::testing::Test {
protected:
    // A method of its own rather than SetUp, so a test can ask for a controller whose recordings
    // fail. An ASSERT in here leaves only this method, not the test that called it.
    void start(bool recordingFails = false)
    {
        roomsim::SimulatorOptions options;
        options.fast = true;
        // Ten recorded seconds every 20 ms.
        options.recordingReportMs = 20;
        // At this pace the 50 seconds that record waits for take five reports, about 100 ms.
        options.recordingSecondsPerReport = 10;
        options.recordingFails = recordingFails;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        // The page is built on the rig's context, and only once the connection stands.
        page.reset(static_cast<CDlgEffectLightProgram*>(makeEffectLightProgramPage(*rig->context, nullptr)));
    }

    void TearDown() override
    {
        // The page uses the rig's context, so it has to go before the rig.
        page.reset();
        rig.reset();
    }

    // The controller's own record of the mode: recording length and segments.
    QByteArray controllerImage()
    {
        QByteArray image;
        // The controller is touched only inside withController; the image is copied out, so the
        // checks work on a snapshot that no longer changes.
        rig->simulator().withController([&](roomsim::RoomController& c) { image = img::normalised(c.state().files[{17, kMode}]); });
        return image;
    }
    // Writes the length straight into the controller's file for the mode. Call it after start and
    // before chooseMode, so that the page's first read already finds it.
    void presetLength(int seconds)
    {
        rig->simulator().withController([&](roomsim::RoomController& c) {
            QByteArray& file = c.state().files[{17, kMode}];
            file = img::normalised(file);
            img::putLe16(file, img::kRecordingLength, seconds);
        });
    }
    // Fetches a fresh image at each call, so it can be used inside a wait.
    int controllerLength() { return img::le16(controllerImage(), img::kRecordingLength); }

    bool chooseMode()
    {
        // Choosing the mode only starts the read; the dialogs need the segments, so this waits
        // until the answer has been taken in.
        page->chooseMode(kMode);
        return PtyControllerRig::waitFor([&] { return page->timeLine().segmentsKnown(); }, kWaitMs);
    }

    bool told(const QString& text)
    {
        // The fake prompts log title and text joined by a bar, so the title is put in front before
        // searching.
        return PtyControllerRig::waitFor([&] { return rig->prompts.told.contains(QStringLiteral("提示|") + text); }, kWaitMs);
    }

    static QString textOf(QWidget& dialog, const char* id)
    {
        const QLabel* label = dialog.findChild<QLabel*>(QString::fromLatin1(id));
        // A missing label gives an empty text, so a wait on it runs out and fails instead of
        // crashing.
        return label ? label->text() : QString();
    }
    static void click(QWidget& dialog, const char* id)
    {
        QPushButton* button = dialog.findChild<QPushButton*>(QString::fromLatin1(id));
        ASSERT_NE(button, nullptr) << id;
        // Qt ignores click() on a disabled button, so without this check a test would fail later,
        // and less clearly.
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    }

    // Through "开始录制", the question and progress to "停止录制"; returns the seconds shown.
    int record(CDlgDMXRecord& dialog)
    {
        // Says yes to every question, unlike `answers`, which holds one reply for each.
        rig->prompts.answerYes = true;
        click(dialog, "1115");
        EXPECT_TRUE(PtyControllerRig::waitFor(
            [&] { return rig->prompts.questions.contains(QStringLiteral("数据擦除完成，开始录制数据？")); }, kWaitMs));
        // The bar also moves while the controller prepares. Waiting for the question first makes
        // sure it has been set back, so 50 here means recorded seconds.
        EXPECT_TRUE(PtyControllerRig::waitFor([&] { return dialog.session().barPosition() >= 50; }, kWaitMs));
        const int shown = dialog.session().barPosition();
        EXPECT_EQ(textOf(dialog, "1550"), QStringLiteral("%1秒").arg(shown));
        click(dialog, "1116");
        return shown;
    }

    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<CDlgEffectLightProgram> page;
};

TEST_F(RecordingAgainstSimulator, ARecordingSucceedsItsLengthReadsBackAndASegmentTakesIt)
{
    start();
    ASSERT_TRUE(chooseMode());
    CDlgDMXRecord dialog(*rig->context, page->timeLine(), kMode, page.get());
    dialog.show();
    const int shown = record(dialog);
    ASSERT_TRUE(told(QStringLiteral("录制成功")));
    // The controller went on recording until the stop reached it.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return page->timeLineModel().recordingLength() == controllerLength(); }, kWaitMs));
    const int length = controllerLength();
    // Progress may go on between reading the bar and the stop arriving, so the stored length can
    // be greater than what was shown but not less.
    EXPECT_GE(length, shown);
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return textOf(dialog, "1552") == QStringLiteral("%1秒").arg(length); }, kWaitMs));
    EXPECT_EQ(dialog.session().state(), RecordingSession::State::Idle);
    dialog.close();

    // No segment exists yet, so number 1 opens as new with the whole recording filled in, and
    // accepting it unchanged gives a block from 0 to length at position 0.
    CDlgDmxTimeZone segment(*rig->context, page->timeLine(), 1, page.get());
    click(segment, "1629");
    EXPECT_EQ(segment.result(), int(QDialog::Accepted));
    EXPECT_EQ(page->timeLineModel().row(0).blocks[0], (TimeBlock{0, length, 0}));
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return controllerImage().at(img::kSegmentCount) == 1; }, kWaitMs));
    // The times are 16-bit values in the order start, end, position, so the end of the first
    // segment is two bytes in.
    EXPECT_EQ(img::le16(controllerImage(), img::kSegmentTimes + 2), length);
}

TEST_F(RecordingAgainstSimulator, AFailedRecordingSaysSoAndLeavesNoLength)
{
    start(true);
    // Starts from a length other than 0, so the 0 at the end can only come from the failed
    // recording.
    presetLength(90);
    ASSERT_TRUE(chooseMode());
    CDlgDMXRecord dialog(*rig->context, page->timeLine(), kMode, page.get());
    dialog.show();
    EXPECT_EQ(textOf(dialog, "1552"), QStringLiteral("90秒"));
    record(dialog);
    // A failed recording also leaves the old one erased, and the dialog has to read that back from
    // the controller.
    ASSERT_TRUE(told(QStringLiteral("录制失败")));
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return textOf(dialog, "1552") == QStringLiteral("0秒"); }, kWaitMs));
    EXPECT_EQ(controllerLength(), 0);
}

TEST_F(RecordingAgainstSimulator, FourSegmentsOf600SecondsDoNotPass2000Seconds)
{
    start();
    presetLength(600);
    ASSERT_TRUE(chooseMode());
    // Each segment is accepted with its preset range of 600 seconds and placed after the one
    // before, which gives the positions 0, 600 and 1200 and fills 1800 seconds.
    for (int n = 1; n <= 3; ++n) {
        CDlgDmxTimeZone segment(*rig->context, page->timeLine(), n, page.get());
        click(segment, "1629");
        ASSERT_EQ(segment.result(), int(QDialog::Accepted)) << n;
    }
    CDlgDmxTimeZone fourth(*rig->context, page->timeLine(), 4, page.get());
    click(fourth, "1629");
    // A fourth block would end at 2400 seconds, past the limit of 2000, so the dialog refuses it
    // and the model and the controller both stay at three.
    EXPECT_NE(fourth.result(), int(QDialog::Accepted));
    EXPECT_TRUE(told(QStringLiteral("时间块已到2000秒，不可以继续添加。")));
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return controllerImage().at(img::kSegmentCount) == 3; }, kWaitMs));
    const QByteArray image = controllerImage();
    std::vector<int> positions;
    // A segment takes six bytes and its position is the third value, so the second segment's
    // position is at offset 6 + 4 = 10.
    for (int i = 0; i < 3; ++i)
        positions.push_back(img::le16(image, img::kSegmentTimes + 6 * i + 4));
    EXPECT_EQ(positions, (std::vector<int>{0, 600, 1200}));
    EXPECT_EQ(page->timeLineModel().row(0).count, 3);
}

TEST_F(RecordingAgainstSimulator, DeletingTheRecordingReadsItsLengthBack)
{
    start();
    presetLength(200);
    ASSERT_TRUE(chooseMode());
    CDlgDMXRecord dialog(*rig->context, page->timeLine(), kMode, page.get());
    dialog.show();
    EXPECT_EQ(textOf(dialog, "1552"), QStringLiteral("200秒"));
    // A single prepared yes: deleting asks one question.
    rig->prompts.answers = {true};
    click(dialog, "1119");
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return textOf(dialog, "1552") == QStringLiteral("0秒"); }, kWaitMs));
    EXPECT_EQ(page->timeLineModel().recordingLength(), 0);
    EXPECT_EQ(controllerLength(), 0);
}

TEST_F(RecordingAgainstSimulator, ClosingWhileRecordingStopsTheController)
{
    start();
    ASSERT_TRUE(chooseMode());
    // Held by pointer so that it can be destroyed in the middle of the test. What follows then has
    // to work without the dialog.
    auto dialog = std::make_unique<CDlgDMXRecord>(*rig->context, page->timeLine(), kMode, page.get());
    dialog->show();
    rig->prompts.answerYes = true;
    click(*dialog, "1115");
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog->session().barPosition() >= 30; }, kWaitMs));
    dialog->reject();
    EXPECT_TRUE(told(CDlgDMXRecord::stoppedOnCloseText()));
    dialog.reset();
    // The controller stored what it had and answers no more progress.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return controllerLength() >= 30; }, kWaitMs));
    // The page's time line does the reading, so the model still gets the stored length after the
    // dialog is gone.
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return page->timeLineModel().recordingLength() == controllerLength(); }, kWaitMs));
}

}  // namespace
