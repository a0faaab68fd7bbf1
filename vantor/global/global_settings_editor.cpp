/*
 * Keeps the controller's settings as a single record, plus four lines of device information.
 * showPage() asks for both, and the handlers registered by attach() take the answers and emit the
 * signal that belongs to each. Setting edits go through the record rule, which builds its frames
 * with the callbacks given in the constructor; information requests and ambient light tests go
 * straight to the sender.
 */
#include "vantor/global/global_settings_editor.h"

#include "vantor/global/test_frames.h"
#include "vantor/link/receive_dispatcher.h"

namespace {
// The record rule works by key, and there is just one settings record, so all calls share this one
// and the callbacks ignore it.
constexpr int kSettingsKey = 0;
}

GlobalSettingsEditor::GlobalSettingsEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                                           QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      settings_(sender, scheduler,
                {[this](const int&) { return GlobalSettings::readRequest(model()); },
                 [this](const int&, const GlobalSettings& settings) { return settings.writeFrame(model()); },
                 [](const int&) { return QByteArrayLiteral("global-settings"); }, kReadDelayMs, kWriteDelayMs})
{
}

GlobalSettingsEditor::~GlobalSettingsEditor() = default;

void GlobalSettingsEditor::attach(ReceiveDispatcher& dispatcher)
{
    // Despite the route's name, its frames carry the whole settings record and not just the rate.
    dispatcher.addHandler(ReceiveRoute::ControllerOwnRate, this,
                          [this](const QByteArray& frame) { receiveSettings(frame); });
    dispatcher.addDamagedHandler(ReceiveRoute::ControllerOwnRate, this,
                                 [this](const QByteArray&) { settings_.damaged(); });
    dispatcher.addHandler(ReceiveRoute::DeviceInformation, this,
                          [this](const QByteArray& frame) { receiveInformation(frame); });
}

GlobalSettings GlobalSettingsEditor::settings() const
{
    const GlobalSettings* record = settings_.record(kSettingsKey);
    // Returned as a copy, so the record itself changes only through setField() or an answer.
    return record ? *record : GlobalSettings{};
}

bool GlobalSettingsEditor::settingsArrived() const
{
    return settings_.arrived(kSettingsKey);
}

void GlobalSettingsEditor::showPage()
{
    // Emptied first, so that no line of an earlier reading stands beside the new ones while the
    // answers come in.
    lines_ = QStringList{QString(), QString(), QString(), QString()};
    emit informationChanged();
    settings_.reload(kSettingsKey);
    sender_.send(DeviceInformationLine::request(model()), kInformationDelayMs);
}

void GlobalSettingsEditor::setField(GlobalSettings::Field field, int index)
{
    // `field` indexes the array directly, so it must be one of the six settings and not
    // FieldCount.
    settings_.edit(kSettingsKey, [field, index](GlobalSettings& settings) { settings.index[std::size_t(field)] = index; });
    emit settingsChanged();
}

void GlobalSettingsEditor::testAmbientLight(bool on)
{
    sender_.send(test_frames::ambientLight(model(), on), kTestDelayMs);
}

void GlobalSettingsEditor::receiveSettings(const QByteArray& frame)
{
    // This check also covers the length, which the access to byte 5 below needs.
    if (!GlobalSettings::isAnswer(frame))
        return;
    // The answer fills the record as the page shows it: a field out of range keeps its entry.
    const bool arrivedBefore = settings_.arrived(kSettingsKey);
    // The first answer starts from the defaults, later ones from the record. A protocol byte of 9
    // is out of range: in a first answer it leaves index 0, in a later one the index held before.
    const auto fill = [&frame, arrivedBefore](GlobalSettings& settings) {
        if (!arrivedBefore)
            settings = GlobalSettings{};
        settings.takeAnswer(frame);
    };
    using Rule = RecordRule<int, GlobalSettings>;
    const Rule::Answer kind = quint8(frame.at(5)) == 1 ? Rule::Answer::WriteEcho : Rule::Answer::Read;
    if (settings_.receive(kSettingsKey, fill, kind))
        emit settingsChanged();
}

void GlobalSettingsEditor::receiveInformation(const QByteArray& frame)
{
    const std::optional<DeviceInformationLine> line = DeviceInformationLine::fromFrame(frame);
    if (!line)
        return;
    lines_[line->line - 1] = line->text;
    emit informationChanged();
}

void GlobalSettingsEditor::linkLost()
{
    settings_.linkLost();
}
