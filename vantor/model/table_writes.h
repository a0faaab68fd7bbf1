#pragma once
#include "vantor/model/group_codec.h"
#include "vantor/model/lamp_codec.h"

#include <QObject>

class FrameSender;
class LinkStatus;
class ModelFeed;

// Lamp and group records written to the controller: each edit is one write of the whole record,
// sent at once, and the model takes it as sent (the controller stores a write at once). With no
// controller connected nothing reaches one: the model keeps what the controller last reported,
// and the reads after connecting show it.
class TableWrites : public QObject {
    Q_OBJECT
public:
    static constexpr int kWriteDelayMs = 50;

    TableWrites(FrameSender& sender, const LinkStatus& link, ModelFeed& feed, QObject* parent = nullptr);

    void writeLamp(const LampValues& lamp, int delayAfterMs = kWriteDelayMs);
    void writeGroup(const GroupValues& group);

private:
    FrameSender& sender_;
    const LinkStatus& link_;
    ModelFeed& feed_;
};
