#pragma once
#include "common/controller_protocol.h"
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"
#include "vantor/scene/light_scene_record.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

// "调光设置": the four dimmable circuits' controllable flags and brightness limits, kept by the
// controller in two special light-scene records. Record 25 holds the flags (bytes 8-11) and the
// lower limits (20-23), record 26 the upper limits (20-23). Both are edited on the record rule:
// nothing is written before the record came, and every other byte goes back as received.
class DimmingSettings : public QObject {
    Q_OBJECT
public:
    static constexpr int kCircuits = 4;
    static constexpr int kLowerRecord = 25;
    static constexpr int kUpperRecord = 26;
    static constexpr int kFlagsOffset = 8;
    static constexpr int kLimitsOffset = 20;
    static constexpr std::uint8_t kControllable = 10;
    static constexpr std::uint8_t kNotControllable = 11;
    static constexpr int kMaxLimit = 100;
    static constexpr int kDelayMs = 100;

    DimmingSettings(FrameSender& sender, Scheduler& scheduler, std::function<std::uint8_t()> modelCode,
                    controller_protocol::GuardValue guard, QObject* parent = nullptr);

    // Reads both records (the controller enters its dimming settings).
    void open();
    // The guarded command that ends the dimming settings; sent once per opening.
    void close();
    bool isOpen() const { return open_; }

    // A light-scene answer; only records 25 and 26 concern this.
    void receive(const QByteArray& bytes);
    void damaged();
    void linkLost();

    void setControllable(int circuit, bool controllable);
    void setLowerLimit(int circuit, int value);
    void setUpperLimit(int circuit, int value);

    // As last received or edited; nothing before the record came. A flag other than 10 reads
    // as not controllable; limits above 100 are not limits.
    std::optional<bool> controllable(int circuit) const;
    std::optional<int> lowerLimit(int circuit) const;
    std::optional<int> upperLimit(int circuit) const;

signals:
    void recordChanged(int record);

private:
    using Rule = RecordRule<int, LightSceneRecord>;
    std::optional<int> limit(int record, int circuit) const;
    void setByte(int record, int offset, std::uint8_t value);

    FrameSender& sender_;
    std::function<std::uint8_t()> modelCode_;
    controller_protocol::GuardValue guard_;
    Rule rule_;
    bool open_ = false;
};
