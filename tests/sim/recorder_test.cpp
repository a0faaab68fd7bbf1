// The simulated controller's DMX recorder: how it answers each action in each state, and its
// progress reports on the clock.
#include "pc_line.h"
#include "sim/core/frame_intake.h"
#include "sim/core/room_controller.h"
#include "sim/effect/effect_program_image.h"

#include <gtest/gtest.h>

#include <vector>

using namespace roomsim;

namespace {

// Used both as the mode in the control frames and as the index of file 17, where the recording's
// length is looked up.
constexpr int kMode = 9;

// Byte 5 selects the action and byte 7 the mode. The 19 bytes and the appended checksum add up to
// the 20 given in byte 1.
QByteArray control(int action, int mode = kMode)
{
    QByteArray bytes(19, '\0');
    bytes[0] = char(0xFA);
    bytes[1] = 20;
    bytes[2] = 0x61;
    bytes[3] = char(0xB3);
    bytes[5] = char(action);
    bytes[7] = char(mode);
    bytes[10] = 4;
    return pc::withChecksum(bytes);
}

// Joins an intake and a controller directly, without a line or a thread. Time is a plain number
// handed to tick, so a test can pass through minutes of recording without waiting.
struct RecorderRig {
    explicit RecorderRig(ControllerSettings settings = {}) : controller(settings) {}

    // What the controller says to a frame: (sub-command, byte 7) of each answer.
    std::vector<std::pair<int, int>> send(const QByteArray& frame)
    {
        // An empty result means the controller stayed quiet, which several tests check for.
        // Answers are assumed to have at least 8 bytes.
        std::vector<std::pair<int, int>> out;
        for (const Unit& unit : intake.feed(frame))
            for (const Answer& a : controller.handle(unit))
                out.emplace_back(std::uint8_t(a.bytes[4]), std::uint8_t(a.bytes[7]));
        return out;
    }
    // The seconds of each progress report sent up to `nowMs`.
    std::vector<int> reportsAt(long long nowMs)
    {
        // Also moves the controller's clock forward, so calls must be made with rising times. The
        // seconds are stored low byte first: 600 is 58 02.
        std::vector<int> out;
        for (const Answer& a : controller.tick(nowMs)) {
            EXPECT_EQ(std::uint8_t(a.bytes[5]), 0x9D);
            out.push_back(std::uint8_t(a.bytes[11]) | (std::uint8_t(a.bytes[12]) << 8));
        }
        return out;
    }
    // Normalising first lets a missing or empty file be read too; its length then counts as 0.
    int length()
    {
        const QByteArray image = effect_image::normalised(controller.state().files[{17, kMode}]);
        return effect_image::le16(image, effect_image::kRecordingLength);
    }

    RoomController controller;
    FrameIntake intake;
};

using Answers = std::vector<std::pair<int, int>>;

TEST(Recorder, EraseStartStopStoresTheLength)
{
    RecorderRig rig;
    rig.controller.state().files[{17, kMode}] = effect_image::normalised({});
    // A length of 77 is planted so that the erase has something visible to clear.
    effect_image::putLe16(rig.controller.state().files[{17, kMode}], effect_image::kRecordingLength, 77);

    // The same action 9E means different things by state: the first one erases and is answered
    // with A4, the second starts recording without an answer, and a third during recording is
    // ignored.
    EXPECT_EQ(rig.send(control(0x9E)), (Answers{{0xA4, kMode}}));
    EXPECT_EQ(rig.length(), 0);
    EXPECT_TRUE(rig.reportsAt(0).empty());
    EXPECT_TRUE(rig.send(control(0x9E)).empty());
    // The first tick after the start only sets the zero point, here 10,000 ms. Half a second later
    // nothing is due, at 11,000 the first second is reported, and at 14,200 the 4.2 seconds count
    // as 4.
    EXPECT_TRUE(rig.reportsAt(10'000).empty());  // the clock starts
    EXPECT_TRUE(rig.controller.wantsTicks());
    EXPECT_TRUE(rig.reportsAt(10'500).empty());
    EXPECT_EQ(rig.reportsAt(11'000), std::vector<int>{1});
    EXPECT_EQ(rig.reportsAt(14'200), std::vector<int>{4});  // one report for the three seconds
    EXPECT_TRUE(rig.send(control(0x9E)).empty());           // already recording
    // The result 1 means a recording was kept; its length is the last reported second count, 4.
    EXPECT_EQ(rig.send(control(0x9F)), (Answers{{0xA5, 1}}));
    EXPECT_EQ(rig.length(), 4);
    EXPECT_TRUE(rig.reportsAt(20'000).empty());
    // With the recording over, the controller no longer asks to be called on the clock.
    EXPECT_FALSE(rig.controller.wantsTicks());
}

TEST(Recorder, Stop9FIsAlwaysAnsweredWithTheResult)
{
    struct Case {
        const char* what;
        std::vector<int> before;  // actions sent first
        int recordedMs;
        bool fails;
        // Expected in byte 7 of the answer: 0 when no recording was running, 2 when one was
        // running but yielded nothing.
        int result;
    };
    const std::vector<Case> cases{
        {"idle", {}, 0, false, 0},
        {"erased: cancel", {0x9E}, 0, false, 0},
        {"recording nothing yet", {0x9E, 0x9E}, 0, false, 2},
        {"a failing recorder", {0x9E, 0x9E}, 5000, true, 2},
    };
    for (const Case& c : cases) {
        ControllerSettings settings;
        settings.recordingFails = c.fails;
        RecorderRig rig(settings);
        for (int action : c.before)
            rig.send(control(action));
        // Sets the recording's zero point, without which the next tick would be the first and
        // report nothing.
        rig.reportsAt(0);
        if (c.recordedMs > 0) {
            // A failing recorder still reports progress as usual; the failure shows only when it
            // is stopped.
            EXPECT_FALSE(rig.reportsAt(c.recordedMs).empty()) << c.what;
        }
        EXPECT_EQ(rig.send(control(0x9F)), (Answers{{0xA5, c.result}})) << c.what;
        EXPECT_EQ(rig.length(), 0) << c.what;
    }
}

TEST(Recorder, ReportsStopAt600SecondsAtTheConfiguredPace)
{
    ControllerSettings settings;
    settings.recordingReportMs = 20;
    settings.recordingSecondsPerReport = 50;
    RecorderRig rig(settings);
    rig.send(control(0x9E));
    rig.send(control(0x9E));
    rig.reportsAt(0);
    EXPECT_EQ(rig.reportsAt(20), std::vector<int>{50});
    // By then 500 intervals of 20 ms have passed, which at 50 seconds each would be 25,000. The
    // value is capped at 600 and comes as a single report, and the stop below stores the same 600.
    EXPECT_EQ(rig.reportsAt(10'000), std::vector<int>{600});
    rig.send(control(0x9F));
    EXPECT_EQ(rig.length(), 600);
}

TEST(Recorder, DeleteEmptiesTheLengthAndARestartForgetsARecording)
{
    RecorderRig rig;
    rig.send(control(0x9E));
    rig.send(control(0x9E));
    rig.reportsAt(0);
    rig.reportsAt(3000);
    rig.send(control(0x9F));
    ASSERT_EQ(rig.length(), 3);
    // Deleting gets no answer, so its effect has to be checked through the stored length.
    EXPECT_TRUE(rig.send(control(0x04)).empty());
    EXPECT_EQ(rig.length(), 0);

    rig.send(control(0x9E));
    rig.send(control(0x9E));
    rig.controller.powerUp();
    EXPECT_TRUE(rig.reportsAt(100'000).empty());
    // After the power-up, 9E is answered with A4 again, so it counts as a first erase. Had the old
    // recording survived, it would have met silence.
    EXPECT_EQ(rig.send(control(0x9E)), (Answers{{0xA4, kMode}}));
}

}  // namespace
