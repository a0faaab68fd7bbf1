// The recording dialog against roomsim in-process: the controller's progress reports come on the
// rig's fake clock, at its pace of one recorded second a second.
#include "vantor/effect/effect_time_line.h"
#include "vantor/recording/dlg_dmx_record.h"
#include "vantor/timeline/time_line_model.h"

#include "controller_rig.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Checks the pace of progress without waiting in real time: every wait moves the rig's fake clock,
// and the limits given to runUntil are in its milliseconds.
TEST(RecordingOnTheFakeClock, ProgressFollowsTheControllersPaceUntilTheStop)
{
    ControllerRig rig;
    TimeLineModel model;
    EffectTimeLine timeLine(model, rig.context.sender, rig.context.scheduler, [&rig] { return rig.session().modelCode(); });
    timeLine.attach(rig.context.dispatcher);
    timeLine.setMode(2);
    timeLine.readMode();
    // The dialog takes its first length from the time line, so the segments have to be read before
    // it is built.
    ASSERT_TRUE(rig.runUntil([&] { return timeLine.segmentsKnown(); }, 5000));

    CDlgDMXRecord dialog(rig.context, timeLine, 2);
    rig.prompts.answerYes = true;
    dialog.findChild<QPushButton*>(QStringLiteral("1115"))->click();
    ASSERT_TRUE(rig.runUntil([&] { return dialog.session().state() == RecordingSession::State::Recording; }, 5000));
    // Taken only once the session is recording, so the time spent erasing is not part of the
    // measurement.
    const qint64 started = rig.scheduler.nowMs();
    ASSERT_TRUE(rig.runUntil([&] { return dialog.session().barPosition() >= 30; }, 60000));
    // Thirty recorded seconds at one a second are 30000 ms. The margin of 1500 ms leaves room for
    // the first report's offset and the delays on the line.
    EXPECT_NEAR(double(rig.scheduler.nowMs() - started), 30000.0, 1500.0);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("1550"))->text(), QStringLiteral("30秒"));

    dialog.findChild<QPushButton*>(QStringLiteral("1116"))->click();
    ASSERT_TRUE(rig.runUntil([&] { return rig.prompts.told.contains(QStringLiteral("提示|录制成功")); }, 5000));
    // At least 30 and not exactly 30, since the controller may record a little more before the
    // stop reaches it.
    ASSERT_TRUE(rig.runUntil([&] { return model.recordingLength() >= 30; }, 5000));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("1552"))->text(), QStringLiteral("%1秒").arg(model.recordingLength()));
}

}  // namespace
