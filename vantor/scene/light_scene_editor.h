#pragma once
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"
#include "vantor/scene/circuit_availability.h"
#include "vantor/scene/light_scene_record.h"
#include "vantor/scene/scene_function_settings.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class ReceiveDispatcher;

// The scene configuration page without its widgets: the scene on show, programming or test
// mode, the two per-scene records, and every frame the page sends. The dialog maps its controls
// onto these calls and repaints from the signals.
class LightSceneEditor : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;

    static constexpr int kLightReadDelayMs = 100;
    static constexpr int kLightWriteDelayMs = 100;
    static constexpr int kFunctionReadDelayMs = 50;
    static constexpr int kFunctionWriteDelayMs = 100;
    static constexpr int kCopyDelayMs = 100;
    static constexpr int kKeyDelayMs = 50;
    static constexpr int kBrightnessRepeatMs = 200;

    // `modelCode` gives the code every frame carries (the link's current one).
    LightSceneEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                     QObject* parent = nullptr);
    ~LightSceneEditor() override;

    // Routes the controller's scene answers and key reports here for as long as this lives.
    void attach(ReceiveDispatcher& dispatcher);

    int currentScene() const { return currentScene_; }
    bool testMode() const { return testMode_; }
    std::uint8_t pageModelCode() const { return pageModel_; }
    CircuitAvailability circuits() const { return circuits_; }
    bool circuitEditable(int circuit) const;

    // The records of the scene on show, blank until they arrived.
    const LightSceneRecord& lightRecord() const;
    bool lightRecordLoaded() const { return light_.arrived(currentScene_); }
    const SceneFunctionSettings& functionSettings() const;
    bool functionSettingsLoaded() const { return functions_.arrived(currentScene_); }
    QString reportedBrightness() const { return reportedBrightness_; }

    // User actions.
    void selectScene(int scene);
    void showPage();
    void setTestMode(bool on);
    void setModelCode(std::uint8_t code);

    void setCircuitState(int circuit, int entry);       // entry 0 "开", 1 "关", 2 "保持"
    void setCircuitBrightness(int circuit, int brightness);
    void setGlobalBrightness(int brightness);
    void setSwitchModeFixed(bool fixed);
    void setBrightnessModeFixed(bool fixed);
    void setFunction(FunctionField field, std::uint8_t value);
    // False when there is no scene on show to copy onto.
    bool copyFrom(int sourceScene);

    void pressAllOn();
    void pressAllOff();
    void clickBrightnessKey(bool up);
    void holdBrightnessKey(bool up);
    void releaseBrightnessKey();

    // Controller answers.
    void receiveLightRecord(const QByteArray& record);
    void receiveFunctionSettings(const QByteArray& frame);
    void receiveKeyReport(const QByteArray& frame);
    // The link went: nothing sent is on its way any more, nothing shown may be written back.
    void linkLost();

signals:
    // The highlighted scene changed (-1: none); the source list follows it.
    void currentSceneChanged(int scene);
    void modeChanged(bool test);
    void lightRecordChanged();
    void functionSettingsChanged();
    void reportedBrightnessChanged(const QString& text);
    // A controller answered with this model: circuit controls go back to their reset look.
    void circuitsReset();

private:
    std::uint8_t frameModel() const { return modelCode_ ? modelCode_() : pageModel_; }
    bool canEdit() const;
    void makeCurrent(int scene);
    void sendReads();
    void showRecords();
    void editLight(RecordRule<int, LightSceneRecord>::Change change);
    void editFunctions(RecordRule<int, SceneFunctionSettings>::Change change);
    void sendKey(const QByteArray& frame);
    void stopRepeat();
    void setReportedBrightness(const QString& text);

    FrameSender& sender_;
    Scheduler& scheduler_;
    ModelCodeSource modelCode_;

    int currentScene_ = -1;
    bool testMode_ = false;
    std::uint8_t pageModel_ = 0;
    CircuitAvailability circuits_;
    // Keyed by scene.
    RecordRule<int, LightSceneRecord> light_;
    RecordRule<int, SceneFunctionSettings> functions_;
    QString reportedBrightness_;

    Scheduler::TimerId repeatTimer_ = 0;
    bool repeatUp_ = true;
};
