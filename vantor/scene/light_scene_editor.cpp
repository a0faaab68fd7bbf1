#include "vantor/scene/light_scene_editor.h"

#include "vantor/scene/scene_key_frames.h"
#include "vantor/scene/scene_numbering.h"

namespace {
QByteArray supersedeKey(const char* record, int scene)
{
    return QByteArray(record) + '/' + QByteArray::number(scene);
}
}  // namespace

LightSceneEditor::LightSceneEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                                   QObject* parent)
    : QObject(parent), sender_(sender), scheduler_(scheduler), modelCode_(std::move(modelCode))
{
}

LightSceneEditor::~LightSceneEditor()
{
    stopRepeat();
}

bool LightSceneEditor::circuitEditable(int circuit) const
{
    if (isDimmableCircuit(circuit))
        return circuit - kFirstDimmableCircuit < circuits_.dimmableCount;
    if (isSwitchedCircuit(circuit))
        return !circuits_.knownModel || circuits_.switchedUsable;
    return false;
}

bool LightSceneEditor::canEdit() const
{
    return !testMode_ && scene_numbering::isScene(currentScene_);
}

void LightSceneEditor::makeCurrent(int scene)
{
    currentScene_ = scene;
    light_.expectNew();
    functions_.expectNew();
    readsSent_ = false;
    emit currentSceneChanged(scene);
}

void LightSceneEditor::sendReads()
{
    const std::uint8_t model = frameModel();
    sender_.send(LightSceneRecord::readRequest(model, currentScene_), kLightReadDelayMs);
    sender_.send(SceneFunctionSettings::readRequest(model, currentScene_), kFunctionReadDelayMs);
    readsSent_ = true;
}

void LightSceneEditor::selectScene(int scene)
{
    if (!scene_numbering::isScene(scene))
        return;
    makeCurrent(scene);
    if (testMode_)
        sendKey(scene_key_frames::sceneKey(scene));
    else
        sendReads();
}

void LightSceneEditor::showPage()
{
    if (testMode_)
        return;
    if (currentScene_ == scene_numbering::kNoScene)
        makeCurrent(scene_numbering::kFirstScene);
    else
        emit currentSceneChanged(currentScene_);
    // The controller may have changed the scene while the page was hidden.
    light_.expectNew();
    functions_.expectNew();
    sendReads();
}

void LightSceneEditor::setTestMode(bool on)
{
    stopRepeat();
    testMode_ = on;
    makeCurrent(scene_numbering::kNoScene);
    setReportedBrightness(QString());
    emit modeChanged(on);
}

void LightSceneEditor::setModelCode(std::uint8_t code)
{
    pageModel_ = code;
    circuits_ = CircuitAvailability::forModel(code);
    // A record laid out for another controller must not be written back.
    light_.expectNew();
    functions_.expectNew();
    readsSent_ = false;
    if (!testMode_)
        emit circuitsReset();
}

void LightSceneEditor::editLight(AwaitedRecord<LightSceneRecord>::Change change)
{
    if (!canEdit())
        return;
    if (light_.edit(std::move(change))) {
        writeLight();
        return;
    }
    if (!readsSent_)
        sendReads();
}

void LightSceneEditor::editFunctions(AwaitedRecord<SceneFunctionSettings>::Change change)
{
    if (!canEdit())
        return;
    if (functions_.edit(std::move(change))) {
        writeFunctions();
        return;
    }
    if (!readsSent_)
        sendReads();
}

void LightSceneEditor::writeLight()
{
    sender_.send(light_.record().writeFrame(frameModel(), currentScene_), kLightWriteDelayMs,
                 supersedeKey("scene-light", currentScene_));
}

void LightSceneEditor::writeFunctions()
{
    sender_.send(functions_.record().writeFrame(frameModel(), currentScene_), kFunctionWriteDelayMs,
                 supersedeKey("scene-functions", currentScene_));
}

void LightSceneEditor::setCircuitState(int circuit, int entry)
{
    if (!circuitEditable(circuit) || entry < 0 || entry > 2)
        return;
    const int dimmable = circuits_.dimmableCount;
    const auto code = std::uint8_t(kCircuitOn + entry);
    if (isDimmableCircuit(circuit))
        editLight([=](LightSceneRecord& r) {
            r.setValue(LightField::DimmableState, circuit - kFirstDimmableCircuit, dimmable, code);
        });
    else
        editLight([=](LightSceneRecord& r) { r.setValue(LightField::SwitchedState, circuit - 1, dimmable, code); });
}

void LightSceneEditor::setCircuitBrightness(int circuit, int brightness)
{
    if (!isDimmableCircuit(circuit) || !circuitEditable(circuit))
        return;
    const int dimmable = circuits_.dimmableCount;
    const auto value = std::uint8_t(qBound(0, brightness, 100));
    editLight([=](LightSceneRecord& r) {
        r.setValue(LightField::DimmableBrightness, circuit - kFirstDimmableCircuit, dimmable, value);
    });
}

void LightSceneEditor::setGlobalBrightness(int brightness)
{
    const auto value = std::uint8_t(qBound(0, brightness, 100));
    editLight([=](LightSceneRecord& r) { r.setValue(LightField::GlobalBrightness, 0, 0, value); });
}

void LightSceneEditor::setSwitchModeFixed(bool fixed)
{
    editLight([=](LightSceneRecord& r) { r.setValue(LightField::SwitchMode, 0, 0, fixed ? 1 : 0); });
}

void LightSceneEditor::setBrightnessModeFixed(bool fixed)
{
    editLight([=](LightSceneRecord& r) { r.setValue(LightField::BrightnessMode, 0, 0, fixed ? 1 : 0); });
}

void LightSceneEditor::setFunction(FunctionField field, std::uint8_t value)
{
    editFunctions([=](SceneFunctionSettings& s) { s.setValue(field, value); });
}

bool LightSceneEditor::copyFrom(int sourceScene)
{
    if (!canEdit() || !scene_numbering::isScene(sourceScene) || sourceScene == currentScene_)
        return false;
    sender_.send(scene_key_frames::copyScene(frameModel(), sourceScene, currentScene_), kCopyDelayMs);
    // The copy replaced the record on show; take the new one before any further edit.
    light_.expectNew();
    sender_.send(LightSceneRecord::readRequest(frameModel(), currentScene_), kLightReadDelayMs);
    return true;
}

void LightSceneEditor::sendKey(const QByteArray& frame)
{
    sender_.send(frame, kKeyDelayMs);
}

void LightSceneEditor::pressAllOn()
{
    sendKey(scene_key_frames::sceneKey(scene_numbering::kAllOnScene));
}

void LightSceneEditor::pressAllOff()
{
    sendKey(scene_key_frames::sceneKey(scene_numbering::kAllOffScene));
}

void LightSceneEditor::clickBrightnessKey(bool up)
{
    sendKey(scene_key_frames::brightnessKey(up));
}

void LightSceneEditor::holdBrightnessKey(bool up)
{
    stopRepeat();
    repeatUp_ = up;
    repeatTimer_ = scheduler_.startRepeating(kBrightnessRepeatMs,
                                             [this] { sendKey(scene_key_frames::brightnessKey(repeatUp_)); });
}

void LightSceneEditor::releaseBrightnessKey()
{
    stopRepeat();
}

void LightSceneEditor::stopRepeat()
{
    if (repeatTimer_) {
        scheduler_.stop(repeatTimer_);
        repeatTimer_ = 0;
    }
}

void LightSceneEditor::receiveLightRecord(const QByteArray& bytes)
{
    const LightSceneRecord record = LightSceneRecord::fromBytes(bytes);
    const auto scene = record.value(LightField::Scene, 0, 0);
    if (!scene_numbering::isScene(currentScene_) || !scene || *scene != currentScene_)
        return;
    // An echo of a write only restates what was written; coming after a later edit it would put
    // back the value that edit changed, and the next write would send it again.
    if (LightSceneRecord::isWriteEcho(bytes) && light_.loaded())
        return;
    if (light_.arrive(record))
        writeLight();
    emit lightRecordChanged();
}

void LightSceneEditor::receiveFunctionSettings(const QByteArray& frame)
{
    const std::optional<SceneFunctionSettings> settings = SceneFunctionSettings::fromFrame(frame);
    // An answer that arrives after the user moved on belongs to another scene.
    if (!settings || !scene_numbering::isScene(currentScene_) || settings->scene() != currentScene_)
        return;
    if (functions_.arrive(*settings))
        writeFunctions();
    emit functionSettingsChanged();
}

void LightSceneEditor::receiveKeyReport(const QByteArray& frame)
{
    const std::optional<scene_key_frames::KeyReport> report = scene_key_frames::parseKeyReport(frame);
    if (!report)
        return;
    setReportedBrightness(QString::number(report->brightness));
    if (!report->scene || *report->scene == currentScene_)
        return;
    makeCurrent(*report->scene);
    // The scene on show is the scene edited: take its records.
    if (!testMode_)
        sendReads();
}

void LightSceneEditor::setReportedBrightness(const QString& text)
{
    reportedBrightness_ = text;
    emit reportedBrightnessChanged(text);
}
