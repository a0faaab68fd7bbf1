#include "vantor/transfer/connect_time_reads.h"

#include "common/controller_protocol.h"
#include "vantor/transfer/transfer_engine.h"

namespace {

enum Timer { GroupTimer = 30, LampTimer = 31, ChannelTimer = 40, LibraryTimer = 45, SceneModuleTimer = 46,
             ColourFigureTimer = 47, MotionFigureTimer = 48 };
constexpr int kRetryMs = 1000;
constexpr int kLibraryRetryMs = 2000;

constexpr int kLibraryNames = int(TransferKind::ReadLibraryNames);
constexpr int kLampGroups = int(TransferKind::ReadLampGroups);
constexpr int kLamps = int(TransferKind::ReadLamps);
constexpr int kChannelData = int(TransferKind::ReadChannelData);
constexpr int kSceneModules = int(TransferKind::ReadSceneModules);
constexpr int kColourNames = int(TransferKind::ReadColourFigureNames);
constexpr int kMotionNames = int(TransferKind::ReadMotionFigureNames);

// Short answers end with the sum of the bytes before them; a damaged one is neither stored nor
// counted, and the retry asks again.
bool intact(const QByteArray& frame, int length)
{
    return frame.size() >= length
           && controller_protocol::checksum(frame, length - 1) == std::uint8_t(frame.at(length - 1));
}

}  // namespace

ConnectTimeReads::ConnectTimeReads(TransferEngine& engine, QObject* parent)
    : QObject(parent),
      engine_(engine),
      family_(engine.scheduler(), {[this] { return engine_.progress().isCancelled(); },
                                   [this] { engine_.finishJob(TransferEngine::Outcome::Cancelled); },
                                   [this] { onDeadline(); }})
{
    engine_.addTimerOwner([this] { family_.stopAll(); });
}

bool ConnectTimeReads::awaiting(int kind) const
{
    return int(engine_.job().kind) == kind;
}

bool ConnectTimeReads::begin(int chain, int operation)
{
    // Whatever ran before is over; its timers and file go.
    if (!engine_.job().idle())
        engine_.finishJob(TransferEngine::Outcome::Cancelled);
    TransferJob& job = engine_.model().job;
    job.chain = chain;
    ProgressState& progress = engine_.progress();
    const bool mustShow = !progress.isRunning();
    progress.setOperation(operation);
    if (mustShow)
        progress.begin();
    return mustShow;
}

void ConnectTimeReads::startStep(int kind, int count)
{
    TransferJob& job = engine_.model().job;
    job.kind = TransferKind(kind);
    job.packetNo = 1;
    job.packetCount = count;
    engine_.progress().setOperation(kind);
}

bool ConnectTimeReads::startFullChain()
{
    const bool mustShow = begin(read_chain::Full, kLibraryNames);
    startStep(kLibraryNames, 30);
    requestLibraryNames();
    return mustShow;
}

bool ConnectTimeReads::startLibraryNamesOnly()
{
    const bool mustShow = begin(read_chain::LibraryNamesOnly, kLibraryNames);
    startStep(kLibraryNames, 30);
    requestLibraryNames();
    return mustShow;
}

bool ConnectTimeReads::startLampGroupsOnly()
{
    const bool mustShow = begin(read_chain::LampGroupsOnly, kLampGroups);
    startStep(kLampGroups, CDataModel::kGroups);
    requestGroup();
    return mustShow;
}

bool ConnectTimeReads::startLampsOnly()
{
    const bool mustShow = begin(read_chain::LampsOnly, kLamps);
    startStep(kLamps, CDataModel::kLamps);
    requestLamp();
    return mustShow;
}

// ---------------------------------------------------------------------------------------------

void ConnectTimeReads::requestLibraryNames()
{
    libraryPagesSeen_.clear();
    libraryTotal_ = -1;
    const QByteArray request = libraryTableReadRequest(engine_.link().modelCode());
    engine_.link().send(request, 0);
    family_.arm(LibraryTimer, kLibraryRetryMs, [this, request] {
        libraryPagesSeen_.clear();
        libraryTotal_ = -1;
        engine_.link().send(request, 0);
    });
    family_.markStep();
}

void ConnectTimeReads::requestLamp()
{
    const QByteArray request = lampReadRequest(engine_.link().modelCode(), engine_.job().packetNo);
    engine_.link().send(request, 0);
    family_.arm(LampTimer, kRetryMs, [this, request] { engine_.link().send(request, 0); });
    family_.markStep();
}

void ConnectTimeReads::requestGroup()
{
    const QByteArray request = groupReadRequest(engine_.link().modelCode(), engine_.job().packetNo);
    engine_.link().send(request, 0);
    family_.arm(GroupTimer, kRetryMs, [this, request] { engine_.link().send(request, 0); });
    family_.markStep();
}

void ConnectTimeReads::requestChannelBlock()
{
    const QByteArray request = channelDataRequest(engine_.link().modelCode(), engine_.job().packetNo);
    engine_.link().send(request, 0);
    family_.arm(ChannelTimer, kRetryMs, [this, request] { engine_.link().send(request, 0); });
    family_.markStep();
}

void ConnectTimeReads::requestSceneModule()
{
    const QByteArray request = sceneModuleRequest(engine_.link().modelCode(), engine_.job().packetNo);
    engine_.link().send(request, 0);
    family_.arm(SceneModuleTimer, kRetryMs, [this, request] { engine_.link().send(request, 0); });
    family_.markStep();
}

void ConnectTimeReads::requestFigurePage()
{
    const bool motion = awaiting(kMotionNames);
    const QByteArray request = figureNamesRequest(engine_.link().modelCode(),
                                                  motion ? FigureTable::Motion : FigureTable::Colour,
                                                  engine_.job().packetNo);
    engine_.link().send(request, 0);
    family_.arm(motion ? MotionFigureTimer : ColourFigureTimer, kRetryMs,
                [this, request] { engine_.link().send(request, 0); });
    family_.markStep();
}

bool ConnectTimeReads::cancelledFinish()
{
    if (!engine_.progress().isCancelled())
        return false;
    engine_.finishJob(TransferEngine::Outcome::Cancelled);
    return true;
}

void ConnectTimeReads::onDeadline()
{
    engine_.finishJob(TransferEngine::Outcome::Failed);
}

// The awaited record arrived: the bar moves and the next record (or table) is asked for.
void ConnectTimeReads::advanceRecord(int timerNo)
{
    TransferJob& job = engine_.model().job;
    family_.stop(timerNo);
    ProgressState& progress = engine_.progress();
    progress.setRange(job.packetCount);
    progress.setPosition(job.packetNo);
    ++job.packetNo;
}

// ---------------------------------------------------------------------------------------------
// Answers

void ConnectTimeReads::libraryNamePage(const QByteArray& frame)
{
    if (!intact(frame, library_page::kLength))
        return;
    const std::optional<LibraryNamePage> page = decodeLibraryNamePage(frame);
    if (!page)
        return;
    engine_.model().storeLibraryNamePage(*page);
    const TransferJob& job = engine_.job();
    if (!awaiting(kLibraryNames) || (job.chain != read_chain::Full && job.chain != read_chain::LibraryNamesOnly))
        return;
    if (cancelledFinish())
        return;
    if (page->total != libraryTotal_) {
        libraryPagesSeen_.clear();
        libraryTotal_ = page->total;
    }
    libraryPagesSeen_.insert(page->pageNo);
    const int pages = std::max(1, (libraryTotal_ + library_page::kEntriesPerPage - 1) / library_page::kEntriesPerPage);
    for (int k = 1; k <= pages; ++k) {
        if (!libraryPagesSeen_.count(k))
            return;
    }
    family_.stop(LibraryTimer);
    if (job.chain == read_chain::Full) {
        startStep(kLamps, CDataModel::kLamps);
        requestLamp();
    } else {
        engine_.finishJob();
    }
}

void ConnectTimeReads::lampAnswer(const QByteArray& frame)
{
    if (!intact(frame, lamp_frame::kLength))
        return;
    const std::optional<LampAnswer> answer = decodeLampAnswer(frame);
    if (!answer || !engine_.model().storeLamp(*answer))
        return;
    const TransferJob& job = engine_.job();
    if (!awaiting(kLamps) || (job.chain != read_chain::Full && job.chain != read_chain::LampsOnly))
        return;
    if (cancelledFinish())
        return;
    if (answer->lampNo != job.packetNo)
        return;
    advanceRecord(LampTimer);
    if (job.packetNo <= CDataModel::kLamps) {
        requestLamp();
    } else if (job.chain == read_chain::Full) {
        startStep(kLampGroups, CDataModel::kGroups);
        requestGroup();
    } else {
        engine_.finishJob();
    }
}

void ConnectTimeReads::groupAnswer(const QByteArray& frame)
{
    if (!intact(frame, group_frame::kLength))
        return;
    const std::optional<GroupAnswer> answer = decodeGroupAnswer(frame);
    if (!answer || !engine_.model().storeGroup(*answer))
        return;
    const TransferJob& job = engine_.job();
    if (!awaiting(kLampGroups) || (job.chain != read_chain::Full && job.chain != read_chain::LampGroupsOnly))
        return;
    if (cancelledFinish())
        return;
    if (answer->groupNo != job.packetNo)
        return;
    advanceRecord(GroupTimer);
    if (job.packetNo <= CDataModel::kGroups) {
        requestGroup();
    } else if (job.chain == read_chain::Full) {
        startStep(kChannelData, CDataModel::kChannelBlocks);
        requestChannelBlock();
    } else {
        engine_.finishJob();
    }
}

void ConnectTimeReads::channelDataAnswer(const QByteArray& frame)
{
    if (!intact(frame, channel_data_reply::kLength))
        return;
    const std::optional<ChannelDataAnswer> answer = decodeChannelDataAnswer(frame);
    if (!answer || !engine_.model().storeChannelBlock(*answer))
        return;
    const TransferJob& job = engine_.job();
    if (!awaiting(kChannelData) || job.chain != read_chain::Full)
        return;
    if (cancelledFinish())
        return;
    if (answer->blockNo != job.packetNo)
        return;
    advanceRecord(ChannelTimer);
    if (job.packetNo <= CDataModel::kChannelBlocks) {
        requestChannelBlock();
    } else {
        startStep(kSceneModules, CDataModel::kGroups);
        requestSceneModule();
    }
}

void ConnectTimeReads::sceneModuleAnswer(const QByteArray& frame)
{
    if (!intact(frame, scene_module_reply::kLength))
        return;
    const std::optional<SceneModuleAnswer> answer = decodeSceneModuleAnswer(frame);
    if (!answer || !awaiting(kSceneModules) || engine_.job().chain != read_chain::Full)
        return;
    if (cancelledFinish())
        return;
    if (!engine_.model().storeSceneModule(*answer))
        return;
    const TransferJob& job = engine_.job();
    if (answer->recordNo != job.packetNo)
        return;
    advanceRecord(SceneModuleTimer);
    if (job.packetNo <= CDataModel::kGroups) {
        requestSceneModule();
    } else {
        startStep(kMotionNames, figure_name_page::kPages);
        engine_.progress().setRange(figure_name_page::kPages);
        requestFigurePage();
    }
}

void ConnectTimeReads::figureNamePage(const QByteArray& packet)
{
    const bool motion = awaiting(kMotionNames);
    if ((!motion && !awaiting(kColourNames)) || engine_.job().chain != read_chain::Full)
        return;
    const std::optional<FigureNamePage> page = decodeFigureNamePage(packet);
    if (!page)
        return;
    if (cancelledFinish())
        return;
    const TransferJob& job = engine_.job();
    if (page->pageNo != job.packetNo)
        return;
    engine_.model().storeFigureNamePage(motion ? FigureTable::Motion : FigureTable::Colour, *page);
    advanceRecord(motion ? MotionFigureTimer : ColourFigureTimer);
    if (job.packetNo <= figure_name_page::kPages) {
        requestFigurePage();
    } else if (motion) {
        startStep(kColourNames, figure_name_page::kPages);
        requestFigurePage();
    } else {
        engine_.finishJob();
    }
}
