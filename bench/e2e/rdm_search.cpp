// Prints how long the RDM search of 32 fixtures takes against the paced simulated controller on
// a pty: from "搜索" to the result, after connecting and entering the RDM state, and how long
// the event loop stalled meanwhile (the search's own work and the model's updates, without a
// page drawing the rows).
#include "vantor/app/controller_services.h"
#include "vantor/rdm/rdm_parameters.h"

#include "latency_probe.h"
#include "sim/transport/simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kFixtures = 32;
    roomsim::SimulatorOptions options;  // paced at the line rate
    options.recordReceived = false;
    options.rdmLine = roomsim::RdmLine::demo(kFixtures);
    roomsim::Simulator sim(options);
    if (!sim.start())
        return 1;
    QtScheduler scheduler;
    ControllerServices services(scheduler, LinkSession::Options{});
    QString result;
    QObject::connect(&services.progress(), &ProgressState::resultReady, [&](const QString& text) { result = text; });
    services.link().connectTo(sim.terminalPath(), {sim.terminalPath()});
    if (!waitFor([&] { return services.link().isConnected(); }, 20000))
        return 2;
    services.link().sender().send(rdm::modeSwitch(services.link().modelCode(), true), 100);
    if (!waitFor([&] { return services.link().rdmMode(); }, 20000))
        return 3;
    LatencyProbe probe;
    QElapsedTimer clock;
    clock.start();
    probe.start();
    services.rdm().start();
    if (!waitFor([&] { return !result.isEmpty(); }, 120000))
        return 4;
    probe.stop();
    std::printf("rdm search, %d fixtures: %lld ms (%s, %zu found); longest stall %.1f ms, longest work %.1f ms\n",
                kFixtures, static_cast<long long>(clock.elapsed()), qPrintable(result),
                services.model().rdmDevices().size(), probe.longestStallMs(), probe.longestWorkMs());
    return result == QStringLiteral("加载完成") ? 0 : 5;
}
