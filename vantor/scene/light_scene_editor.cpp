/*
 * Turns page actions into controller frames and files the controller's answers as per-scene
 * records. In programming mode, choosing a scene makes it current and requests its light and
 * function records. Edits then go as small change functions to the matching record rule, which
 * builds its frames through the callbacks given at construction. In test mode, choosing a scene
 * sends its key instead, and edits are dropped. Both modes share the current scene number, which
 * decides which records the getters return, and answers are announced through signals.
 */
#include "vantor/scene/light_scene_editor.h"

#include "vantor/scene/scene_key_frames.h"
#include "vantor/scene/scene_numbering.h"

namespace {
// Joins record name and scene, for example "scene-light/5", so the two records of one scene, or
// one record of two scenes, never share a key.
QByteArray supersedeKey(const char* record, int scene)
{
    return QByteArray(record) + '/' + QByteArray::number(scene);
}
}  // namespace

// The callbacks call frameModel() each time they build a frame, so a changed model code is picked
// up without rebuilding the rules. They capture this, which ties both rules to the editor's
// lifetime.
LightSceneEditor::LightSceneEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                                   QObject* parent)
    : QObject(parent),
      sender_(sender),
      scheduler_(scheduler),
      modelCode_(std::move(modelCode)),
      light_(sender, scheduler,
             {[this](int scene) { return LightSceneRecord::readRequest(frameModel(), scene); },
              [this](int scene, const LightSceneRecord& r) { return r.writeFrame(frameModel(), scene); },
              [](int scene) { return supersedeKey("scene-light", scene); }, kLightReadDelayMs, kLightWriteDelayMs, 1}),
      functions_(sender, scheduler,
                 {[this](int scene) { return SceneFunctionSettings::readRequest(frameModel(), scene); },
                  [this](int scene, const SceneFunctionSettings& s) { return s.writeFrame(frameModel(), scene); },
                  [](int scene) { return supersedeKey("scene-functions", scene); }, kFunctionReadDelayMs,
                  kFunctionWriteDelayMs, 1})
{
}

const LightSceneRecord& LightSceneEditor::lightRecord() const
{
    // A static blank lets the getter return a reference even when no record is held for the
    // current scene.
    static const LightSceneRecord blank;
    const LightSceneRecord* record = light_.record(currentScene_);
    return record ? *record : blank;
}

const SceneFunctionSettings& LightSceneEditor::functionSettings() const
{
    static const SceneFunctionSettings blank;
    const SceneFunctionSettings* settings = functions_.record(currentScene_);
    return settings ? *settings : blank;
}

LightSceneEditor::~LightSceneEditor()
{
    // The repeating callback captures this, so the timer must not outlive the editor.
    stopRepeat();
}

bool LightSceneEditor::circuitEditable(int circuit) const
{
    // The count is compared with a zero-based index: with dimmableCount 4, kFirstDimmableCircuit +
    // 3 is editable and kFirstDimmableCircuit + 4 is not.
    if (isDimmableCircuit(circuit))
        return circuit - kFirstDimmableCircuit < circuits_.dimmableCount;
    // Until the model is known, switched circuits count as editable; afterwards switchedUsable
    // decides.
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
    // Set before the signal, so that slots asking for the scene or its records already get the new
    // one.
    currentScene_ = scene;
    light_.hideAll();
    functions_.hideAll();
    emit currentSceneChanged(scene);
}

void LightSceneEditor::sendReads()
{
    // The controller may have changed the scene since it was last on show.
    light_.reload(currentScene_);
    functions_.reload(currentScene_);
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
    // With a scene already current, the signal is still emitted so that the page highlights it
    // again, but makeCurrent and its hideAll calls are skipped.
    if (currentScene_ == scene_numbering::kNoScene)
        makeCurrent(scene_numbering::kFirstScene);
    else
        emit currentSceneChanged(currentScene_);
    sendReads();
}

void LightSceneEditor::setTestMode(bool on)
{
    // A held brightness key must not keep repeating across a mode change. Switching in either
    // direction also clears the current scene, so editing stays blocked until a scene becomes
    // current again.
    stopRepeat();
    testMode_ = on;
    makeCurrent(scene_numbering::kNoScene);
    setReportedBrightness(QString());
    emit modeChanged(on);
}

void LightSceneEditor::setModelCode(std::uint8_t code)
{
    pageModel_ = code;
    // Updated before circuitsReset, whose slots may query circuitEditable.
    circuits_ = CircuitAvailability::forModel(code);
    // A record laid out for another controller must not be written back.
    light_.linkLost();
    functions_.linkLost();
    if (!testMode_)
        emit circuitsReset();
}

void LightSceneEditor::showRecords()
{
    // Both records of the scene are read together, as when it was chosen.
    light_.show(currentScene_);
    functions_.show(currentScene_);
}

void LightSceneEditor::editLight(RecordRule<int, LightSceneRecord>::Change change)
{
    if (!canEdit())
        return;
    showRecords();
    light_.edit(currentScene_, std::move(change));
}

void LightSceneEditor::editFunctions(RecordRule<int, SceneFunctionSettings>::Change change)
{
    if (!canEdit())
        return;
    showRecords();
    functions_.edit(currentScene_, std::move(change));
}

void LightSceneEditor::setCircuitState(int circuit, int entry)
{
    if (!circuitEditable(circuit) || entry < 0 || entry > 2)
        return;
    // Copied by value into the change, so its record layout stays that of the model the edit was
    // made for, even if circuits_ is replaced later.
    const int dimmable = circuits_.dimmableCount;
    // The entry is an offset from kCircuitOn: entry 0 gives kCircuitOn itself and entry 2 gives
    // kCircuitOn + 2, hence the range check above.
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
    // Clamped before narrowing to a byte: 300 becomes 100, whereas the cast alone would wrap it to
    // 44.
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
    // Copying a scene onto itself is refused, as is copying in test mode or with no scene current.
    // A true result means the frame was handed to the sender, not that the controller confirmed
    // it.
    if (!canEdit() || !scene_numbering::isScene(sourceScene) || sourceScene == currentScene_)
        return false;
    sender_.send(scene_key_frames::copyScene(frameModel(), sourceScene, currentScene_), kCopyDelayMs);
    // The copy replaced the record on show; take the new one before any further edit.
    light_.reload(currentScene_);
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
    // Ends an earlier hold first; otherwise its timer id would be overwritten and that timer could
    // no longer be stopped.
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
    // Id 0 means no timer is running, so repeated calls do nothing.
    if (repeatTimer_) {
        scheduler_.stop(repeatTimer_);
        repeatTimer_ = 0;
    }
}

void LightSceneEditor::receiveLightRecord(const QByteArray& bytes)
{
    const LightSceneRecord record = LightSceneRecord::fromBytes(bytes);
    // The scene comes from the answer itself, so a late answer is filed under its own scene even
    // after another was selected.
    const auto scene = record.value(LightField::Scene, 0, 0);
    if (!scene || !scene_numbering::isScene(*scene))
        return;
    const auto kind = LightSceneRecord::isWriteEcho(bytes) ? RecordRule<int, LightSceneRecord>::Answer::WriteEcho
                                                           : RecordRule<int, LightSceneRecord>::Answer::Read;
    if (light_.receive(int(*scene), record, kind))
        emit lightRecordChanged();
}

void LightSceneEditor::receiveFunctionSettings(const QByteArray& frame)
{
    const std::optional<SceneFunctionSettings> settings = SceneFunctionSettings::fromFrame(frame);
    if (!settings || !scene_numbering::isScene(settings->scene()))
        return;
    if (functions_.receive(settings->scene(), *settings, RecordRule<int, SceneFunctionSettings>::Answer::Read))
        emit functionSettingsChanged();
}

void LightSceneEditor::receiveKeyReport(const QByteArray& frame)
{
    const std::optional<scene_key_frames::KeyReport> report = scene_key_frames::parseKeyReport(frame);
    if (!report)
        return;
    // Brightness is taken even from a report that names no scene.
    setReportedBrightness(QString::number(report->brightness));
    // A report for the scene already current ends here, which avoids hiding and rereading its
    // records. With scene 3 current, a report of scene 7 at brightness 60 shows "60", makes 7
    // current and, in programming mode, requests its records.
    if (!report->scene || *report->scene == currentScene_)
        return;
    makeCurrent(*report->scene);
    // The scene on show is the scene edited: take its records.
    if (!testMode_)
        sendReads();
}

void LightSceneEditor::linkLost()
{
    // The current scene and the mode are kept, so showPage can later request the same scene again.
    light_.linkLost();
    functions_.linkLost();
}

void LightSceneEditor::setReportedBrightness(const QString& text)
{
    reportedBrightness_ = text;
    emit reportedBrightnessChanged(text);
}
