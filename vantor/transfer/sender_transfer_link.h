#pragma once
#include "vantor/link/frame_sender.h"
#include "vantor/transfer/transfer_link.h"

#include <functional>

// A TransferLink over any FrameSender that keeps the rate-switch purpose itself. Feed it the
// controller's rate-switch answers; it calls `onTransferMayStart` when one lets a waiting
// transfer start.
class SenderTransferLink : public TransferLink {
public:
    explicit SenderTransferLink(FrameSender& sender) : sender_(sender) {}

    void setModelCode(std::uint8_t code) { modelCode_ = code; }
    std::uint8_t modelCode() const override { return modelCode_; }
    void send(const QByteArray& bytes, int delayAfterMs) override { sender_.send(bytes, delayAfterMs); }
    void requestRateSwitch(RatePurpose purpose) override;

    RatePurpose purpose() const { return purpose_; }
    void setOnTransferMayStart(std::function<void()> callback) { onTransferMayStart_ = std::move(callback); }
    // A 64/03 answer: byte 6 = agreed rate code.
    void rateAnswer(const QByteArray& frame);

private:
    FrameSender& sender_;
    std::uint8_t modelCode_ = 0;
    RatePurpose purpose_ = RatePurpose::Nothing;
    std::function<void()> onTransferMayStart_;
};
