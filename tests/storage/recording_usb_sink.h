#pragma once
#include "vantor/storage/usb_progress_sink.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Keeps what a job reported, in order.
class RecordingUsbSink : public UsbProgressSink {
public:
    std::vector<int> operations;
    QStringList captions;
    QStringList messages;
    std::vector<int> ranges;
    std::vector<std::pair<int, bool>> positions;
    std::optional<bool> result;
    QStringList refusals;
    // Called after each position report; lets a test act in the middle of a job.
    std::function<void(int)> onPosition;

    void setOperation(int code) override { operations.push_back(code); }
    void setCaption(const QString& caption) override { captions << caption; }
    void setMessage(const QString& message) override { messages << message; }
    void setRange(int range) override { ranges.push_back(range); }
    void setPosition(int position, bool showCounter) override
    {
        positions.emplace_back(position, showCounter);
        if (onPosition)
            onPosition(position);
    }
    void finish(bool success) override { result = success; }
    void refuse(const QString& reason) override { refusals << reason; }
};
