#include "vantor/storage/usb_block_session.h"

#include "vantor/storage/usb_storage_device.h"

using usb_block::Operation;

UsbBlockSession::UsbBlockSession(UsbStorageDevice& device, const std::atomic<bool>& cancel, UsbLimits limits)
    : device_(device), cancel_(cancel), limits_(limits)
{
}

bool UsbBlockSession::send(const QByteArray& bytes)
{
    const int size = static_cast<int>(bytes.size());
    return device_.bulkWrite(usb_block::kOutEndpoint, bytes.constData(), size, limits_.writeTimeoutMs) == size;
}

QByteArray UsbBlockSession::receive(int size)
{
    QByteArray buffer(size, '\0');
    const int got = device_.bulkRead(usb_block::kInEndpoint, buffer.data(), size, limits_.readTimeoutMs);
    if (got <= 0)
        return {};
    buffer.truncate(got);
    return buffer;
}

UsbBlockSession::Outcome UsbBlockSession::waitFor(const QByteArray& request, Operation operation,
                                                  std::optional<quint32> value, quint32* answerValue)
{
    UsbStepClock clock(limits_.step);
    bool sent = send(request);
    while (clock.nextRead()) {
        if (cancelled())
            return Outcome::Cancelled;
        const QByteArray answer = sent ? receive(usb_block::kDataBlockBytes) : QByteArray();
        // A 2048-byte read is a data block, whatever its first bytes look like.
        if (answer.size() != usb_block::kDataBlockBytes && usb_block::isAnswer(answer, operation, value)) {
            if (answerValue)
                *answerValue = usb_block::decode(answer)->value;
            return Outcome::Done;
        }
        if (answer.isEmpty())
            sent = send(request);
    }
    return cancelled() ? Outcome::Cancelled : Outcome::TimedOut;
}

UsbBlockSession::Outcome UsbBlockSession::exchange(Operation operation, quint32* value)
{
    return waitFor(usb_block::command(operation), operation, std::nullopt, value);
}

UsbBlockSession::Outcome UsbBlockSession::erase(const std::function<void(int)>& onWaiting)
{
    if (!send(usb_block::command(Operation::Erase)))
        return Outcome::WriteFailed;
    UsbStepClock clock(limits_.erase);
    while (clock.nextRead()) {
        // The device may answer in one piece of up to 2000 bytes; only its first 8 count.
        const QByteArray answer = receive(2000);
        if (usb_block::isAnswer(answer, Operation::Erase, usb_block::kEraseValue))
            return Outcome::Done;
        if (onWaiting)
            onWaiting(clock.reads());
        if (cancelled())
            return Outcome::Cancelled;
    }
    return cancelled() ? Outcome::Cancelled : Outcome::TimedOut;
}

UsbBlockSession::Outcome UsbBlockSession::writeBlock(quint32 address, const QByteArray& data)
{
    // Answers name the block's address, so a late answer for an earlier block never counts.
    return waitFor(usb_block::writePacket(address, data), Operation::WriteBlock, address, nullptr);
}

UsbBlockSession::Outcome UsbBlockSession::readBlock(quint32 address, QByteArray& block)
{
    const QByteArray request = usb_block::command(Operation::ReadBlock, address);
    UsbStepClock clock(limits_.step);
    bool sent = send(request);
    bool resent = false;
    while (clock.nextRead()) {
        if (cancelled())
            return Outcome::Cancelled;
        const QByteArray answer = sent ? receive(usb_block::kDataBlockBytes) : QByteArray();
        if (answer.size() == usb_block::kDataBlockBytes) {
            block = answer;
            if (!resent)
                return Outcome::Done;
            // A data block carries no address. The device answers in order, so once the answer
            // to a size request comes back, every copy of this block still in the pipe has
            // been read and thrown away.
            return exchange(Operation::GetSize);
        }
        if (answer.isEmpty()) {
            sent = send(request);
            resent = true;
        }
    }
    return cancelled() ? Outcome::Cancelled : Outcome::TimedOut;
}
