#pragma once
#include "vantor/link/frame_sender.h"
#include "vantor/room/air_conditioner_control_frame.h"
#include "vantor/room/air_conditioner_settings_frame.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class ReceiveDispatcher;

// What the air-conditioner page shows: the first unit's live state and the controller's
// air-conditioner settings. Index fields are -1 where nothing is selected; the radio pairs hold
// their wire value, 0 where neither is checked.
struct AirConditionerShown {
    // Live control of unit 1.
    std::uint8_t mode = 0x6A;
    std::uint8_t fanSpeed = 0x8A;
    int setTemperature = 12;
    std::optional<int> roomTemperature;
    bool exhaustRunning = false;  // the picture: animated while the controller reports it on

    // Settings.
    int fanTypeIndex = 0;
    std::uint8_t powerOnDefaults = 0;
    std::uint8_t panelTemperatureSource = 0;
    int centralMode = 1;
    int rs485Address = 1;
    int defaultModeIndex = -1;
    int defaultFanSpeedIndex = -1;
    int defaultSetTemperatureIndex = 0;
    int defaultCurrentTemperatureIndex = -1;
    int defaultExhaustIndex = -1;  // 0 "开", 1 "关"
};

// The air-conditioner page without its widgets. Every user change goes out at once as a write
// of that one field; answers and status reports change only what is shown, never send.
class AirConditionerEditor : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    static constexpr int kDelayMs = 100;

    AirConditionerEditor(FrameSender& sender, ModelCodeSource modelCode, QObject* parent = nullptr);

    // Routes the settings answers and the status reports here for as long as this lives.
    void attach(ReceiveDispatcher& dispatcher);

    const AirConditionerShown& shown() const { return shown_; }

    // "读取参数", and showing the page: the settings, then the live state.
    void readAll();

    // Live control.
    void setMode(std::uint8_t code);
    void setFanSpeed(std::uint8_t code);
    void setSetTemperature(int degrees);
    // Switches the exhaust fan the other way from how it was last known to run.
    void toggleExhaust();

    // Settings.
    void setFanType(int index);
    void setPowerOnDefaults(bool on);
    void setPanelTemperatureSource(std::uint8_t source);
    void setCentralMode(int mode);
    void setRs485Address(int address);
    void setDefaultMode(int index);
    void setDefaultFanSpeed(int index);
    void setDefaultSetTemperature(int index);
    void setDefaultCurrentTemperature(int index);
    void setDefaultExhaust(int index);
    // Asked first by the page: the controller puts back its factory settings.
    void restoreFactorySettings();

    // Controller answers.
    void receiveSettings(const QByteArray& frame);
    void receiveStatus(const QByteArray& frame);

signals:
    void liveChanged();
    void settingsChanged();

private:
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }
    void sendControl(air_conditioner_control::Field field, std::uint8_t value);
    void sendSettings(air_conditioner_settings::Field field, std::uint8_t value);

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    AirConditionerShown shown_;
    // Whether the exhaust runs, by the newest word on it: a status report or our own switch.
    bool exhaustOn_ = false;
    // Settings fields written since the last read: the controller answers in order, so an
    // answer now predates the write and would put back the old value.
    std::array<bool, air_conditioner_settings::kFieldCount> writtenSinceRead_{};
};
