/*
 * Runs the PC end of the serial link on the event loop. Received chunks are joined into bursts and
 * dispatched; outgoing frames pass through a queue paced by a timer. After open(),
 * connectToController() starts the handshake: the reply supplies the model code, a rate switch
 * follows, and its acknowledgement starts the initial reads or releases a waiting transfer.
 */
#include "pty_link.h"

#include "vantor/transfer/sender_transfer_link.h"
#include "vantor/transfer/transfer_routes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

PtyLink::PtyLink(const QString& portPath) : engine(*this, scheduler, model, progress), reads(engine), port_(portPath)
{
    settle_.setSingleShot(true);
    settle_.setInterval(15);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // The buffer is emptied before dispatching, so bytes that arrive while handlers run begin
        // a new burst.
        const QByteArray burst = burst_;
        burst_.clear();
        dispatcher.dispatch(burst);
    });
    connect(&port_, &QSerialPort::readyRead, this, &PtyLink::readBurst);
    pace_.setSingleShot(true);
    connect(&pace_, &QTimer::timeout, this, &PtyLink::pump);

    connectTransferRoutes(dispatcher, this, engine, reads);
    dispatcher.addHandler(ReceiveRoute::ConnectionReply, this, [this](const QByteArray& frame) {
        modelCode_ = std::uint8_t(frame.at(3));
        requestRateSwitch(RatePurpose::Connecting);
    });
    dispatcher.addHandler(ReceiveRoute::RateAcknowledged, this, [this](const QByteArray& frame) {
        port_.setBaudRate(57600);
        const std::uint8_t code = std::uint8_t(frame.at(6));
        if (code == 0xA5 && purpose_ == RatePurpose::Connecting) {
            connected = true;
            reads.startFullChain();
        } else if ((code == 0xA5 && purpose_ == RatePurpose::TransferWaiting) || code >= 0xA7) {
            engine.rateAcknowledged();
        }
    });
    connect(&progress, &ProgressState::resultReady, this, [this](const QString& text) {
        lastResultText = text;
        ++results;
    });
}

PtyLink::~PtyLink()
{
    port_.close();
}

bool PtyLink::open(int baud)
{
    port_.setBaudRate(baud);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return port_.open(QIODevice::ReadWrite);
}

void PtyLink::connectToController()
{
    send(QByteArray::fromHex("FA0AC9000000000000CD"), 0, QByteArray());
}

void PtyLink::requestRateSwitch(RatePurpose purpose)
{
    purpose_ = purpose;
    send(rateSwitchRequest(modelCode_), 0, QByteArray());
}

void PtyLink::send(const QByteArray& frame, int delayAfterMs, const QByteArray&)
{
    queue_.emplace_back(frame, delayAfterMs);
    // While the pace timer runs, the frame only queues; pump() sends it when the timer fires.
    if (!pace_.isActive())
        pump();
}

void PtyLink::pump()
{
    while (!queue_.empty()) {
        auto [frame, delay] = queue_.front();
        queue_.pop_front();
        port_.write(frame);
        port_.flush();
        if (emulateLineTime)
            delay += int((qint64(frame.size()) * 10 * 1000 + port_.baudRate() - 1) / port_.baudRate());
        if (delay > 0) {
            pace_.start(delay);
            return;
        }
    }
}

void PtyLink::readBurst()
{
    burst_ += port_.readAll();
    // Each chunk restarts the timer, so a burst ends after 15 ms of silence.
    settle_.start();
}

bool PtyLink::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one already met succeeds even with a timeout of
    // 0.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
