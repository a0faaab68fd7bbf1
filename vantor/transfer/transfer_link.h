#pragma once
#include <QByteArray>

#include <cstdint>

// What the transfer engine needs from the serial link. The rate-switch answer comes back through
// TransferEngine::rateAcknowledged(), which the link calls when the answer lets a waiting
// transfer start (purpose TransferWaiting, or one of the fast rate codes).
class TransferLink {
public:
    enum class RatePurpose : std::int32_t { Connecting = 0, TransferWaiting = 1, Nothing = 2 };

    virtual ~TransferLink() = default;
    virtual std::uint8_t modelCode() const = 0;
    // Queue a frame or packet; the next one leaves no earlier than `delayAfterMs` later.
    virtual void send(const QByteArray& bytes, int delayAfterMs) = 0;
    // Set the rate-switch purpose, then send the rate-switch request (57600, no delay).
    virtual void requestRateSwitch(RatePurpose purpose) = 0;
};

// FA 14 64 AD 03 01 A5 FF FF FF FF FF FF 00 .. CS
QByteArray rateSwitchRequest(std::uint8_t modelCode);
