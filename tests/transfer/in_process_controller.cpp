/*
 * Builds the shared rig with its supervision off and binds the short names the tests use to the
 * rig's own parts, then records each result text and counts it.
 */
#include "in_process_controller.h"

namespace {

ControllerRig::Options exchangeOptions(std::uint8_t modelCode)
{
    ControllerRig::Options options;
    options.modelCode = modelCode;
    options.supervise = false;
    return options;
}

}  // namespace

InProcessController::InProcessController(std::uint8_t modelCode)
    : rig(exchangeOptions(modelCode)),
      scheduler(rig.scheduler),
      link(rig.session()),
      model(rig.model()),
      progress(rig.progress()),
      engine(rig.engine()),
      reads(rig.reads()),
      sentToController(rig.transport->sent),
      dropShare(rig.transport->dropShare),
      corruptShare(rig.transport->corruptShare),
      silent(rig.transport->silent),
      answersDropped(rig.transport->answersDropped),
      answersCorrupted(rig.transport->answersCorrupted)
{
    sentToController.clear();
    // context_ is the last member and is destroyed first, which ends this connection before the
    // members the lambda writes to are gone.
    QObject::connect(&progress, &ProgressState::resultReady, &context_, [this](const QString& text) {
        lastResultText = text;
        ++results;
    });
}
