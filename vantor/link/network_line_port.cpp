/*
 * Carries the controller's serial line over a TCP connection, using Telnet with the COM port
 * option to set the remote line. Opening connects, negotiates and sends the line settings,
 * blocking within time limits; after that, socket signals feed the Telnet decoder, which separates
 * payload from negotiation. Payload collects in one buffer that read() empties. The open and
 * closing flags decide whether a socket signal counts as a lost line.
 */
#include "vantor/link/network_line_port.h"

#include "vantor/link/network_address.h"
#include "vantor/link/network_texts.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace {
constexpr int kFinalWriteWaitMs = 500;
}

NetworkLinePort::NetworkLinePort(QObject* parent) : LinePort(parent), socket_(new QTcpSocket(this))
{
    // During open() the negotiation loop reads the socket itself, so this signal is ignored until
    // the line is open.
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        if (open_)
            takeIncoming();
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        // An error and a disconnect may both arrive for one failure. abandon() clears open_ first,
        // so only the first of them reports the loss, and a deliberate close reports none.
        if (!open_ || closing_)
            return;
        abandon();
        emit lost(network_texts::connectionLost());
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (!open_ || closing_)
            return;
        // Copied before abandon(), whose abort may change the socket's error text.
        const QString reason = socket_->errorString();
        abandon();
        emit lost(reason);
    });
}

bool NetworkLinePort::open(const QString& name, quint32 baudRate)
{
    setFailure({}, {});
    abandon();
    const auto address = network_address::parse(name);
    if (!address) {
        setFailure(network_texts::badAddress(name), {});
        return false;
    }
    const QString shown = network_address::format(*address);
    // Negotiation state belongs to one connection, so each attempt starts with a fresh decoder.
    telnet_ = rfc2217::TelnetClient();
    input_.clear();

    socket_->connectToHost(address->host, address->port);
    if (!socket_->waitForConnected(kConnectTimeoutMs)) {
        const auto error = socket_->error();
        const QString detail = socket_->errorString();
        socket_->abort();
        setFailure(network_texts::connectFailed(error, address->host, shown), detail);
        return false;
    }
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->write(telnet_.opening());

    // The line settings go only once the server has taken the COM port option.
    const QDeadlineTimer deadline(kNegotiationTimeoutMs);
    // One deadline covers the whole loop, however many pieces the answer comes in. A wait that
    // times out returns here, where the state and the deadline are checked again.
    while (telnet_.comPort() == rfc2217::TelnetClient::ComPortState::Pending) {
        if (socket_->state() != QAbstractSocket::ConnectedState || deadline.hasExpired())
            break;
        if (socket_->bytesAvailable() == 0 && !socket_->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            continue;
        const auto fed = telnet_.feed(socket_->readAll());
        input_.append(fed.data);
        if (!fed.reply.isEmpty())
            socket_->write(fed.reply);
    }
    if (telnet_.comPort() != rfc2217::TelnetClient::ComPortState::Accepted) {
        // Read before abort(), which would make every failure look like a dropped connection.
        const bool dropped = socket_->state() != QAbstractSocket::ConnectedState;
        setFailure(dropped ? network_texts::closedDuringSetUp(shown) : network_texts::noComPortControl(shown),
                   socket_->errorString());
        socket_->abort();
        input_.clear();
        return false;
    }
    socket_->write(rfc2217::lineSettings(baudRate));
    socket_->flush();
    // Whatever came before the line was set belongs to no answer of ours.
    input_.clear();
    open_ = true;
    // Bytes that arrived while open_ was still false had their signal ignored, so they are
    // collected now; readyRead() may therefore be emitted before open() returns.
    if (socket_->bytesAvailable() > 0)
        takeIncoming();
    return true;
}

void NetworkLinePort::takeIncoming()
{
    const auto fed = telnet_.feed(socket_->readAll());
    // Negotiation can go on after opening, so replies are sent even when no payload came with
    // them.
    if (!fed.reply.isEmpty())
        socket_->write(fed.reply);
    if (fed.data.isEmpty())
        return;
    input_.append(fed.data);
    emit readyRead();
}

void NetworkLinePort::abandon()
{
    open_ = false;
    input_.clear();
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
}

void NetworkLinePort::close()
{
    if (!open_ || closing_)
        return;
    // Keeps the disconnect caused here from being reported as a loss. The two waits below take at
    // most 500 ms each, about a second together.
    closing_ = true;
    // The farewell must reach the server before the connection goes.
    if (socket_->bytesToWrite() > 0)
        socket_->waitForBytesWritten(kFinalWriteWaitMs);
    socket_->disconnectFromHost();
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->waitForDisconnected(kFinalWriteWaitMs);
    open_ = false;
    abandon();
    closing_ = false;
}

bool NetworkLinePort::setBaudRate(quint32 baudRate)
{
    if (!open_)
        return false;
    socket_->write(rfc2217::setBaudRate(baudRate));
    socket_->flush();
    return true;
}

qint64 NetworkLinePort::write(const QByteArray& bytes)
{
    if (!open_ || bytes.isEmpty())
        return 0;
    if (socket_->write(rfc2217::escape(bytes, telnet_.clientBinary())) < 0)
        return 0;
    socket_->flush();
    // Counts the caller's bytes, not the escaped ones, which can be more.
    return bytes.size();
}

void NetworkLinePort::waitUntilWritten(int boundMs)
{
    if (open_ && socket_->bytesToWrite() > 0)
        socket_->waitForBytesWritten(boundMs);
}

QByteArray NetworkLinePort::read(qint64 maxSize)
{
    // Takes no more than is buffered: with 10 bytes waiting, read(4) returns 4 and leaves 6 in
    // order.
    const QByteArray taken = input_.left(maxSize);
    input_.remove(0, taken.size());
    return taken;
}
