/*
 * Runs the simulator as a process until it is told to stop. The options are read first, then the
 * stop signals are blocked, and then the simulator starts. The main thread waits for a signal
 * while an optional second thread carries out typed commands. Quitting from that thread also goes
 * through a signal, so stop() is called in one place.
 */
#include "sim/app/interactive.h"
#include "sim/app/options.h"

#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    roomsim::CommandLine commandLine;
    QString message;
    if (!roomsim::parseCommandLine(arguments, commandLine, message)) {
        std::fprintf(stderr, "roomsim: %s\n(see roomsim --help)\n", qPrintable(message));
        return 2;
    }
    if (commandLine.help) {
        std::fputs(qPrintable(roomsim::helpText()), stdout);
        return 0;
    }
    commandLine.simulator.log = [](const QString& line) { std::fprintf(stderr, "roomsim: %s\n", qPrintable(line)); };

    // Signals are taken by sigwait below; every thread started from here inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // A blocked signal stays pending, so one that arrives during start-up is still picked up by
    // sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    roomsim::Simulator simulator(commandLine.simulator);
    if (!simulator.start(&message)) {
        std::fprintf(stderr, "roomsim: cannot start: %s\n", qPrintable(message));
        return 1;
    }
    // Log lines go to standard error, so a script can read the path from standard output.
    std::printf("%s\n", qPrintable(simulator.terminalPath()));
    // Output to a pipe is buffered; without the flush a reader could wait for the path until the
    // program exits.
    std::fflush(stdout);
    const auto& o = commandLine.simulator;
    std::fprintf(stderr, "roomsim: model 0x%02X, power-up rate %d, %s%s%s\n", o.modelCode, simulator.currentBaud(),
                 o.fast ? "fast" : "paced", simulator.announcedLink().isEmpty() ? "" : ", listed as ",
                 qPrintable(simulator.announcedLink()));

    if (commandLine.interactive) {
        // Detached because getline may block for good, and joining the thread would then hold up
        // the exit.
        std::thread([&simulator] {
            std::string line;
            bool quit = false;
            // The end of input leaves the loop just as "quit" does, and the SIGTERM sent after it
            // wakes sigwait.
            while (!quit && std::getline(std::cin, line)) {
                const QString answer = roomsim::runInteractiveCommand(simulator, QString::fromStdString(line), quit);
                if (!answer.isEmpty())
                    std::fprintf(stderr, "roomsim: %s\n", qPrintable(answer));
            }
            ::kill(::getpid(), SIGTERM);
        }).detach();
    }

    int received = 0;
    sigwait(&stopSignals, &received);
    simulator.stop();
    return 0;
}
