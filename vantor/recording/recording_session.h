#pragma once
#include "common/scheduler.h"
#include "vantor/recording/recording_frames.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class FrameSender;

// One recording dialog's conversation with the controller about the recording of one mode:
// idle -> preparing ("开始录制", erase asked) -> asking (0xA4: erased, the user decides) ->
// recording (progress reports) -> finishing ("停止录制") -> idle (0xA5). Reports that do not
// fit the state are ignored; the waiting animation runs on protocol time.
class RecordingSession {
public:
    enum class State { Idle, Preparing, Asking, Recording, Finishing };

    static constexpr int kSendDelayMs = 100;
    static constexpr int kLongestRecording = 600;  // seconds
    static constexpr int kAnimationSteps = 50;
    static constexpr int kAnimationTickMs = 1000;

    struct Hooks {
        // Something shown changed.
        std::function<void()> changed;
        // 0xA4 came: ask the user (posted, never from inside the answer), then answerQuestion().
        std::function<void()> askToRecord;
        // 0xA5 came: tell the result (posted).
        std::function<void(bool succeeded)> ended;
        // The recording on the controller may differ from what the page shows.
        std::function<void()> recordingChanged;
    };

    using ModelCode = std::function<std::uint8_t()>;
    RecordingSession(FrameSender& sender, Scheduler& scheduler, ModelCode modelCode, int mode, Hooks hooks);
    ~RecordingSession();
    RecordingSession(const RecordingSession&) = delete;
    RecordingSession& operator=(const RecordingSession&) = delete;

    // "开始录制", once the user agreed to overwrite.
    void startLearning();
    // The answer to "数据擦除完成，开始录制数据？"; ignored unless still asking.
    void answerQuestion(bool record);
    // "停止录制".
    void stopLearning();
    // The dialog closes: a recording under way is stopped. True when the stop was sent.
    bool close();
    void play();
    void stopPlaying();
    // "删除", once the user agreed.
    void deleteRecording();

    void receive(const QByteArray& frame);

    State state() const { return state_; }
    bool waiting() const { return state_ == State::Preparing || state_ == State::Finishing; }
    // Bar 1549: 0..600 seconds, or 0..50 while the waiting animation runs.
    int barMaximum() const { return waiting() ? kAnimationSteps : kLongestRecording; }
    int barPosition() const { return barPosition_; }
    // Text 1442.
    QString statusText() const;
    // Text 1550: hidden while waiting; "秒" until a report, then "%d秒".
    bool unitVisible() const { return !waiting(); }
    QString unitText() const;
    bool canStart() const { return state_ == State::Idle; }
    bool canStop() const;
    bool canPlay() const { return state_ == State::Idle; }

private:
    void send(recording_frames::Action action);
    void enter(State state);
    void startAnimation();
    void stopTimers();
    void notify();

    FrameSender& sender_;
    Scheduler& scheduler_;
    ModelCode modelCode_;
    int mode_;
    Hooks hooks_;
    State state_ = State::Idle;
    int barPosition_ = 0;
    int seconds_ = -1;  // no report yet
    int ticks_ = 0;
    Scheduler::TimerId animation_ = 0;
    Scheduler::TimerId question_ = 0;
    Scheduler::TimerId result_ = 0;
};
