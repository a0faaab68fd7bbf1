#include "vantor/model/model_feed.h"

#include "vantor/link/receive_dispatcher.h"

ModelFeed::ModelFeed(CDataModel& model, QObject* parent) : QObject(parent), model_(model) {}

void ModelFeed::connectRoutes(ReceiveDispatcher& dispatcher, QObject* context)
{
    using R = ReceiveRoute;
    ReplyChecks* checks = &dispatcher.replyChecks();
    // Until the dispatcher checks every route itself, a damaged reply is dropped here.
    auto checked = [this, &dispatcher, context, checks](R route, std::function<void(const QByteArray&)> take) {
        dispatcher.addHandler(route, context, [checks, take = std::move(take)](const QByteArray& f) {
            if (checks->acceptReply(f))
                take(f);
        });
    };
    checked(R::LampEntryRead, [this](const QByteArray& f) { lampAnswer(f, false); });
    checked(R::LampEntryWritten, [this](const QByteArray& f) { lampAnswer(f, true); });
    checked(R::LampGroupRead, [this](const QByteArray& f) { groupAnswer(f, false); });
    checked(R::LampGroupWritten, [this](const QByteArray& f) { groupAnswer(f, true); });
    checked(R::LibrarySlotNames, [this](const QByteArray& f) { libraryNamePage(f); });
    checked(R::ChannelData, [this](const QByteArray& f) { channelDataAnswer(f); });
    checked(R::EffectDataReply, [this](const QByteArray& f) { sceneModuleAnswer(f); });
    dispatcher.addHandler(R::AllLampsDeleted, context, [this](const QByteArray&) { allLampsDeleted(); });
    dispatcher.addHandler(R::AllLampGroupsDeleted, context, [this](const QByteArray&) { allGroupsDeleted(); });
    dispatcher.addHandler(R::EffectDataPacket, context, [this](const QByteArray& p) { figureNamePage(p); });
}

template <typename Values>
bool ModelFeed::answerCounts(std::map<int, OnTheirWay<Values>>& writes, int record, const Values& answer, bool toWrite)
{
    const auto at = writes.find(record);
    if (at == writes.end())
        return true;
    OnTheirWay<Values>& onTheirWay = at->second;
    if (answer == onTheirWay.newest || (toWrite && onTheirWay.unanswered <= 1)) {
        writes.erase(at);
        return true;
    }
    // An older write's answer (or a read asked before the newest write): the newest is still to come.
    if (toWrite)
        --onTheirWay.unanswered;
    return false;
}

template <typename Values>
void ModelFeed::sent(std::map<int, OnTheirWay<Values>>& writes, int record, const Values& values)
{
    OnTheirWay<Values>& onTheirWay = writes[record];
    onTheirWay.newest = values;
    ++onTheirWay.unanswered;
}

void ModelFeed::lampAnswer(const QByteArray& frame, bool toWrite)
{
    const std::optional<LampValues> lamp = decodeLamp(frame);
    if (!lamp || !model_.lamp(lamp->lampNo))
        return;
    if (answerCounts(lampWrites_, lamp->lampNo, *lamp, toWrite))
        model_.storeLamp(*lamp);
    if (!toWrite)
        emit lampRead(lamp->lampNo);
}

void ModelFeed::groupAnswer(const QByteArray& frame, bool toWrite)
{
    const std::optional<GroupValues> group = decodeGroup(frame);
    if (!group || !model_.group(group->groupNo))
        return;
    if (answerCounts(groupWrites_, group->groupNo, *group, toWrite))
        model_.storeGroup(*group);
    if (!toWrite)
        emit groupRead(group->groupNo);
}

void ModelFeed::allLampsDeleted()
{
    lampWrites_.clear();
    model_.clearLamps();
}

void ModelFeed::allGroupsDeleted()
{
    groupWrites_.clear();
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
    const std::optional<FigureTable> table = figureTableAsked_ ? figureTableAsked_() : std::nullopt;
    if (!table)
        return;
    const std::optional<FigureNamePage> page = decodeFigureNamePage(packet);
    if (page && model_.storeFigureNamePage(*table, *page))
        emit figurePageRead(*table, page->pageNo);
}

void ModelFeed::lampSent(const LampValues& lamp)
{
    if (!model_.lamp(lamp.lampNo))
        return;
    const LampValues asSent = lampAsSent(lamp);
    sent(lampWrites_, lamp.lampNo, asSent);
    model_.storeLamp(asSent);
}

void ModelFeed::groupSent(const GroupValues& group)
{
    if (!model_.group(group.groupNo))
        return;
    const GroupValues asSent = groupAsSent(group);
    sent(groupWrites_, group.groupNo, asSent);
    model_.storeGroupWritten(asSent);
}

void ModelFeed::linkLost()
{
    lampWrites_.clear();
    groupWrites_.clear();
}

void ModelFeed::rdmDevicesFound(const std::map<int, RdmDeviceRecord>& devices)
{
    model_.storeRdmDevices(devices);
}
