/*
 * Drives the fixture search as a state machine fed by two dispatcher routes. step_ names the
 * awaited answer: a handler drops a frame that does not fit it, and otherwise stops that step's
 * timer, stores what it learned and sends the next request. A dropped frame leaves the timer
 * running, so the deadline still covers the step. The search ends through slot_.finish(), on a
 * count of zero, after the last index or when a deadline passes.
 */
#include "vantor/rdm/rdm_search.h"

#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/model_feed.h"

#include <algorithm>

namespace {
const char* const kCountingText = "正在查询设备数量，请稍后...";
const char* const kLoadingText = "正在加载Rdm设备基本信息，请稍后...";
}  // namespace

RdmSearch::RdmSearch(ExchangeSlot& slot, ModelFeed& feed, ReceiveDispatcher& dispatcher, QObject* parent)
    : QObject(parent), slot_(slot), feed_(feed)
{
    dispatcher.addHandler(ReceiveRoute::RdmDeviceData, this, [this](const QByteArray& f) { countAnswered(f); });
    dispatcher.addHandler(ReceiveRoute::RdmReply, this, [this](const QByteArray& f) { replyAnswered(f); });
}

bool RdmSearch::running() const
{
    // A step alone is not enough: once another exchange holds the slot, incoming frames must not
    // advance this search.
    return step_ != Step::Idle && slot_.heldBy(*this);
}

bool RdmSearch::start()
{
    slot_.take(*this);
    devices_.clear();
    count_ = 0;
    reportedCount_ = -1;
    index_ = 0;
    currentKey_ = 0;
    // Hands out the empty table, so fixtures of an earlier search do not stand beside the new
    // count.
    publish();
    ProgressState& progress = slot_.progress();
    // Read before begin(), because the caller needs to know whether the progress was already
    // running beforehand.
    const bool mustShow = !progress.isRunning();
    progress.setOperation(int(TransferKind::RdmInit));
    progress.setMessage(QString::fromUtf8(kCountingText));
    progress.setPosition(0);
    if (mustShow)
        progress.begin();
    step_ = Step::Count;
    slot_.request(ExchangeTimer::RdmCount, rdm::countQuery(slot_.link().modelCode()));
    return mustShow;
}

TransferKind RdmSearch::runningKind() const
{
    return step_ == Step::Idle ? TransferKind::Idle : TransferKind::RdmInit;
}

bool RdmSearch::close(ExchangeSlot::Outcome outcome)
{
    // From here running() is false and late answers are dropped; devices_ is left as it is.
    step_ = Step::Idle;
    return outcome == ExchangeSlot::Outcome::Completed;
}

void RdmSearch::deadlinePassed()
{
    // One unanswered step ends the whole search; the remaining indexes are not tried.
    slot_.finish(ExchangeSlot::Outcome::Failed);
}

void RdmSearch::countAnswered(const QByteArray& frame)
{
    if (!running() || step_ != Step::Count)
        return;
    const std::optional<int> count = rdm::readCount(frame);
    if (!count)
        return;
    slot_.stop(ExchangeTimer::RdmCount);
    // With 130 reported, reportedCount_ stays 130 while count_, which bounds the loop, becomes
    // 100.
    reportedCount_ = *count;
    count_ = std::min(*count, rdm::kMostDevices);
    if (count_ == 0) {
        slot_.finish(ExchangeSlot::Outcome::Completed);
        return;
    }
    ProgressState& progress = slot_.progress();
    // Three positions per index. With 4 fixtures the range is 12, and index 2 moves the bar to 4
    // (UID), 5 (model text) and 6 (information).
    progress.setRange(3 * count_);
    progress.setMessage(QString::fromUtf8(kLoadingText));
    index_ = 1;
    askUid();
}

void RdmSearch::replyAnswered(const QByteArray& frame)
{
    if (!running())
        return;
    const std::optional<rdm::Answer> answer = rdm::readAnswer(frame);
    if (!answer || answer->toWrite)
        return;
    ProgressState& progress = slot_.progress();
    switch (step_) {
    case Step::Uid: {
        // The answer names its index, so a late one for the previous index cannot be taken for
        // this one.
        if (answer->code != RdmParameter::Uid || rdm::uidAnswerIndex(*answer) != index_)
            return;
        slot_.stop(ExchangeTimer::RdmUid);
        progress.setPosition(3 * index_ - 2);
        // A UID already in the table gets no second record. Its other two steps are skipped and
        // the bar jumps over them: at index 3 it goes from 7 to 9.
        const bool known = std::any_of(devices_.begin(), devices_.end(),
                                       [&](const auto& entry) { return entry.second.uid == answer->uid; });
        if (known) {
            ++index_;
            progress.setPosition(3 * index_ - 3);
            if (index_ > count_)
                slot_.finish(ExchangeSlot::Outcome::Completed);
            else
                askUid();
            return;
        }
        // Keys number the fixtures found, not the indexes asked: after a duplicate at index 2,
        // index 3 gets key 2.
        currentKey_ = int(devices_.size()) + 1;
        // The record must be filled before askModel(), since the next two steps address the
        // fixture and match its answers by the UID stored here.
        rdm::applyToRecord(*answer, devices_[currentKey_]);
        publish();
        askModel();
        return;
    }
    case Step::Model:
        if (answer->code != RdmParameter::ModelText || answer->uid != devices_[currentKey_].uid)
            return;
        slot_.stop(ExchangeTimer::RdmModel);
        progress.setPosition(3 * index_ - 1);
        rdm::applyToRecord(*answer, devices_[currentKey_]);
        publish();
        askInformation();
        return;
    case Step::Information:
        // An answer too short to decode counts as none and leaves the step waiting.
        if (answer->code != RdmParameter::DeviceInformation || answer->uid != devices_[currentKey_].uid
            || !rdm::deviceInformation(answer->data))
            return;
        slot_.stop(ExchangeTimer::RdmInformation);
        progress.setPosition(3 * index_);
        rdm::applyToRecord(*answer, devices_[currentKey_]);
        publish();
        nextIndex();
        return;
    case Step::Idle:
    case Step::Count:
        return;
    }
}

void RdmSearch::nextIndex()
{
    ++index_;
    if (index_ > count_)
        slot_.finish(ExchangeSlot::Outcome::Completed);
    else
        askUid();
}

void RdmSearch::askUid()
{
    // Set before the request goes out, so the handler already expects the matching answer.
    step_ = Step::Uid;
    slot_.request(ExchangeTimer::RdmUid, rdm::uidRequest(slot_.link().modelCode(), index_));
}

void RdmSearch::askModel()
{
    step_ = Step::Model;
    slot_.request(ExchangeTimer::RdmModel,
                  rdm::request(slot_.link().modelCode(), RdmParameter::ModelText, RdmAccess::Read,
                               devices_[currentKey_].uid));
}

void RdmSearch::askInformation()
{
    step_ = Step::Information;
    slot_.request(ExchangeTimer::RdmInformation,
                  rdm::request(slot_.link().modelCode(), RdmParameter::DeviceInformation, RdmAccess::Read,
                               devices_[currentKey_].uid));
}

void RdmSearch::startAddressWritten(const RdmUid& uid, int address)
{
    // The own table is changed along with the model, because the next publish() hands out the
    // whole table and would bring the old address back.
    for (auto& [key, device] : devices_) {
        if (device.uid == uid)
            device.startAddress = address;
    }
    feed_.rdmStartAddressWritten(uid, address);
}

void RdmSearch::publish()
{
    feed_.rdmDevicesFound(devices_);
}
