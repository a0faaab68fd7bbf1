#include "vantor/transfer/transfer_routes.h"

#include "vantor/link/receive_dispatcher.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/transfer/transfer_engine.h"

// Damaged answers never get here (the dispatcher checks them); the exchanges' retries ask again.
void connectTransferRoutes(ReceiveDispatcher& dispatcher, QObject* context, TransferEngine& engine,
                           ConnectTimeReads& reads)
{
    using R = ReceiveRoute;
    TransferEngine* e = &engine;
    ConnectTimeReads* r = &reads;
    dispatcher.addHandler(R::FileTransferReply, context, [e](const QByteArray& f) { e->fileTransferReply(f); });
    dispatcher.addHandler(R::FileDataPacket, context, [e](const QByteArray& p) { e->fileDataPacket(p); });
    dispatcher.addHandler(R::FileTransferControl82, context, [e](const QByteArray& f) { e->configPartHeaderReply(f); });
    dispatcher.addHandler(R::ConfigurationPacket, context, [e](const QByteArray& p) { e->configPacket(p); });
    dispatcher.addHandler(R::FileTransferControl80, context,
                          [e](const QByteArray& f) { e->configPacketAcknowledged(f); });
    dispatcher.addHandler(R::LibrarySlotNames, context, [r](const QByteArray& f) { r->libraryNamePage(f); });
    dispatcher.addHandler(R::LampEntryRead, context, [r](const QByteArray& f) { r->lampAnswer(f); });
    dispatcher.addHandler(R::LampGroupRead, context, [r](const QByteArray& f) { r->groupAnswer(f); });
    dispatcher.addHandler(R::ChannelData, context, [r](const QByteArray& f) { r->channelDataAnswer(f); });
    dispatcher.addHandler(R::EffectDataReply, context, [r](const QByteArray& f) { r->sceneModuleAnswer(f); });
    dispatcher.addHandler(R::EffectDataPacket, context, [r](const QByteArray& p) { r->figureNamePage(p); });
}
