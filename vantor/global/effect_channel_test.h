#pragma once
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class ReceiveDispatcher;

// The effect-light channel test without its widgets: the fixture slot on show (none at first),
// its channel count and values as the controller reports them, and the writes of that slot
// (never before its answer, never two waiting). Nothing is kept between two openings.
class EffectChannelTest : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    static constexpr int kDelayMs = 100;
    static constexpr int kSlots = 30;
    static constexpr int kMostChannels = 32;

    struct Channels {
        int count = 0;
        QList<int> values;  // `count` of them
        bool operator==(const Channels&) const = default;
    };

    static QByteArray readFrame(std::uint8_t model, int slot);
    // The first `count` values.
    static QByteArray writeFrame(std::uint8_t model, int slot, const Channels& channels);
    // `value` 0 or 255, for the slot or all slots.
    static QByteArray fillFrame(std::uint8_t model, int slot, bool allSlots, int value);
    struct Answer {
        int slot = 0;
        bool echo = false;
        Channels channels;
    };
    // The count clamped to 32; nothing for a slot outside 1 to 30.
    static std::optional<Answer> answer(const QByteArray& frame);

    EffectChannelTest(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode, QObject* parent = nullptr);
    ~EffectChannelTest() override;

    void attach(ReceiveDispatcher& dispatcher);

    bool isOpen() const { return open_; }
    int slot() const { return slot_; }
    // Nothing before the slot's answer.
    const Channels* channels() const;

    void open();
    void close();
    void selectSlot(int slot);
    // Channel `column` (0 based) of the slot on show; only the channels of its count.
    void setValue(int column, int value);
    // The strip's values: those within the slot's count are written.
    void setValues(const QList<int>& values);
    void fill(bool allSlots, int value);

    void receiveAnswer(const QByteArray& frame);
    void linkLost();

signals:
    void slotChanged(int slot);
    void channelsChanged();

private:
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    bool open_ = false;
    int slot_ = 0;
    RecordRule<int, Channels> slots_;
};
