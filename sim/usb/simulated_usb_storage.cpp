/*
 * Plays a USB flash device in memory: hostWrite takes a command, acts on the image and queues an
 * answer, which a later hostRead collects. Block writes and reads work only between operation 4
 * and operation 5. A command that is malformed or refused still counts as a completed transfer but
 * gets no answer, so the host notices only by a read that times out. Tests steer faults through
 * the setters, and one mutex guards all of this state.
 */
#include "sim/usb/simulated_usb_storage.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kCommandMark = 0x5A;
constexpr unsigned char kAnswerMark = 0xEA;
constexpr int kCommandBytes = 8;
// A block write carries its data first and the 8-byte command after it; hostWrite tells it from a
// bare command by its size.
constexpr int kWritePacketBytes = SimulatedUsbStorage::kBlockBytes + kCommandBytes;

quint32 readLe32(const unsigned char* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

int readLe16(const unsigned char* p)
{
    return p[0] | p[1] << 8;
}

}  // namespace

// i * 7 alone would repeat every 256 bytes, and i / 251 breaks that: index 0 holds 0, but index
// 256 holds (1792 + 1) & 0xFF = 1.
SimulatedUsbStorage::SimulatedUsbStorage(int imageBytes)
    : image_(std::max(imageBytes, 0), '\0')
{
    // A recognisable pattern, so a shifted or truncated copy never matches by accident.
    for (int i = 0; i < image_.size(); ++i)
        image_[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
}

// The value goes out low byte first, as readLe32 reads it: 0x1234 becomes 34 12 00 00.
QByteArray SimulatedUsbStorage::answerBlock(int operation, quint32 value)
{
    QByteArray block(kCommandBytes, '\0');
    block[0] = static_cast<char>(kAnswerMark);
    block[1] = static_cast<char>(operation);
    for (int i = 0; i < 4; ++i)
        block[2 + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    block[6] = kCommandBytes;
    block[7] = 0;
    return block;
}

// Caller holds the mutex and passes an operation from 0 to 5, which indexes the arrays. The order
// matters: silence uses up no drop, and a dropped answer leaves a requested delay waiting for the
// next one.
void SimulatedUsbStorage::answer(int operation, const QByteArray& bytes)
{
    if (silent_)
        return;
    if (dropCounts_[operation] > 0) {
        --dropCounts_[operation];
        return;
    }
    if (delayNext_[operation]) {
        delayNext_[operation] = false;
        late_.push_back(bytes);
        return;
    }
    pending_.push_back(bytes);
}

int SimulatedUsbStorage::hostWrite(int endpoint, const char* bytes, int size)
{
    QMutexLocker lock(&mutex_);
    if (endpoint != kOutEndpoint || writesFail_)
        return -5;  // -EIO
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);

    if (size == kWritePacketBytes) {
        const unsigned char* command = data + kBlockBytes;
        if (command[0] != kCommandMark || command[1] != 1)
            return size;  // not a command the device knows: ignored
        // Counted before the checks below, so refused writes count as well.
        ++commandCounts_[1];
        const quint32 address = readLe32(command + 2);
        const int length = readLe16(command + 6);
        // The sum is made in 64 bits: address 0xFFFFFFF0 plus 32 would wrap to 16 in 32 bits and
        // pass as in range.
        if (!entered_ || length > kBlockBytes || qint64(address) + length > image_.size())
            return size;  // refused: no answer
        std::memcpy(image_.data() + address, bytes, static_cast<size_t>(length));
        writes_.push_back({address, length});
        answer(1, answerBlock(1, address));
        return size;
    }
    if (size != kCommandBytes || data[0] != kCommandMark)
        return size;
    const int operation = data[1];
    const quint32 value = readLe32(data + 2);
    if (operation > 5)
        return size;
    ++commandCounts_[operation];
    switch (operation) {
    case 0:
        image_.fill(static_cast<char>(0xFF));
        // The erase itself is done at once; only its answer is held back, until hostRead has timed
        // out often enough.
        if (eraseReads_ > 0) {
            eraseReadsLeft_ = eraseReads_;
            eraseAnswer_ = answerBlock(0, 0xFFFFFFFFu);
        } else {
            answer(0, answerBlock(0, 0xFFFFFFFFu));
        }
        break;
    case 2: {
        if (!entered_)
            break;
        // Past the end of the flash the device reads erased cells.
        QByteArray block(kBlockBytes, static_cast<char>(0xFF));
        // A read starting 100 bytes before the end returns no more than those 100 from the image,
        // and 0xFF after them.
        if (value < quint32(image_.size())) {
            const int available = std::min<qint64>(kBlockBytes, image_.size() - qint64(value));
            std::memcpy(block.data(), image_.constData() + value, static_cast<size_t>(available));
        }
        answer(2, block);
        break;
    }
    case 3:
        answer(3, answerBlock(3, quint32(image_.size())));
        break;
    case 4:
        entered_ = true;
        answer(4, answerBlock(4, 0));
        break;
    case 5:
        entered_ = false;
        answer(5, answerBlock(5, 0));
        break;
    default:
        break;
    }
    return size;
}

int SimulatedUsbStorage::hostRead(int endpoint, char* buffer, int size)
{
    QMutexLocker lock(&mutex_);
    if (endpoint != kInEndpoint)
        return -5;
    // This read still times out; what it releases is for the next one. After setEraseReads(3) and
    // an erase, the third empty read queues the erase answer and the fourth returns it.
    if (pending_.empty()) {
        // The host waited out its read: late answers and a finishing erase show up now.
        while (!late_.empty()) {
            pending_.push_back(late_.front());
            late_.pop_front();
        }
        if (eraseReadsLeft_ > 0 && --eraseReadsLeft_ == 0 && !silent_)
            pending_.push_back(eraseAnswer_);
        return kTimedOut;
    }
    const QByteArray next = pending_.front();
    pending_.pop_front();
    if (next.size() > size)
        return -75;  // -EOVERFLOW: the transfer is lost, as on a real bus
    std::memcpy(buffer, next.constData(), static_cast<size_t>(next.size()));
    return static_cast<int>(next.size());
}

QByteArray SimulatedUsbStorage::image() const
{
    QMutexLocker lock(&mutex_);
    return image_;
}

// The new size becomes the flash size too: it sets the bounds for reads and writes and is what
// operation 3 reports.
void SimulatedUsbStorage::setImage(const QByteArray& image)
{
    QMutexLocker lock(&mutex_);
    image_ = image;
}

std::vector<SimulatedUsbStorage::BlockWrite> SimulatedUsbStorage::blockWrites() const
{
    QMutexLocker lock(&mutex_);
    return writes_;
}

int SimulatedUsbStorage::commandCount(int operation) const
{
    QMutexLocker lock(&mutex_);
    return operation >= 0 && operation <= 5 ? commandCounts_[operation] : 0;
}

void SimulatedUsbStorage::dropAnswers(int operation, int count)
{
    QMutexLocker lock(&mutex_);
    // Counts add up: asking for 2 and then 1 drops the next three answers.
    if (operation >= 0 && operation <= 5)
        dropCounts_[operation] += count;
}

void SimulatedUsbStorage::delayNextAnswer(int operation)
{
    QMutexLocker lock(&mutex_);
    if (operation >= 0 && operation <= 5)
        delayNext_[operation] = true;
}

void SimulatedUsbStorage::setEraseReads(int reads)
{
    // Applies from the next erase; one already under way keeps the count it started with.
    QMutexLocker lock(&mutex_);
    eraseReads_ = reads;
}

void SimulatedUsbStorage::setWritesFail(bool fail)
{
    QMutexLocker lock(&mutex_);
    writesFail_ = fail;
}

// Commands still take effect while silent, and answers queued earlier can still be read.
void SimulatedUsbStorage::setSilent(bool silent)
{
    QMutexLocker lock(&mutex_);
    silent_ = silent;
}
