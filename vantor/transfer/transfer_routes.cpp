#include "vantor/transfer/transfer_routes.h"

#include "vantor/link/receive_dispatcher.h"
#include "vantor/transfer/transfer_engine.h"

namespace {

using Handler = ReceiveDispatcher::Handler;

// A damaged answer is neither stored nor counted; the exchange's retry asks again. What counts
// as damaged depends on what this controller proved to send (ReplyChecks).
Handler checkedReply(ReplyChecks& checks, Handler handler)
{
    return [&checks, handler = std::move(handler)](const QByteArray& record) {
        if (checks.acceptReply(record))
            handler(record);
    };
}

Handler checkedPacket(ReplyChecks& checks, Handler handler)
{
    return [&checks, handler = std::move(handler)](const QByteArray& packet) {
        if (checks.acceptPacket(packet))
            handler(packet);
    };
}

}  // namespace

void connectTransferRoutes(ReceiveDispatcher& dispatcher, QObject* context, TransferEngine& engine)
{
    using R = ReceiveRoute;
    TransferEngine* e = &engine;
    ReplyChecks& checks = dispatcher.replyChecks();
    dispatcher.addHandler(R::FileTransferReply, context,
                          checkedReply(checks, [e](const QByteArray& f) { e->fileTransferReply(f); }));
    dispatcher.addHandler(R::FileDataPacket, context,
                          checkedPacket(checks, [e](const QByteArray& p) { e->fileDataPacket(p); }));
    dispatcher.addHandler(R::FileTransferControl82, context,
                          checkedReply(checks, [e](const QByteArray& f) { e->configPartHeaderReply(f); }));
    dispatcher.addHandler(R::ConfigurationPacket, context,
                          checkedPacket(checks, [e](const QByteArray& p) { e->configPacket(p); }));
    dispatcher.addHandler(R::FileTransferControl80, context,
                          checkedReply(checks, [e](const QByteArray& f) { e->configPacketAcknowledged(f); }));
}
