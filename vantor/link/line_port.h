#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

// The line under CComLink, on the link's thread: a serial port, or a serial device server on the
// network. Every call is immediate; only `open` and `close` may wait, bounded, on the link's
// thread (never on the UI thread).
class LinePort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // 8 data bits, no parity, one stop bit at `baudRate`. On failure `failureMessage()` is what
    // the installer is told and `failureDetail()` the system's own words.
    virtual bool open(const QString& name, quint32 baudRate) = 0;
    // Lets what was written leave first (bounded), then closes. Harmless when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool setBaudRate(quint32 baudRate) = 0;
    // Into the system now; the count taken, 0 when closed or on failure.
    virtual qint64 write(const QByteArray& bytes) = 0;
    // Waits, bounded, until what was written has left.
    virtual void waitUntilWritten(int boundMs) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray peek(qint64 maxSize) = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    virtual void clearInput() = 0;

    QString failureMessage() const { return failureMessage_; }
    QString failureDetail() const { return failureDetail_; }

signals:
    void readyRead();
    // The line failed under us (adapter pulled, connection dropped); it is already closed.
    void lost(const QString& reason);

protected:
    void setFailure(const QString& message, const QString& detail)
    {
        failureMessage_ = message;
        failureDetail_ = detail;
    }

private:
    QString failureMessage_;
    QString failureDetail_;
};
