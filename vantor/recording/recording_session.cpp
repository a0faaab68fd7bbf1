/*
 * Follows one recording from the erase to the stored file. The usual path is Idle, Preparing,
 * Asking once the controller is ready, Recording after a yes, Finishing after a stop, and Idle on
 * the end report. Commands and reports that do not fit state_ are ignored. State changes go
 * through enter(), which resets the timers and the display before it notifies.
 */
#include "vantor/recording/recording_session.h"

#include "vantor/link/frame_sender.h"

#include <algorithm>

using recording_frames::Action;
using Kind = recording_frames::Report::Kind;

RecordingSession::RecordingSession(FrameSender& sender, Scheduler& scheduler, ModelCode modelCode, int mode, Hooks hooks)
    : sender_(sender), scheduler_(scheduler), modelCode_(std::move(modelCode)), mode_(mode), hooks_(std::move(hooks))
{
}

RecordingSession::~RecordingSession()
{
    stopTimers();
    scheduler_.stop(result_);
}

QString RecordingSession::statusText() const
{
    switch (state_) {
    case State::Preparing: return QStringLiteral("录制工作正在准备中，请稍后...");
    case State::Finishing: return QStringLiteral("正在生成录制文件，请稍后...");
    default: return QStringLiteral("录制进度：");
    }
}

QString RecordingSession::unitText() const
{
    // -1 means no progress report has come yet, so the unit stands alone.
    return seconds_ < 0 ? QStringLiteral("秒") : QStringLiteral("%1秒").arg(seconds_);
}

bool RecordingSession::canStop() const
{
    return state_ == State::Preparing || state_ == State::Asking || state_ == State::Recording;
}

void RecordingSession::send(Action action)
{
    sender_.send(recording_frames::control(modelCode_ ? modelCode_() : 0, mode_, action), kSendDelayMs);
}

// result_ is not stopped here: enter() calls this, and a state change would swallow an outcome
// still waiting to be shown.
void RecordingSession::stopTimers()
{
    scheduler_.stop(animation_);
    scheduler_.stop(question_);
    animation_ = 0;
    question_ = 0;
}

void RecordingSession::enter(State state)
{
    // Leaving Asking drops a pending question. A timer for the new state must therefore be started
    // after enter().
    stopTimers();
    state_ = state;
    barPosition_ = 0;
    seconds_ = -1;
    if (waiting())
        startAnimation();
    notify();
}

void RecordingSession::startAnimation()
{
    ticks_ = 0;
    animation_ = scheduler_.startRepeating(kAnimationTickMs, [this] {
        ++ticks_;
        // Runs from 0 through kAnimationSteps, then starts over at 0.
        barPosition_ = ticks_ % (kAnimationSteps + 1);
        notify();
    });
}

void RecordingSession::notify()
{
    if (hooks_.changed)
        hooks_.changed();
}

void RecordingSession::startLearning()
{
    if (state_ != State::Idle)
        return;
    send(Action::StartLearning);
    enter(State::Preparing);
}

void RecordingSession::answerQuestion(bool record)
{
    if (state_ != State::Asking)
        return;
    if (record) {
        // The same action is sent twice per recording: the first erases, this one starts.
        send(Action::StartLearning);
        enter(State::Recording);
        return;
    }
    // Goes straight to Idle; an end report for the cancelled recording is then ignored.
    send(Action::StopLearning);
    enter(State::Idle);
    // The old recording is gone already.
    if (hooks_.recordingChanged)
        hooks_.recordingChanged();
}

void RecordingSession::stopLearning()
{
    if (!canStop())
        return;
    send(Action::StopLearning);
    enter(State::Finishing);
}

bool RecordingSession::close()
{
    // In Idle nothing runs, and in Finishing the stop was already sent.
    if (!canStop()) {
        stopTimers();
        return false;
    }
    send(Action::StopLearning);
    enter(State::Idle);
    if (hooks_.recordingChanged)
        hooks_.recordingChanged();
    return true;
}

void RecordingSession::play()
{
    if (canPlay())
        send(Action::Play);
}

void RecordingSession::stopPlaying()
{
    if (canPlay())
        send(Action::StopPlaying);
}

void RecordingSession::deleteRecording()
{
    if (!canPlay())
        return;
    send(Action::Delete);
    // Called right after sending, without waiting for a confirmation.
    if (hooks_.recordingChanged)
        hooks_.recordingChanged();
}

void RecordingSession::receive(const QByteArray& frame)
{
    const std::optional<recording_frames::Report> report = recording_frames::parseReport(frame);
    if (!report)
        return;
    switch (report->kind) {
    case Kind::Ready:
        // A repeated ready report must not ask twice.
        if (state_ != State::Preparing)
            return;
        enter(State::Asking);
        // Asked from the scheduler after receive() has returned, so a prompt does not hold up
        // frame handling. The state is checked again because it may have changed by then.
        question_ = scheduler_.startSingleShot(0, [this] {
            question_ = 0;
            if (state_ == State::Asking && hooks_.askToRecord)
                hooks_.askToRecord();
        });
        return;
    case Kind::Progress:
        if (state_ != State::Recording)
            return;
        // Clamping also keeps seconds_ off -1, which stands for no report.
        seconds_ = std::clamp(report->seconds, 0, kLongestRecording);
        barPosition_ = seconds_;
        notify();
        return;
    case Kind::Ended:
        // Accepted in all other states, so the controller can also end a recording by itself.
        if (state_ == State::Idle)
            return;
        enter(State::Idle);
        if (hooks_.recordingChanged)
            hooks_.recordingChanged();
        // A newer outcome replaces one not yet shown.
        scheduler_.stop(result_);
        result_ = scheduler_.startSingleShot(0, [this, succeeded = report->succeeded] {
            result_ = 0;
            if (hooks_.ended)
                hooks_.ended(succeeded);
        });
        return;
    }
}
