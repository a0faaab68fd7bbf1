#pragma once
#include <QObject>
#include <QString>

#include <cstdint>

// The link as pages see it: read-only, with change signals. Pages put `modelCode()` into byte 3
// of the frames they build.
class LinkStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::uint8_t modelCode() const = 0;
    virtual bool isConnected() const = 0;
    // The controller is busy with RDM devices: only RDM frames are understood.
    virtual bool rdmMode() const = 0;
    // The library setting page's "刷新" is about to go out: its answer starts the connect-time
    // reads once.
    virtual void expectRefreshAnswer() = 0;

signals:
    void modelKnown(std::uint8_t modelCode, const QString& modelName);
    void connectedChanged(bool connected);
    void rdmModeChanged(bool on);
};
