#pragma once
#include "common/scheduler.h"
#include "vantor/central/central_frames.h"
#include "vantor/central/central_replies.h"
#include "vantor/central/code_rows.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"

#include <QObject>

#include <cstdint>
#include <functional>

class ReceiveDispatcher;

// The central-control page without its widgets: the code on show, its rows, learning, the
// cheer and boo flags, the test frame and the options record. Nothing is kept on the PC: each
// action goes to the controller at once, and what it answers is shown.
class CentralControlEditor : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    enum class Option { ServiceCall, LightUplinkBlocked, AirUplinkBlocked, MultiKeyCodes, Frequency };

    static constexpr int kReadDelayMs = 50;
    static constexpr int kTestDelayMs = 50;
    static constexpr int kOptionsWriteDelayMs = 100;
    static constexpr int kLowestFrequency = 1;
    static constexpr int kHighestFrequency = 16;
    // What the page shows before the controller answered: "仅复位", both "屏蔽", "单码", 01.
    static constexpr central_frames::Options kInitialOptions{0, 1, 1, 0, 1};

    CentralControlEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                         QObject* parent = nullptr);
    ~CentralControlEditor() override;

    void attach(ReceiveDispatcher& dispatcher);

    int currentCode() const { return code_; }
    bool cheer() const { return cheer_; }
    bool boo() const { return boo_; }
    central_frames::Options options() const;
    bool optionsArrived() const;

    // User actions. The row, cheer, boo and test actions need a code on show and return false
    // without one (nothing sent).
    void showPage();
    void selectCode(int code);
    bool startLearning(code_rows::Medium medium);
    bool stopLearning(code_rows::Medium medium);
    bool writeRow(code_rows::Medium medium, const QByteArray& bytes);
    bool eraseRow(code_rows::Medium medium);
    // Only one of the two can be on: turning one on turns the other off before the frame goes.
    bool setCheer(bool on);
    bool setBoo(bool on);
    bool testCode();
    void setOption(Option option, std::uint8_t value);

    void receiveCodeSequences(const QByteArray& frame);
    void receiveLearnedCode(const QByteArray& frame);
    void receiveOptions(const QByteArray& frame);
    void linkLost();

signals:
    // -1: no code selected (an answer for a code the list does not hold).
    void currentCodeChanged(int code);
    // Fill a row with `bytes` and clear its other boxes.
    void rowFilled(code_rows::Medium medium, const QByteArray& bytes);
    // The controller has no infrared code: clear the four boxes a code has, keep the rest.
    void infraredCleared();
    void cheerAndBooChanged(bool cheer, bool boo);
    void optionsChanged();

private:
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }
    bool hasCode() const { return code_ >= 0; }
    void sendCheerAndBoo();

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    int code_ = 0;
    bool cheer_ = false;
    bool boo_ = false;
    // One record, the controller's options.
    RecordRule<int, central_frames::Options> options_;
};
