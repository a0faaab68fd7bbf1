#pragma once
#include <QByteArray>
#include <QMutex>

#include <deque>
#include <vector>

// The controller's USB side: a flash image behind two bulk endpoints that speaks the 8-byte
// command blocks and 2048-byte data blocks. Written from the controller's point of view and
// independent of vantor's codec, so a layout slip on either side shows. Thread-safe: the host
// talks to it from its worker thread while tests inspect it.
class SimulatedUsbStorage {
public:
    static constexpr int kOutEndpoint = 0x02;
    static constexpr int kInEndpoint = 0x82;
    static constexpr int kBlockBytes = 2048;
    // What a read returns when nothing is waiting (libusb reports -ETIMEDOUT).
    static constexpr int kTimedOut = -110;

    struct BlockWrite {
        quint32 address;
        int length;
    };

    explicit SimulatedUsbStorage(int imageBytes);

    // Host side of the bulk pipes. Return the byte count moved, or a negative error.
    int hostWrite(int endpoint, const char* bytes, int size);
    int hostRead(int endpoint, char* buffer, int size);

    QByteArray image() const;
    void setImage(const QByteArray& image);
    std::vector<BlockWrite> blockWrites() const;
    int commandCount(int operation) const;

    // Faults. `operation` is the protocol's operation number (0 erase ... 5 exit).
    // The next `count` answers to `operation` are lost.
    void dropAnswers(int operation, int count);
    // The next answer to `operation` arrives late: only after the host has given up on one read.
    void delayNextAnswer(int operation);
    // The erase answer appears only after this many empty reads (a slow erase).
    void setEraseReads(int reads);
    // Every host write fails.
    void setWritesFail(bool fail);
    // The device answers nothing at all.
    void setSilent(bool silent);

private:
    void answer(int operation, const QByteArray& bytes);
    static QByteArray answerBlock(int operation, quint32 value);

    mutable QMutex mutex_;
    QByteArray image_;
    bool entered_ = false;
    std::deque<QByteArray> pending_;
    std::vector<BlockWrite> writes_;
    int commandCounts_[6] = {};
    int dropCounts_[6] = {};
    bool delayNext_[6] = {};
    std::deque<QByteArray> late_;
    int eraseReads_ = 0;
    int eraseReadsLeft_ = 0;
    QByteArray eraseAnswer_;
    bool writesFail_ = false;
    bool silent_ = false;
};
