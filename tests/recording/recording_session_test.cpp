// The recording dialog's conversation with the controller, on the fake clock.
#include "vantor/recording/recording_frames.h"
#include "vantor/recording/recording_session.h"

#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using recording_frames::Action;
using State = RecordingSession::State;
using Kind = recording_frames::Report::Kind;

namespace {

constexpr std::uint8_t kModel = 0xB3;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A 20-byte answer of command 0x61 with the given bytes set.
QByteArray answer(std::uint8_t sub, std::initializer_list<std::pair<int, int>> set = {})
{
    // Byte 19 stays 0 instead of holding a sum. These frames go straight to parseReport and to the
    // session, which are expected to take them without one.
    QByteArray frame(20, '\0');
    frame[0] = char(0xFD);
    frame[1] = 20;
    frame[2] = 0x61;
    frame[3] = char(kModel);
    frame[4] = char(sub);
    for (auto [at, value] : set)
        frame[at] = char(value);
    return frame;
}

QByteArray ready() { return answer(0xA4); }
QByteArray ended(int result) { return answer(0xA5, {{7, result}}); }
// Sub-command 0 is shared with other answers, so 0x9D in byte 5 is what marks progress. The
// seconds go low byte first: 300 becomes 0x2C and 0x01.
QByteArray progress(int seconds) { return answer(0x00, {{5, 0x9D}, {11, seconds & 0xFF}, {12, seconds >> 8}}); }

TEST(RecordingFrames, TheControlFrameCarriesActionModeAndMarker)
{
    // FA 14 61 B3 00 9E 00 05 00 00 04 00.. sum = 0xFA+0x14+0x61+0xB3+0x9E+0x05+0x04 = 0x2C9 -> C9
    EXPECT_EQ(recording_frames::control(kModel, 5, Action::StartLearning),
              bytes({0xFA, 0x14, 0x61, 0xB3, 0x00, 0x9E, 0x00, 0x05, 0x00, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0xC9}));
    struct Case {
        Action action;
        int byte5;
    };
    // The remaining actions use mode 16, the value looked for in byte 7, and differ only in byte
    // 5.
    for (const Case& c : {Case{Action::StopLearning, 0x9F}, Case{Action::Play, 0x02}, Case{Action::StopPlaying, 0x03},
                          Case{Action::Delete, 0x04}}) {
        const QByteArray frame = recording_frames::control(kModel, 16, c.action);
        ASSERT_EQ(frame.size(), 20);
        EXPECT_EQ(std::uint8_t(frame[5]), c.byte5);
        EXPECT_EQ(std::uint8_t(frame[7]), 16);
    }
}

TEST(RecordingFrames, ReportsAreToldApartBySubCommandAndByte5)
{
    struct Case {
        const char* what;
        QByteArray frame;
        std::optional<Kind> kind;
        bool succeeded;
        int seconds;
    };
    // A ready report in all but its command byte, to show that the sub-command alone is not
    // enough.
    QByteArray otherCommand = ready();
    otherCommand[2] = 0x62;
    // The last three must give no report. The control echo is the close one: it has the
    // sub-command of a progress report and differs only in byte 5.
    const std::vector<Case> cases{
        {"ready", ready(), Kind::Ready, false, 0},
        {"ended well", ended(1), Kind::Ended, true, 0},
        {"ended with 2", ended(2), Kind::Ended, false, 0},
        {"ended with 0", ended(0), Kind::Ended, false, 0},
        {"progress 300", progress(300), Kind::Progress, false, 300},
        {"control echo", answer(0x00, {{5, 0x9E}}), std::nullopt, false, 0},
        {"segments", answer(0x91), std::nullopt, false, 0},
        {"another command", otherCommand, std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        const auto report = recording_frames::parseReport(c.frame);
        // Stops here on a mismatch, so below this line either both values exist or both are
        // absent, and the absent case is skipped.
        ASSERT_EQ(report.has_value(), c.kind.has_value()) << c.what;
        if (!report)
            continue;
        EXPECT_EQ(report->kind, *c.kind) << c.what;
        EXPECT_EQ(report->succeeded, c.succeeded) << c.what;
        EXPECT_EQ(report->seconds, c.seconds) << c.what;
    }
}

// A session for mode 4 with fakes for sending and time. Its hooks only count and record what the
// session reports, so each test decides when a question is answered.
struct SessionRig {
    SessionRig()
    {
        RecordingSession::Hooks hooks;
        hooks.askToRecord = [this] { ++questions; };
        hooks.ended = [this](bool ok) { results.push_back(ok); };
        hooks.recordingChanged = [this] { ++reloads; };
        // Built in the body because the hooks point back at this rig; sender and scheduler are
        // declared first and outlive the session.
        session.emplace(sender, scheduler, [] { return kModel; }, 4, hooks);
    }

    // The actions (byte 5) sent so far, then forgotten.
    std::vector<int> takeActions()
    {
        // Also checks, for each frame it takes, that the mode is 4 and that 100 ms are kept free
        // after it.
        std::vector<int> out;
        for (const auto& s : sender.sent) {
            out.push_back(std::uint8_t(s.frame[5]));
            EXPECT_EQ(s.delayAfterMs, 100);
            EXPECT_EQ(std::uint8_t(s.frame[7]), 4);
        }
        sender.sent.clear();
        return out;
    }

    // Into the state named, the way the user and controller get there.
    void reach(State state)
    {
        // Expects an idle session and walks through the states in order, returning at the one
        // asked for. It leaves its frames and counts behind, so tests take or note them before
        // they check anything.
        if (state == State::Idle)
            return;
        session->startLearning();
        if (state == State::Preparing)
            return;
        session->receive(ready());
        // Runs the posted question, so that Asking is reached with the question already put and
        // counted.
        scheduler.advance(0);
        if (state == State::Asking)
            return;
        session->answerQuestion(true);
        if (state == State::Recording)
            return;
        session->stopLearning();
    }

    RecordingFrameSender sender;
    FakeScheduler scheduler;
    std::optional<RecordingSession> session;
    int questions = 0;
    std::vector<bool> results;
    int reloads = 0;
};

TEST(RecordingSession, ARecordingFromStartToSuccess)
{
    SessionRig rig;
    RecordingSession& s = *rig.session;
    EXPECT_TRUE(s.canStart() && s.canPlay() && !s.canStop());
    EXPECT_EQ(s.barMaximum(), 600);
    EXPECT_EQ(s.unitText(), QStringLiteral("秒"));

    s.startLearning();
    EXPECT_EQ(rig.takeActions(), std::vector<int>{0x9E});
    EXPECT_EQ(s.state(), State::Preparing);
    EXPECT_EQ(s.statusText(), QStringLiteral("录制工作正在准备中，请稍后..."));
    EXPECT_FALSE(s.unitVisible());
    // While preparing, the bar only shows that something is going on, so it has a range of its own
    // and no seconds are displayed.
    EXPECT_EQ(s.barMaximum(), 50);
    EXPECT_TRUE(s.canStop() && !s.canStart() && !s.canPlay());
    rig.scheduler.advance(3000);
    EXPECT_EQ(s.barPosition(), 3);
    rig.scheduler.advance(50000);
    // 53 seconds have passed and the bar has the 51 positions 0 to 50, so it has wrapped round
    // once and stands at 2.
    EXPECT_EQ(s.barPosition(), 53 % 51);

    // The question is posted, not asked from inside the answer.
    s.receive(ready());
    EXPECT_EQ(s.state(), State::Asking);
    EXPECT_EQ(rig.questions, 0);
    // From here the bar measures recorded seconds, so its range is 600 again and the steps from
    // preparing are cleared.
    EXPECT_EQ(s.barMaximum(), 600);
    EXPECT_EQ(s.barPosition(), 0);
    EXPECT_EQ(s.statusText(), QStringLiteral("录制进度："));
    rig.scheduler.advance(0);
    EXPECT_EQ(rig.questions, 1);

    s.answerQuestion(true);
    // The same action as at the start; the controller tells the two apart by how far it has got.
    EXPECT_EQ(rig.takeActions(), std::vector<int>{0x9E});
    EXPECT_EQ(s.state(), State::Recording);
    s.receive(progress(42));
    EXPECT_EQ(s.unitText(), QStringLiteral("42秒"));
    EXPECT_EQ(s.barPosition(), 42);

    s.stopLearning();
    EXPECT_EQ(rig.takeActions(), std::vector<int>{0x9F});
    EXPECT_EQ(s.state(), State::Finishing);
    EXPECT_EQ(s.statusText(), QStringLiteral("正在生成录制文件，请稍后..."));
    EXPECT_FALSE(s.canStop());

    s.receive(ended(1));
    EXPECT_EQ(s.state(), State::Idle);
    // The new length is asked for straight away, while the result is posted like the question and
    // arrives only when the scheduler runs.
    EXPECT_EQ(rig.reloads, 1);
    EXPECT_TRUE(rig.results.empty());
    rig.scheduler.advance(0);
    EXPECT_EQ(rig.results, std::vector<bool>{true});
    EXPECT_EQ(s.unitText(), QStringLiteral("秒"));
    // The timer that moved the bar must be gone too, not just hidden by the idle state.
    EXPECT_EQ(rig.scheduler.runningCount(), 0);
}

TEST(RecordingSession, EndedWithAnythingBut1IsAFailure)
{
    // Includes 0 and 0xFF, so the result has to be compared with 1 and not merely tested for being
    // set.
    for (int result : {0, 2, 0xFF}) {
        SessionRig rig;
        rig.reach(State::Finishing);
        rig.session->receive(ended(result));
        rig.scheduler.advance(0);
        EXPECT_EQ(rig.results, std::vector<bool>{false}) << result;
        EXPECT_EQ(rig.reloads, 1) << result;
    }
}

TEST(RecordingSession, ReportsThatDoNotFitTheStateAreIgnored)
{
    struct Case {
        State state;
        QByteArray report;
    };
    // An end report while asking is not listed, because it does have an effect; a later test
    // covers it.
    const std::vector<Case> cases{
        {State::Idle, ready()},       {State::Idle, ended(1)},          {State::Idle, progress(5)},
        {State::Preparing, progress(5)}, {State::Asking, ready()},      {State::Asking, progress(5)},
        {State::Recording, ready()},  {State::Finishing, ready()},      {State::Finishing, progress(5)},
    };
    for (const Case& c : cases) {
        SessionRig rig;
        rig.reach(c.state);
        rig.takeActions();
        // Noted after reach, which may already have put a question or moved the bar, so only the
        // report's own effect is compared.
        const int questions = rig.questions;
        const int position = rig.session->barPosition();
        const QString unit = rig.session->unitText();
        rig.session->receive(c.report);
        // Brings out anything the report may have posted. Moving the clock by 0 also keeps the
        // preparing bar where it is.
        rig.scheduler.advance(0);
        EXPECT_EQ(rig.session->state(), c.state) << int(c.state) << " " << c.report.toHex().constData();
        EXPECT_EQ(rig.session->barPosition(), position) << int(c.state);
        EXPECT_EQ(rig.session->unitText(), unit) << int(c.state);
        EXPECT_EQ(rig.questions, questions) << int(c.state);
        EXPECT_TRUE(rig.results.empty()) << int(c.state);
        EXPECT_TRUE(rig.takeActions().empty()) << int(c.state);
    }
}

TEST(RecordingSession, ProgressBeyondTheBarIsClamped)
{
    SessionRig rig;
    rig.reach(State::Recording);
    // 0xFFFF is 65535 seconds; the bar and the text both stop at 600.
    rig.session->receive(progress(0xFFFF));
    EXPECT_EQ(rig.session->barPosition(), 600);
    EXPECT_EQ(rig.session->unitText(), QStringLiteral("600秒"));
}

TEST(RecordingSession, DecliningTheQuestionCancelsAndTheLengthIsReadAgain)
{
    SessionRig rig;
    rig.reach(State::Asking);
    rig.takeActions();
    rig.session->answerQuestion(false);
    // A no still needs the stop action, because the controller has already been told to prepare.
    // The old data is erased by then, so the length is read again.
    EXPECT_EQ(rig.takeActions(), std::vector<int>{0x9F});
    EXPECT_EQ(rig.session->state(), State::Idle);
    EXPECT_TRUE(rig.session->canStart());
    EXPECT_EQ(rig.reloads, 1);
    // A late answer to the question changes nothing any more.
    rig.session->answerQuestion(true);
    EXPECT_TRUE(rig.takeActions().empty());
}

TEST(RecordingSession, AnEndWhileTheQuestionIsOpenWinsOverItsAnswer)
{
    SessionRig rig;
    rig.reach(State::Asking);
    rig.takeActions();
    // The controller can end on its own while the user is still thinking. The session is then
    // idle, and the yes that follows must not start a new recording.
    rig.session->receive(ended(2));
    rig.session->answerQuestion(true);
    EXPECT_TRUE(rig.takeActions().empty());
    EXPECT_EQ(rig.session->state(), State::Idle);
}

TEST(RecordingSession, ClosingStopsARecordingUnderWay)
{
    struct Case {
        State state;
        bool stopSent;
    };
    // Finishing sends nothing on closing because its stop has already gone out; Idle has nothing
    // to stop.
    for (const Case& c : {Case{State::Idle, false}, Case{State::Preparing, true}, Case{State::Asking, true},
                          Case{State::Recording, true}, Case{State::Finishing, false}}) {
        SessionRig rig;
        rig.reach(c.state);
        rig.takeActions();
        // The return value tells the caller whether a stop was sent, which the dialog needs to
        // decide whether to inform the user.
        EXPECT_EQ(rig.session->close(), c.stopSent) << int(c.state);
        EXPECT_EQ(rig.takeActions(), c.stopSent ? std::vector<int>{0x9F} : std::vector<int>{}) << int(c.state);
        EXPECT_EQ(rig.reloads, c.stopSent ? 1 : 0) << int(c.state);
        // No animation or posted question outlives the dialog.
        EXPECT_EQ(rig.scheduler.runningCount(), 0) << int(c.state);
    }
}

TEST(RecordingSession, PlayStopAndDeleteOnlyWhileIdle)
{
    SessionRig rig;
    rig.session->play();
    rig.session->stopPlaying();
    rig.session->deleteRecording();
    EXPECT_EQ(rig.takeActions(), (std::vector<int>{0x02, 0x03, 0x04}));
    // Only the delete changes the stored recording, so playing and stopping cause no new read.
    EXPECT_EQ(rig.reloads, 1);
    // The three actions above leave the session idle, which reach needs as its starting point.
    rig.reach(State::Recording);
    rig.takeActions();
    rig.session->play();
    rig.session->deleteRecording();
    EXPECT_TRUE(rig.takeActions().empty());
}

}  // namespace
