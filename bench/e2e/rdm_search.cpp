// Prints how long the RDM search of 32 fixtures takes against the paced simulated controller on
// a pty: from "搜索" to the result, after connecting and entering the RDM state.
#include "vantor/app/controller_services.h"
#include "vantor/rdm/rdm_parameters.h"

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
    QElapsedTimer clock;
    clock.start();
    services.rdm().start();
    if (!waitFor([&] { return !result.isEmpty(); }, 120000))
        return 4;
    std::printf("rdm search, %d fixtures: %lld ms (%s, %zu found)\n", kFixtures, static_cast<long long>(clock.elapsed()),
                qPrintable(result), services.model().rdmDevices().size());
    return result == QStringLiteral("加载完成") ? 0 : 5;
}
