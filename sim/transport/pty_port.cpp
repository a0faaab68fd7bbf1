/*
 * Opens a pseudo-terminal pair, keeps both descriptors, and moves raw bytes through the master
 * without blocking. open builds the pair step by step and calls close when a later step fails, so
 * a failed open leaves no descriptor behind. close returns the object to its empty state, which
 * lets open run again on the same object.
 */
#include "sim/transport/pty_port.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace roomsim {

namespace {

// Unlisted rates fall back to 9600 instead of failing: 1200, for example, gives B9600.
speed_t speedFor(int baud)
{
    switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B9600;
    }
}

// 0 marks a rate outside the list, which a caller comparing rates then sees as a mismatch.
int baudFor(speed_t speed)
{
    switch (speed) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    case B460800: return 460800;
    case B921600: return 921600;
    default: return 0;
    }
}

// Reads errno, so it must run before close or any other call that may overwrite it.
void setError(QString* error, const char* what)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

PtyPort::~PtyPort()
{
    close();
}

bool PtyPort::open(int initialBaud, QString* error)
{
    close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        setError(error, "posix_openpt");
        return false;
    }
    // The slave cannot be opened until unlockpt has released its lock.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        setError(error, "grantpt/unlockpt");
        close();
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        setError(error, "ptsname_r");
        close();
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        setError(error, "open slave");
        close();
        return false;
    }
    termios settings {};
    if (::tcgetattr(slave_, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&settings, speedFor(initialBaud));
        ::cfsetospeed(&settings, speedFor(initialBaud));
        ::tcsetattr(slave_, TCSANOW, &settings);
    }
    // Without O_NONBLOCK a caller that reads until nothing is left would hang on the last read.
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    return true;
}

void PtyPort::close()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    // -1 keeps a second close from closing a number the system has since reused.
    slave_ = master_ = -1;
    slavePath_.clear();
}

int PtyPort::peerBaud() const
{
    termios settings {};
    if (master_ < 0 || ::tcgetattr(master_, &settings) != 0)
        return 0;
    return baudFor(::cfgetospeed(&settings));
}

long PtyPort::readSome(char* buffer, long size)
{
    const ssize_t count = ::read(master_, buffer, static_cast<size_t>(size));
    // Linux reports EIO on the master while no slave is open, so it counts as no data, not as a
    // failure.
    if (count < 0)
        return errno == EAGAIN || errno == EINTR || errno == EIO ? 0 : -1;
    return static_cast<long>(count);
}

long PtyPort::writeSome(const char* data, long size)
{
    const ssize_t count = ::write(master_, data, static_cast<size_t>(size));
    if (count < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return static_cast<long>(count);
}

}  // namespace roomsim
