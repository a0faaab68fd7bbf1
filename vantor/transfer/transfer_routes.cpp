/*
 * Binds five receive routes one to one to engine methods, passing each byte array on unchanged, so
 * all interpretation and transfer state stay in the engine.
 */
#include "vantor/transfer/transfer_routes.h"

#include "vantor/link/receive_dispatcher.h"
#include "vantor/transfer/transfer_engine.h"

// Damaged answers never get here (the dispatcher checks them); the exchanges' retries ask again.
void connectTransferRoutes(ReceiveDispatcher& dispatcher, QObject* context, TransferEngine& engine)
{
    using R = ReceiveRoute;
    // The lambdas outlive this call and copy only this non-owning pointer, so the engine must
    // still exist whenever a handler runs.
    TransferEngine* e = &engine;
    dispatcher.addHandler(R::FileTransferReply, context, [e](const QByteArray& f) { e->fileTransferReply(f); });
    dispatcher.addHandler(R::FileDataPacket, context, [e](const QByteArray& p) { e->fileDataPacket(p); });
    // Configuration headers and packets have their own engine entry points, separate from the file
    // ones above.
    dispatcher.addHandler(R::ConfigPartHeader, context, [e](const QByteArray& f) { e->configPartHeaderReply(f); });
    dispatcher.addHandler(R::ConfigurationPacket, context, [e](const QByteArray& p) { e->configPacket(p); });
    dispatcher.addHandler(R::ConfigPacketAcknowledged, context,
                          [e](const QByteArray& f) { e->configPacketAcknowledged(f); });
}
