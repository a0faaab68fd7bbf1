/*
 * Keeps the state the page shows and stands between the user's choices and the controller. A
 * setter checks its value, stores it in shown_ and queues a write; a received frame updates shown_
 * and emits a signal for the page to redraw. Settings writes are also flagged, so that an answer
 * already on its way cannot undo a choice, and readAll() lifts the flags. Live fields have no such
 * flag: a valid value in a status report replaces the shown one.
 */
#include "vantor/room/air_conditioner_editor.h"

#include "vantor/room/air_conditioner_codes.h"
#include "vantor/room/air_conditioner_status_frame.h"

namespace codes = air_conditioner_codes;
using ControlField = air_conditioner_control::Field;
using SettingsField = air_conditioner_settings::Field;

// The sender is kept by reference and must outlive the editor. The model code is asked for again
// with each frame, so a changed code takes effect at once.
AirConditionerEditor::AirConditionerEditor(FrameSender& sender, ModelCodeSource modelCode, QObject* parent)
    : QObject(parent), sender_(sender), modelCode_(std::move(modelCode))
{
}

void AirConditionerEditor::readAll()
{
    // Answers count again for all fields: the reply to the request queued below comes after the
    // writes sent before it.
    writtenSinceRead_.fill(false);
    sender_.send(air_conditioner_settings::readRequest(model()), kDelayMs);
    sender_.send(air_conditioner_control::readRequest(model()), kDelayMs);
}

void AirConditionerEditor::sendControl(ControlField field, std::uint8_t value)
{
    // The key is per field, so a second quick choice of the same field can replace the queued one
    // without touching writes of other fields.
    sender_.send(air_conditioner_control::write(model(), field, value), kDelayMs,
                 air_conditioner_control::supersedeKey(field));
}

void AirConditionerEditor::sendSettings(SettingsField field, std::uint8_t value)
{
    // Until the next readAll(), receiveSettings() drops this field from any answer.
    writtenSinceRead_[std::size_t(field)] = true;
    sender_.send(air_conditioner_settings::write(model(), field, value), kDelayMs,
                 air_conditioner_settings::supersedeKey(field));
}

void AirConditionerEditor::setMode(std::uint8_t code)
{
    // An unknown code is dropped before it reaches the display or the wire.
    if (codes::modeIndex(code) < 0)
        return;
    shown_.mode = code;
    // No signal follows a setter, because the control the user worked already shows the choice.
    sendControl(ControlField::Mode, code);
}

void AirConditionerEditor::setFanSpeed(std::uint8_t code)
{
    if (codes::fanSpeedIndex(code) < 0)
        return;
    shown_.fanSpeed = code;
    sendControl(ControlField::FanSpeed, code);
}

void AirConditionerEditor::setSetTemperature(int degrees)
{
    if (!codes::isTemperature(degrees))
        return;
    shown_.setTemperature = degrees;
    sendControl(ControlField::SetTemperature, std::uint8_t(degrees));
}

void AirConditionerEditor::toggleExhaust()
{
    // Flipped at once, without waiting for a report, so two quick clicks ask for opposite states.
    // The picture follows shown_.exhaustRunning, which changes only with a status report.
    exhaustOn_ = !exhaustOn_;
    sendControl(ControlField::Exhaust, exhaustOn_ ? codes::kExhaustOn : codes::kExhaustOff);
}

void AirConditionerEditor::setFanType(int index)
{
    if (index < 0 || index >= codes::kFanTypeCount)
        return;
    shown_.fanTypeIndex = index;
    // List index 0..2 travels as 1..3, because zero in a write means the field is left as it is.
    sendSettings(SettingsField::FanType, std::uint8_t(index + 1));
}

void AirConditionerEditor::setPowerOnDefaults(bool on)
{
    shown_.powerOnDefaults = on ? codes::kDefaultsOn : codes::kDefaultsOff;
    sendSettings(SettingsField::PowerOnDefaults, shown_.powerOnDefaults);
}

void AirConditionerEditor::setPanelTemperatureSource(std::uint8_t source)
{
    if (source != codes::kPanelSensor && source != codes::kUnitSensor)
        return;
    shown_.panelTemperatureSource = source;
    sendSettings(SettingsField::PanelTemperatureSource, source);
}

void AirConditionerEditor::setCentralMode(int mode)
{
    // Zero is refused too: it is what leadingNumber() returns for a text without a number, and in
    // a write it would change nothing.
    if (mode < 1 || mode > codes::kCentralModeCount)
        return;
    shown_.centralMode = mode;
    sendSettings(SettingsField::CentralMode, std::uint8_t(mode));
}

void AirConditionerEditor::setRs485Address(int address)
{
    if (address < 1 || address > codes::kAddressCount)
        return;
    shown_.rs485Address = address;
    sendSettings(SettingsField::Rs485Address, std::uint8_t(address));
}

void AirConditionerEditor::setDefaultMode(int index)
{
    if (index < 0 || index >= codes::kModeCount)
        return;
    shown_.defaultModeIndex = index;
    // The display keeps the index and the wire gets the code: index 1 is sent as 0x6B.
    sendSettings(SettingsField::DefaultMode, codes::modeCode(index));
}

void AirConditionerEditor::setDefaultFanSpeed(int index)
{
    if (index < 0 || index >= codes::kFanSpeedCount)
        return;
    shown_.defaultFanSpeedIndex = index;
    sendSettings(SettingsField::DefaultFanSpeed, codes::fanSpeedCode(index));
}

void AirConditionerEditor::setDefaultSetTemperature(int index)
{
    // Index 0 stands for 12 degrees, so 24 (36 degrees) is the last one accepted and -1 (11
    // degrees) is refused.
    if (!codes::isTemperature(index + codes::kLowestTemperature))
        return;
    shown_.defaultSetTemperatureIndex = index;
    sendSettings(SettingsField::DefaultSetTemperature, std::uint8_t(index + codes::kLowestTemperature));
}

void AirConditionerEditor::setDefaultCurrentTemperature(int index)
{
    if (!codes::isTemperature(index + codes::kLowestTemperature))
        return;
    shown_.defaultCurrentTemperatureIndex = index;
    sendSettings(SettingsField::DefaultCurrentTemperature, std::uint8_t(index + codes::kLowestTemperature));
}

void AirConditionerEditor::setDefaultExhaust(int index)
{
    if (index != 0 && index != 1)
        return;
    shown_.defaultExhaustIndex = index;
    // The list begins with "开", so index 0 is the on code 0x50 and index 1 the off code 0x51.
    sendSettings(SettingsField::DefaultExhaust, index == 0 ? codes::kExhaustOn : codes::kExhaustOff);
}

void AirConditionerEditor::restoreFactorySettings()
{
    // The restore travels as value 3 in the power-on defaults field. shown_ is left alone, since 3
    // is neither on nor off.
    sendSettings(SettingsField::PowerOnDefaults, codes::kRestoreFactory);
}

void AirConditionerEditor::receiveSettings(const QByteArray& frame)
{
    auto settings = air_conditioner_settings::decode(frame);
    if (!settings)
        return;
    // A cleared value looks like an absent one, so the steps below skip it. If the user picks
    // address 5 while an answer with 3 is under way, 5 stays.
    for (int i = 0; i < air_conditioner_settings::kFieldCount; ++i)
        if (writtenSinceRead_[std::size_t(i)])
            settings->values[std::size_t(i)].reset();
    // Each field alone: one out of range leaves its control as it was.
    if (const auto v = settings->value(SettingsField::PowerOnDefaults))
        shown_.powerOnDefaults = *v;
    // decode() lets only 1..3 through, so the index is 0..2 and cannot become -1.
    if (const auto v = settings->value(SettingsField::FanType))
        shown_.fanTypeIndex = *v - 1;
    if (const auto v = settings->value(SettingsField::PanelTemperatureSource))
        shown_.panelTemperatureSource = *v;
    if (const auto v = settings->value(SettingsField::CentralMode))
        shown_.centralMode = *v;
    if (const auto v = settings->value(SettingsField::Rs485Address))
        shown_.rs485Address = *v;
    // Codes outside 0x6A..0x6C were dropped by decode(), so this lookup finds an index.
    if (const auto v = settings->value(SettingsField::DefaultMode))
        shown_.defaultModeIndex = codes::modeIndex(*v);
    if (const auto v = settings->value(SettingsField::DefaultFanSpeed))
        shown_.defaultFanSpeedIndex = codes::fanSpeedIndex(*v);
    // 24 degrees on the wire is index 12 in a list that starts at 12.
    if (const auto v = settings->value(SettingsField::DefaultSetTemperature))
        shown_.defaultSetTemperatureIndex = *v - codes::kLowestTemperature;
    if (const auto v = settings->value(SettingsField::DefaultCurrentTemperature))
        shown_.defaultCurrentTemperatureIndex = *v - codes::kLowestTemperature;
    // Only 0x50 and 0x51 pass decode(), so anything but on is off.
    if (const auto v = settings->value(SettingsField::DefaultExhaust))
        shown_.defaultExhaustIndex = *v == codes::kExhaustOn ? 0 : 1;
    emit settingsChanged();
}

void AirConditionerEditor::receiveStatus(const QByteArray& frame)
{
    const auto status = air_conditioner_status::decode(frame);
    // The page has controls for unit 1 alone; another unit's report must not overwrite them.
    if (!status || status->unit != 1)
        return;
    // The status decoder checks only length and markers, so each value is tested here, and a bad
    // one leaves its control as it was.
    if (codes::modeIndex(status->mode) >= 0)
        shown_.mode = status->mode;
    if (codes::fanSpeedIndex(status->fanSpeed) >= 0)
        shown_.fanSpeed = status->fanSpeed;
    if (codes::isTemperature(status->setTemperature))
        shown_.setTemperature = status->setTemperature;
    if (status->exhaust == codes::kExhaustOn || status->exhaust == codes::kExhaustOff) {
        // The reported state replaces our own guess, so the next toggleExhaust() starts from it.
        exhaustOn_ = status->exhaust == codes::kExhaustOn;
        shown_.exhaustRunning = exhaustOn_;
    }
    // Taken without the 12..36 test, which limits only what can be set.
    shown_.roomTemperature = status->roomTemperature;
    emit liveChanged();
}
