/*
 * Reads the controller's tables by asking for one record, waiting for the feed to report it, and
 * then asking for the next. step_ holds the chain, the table and the record awaited, and the
 * handlers and requests work from it. Each handler checks that its table is awaited, then looks
 * for a cancel, then matches what arrived. When a table is done, the full chain goes on to the
 * next one, in the order library names, lamps, groups, channel blocks, scene modules, motion
 * names, colour names; a shorter chain finishes the slot. startStep has to run before the first
 * request of a table, because the request takes its record number from step_.
 */
#include "vantor/transfer/connect_time_reads.h"

#include "vantor/model/model_feed.h"

namespace {

// The kinds as plain numbers, the form in which startStep, awaiting and the progress operation
// take them.
constexpr int kLibraryNames = int(TransferKind::ReadLibraryNames);
constexpr int kLampGroups = int(TransferKind::ReadLampGroups);
constexpr int kLamps = int(TransferKind::ReadLamps);
constexpr int kChannelData = int(TransferKind::ReadChannelData);
constexpr int kSceneModules = int(TransferKind::ReadSceneModules);
constexpr int kColourNames = int(TransferKind::ReadColourFigureNames);
constexpr int kMotionNames = int(TransferKind::ReadMotionFigureNames);

}  // namespace

ConnectTimeReads::ConnectTimeReads(ExchangeSlot& slot, ModelFeed& feed, QObject* parent) : QObject(parent), slot_(slot)
{
    connect(&feed, &ModelFeed::libraryPageRead, this, &ConnectTimeReads::libraryPageRead);
    connect(&feed, &ModelFeed::lampRead, this, &ConnectTimeReads::lampRead);
    connect(&feed, &ModelFeed::groupRead, this, &ConnectTimeReads::groupRead);
    connect(&feed, &ModelFeed::channelBlockRead, this, &ConnectTimeReads::channelBlockRead);
    connect(&feed, &ModelFeed::sceneModuleRead, this, &ConnectTimeReads::sceneModuleRead);
    connect(&feed, &ModelFeed::figurePageRead, this, &ConnectTimeReads::figurePageRead);
    // The other signals tell their table by themselves; for figure names the feed has to ask here
    // which of the two tables is being read.
    feed.setFigureTableAsked([this] { return figureTableAsked(); });
}

// Figure names are read only in the full chain, so the answer is empty in the others.
std::optional<FigureTable> ConnectTimeReads::figureTableAsked() const
{
    if (step_.chain != read_chain::Full)
        return std::nullopt;
    if (awaiting(kMotionNames))
        return FigureTable::Motion;
    if (awaiting(kColourNames))
        return FigureTable::Colour;
    return std::nullopt;
}

// step_ alone is not enough: the slot must also still be held by this object, or another
// exchange's answers could move the read on.
bool ConnectTimeReads::awaiting(int kind) const
{
    return slot_.heldBy(*this) && int(step_.kind) == kind;
}

bool ConnectTimeReads::close(ExchangeSlot::Outcome outcome)
{
    // The default step is idle with no chain, so answers that arrive late match no handler.
    step_ = {};
    return outcome == ExchangeSlot::Outcome::Completed;
}

void ConnectTimeReads::deadlinePassed()
{
    // A missed deadline ends the whole chain, and the tables still to come are not tried.
    slot_.finish(ExchangeSlot::Outcome::Failed);
}

bool ConnectTimeReads::begin(int chain, int operation)
{
    // Whatever ran before is over; its timers and file go.
    slot_.take(*this);
    step_ = {};
    // Only the chain is set here; the kind stays idle until startStep names the first table.
    step_.chain = chain;
    ProgressState& progress = slot_.progress();
    // Remembered before begin() below starts the progress, because the caller needs to know how it
    // stood earlier.
    const bool mustShow = !progress.isRunning();
    progress.setOperation(operation);
    if (mustShow)
        progress.begin();
    return mustShow;
}

void ConnectTimeReads::startStep(int kind, int count)
{
    step_.kind = TransferKind(kind);
    // Records are numbered from 1, and the number always names the record awaited, not the last
    // one received.
    step_.recordNo = 1;
    step_.recordCount = count;
    slot_.progress().setOperation(kind);
}

bool ConnectTimeReads::startFullChain()
{
    const bool mustShow = begin(read_chain::Full, kLibraryNames);
    // The count does not end this table: libraryPageRead goes by the pages it has seen and never
    // calls advanceRecord.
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
    // The chain value is what makes groupRead finish after the last group and not go on to the
    // channel data.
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
    // -1 stands for no total yet, so the first page that arrives sets it.
    libraryTotal_ = -1;
    // Built once and captured by value, so a repeated ask sends the same bytes.
    const QByteArray request = libraryTableReadRequest(slot_.link().modelCode());
    slot_.request(ExchangeTimer::ReadLibraryNames, [this, request] {
        // Each ask starts the page count afresh.
        libraryPagesSeen_.clear();
        libraryTotal_ = -1;
        slot_.link().send(request, 0);
    });
}

void ConnectTimeReads::requestLamp()
{
    slot_.request(ExchangeTimer::ReadLamp, lampReadRequest(slot_.link().modelCode(), step_.recordNo));
}

void ConnectTimeReads::requestGroup()
{
    slot_.request(ExchangeTimer::ReadGroup, groupReadRequest(slot_.link().modelCode(), step_.recordNo));
}

void ConnectTimeReads::requestChannelBlock()
{
    slot_.request(ExchangeTimer::ReadChannelData, channelDataRequest(slot_.link().modelCode(), step_.recordNo));
}

void ConnectTimeReads::requestSceneModule()
{
    slot_.request(ExchangeTimer::ReadSceneModule, sceneModuleRequest(slot_.link().modelCode(), step_.recordNo));
}

void ConnectTimeReads::requestFigurePage()
{
    // The table follows from the running step, so startStep must have switched it already;
    // whatever is not motion is asked for as colour.
    const bool motion = awaiting(kMotionNames);
    const QByteArray request = figureNamesRequest(slot_.link().modelCode(),
                                                  motion ? FigureTable::Motion : FigureTable::Colour,
                                                  step_.recordNo);
    slot_.request(motion ? ExchangeTimer::ReadMotionFigureNames : ExchangeTimer::ReadColourFigureNames, request);
}

// A cancel takes effect when the next answer for the awaited table comes in. On true the slot is
// finished and step_ may be reset, so the handler has to return at once.
bool ConnectTimeReads::cancelledFinish()
{
    if (!slot_.progress().isCancelled())
        return false;
    slot_.finish(ExchangeSlot::Outcome::Cancelled);
    return true;
}

// The awaited record arrived: the bar moves and the next record (or table) is asked for.
void ConnectTimeReads::advanceRecord(ExchangeTimer timer)
{
    slot_.stop(timer);
    ProgressState& progress = slot_.progress();
    progress.setRange(step_.recordCount);
    progress.setPosition(step_.recordNo);
    // Raised after the bar is set, so callers compare the next number with the table size: after
    // lamp 50 it is 51, and the lamps are done.
    ++step_.recordNo;
}

// ---------------------------------------------------------------------------------------------
// Answers

void ConnectTimeReads::libraryPageRead(int pageNo, int total)
{
    if (!awaiting(kLibraryNames) || (step_.chain != read_chain::Full && step_.chain != read_chain::LibraryNamesOnly))
        return;
    if (cancelledFinish())
        return;
    // Pages counted under a different total do not belong to this table size, so the count starts
    // again.
    if (total != libraryTotal_) {
        libraryPagesSeen_.clear();
        libraryTotal_ = total;
    }
    libraryPagesSeen_.insert(pageNo);
    // Rounds up: with 5 entries a page, a total of 12 gives 16 / 5 = 3 pages. A total of 0 would
    // give none, so at least page 1 is waited for.
    const int pages = std::max(1, (libraryTotal_ + library_page::kEntriesPerPage - 1) / library_page::kEntriesPerPage);
    // Pages may come in any order or twice. The timer stays armed until every number from 1 to the
    // last page has been seen.
    for (int k = 1; k <= pages; ++k) {
        if (!libraryPagesSeen_.count(k))
            return;
    }
    slot_.stop(ExchangeTimer::ReadLibraryNames);
    if (step_.chain == read_chain::Full) {
        startStep(kLamps, CDataModel::kLamps);
        requestLamp();
    } else {
        slot_.finish(ExchangeSlot::Outcome::Completed);
    }
}

void ConnectTimeReads::lampRead(int lampNo)
{
    if (!awaiting(kLamps) || (step_.chain != read_chain::Full && step_.chain != read_chain::LampsOnly))
        return;
    if (cancelledFinish())
        return;
    // An answer for another lamp, such as a repeat, must not move the count, or the awaited lamp
    // would be skipped.
    if (lampNo != step_.recordNo)
        return;
    advanceRecord(ExchangeTimer::ReadLamp);
    if (step_.recordNo <= CDataModel::kLamps) {
        requestLamp();
    } else if (step_.chain == read_chain::Full) {
        startStep(kLampGroups, CDataModel::kGroups);
        requestGroup();
    } else {
        slot_.finish(ExchangeSlot::Outcome::Completed);
    }
}

void ConnectTimeReads::groupRead(int groupNo)
{
    if (!awaiting(kLampGroups) || (step_.chain != read_chain::Full && step_.chain != read_chain::LampGroupsOnly))
        return;
    if (cancelledFinish())
        return;
    if (groupNo != step_.recordNo)
        return;
    advanceRecord(ExchangeTimer::ReadGroup);
    if (step_.recordNo <= CDataModel::kGroups) {
        requestGroup();
    } else if (step_.chain == read_chain::Full) {
        // Channel data, scene modules and figure names have no chain of their own, so their
        // handlers accept only the full one.
        startStep(kChannelData, CDataModel::kChannelBlocks);
        requestChannelBlock();
    } else {
        slot_.finish(ExchangeSlot::Outcome::Completed);
    }
}

void ConnectTimeReads::channelBlockRead(int blockNo)
{
    if (!awaiting(kChannelData) || step_.chain != read_chain::Full)
        return;
    if (cancelledFinish())
        return;
    if (blockNo != step_.recordNo)
        return;
    advanceRecord(ExchangeTimer::ReadChannelData);
    if (step_.recordNo <= CDataModel::kChannelBlocks) {
        requestChannelBlock();
    } else {
        // There is one scene module record for each group, hence the group count.
        startStep(kSceneModules, CDataModel::kGroups);
        requestSceneModule();
    }
}

void ConnectTimeReads::sceneModuleRead(int recordNo)
{
    if (!awaiting(kSceneModules) || step_.chain != read_chain::Full)
        return;
    if (cancelledFinish())
        return;
    if (recordNo != step_.recordNo)
        return;
    advanceRecord(ExchangeTimer::ReadSceneModule);
    if (step_.recordNo <= CDataModel::kGroups) {
        requestSceneModule();
    } else {
        startStep(kMotionNames, figure_name_page::kPages);
        // Sets the range at once; otherwise the scene modules' range would stand until the first
        // page arrives and advanceRecord sets it.
        slot_.progress().setRange(figure_name_page::kPages);
        requestFigurePage();
    }
}

void ConnectTimeReads::figurePageRead(FigureTable table, int pageNo)
{
    // This one test covers the chain, the slot and the running table.
    if (figureTableAsked() != table)
        return;
    if (cancelledFinish())
        return;
    if (pageNo != step_.recordNo)
        return;
    const bool motion = table == FigureTable::Motion;
    // Must name the same timer that requestFigurePage armed for this table.
    advanceRecord(motion ? ExchangeTimer::ReadMotionFigureNames : ExchangeTimer::ReadColourFigureNames);
    if (step_.recordNo <= figure_name_page::kPages) {
        requestFigurePage();
    } else if (motion) {
        // Both figure tables have the same number of pages, so the range can stay as it is.
        startStep(kColourNames, figure_name_page::kPages);
        requestFigurePage();
    } else {
        // The colour names are the last table, which completes the full chain.
        slot_.finish(ExchangeSlot::Outcome::Completed);
    }
}
