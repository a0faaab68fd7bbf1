#pragma once
// An effect time line of groups 1, 5 and 7 in mode 2 with four blocks (group 1: 0-10, 10-20,
// 20-30 s; group 5: 100-140 s), shown in a 700 x 300 view, for the view's widget tests.
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/dlg_sound_control_time_line.h"
#include "vantor/timeline/time_line_strips.h"

#include "fake_scheduler.h"
#include "group_blocks_packet.h"
#include "recording_frame_sender.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>

class ThreeGroupTimeLine : public ::testing::Test {
protected:
    static constexpr std::uint8_t kModel = 0xB3;

    ThreeGroupTimeLine() : timeLine(model, sender, scheduler, [] { return kModel; }), view(model, timeLine)
    {
        std::array<bool, 30> inUse{};
        inUse[0] = inUse[4] = inUse[6] = true;  // groups 1, 5, 7
        model.setGroups(inUse, {});
        model.setUp(TimeLineMode::Effect, RowKind::EffectMaster, RowKind::EffectGroup);
        timeLine.setMode(2);
        timeLine.readMode();
        timeLine.receiveGroupBlocksPacket(
            groupBlocksPacket(1, 4, {{1, 0, 10}, {1, 10, 20}, {1, 20, 30}, {5, 100, 140}}));
        view.resize(700, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    CMyStatic* strip(int r) { return view.scrolling()->timeLine()->strip(r); }

    TimeLineModel model;
    FakeScheduler scheduler;
    RecordingFrameSender sender;
    EffectTimeLine timeLine;
    CDlgSoundControlTimeLine view;
};
