#include "vantor/model/table_writes.h"

#include "vantor/link/frame_sender.h"
#include "vantor/link/link_status.h"
#include "vantor/model/model_feed.h"

TableWrites::TableWrites(FrameSender& sender, const LinkStatus& link, ModelFeed& feed, QObject* parent)
    : QObject(parent), sender_(sender), link_(link), feed_(feed)
{
    connect(&link, &LinkStatus::connectedChanged, this, [this](bool connected) {
        if (!connected)
            feed_.linkLost();
    });
}

void TableWrites::writeLamp(const LampValues& lamp, int delayAfterMs)
{
    sender_.send(lampWrite(link_.modelCode(), lamp), delayAfterMs);
    if (link_.isConnected())
        feed_.lampSent(lamp);
}

void TableWrites::writeGroup(const GroupValues& group)
{
    sender_.send(groupWrite(link_.modelCode(), group), kWriteDelayMs);
    if (link_.isConnected())
        feed_.groupSent(group);
}
