/*
 * Turns controller answers into model contents: each route hands over a frame, which is decoded,
 * stored and, for most kinds, announced by a signal. Lamp and group answers pass through
 * TableWrites first when one is set, and what it returns is stored instead of the answer. The
 * other answers go to the model directly. Values that were written rather than read come in
 * through the Written methods, and a frame that does not decode changes nothing.
 */
#include "vantor/model/model_feed.h"

#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/figure_record.h"
#include "vantor/model/table_writes.h"

ModelFeed::ModelFeed(CDataModel& model, QObject* parent) : QObject(parent), model_(model) {}

// The handlers capture this feed but are bound to `context`, so the context must not outlive the
// feed.
void ModelFeed::connectRoutes(ReceiveDispatcher& dispatcher, QObject* context)
{
    using R = ReceiveRoute;
    // Damaged answers never get here: the dispatcher checks them.
    dispatcher.addHandler(R::LampEntryRead, context, [this](const QByteArray& f) { lampAnswer(f, false); });
    dispatcher.addHandler(R::LampEntryWritten, context, [this](const QByteArray& f) { lampAnswer(f, true); });
    dispatcher.addHandler(R::LampGroupRead, context, [this](const QByteArray& f) { groupAnswer(f, false); });
    dispatcher.addHandler(R::LampGroupWritten, context, [this](const QByteArray& f) { groupAnswer(f, true); });
    dispatcher.addHandler(R::AllLampsDeleted, context, [this](const QByteArray&) { allLampsDeleted(); });
    dispatcher.addHandler(R::AllLampGroupsDeleted, context, [this](const QByteArray&) { allGroupsDeleted(); });
    dispatcher.addHandler(R::LibrarySlotNames, context, [this](const QByteArray& f) { libraryNamePage(f); });
    dispatcher.addHandler(R::ChannelData, context, [this](const QByteArray& f) { channelDataAnswer(f); });
    dispatcher.addHandler(R::EffectDataReply, context, [this](const QByteArray& f) { sceneModuleAnswer(f); });
    dispatcher.addHandler(R::EffectDataPacket, context, [this](const QByteArray& p) { figureNamePage(p); });
    dispatcher.addHandler(R::EffectWideTabRecord, context, [this](const QByteArray& f) { figureAnswer(f); });
    // A record an edit waits for is asked again at once.
    for (R route : {R::LampEntryRead, R::LampEntryWritten, R::LampGroupRead, R::LampGroupWritten}) {
        // `writes_` is looked up when the damaged answer comes, so setTableWrites may be called
        // after the routes are connected.
        dispatcher.addDamagedHandler(route, context, [this](const QByteArray&) {
            if (writes_)
                writes_->damaged();
        });
    }
}

void ModelFeed::lampAnswer(const QByteArray& frame, bool toWrite)
{
    const std::optional<LampValues> lamp = decodeLamp(frame);
    // A lamp number the model does not have stops here, before the record rule sees it and without
    // a signal.
    if (!lamp || !model_.lamp(lamp->lampNo))
        return;
    // With the rule in place there are two outcomes: it returns the value to store, or nothing,
    // and then the model keeps what it has.
    if (!writes_)
        model_.storeLamp(*lamp);
    else if (const std::optional<LampValues> counted = writes_->lampAnswer(*lamp, toWrite))
        model_.storeLamp(*counted);
    // Sent even when the rule turned the answer down, because the read that asked for this lamp
    // did get its reply. The echo of a write is no reply to a read and stays silent.
    if (!toWrite)
        emit lampRead(lamp->lampNo);
}

// Same path as lampAnswer, with the group rule and the group table.
void ModelFeed::groupAnswer(const QByteArray& frame, bool toWrite)
{
    const std::optional<GroupValues> group = decodeGroup(frame);
    if (!group || !model_.group(group->groupNo))
        return;
    if (!writes_)
        model_.storeGroup(*group);
    else if (const std::optional<GroupValues> counted = writes_->groupAnswer(*group, toWrite))
        model_.storeGroup(*counted);
    if (!toWrite)
        emit groupRead(group->groupNo);
}

void ModelFeed::allLampsDeleted()
{
    // The rule keeps lamp records of its own beside the model's, so clearing the model alone would
    // leave the two out of step.
    if (writes_)
        writes_->lampsCleared();
    model_.clearLamps();
}

void ModelFeed::allGroupsDeleted()
{
    if (writes_)
        writes_->groupsCleared();
    model_.clearGroups();
}

void ModelFeed::libraryNamePage(const QByteArray& frame)
{
    const std::optional<LibraryNamePage> page = decodeLibraryNamePage(frame);
    if (!page)
        return;
    model_.storeLibraryNamePage(*page);
    emit libraryPageRead(page->pageNo, page->total);
}

void ModelFeed::channelDataAnswer(const QByteArray& frame)
{
    const std::optional<ChannelDataAnswer> answer = decodeChannelDataAnswer(frame);
    // The signal depends on the model taking the block: one that decodes but is turned down by the
    // store goes unreported.
    if (answer && model_.storeChannelBlock(*answer))
        emit channelBlockRead(answer->blockNo);
}

void ModelFeed::sceneModuleAnswer(const QByteArray& frame)
{
    const std::optional<SceneModuleAnswer> answer = decodeSceneModuleAnswer(frame);
    if (answer && model_.storeSceneModule(*answer))
        emit sceneModuleRead(answer->recordNo);
}

void ModelFeed::figureNamePage(const QByteArray& packet)
{
    // With no callback set, or none of the tables asked for, the packet cannot be placed and is
    // dropped before decoding. The callback is asked when the packet arrives, so it must go on
    // naming the table until its pages are in.
    const std::optional<FigureTable> table = figureTableAsked_ ? figureTableAsked_() : std::nullopt;
    if (!table)
        return;
    const std::optional<FigureNamePage> page = decodeFigureNamePage(packet);
    if (page && model_.storeFigureNamePage(*table, *page))
        emit figurePageRead(*table, page->pageNo);
}

void ModelFeed::figureAnswer(const QByteArray& frame)
{
    if (const std::optional<figure_record::Figure> figure = figure_record::decode(frame))
        model_.storeFigureName(figure->table, figure->number, figure->name);
}

void ModelFeed::figureWritten(FigureTable table, int number, const QString& name)
{
    model_.storeFigureName(table, number, figure_record::cutName(name));
}

void ModelFeed::lampWritten(const LampValues& lamp)
{
    model_.storeLamp(lamp);
}

void ModelFeed::groupWritten(const GroupValues& group)
{
    // Sent groups take storeGroupWritten, a different entry into the model than the storeGroup
    // used for answers; lamps use storeLamp for both.
    model_.storeGroupWritten(group);
}

void ModelFeed::rdmStartAddressWritten(const std::array<quint8, 6>& uid, int address)
{
    // Edits a copy and hands the whole map back only if an address really changed. The loop does
    // not stop at the first match, so every entry with this UID is updated.
    std::map<int, RdmDeviceRecord> devices = model_.rdmDevices();
    bool changed = false;
    for (auto& [key, device] : devices) {
        if (device.uid == uid && device.startAddress != address) {
            device.startAddress = address;
            changed = true;
        }
    }
    if (changed)
        model_.storeRdmDevices(devices);
}

void ModelFeed::rdmDevicesFound(const std::map<int, RdmDeviceRecord>& devices)
{
    model_.storeRdmDevices(devices);
}
