/*
 * Declares the logic behind the global settings page, which widgets drive by calls and watch
 * through two signals. Answers come in through the receive methods, called by the dispatcher once
 * attach() has run. The sender is kept by reference and must outlive the editor.
 */
#pragma once
#include "common/scheduler.h"
#include "vantor/global/device_information.h"
#include "vantor/global/global_settings_record.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"

#include <QObject>
#include <QStringList>

#include <functional>

class ReceiveDispatcher;

// The global settings page without its widgets: the settings record (all six fields written
// at once, never before the controller's own arrived), the device information lines and the
// ambient-light tests.
class GlobalSettingsEditor : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    static constexpr int kReadDelayMs = 50;
    static constexpr int kWriteDelayMs = 100;
    static constexpr int kInformationDelayMs = 100;
    static constexpr int kTestDelayMs = 100;

    GlobalSettingsEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                         QObject* parent = nullptr);
    ~GlobalSettingsEditor() override;

    void attach(ReceiveDispatcher& dispatcher);

    // Gives the defaults until the controller's answer is in; settingsArrived() tells the two
    // apart.
    GlobalSettings settings() const;
    bool settingsArrived() const;
    // Holds four entries, empty until their answers arrive and again after each showPage().
    const QStringList& informationLines() const { return lines_; }

    void showPage();
    void setField(GlobalSettings::Field field, int index);
    void testAmbientLight(bool on);

    void receiveSettings(const QByteArray& frame);
    void receiveInformation(const QByteArray& frame);
    void linkLost();

signals:
    void settingsChanged();
    void informationChanged();

private:
    // Asked anew for each frame; without a source the code is 0.
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    // Declared after modelCode_, which its callbacks use through model(); members are built in
    // this order.
    RecordRule<int, GlobalSettings> settings_;
    QStringList lines_{QString(), QString(), QString(), QString()};
};
