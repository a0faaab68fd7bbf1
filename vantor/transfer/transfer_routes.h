#pragma once
#include <QObject>

class ReceiveDispatcher;
class TransferEngine;
class ConnectTimeReads;

// Hands the controller's transfer answers and table answers to the engine and the reads. The
// rate-switch answer is not among them: the link decides, by its rate-switch purpose, when to
// call TransferEngine::rateAcknowledged().
void connectTransferRoutes(ReceiveDispatcher& dispatcher, QObject* context, TransferEngine& engine,
                           ConnectTimeReads& reads);
