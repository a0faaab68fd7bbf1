/*
 * Builds the program's controller services and a simulator, then drives them from the test's
 * thread by processing Qt events. A test starts the simulator, connects to its terminal path and
 * waits on a condition with a time limit. Result texts arrive through the progress object's signal
 * and are kept both here and in the prompts. The signal handlers are tied to `context_`, which
 * lives as long as the rig.
 */
#include "pty_controller_rig.h"

#include "controller_variant.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

// A test that asks for no particular rule plays against the controller variant of this run.
roomsim::SimulatorOptions withVariant(roomsim::SimulatorOptions options)
{
    // Sum counts as "no rule asked", so a test that sets Sum itself also plays by the variant's
    // rule; another rule is kept.
    if (options.replyChecksum == roomsim::wire::ChecksumRule::Sum)
        options.replyChecksum = controller_variant::replyChecksum();
    return options;
}

}  // namespace

PtyControllerRig::PtyControllerRig(const roomsim::SimulatorOptions& options)
    : services(std::make_unique<ControllerServices>(scheduler, LinkSession::Options{})),
      prompts([](const std::function<bool()>& done, qint64 limitMs) { return waitFor(done, int(limitMs)); },
              [this] { return services->progress().isRunning(); }),
      context(std::make_unique<PageContext>(services->pageContext(prompts))),
      sim_(std::make_unique<roomsim::Simulator>(withVariant(options)))
{
    QObject::connect(&services->progress(), &ProgressState::resultReady, &context_,
                     [this](const QString& text) {
        results << text;
        prompts.results << text;
    });
    // The late controller answers late once connected; the scan's own timing is the link's.
    if (const int delayMs = controller_variant::answerDelayMs(); delayMs > 0) {
        QObject::connect(&services->link(), &LinkSession::connectedChanged, &context_,
                         [this, delayMs, faults = options.faults](bool connected) {
            // The test's own faults are set again on each change of connection, so after a
            // disconnect the next scan runs without the delay rule.
            sim_->setFaultPlan(faults);
            if (!connected)
                return;
            roomsim::FaultRule late;
            late.action = roomsim::FaultRule::Action::Delay;
            late.share = 1.0;
            late.delayMs = delayMs;
            sim_->addFaultRule(late);
        });
    }
}

PtyControllerRig::~PtyControllerRig()
{
    // The session says farewell and lets its thread go before the simulator's pty closes.
    context.reset();
    // Closing the link may still report a disconnect, and that handler uses `sim_`, so the
    // simulator has to outlive the services.
    services.reset();
    sim_->stop();
}

bool PtyControllerRig::startSimulator(QString* error)
{
    return sim_->start(error);
}

void PtyControllerRig::connect(bool connectTimeReads)
{
    connectVia(sim_->terminalPath(), connectTimeReads);
}

void PtyControllerRig::connectVia(const QString& port, bool connectTimeReads)
{
    // Hooked up before `connectTo()`, so the request for the reads finds its handler in place.
    if (connectTimeReads) {
        QObject::connect(&services->link(), &LinkSession::connectTimeReadsRequested, &context_,
                         [this] { services->reads().startFullChain(); });
    }
    services->link().connectTo(port, {port});
}

bool PtyControllerRig::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is checked at least once, even with a
    // limit of 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

bool PtyControllerRig::waitForResult(int timeoutMs)
{
    // Only a result that arrives after this call counts; earlier ones are already in `before`.
    const qsizetype before = results.size();
    return waitFor([&] { return results.size() > before; }, timeoutMs);
}
