#pragma once
#include <QByteArray>
#include <QString>

namespace roomsim {

// The controller's end of a pseudo-terminal. The PC opens the slave path as its serial
// port; the master sees the line settings the PC applied to the slave (tcgetattr on the
// master reports the slave's termios). We keep the slave open ourselves so that the master
// never reports a hang-up between two PC sessions, and start it raw so nothing is echoed.
class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool open(int initialBaud, QString* error = nullptr);
    void close();
    bool isOpen() const { return master_ >= 0; }

    QString slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // The PC's current line rate (0 when it cannot be read).
    int peerBaud() const;
    // Non-blocking: bytes read (0 when none), -1 on error.
    long readSome(char* buffer, long size);
    // Non-blocking: bytes written (0 when the line is full), -1 on error.
    long writeSome(const char* data, long size);

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

}  // namespace roomsim
