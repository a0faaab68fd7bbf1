#pragma once
#include "fake_scheduler.h"
#include "recording_transfer_link.h"
#include "scripted_prompts.h"
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/page/page_context.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/transfer_engine.h"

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
// hand: every frame a page sends lands in `sender.sent`; answers go in through `dispatcher`.
struct FakePageContext {
    FakePageContext()
        : prompts([this](const std::function<bool()>& done, qint64 limitMs) { return runUntil(done, limitMs); },
                  [this] { return progress.isRunning(); })
    {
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
    ProgressState progress;
    FakeLinkStatus status;
    ExchangeSlot exchange{link, scheduler, model, progress};
    TransferEngine transfer{exchange};
    ConnectTimeReads reads{exchange};
    ScriptedPrompts prompts;
    PageContext context{sender, dispatcher, scheduler, model, status, exchange, transfer, reads, prompts};
};
