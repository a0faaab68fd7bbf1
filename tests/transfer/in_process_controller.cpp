#include "in_process_controller.h"

#include "vantor/transfer/transfer_routes.h"

InProcessController::InProcessController(std::uint8_t modelCode)
    : controller(roomsim::ControllerSettings{modelCode, 9600, {}}),
      link(*this),
      engine(link, scheduler, model, progress),
      reads(engine)
{
    link.setModelCode(modelCode);
    link.setOnTransferMayStart([this] { engine.rateAcknowledged(); });
    connectTransferRoutes(dispatcher, &handlerContext, engine, reads);
    dispatcher.addHandler(ReceiveRoute::RateAcknowledged, &handlerContext,
                          [this](const QByteArray& frame) { link.rateAnswer(frame); });
    QObject::connect(&progress, &ProgressState::resultReady, &handlerContext, [this](const QString& text) {
        lastResultText = text;
        ++results;
    });
}

void InProcessController::send(const QByteArray& frame, int, const QByteArray&)
{
    sentToController.push_back(frame);
    if (qEnvironmentVariableIsSet("TRACE_PC")) qDebug("%lld PC> %s", scheduler.nowMs(), frame.left(12).toHex(' ').constData());
    if (silent)
        return;
    for (const roomsim::Unit& unit : intake.feed(frame)) {
        for (const roomsim::Answer& answer : controller.handle(unit)) {
            controller.answerSent(answer);
            if (!answer.bytes.isEmpty())
                pendingAnswers.push_back(answer.bytes);
        }
    }
}

bool InProcessController::runUntil(const std::function<bool()>& done, qint64 limitMs)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const qint64 end = scheduler.nowMs() + limitMs;
    while (!done()) {
        if (!pendingAnswers.empty()) {
            QByteArray answer = pendingAnswers.front();
            pendingAnswers.pop_front();
            if (chance(random) < dropShare) {
                ++answersDropped;
                continue;
            }
            if (chance(random) < corruptShare) {
                ++answersCorrupted;
                const int at = int(answer.size() / 2);
                answer[at] = char(answer.at(at) ^ 0x5A);
            }
            if (qEnvironmentVariableIsSet("TRACE_PC")) qDebug("%lld <C %s", scheduler.nowMs(), answer.left(12).toHex(' ').constData());
            dispatcher.dispatch(answer);
            continue;
        }
        if (scheduler.nowMs() >= end)
            return false;
        scheduler.advance(10);
    }
    return true;
}
