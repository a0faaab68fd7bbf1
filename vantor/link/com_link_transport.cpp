/*
 * Runs a CComLink on a thread it owns and passes each request on to it, while the link's signals
 * return queued to the thread of this object. The link posts requests to itself, so the forwarding
 * needs no lock.
 */
#include "vantor/link/com_link_transport.h"

#include "vantor/link/com_link.h"

#include <QThread>

ComLinkTransport::ComLinkTransport(std::function<bool(const QString&)> deviceAccessible, QObject* parent)
    : LinkTransport(parent), thread_(new QThread(this)), link_(new CComLink)
{
    thread_->setObjectName(QStringLiteral("serial link"));
    if (deviceAccessible)
        link_->setAccessCheck(std::move(deviceAccessible));
    // Qt moves only objects without a parent, so the link is created with none; its timers and
    // line ports follow as its children.
    link_->moveToThread(thread_);
    connect(thread_, &QThread::finished, link_, &QObject::deleteLater);
    connect(link_, &CComLink::openResult, this, &LinkTransport::openResult);
    connect(link_, &CComLink::burstReceived, this, &LinkTransport::burstReceived);
    connect(link_, &CComLink::portLost, this, &LinkTransport::portLost);
    thread_->start();
}

ComLinkTransport::~ComLinkTransport()
{
    finish();
}

void ComLinkTransport::open(const QString& portName, quint32 baudRate) { link_->open(portName, baudRate); }
void ComLinkTransport::close() { link_->close(); }
void ComLinkTransport::setBaudRate(quint32 baudRate) { link_->setBaudRate(baudRate); }
void ComLinkTransport::clearInput() { link_->clearInput(); }

void ComLinkTransport::setWholeFrameHandOver(bool on) { link_->setWholeFrameHandOver(on); }
void ComLinkTransport::setRdmMode(bool on) { link_->setRdmMode(on); }

void ComLinkTransport::send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey)
{
    link_->send(frame, delayAfterMs, supersedeKey);
}

void ComLinkTransport::finish()
{
    if (finished_)
        return;
    finished_ = true;
    // Needs the thread's event loop still running, since the link drains its queue there while
    // this call blocks; quitting first would leave it waiting forever.
    link_->finish();
    thread_->quit();
    thread_->wait();
}
