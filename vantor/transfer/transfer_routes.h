#pragma once
#include <QObject>

class ReceiveDispatcher;
class TransferEngine;

// Hands the controller's transfer answers to the engine. The rate-switch answer is not among
// them: the link decides, by its rate-switch purpose, when to call
// TransferEngine::rateAcknowledged(). Table answers go to the model (ModelFeed).
void connectTransferRoutes(ReceiveDispatcher& dispatcher, QObject* context, TransferEngine& engine);
