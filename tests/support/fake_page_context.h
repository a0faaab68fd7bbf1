#pragma once
#include "answer_frames.h"
#include "common/gbk_text.h"
#include "fake_scheduler.h"
#include "recording_transfer_link.h"
#include "scripted_prompts.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/model_feed.h"
#include "vantor/model/table_writes.h"
#include "vantor/page/page_context.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/transfer_engine.h"
#include "vantor/rdm/rdm_search.h"

// A link status the test sets by hand; each change is signalled as the session signals it.
class FakeLinkStatus : public LinkStatus {
public:
    std::uint8_t modelCode() const override { return model_; }
    bool isConnected() const override { return connected_; }
    bool rdmMode() const override { return rdm_; }
    void expectRefreshAnswer() override { ++refreshesExpected; }
    int refreshesExpected = 0;

    void connectAs(std::uint8_t model)
    {
        model_ = model;
        emit modelKnown(model, QString());
        connected_ = true;
        emit connectedChanged(true);
    }
    void setConnected(bool connected)
    {
        connected_ = connected;
        emit connectedChanged(connected);
    }
    void setRdmMode(bool on)
    {
        rdm_ = on;
        emit rdmModeChanged(on);
    }

private:
    std::uint8_t model_ = 0;
    bool connected_ = false;
    bool rdm_ = false;
};

// A page context of recording fakes, for widget tests that play the controller's answers by
// hand: every frame a page sends lands in `sender.sent`; answers go in through `dispatcher`
// (or, decoded, through `feed`, the model's one writer, as the program's routes hand them).
struct FakePageContext {
    FakePageContext()
        : feed(model), prompts([this](const std::function<bool()>& done, qint64 limitMs) { return runUntil(done, limitMs); },
                  [this] { return progress.isRunning(); })
    {
        feed.connectRoutes(dispatcher, &feed);
    }

    // The controller's word on a group or the slot table, handed to the model as its routes do.
    void reportGroup(int group, bool enabled, const QString& name = {}, std::set<int> lamps = {})
    {
        feed.groupAnswer(answer_frames::group({.number = group, .enabled = enabled, .lamps = std::move(lamps),
                                               .name = gbk::encode(name)}),
                         false);
    }
    void reportLibraryNames(const QStringList& names)
    {
        QList<QByteArray> bytes;
        for (const QString& name : names)
            bytes.append(gbk::encode(name));
        for (int page = 1; page == 1 || (page - 1) * 5 < bytes.size(); ++page)
            feed.libraryNamePage(answer_frames::libraryPage(page, int(bytes.size()), bytes.mid((page - 1) * 5, 5)));
    }

    bool runUntil(const std::function<bool()>& done, qint64 limitMs)
    {
        const qint64 end = scheduler.nowMs() + limitMs;
        while (!done()) {
            if (scheduler.nowMs() >= end)
                return false;
            scheduler.advance(10);
        }
        return true;
    }

    FakeScheduler scheduler;
    RecordingTransferLink link;
    RecordingFrameSender& sender = link.sender;
    ReceiveDispatcher dispatcher;
    CDataModel model;
    ModelFeed feed;
    ProgressState progress;
    FakeLinkStatus status;
    TableWrites tableWrites{sender, scheduler, status, feed};
    ExchangeSlot exchange{link, scheduler, progress};
    TransferEngine transfer{exchange};
    ConnectTimeReads reads{exchange, feed};
    RdmSearch rdm{exchange, feed, dispatcher};
    ScriptedPrompts prompts;
    PageContext context{sender,  dispatcher, scheduler,
                        model,   tableWrites, status,
                        exchange, transfer,  reads,
                        prompts, controller_protocol::kDefaultGuardValue, nullptr, &rdm};
};
