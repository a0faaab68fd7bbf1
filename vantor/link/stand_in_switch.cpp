/*
 * Forwards the link's calls to one of two transports and passes on signals only from that one.
 * Whether standIn_ is set decides which it is, so insert() and remove() switch the link by
 * changing that pointer. The two mode flags are kept here and go to both transports, while the
 * other settings reach only the active one. After remove() the port stays closed until open() is
 * called.
 */
#include "vantor/link/stand_in_switch.h"

StandInSwitch::StandInSwitch(std::unique_ptr<LinkTransport> port, QObject* parent)
    : LinkTransport(parent), port_(std::move(port))
{
    relay(port_.get());
}

StandInSwitch::~StandInSwitch()
{
    delete standIn_;
}

void StandInSwitch::relay(LinkTransport* from)
{
    // Only the transport in use speaks for the link.
    connect(from, &LinkTransport::openResult, this,
            [this, from](bool ok, const QString& portName, const QString& message, const QString& detail) {
                if (&active() == from)
                    emit openResult(ok, portName, message, detail);
            });
    connect(from, &LinkTransport::burstReceived, this, [this, from](const QByteArray& burst) {
        if (&active() == from)
            emit burstReceived(burst);
    });
    connect(from, &LinkTransport::portLost, this, [this, from](const QString& reason) {
        if (&active() == from)
            emit portLost(reason);
    });
}

void StandInSwitch::insert(std::unique_ptr<LinkTransport> standIn, const QString& portName)
{
    if (standIn_)
        remove();
    // Closed while it is still the active transport, so signals it emits during the close still
    // get through.
    port_->close();
    standIn_ = standIn.release();
    standInName_ = portName;
    standIn_->setWholeFrameHandOver(wholeFrameHandOver_);
    standIn_->setRdmMode(rdmMode_);
    relay(standIn_);
}

void StandInSwitch::remove()
{
    if (!standIn_)
        return;
    LinkTransport* leaving = standIn_;
    // Cleared before anything else happens, so a slot on standInLeft that calls open() already
    // reaches the port.
    standIn_ = nullptr;
    standInName_.clear();
    leaving->disconnect(this);
    leaving->close();
    leaving->deleteLater();
    emit standInLeft();
}

void StandInSwitch::open(const QString& portName, quint32 baudRate)
{
    if (standIn_ && portName != standInName_)
        remove();
    active().open(portName, baudRate);
}

void StandInSwitch::close()
{
    active().close();
}

void StandInSwitch::setBaudRate(quint32 baudRate)
{
    active().setBaudRate(baudRate);
}

void StandInSwitch::clearInput()
{
    active().clearInput();
}

void StandInSwitch::finish()
{
    if (standIn_)
        standIn_->finish();
    port_->finish();
}

void StandInSwitch::send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey)
{
    active().send(frame, delayAfterMs, supersedeKey);
}

void StandInSwitch::setWholeFrameHandOver(bool on)
{
    wholeFrameHandOver_ = on;
    port_->setWholeFrameHandOver(on);
    if (standIn_)
        standIn_->setWholeFrameHandOver(on);
}

void StandInSwitch::setRdmMode(bool on)
{
    rdmMode_ = on;
    port_->setRdmMode(on);
    if (standIn_)
        standIn_->setRdmMode(on);
}
