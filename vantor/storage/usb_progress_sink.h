#pragma once
#include <QString>

// Where an image job reports. The service forwards these to the progress dialog on the UI
// thread; tests record them.
class UsbProgressSink {
public:
    virtual ~UsbProgressSink() = default;
    virtual void setOperation(int code) = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setMessage(const QString& message) = 0;
    virtual void setRange(int range) = 0;
    virtual void setPosition(int position, bool showCounter) = 0;
    // The operation ended; the dialog shows the result of its current operation code.
    virtual void finish(bool success) = 0;
    // The job was refused before the controller was changed: the dialog goes away without a
    // result and the reason is shown on its own.
    virtual void refuse(const QString& reason) = 0;
};
